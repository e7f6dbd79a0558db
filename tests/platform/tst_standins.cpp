#include "platform/connectivity.h"
#include "platform/displaymode.h"
#include "platform/processstart.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using platform::Connectivity;

namespace {

// A shell script that appends its arguments to a file.
bool writeScript(const QString& path, const QString& log) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(log).toUtf8());
    f.close();
    // The script can only run once it is executable; a failed permission change makes writeScript
    // return false and fails the caller's QVERIFY.
    return f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Polls every 20 ms for up to 10 s until the file ends in a newline, meaning the detached script
// has finished its echo line. Returns an empty string on timeout.
QString waitForFile(const QString& path) {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray text = f.readAll();
            if (text.endsWith('\n'))
                return QString::fromUtf8(text);
        }
        QTest::qWait(20);
    }
    return QString();
}

} // namespace

class TestStandIns : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void startDetached() {
        const QString program = m_dir.filePath(QStringLiteral("Programma"));
        const QString log = m_dir.filePath(QStringLiteral("started.txt"));
        QVERIFY(writeScript(program, log));
        QVERIFY(platform::startDetached(program));
        // echo with no arguments writes a bare newline.
        QCOMPARE(waitForFile(log), QStringLiteral("\n")); // started with no arguments

        // A missing path and an empty file without execute permission are both refused.
        QVERIFY(!platform::startDetached(m_dir.filePath(QStringLiteral("Assente"))));
        QFile plain(m_dir.filePath(QStringLiteral("NonEseguibile")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QVERIFY(!platform::startDetached(plain.fileName()));
    }

    // xrandr is asked for the mode; a zero size or no X display asks nothing.
    void displayMode() {
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString log = m_dir.filePath(QStringLiteral("xrandr.txt"));
        QVERIFY(writeScript(bin + QStringLiteral("/xrandr"), log));
        const QByteArray oldPath = qgetenv("PATH");
        const QByteArray oldDisplay = qgetenv("DISPLAY");
        qputenv("PATH", bin.toLocal8Bit() + ':' + oldPath);
        qputenv("DISPLAY", ":77");

        // A zero size returns false without running xrandr, so the log file is never created.
        QVERIFY(!platform::setDisplayMode(0, 0));
        QVERIFY(!QFile::exists(log));
        QVERIFY(platform::setDisplayMode(1280, 1024));
        QCOMPARE(waitForFile(log), QStringLiteral("-s 1280x1024\n"));
        qunsetenv("DISPLAY");
        QVERIFY(!platform::setDisplayMode(800, 600));
        // After DISPLAY is removed, the log still holds only the earlier line.
        QCOMPARE(waitForFile(log), QStringLiteral("-s 1280x1024\n"));

        qputenv("PATH", oldPath);
        // DISPLAY is put back only if it had a value before; if it was unset, it stays unset.
        if (!oldDisplay.isEmpty())
            qputenv("DISPLAY", oldDisplay);
    }

    void connectivityInjected() {
        QVERIFY(Connectivity([] { return true; }).isConnected());
        // A test function that throws counts as not connected, and the exception does not escape
        // isConnected.
        QVERIFY(!Connectivity([]() -> bool { throw std::runtime_error("no network stack"); }).isConnected());
    }

    // By default: the configured server accepts a connection, or the machine counts as not connected.
    void connectivityDefault() {
        Connectivity check;
        QVERIFY(!check.isConnected()); // no server configured
        QTcpServer server;
        // Listens on a free localhost port; once the server is closed, the same check reports not
        // connected.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 port = server.serverPort();
        check.setServer(QStringLiteral("127.0.0.1"), port);
        QVERIFY(check.isConnected());
        server.close();
        QVERIFY(!check.isConnected());
    }
};

QTEST_MAIN(TestStandIns)
#include "tst_standins.moc"
