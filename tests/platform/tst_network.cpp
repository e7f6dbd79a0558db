/*
 * Qt Test cases for ftpUpload, httpDownload and httpGet, run against local FTP and HTTP servers
 * that initTestCase starts once, each serving a temporary folder. Before each test, init removes
 * the files under the FTP root, so every case can compare the whole server listing afterwards.
 * Payloads come from binary(), and results are checked on disk: byte for byte on success, and on
 * failure that nothing new remains and any earlier file is unchanged.
 */
#include "platform/folders.h"
#include "platform/network.h"

#include "support/localservers.h"
#include "support/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

// Every byte value, line ends of both kinds and a Ctrl-Z: an upload in text mode would change them.
QByteArray binary(int size) {
    // The pattern repeats until size is reached and is then cut to exactly size, so sizes such as
    // 3 MiB plus 17 end in a partial pattern.
    QByteArray bytes;
    while (bytes.size() < size)
        for (int i = 0; i < 256; ++i)
            bytes += char(i), bytes += "\r\n\n\x1a";
    bytes.truncate(size);
    return bytes;
}

// Lists every file, hidden ones included, as paths relative to folder, sorted so comparisons do
// not depend on directory order.
QStringList filesBelow(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Timeouts given to the cases that are expected to fail or stop early.
const NetworkTimeouts kQuick{5, 5};

} // namespace

class TestNetwork : public QObject {
    Q_OBJECT

    QTemporaryDir m_local;
    // Folders the two servers serve; like the servers, they last as long as the test object rather
    // than a single test.
    QTemporaryDir m_ftpRoot;
    QTemporaryDir m_webRoot;
    std::unique_ptr<FtpTestServer> m_ftp;
    std::unique_ptr<HttpTestServer> m_web;

    // Account for the local FTP server with the user it was started with; only the password varies
    // between cases.
    FtpAccount account(const QString& password = QStringLiteral("segreta")) const {
        return {QStringLiteral("127.0.0.1"), m_ftp->port(), QStringLiteral("tolv"), password};
    }

private Q_SLOTS:
    void initTestCase() {
        m_ftp = std::make_unique<FtpTestServer>(m_ftpRoot.path(), QStringLiteral("tolv"),
                                                QStringLiteral("segreta"));
        QVERIFY2(m_ftp->ok(), qPrintable(m_ftp->error()));
        m_web = std::make_unique<HttpTestServer>(m_webRoot.path());
        QVERIFY2(m_web->ok(), qPrintable(m_web->error()));
    }

    // Only files are removed; folders stay, and /manca is never created, so the missing-folder row
    // keeps failing.
    void init() {
        for (const QString& f : filesBelow(m_ftpRoot.path()))
            QFile::remove(m_ftpRoot.path() + u'/' + f);
    }

    // Passive, binary, under the path from the account's root; the progress reaches the whole size.
    void uploadLandsByteIdentical() {
        const QByteArray bytes = binary(3 * 1024 * 1024 + 17);
        writeTestFile(m_local.path() + "/c001tolv2016_10_12_26.zip", bytes);
        // The target folder is created first, as the missing-folder case below expects the upload
        // to fail without it.
        QDir().mkpath(m_ftpRoot.path() + "/sito/ovx/tolvbckp/backup");
        qint64 last = 0, total = 0;
        QString error;
        QVERIFY2(ftpUpload(account(), m_local.path() + "/c001tolv2016_10_12_26.zip",
                           "/sito/ovx/tolvbckp/backup/c001tolv2016_10_12_26.zip", &error,
                           [&](qint64 done, qint64 all) {
                               last = done, total = all;
                               return true;
                           }),
                 qPrintable(error));
        QCOMPARE(filesBelow(m_ftpRoot.path()),
                 QStringList{"sito/ovx/tolvbckp/backup/c001tolv2016_10_12_26.zip"});
        QVERIFY(readTestFile(m_ftpRoot.path() + "/sito/ovx/tolvbckp/backup/c001tolv2016_10_12_26.zip") ==
                bytes);
        // The last callback reports the full size both as done and as total.
        QCOMPARE(last, qint64(bytes.size()));
        QCOMPARE(total, qint64(bytes.size()));
    }

