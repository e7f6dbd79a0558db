/*
 * Checks the data module TFrmModuloDati against real SQLite year files made by TempYears.
 * Inizializza_Database opens the year in AnnoArchivio through the shared OpenYear, sets the folder
 * paths, removes old lock files and opens QrEnte and QrBilancio. The remaining queries are opened
 * by the open helper with the body's code. The years are built once in initTestCase and shared by
 * every test, so init only resets the body, the year and the prompts. Qt runs the slots in the
 * order they are declared, and the last test drops Bilancio from 2027 for good, so it must stay
 * last.
 */
#include "data/connection.h"
#include "shared/openyear.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"

#include <QFile>
#include <QTest>

using tolvproject::TFrmModuloDati;

namespace {

// One row of Progetti. Its cost is derived in fill as proprio + stato + mutuo + 1, because every
// work also gets 1 for SpesaMutuoSenzaContributo.
struct Work {
    const char* ente;
    int settore;
    int tipo;
    int livello;
    const char* zona;
    // Set to "si" when the work belongs to the annual list. The summaries whose names end in ai
    // count only those works.
    const char* annuale;
    double proprio;
    double stato;
    double mutuo;
    int anno;
};

// Two bodies; "002" has works only outside the annual list, "003" has none.
const QStringList kNames = {QStringLiteral("Zona Est"), QStringLiteral("borgo alto"),
                            QStringLiteral("Àrea industriale")};

// Body 001 has four works: costs 151, 31, 301 and 6, which total 489. Only the first two are
// annual, giving 182. Body 002 has a single non-annual work.
const Work kWorks[] = {
    {"001", 2, 1, 1, "Centro", "si", 100, 0, 50, 2026},   {"001", 2, 7, 5, "Centro", "si", 10, 20, 0, 2026},
    {"001", 6, 7, 3, "Periferia", "no", 0, 300, 0, 2027}, {"001", 10, 4, 5, nullptr, "no", 5, 0, 0, 2028},
    {"002", 6, 2, 2, "Altrove", "no", 1000, 0, 0, 2027},
};

} // namespace

class TestModuloDati : public QObject {
    Q_OBJECT

    TempYears m_years;
    // Shared by the module for the whole run; init clears what it recorded.
    ScriptedPrompts m_prompts;
    QString m_ente = QStringLiteral("001");
    // The one OpenYear the module uses. Switching years reopens it rather than replacing it.
    std::unique_ptr<shared::OpenYear> m_anno;
    std::unique_ptr<TFrmModuloDati> m_dm;

    // The body the year is opened for.
    void ente(const QString& idEnte) {
        m_ente = idEnte;
        // The open year must know the body too, since QrEnte locates its row by it.
        m_anno->setIdEnte(idEnte);
    }

    void fill(int year) {
        auto db = m_years.inspect(year);
        // Body 999 is inserted first, so it is the first row that QrEnte falls back on.
        QVERIFY(db->exec(
            QStringLiteral("INSERT INTO Ente (ID_Ente, Nome_Ente, PassWord) VALUES ('999', 'Primo', 'A'), "
                           "('001', 'Comune di prova', 'SEGRETA')")));
        for (const Work& w : kWorks) {
            // CostoProgetto and Impegno_Spesa_Anno1 both take :c, so their sums agree (489 for
            // body 001). SpesaMutuoSenzaContributo is 1 for every work, giving 4 for body 001.
            QVERIFY(db->exec(
                QStringLiteral(
                    "INSERT INTO Progetti (Id_Ente, Id_Settore, TipoProgetto, LivelloProgetto, Zona, "
                    "RealizazioneAnnoincorso, SpesaProprio, SpesaStato, SpesaMutuoContributo, "
                    "SpesaMutuoSenzaContributo, CostoProgetto, Impegno_Spesa_Anno1, Tolv_Anno, "
                    "ModCapitalePrivato) VALUES (:e, :s, :t, :l, :z, :a, :p, :st, :m, 1, :c, :c, :y, '03')"),
                {{"e", w.ente},
                 {"s", w.settore},
                 {"t", w.tipo},
                 {"l", w.livello},
                 {"z", w.zona ? QVariant(QString::fromLatin1(w.zona)) : QVariant()},
                 {"a", w.annuale},
                 {"p", w.proprio},
                 {"st", w.stato},
                 {"m", w.mutuo},
                 {"c", w.proprio + w.stato + w.mutuo + 1},
                 {"y", w.anno}}));
        }
    }

