/*
 * Checks the workspace's logic without the window: selezionePerNodo turns a node of the sector
 * tree into SQL, parameters and a print scope, intestazioneLista builds the list header from year,
 * selection and count, and RicercaProgetti moves a query from one work whose name contains a text
 * to the next. initTestCase builds one year 2026 shared by every test, with four works in sector
 * 6, category 33, and one depuratore in sector 4, category 19.
 */
#include "data/query.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/workspace/archiviologica.h"

#include <QTest>

using tolvproject::RicercaProgetti;

class TestArchivioLogica : public QObject {
    Q_OBJECT
    TempYears m_years;
    // Connection to the year built once in initTestCase; the tests only read through it.
    std::shared_ptr<data::Connection> m_db;

private Q_SLOTS:
    // Runs before each test, where initTestCase runs only once.
    void init() { failOnDataWarnings(); }

    void initTestCase() {
        m_years.makeYear(2026);
        m_db = m_years.inspect(2026);
        auto& db = m_db;
        int prio = 0;
        // PrioGen 1 to 4 in this order, which the search test's row numbers follow; the depuratore
        // is fifth.
        for (const char* name : {"Scuola Media", "Strada vicinale", "Ampliamento della SCUOLA", "Piazza"})
            QVERIFY(
                db->exec("INSERT INTO Progetti (Id_Ente, Denominazione, PrioGen, Id_Settore, Id_SubSettore) "
                         "VALUES ('001', :n, :p, 6, 33)",
                         {{"n", name}, {"p", ++prio}}));
        QVERIFY(db->exec("INSERT INTO Progetti (Id_Ente, Denominazione, PrioGen, Id_Settore, Id_SubSettore) "
                         "VALUES ('001', 'Depuratore', 5, 4, 19)"));
    }

    // id is a leaf's Id_SubSettore: 33 counts the four works of that category, 19 the depuratore,
    // 18 is sector 4's report leaf and counts the sector's one work, and 81 has no work but still
    // gets a header.
    void nodesSelectTheirWorks_data() {
        QTest::addColumn<int>("id"); // Id_SubSettore of the node (139: general report)
        QTest::addColumn<int>("ambito");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("header");
        QTest::newRow("general report") << 139 << 1 << 5 << "TOLV anno 2026 - Progetti n. 5";
        QTest::newRow("a sector's report leaf")
            << 18 << 2 << 1 << "TOLV anno 2026 - Settore Ambiente - Progetti n. 1";
        QTest::newRow("a category leaf") << 19 << 3 << 1 << "TOLV anno 2026 - Depuratori - Progetti n. 1";
        QTest::newRow("edilizia scolastica")
            << 33 << 3 << 4 << "TOLV anno 2026 - Edilizia scolastica - Progetti n. 4";
        QTest::newRow("the last leaf")
            << 81 << 3 << 0 << "TOLV anno 2026 - Aree per eliporti - Progetti n. 0";
    }
    void nodesSelectTheirWorks() {
        QFETCH(int, id);
        QFETCH(int, ambito);
        QFETCH(int, count);
        QFETCH(QString, header);
        const shared::SectorNode* node = shared::sectorTreeLeaf(id);
        QVERIFY(node);
        const auto sel = tolvproject::selezionePerNodo(*node);
        // The query takes the selection's SQL and every parameter it names, plus the body id.
        data::Query q(QStringLiteral("QrProgetti"), data::Query::Mode::Cached);
        q.setSql(sel.sql);
        q.setConnection(m_db);
        q.setParam(QStringLiteral("vId_Ente"), QStringLiteral("001"));
        for (auto it = sel.params.cbegin(); it != sel.params.cend(); ++it)
            q.setParam(it.key(), it.value());
        QVERIFY2(q.open(), qPrintable(q.lastError()));
        QCOMPARE(sel.ambito, ambito);
        QCOMPARE(q.rowCount(), count);
        QCOMPARE(tolvproject::intestazioneLista(QStringLiteral("2026"), sel, q.rowCount()), header);
    }

    void aSectorNodeListsTheSector() {
        const auto sel = tolvproject::selezionePerNodo(*shared::sectorTreeTop(4));
        QCOMPARE(sel.ambito, 2);
        QCOMPARE(sel.params.value(QStringLiteral("vIdSettore")).toInt(), 4);
    }

    // With "scuola", starting on row 1: the first click stops on row 0, the second on row 2, the
    // third ends with 2 found and goes back to row 1. The next search goes on from the row after
    // the start, finds row 2, then ends with 1 found, back on row 1; a new text that matches
    // nothing leaves the row where it is.
    void searchStopsOnEachHitThenReportsAndGoesBack() {
        data::Query q(QStringLiteral("QrProgetti"));
        q.setSql(tolvproject::selezioneTutti().sql);
        q.setConnection(m_db);
        q.setParam(QStringLiteral("vId_Ente"), QStringLiteral("001"));
        QVERIFY(q.open());
        // The starting row, to which each finished search returns.
        QVERIFY(q.moveTo(1)); // the search begins on "Strada vicinale"
        RicercaProgetti r;
        int corrente = 0;
        using E = RicercaProgetti::Esito;
        QCOMPARE(r.cerca(q, QString(), corrente).esito, E::TestoVuoto);
        QCOMPARE(r.cerca(q, QStringLiteral("scuola"), corrente).esito, E::Trovato);
        QCOMPARE(q.recNo(), 0);
        QCOMPARE(r.cerca(q, QStringLiteral("scuola"), corrente).esito, E::Trovato);
        QCOMPARE(q.recNo(), 2);
        const auto end = r.cerca(q, QStringLiteral("scuola"), corrente);
        QCOMPARE(end.esito, E::Terminata);
        QCOMPARE(end.trovati, 2);
        QCOMPARE(q.asString(u"Denominazione"), QStringLiteral("Strada vicinale"));
        // A further click searches on from the row after the starting work.
        QCOMPARE(r.cerca(q, QStringLiteral("scuola"), corrente).esito, E::Trovato);
        QCOMPARE(q.recNo(), 2);
        QCOMPARE(r.cerca(q, QStringLiteral("scuola"), corrente).trovati, 1);
        QCOMPARE(q.recNo(), 1);
        r.testoCambiato();
        QCOMPARE(r.cerca(q, QStringLiteral("ponte"), corrente).esito, E::NessunoTrovato);
        QCOMPARE(q.recNo(), 1);
    }
};

QTEST_GUILESS_MAIN(TestArchivioLogica)
#include "tst_archiviologica.moc"
