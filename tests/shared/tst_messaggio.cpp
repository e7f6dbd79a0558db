#include "shared/getpasswd.h"
#include "platform/prompts.h"
#include "shared/messaggio.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using shared::TFrmMessaggio;

class TestMessaggio : public QObject {
    Q_OBJECT

    // What the form showed when it was run, and how it was answered.
    struct Seen {
        QString label;
        bool siNo = false;
    };

    static Seen seen(const TFrmMessaggio& f) {
        return {f.Label1->text(), !f.ToolBar1->isHidden() && f.ToolBar2->isHidden()};
    }

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    // Each stored text begins with LF CR, which the label shows as one line break.
    void storedTexts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << 2 << QStringLiteral("Password non valida!!!");
        QTest::newRow("5") << 5 << QStringLiteral("Nuova password accettata");
        QTest::newRow("9") << 9 << QStringLiteral("Vecchia Password non valida");
        QTest::newRow("10") << 10 << QStringLiteral("Inserire la nuova password");
        QTest::newRow("11") << 11 << QStringLiteral("Inserire un'altra volta la nuova password");
        QTest::newRow("12") << 12 << QStringLiteral("Le due nuove password sono differenti");
    }
    void storedTexts() {
        QFETCH(int, code);
        QFETCH(QString, text);
        TFrmMessaggio form;
        ScriptedPrompts prompts;
        Seen s;
        prompts.onExec = [&](QDialog& d) {
            s = seen(static_cast<TFrmMessaggio&>(d));
            static_cast<TFrmMessaggio&>(d).ToolButton1->click();
            return d.result();
        };
        QCOMPARE(form.showCode(prompts, code), int(TFrmMessaggio::OK));
        QCOMPARE(*TFrmMessaggio::testoMemorizzato(code), QStringLiteral("\n\r") + text);
        QCOMPARE(s.label, u'\n' + text);
        QVERIFY(!s.siNo);
    }

    // The fields keep their values between uses: a text without code 99 does not show, an unknown code
    // leaves the previous text, code 99 with no text shows an empty label.
    void fieldsKeepTheirValues() {
        TFrmMessaggio form;
        QCOMPARE(form.CodiceMessaggio(), 99);
        QVERIFY(!form.DomandaSiNo());
        QVERIFY(form.TestoMessaggio().isEmpty());

        form.setCodiceMessaggio(9);
        form.setTestoMessaggio(QStringLiteral("\n\rAltro"));
        QCOMPARE(form.Label1->text(), QStringLiteral("\nVecchia Password non valida"));
        form.setCodiceMessaggio(42);
        QCOMPARE(form.Label1->text(), QStringLiteral("\nVecchia Password non valida"));
        form.setCodiceMessaggio(99);
        QCOMPARE(form.Label1->text(), QStringLiteral("\nAltro"));
        form.setTestoMessaggio(QString());
        QCOMPARE(form.Label1->text(), QString());
        QVERIFY(!TFrmMessaggio::testoMemorizzato(99));
    }

    // Si 6, No 7, OK 1; the close box 2, which a question takes as neither yes nor no.
    void buttonsAndResults() {
        TFrmMessaggio form;
        ScriptedPrompts prompts;
        QToolButton* press = nullptr;
        Seen s;
        prompts.onExec = [&](QDialog& d) {
            s = seen(static_cast<TFrmMessaggio&>(d));
            if (press)
                press->click();
            else
                d.reject();
            return d.result();
        };
        press = form.ToolButton2;
        QVERIFY(form.ask(prompts, QStringLiteral("\n\rContinuare?")));
        QVERIFY(s.siNo);
        QCOMPARE(s.label, QStringLiteral("\nContinuare?"));
        press = form.ToolButton3;
        QVERIFY(!form.ask(prompts, QStringLiteral("\n\rContinuare?")));
        QCOMPARE(form.result(), int(TFrmMessaggio::No));
        press = nullptr;
        QVERIFY(!form.ask(prompts, QStringLiteral("\n\rContinuare?")));
        QCOMPARE(form.result(), int(TFrmMessaggio::Annulla));
        press = form.ToolButton1;
        QCOMPARE(form.showText(prompts, QStringLiteral("\n\rFatto")), int(TFrmMessaggio::OK));
        QVERIFY(!s.siNo);
    }

    // Shown for real: the window shows the buttons of the flag, and its close box gives 2.
    void realWindow() {
        TFrmMessaggio form;
        form.setDomandaSiNo(true);
        form.setCodiceMessaggio(5);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.ToolButton2->isVisible() && form.ToolButton3->isVisible());
        QVERIFY(!form.ToolButton1->isVisible());
        QTest::keyClick(&form, Qt::Key_Escape); // no button answers Escape
        QVERIFY(form.isVisible());
        form.close();
        QCOMPARE(form.result(), int(TFrmMessaggio::Annulla));
    }

    // Enter closes a message as a click on "OK" does; a question waits for "Si" or "No". Each line break
    // written LF CR is one line break on the label.
    void enterClosesAMessage() {
        TFrmMessaggio form;
        ScriptedPrompts prompts;
        auto invio = [&](Qt::Key key) {
            form.setResult(0);
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QWidget* destinatario = form.focusWidget() ? form.focusWidget() : &form;
            QTest::keyClick(destinatario, key);
        };
        prompts.onExec = [&](QDialog&) { return 0; };
        form.showText(prompts, QStringLiteral("\n\r\n\rNon è stato selezionato alcun progetto"));
        QCOMPARE(form.Label1->text(), QStringLiteral("\n\nNon è stato selezionato alcun progetto"));
        invio(Qt::Key_Return);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(TFrmMessaggio::OK));
        invio(Qt::Key_Enter);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(TFrmMessaggio::OK));

        form.ask(prompts, QStringLiteral("\n\r\n\rVuoi eliminare il progetto selezionato ?"));
        invio(Qt::Key_Return);
        QVERIFY(form.isVisible());
        form.close();
        QCOMPARE(form.result(), int(TFrmMessaggio::Annulla));
    }

    // The standard message boxes show a line break written LF CR or CR LF once.
    void messageBoxesShowEachLineBreakOnce() {
        platform::WidgetPrompts prompts;
        QString shown;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        timer.start(10);
        prompts.message(platform::Prompts::Icon::None, QStringLiteral("Messaggio"),
                        QStringLiteral("La lista è vuota\n\rNon ci sono record da eliminare\r\nFine"));
        QCOMPARE(shown, QStringLiteral("La lista è vuota\nNon ci sono record da eliminare\nFine"));
    }

    // The login dialog: Enter or Conferma give 1, the system's close command 2, Escape nothing.
    void loginDialog() {
        shared::TfrmGetPass dialog{QIcon()};
        QCOMPARE(dialog.fldPass->echoMode(), QLineEdit::Password);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        QTest::keyClicks(dialog.fldPass, QStringLiteral("ab 1"));
        QTest::keyClick(dialog.fldPass, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(shared::TfrmGetPass::OK));
        QCOMPARE(dialog.fldPass->text(), QStringLiteral("ab 1")); // no key filter at login
        dialog.show();
        dialog.close();
        QCOMPARE(dialog.result(), int(shared::TfrmGetPass::Annulla));
    }
};

QTEST_MAIN(TestMessaggio)
#include "tst_messaggio.moc"
