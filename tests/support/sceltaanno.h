#pragma once

#include "shared/finestraprincipale.h"
#include "shared/sceltaanno.h"
#include "support/login.h"
#include "support/scriptedprompts.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <optional>

// Answers the login's choice of a year, when `d` is that choice: `anno` selected and "&Apri" clicked, or
// "&Esci" for an empty year. The dialog's result; nothing when `d` is another dialog.
inline std::optional<int> rispondiSceltaAnno(QDialog& d, const QString& anno) {
    auto* scelta = qobject_cast<shared::TFrmSceltaAnno*>(&d);
    if (!scelta)
        return std::nullopt;
    if (anno.isEmpty()) {
        scelta->BtnEsci->click();
    } else {
        scelta->LstAnni->setCurrentItem(scelta->LstAnni->findItems(anno, Qt::MatchExactly).value(0));
        scelta->BtnApri->click();
    }
    return scelta->result();
}

// The login of a program's main window passed with `password`, the choice of a year, when it is offered,
// answered with `anno`.
inline void accediScegliendo(shared::FinestraPrincipale& finestra, ScriptedPrompts& prompts,
                             const QString& password, const QString& anno) {
    prompts.onExec = [password, anno](QDialog& d) {
        if (const std::optional<int> login = rispondiLogin(d, password))
            return *login;
        return rispondiSceltaAnno(d, anno).value_or(int(QDialog::Rejected));
    };
    QVERIFY(finestra.FormShow());
    finestra.FormActivate();
}
