/*
 * Tests the program's login and its password change. Before each test, init builds a temporary
 * installation with two years, 2026 and 2025, each with its own password, and a new application on
 * it with scripted prompts and a fixed clock. The answer helper installs one dialog handler. That
 * handler records each message form's text in m_forms, answers the login from m_typed, and lets a
 * test fill the password form itself. login then shows and activates the main window, which is
 * where the password is asked, so m_typed and the handler must be set before it runs. The cases
 * cover accepted and refused logins, broken year data, the year choice in January, finding the
 * body's row, the pure check function, the change through the menu, the key filter and the focus
 * moves of the password form.
 */
#include "installation.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "shared/getpasswd.h"
#include "shared/messaggio.h"
#include "support/environment.h"
#include "support/sceltaanno.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/mainwindow/passwordbox.h"
#include "tolvproject/workspace/archivio.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using tolvproject::PasswordCheck;
using tolvproject::TFrmPassWord;
using tolvproject::TolvProjectApp;

class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    // The application is given *m_prompts when it is built. Declaring the prompts before m_app
    // means the members are destroyed app first, prompts second.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;
    QStringList m_forms;            // the message form's texts, in order
    std::optional<QString> m_typed; // the login's answer; nothing: the dialog is closed

    tolvproject::TFrmMain& main() { return *m_app->FrmMain; }
    TFrmPassWord& form() { return *m_app->FrmPassWord; }

    // Answers the login with m_typed, the message form with OK, and the password form with fill.
    void answer(std::function<int(TFrmPassWord&)> fill = {}) {
        // Each call replaces the whole handler, so a later call changes how the password form is
        // answered while keeping the login and message branches. The value returned becomes the
        // dialog's exec result.
        m_prompts->onExec = [this, fill](QDialog& d) {
            // For code 99 the text is taken as given. Any other code is looked up among the stored
            // texts, and an unknown code records an empty string instead of failing.
            if (auto* m = qobject_cast<shared::TFrmMessaggio*>(&d)) {
                // The text the form was given (its label shows each LF CR as one line break).
                m_forms << (m->CodiceMessaggio() == 99
                                ? m->TestoMessaggio()
                                : m->testoMemorizzato(m->CodiceMessaggio()).value_or(QString()));
                return int(shared::TFrmMessaggio::OK);
            }
            if (auto* login = qobject_cast<shared::TfrmGetPass*>(&d)) {
                // An empty m_typed stands for the login dialog being closed, so it is answered
                // with Annulla.
                if (!m_typed)
                    return int(shared::TfrmGetPass::Annulla);
                login->fldPass->setText(*m_typed);
                return int(shared::TfrmGetPass::OK);
            }
            if (auto* f = qobject_cast<TFrmPassWord*>(&d))
                return fill ? fill(*f) : 2;
            // Any other dialog gets 0.
            return 0;
        };
    }

    void login(const std::optional<QString>& typed) {
        m_typed = typed;
        answer();
        // FormShow must succeed before FormActivate. The login, and any refusal message, happen
        // inside these two calls.
        QVERIFY(main().FormShow());
        main().FormActivate();
    }