    // A year whose zones, categories and works' zones are the same three names, stored in the order
    // of their bytes, which is not the Italian one.
    void fillNames(int year) {
        // fillNames makes its own year, unlike fill, which relies on makeYear having been called
        // before it.
        m_years.makeYear(year);
        auto db = m_years.inspect(year);
        // Rows already in Categorie are removed first, so the list holds only the three names.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM Categorie")));
        int id = 0;
        for (const QString& name : kNames) {
            ++id;
            const QVariantMap p{{"n", name}, {"i", id}};
            // The three tables get the same names. In byte order "Zona Est" sorts before "borgo
            // alto", which sorts before "Àrea industriale", the reverse of the Italian order the
            // test expects.
            QVERIFY(
                db->exec(QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', :n)"), p));
            QVERIFY(db->exec(
                QStringLiteral("INSERT INTO Categorie (Id_Categoria, Descrizione) VALUES (:i, :n)"), p));
            QVERIFY(db->exec(QStringLiteral("INSERT INTO Progetti (Id_Ente, Zona, RealizazioneAnnoincorso, "
                                            "CostoProgetto) VALUES ('001', :n, 'si', :i)"),
                             p));
        }
    }

    // Reopens a query for one body. Both parameter spellings are set because different queries
    // name it differently.
    data::Query& open(data::Query& q, const QString& ente) {
        q.close();
        q.setParam(QStringLiteral("vId_Ente"), ente);
        q.setParam(QStringLiteral("vIdEnte"), ente);
        if (!q.open())
            qFatal("%s: %s", qPrintable(q.name()), qPrintable(q.lastError()));
        return q;
    }

private Q_SLOTS:
    void initTestCase() {
        m_years.makeYear(2026);
        fill(2026);
        m_years.makeYear(2027);
        // Year 2028 holds only the name rows, so ordering is checked apart from the sums of 2026.
        fillNames(2028);
        m_anno = std::make_unique<shared::OpenYear>(platform::Paths(m_years.root()));
        m_dm = std::make_unique<TFrmModuloDati>(*m_anno, m_prompts);
    }

    void init() {
        failOnDataWarnings();
        ente(QStringLiteral("001"));
        // The body, the year and the prompts are reset before each test, because earlier tests
        // change all three.
        m_dm->AnnoArchivio = QStringLiteral("2026");
        m_prompts.shown.clear();
        QVERIFY(m_dm->Inizializza_Database());
    }

    void openingAYearPointsEveryQueryAtItsFolder() {
        QCOMPARE(m_dm->CartellaDati, m_years.root() + QStringLiteral("/data/2026"));
        // The text folder ends with a slash; the data folder does not.
        QCOMPARE(m_dm->CartellaTesto, m_years.root() + QStringLiteral("/data/2026/Testo/"));
        QCOMPARE(m_dm->CartellaImmagini, m_years.root() + QStringLiteral("/Images/"));
        QVERIFY(m_dm->QrEnte.isOpen());
        QVERIFY(m_dm->QrBilancio.isOpen());
        QCOMPARE(m_dm->QrEnte.asString(u"Nome_Ente"), QStringLiteral("Comune di prova"));
        // QrConsiglieri is opened here on 2026 so that the switch below can be seen to close it.
        QCOMPARE(open(m_dm->QrConsiglieri, m_ente).rowCount(), 0);

        m_dm->AnnoArchivio = QStringLiteral("2027");
        QVERIFY(m_dm->Inizializza_Database());
        QCOMPARE(m_anno->year(), QStringLiteral("2027"));
        // The connection is now the 2027 year's own tolv.sqlite.
        QCOMPARE(m_anno->connection()->file(), m_years.root() + QStringLiteral("/data/2027/tolv.sqlite"));
        // Every query is moved onto the new year's connection.
        for (data::Query* q : m_dm->queries())
            QCOMPARE(q->connection(), m_anno->connection());
        // The query opened on 2026 is left closed after the switch.
        QVERIFY(!m_dm->QrConsiglieri.isOpen());
        // 2027 has no body row: the body's query is open on the new year and empty.
        QVERIFY(m_dm->QrEnte.isOpen());
        QVERIFY(m_dm->QrEnte.isEmpty());
        // fill ran only on 2026, so 2027's Progetti is empty.
        QCOMPARE(open(m_dm->QrProgetti, m_ente).rowCount(), 0); // the new year's own table
    }

    void enteRowLocatedWithoutCaseOrFirstRow() {
        ente(QStringLiteral("999"));
        QVERIFY(m_dm->Inizializza_Database());
        QCOMPARE(m_dm->QrEnte.asString(u"Nome_Ente"), QStringLiteral("Primo"));
        ente(QStringLiteral("404")); // no such body: the first row serves
        QVERIFY(m_dm->Inizializza_Database());
        // With no matching body, QrEnte stays on row 0, the first row.
        QCOMPARE(m_dm->QrEnte.recNo(), 0);
    }

    void lockFilesGoAndNothingElse() {
        // Three lock names and one ordinary file. Only the lock files are to be removed.
        for (const char* f : {"/Pdoxusrs.lck", "/Paradox.lck", "/Pdoxusrs.net", "/keep.txt"}) {
            QFile file(m_dm->CartellaDati + QString::fromLatin1(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(m_dm->Inizializza_Database());
        QVERIFY(!QFile::exists(m_dm->CartellaDati + QStringLiteral("/Paradox.lck")));
        QVERIFY(!QFile::exists(m_dm->CartellaDati + QStringLiteral("/Pdoxusrs.lck")));
        QVERIFY(!QFile::exists(m_dm->CartellaDati + QStringLiteral("/Pdoxusrs.net")));
        QVERIFY(QFile::exists(m_dm->CartellaDati + QStringLiteral("/keep.txt")));
        // The year's database file stays in place.
        QVERIFY(QFile::exists(m_dm->CartellaDati + QStringLiteral("/tolv.sqlite")));
    }

    void ungroupedSums() {
        auto& f = open(m_dm->QFonteFinanziamento, m_ente);
        QCOMPARE(f.rowCount(), 1);
        // 115 is 100 + 10 + 0 + 5, the SpesaProprio of body 001's four works.
        QCOMPARE(f.asDouble(u"SUM OF SpesaProprio"), 115.0);
        QCOMPARE(f.asDouble(u"SUM OF SpesaMutuoContribu"), 50.0);
        QCOMPARE(f.asDouble(u"SUM OF SpesaMutuoSenzaCon"), 4.0);
        // The sum covers all four works of body 001, annual or not: 151 + 31 + 301 + 6.
        QCOMPARE(f.asDouble(u"SUM OF CostoProgetto"), 489.0);
        QCOMPARE(f.asString(u"vIdFonte"), QStringLiteral("f001"));

        auto& ai = open(m_dm->QFonteFinanziamentoai, m_ente);
        // Only the annual works: 151 + 31.
        QCOMPARE(ai.asDouble(u"SUM OF CostoProgetto"), 182.0);

        auto& s = open(m_dm->QrSomma, m_ente);
        QCOMPARE(s.fieldCount(), 15);
        // 320 equals 0 + 20 + 300 + 0, the stato values of body 001's works.
        QCOMPARE(s.asDouble(u"SUM OF    SpesaProvincia"), 320.0);
        // 54 equals the SpesaMutuoContributo total 50 plus the four SpesaMutuoSenzaContributo
        // values of 1.
        QCOMPARE(s.asDouble(u"SUM OF  SpesaMutuoContrib"), 54.0);
        QCOMPARE(s.asDouble(u"SUM OF Impegno_Spesa_Anno"), 489.0);
        // Impegno_Spesa_Anno2 is never filled, so its sum is null rather than zero.
        QVERIFY(s.isNull(u"SUM OF Impegno_Spesa_An_1"));

        auto& la = open(m_dm->QrSommaListaAnnuale, m_ente);
        QCOMPARE(la.fieldNames(), QStringList({"SUM OF CostoProgetto", "SUM OF Impegno_Spesa_Anno",
                                               "SUM OF Impegno_Spesa_An_1", "SUM OF Impegno_Spesa_An_2"}));
        QCOMPARE(la.asDouble(u"SUM OF CostoProgetto"), 182.0);

        // Limits the sum to works with Tolv_Anno 2027. For body 001 that is the one work with
        // stato 300.
        m_dm->QAnno.setParam(QStringLiteral("vTolv_Anno"), 2027);
        QCOMPARE(open(m_dm->QAnno, m_ente).asDouble(u"SUM OF SpesaStato"), 300.0);
    }

    void groupedSumsWithTheirTexts() {
        auto& s = open(m_dm->QSettoreIntervento, m_ente);
        // One row for each sector of body 001: 2, 6 and 10.
        QCOMPARE(s.rowCount(), 3);
        QCOMPARE(s.asString(u"vSettore"), QStringLiteral("Agricoltura"));
        // The first row is sector 2, whose two works cost 151 + 31.
        QCOMPARE(s.asDouble(u"SUM OF CostoProgetto"), 182.0);
        auto& l = open(m_dm->QLivelloProgettoai, m_ente);
        // The annual works have levels 1 and 5, so there are two rows.
        QCOMPARE(l.rowCount(), 2);
        QVERIFY(l.locate(u"LivelloProgetto", 5));
        QCOMPARE(l.asString(u"vLivelloProgetto"), QStringLiteral("Stima dei costi"));
        auto& c = open(m_dm->QComparazione, m_ente);
        QVERIFY(c.locate(u"RealizazioneAnnoincorso", QStringLiteral("si")));
        // Two of body 001's works are annual.
        QCOMPARE(c.asInt(u"COUNT(*)"), 2);
        auto& z = open(m_dm->QZone, m_ente);
        QCOMPARE(z.rowCount(), 3); // "Centro", "Periferia" and the works without a zone
    }

    // Names come out as an Italian reads them, without regard to case and accents, in every list of
    // names the program shows.
    void namesInItalianOrder_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("field");
        QTest::newRow("zones") << "QrZone"
                               << "Denominazione";
        QTest::newRow("categories") << "QrCategorie"
                                    << "Descrizione";
        QTest::newRow("zone summary") << "QZone"
                                      << "Zona";
        QTest::newRow("zone summary, annual list") << "QZoneai"
                                                   << "Zona";
    }
    void namesInItalianOrder() {
        QFETCH(QString, query);
        QFETCH(QString, field);
        // 2028 holds the three names written in byte order by fillNames.
        m_dm->AnnoArchivio = QStringLiteral("2028");
        QVERIFY(m_dm->Inizializza_Database());
        data::Query* q = nullptr;
        // The query is looked up by name, so one test body serves all four rows of data.
        for (data::Query* candidate : m_dm->queries())
            if (candidate->name() == query)
                q = candidate;
        QVERIFY(q);
        open(*q, m_ente);
        QStringList names;
        for (int r = 0; r < q->rowCount(); ++r)
            names.append(q->valueAt(r, field).toString());
        // À sorts with A, and lower-case b sorts between A and Z.
        QCOMPARE(names.join(u'|'), QStringLiteral("Àrea industriale|borgo alto|Zona Est"));
    }

    void emptyBodyGivesOneEmptyRowOrNone() {
        auto& f = open(m_dm->QFonteFinanziamento, QStringLiteral("003"));
        // A sum without grouping still gives one row, with nulls, for a body with no works.
        QCOMPARE(f.rowCount(), 1);
        QVERIFY(f.isNull(u"SUM OF CostoProgetto"));
        // A null sum reads as the default Money.
        QCOMPARE(f.asMoney(u"SUM OF CostoProgetto"), platform::Money());
        // A grouped summary gives no rows at all for the same body.
        QCOMPARE(open(m_dm->QSettoreIntervento, QStringLiteral("003")).rowCount(), 0);
        // Works outside the annual list only: the twins behave like an empty body.
        QCOMPARE(open(m_dm->QTipoProgettoai, QStringLiteral("002")).rowCount(), 0);
        QVERIFY(open(m_dm->QrSommaListaAnnuale, QStringLiteral("002")).isNull(u"SUM OF CostoProgetto"));
    }

    void calculatedTexts_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("livello");
        QTest::addColumn<QString>("capitale");
        QTest::addColumn<QString>("tipoText");
        QTest::addColumn<QString>("livelloText");
        QTest::addColumn<QString>("capitaleText");
        QTest::newRow("known codes") << 7 << 4 << "02"
                                     << "Opera nuova"
                                     << "Studio fattibilità"
                                     << "Concessione di costruzione e gestione";
        QTest::newRow("unknown codes") << 9 << 0 << "07"
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("empty") << -1 << -1 << ""
                               << ""
                               << ""
                               << "";
    }
    void calculatedTexts() {
        QFETCH(int, tipo);
        QFETCH(int, livello);
        QFETCH(QString, capitale);
        // Only the current row's values are changed, in memory. The calculated fields are read
        // back from them.
        auto& q = open(m_dm->QrProgetti, m_ente);
        QVERIFY(q.setValue(u"TipoProgetto", tipo < 0 ? QVariant() : QVariant(tipo)));
        QVERIFY(q.setValue(u"LivelloProgetto", livello < 0 ? QVariant() : QVariant(livello)));
        QVERIFY(q.setValue(u"ModCapitalePrivato", capitale));
        QTEST(q.asString(u"VcfTipOpera"), "tipoText");
        QTEST(q.asString(u"VcfLivelloProgetto"), "livelloText");
        QTEST(q.asString(u"vModCapitaleprivato"), "capitaleText");
        // The edits are dropped, so the next data row starts from the stored row.
        q.cancelUpdates();
    }

    // The steps after the database fail: the year does not count as open, its queries and file closed.
    void aYearWithoutBilancioCannotBeOpened() {
        // The inspect handle is released before the module opens the same file.
        auto db = m_years.inspect(2027);
        QVERIFY(db->exec(QStringLiteral("DROP TABLE Bilancio")));
        db.reset();
        m_dm->AnnoArchivio = QStringLiteral("2027");
        // The SQL error is announced as expected, since failOnDataWarnings would otherwise fail
        // the test.
        expectSqlFault(QStringLiteral("no such table: Bilancio"));
        QVERIFY(!m_dm->Inizializza_Database());
        // One message reports the failure, and it names the missing table.
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().contains(QStringLiteral("Bilancio")));
        // After the failure, the queries opened before the error are closed again and the year is
        // not left open.
        QVERIFY(!m_dm->QrEnte.isOpen());
        QVERIFY(!m_dm->QrBilancio.isOpen());
        QVERIFY(!m_dm->annoAperto().isOpen());
    }
};

QTEST_MAIN(TestModuloDati)
#include "tst_modulodati.moc"
