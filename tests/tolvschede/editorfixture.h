#pragma once

#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "tolvproject/installation.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/mainwindow/mainwindow.h"

#include <QTest>

// The installation that the observatory editor's tests work on: the settings of body 001 and its year
// 2026, and the forms program open on that year.
namespace editorfixture {

inline const QString kEnte = QStringLiteral("001");

inline std::unique_ptr<TestInstallation> installazione() {
    auto inst = std::make_unique<TestInstallation>();
    inst->writeIni(kEnte, QStringLiteral("Alfa"), QStringLiteral("Comune"));
    inst->makeYear(2026, kEnte, QStringLiteral("PROVA"));
    return inst;
}

// The fields of an observatory row of the annual list of 2026 (osfixture's compact form).
inline const QString kListaAnnuale = QStringLiteral("Tolv_Anno=2026 RealizazioneAnnoincorso='si' Priorita=1 ");

// The program logged in as the body, the year 2026 open and its editor shown.
inline void apri(std::unique_ptr<tolvschede::TolvSchedeApp>& app, ScriptedPrompts& prompts,
                 TestInstallation& inst) {
    prompts = ScriptedPrompts();
    app = std::make_unique<tolvschede::TolvSchedeApp>(prompts, testEnvironment(inst.root(), QDate(2026, 6, 1)));
    app->setIdEnte(kEnte);
    app->FrmMain->AnnoSelezionato = QStringLiteral("2026");
    QVERIFY(app->FrmMain->ApreAnnoSelezionato());
}

} // namespace editorfixture