private Q_SLOTS:
    // bodyRow calls this again in the middle of a test, so every run builds a new installation,
    // new prompts and a new application, and empties m_forms.
    void init() {
        failOnDataWarnings();
        m_inst = std::make_unique<TestInstallation>();
        m_inst->writeIni(QStringLiteral("410"), QStringLiteral("Alfa"), QStringLiteral("Comune"));
        // The body code 410 gets two year rows with different passwords. passwordChange uses this
        // to show that only the open year's row is written.
        m_inst->makeYear(2026, QStringLiteral("410"), QStringLiteral("SEGRETA"));
        m_inst->makeYear(2025, QStringLiteral("410"), QStringLiteral("VECCHIA"));
        m_prompts = std::make_unique<ScriptedPrompts>();
        m_app =
            std::make_unique<TolvProjectApp>(*m_prompts, testEnvironment(m_inst->root(), QDate(2026, 3, 9)));
        m_forms.clear();
    }

    // Only the application is dropped here. The installation and the prompts last until the next
    // init replaces them.
    void cleanup() { m_app.reset(); }

    // The password of the current year's row, typed in any case, lets the program go on.
    void accepted_data() {
        QTest::addColumn<QString>("typed");
        // The stored password is upper case. The three rows show that the typed text is compared
        // without regard to case.
        QTest::newRow("as stored") << "SEGRETA";
        QTest::newRow("small letters") << "segreta";
        QTest::newRow("mixed") << "SeGrEtA";
    }
    void accepted() {
        QFETCH(QString, typed);
        login(typed);
        QVERIFY(!m_app->terminated());
        // PrimaAttivazione cleared is what keeps the second FormActivate below from asking again.
        QVERIFY(!main().PrimaAttivazione);
        QVERIFY(m_forms.isEmpty());
        QCOMPARE(m_app->FrmModuloDati->AnnoArchivio, QStringLiteral("2026"));
        QVERIFY(m_app->FrmModuloDati->QrEnte.isOpen());
        QVERIFY(!main().LblNome_Ente->isHidden());
        // The caption always says " di ", the body label keeps the "410" rule.
        QCOMPARE(main().windowTitle(), QStringLiteral("Tolv - Comune di Alfa 2026"));
        QCOMPARE(main().LblNome_Ente->text(), QStringLiteral("Comune: Alfa"));
        // A second activation asks nothing.
        const int shown = m_prompts->shown.size();
        main().FormActivate();
        QCOMPARE(m_prompts->shown.size(), shown);
    }

    // Every way the login can fail ends the program with a message; nothing runs unchecked.
    void refused_data() {
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("exitCode");
        // Exit code 0 follows a wrong or missing answer. Exit code 1 follows year data that is
        // missing or unreadable.
        QTest::newRow("wrong") << std::optional<QString>("SEGRETA1") << ""
                               << "\n\rPassword non valida!!!" << 0;
        QTest::newRow("digits typed") << std::optional<QString>("123") << ""
                                      << "\n\rPassword non valida!!!" << 0;
        QTest::newRow("cancelled") << std::optional<QString>() << ""
                                   << "\n\rPassword non inserita: il programma termina." << 0;
        QTest::newRow("no current year")
            << std::optional<QString>("segreta") << "noyear"
            << "\n\rMancano i dati relativi all'anno 2026: il programma termina." << 1;
        QTest::newRow("year unreadable")
            << std::optional<QString>("segreta") << "nodatabase"
            << "\n\rL'archivio dell'anno 2026 non si apre: il programma termina." << 1;
        QTest::newRow("no body row")
            << std::optional<QString>("segreta") << "noente"
            << "\n\rNell'archivio dell'anno 2026 mancano i dati dell'ente: il programma termina." << 1;
    }
    void refused() {
        QFETCH(std::optional<QString>, typed);
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QFETCH(int, exitCode);
        // Each setup breaks the 2026 year in a different way before the login: the whole folder,
        // only the database file, or only the Ente rows.
        if (setup == QLatin1String("noyear"))
            QVERIFY(QDir(m_inst->path(QStringLiteral("data/2026"))).removeRecursively());
        else if (setup == QLatin1String("nodatabase"))
            QVERIFY(QFile::remove(m_inst->path(QStringLiteral("data/2026/tolv.sqlite"))));
        else if (setup == QLatin1String("noente"))
            QVERIFY(m_inst->years().inspect(2026)->exec(QStringLiteral("DELETE FROM Ente")));
        login(typed);
        QVERIFY(m_app->terminated());
        QCOMPARE(m_app->exitCode(), exitCode);
        // value(size - 1) yields an empty string when no form was shown, so the compare fails
        // instead of reading out of range.
        QCOMPARE(m_forms.value(m_forms.size() - 1), message);
        // Only the two "non valida" refusals beep, and each beeps exactly once.
        QCOMPARE(m_prompts->beeps, message.contains(QLatin1String("non valida")) ? 1 : 0);
        QVERIFY(!main().PrimaAttivazione); // the login is not asked again
    }

    // On 2 January the new year has no folder yet: the login offers the years there are, the one chosen
    // opens on its own password, and from it the new year can be made.
    void januaryOpensTheYearChosen() {
        // init already built an application with the March clock, so it is dropped and rebuilt
        // with a clock on 2 January 2027.
        m_app.reset();
        m_app =
            std::make_unique<TolvProjectApp>(*m_prompts, testEnvironment(m_inst->root(), QDate(2027, 1, 2)));
        QStringList offerte;
        answer();
        // The handler set by answer is kept so that the year-choice handler can hand every other
        // dialog to it.
        const auto risposta = m_prompts->onExec;
        m_prompts->onExec = [&](QDialog& d) {
            if (auto* scelta = qobject_cast<shared::TFrmSceltaAnno*>(&d)) {
                offerte << scelta->LblMotivo->text();
                for (int i = 0; i < scelta->LstAnni->count(); ++i)
                    offerte << scelta->LstAnni->item(i)->text();
            }
            // value_or takes an argument that is already evaluated. So risposta runs for every
            // dialog, and its result is used whenever rispondiSceltaAnno returns nothing.
            return rispondiSceltaAnno(d, QStringLiteral("2026")).value_or(risposta(d));
        };
        m_typed = QStringLiteral("segreta");
        QVERIFY(main().FormShow());
        main().FormActivate();
        // The reason comes first, then the existing years, newest first. 2027 is not listed
        // because it has no folder yet.
        QCOMPARE(offerte, QStringList({"Mancano i dati relativi all'anno 2027", "2026", "2025"}));
        QVERIFY(!m_app->terminated());
        QVERIFY(m_forms.isEmpty());
        QCOMPARE(m_app->FrmModuloDati->AnnoArchivio, QStringLiteral("2026"));
        QCOMPARE(m_app->FrmModuloDati->QrEnte.asString(u"Nome_Ente"), QStringLiteral("Alfa 2026"));
        QCOMPARE(main().LblAnno->text(), QStringLiteral("anno 2026"));

        main().anniMenu[3]->trigger(); // 2029, 2028, 2027, 2026, 2025
        QVERIFY(m_app->FrmArchivio->isVisible());
        // Opening 2026 while the clock is in 2027 is what offers the duplication of 2026 onto
        // 2027.
        QVERIFY(m_app->FrmArchivio->MnuDuplica->isEnabled());
        QCOMPARE(m_app->FrmArchivio->MnuDuplica->text(),
                 QStringLiteral("Duplica archivio anno 2026 su 2027"));
    }

    // The body code matches without regard to case; without any row of the body the first row serves.
    void bodyRow() {
        // The ini asks for "abc" while the row is stored as "ABC". The login still succeeds, which
        // shows the body code matches without regard to case.
        m_inst->writeIni(QStringLiteral("abc"), QStringLiteral("Alfa"), QStringLiteral("Comune"));
        auto db = m_inst->years().inspect(2026);
        // Every existing row is moved to code ZZZ with password PRIMA, so only the inserted ABC
        // row matches the body code.
        QVERIFY(db->exec(QStringLiteral("UPDATE Ente SET ID_Ente = 'ZZZ', PassWord = 'PRIMA'")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente, PassWord) "
                                        "VALUES ('ABC', 'Provincia', 'Beta', 'GIUSTA')")));
        login(QStringLiteral("giusta"));
        QVERIFY(!m_app->terminated());
        QCOMPARE(main().windowTitle(), QStringLiteral("Tolv - Provincia di Beta"));

        QVERIFY(db->exec(QStringLiteral("DELETE FROM Ente WHERE ID_Ente = 'ABC'")));
        // init builds a fresh installation whose row keeps code 410. With the ini asking for abc
        // no row matches, so the first row's password PRIMA must let the login through.
        init();
        m_inst->writeIni(QStringLiteral("abc"), QStringLiteral("Alfa"), QStringLiteral("Comune"));
        QVERIFY(m_inst->years().inspect(2026)->exec(QStringLiteral("UPDATE Ente SET PassWord = 'PRIMA'")));
        login(QStringLiteral("prima"));
        QVERIFY(!m_app->terminated());
    }

    void passwordChecks_data() {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("new1");
        QTest::addColumn<QString>("new2");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("focus");
        QTest::newRow("all good") << "segreta"
                                  << "Nuova"
                                  << "Nuova" << 0 << int(PasswordCheck::None);
        QTest::newRow("old wrong") << "altra"
                                   << "Nuova"
                                   << "Nuova" << 9 << int(PasswordCheck::Old);
        // Code 9 with both new ones empty shows that the old password is checked first.
        QTest::newRow("old wrong first") << "altra"
                                         << ""
                                         << "" << 9 << int(PasswordCheck::Old);
        // "SEGRETA" and "Segreta" pass the old check, so it ignores case.
        QTest::newRow("new empty") << "SEGRETA"
                                   << ""
                                   << "Nuova" << 10 << int(PasswordCheck::New1);
        QTest::newRow("repeat empty") << "Segreta"
                                      << "Nuova"
                                      << "" << 11 << int(PasswordCheck::New2);
        QTest::newRow("differ") << "segreta"
                                << "Nuova"
                                << "Nuovo" << 12 << int(PasswordCheck::New1);
        // "nuova" against "NUOVA" gives code 12, so the two new passwords must match exactly, case
        // included.
        QTest::newRow("differ in case") << "segreta"
                                        << "nuova"
                                        << "NUOVA" << 12 << int(PasswordCheck::New1);
    }
    void passwordChecks() {
        QFETCH(QString, oldPw);
        QFETCH(QString, new1);
        QFETCH(QString, new2);
        QFETCH(int, code);
        QFETCH(int, focus);
        const PasswordCheck c =
            tolvproject::checkPasswordChange(oldPw, QStringLiteral("SEGRETA"), new1, new2);
        QCOMPARE(c.code, code);
        QCOMPARE(int(c.focus), focus);
    }

    // Through the menu: the message of each refusal, and on success the upper-cased value in the open
    // year's row only.
    void passwordChange_data() {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("new1");
        QTest::addColumn<QString>("new2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored2025");
        // On success the stored value is upper-cased ("Nuova" becomes NUOVA), and only in 2025's
        // row.
        QTest::newRow("changed") << "vecchia"
                                 << "Nuova"
                                 << "Nuova"
                                 << "\n\rNuova password accettata"
                                 << "NUOVA";
        QTest::newRow("old wrong") << "segreta"
                                   << "Nuova"
                                   << "Nuova"
                                   << "\n\rVecchia Password non valida"
                                   << "VECCHIA";
        QTest::newRow("no new") << "vecchia"
                                << ""
                                << ""
                                << "\n\rInserire la nuova password"
                                << "VECCHIA";
        QTest::newRow("no repeat") << "vecchia"
                                   << "Nuova"
                                   << ""
                                   << "\n\rInserire un'altra volta la nuova password"
                                   << "VECCHIA";
        QTest::newRow("differ") << "vecchia"
                                << "Nuova"
                                << "nuova"
                                << "\n\rLe due nuove password sono differenti"
                                << "VECCHIA";
    }
    void passwordChange() {
        QFETCH(QString, oldPw);
        QFETCH(QString, new1);
        QFETCH(QString, new2);
        QFETCH(QString, message);
        QFETCH(QString, stored2025);
        login(QStringLiteral("segreta"));
        // After logging into 2026 the year is switched to 2025, so the change must land in the
        // open year, not in the login year.
        main().anniMenu[3]->trigger(); // 2025
        QCOMPARE(m_app->FrmModuloDati->AnnoArchivio, QStringLiteral("2025"));
        answer([&](TFrmPassWord& f) {
            // Each use starts empty, with no caption.
            if (!f.fldOld->text().isEmpty() || !f.windowTitle().isEmpty() || f.Confermato)
                return -1;
            f.fldOld->setText(oldPw);
            f.fldNew1->setText(new1);
            f.fldNew2->setText(new2);
            // Clicking the button sets the form's result, and that result is handed back as exec's
            // result.
            f.BtnConferma->click();
            return f.result();
        });
        main().MnuCambiaPassword->trigger();
        QCOMPARE(m_forms, QStringList{message});
        QCOMPARE(m_inst->password(2025, QStringLiteral("410")), stored2025);
        QCOMPARE(m_inst->password(2026, QStringLiteral("410")), QStringLiteral("SEGRETA"));
        // Refusals and the success come only through the message form, never through the prompts'
        // plain messages.
        QVERIFY(m_prompts->messages().isEmpty());
    }

    // Without the body's own row in the open year the change is refused before anything is asked, and
    // the row the login fell back on keeps its password.
    void passwordChangeNeedsTheBodysRow() {
        // With no row for 410, the login falls back on the first row, whose password is PRIMA.
        QVERIFY(m_inst->years().inspect(2026)->exec(
            QStringLiteral("UPDATE Ente SET ID_Ente = 'ZZZ', PassWord = 'PRIMA'")));
        login(QStringLiteral("prima"));
        QVERIFY(!m_app->terminated());
        bool chiesta = false;
        answer([&](TFrmPassWord& f) {
            chiesta = true;
            f.fldOld->setText(QStringLiteral("prima"));
            f.fldNew1->setText(QStringLiteral("Nuova"));
            f.fldNew2->setText(QStringLiteral("Nuova"));
            f.BtnConferma->click();
            return f.result();
        });
        main().MnuCambiaPassword->trigger();
        // The refusal comes before the password form is ever shown.
        QVERIFY(!chiesta);
        QCOMPARE(m_prompts->messages(),
                 QStringList{QStringLiteral("Nell'archivio dell'anno 2026 mancano i dati dell'ente 410: la "
                                            "password non è stata cambiata.")});
        // The fallback row, now under code ZZZ, still holds its old password.
        QCOMPARE(m_inst->password(2026, QStringLiteral("ZZZ")), QStringLiteral("PRIMA"));
    }

    // "Esci" writes nothing; after "Collegamenti" no year is open and the change says so.
    void passwordChangeNothingWritten() {
        login(QStringLiteral("segreta"));
        answer([](TFrmPassWord& f) {
            f.fldOld->setText(QStringLiteral("segreta"));
            f.fldNew1->setText(QStringLiteral("abc"));
            f.fldNew2->setText(QStringLiteral("abc"));
            f.BtnEsci->click();
            return f.result();
        });
        main().MnuCambiaPassword->trigger();
        // Esci leaves 2 as the form's result, and 2026 keeps SEGRETA.
        QCOMPARE(form().result(), 2);
        QCOMPARE(m_inst->password(2026, QStringLiteral("410")), QStringLiteral("SEGRETA"));

        // With the database closed no year is open. The change is refused with one plain message,
        // whose text is not checked here.
        m_app->FrmModuloDati->Chiude_Database();
        main().MnuCambiaPassword->trigger();
        QCOMPARE(m_prompts->messages().size(), 1);
    }

    // Letters and the grave accent only, at most 25; digits, blanks, Enter and Escape do nothing.
    void keyFilter() {
        // Backspace (character 8) and the grave accent are accepted. '@' and '{', the ASCII
        // neighbours of the letters, and accented letters are refused.
        QVERIFY(tolvproject::passwordKeyAccepted(QChar(u'`')));
        QVERIFY(tolvproject::passwordKeyAccepted(QChar(8)));
        QVERIFY(!tolvproject::passwordKeyAccepted(QChar(u'{')));
        QVERIFY(!tolvproject::passwordKeyAccepted(QChar(u'@')));
        QVERIFY(!tolvproject::passwordKeyAccepted(QChar(u'è')));
        TFrmPassWord& f = form();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // From "ab1 C`z." the digit, the blank and the dot are dropped, leaving "abC`z".
        QTest::keyClicks(f.fldNew1, QStringLiteral("ab1 C`z."));
        // The é key is sent as a raw key event with its text, so it meets the same filter as typed
        // keys.
        QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("é"));
        QApplication::sendEvent(f.fldNew1, &accented);
        QCOMPARE(f.fldNew1->text(), QStringLiteral("abC`z"));
        QTest::keyClick(f.fldNew1, Qt::Key_Backspace);
        QCOMPARE(f.fldNew1->text(), QStringLiteral("abC`"));
        // Neither Return nor Escape closes the form or touches the text.
        QTest::keyClick(f.fldNew1, Qt::Key_Return);
        QTest::keyClick(f.fldNew1, Qt::Key_Escape);
        QVERIFY(f.isVisible());
        QCOMPARE(f.fldNew1->text(), QStringLiteral("abC`"));
        // Thirty x's are cut to kLunghezzaMassima.
        QTest::keyClicks(f.fldNew2, QString(30, u'x'));
        QCOMPARE(f.fldNew2->text().size(), TFrmPassWord::kLunghezzaMassima);
        f.fldNew2->clear();
        // insert goes around key events, yet the digits in the pasted text still empty it.
        f.fldNew2->insert(QStringLiteral("ab12")); // pasted text is held to letters too
        QVERIFY(f.fldNew2->text().isEmpty());
        f.hide();
    }

    // The focus moving through the shown form: a wrong old password refused on Tab, with all three edits
    // emptied; a repetition that differs emptied on leaving it.
    void focusFlow() {
        login(QStringLiteral("segreta"));
        bool checked = false;
        // This runs inside the form's exec call. The QTRY waits let the checks that run on focus
        // changes, and the nested message form, finish.
        auto drive = [&](TFrmPassWord& d) {
            d.show();
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(d.fldOld), 5000);
            QTest::keyClicks(d.fldOld, QStringLiteral("sbagliata"));
            // The new password is set here so the test can see that a wrong old password empties
            // all three edits.
            d.fldNew1->setText(QStringLiteral("x"));
            QTest::keyClick(d.fldOld, Qt::Key_Tab);
            // The wrong old password shows one message form, answered by the same handler, and the
            // focus goes back to the old edit.
            QTRY_COMPARE_WITH_TIMEOUT(m_forms.size(), 1, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(d.fldOld), 5000);
            QTRY_VERIFY(d.fldOld->text().isEmpty() && d.fldNew1->text().isEmpty() &&
                        d.fldNew2->text().isEmpty());

            // Typed in mixed case, the old password is accepted and Tab moves on to the first new
            // edit.
            QTest::keyClicks(d.fldOld, QStringLiteral("Segreta"));
            QTest::keyClick(d.fldOld, Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.fldNew1));
            QTest::keyClicks(d.fldNew1, QStringLiteral("pippo"));
            QTest::keyClick(d.fldNew1, Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.fldNew2));
            // "pipPo" differs from "pippo" only in case. Leaving the repetition empties both new
            // edits with one beep, and adds no message form.
            QTest::keyClicks(d.fldNew2, QStringLiteral("pipPo"));
            QTest::keyClick(d.fldNew2, Qt::Key_Tab);
            QTRY_VERIFY(d.fldNew1->text().isEmpty() && d.fldNew2->text().isEmpty());
            QCOMPARE(m_prompts->beeps, 1);
            QCOMPARE(m_forms.size(), 1);
            checked = true;
        };
        answer([&](TFrmPassWord& d) {
            drive(d);
            d.hide();
            // The form is hidden and 2 is returned, so no change is confirmed.
            return 2;
        });
        main().MnuCambiaPassword->trigger();
        QVERIFY(checked);
        // The only form text seen is the refusal of the wrong old password.
        QCOMPARE(m_forms, QStringList{QStringLiteral("\n\rVecchia Password non valida")});
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
