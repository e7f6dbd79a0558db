/*
 * Drives the program's main window through a TolvProjectApp built over a throw-away installation.
 * The installation has Tolv.ini for body 410, a red default coat of arms, and year folders for
 * 2026 and 2025. ScriptedPrompts stands in for every dialog: it records what is shown and gives
 * back whatever answers a test has set, so tests check its shown list and messages(). The
 * environment is fixed at a date in 2026 and has a network check that returns m_online. Most tests
 * call FormShow first and then trigger menu actions, and init gives each test a new installation
 * and a new app.
 */
#include "installation.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/paths.h"
#include "shared/getpasswd.h"
#include "shared/openyear.h"
#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/mainwindow/mainwindow.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using tolvproject::TFrmMain;
using tolvproject::TolvProjectApp;

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    // Records each prompt the app shows (kind, title, text) and gives back inputAnswers and onExec
    // results in their place. The app holds a reference to it, so it must outlive m_app.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    // The app under test. main() and dm() dereference its FrmMain and FrmModuloDati, so both are
    // valid only while it exists.
    std::unique_ptr<TolvProjectApp> m_app;
    bool m_online = false; // what the network check answers

    TFrmMain& main() { return *m_app->FrmMain; }
    tolvproject::TFrmModuloDati& dm() { return *m_app->FrmModuloDati; }

    // An executable file beside the program, as the other programs are installed.
    void scriviProgramma(const QString& nome, const QByteArray& contenuto) {
        QFile file(m_inst->path(nome));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contenuto) == contenuto.size());
        file.close();
        // Owner execute permission lets the app start the file as a program. Without it, the
        // launch tests would fail on the permission and never reach the file's content.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void newApp() {
        // The old app holds a reference to the current prompts, so it is destroyed before the next
        // line replaces them. Swapping the two lines would leave the old app briefly pointing at
        // freed prompts.
        m_app.reset();
        m_prompts = std::make_unique<ScriptedPrompts>();
        // The lambda reads m_online each time it is called, so a test can switch the network
        // answer after the app is built, as connection() does.
        m_app = std::make_unique<TolvProjectApp>(
            *m_prompts, testEnvironment(m_inst->root(), QDate(2026, 3, 9), [this] { return m_online; }));
    }

