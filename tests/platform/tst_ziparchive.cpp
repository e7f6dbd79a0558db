#include "platform/ziparchive.h"

#include "support/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {

QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Every file and folder below a folder, relative, folders ending in '/', with each file's bytes.
QMap<QString, QByteArray> tree(const QString& folder) {
    QMap<QString, QByteArray> out;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isDir())
            out.insert(root.relativeFilePath(path) + u'/', QByteArray());
        else
            out.insert(root.relativeFilePath(path), readTestFile(path));
    }
    return out;
}

} // namespace

class TestZipArchive : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& relative) const { return m_dir.path() + u'/' + relative; }

private Q_SLOTS:
    void init() {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // A folder with subfolders, an empty folder, a binary file and an accented name comes back whole, and
    // the archive is one the zip tools read, with relative names.
    void roundTrip() {
        writeTestFile(path("anno/tolv.sqlite"), randomBytes(300000));
        writeTestFile(path("anno/Testo/Rel139.RTF"), QByteArray("{\\rtf1 ciao}\r\n").repeated(500));
        writeTestFile(path("anno/Testo/Relazione è.rtf"), "accentata");
        QDir().mkpath(path("anno/internet/images"));
        const QList<ZipEntry> entries = folderEntries(path("anno"));
        QStringList names;
        for (const ZipEntry& e : entries)
            names << e.name;
        QCOMPARE(names, QStringList({"Testo/", "Testo/Rel139.RTF", "Testo/Relazione è.rtf", "internet/",
                                     "internet/images/", "tolv.sqlite"}));

        QList<qint64> seen;
        QString error;
        QVERIFY2(writeZip(path("a.zip"), entries, &error,
                          [&](qint64 done, qint64 total) {
                              seen << done;
                              return total > 0;
                          }),
                 qPrintable(error));
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), QFileInfo(path("anno/tolv.sqlite")).size() + 7000 + 9);

        QStringList listed;
        QVERIFY2(listZip(path("a.zip"), &listed, &error), qPrintable(error));
        QCOMPARE(listed, names);
        QVERIFY2(extractZip(path("a.zip"), path("copia"), &error), qPrintable(error));
        QCOMPARE(tree(path("copia")), tree(path("anno")));

        const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
        if (!unzip.isEmpty())
            QCOMPARE(QProcess::execute(unzip, {QStringLiteral("-tqq"), path("a.zip")}), 0);
    }

    void safeNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("file") << "Testo/Rel1.RTF" << true;
        QTest::newRow("folder") << "internet/images/" << true;
        QTest::newRow("dots in a name") << "a..b/c...txt" << true;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("parent") << "../fuori.txt" << false;
        QTest::newRow("parent inside") << "Testo/../../fuori.txt" << false;
        QTest::newRow("backslash") << "Testo\\..\\fuori.txt" << false;
        QTest::newRow("drive") << "C:/Windows/win.ini" << false;
        QTest::newRow("dot step") << "./Testo/a.rtf" << false;
        QTest::newRow("empty step") << "Testo//a.rtf" << false;
        QTest::newRow("control") << "Testo/a\nb.rtf" << false;
        QTest::newRow("empty") << "" << false;
    }
    void safeNames() {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(isSafeEntryName(name), safe);
    }

    // One unsafe name refuses the whole archive before anything is written, inside the target or out.
    void unsafeArchiveWritesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../fuori.txt";
        QTest::newRow("absolute") << path("assoluto.txt");
        QTest::newRow("backslash") << "Testo\\fuori.txt";
    }
    void unsafeArchiveWritesNothing() {
        QFETCH(QString, name);
        writeTestFile(path("src/a.txt"), "a");
        writeTestFile(path("src/b.txt"), "b");
        QString error;
        QVERIFY(writeZip(
            path("cattivo.zip"),
            {{"a.txt", path("src/a.txt")}, {name, path("src/b.txt")}, {"z.txt", path("src/a.txt")}}, &error));
        QVERIFY(!extractZip(path("cattivo.zip"), path("dentro/target"), &error));
        QVERIFY2(error.contains(name), qPrintable(error));
        QStringList names;
        QVERIFY(!listZip(path("cattivo.zip"), &names, &error));
        QVERIFY(!QFileInfo::exists(path("dentro/target/a.txt")));
        QVERIFY(!QFileInfo::exists(path("dentro/fuori.txt")));
        QVERIFY(!QFileInfo::exists(path("assoluto.txt")));
    }

    // A damaged or cut archive fails, whatever part of it was written.
    void damagedArchiveFails_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a byte of the data changed") << "flip";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("not a zip") << "text";
    }
    void damagedArchiveFails() {
        QFETCH(QString, damage);
        writeTestFile(path("src/dati.bin"), randomBytes(200000));
        QString error;
        QVERIFY(writeZip(path("a.zip"), {{"dati.bin", path("src/dati.bin")}}, &error));
        QByteArray bytes = readTestFile(path("a.zip"));
        if (damage == u"flip")
            bytes[100000] = char(bytes[100000] ^ 0x55);
        else if (damage == u"cut")
            bytes.truncate(bytes.size() / 2);
        else
            bytes = "questo non è un archivio";
        writeTestFile(path("a.zip"), bytes);
        QVERIFY(!extractZip(path("a.zip"), path("out"), &error));
        QVERIFY(!error.isEmpty());
    }

    // Cancelled while it writes: no archive, no temporary file, and the archive there before unchanged.
    void cancelledWriteLeavesThePreviousArchive() {
        writeTestFile(path("src/dati.bin"), randomBytes(2000000));
        writeTestFile(path("out/a.zip"), "precedente");
        QString error;
        QVERIFY(!writeZip(path("out/a.zip"), {{"dati.bin", path("src/dati.bin")}}, &error,
                          [](qint64 done, qint64) { return done == 0; }));
        QCOMPARE(readTestFile(path("out/a.zip")), QByteArray("precedente"));
        QCOMPARE(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.zip"});
    }
};

QTEST_GUILESS_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
