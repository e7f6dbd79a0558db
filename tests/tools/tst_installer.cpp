/*
 * Exercises the installer. makeDemoInstallation builds a demo installation: settings files,
 * folders, images, copied programs, an empty template database and programme years 2024 and 2025.
 * makeSyntheticYear builds one large year. checkProgramme holds the rules every generated year
 * must keep and runs on each year made. rows reads any query into column-named maps and open opens
 * a year's database; both stop the whole run on error. validTaxCode and validVatNumber check codes
 * independently of the installer's generators, and kClock fixes the date the installer sees.
 */
#include "installer/body.h"
#include "installer/installer.h"

#include "data/connection.h"
#include "platform/clock.h"
#include "platform/inifile.h"
#include "platform/money.h"
#include "platform/paths.h"
#include "shared/codetables.h"
#include "support/strictwarnings.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using platform::Money;

namespace {

// The published check of a personal tax code, written here apart from the tool's own.
bool validTaxCode(const QString& code) {
    static const int odd[36] = {1,  0,  5, 7, 9,  13, 15, 17, 19, 21, 1,  0,  5,  7,  9,  13, 15, 17,
                                19, 21, 2, 4, 18, 20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};
    // Sixteen characters: fifteen checked ones and a check letter.
    if (code.size() != 16)
        return false;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar c = code[i];
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z')))
            return false;
        // Digits index the table at 0 to 9 and letters A to Z at 10 to 35. Any other character has
        // already returned false.
        const int index = c.isDigit() ? c.digitValue() : 10 + c.unicode() - u'A';
        // Characters at even indexes (first, third, up to fifteenth) add their table entry. The
        // others add their digit value or their letter's offset from A, 0 to 25.
        sum += i % 2 == 0 ? odd[index] : (c.isDigit() ? c.digitValue() : c.unicode() - u'A');
    }
    // The check letter is A plus the sum modulo 26.
    return code[15] == QChar(u'A' + sum % 26);
}

bool validVatNumber(const QString& code) {
    // Ten digits plus a check digit.
    if (code.size() != 11)
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        if (!code[i].isDigit())
            return false;
        const int d = code[i].digitValue();
        // Digits at even indexes add as they are. The others are doubled and reduced by 9 when
        // above 9, e.g. 8 gives 16-9=7.
        sum += i % 2 == 0 ? d : (2 * d > 9 ? 2 * d - 9 : 2 * d);
    }
    // For 1234567890 the sum is 1+4+3+8+5+3+7+7+9+0=47, so the check digit is (10-7)%10=3, giving
    // 12345678903. A sum ending in 0 gives 0, not 10.
    return code[10].digitValue() == (10 - sum % 10) % 10;
}

// A missing or unreadable file reads as empty, just like an empty file.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The day the demo installations of these tests are made.
const platform::Clock kClock = platform::Clock::fixed(QDate(2025, 3, 10));

class TestInstaller : public QObject {
    Q_OBJECT

    QTemporaryDir m_programs;