private Q_SLOTS:
    void init() {
        // From here on, any data-layer warning the test did not expect fails the test.
        failOnDataWarnings();
        m_inst = std::make_unique<TestInstallation>();
        m_inst->writeIni(QStringLiteral("410"), QStringLiteral("Alfa"), QStringLiteral("Comune"));
        // Only the default picture stm.bmp is written. The body's own stm410.bmp is left for
        // FormShow to derive from it.
        m_inst->writeBitmap(QStringLiteral("Images/stm.bmp"), Qt::red);
        m_inst->makeYear(2026, QStringLiteral("410"), QStringLiteral("SEGRETA"));
        // The 2025 year gets its own password and a false flag, giving the app a second, older
        // year to switch to.
        m_inst->makeYear(2025, QStringLiteral("410"), QStringLiteral("VECCHIA"), false);
        newApp();
    }

    void cleanup() {
        // The app goes first so that nothing it still owns outlives the test. m_inst is replaced
        // by the next init.
        m_app.reset();
        m_online = false;
    }

    // Without Tolv.ini the program says so and ends before anything else happens.
    void settingsFileMissing() {
        QFile::remove(m_inst->path(QStringLiteral("Tolv.ini")));
        // FormShow returns false when start-up stops here; the rest of the test checks that
        // nothing past the settings check ran.
        QVERIFY(!main().FormShow());
        QCOMPARE(m_prompts->shown.size(), 1);
        QCOMPARE(m_prompts->shown[0].title, QStringLiteral("Tolv"));
        QCOMPARE(m_prompts->shown[0].text, QStringLiteral("Manca il file di configurazione "));
        QVERIFY(m_app->terminated());
        // A missing settings file ends the program with exit code 0, not with an error code.
        QCOMPARE(m_app->exitCode(), 0);
        QVERIFY(!main().PrimaAttivazione);
        QVERIFY(main().anniMenu.isEmpty());
        // No coat of arms is derived, because the body code was never read from Tolv.ini.
        QVERIFY(!QFile::exists(m_inst->path(QStringLiteral("Images/stm410.bmp"))));
    }

    void firstShow() {
        QVERIFY(main().FormShow());
        QVERIFY(m_prompts->shown.isEmpty());
        QCOMPARE(m_app->IdEnte(), QStringLiteral("410"));
        // The year label and AnnoCorrente follow the environment's fixed date, and the data module
        // opens that same year.
        QCOMPARE(main().LblAnno->text(), QStringLiteral("anno 2026"));
        QCOMPARE(main().AnnoCorrente, 2026);
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2026"));
        QVERIFY(main().PrimaAttivazione);
        QCOMPARE(main().LblNome_Ente->text(), QStringLiteral("Comune: Alfa"));
        // The body's name is filled in at start-up but stays hidden until the login has passed.
        QVERIFY(main().LblNome_Ente->isHidden()); // until the login

        // The body's coat of arms is made from the default one, shown, and copied for the year's web pages.
        const QImage made(m_inst->path(QStringLiteral("Images/stm410.bmp")));
        // Red proves that stm410.bmp was copied from the red default stm.bmp.
        QCOMPARE(made.pixelColor(0, 0), QColor(Qt::red));
        QVERIFY(!main().ImgStemma->pixmap().isNull());
        // The shown picture is fitted within 100 by 110 pixels.
        QVERIFY(main().ImgStemma->pixmap().width() <= 100 && main().ImgStemma->pixmap().height() <= 110);
        QVERIFY(QFile::exists(m_inst->path(QStringLiteral("data/2026/internet/images/stm410.bmp"))));

        QStringList captions;
        for (QAction* a : main().anniMenu)
            captions << a->text();
        // The year items run from two years after the current year down to two years before: for
        // 2026 that is 2028 to 2024, newest first.
        QCOMPARE(captions, (QStringList{"2028", "2027", "2026", "2025", "2024"}));
        // The whole year menu holds ten actions, more than the five year items in anniMenu.
        QCOMPARE(main().MnuAnni->actions().size(), 10);
    }

    // The body's own picture is kept; an existing web copy is not replaced; a missing web folder is not made.
    void coatOfArmsKept() {
        m_inst->writeBitmap(QStringLiteral("Images/stm410.bmp"), Qt::blue);
        m_inst->writeBitmap(QStringLiteral("data/2026/internet/images/stm410.bmp"), Qt::green);
        QVERIFY(main().FormShow());
        // Blue stays blue: an existing stm410.bmp is not overwritten by the red default.
        QCOMPARE(QImage(m_inst->path(QStringLiteral("Images/stm410.bmp"))).pixelColor(0, 0),
                 QColor(Qt::blue));
        QCOMPARE(
            QImage(m_inst->path(QStringLiteral("data/2026/internet/images/stm410.bmp"))).pixelColor(0, 0),
            QColor(Qt::green));

        // A different body and kind of authority. The caption becomes "Provincia di Beta", not
        // "Comune: Alfa", so the caption's form depends on the kind written in Tolv.ini.
        m_inst->writeIni(QStringLiteral("7"), QStringLiteral("Beta"), QStringLiteral("Provincia"));
        QVERIFY(QDir(m_inst->path(QStringLiteral("data/2026/internet"))).removeRecursively());
        newApp();
        QVERIFY(main().FormShow());
        QCOMPARE(main().LblNome_Ente->text(), QStringLiteral("Provincia di Beta"));
        QVERIFY(QFile::exists(m_inst->path(QStringLiteral("Images/stm7.bmp"))));
        // With the year's internet folder gone, the copy for the web pages is skipped rather than
        // the folder being made again.
        QVERIFY(!QDir(m_inst->path(QStringLiteral("data/2026/internet"))).exists());
    }

    // No picture at all: the place stays empty and the start-up goes on to the login.
    void coatOfArmsMissing() {
        QFile::remove(m_inst->path(QStringLiteral("Images/stm.bmp")));
        QVERIFY(main().FormShow());
        QVERIFY(main().ImgStemma->pixmap().isNull());
        QVERIFY(m_prompts->shown.isEmpty());
        QVERIFY(main().PrimaAttivazione);
        // A missing picture does not stop the year menu from being built.
        QCOMPARE(main().anniMenu.size(), 5);
    }

    void chooseYearItem() {
        QVERIFY(main().FormShow());
        QSignalSpy opened(&main(), &TFrmMain::annoAperto);
        // Index 3 is 2025, following the order 2028, 2027, 2026, 2025, 2024 checked in firstShow.
        QAction* y2025 = main().anniMenu[3];
        // The ampersand is a mnemonic mark; the year read from the caption must come out as 2025
        // with the mark dropped.
        y2025->setText(QStringLiteral("202&5")); // a mark the menu may have put in
        y2025->trigger();
        QCOMPARE(main().AnnoSelezionato, QStringLiteral("2025"));
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2025"));
        QVERIFY(dm().QrEnte.isOpen());
        // The body row is read from the newly opened 2025 year, not from 2026.
        QCOMPARE(dm().QrEnte.asString(u"Nome_Ente"), QStringLiteral("Alfa 2025"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), QStringLiteral("2025"));
        QVERIFY(m_prompts->shown.isEmpty());

        // A year without its folder is refused and the open year stays.
        main().anniMenu[1]->trigger();
        // The message starts with two spaces and ends with the year as chosen. The spy count stays
        // at 1, so a refusal emits no annoAperto.
        QCOMPARE(m_prompts->messages(),
                 QStringList{QStringLiteral("  Mancano i dati relativi all'anno 2027")});
        QCOMPARE(m_prompts->shown.last().title, QStringLiteral("Tolv"));
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2025"));
        QVERIFY(dm().QrEnte.isOpen());
        QCOMPARE(opened.size(), 1);
    }

    void yearInputBox_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("opened");  // empty: nothing opened
        QTest::addColumn<QString>("message"); // empty: none
        // A null optional stands for the clerk cancelling the input box. Nothing is opened and no
        // message is shown.
        QTest::newRow("cancelled") << std::optional<QString>() << ""
                                   << "";
        QTest::newRow("a year") << std::optional<QString>("2025") << "2025"
                                << "";
        QTest::newRow("no folder") << std::optional<QString>("2019") << ""
                                   << "  Mancano i dati relativi all'anno 2019";
        QTest::newRow("empty") << std::optional<QString>("") << ""
                               << "  Mancano i dati relativi all'anno ";
        // DbInit gets a real folder in the test below, yet it is still refused as a year.
        QTest::newRow("template") << std::optional<QString>("DbInit") << ""
                                  << "  Mancano i dati relativi all'anno DbInit";
        // The answer is not trimmed: a trailing space makes "2025 " a different, missing year.
        QTest::newRow("blank") << std::optional<QString>("2025 ") << ""
                               << "  Mancano i dati relativi all'anno 2025 ";
    }
    void yearInputBox() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        // Gives the DbInit row a real folder, so its refusal cannot come from a missing folder.
        QVERIFY(QDir().mkpath(m_inst->path(QStringLiteral("data/DbInit"))));
        QVERIFY(main().FormShow());
        QSignalSpy spy(&main(), &TFrmMain::annoAperto);
        // One scripted answer for the one input box the menu item opens.
        m_prompts->inputAnswers = {answer};
        main().MnuAnnoDigitato->trigger();
        QCOMPARE(m_prompts->shown.value(0).kind, QStringLiteral("input"));
        QCOMPARE(m_prompts->shown.value(0).title, QStringLiteral("Archivio da aprire"));
        QCOMPARE(m_prompts->shown.value(0).text, QStringLiteral("inserire anno"));
        QCOMPARE(spy.size(), opened.isEmpty() ? 0 : 1);
        // When nothing opens, the archive stays on 2026, the year opened by FormShow.
        QCOMPARE(dm().AnnoArchivio, opened.isEmpty() ? QStringLiteral("2026") : opened);
        QCOMPARE(m_prompts->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // "Fine" writes the open year and ends; only that key changes. The close box writes nothing.
    void fine() {
        // CRLF line endings, a comment line, a value with a comma and a second section. Every one
        // of these must survive the write byte for byte.
        const QByteArray before =
            "; impostazioni\r\n[davide]\r\ncdEnte=410\r\nNome=Alfa, Beta\r\n\r\n[Altro]\r\nx=1\r\n";
        m_inst->writeIni(before);
        QVERIFY(main().FormShow());
        main().anniMenu[3]->trigger();
        main().MnuFine->trigger();
        QVERIFY(m_app->terminated());
        QCOMPARE(m_app->exitCode(), 0);
        // Datanno=2025 is added as the last key of the first section, before its blank line, and
        // every other byte is kept. 2025 is the year chosen just before Fine, not the current
        // year.
        QCOMPARE(
            m_inst->ini(),
            QByteArray("; impostazioni\r\n[davide]\r\ncdEnte=410\r\nNome=Alfa, Beta\r\nDatanno=2025\r\n\r\n"
                       "[Altro]\r\nx=1\r\n"));

        newApp();
        // The ini is written again after the new app, so the close-box half starts from the same
        // bytes.
        m_inst->writeIni(before);
        QVERIFY(main().FormShow());
        main().close();
        QVERIFY(m_app->terminated());
        // Closing the window ends the app without touching Tolv.ini.
        QCOMPARE(m_inst->ini(), before);
    }

    // "Collegamenti" closes the queries and starts the program beside this one.
    void collegamenti() {
        QVERIFY(main().FormShow());
        // Index 2 is 2026, opened again through the menu so that QrEnte is open before the launch.
        main().anniMenu[2]->trigger();
        QVERIFY(dm().QrEnte.isOpen());
        const QString marker = m_inst->path(QStringLiteral("schede-avviato"));
        // A shell script that only creates the marker file shows that the program beside this one
        // really was started.
        scriviProgramma(QStringLiteral("TolvSchedeProject"),
                        QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());

        main().MnuSchedeosservatorio1->trigger();
        // The queries and the shared open year are closed before the other program is started.
        QVERIFY(!dm().QrEnte.isOpen());
        QVERIFY(!m_app->annoAperto().isOpen());
        // The other program runs on its own, so the marker is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        // On failure, the first prompt's text is printed to show why the start failed.
        QVERIFY2(m_prompts->shown.isEmpty(), qPrintable(m_prompts->shown.value(0).text));
    }

    // A program that cannot start is named, and the year is open as it was: one that is not there closes
    // nothing; one that fails to start once the year closed opens it again.
    void aProgramThatCannotStartIsNamed_data() {
        QTest::addColumn<QByteArray>("contenuto"); // empty: no file
        QTest::newRow("missing") << QByteArray();
        // The literal is split so that the E after \x7f is not read as part of the hex escape. The
        // file exists and is executable but cannot run as a program.
        QTest::newRow("not a program") << QByteArray("\x7f"
                                                     "ELF non un programma\n");
    }
    void aProgramThatCannotStartIsNamed() {
        QFETCH(QByteArray, contenuto);
        QVERIFY(main().FormShow());
        main().anniMenu[2]->trigger();
        if (!contenuto.isEmpty())
            scriviProgramma(QStringLiteral("MappaProject"), contenuto);
        // The spy is made after the year was chosen, so it counts only the closes caused by the
        // launch.
        QSignalSpy chiusure(&m_app->annoAperto(), &shared::OpenYear::closing);

        // Chosen from "Collegamenti" as the clerk chooses it.
        main().MnuCartografia1->trigger();
        // A missing file is found before anything closes. A file that exists closes the year once
        // before the start fails.
        QCOMPARE(chiusure.size(), contenuto.isEmpty() ? 0 : 1);
        // Both cases give the same message, with the path in native separators.
        QCOMPARE(
            m_prompts->messages(),
            QStringList{QStringLiteral("Il programma MappaProject non si avvia: il file %1 manca o non è "
                                       "eseguibile.")
                            .arg(QDir::toNativeSeparators(m_inst->path(QStringLiteral("MappaProject"))))});
        QVERIFY(m_app->annoAperto().isOpen());
        // After a failed start the year is open again on 2026, with its queries.
        QCOMPARE(m_app->annoAperto().year(), QStringLiteral("2026"));
        QVERIFY(dm().QrEnte.isOpen());
    }

    void coatOfArmsAsJpeg() {
        QVERIFY(main().FormShow());
        // The body's bitmap is saved as Images/stm410.jpg beside it.
        QVERIFY(main().BitmapToJPegConvert());
        QImageReader jpeg(m_inst->path(QStringLiteral("Images/stm410.jpg")));
        QCOMPARE(jpeg.format(), QByteArray("jpeg"));
        QCOMPARE(jpeg.size(), QSize(40, 44));

        // Nothing to convert: nothing done, nothing said.
        m_app->setIdEnte(QStringLiteral("999"));
        // With nothing to convert, the call still reports success, writes no file and shows no
        // prompt.
        QVERIFY(main().BitmapToJPegConvert());
        QVERIFY(!QFile::exists(m_inst->path(QStringLiteral("Images/stm999.jpg"))));
        QVERIFY(m_prompts->shown.isEmpty());

        // An unreadable bitmap is reported to the caller.
        QFile broken(m_inst->path(QStringLiteral("Images/stm999.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a bitmap");
        broken.close();
        // An unreadable bitmap makes the call return false and show exactly one prompt.
        QVERIFY(!main().BitmapToJPegConvert());
        QCOMPARE(m_prompts->shown.size(), 1);
        // The static converter reports a failure through Esito, with an error text that names the
        // missing source file.
        const shared::Esito convertito = TFrmMain::ConvertiBmpInJpeg(
            m_inst->path(QStringLiteral("Images/assente.bmp")), m_inst->path(QStringLiteral("x.jpg")));
        QVERIFY(!convertito.ok());
        QVERIFY(convertito.errore().contains(QStringLiteral("assente.bmp")));
    }

    void connection() {
        // VerificaConnessioneInternet asks the environment's check, which reads m_online, and
        // keeps the answer in Connesso.
        m_online = true;
        QVERIFY(main().VerificaConnessioneInternet());
        QVERIFY(main().Connesso);
        m_online = false;
        QVERIFY(!main().VerificaConnessioneInternet());
        QVERIFY(!main().Connesso);
    }

    // A later copy asks this one to show itself: a minimised window comes back, a visible one is raised.
    void showOnRequest() {
        // Every dialog run through exec is accepted. The login dialog also gets its password typed
        // in before it returns.
        m_prompts->onExec = [](QDialog& d) {
            if (auto* login = qobject_cast<shared::TfrmGetPass*>(&d))
                login->fldPass->setText(QStringLiteral("segreta"));
            return 1;
        };
        main().showMinimized(); // the first show runs the login; it is answered above
        // A minimised window may never report itself exposed, so being minimised also counts.
        QVERIFY(QTest::qWaitForWindowExposed(&main()) || main().isMinimized());
        // PrimaAttivazione is cleared once the first show has run the login, which happens after
        // showMinimized returns, hence the polling.
        QTRY_VERIFY(!main().PrimaAttivazione);
        QVERIFY(!m_app->terminated());
        // The first request brings a minimised window back. The second finds it visible and only
        // raises it.
        QCOMPARE(main().mostraSuRichiesta(), QStringLiteral("restored"));
        QVERIFY(!main().isMinimized());
        QVERIFY(main().isVisible());
        QCOMPARE(main().mostraSuRichiesta(), QStringLiteral("raised"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
