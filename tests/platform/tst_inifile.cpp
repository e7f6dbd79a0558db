/*
 * Checks IniFile by writing INI bytes into a temporary directory, loading them, and then reading
 * or changing a single key. reads() and writesOnlyTheKey() are driven by data rows. Each write
 * test compares the saved file byte for byte with the expected bytes. It then reloads the file
 * with a fresh object and reads the value back, which pins down both the layout and the round
 * trip. Other tests cover a missing file that setValue and save then create, and values the
 * detected encoding cannot hold. The last test checks that the Windows-1252 helpers decode and
 * re-encode all 256 byte values.
 */
#include "platform/cp1252.h"
#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::IniFile;

namespace {
// Always writes to the same name inside the directory, so each call replaces the file left by the
// previous row. A failed open or a short write aborts the whole run instead of testing a
// half-written file.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("Tolv.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the test file");
    return path;
}
// Returns an empty array when the file cannot be opened, so a later byte comparison fails instead
// of crashing.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// m_dir lives as long as the test object, so every test that uses writeFile shares one directory
// and the same Tolv.ini path.
class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    // The rows cover lookup rules. Section and key names compare without regard to case. Blanks
    // around names and values are trimmed, while commas, quotes and later semicolons stay. The
    // first of two duplicate keys wins. Endings may be CRLF, LF or a lone CR.
    void reads_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("expected");
        // Shared by the first two rows, so the only difference between them is the case used in
        // the lookup.
        const QByteArray tolv("[DAVIDE]\r\ncdEnte=001\r\nNome=Alfa\r\nDenominazione=Comune\r\n");
        QTest::newRow("plain") << tolv << "DAVIDE"
                               << "cdEnte" << true << "001";
        QTest::newRow("section and key in other case") << tolv << "davide"
                                                       << "CDENTE" << true << "001";
        QTest::newRow("file in other case") << QByteArray("[Davide]\ncdente=410\n") << "DAVIDE"
                                            << "cdEnte" << true << "410";
        // A semicolon after the value is kept as text; only a semicolon at the start of a line
        // makes a comment, as the commented-key row shows.
        QTest::newRow("commas and quotes kept")
            << QByteArray("[DAVIDE]\r\nNome=\"San Vito, dei Normanni\"; centro\r\n") << "DAVIDE"
            << "Nome" << true << "\"San Vito, dei Normanni\"; centro";
        QTest::newRow("blanks around trimmed")
            << QByteArray("[ DAVIDE ]\r\n  Nome  =  Alfa Beta  \r\n") << "DAVIDE"
            << "Nome" << true << "Alfa Beta";
        // These bytes are not valid UTF-8, so they are read as Windows-1252, where 0x80 becomes
        // the euro sign.
        QTest::newRow("windows-1252 accents")
            << QByteArray("[DAVIDE]\r\nNome=Citt\xe0 di Forl\xec \x80\r\n") << "DAVIDE"
            << "Nome" << true << "Città di Forlì €";
        QTest::newRow("utf-8 accents")
            << QByteArray("[DAVIDE]\nNome=Citt\xc3\xa0 di Forl\xc3\xac\n") << "DAVIDE"
            << "Nome" << true << "Città di Forlì";
        QTest::newRow("utf-8 with byte-order mark")
            << QByteArray("\xEF\xBB\xBF[DAVIDE]\nNome=Alfa\n") << "DAVIDE"
            << "Nome" << true << "Alfa";
        // An empty value still counts as present, so value() must tell an empty string apart from
        // a missing key.
        QTest::newRow("empty value is present") << QByteArray("[DAVIDE]\ncdEnte=\n") << "DAVIDE"
                                                << "cdEnte" << true << "";
        QTest::newRow("first of two equal keys")
            << QByteArray("[DAVIDE]\ncdEnte=001\nCDENTE=002\n") << "DAVIDE"
            << "cdEnte" << true << "001";
        // Keys are looked up only inside the named section, never in an earlier section that
        // happens to hold the same key.
        QTest::newRow("key of another section")
            << QByteArray("[ALTRO]\ncdEnte=009\n[DAVIDE]\nNome=A\n") << "DAVIDE"
            << "cdEnte" << false << "";
        QTest::newRow("commented key") << QByteArray("[DAVIDE]\n;cdEnte=005\n") << "DAVIDE"
                                       << "cdEnte" << false << "";
        QTest::newRow("last line without ending") << QByteArray("[DAVIDE]\r\nDatanno=2019") << "DAVIDE"
                                                  << "Datanno" << true << "2019";
        QTest::newRow("old mac endings") << QByteArray("[DAVIDE]\rcdEnte=001\rNome=Alfa\r") << "DAVIDE"
                                         << "Nome" << true << "Alfa";
    }
    // load() must succeed for every row. When present is false the value is not compared, which is
    // why those rows leave expected empty.
    void reads() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, present);
        QFETCH(QString, expected);
        IniFile ini(writeFile(m_dir, bytes));
        QVERIFY(ini.load());
        const auto v = ini.value(section, key);
        QCOMPARE(v.has_value(), present);
        if (present)
            QCOMPARE(*v, expected);
    }

    // The rows check that setValue followed by save changes only the bytes of one value. Comments,
    // other sections, blank lines, the key's own spelling and the style of line endings are all
    // kept, and the encoding of the new value follows the file.
    void writesOnlyTheKey_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("rewrite Datanno, windows-1252 and CRLF kept")
            << QByteArray(
                   "; Tolv\r\n[DAVIDE]\r\ncdEnte=001\r\nNome=Citt\xe0, \"vecchia\"\r\nDatanno=2019\r\n\r\n"
                   "[ALTRO]\r\nx = 1 \r\n")
            << "davide"
            << "DATANNO"
            << "2024"
            << QByteArray(
                   "; Tolv\r\n[DAVIDE]\r\ncdEnte=001\r\nNome=Citt\xe0, \"vecchia\"\r\nDatanno=2024\r\n\r\n"
                   "[ALTRO]\r\nx = 1 \r\n");
        // The blanks on both sides of '=' survive, but the trailing blanks of the old value are
        // dropped along with that value.
        QTest::newRow("spelling and blanks of the line kept")
            << QByteArray("[DAVIDE]\ncdEnte=001\nDATANNO =  2019   \n") << "DAVIDE"
            << "Datanno"
            << "2024" << QByteArray("[DAVIDE]\ncdEnte=001\nDATANNO =  2024\n");
        // A new key goes after the last key of its section, ahead of the blank line that separates
        // that section from the next one.
        QTest::newRow("key added to its section, before the blank line")
            << QByteArray("[DAVIDE]\r\ncdEnte=001\r\nNome=Alfa\r\n\r\n[ALTRO]\r\nx=1\r\n") << "DAVIDE"
            << "Datanno"
            << "2024"
            << QByteArray("[DAVIDE]\r\ncdEnte=001\r\nNome=Alfa\r\nDatanno=2024\r\n\r\n[ALTRO]\r\nx=1\r\n");
        // The unterminated last line first gets the CRLF ending the file already uses, and the
        // added line ends with one as well.
        QTest::newRow("key added after a last line without ending")
            << QByteArray("[DAVIDE]\r\ncdEnte=001") << "DAVIDE"
            << "Datanno"
            << "2024" << QByteArray("[DAVIDE]\r\ncdEnte=001\r\nDatanno=2024\r\n");
        // A missing section is appended at the end of the file, with the LF endings the file
        // already uses.
        QTest::newRow("section appended, LF kept")
            << QByteArray("[ALTRO]\nx=1\n") << "DAVIDE"
            << "Datanno"
            << "2024" << QByteArray("[ALTRO]\nx=1\n[DAVIDE]\nDatanno=2024\n");
        QTest::newRow("utf-8 file gets a utf-8 value")
            << QByteArray("[DAVIDE]\nNome=Citt\xc3\xa0\n") << "DAVIDE"
            << "Nome"
            << "Forlì" << QByteArray("[DAVIDE]\nNome=Forl\xc3\xac\n");
        QTest::newRow("windows-1252 file gets a windows-1252 value")
            << QByteArray("[DAVIDE]\r\nNome=Citt\xe0\r\n") << "DAVIDE"
            << "Nome"
            << "Forlì" << QByteArray("[DAVIDE]\r\nNome=Forl\xec\r\n");
        // A pure ASCII file fits both encodings, and Windows-1252 is chosen when the new value
        // fits it.
        QTest::newRow("ascii file takes windows-1252")
            << QByteArray("[DAVIDE]\r\nNome=Alfa\r\n") << "DAVIDE"
            << "Nome"
            << "Forlì" << QByteArray("[DAVIDE]\r\nNome=Forl\xec\r\n");
        // Otherwise UTF-8 is chosen. This differs from refusesWhatTheFileCannotHold, where the
        // file is already in Windows-1252 and the same kind of value is refused.
        QTest::newRow("ascii file takes utf-8 for what windows-1252 lacks")
            << QByteArray("[DAVIDE]\r\nNome=Alfa\r\n") << "DAVIDE"
            << "Nome"
            << "Łódź"
            << QByteArray("[DAVIDE]\r\nNome=\xc5\x81\xc3\xb3"
                          "d\xc5\xba\r\n");
        QTest::newRow("byte-order mark kept")
            << QByteArray("\xEF\xBB\xBF[DAVIDE]\r\nDatanno=2019\r\n") << "DAVIDE"
            << "Datanno"
            << "2020" << QByteArray("\xEF\xBB\xBF[DAVIDE]\r\nDatanno=2020\r\n");
    }
    // Reloading through a second IniFile shows that the written bytes decode back to the same
    // value, not merely that the first object kept it in memory.
    void writesOnlyTheKey() {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        const QString path = writeFile(m_dir, before);
        IniFile ini(path);
        QVERIFY(ini.load());
        QVERIFY(ini.setValue(section, key, value));
        QVERIFY(ini.save());
        QCOMPARE(readFile(path), after);

        IniFile again(path);
        QVERIFY(again.load());
        QCOMPARE(again.value(section, key), std::optional<QString>(value));
    }

    // A missing file makes load() fail with an error message, but the object stays usable: values
    // read as absent and setValue builds the file from nothing.
    void missingFileIsReportedAndCanBeCreated() {
        const QString path = m_dir.filePath(QStringLiteral("nuovo/Tolv.ini"));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("nuovo"))));
        IniFile ini(path);
        QString error;
        QVERIFY(!ini.load(&error));
        QVERIFY(!ini.exists());
        QVERIFY(!error.isEmpty());
        QVERIFY(!ini.value(QStringLiteral("DAVIDE"), QStringLiteral("cdEnte")));
        QVERIFY(ini.setValue(QStringLiteral("DAVIDE"), QStringLiteral("cdEnte"), QStringLiteral("001")));
        QVERIFY(ini.setValue(QStringLiteral("DAVIDE"), QStringLiteral("Nome"), QStringLiteral("Città")));
        QVERIFY(ini.save());
        // A newly created file gets CRLF endings and Windows-1252, shown by the single byte
        // written for the accented letter.
        QCOMPARE(readFile(path), QByteArray("[DAVIDE]\r\ncdEnte=001\r\nNome=Citt\xe0\r\n"));
    }

    // Each refused setValue must leave the loaded content untouched, so the save that follows
    // writes back exactly the original bytes.
    void refusesWhatTheFileCannotHold() {
        const QByteArray before("[DAVIDE]\r\nNome=Citt\xe0\r\n");
        const QString path = writeFile(m_dir, before);
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.encoding(), IniFile::Encoding::Cp1252);
        QString error;
        QVERIFY(
            !ini.setValue(QStringLiteral("DAVIDE"), QStringLiteral("Nome"), QStringLiteral("Łódź"), &error));
        QVERIFY(!error.isEmpty());
        // A line break inside a value, or '=' inside a key, would change the file's structure once
        // written, so both are refused.
        QVERIFY(!ini.setValue(QStringLiteral("DAVIDE"), QStringLiteral("Nome"), QStringLiteral("a\r\nb=c")));
        QVERIFY(!ini.setValue(QStringLiteral("DAVIDE"), QStringLiteral("a=b"), QStringLiteral("x")));
        QVERIFY(ini.save());
        QCOMPARE(readFile(path), before);
    }

    // Decoding all 256 byte values must give one character per byte, and encoding that text must
    // give back the same bytes with lossless set.
    void cp1252Codec() {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = platform::decodeCp1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text[0x80], QChar(0x20AC));
        QCOMPARE(text[0x92], QChar(0x2019));
        QCOMPARE(text[0xE8], QChar(u'è'));
        bool lossless = false;
        QCOMPARE(platform::encodeCp1252(text, &lossless), all);
        QVERIFY(lossless);
        // Characters outside the code page become '?', one per character even for the emoji that
        // takes two UTF-16 units, and lossless turns false.
        QCOMPARE(platform::encodeCp1252(QStringLiteral("Ω€😀"), &lossless), QByteArray("?\x80?"));
        QVERIFY(!lossless);

        // The input is taken as UTF-8 when all of it is valid, with a leading byte-order mark
        // dropped; otherwise each byte is read as Windows-1252.
        QCOMPARE(platform::decodeUtf8OrCp1252("Citt\xc3\xa0"), QStringLiteral("Città"));
        QCOMPARE(platform::decodeUtf8OrCp1252("\xEF\xBB\xBF"
                                              "Citt\xc3\xa0"),
                 QStringLiteral("Città"));
        QCOMPARE(platform::decodeUtf8OrCp1252("Citt\xe0"), QStringLiteral("Città"));
        // A sequence cut short at the end is not UTF-8.
        QCOMPARE(platform::decodeUtf8OrCp1252("Citt\xc3"), QStringLiteral("CittÃ"));
    }
};

// QTEST_GUILESS_MAIN creates a core application without widgets, which is enough because no window
// is built here.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
