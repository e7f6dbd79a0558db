/*
 * Tests the logic the observatory editor applies to a ProgettiOsservatorio row, without the
 * window. Each test gets a year folder not used before in the run. riga() adds one row for the
 * body and opens a cached query on it, and the editor functions change that query's fields in
 * place. applyUpdates writes the changes back, and righe reads them from the table for comparison.
 * eliminaBeniAlienare instead works directly on the connection, across both tables.
 */
#include "data/query.h"
#include "osfixture.h"
#include "shared/recordwrite.h"
#include "support/strictwarnings.h"
#include "tolvschede/editor/schedelogica.h"

#include <QTest>

using osfixture::kEnte;
using osfixture::righe;
using osfixture::Y;
using platform::Money;

// What the observatory editor does to a row, without its window: the cost, the flags, the year, the
// red rows, the quarters and the removal of the assets to be sold.
class TestSchedeLogica : public QObject {
    Q_OBJECT

    TempYears m_years;
    // init() increments this before each test, so the first test uses 2201 and every later test a
    // new year.
    int m_anno = 2200;
    // Shared because the query's setConnection takes this same pointer.
    std::shared_ptr<data::Connection> m_db;
    std::unique_ptr<data::Query> m_os;

    // A cached query on one observatory row of the body, on its row.
    data::Query& riga(const QString& campi) {
        // The row is added first, so the query opened after it holds the row.
        osfixture::dellEnte(*m_db, QStringLiteral("ProgettiOsservatorio"), campi, kEnte);
        m_os = std::make_unique<data::Query>(QStringLiteral("QrProgettiOsservatorio"),
                                             data::Query::Mode::Cached);
        m_os->setConnection(m_db);
        // Descending id puts the newest row first, which is the row the functions then edit.
        m_os->setSql(QStringLiteral("SELECT * FROM ProgettiOsservatorio ORDER BY Id_ProgettoOs DESC"));
        if (!m_os->open())
            qFatal("%s", qPrintable(m_os->lastError()));
        return *m_os;
    }
    static Money soldi(const QString& testo) { return Money::fromDouble(testo.toDouble()); }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        // The query is released before the connection, and both before the next year is opened.
        m_os.reset();
        m_db.reset();
        m_years.makeYear(++m_anno);
        m_db = m_years.inspect(m_anno);
    }
    void cleanupTestCase() {
        m_os.reset();
        m_db.reset();
    }

    // The cost is the exact sum of the nine amounts, decimals kept (the main program would cut each to
    // whole thousands).
    void costoEsatto_data() {
        QTest::addColumn<QString>("importi");
        QTest::addColumn<QString>("costo");
        QTest::newRow("10, 20.5 and 0") << "SpesaProprio=10 SpesaRegione=20.5 SpesaStato=0"
                                        << "30.5";
        // 0.1 + 0.2 in double arithmetic is not exactly 0.3; the cost must be exactly 0.3.
        QTest::newRow("binary fractions") << "SpesaProprio=0.1 SpesaProvincia=0.2"
                                          << "0.3";
        // 1+2+…+8 = 36, plus 9.0001 gives 45.0001, so four decimals are kept.
        QTest::newRow("every source")
            << "SpesaProprio=1 SpesaProvincia=2 SpesaRegione=3 SpesaStato=4 SpesaCEE=5 "
               "SpesaMutuoContributo=6 SpesaMutuoSenzaContributo=7 "
               "SpesaProjectFinancing=8 SpesaAlieni=9.0001"
            << "45.0001";
        QTest::newRow("nothing") << "SpesaProprio=~"
                                 << "0";
    }
    void costoEsatto() {
        QFETCH(QString, importi);
        QFETCH(QString, costo);
        // Starts from a cost of 999, so a test passes only if the cost is recomputed, not kept.
        data::Query& q = riga(importi + QStringLiteral(" CostoProgetto=999"));
        QVERIFY(tolvschede::CalcolaCostoProgetto(q).ok());
        QCOMPARE(q.asMoney(u"CostoProgetto"), soldi(costo));
        QVERIFY(q.applyUpdates());
        // Checks the stored value as text as well, not only in memory.
        QCOMPARE(righe(*m_db, QStringLiteral("SELECT CostoProgetto FROM ProgettiOsservatorio")), costo);
    }

    // Leaving an amount: its flag follows it, the cost follows the amounts.
    void flagDaImporto_data() {
        QTest::addColumn<QVariant>("importo");
        QTest::addColumn<QString>("flag");
        QTest::newRow("0 clears") << QVariant(0.0) << "no";
        QTest::newRow("0.5 ticks") << QVariant(0.5) << "si";
        QTest::newRow("empty clears") << QVariant() << "no";
        // A negative amount clears the flag but still counts in the cost: 10 + (−3) = 7.
        QTest::newRow("below 0 clears") << QVariant(-3.0) << "no";
    }
    void flagDaImporto() {
        QFETCH(QVariant, importo);
        QFETCH(QString, flag);
        data::Query& q =
            riga(QStringLiteral("SpesaProprio=10 FinStato='si' FinProprio='no' CostoProgetto=1"));
        QVERIFY(q.setValue(u"SpesaStato", importo));
        // Index 3 is the state amount, SpesaStato with its flag FinStato.
        QVERIFY(tolvschede::importoLasciato(q, 3).ok());
        QCOMPARE(q.asString(u"FinStato"), flag);
        QCOMPARE(q.asString(u"FinProprio"), QStringLiteral("no")); // only the source left
        QCOMPARE(q.asMoney(u"CostoProgetto"), Money::fromUnits(10) + Money::fromVariant(importo));
    }

    // A year chosen for a work moves its whole cost to that year; the priority stays.
    void sceltaAnno_data() {
        QTest::addColumn<int>("anno");
        QTest::addColumn<QString>("atteso");
        // The whole 12.5 goes to the chosen year's column and the others become 0.
        // RealizazioneAnnoincorso is 'si' only when the chosen year is Y.
        QTest::newRow("y") << Y << "2030,12.5,0,0,si,3";
        QTest::newRow("y + 1") << Y + 1 << "2031,0,12.5,0,no,3";
        QTest::newRow("y + 2") << Y + 2 << "2032,0,0,12.5,no,3";
    }
    void sceltaAnno() {
        QFETCH(int, anno);
        QFETCH(QString, atteso);
        data::Query& q = riga(QStringLiteral("Tolv_Anno=2030 CostoProgetto=12.5 Impegno_Spesa_Anno1=2 "
                                             "Impegno_Spesa_Anno2=3 Impegno_Spesa_Anno3=7.5 "
                                             "RealizazioneAnnoincorso='si' Priorita=3"));
        // The existing commitments 2, 3 and 7.5 are overwritten, not added to.
        QVERIFY(tolvschede::spostaCosto(q, anno, Y));
        QVERIFY(q.applyUpdates());
        QCOMPARE(righe(*m_db, QStringLiteral("SELECT Tolv_Anno, Impegno_Spesa_Anno1, Impegno_Spesa_Anno2, "
                                             "Impegno_Spesa_Anno3, RealizazioneAnnoincorso, Priorita "
                                             "FROM ProgettiOsservatorio")),
                 atteso);
    }

    // Red rows: the commitments, added exactly, differ from the cost.
    void righeRosse_data() {
        QTest::addColumn<QString>("campi");
        QTest::addColumn<bool>("rossa");
        const QString impegni =
            QStringLiteral("Impegno_Spesa_Anno1=10 Impegno_Spesa_Anno2=20 Impegno_Spesa_Anno3=30 ");
        QTest::newRow("60 of 60") << impegni + "CostoProgetto=60" << false;
        QTest::newRow("60 of 61") << impegni + "CostoProgetto=61" << true;
        // Added exactly, 0.1 + 0.2 equals 0.3, so the row is not red.
        QTest::newRow("0.1 + 0.2 of 0.3")
            << "Impegno_Spesa_Anno1=0.1 Impegno_Spesa_Anno2=0.2 CostoProgetto=0.3" << false;
        QTest::newRow("a ten-thousandth short")
            << "Impegno_Spesa_Anno1=0.1 Impegno_Spesa_Anno2=0.2 CostoProgetto=0.3001" << true;
        // No commitments and no cost agree; no commitments against 5 do not.
        QTest::newRow("nothing of nothing") << "CostoProgetto=~" << false;
        QTest::newRow("nothing of 5") << "CostoProgetto=5" << true;
    }
    void righeRosse() {
        QFETCH(QString, campi);
        QFETCH(bool, rossa);
        QCOMPARE(tolvschede::impegniNonTornano(riga(campi).record()), rossa);
    }

    // The warnings of the quarters; the order is judged only with both quarters there.
    void avvisiTrimestri_data() {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<int>("tolvAnno");
        QTest::addColumn<int>("annoScelto");
        QTest::addColumn<QStringList>("avvisi");
        const QString annuale = tolvschede::kAvvisoListaAnnuale;
        const QString ordine = tolvschede::kAvvisoOrdineTrimestri;
        // Quarters are written as year and quarter, so "20304" is Q4 of 2030. In this row the end
        // comes before the start.
        QTest::newRow("end in Q4 of y before a start in Q1 of y + 1")
            << 2 << "20311"
            << "20304" << Y + 1 << Y << QStringList{ordine};
        // In mode 1, a work of year Y whose start falls in Y+1 is warned about.
        QTest::newRow("annual list starting in y + 1") << 1 << "20311"
                                                       << "" << Y << Y + 1 << QStringList{annuale};
        // When both warnings apply, the annual-list warning comes first.
        QTest::newRow("both") << 1 << "20312"
                              << "20311" << Y << Y + 1 << QStringList{annuale, ordine};
        QTest::newRow("annual list starting in y") << 1 << "20304"
                                                   << "" << Y << Y << QStringList();
        // A work of Y+1 is not in the annual list of Y, so its start in 2032 gives no warning.
        QTest::newRow("not in the annual list") << 1 << "20321"
                                                << "" << Y + 1 << Y + 2 << QStringList();
        QTest::newRow("same quarter") << 2 << "20302"
                                      << "20302" << Y << Y << QStringList();
        // Without a start, the order is not judged.
        QTest::newRow("end without a start") << 2 << ""
                                             << "20301" << Y << Y << QStringList();
        // An end in a later year gives no annual-list warning when the start is empty.
        QTest::newRow("the annual list is only asked of the start") << 2 << ""
                                                                    << "20321" << Y << Y + 2 << QStringList();
    }
    void avvisiTrimestri() {
        QFETCH(int, modo);
        QFETCH(QString, inizio);
        QFETCH(QString, fine);
        QFETCH(int, tolvAnno);
        QFETCH(int, annoScelto);
        QFETCH(QStringList, avvisi);
        QCOMPARE(tolvschede::avvisiTrimestri(tolvschede::ModoTrimestre(modo), inizio, fine, tolvAnno,
                                             annoScelto, Y),
                 avvisi);
        // Checked once per row, and does not depend on the data.
        QCOMPARE(tolvschede::valoreTrimestre(2031, 4), QStringLiteral("20314"));
    }

    // Unticking the asset sale: the work's assets go and its stored row adds up without them, together;
    // other works, other bodies and other rows are untouched.
    void eliminaBeniAlienare() {
        // Work 7 costs 150.5 from assets plus 10.25 + 20.5.
        osfixture::dellEnte(
            *m_db, QStringLiteral("ProgettiOsservatorio"),
            QStringLiteral("Id_Progetto=7 FinAlieni='si' SpesaAlieni=150.5 SpesaProprio=10.25 SpesaCEE=20.5 "
                           "CostoProgetto=181.25"),
            kEnte);
        osfixture::dellEnte(*m_db, QStringLiteral("ProgettiOsservatorio"),
                            QStringLiteral("Id_Progetto=8 FinAlieni='si' SpesaAlieni=5 CostoProgetto=5"),
                            kEnte);
        // Three assets of work 7, one each for works 8 and 9, all of kEnte. Work 9 has no
        // observatory row.
        for (const char* bene : {"Id_Progetto=7 Valore_Stimato=100", "Id_Progetto=7 Valore_Stimato=50.5",
                                 "Id_Progetto=7 Valore_Stimato=0", "Id_Progetto=8 Valore_Stimato=5",
                                 "Id_Progetto=9 Valore_Stimato=3"})
            osfixture::dellEnte(*m_db, QStringLiteral("Beni_Alienare"), QString::fromLatin1(bene), kEnte);
        // An asset of work 7 that belongs to another body, and must survive.
        osfixture::dellEnte(*m_db, QStringLiteral("Beni_Alienare"),
                            QStringLiteral("Id_Progetto=7 Valore_Stimato=1"), QStringLiteral("002"));
        const QString beni = QStringLiteral("SELECT Id_Ente, Id_Progetto, Valore_Stimato FROM Beni_Alienare");
        const QString righeOs = QStringLiteral(
            "SELECT Id_Progetto, FinAlieni, SpesaAlieni, CostoProgetto FROM ProgettiOsservatorio ORDER BY 1");

        // A work without an observatory row: nothing changes.
        shared::Esito esito = tolvschede::EliminaBeniAlienare(*m_db, kEnte, 9);
        QCOMPARE(esito.errore(), shared::messaggioOperaNonInArchivio());
        QCOMPARE(righe(*m_db, beni),
                 QStringLiteral("001,7,100; 001,7,50.5; 001,7,0; 001,8,5; 001,9,3; 002,7,1"));

        esito = tolvschede::EliminaBeniAlienare(*m_db, kEnte, 7);
        QVERIFY2(esito.ok(), qPrintable(esito.errore()));
        // Only kEnte's assets of work 7 are gone, including the one worth 0.
        QCOMPARE(righe(*m_db, beni), QStringLiteral("001,8,5; 001,9,3; 002,7,1"));
        // Work 7 loses its asset source, so FinAlieni becomes no, SpesaAlieni 0, and the cost
        // 10.25 + 20.5 = 30.75. Work 8 is unchanged.
        QCOMPARE(righe(*m_db, righeOs), QStringLiteral("7,no,0,30.75; 8,si,5,5"));
    }
};

// Runs with a full QApplication.
QTEST_MAIN(TestSchedeLogica)
#include "tst_schedelogica.moc"