    // A refused login, a server that is not there, a folder the server lacks, a cancel half-way: each
    // fails, says why, and leaves nothing on the server.
    void failedUploadLeavesNothing_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("wrong password") << "password";
        QTest::newRow("closed port") << "port";
        QTest::newRow("missing folder") << "folder";
        QTest::newRow("cancelled") << "cancel";
    }
    void failedUploadLeavesNothing() {
        QFETCH(QString, what);
        writeTestFile(m_local.path() + "/grande.zip", binary(8 * 1024 * 1024));
        QDir().mkpath(m_ftpRoot.path() + "/sito");
        // Each row changes one thing from a good upload: the password, the port, the remote folder
        // or the progress callback's answer.
        FtpAccount who =
            account(what == u"password" ? QStringLiteral("sbagliata") : QStringLiteral("segreta"));
        if (what == u"port")
            who.port = LocalServer::closedPort();
        const QString remote =
            what == u"folder" ? QStringLiteral("/manca/grande.zip") : QStringLiteral("/sito/grande.zip");
        QString error;
        // In the cancel row the callback returns false once 1 MiB is sent, stopping the 8 MiB
        // upload partway, yet no partial file may remain.
        QVERIFY(!ftpUpload(
            who, m_local.path() + "/grande.zip", remote, &error,
            [&](qint64 done, qint64) { return what != u"cancel" || done < 1024 * 1024; }, kQuick));
        QVERIFY(!error.isEmpty());
        QCOMPARE(filesBelow(m_ftpRoot.path()), QStringList());
    }

    // A clean download that passes its check replaces the file; a 404, a refused connection, a cancel or a
    // file the check refuses leave no file and the one there before as it was. While it arrives and is
    // checked, the file beside it is one the next start recognises as left behind.
    void download_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("error");
        // Columns: the path on the web server (empty for a closed port), whether progress cancels,
        // whether the check refuses, and the expected end of the error, empty for success.
        QTest::newRow("found") << "files/c001tolv2015_01_02_16.zip" << false << false << "";
        QTest::newRow("404") << "files/manca.zip" << false << false
                             << "non riuscito: il file non è sul server (errore 404)";
        QTest::newRow("cancelled") << "files/c001tolv2015_01_02_16.zip" << true << false
                                   << "non riuscito: operazione annullata";
        QTest::newRow("closed port") << "" << false << false << "non riuscito: il server non risponde";
        QTest::newRow("refused by the check")
            << "files/c001tolv2015_01_02_16.zip" << false << true << "non integro";
    }
    void download() {
        QFETCH(QString, path);
        QFETCH(bool, cancel);
        QFETCH(bool, refuse);
        QFETCH(QString, error);
        const QByteArray bytes = binary(4 * 1024 * 1024);
        writeTestFile(m_webRoot.path() + "/files/c001tolv2015_01_02_16.zip", bytes);
        const QString folder = m_local.path() + "/scaricati";
        const QString local = folder + "/arrivo.zip";
        // A file already at the target must survive any failed download unchanged.
        writeTestFile(local, "di prima");
        const QUrl url =
            path.isEmpty() ? QUrl(QStringLiteral("http://127.0.0.1:%1/x.zip").arg(LocalServer::closedPort()))
                           : m_web->url(path);
        QString failure;
        QStringList arriving;
        bool checkedWhole = false;
        // The check must receive the complete bytes in a file beside the target whose name
        // isOwnTempName recognises, never the target path itself.
        const DownloadCheck check = [&](const QString& file, QString* why) {
            checkedWhole = file != local && readTestFile(file) == bytes &&
                           isOwnTempName(QFileInfo(file).fileName()) && QFileInfo(file).path() == folder;
            *why = QStringLiteral("non integro");
            return !refuse;
        };
        const bool done = httpDownload(
            url, local, &failure,
            [&](qint64 now, qint64) {
                arriving += QDir(folder).entryList(QDir::Files | QDir::Hidden);
                // Cancel rows answer true only while nothing has arrived, then stop the download.
                return !cancel || now == 0;
            },
            kQuick, check);
        // Success exactly when the row expects no error; a failure message must end with the row's
        // text.
        QCOMPARE(done, error.isEmpty());
        QVERIFY2(failure.endsWith(error), qPrintable(failure));
        // The check runs on the whole file only when the download arrived complete: on success, or
        // when the check refused it.
        QCOMPARE(checkedWhole, done || refuse);
        QVERIFY(readTestFile(local) == (done ? bytes : QByteArray("di prima")));
        // Afterwards only the target remains, whatever the outcome.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"arrivo.zip"});
        arriving.removeDuplicates();
        arriving.removeAll(QStringLiteral("arrivo.zip"));
        // While it arrives the file may have no name yet (the system's unnamed temporary files).
        QVERIFY(arriving.size() <= 1);
        for (const QString& name : arriving)
            QVERIFY2(isOwnTempName(name), qPrintable(name));
    }

    void pageIntoMemory() {
        writeTestFile(m_webRoot.path() + "/ovx/tolvbckp/listdown.php",
                      "<html><a href=\"x.zip\">x</a></html>");
        QByteArray page;
        QString error;
        QVERIFY2(httpGet(m_web->url("ovx/tolvbckp/listdown.php?tipo=c&codice=001"), &page, &error),
                 qPrintable(error));
        QCOMPARE(page, QByteArray("<html><a href=\"x.zip\">x</a></html>"));
        // A missing page is a failure and leaves page empty.
        QVERIFY(!httpGet(m_web->url("ovx/manca.php"), &page, &error));
        QVERIFY(page.isEmpty());
        // Only the web's schemes: a page cannot send the program to the local disk.
        QVERIFY(
            !httpGet(QUrl::fromLocalFile(m_webRoot.path() + "/ovx/tolvbckp/listdown.php"), &page, &error));
    }
};

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
