#include "platform/folders.h"
#include "platform/ziparchive.h"

#include "support/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStorageInfo>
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

void le16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xff)).append(char(v >> 8));
}
void le32(QByteArray& out, quint32 v) {
    le16(out, quint16(v & 0xffff));
    le16(out, quint16(v >> 16));
}

// An archive written byte by byte whose `count` entries are each an empty deflated stream that says it
// holds `claimed` bytes once extracted: what it would take on the disk is only in its directory.
QByteArray claimingArchive(int count, quint32 claimed) {
    QByteArray files, directory;
    const QByteArray data("\x03\x00", 2);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "f" + QByteArray::number(i) + ".bin";
        const quint32 offset = quint32(files.size());
        for (QByteArray* header : {&files, &directory}) {
            const bool central = header == &directory;
            le32(*header, central ? 0x02014b50 : 0x04034b50);
            if (central)
                le16(*header, 20); // made by
            le16(*header, 20);     // needed
            le16(*header, 0);      // flags
            le16(*header, 8);      // deflate
            le32(*header, 0);      // time and date
            le32(*header, 0);      // checksum
            le32(*header, quint32(data.size()));
            le32(*header, claimed);
            le16(*header, quint16(name.size()));
            le16(*header, 0); // extra field
            if (central) {
                le16(*header, 0); // comment
                le16(*header, 0); // disk
                le16(*header, 0); // internal attributes
                le32(*header, 0); // external attributes
                le32(*header, offset);
            }
            header->append(name);
        }
        files.append(data);
    }
    QByteArray end;
    le32(end, 0x06054b50);
    le32(end, 0);
    le16(end, quint16(count));
    le16(end, quint16(count));
    le32(end, quint32(directory.size()));
    le32(end, quint32(files.size()));
    le16(end, 0);
    return files + directory + end;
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

    // A damaged, cut or hostile archive fails, whatever part of it was written, whether it is extracted or
    // only checked; what is wrong is said in Italian and names the archive's own file, never a folder.
    void damagedArchiveFails_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message"); // the whole message, or its beginning when it ends in "..."
        QTest::newRow("a byte of the data changed") << "flip"
                                                    << "L'archivio a.zip è danneggiato (dati.bin): ...";
        QTest::newRow("cut short") << "cut"
                                   << "L'archivio a.zip non è un archivio zip";
        QTest::newRow("not a zip") << "text"
                                   << "L'archivio a.zip non è un archivio zip";
        QTest::newRow("two files of one name") << "twice"
                                               << "L'archivio a.zip contiene più file con lo stesso nome";
        QTest::newRow("a name too long") << "long"
                                         << "L'archivio a.zip contiene un nome non ammesso: xxxxx...";
    }
    void damagedArchiveFails() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        writeTestFile(path("src/dati.bin"), randomBytes(200000));
        writeTestFile(path("src/altro.bin"), randomBytes(100));
        QString error;
        const QString second = damage == u"long" ? QString(300, u'x') : QStringLiteral("datx.bin");
        QVERIFY(writeZip(path("a.zip"), {{"dati.bin", path("src/dati.bin")}, {second, path("src/altro.bin")}},
                         &error));
        QByteArray bytes = readTestFile(path("a.zip"));
        if (damage == u"flip")
            bytes[100000] = char(bytes[100000] ^ 0x55);
        else if (damage == u"cut")
            bytes.truncate(bytes.size() / 2);
        else if (damage == u"text")
            bytes = "questo non è un archivio";
        else if (damage == u"twice")
            bytes.replace("datx.bin", "dati.bin");
        writeTestFile(path("a.zip"), bytes);
        const auto matches = [&](const QString& text) {
            return message.endsWith(u"...") ? text.startsWith(message.chopped(3)) : text == message;
        };
        QVERIFY(!extractZip(path("a.zip"), path("out"), &error));
        QVERIFY2(matches(error), qPrintable(error));
        // Checked where it arrived, it is named as it will be called.
        writeTestFile(path(".a.zip~tolv~x1y2z3a4"), bytes);
        QVERIFY(!verifyZip(path(".a.zip~tolv~x1y2z3a4"), QStringLiteral("a.zip"), &error));
        QVERIFY2(matches(error), qPrintable(error));
    }

    // An archive whose contents would not fit on the disk is refused before a byte is written, with the
    // sizes; a whole archive passes the check.
    void anArchiveLargerThanTheDiskIsRefused() {
        QDir().mkpath(path("out"));
        const qint64 free = QStorageInfo(path("out")).bytesAvailable();
        const quint32 claimed = 0xFFFFFFF0u;
        writeTestFile(path("grande.zip"), claimingArchive(int(free / claimed) + 2, claimed));
        QString error;
        QVERIFY(!extractZip(path("grande.zip"), path("out/anno"), &error));
        QVERIFY2(error.startsWith(QStringLiteral("Lo spazio sul disco non basta per l'archivio grande.zip: "
                                                 "estratto occupa ")) &&
                     error.contains(QStringLiteral(" MB, sul disco restano ")),
                 qPrintable(error));
        QVERIFY(QDir(path("out/anno")).isEmpty());

        writeTestFile(path("src/dati.bin"), randomBytes(1000));
        QVERIFY(writeZip(path("a.zip"), {{"dati.bin", path("src/dati.bin")}}, &error));
        QVERIFY2(verifyZip(path("a.zip"), QStringLiteral("a.zip"), &error), qPrintable(error));
    }

    // While an archive is written, what lies beside it carries the programs' own mark, which the next
    // start clears; the archive itself does not.
    void anArchiveBeingWrittenIsRecognised() {
        writeTestFile(path("src/dati.bin"), randomBytes(2000000));
        const QString nome = QStringLiteral("c001tolv2026_10_12_26.zip");
        QStringList seen;
        QString error;
        QVERIFY(QDir().mkpath(path("out")));
        QVERIFY(
            writeZip(path("out/") + nome, {{"dati.bin", path("src/dati.bin")}}, &error, [&](qint64, qint64) {
                seen += QDir(path("out")).entryList(QDir::Files | QDir::Hidden);
                return true;
            }));
        seen.removeDuplicates();
        seen.removeAll(nome);
        QVERIFY(!seen.isEmpty());
        for (const QString& name : seen)
            QVERIFY2(isOwnTempName(name), qPrintable(name));
        QVERIFY(!isOwnTempName(nome));
        QCOMPARE(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{nome});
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
