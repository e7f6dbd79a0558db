#pragma once

#include "shared/finestra.h"
#include "shared/finestraprincipale.h"
#include "support/login.h"
#include "support/scriptedprompts.h"
#include "support/windowfit.h"

#include <QLabel>
#include <QTest>

// The main window of a program shown over the screen, as the program starts, and its login passed with
// `password`: the body's name `nome` shows whole, nothing painted over it and nothing of it outside the
// window. Call it before anything else has shown the window.
inline void verificaEtichettaEnte(shared::FinestraPrincipale& finestra, ScriptedPrompts& prompts,
                                  const QString& password, const QString& nome) {
    prompts.onExec = [password](QDialog& d) {
        return rispondiLogin(d, password).value_or(int(QDialog::Rejected));
    };
    shared::mostraATuttoSchermo(&finestra);
    finestra.FormActivate();
    prompts.onExec = {};
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    QVERIFY(finestra.LblNome_Ente->isVisible());
    QCOMPARE(finestra.LblNome_Ente->text(), nome);
    QCOMPARE(coveredBy(finestra.LblNome_Ente), QStringList());
    finestra.hide();
}