    // Opens dir/data/<year>/tolv.sqlite. A failure ends the whole test run through qFatal, not
    // only the current test.
    std::shared_ptr<data::Connection> open(const QString& dir, int year) {
        QString error;
        auto c = data::Connection::open(dir + QStringLiteral("/data/%1/tolv.sqlite").arg(year), &error);
        if (!c)
            qFatal("%s", qPrintable(error));
        return c;
    }
    // Each row becomes a map from column name to value. A query that fails to prepare stops the
    // run, printing the SQL and the error.
    static QList<QVariantMap> rows(data::Connection& db, const QString& sql) {
        QList<QVariantMap> out;
        data::Statement q(db, sql);
        if (!q.ok())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.error()));
        const QStringList names = q.columnNames();
        while (q.next()) {
            QVariantMap r;
            for (int i = 0; i < names.size(); ++i)
                r.insert(names[i], q.value(i));
            out.append(r);
        }
        return out;
    }

    // What the programs keep true of a programme year: priorities, the tree, amounts and their flags,
    // the reference year, the links to zones and officials, the assets and the body's row.
    void checkProgramme(data::Connection& db, int year) {
        // Zone names and officials of body 001 written as "Titolo Nome Cognome", the forms that
        // each work's Zona and Responsabile must match.
        QSet<QString> zones, officials, officialCodes;
        for (const auto& z : rows(db, QStringLiteral("SELECT Denominazione FROM Zone WHERE Id_Ente='001'")))
            zones.insert(z[QStringLiteral("Denominazione")].toString());
        for (const auto& r : rows(db, QStringLiteral("SELECT * FROM Responsabile WHERE Id_Ente='001'"))) {
            officials.insert(r[QStringLiteral("Titolo")].toString() + u' ' +
                             r[QStringLiteral("Nome")].toString() + u' ' +
                             r[QStringLiteral("Cognome")].toString());
            officialCodes.insert(r[QStringLiteral("Cod_FISC")].toString());
            // Every official of the body needs a tax code that passes the independent check.
            QVERIFY2(validTaxCode(r[QStringLiteral("Cod_FISC")].toString()),
                     qPrintable(r[QStringLiteral("Cod_FISC")].toString()));
        }
        QVERIFY(!zones.isEmpty());
        QVERIFY(!officials.isEmpty());
        // Maps each leaf of the tree to its category code, for comparison with each work's
        // Cod_Categoria.
        QHash<int, QString> categoryOf;
        for (const auto& s : rows(db, QStringLiteral("SELECT Id_subSettore, Cod_Categoria FROM SubSettori")))
            categoryOf.insert(s[QStringLiteral("Id_subSettore")].toInt(),
                              s[QStringLiteral("Cod_Categoria")].toString());
        // Sums the estimated values of assets to sell for each work. Every asset must belong to
        // body 001 and fall within the three programme years.
        QHash<qint64, Money> assets;
        for (const auto& a :
             rows(db,
                  QStringLiteral("SELECT Id_Progetto, Valore_Stimato, Anno, Id_Ente FROM Beni_Alienare"))) {
            assets[a[QStringLiteral("Id_Progetto")].toLongLong()] +=
                Money::fromVariant(a[QStringLiteral("Valore_Stimato")]);
            QCOMPARE(a[QStringLiteral("Id_Ente")].toString(), QStringLiteral("001"));
            QVERIFY(a[QStringLiteral("Anno")].toInt() >= year &&
                    a[QStringLiteral("Anno")].toInt() <= year + 2);
        }

        static const QStringList sources = {"Proprio",
                                            "Provincia",
                                            "Regione",
                                            "Stato",
                                            "CEE",
                                            "MutuoContributo",
                                            "MutuoSenzaContributo",
                                            "ProjectFinancing",
                                            "Alieni"};
        // Works in general priority order, so the counters below follow the order within each
        // sector and category.
        const auto works = rows(db, QStringLiteral("SELECT * FROM Progetti ORDER BY PrioGen"));
        QHash<int, int> inSector, inCategory;
        int fundedByAssets = 0;
        for (int i = 0; i < works.size(); ++i) {
            const QVariantMap& w = works[i];
            auto text = [&](const char* f) { return w.value(QLatin1String(f)).toString(); };
            auto number = [&](const char* f) { return w.value(QLatin1String(f)).toInt(); };
            const QString where = QStringLiteral("work %1").arg(i + 1);
            QCOMPARE(text("Id_Ente"), QStringLiteral("001"));
            // The marker of a work being written is not a stored value.
            QCOMPARE(text("Id"), QString());
            // PrioGen must run 1, 2, 3 and so on, with no gap or repeat.
            QCOMPARE(number("PrioGen"), i + 1);
            // PrioSet counts the works of the same sector met so far; e.g. sectors 3, 5, 3 in
            // priority order give PrioSet 1, 1, 2. PrioCat does the same per subsector.
            QCOMPARE(number("PrioSet"), ++inSector[number("Id_Settore")]);
            QCOMPARE(number("PrioCat"), ++inCategory[number("Id_SubSettore")]);

            // Id_SubSettore must name a category leaf of the tree whose sector is the work's
            // Id_Settore.
            const shared::SectorNode* leaf = shared::sectorTreeLeaf(number("Id_SubSettore"));
            QVERIFY2(leaf && leaf->kind == shared::SectorNode::Kind::Category, qPrintable(where));
            QCOMPARE(leaf->idSettore, number("Id_Settore"));
            QCOMPARE(text("Cod_Categoria"), categoryOf.value(number("Id_SubSettore")));
            QCOMPARE(text("Categoria"), text("Cod_Categoria"));

            // Each of the nine sources must be a whole, non-negative amount whose Fin flag is si
            // exactly when it is positive. Their sum must equal CostoProgetto, which must be
            // positive.
            Money sum;
            for (const QString& s : sources) {
                const Money amount = Money::fromVariant(w.value(QStringLiteral("Spesa") + s));
                QVERIFY2(amount.raw() >= 0 && amount == amount.truncated(), qPrintable(where + u' ' + s));
                QCOMPARE(w.value(QStringLiteral("Fin") + s).toString(),
                         amount.raw() > 0 ? QStringLiteral("si") : QStringLiteral("no"));
                sum += amount;
            }
            const Money cost = Money::fromVariant(w.value(QStringLiteral("CostoProgetto")));
            QCOMPARE(cost, sum);
            QVERIFY2(cost.raw() > 0, qPrintable(where));
            // SpesaAlieni must equal the sum of the work's assets, or zero for a work with none.
            QCOMPARE(Money::fromVariant(w.value(QStringLiteral("SpesaAlieni"))),
                     assets.value(w.value(QStringLiteral("Id_Progetto")).toLongLong()));
            // Together with the per-work match above, comparing this count with the number of
            // works that own assets ties the FinAlieni flags to the assets.
            fundedByAssets += text("FinAlieni") == u"si" ? 1 : 0;

            // Tolv_Anno must lie in the three programme years, and only the first year is marked
            // as realised in the current year. The whole cost sits in that year's slot: e.g. year
            // 2025 with Tolv_Anno 2026 puts the cost in Impegno_Spesa_Anno2 and zero in the other
            // two.
            const int anno = number("Tolv_Anno");
            QVERIFY2(anno >= year && anno <= year + 2, qPrintable(where));
            QCOMPARE(text("RealizazioneAnnoincorso"),
                     anno == year ? QStringLiteral("si") : QStringLiteral("no"));
            for (int k = 1; k <= 3; ++k)
                QCOMPARE(Money::fromVariant(w.value(QStringLiteral("Impegno_Spesa_Anno%1").arg(k))),
                         anno == year + k - 1 ? cost : Money());
            QVERIFY2(zones.contains(text("Zona")), qPrintable(text("Zona")));
            QVERIFY2(officials.contains(text("Responsabile")), qPrintable(text("Responsabile")));
            QVERIFY(text("ConformitaUrbanistica") == u"si" || text("ConformitaUrbanistica") == u"no");
        }
        QCOMPARE(fundedByAssets, int(assets.size()));

        // A single body row, 001, with the demo password stored in upper case, a valid VAT number,
        // and one of the officials' tax codes as its manager's code.
        const auto ente = rows(db, QStringLiteral("SELECT * FROM Ente"));
        QCOMPARE(ente.size(), 1);
        QCOMPARE(ente[0][QStringLiteral("ID_Ente")].toString(), QStringLiteral("001"));
        QCOMPARE(ente[0][QStringLiteral("Denominazione")].toString(), QStringLiteral("Comune"));
        QCOMPARE(ente[0][QStringLiteral("PassWord")].toString(),
                 QString::fromLatin1(installer::DemoPassword).toUpper());
        QVERIFY(validVatNumber(ente[0][QStringLiteral("COD_FISC")].toString()));
        QVERIFY(officialCodes.contains(ente[0][QStringLiteral("Resp_Cod_FISC")].toString()));
        // The council must include a Sindaco, and every member's tax code must pass the check.
        const auto council =
            rows(db, QStringLiteral("SELECT Qualifica, Cod_FISC FROM Consiglieri WHERE Id_Ente='001'"));
        QVERIFY(std::any_of(council.begin(), council.end(), [](const QVariantMap& c) {
            return c[QStringLiteral("Qualifica")] == QStringLiteral("Sindaco");
        }));
        for (const auto& c : council)
            QVERIFY(validTaxCode(c[QStringLiteral("Cod_FISC")].toString()));
    }

    // Reads the first value of a query as an int, for COUNT queries.
    int count(data::Connection& db, const QString& sql) { return db.scalar(sql).toInt(); }

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    // Two executable shell scripts stand for the built programs. TolvSchedeProject is left out, so
    // demoInstallation can check that it is not copied.
    void initTestCase() {
        // Stand-ins for the built programs: only what exists is copied.
        for (const char* name : {"TolvProject", "MappaProject"}) {
            QFile f(m_programs.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("#!/bin/sh\necho ") + name + '\n');
            f.close();
            QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
        }
    }

    // Ties the independent checks and the installer's generators to the same published codes: the
    // right check letter passes and a wrong one fails.
    void checksAgreeWithPublishedExamples() {
        QVERIFY(validTaxCode(QStringLiteral("RSSMRA80A01H501U")));
        QVERIFY(!validTaxCode(QStringLiteral("RSSMRA80A01H501A")));
        QCOMPARE(installer::taxCode(QStringLiteral("Rossi"), QStringLiteral("Mario"), QDate(1980, 1, 1),
                                    false, QStringLiteral("H501")),
                 QStringLiteral("RSSMRA80A01H501U"));
        QVERIFY(validVatNumber(QStringLiteral("12345678903")));
        QCOMPARE(installer::vatNumber(QStringLiteral("1234567890")), QStringLiteral("12345678903"));
    }

    void demoInstallation() {
        QTemporaryDir dest;
        QString error;
        QStringList log;
        QVERIFY2(installer::makeDemoInstallation(dest.path(), m_programs.path(), &error, &log, kClock),
                 qPrintable(error));

        // Tolv.ini must name body 001 as Comune with a non-empty Nome. Server.ini must point at a
        // local address and FTP port.
        platform::IniFile ini(dest.filePath(QStringLiteral("Tolv.ini")));
        QVERIFY(ini.load());
        QCOMPARE(ini.value(u"DAVIDE", u"cdEnte"), std::optional<QString>(QStringLiteral("001")));
        QCOMPARE(ini.value(u"DAVIDE", u"Denominazione"), std::optional<QString>(QStringLiteral("Comune")));
        QVERIFY(!ini.value(u"DAVIDE", u"Nome", QString()).isEmpty());
        platform::IniFile server(dest.filePath(QStringLiteral("Server.ini")));
        QVERIFY(server.load());
        QCOMPARE(server.value(u"SERVER", u"IndirizzoWeb"),
                 std::optional<QString>(QStringLiteral("http://127.0.0.1:8021")));
        QCOMPARE(server.value(u"SERVER", u"PortaFtp"), std::optional<QString>(QStringLiteral("2121")));

        // The coat of arms must load as a BMP of at least 100 by 100 pixels.
        const QImage arms(dest.filePath(QStringLiteral("Images/stm.bmp")), "BMP");
        QVERIFY(!arms.isNull());
        QVERIFY(arms.width() >= 100 && arms.height() >= 100);
        // Folders for shared data, backups, maps and forms, plus per-year text and web folders for
        // 2025 and a text folder for 2024.
        for (const char* folder : {"data", "data/DbInit", "Images", "BackUp", "BackUp/statistiche", "Carte",
                                   "Schede", "Archivio", "data/2025/Testo", "data/2025/internet/images",
                                   "data/2025/internet/tolvjpg", "data/2024/Testo"})
            QVERIFY2(QFileInfo(dest.filePath(QLatin1String(folder))).isDir(), folder);

        // Only the programs present in m_programs are copied, and they keep their executable
        // permission.
        QVERIFY(QFileInfo(dest.filePath(QStringLiteral("TolvProject"))).isExecutable());
        QVERIFY(QFileInfo(dest.filePath(QStringLiteral("MappaProject"))).isExecutable());
        QVERIFY(!QFileInfo::exists(dest.filePath(QStringLiteral("TolvSchedeProject"))));

        {
            QString e;
            // The template database holds the 80 rows of the sector tree but no works.
            auto tpl = data::Connection::open(dest.filePath(QStringLiteral("data/DbInit/tolv.sqlite")), &e);
            QVERIFY2(tpl, qPrintable(e));
            QCOMPARE(count(*tpl, QStringLiteral("SELECT COUNT(*) FROM Progetti")), 0);
            QCOMPARE(count(*tpl, QStringLiteral("SELECT COUNT(*) FROM SubSettori")), 80);
        }
        for (int year : {2024, 2025}) {
            auto db = open(dest.path(), year);
            checkProgramme(*db, year);
            // Stops at the first broken year, so one fault does not flood the log with follow-on
            // failures.
            if (QTest::currentTestFailed())
                return;
            QVERIFY(count(*db, QStringLiteral("SELECT COUNT(*) FROM Progetti")) >= 10);
            QVERIFY(count(*db, QStringLiteral("SELECT COUNT(DISTINCT Id_Settore) FROM Progetti")) >= 5);
            QVERIFY(count(*db, QStringLiteral("SELECT COUNT(DISTINCT Zona) FROM Progetti")) >= 3);
            QVERIFY(count(*db, QStringLiteral("SELECT COUNT(*) FROM Beni_Alienare")) >= 3);
            QVERIFY(count(*db, QStringLiteral(
                                   "SELECT COUNT(*) FROM Progetti WHERE RealizazioneAnnoincorso='si'")) >= 3);
            // Rel139.RTF must be a well-formed RTF document with balanced braces, and Rel74.RTF
            // must exist beside it.
            const QByteArray rtf =
                readFile(dest.filePath(QStringLiteral("data/%1/Testo/Rel139.RTF").arg(year)));
            QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
            QVERIFY(rtf.trimmed().endsWith('}'));
            QCOMPARE(rtf.count('{'), rtf.count('}'));
            QVERIFY(rtf.contains("priorit\\'e0")); // accents as Windows-1252 escapes
            QVERIFY(QFileInfo::exists(dest.filePath(QStringLiteral("data/%1/Testo/Rel74.RTF").arg(year))));

            // Labelled works lie on the map of their zone, and both demo maps have some.
            QVector<QVariantList> placed;
            // Works with positive coordinates, joined to their zone's ID_Zona. Each point, shifted
            // by 30 and 20, must lie inside Carte/mp<ID_Zona>.jpg.
            QVERIFY(db->rows(QStringLiteral("SELECT Zone.ID_Zona, Progetti.GeoX, Progetti.GeoY FROM Progetti "
                                            "JOIN Zone ON Zone.Denominazione = Progetti.Zona AND "
                                            "Zone.Id_Ente = Progetti.Id_Ente "
                                            "WHERE Progetti.GeoX > 0 AND Progetti.GeoY > 0"),
                             {}, &placed));
            QSet<int> mapped;
            for (const QVariantList& r : placed) {
                const QImage map(dest.filePath(QStringLiteral("Carte/mp%1.jpg").arg(r[0].toInt())), "JPEG");
                QVERIFY2(!map.isNull(), qPrintable(r[0].toString()));
                QVERIFY(map.rect().contains(r[1].toInt() + 30, r[2].toInt() + 20));
                mapped.insert(r[0].toInt());
            }
            // Placed works must come from exactly zones 1 and 2.
            QCOMPARE(mapped, QSet<int>({1, 2}));
        }
        // At least one category holds more than one work in 2025, so PrioCat is checked beyond 1.
        QVERIFY(count(*open(dest.path(), 2025),
                      QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE PrioCat > 1")) >= 1);
    }

    // Runs the installer a second time over an existing installation. The user's database edits,
    // settings, texts and maps must be kept, the programs replaced from the build, and a deleted
    // year made again.
    void rerunKeepsTheUsersData() {
        QTemporaryDir dest;
        QString error;
        QVERIFY2(installer::makeDemoInstallation(dest.path(), m_programs.path(), &error, nullptr, kClock),
                 qPrintable(error));

        int works = 0;
        {
            auto db = open(dest.path(), 2025);
            // Marks the data so the test can show the rerun did not rebuild it.
            QVERIFY(db->exec(
                QStringLiteral("UPDATE Progetti SET Denominazione='Opera cambiata' WHERE PrioGen=1")));
            works = count(*db, QStringLiteral("SELECT COUNT(*) FROM Progetti"));
        }
        platform::IniFile ini(dest.filePath(QStringLiteral("Tolv.ini")));
        QVERIFY(ini.load());
        // Changes Datanno and records the settings file's bytes for a byte-for-byte comparison
        // after the rerun.
        QVERIFY(ini.setValue(u"DAVIDE", u"Datanno", QStringLiteral("2024")));
        QVERIFY(ini.save());
        const QByteArray settings = readFile(ini.path());
        // Replaces the 2025 report text with the user's own.
        const QString rel = dest.filePath(QStringLiteral("data/2025/Testo/Rel139.RTF"));
        QFile::remove(rel);
        {
            QFile f(rel);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1 mio testo}");
        }
        // Overwrites the copied program, which the rerun must restore from the build.
        const QString program = dest.filePath(QStringLiteral("TolvProject"));
        {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("vecchio");
        }
        // Deletes the 2024 year, which the rerun must rebuild.
        QVERIFY(QDir(dest.filePath(QStringLiteral("data/2024"))).removeRecursively());
        // Replaces a demo map with the user's own content, which must survive the rerun.
        const QString map = dest.filePath(QStringLiteral("Carte/mp1.jpg"));
        {
            QFile f(map);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("mia mappa");
        }

        QVERIFY2(installer::makeDemoInstallation(dest.path(), m_programs.path(), &error, nullptr, kClock),
                 qPrintable(error));
        auto db = open(dest.path(), 2025);
        QCOMPARE(db->scalar(QStringLiteral("SELECT Denominazione FROM Progetti WHERE PrioGen=1")).toString(),
                 QStringLiteral("Opera cambiata"));
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Progetti")), works);
        QCOMPARE(readFile(ini.path()), settings);
        QCOMPARE(readFile(rel), QByteArray("{\\rtf1 mio testo}"));
        QCOMPARE(readFile(map), QByteArray("mia mappa"));
        // The programs follow the build; a missing year is made again.
        QCOMPARE(readFile(program), readFile(m_programs.filePath(QStringLiteral("TolvProject"))));
        // The rebuilt 2024 must keep every programme rule.
        auto before = open(dest.path(), 2024);
        checkProgramme(*before, 2024);
    }

    // Builds year 2031 with 300 works directly under dest. Its data must keep the same rules as
    // the demo years.
    void syntheticYear() {
        QTemporaryDir dest;
        QString error;
        QVERIFY2(installer::makeSyntheticYear(dest.path(), 2031, 300, &error), qPrintable(error));
        auto db = open(dest.path(), 2031);
        checkProgramme(*db, 2031);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Progetti")), 300);
        // The works must span 9 sectors and 64 subsectors, with at least 50 assets to sell.
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(DISTINCT Id_Settore) FROM Progetti")), 9);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(DISTINCT Id_SubSettore) FROM Progetti")), 64);
        QVERIFY(count(*db, QStringLiteral("SELECT COUNT(*) FROM Beni_Alienare")) >= 50);
        // The report texts: the presentation and every leaf of the tree.
        QCOMPARE(QDir(platform::Paths(dest.path()).textDir(QStringLiteral("2031")))
                     .entryList({QStringLiteral("Rel*.RTF")}, QDir::Files)
                     .size(),
                 74);
        // Each of the three programme years, 2031 to 2033, must get more than 50 works.
        for (int y = 2031; y <= 2033; ++y)
            QVERIFY(count(*db, QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE Tolv_Anno=%1").arg(y)) >
                    50);

        // An existing year is never overwritten.
        QVERIFY(!installer::makeSyntheticYear(dest.path(), 2031, 10, &error));
        // The refusal names the existing year, and the 300 works are still there, read through the
        // connection opened before.
        QVERIFY(error.contains(QStringLiteral("esiste")));
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM Progetti")), 300);
    }
};

QTEST_GUILESS_MAIN(TestInstaller)
#include "tst_installer.moc"
