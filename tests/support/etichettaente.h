#pragma once

#include "shared/finestra.h"
#include "shared/finestraprincipale.h"
#include "shared/getpasswd.h"
#include "support/scriptedprompts.h"
#include "support/windowfit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The main window of a program shown over the screen, as the program starts, and its login passed with
// `password`: the body's name `nome` shows whole, nothing painted over it and nothing of it outside the
// window. Call it before anything else has shown the window.
inline void verificaEtichettaEnte(shared::FinestraPrincipale& finestra, ScriptedPrompts& prompts,
                                  const QString& password, const QString& nome) {
    prompts.onExec = [password](QDialog& d) {
        auto* login = qobject_cast<shared::TfrmGetPass*>(&d);
        if (!login)
            return int(QDialog::Rejected);
        login->fldPass->setText(password);
        return int(shared::TfrmGetPass::OK);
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
