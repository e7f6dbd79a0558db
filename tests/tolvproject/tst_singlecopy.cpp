// Starts the real TolvProject twice in one installation folder.
#include "installation.h"
#include "support/strictwarnings.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

namespace {

// A copy of the program, with its trace lines on standard error.
class Copy {
public:
    // Copies the caller's environment and forces the offscreen platform, so no display is needed,
    // and turns on trace lines. A leak-sanitizer suppression file is added only when the caller
    // set no options of its own. Standard output is discarded, so only stderr is collected.
    Copy(const QString& folder) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TOLV_TRACE"), QStringLiteral("1"));
        if (!env.contains(QStringLiteral("LSAN_OPTIONS")))
            env.insert(
                QStringLiteral("LSAN_OPTIONS"),
                QStringLiteral("suppressions=" TOLV_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(folder);
        m_process.setProgram(folder + QStringLiteral("/TolvProject"));
        m_process.setStandardOutputFile(QProcess::nullDevice());
    }
    // Kills a copy that is still running when the Copy goes out of scope, so a failed check leaves
    // no stray process in the shared folder.
    ~Copy() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool start() {
        m_process.start();
        return m_process.waitForStarted(10000);
    }
    // Waits for a trace line containing what.
    bool waitFor(const QString& what, int ms = 60000) {
        // Polls in steps of at most 100 ms until the text appears, the deadline passes or the
        // process ends. On exit, one last read catches output written just before the process
        // stopped. Example: with ms 10000 and the line arriving after 2.3 s, it returns true after
        // about 23 waits.
        QDeadlineTimer deadline(ms);
        while (!stderrText().contains(what)) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return stderrText().contains(what);
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    QString stderrText() {
        // Appends each new chunk instead of replacing it, so text read by earlier calls stays
        // searchable and each call returns all of stderr so far.
        m_err += m_process.readAllStandardError();
        return QString::fromUtf8(m_err);
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_err;
};

} // namespace

class TestSingleCopy : public QObject {
    Q_OBJECT
    TestInstallation m_inst;

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    void initTestCase() {
        const QString binary = QStringLiteral(TOLV_BIN_DIR "/TolvProject");
        QVERIFY2(QFile::exists(binary), "TolvProject is not built");
        // The installation folder is the program's own folder, so the program lives in it.
        QVERIFY(QFile::copy(binary, m_inst.path(QStringLiteral("TolvProject"))));
        m_inst.writeIni(QStringLiteral("001"), QStringLiteral("Alfa"), QStringLiteral("Comune"));
        m_inst.writeBitmap(QStringLiteral("Images/stm.bmp"), Qt::red);
        m_inst.makeYear(QDate::currentDate().year(), QStringLiteral("001"), QStringLiteral("SEGRETA"));
    }

    // The second start opens no window and ends; the running copy is asked to show itself. The update
    // program beside the first copy has been started and deleted.
    void secondStartEnds() {
        // The script does nothing but touch this file, so its existence proves the script actually
        // ran.
        const QString marker = m_inst.path(QStringLiteral("aggiornamento-avviato"));
        QFile update(m_inst.path(QStringLiteral("Zezedudiraze")));
        QVERIFY(update.open(QIODevice::WriteOnly));
        update.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
        update.close();
        // Without owner execute permission the script could not be run as a program.
        QVERIFY(update.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        Copy first(m_inst.root());
        QVERIFY(first.start());
        QVERIFY2(first.waitFor(QStringLiteral("login shown")), qPrintable(first.stderrText()));
        // The script file is already gone by the time the login is shown, but the marker may
        // appear later, hence the retry for up to 10 s.
        QVERIFY(!QFile::exists(update.fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);

        Copy second(m_inst.root());
        QVERIFY(second.start());
        // The second copy must end by itself, normally and with code 0, rather than be killed by
        // the destructor.
        QVERIFY(second.process().waitForFinished(60000));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 0);
        const QString said = second.stderrText();
        QVERIFY2(said.contains(QStringLiteral("another copy is running; it answered: raised")),
                 qPrintable(said));
        // The second copy must stop before it shows a splash.
        QVERIFY2(!said.contains(QStringLiteral("splash shown")), qPrintable(said));
        QVERIFY2(first.waitFor(QStringLiteral("show requested: raised"), 10000),
                 qPrintable(first.stderrText()));
        // Being asked to show itself must not end the first copy.
        QVERIFY(first.process().state() == QProcess::Running);
    }

    // A copy that died leaves its lock behind; the next start takes it over.
    void deadCopyDoesNotBlock() {
        {
            Copy first(m_inst.root());
            QVERIFY(first.start());
            QVERIFY2(first.waitFor(QStringLiteral("login shown")), qPrintable(first.stderrText()));
            // Killing gives no clean shutdown, so whatever lock the first copy took is left behind
            // for the next start to find.
            first.process().kill();
            QVERIFY(first.process().waitForFinished(10000));
        }
        Copy next(m_inst.root());
        QVERIFY(next.start());
        QVERIFY2(next.waitFor(QStringLiteral("login shown")), qPrintable(next.stderrText()));
    }
};

QTEST_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
