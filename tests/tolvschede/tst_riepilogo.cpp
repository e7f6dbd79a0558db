/*
 * Checks the rebuild of RiepilogoProgetti and RiepilogoScheda1 from one body's
 * ProgettiOsservatorio rows, as done by ImpostaRiepilogoScheda1 for year Y. Each test starts from
 * a fresh year, inserts observatory rows through opera, runs the rebuild, then compares the tables
 * as rendered by righe. In the expected strings, rows are joined by "; ", columns by commas, and a
 * null shows as "~". Observatory amounts are thousands of euro and the summary holds euro, so 150
 * becomes 150000.
 */
#include "osfixture.h"
#include "support/strictwarnings.h"
#include "tolvschede/osservatorio/riepilogo.h"

#include <QTest>

using osfixture::inserisci;
using osfixture::kEnte;
using osfixture::righe;
using osfixture::Y;

// The summaries of the forms rebuilt from the observatory rows: the split of each work over the three
// years in euro, and the totals of form 1.
class TestRiepilogo : public QObject {
    Q_OBJECT

    osfixture::AnnoNuovo m_anno;

    data::Connection& db() { return m_anno.db(); }
    // Inserts one observatory row for the body given, kEnte by default; the fields come as
    // space-separated name=value pairs.
    qint64 opera(const QString& campi, const QString& ente = kEnte) {
        return osfixture::dellEnte(db(), QStringLiteral("ProgettiOsservatorio"), campi, ente);
    }
    // The rebuild is checked inside the helper so that a failing test prints the error the rebuild
    // returned.
    void ricostruisci() {
        const shared::Esito esito = tolvschede::ImpostaRiepilogoScheda1(db(), kEnte, Y);
        QVERIFY2(esito.ok(), qPrintable(esito.errore()));
    }
    // Ordering by the summary's own key shows the order in which the rebuild wrote its rows.
    QString riepilogo(const QString& campi) {
        return righe(
            db(),
            QStringLiteral("SELECT %1 FROM RiepilogoProgetti ORDER BY Id_RiepilogoProgetti").arg(campi));
    }
    QString scheda1() {
        return righe(
            db(), QStringLiteral(
                      "SELECT Id_Ente, Staziamenti_bilancio1, Staziamenti_bilancio2, Staziamenti_bilancio3, "
                      "Entrate_vincolate1, Entrate_vincolate2, Entrate_vincolate3, Mutui1, Mutui2, Mutui3, "
                      "Capitali_privati1, Capitali_privati2, Capitali_privati3, Trasferimento_immobili1, "
                      "Trasferimento_immobili2, Trasferimento_immobili3, Altro1, Altro2, Altro3, "
                      "Accantonamento FROM RiepilogoScheda1"));
    }

private Q_SLOTS:
    // A new year for every test, so rows and triggers from one test never reach the next.
    void init() {
        failOnDataWarnings();
        m_anno.nuovo();
    }
    void cleanupTestCase() { m_anno.chiudi(); }

    // One work, the summary fields it gives.
    void unaOpera_data() {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("campi");
        QTest::addColumn<QString>("atteso");
        const QString quote =
            QStringLiteral("Staziamenti_bilancio1, Staziamenti_bilancio2, Staziamenti_bilancio3, "
                           "CostoAnno1, CostoAnno2, CostoAnno3, CostoProgetto");
        // Shares follow source × commitment / cost: 150 × 100 / 300 = 50 thousand, 50000 euro; 150
        // × 200 / 300 = 100000.
        QTest::newRow("the thirds of 150 over 100 and 200")
            << "CostoProgetto=300 Impegno_Spesa_Anno1=100 Impegno_Spesa_Anno2=200 Impegno_Spesa_Anno3=0 "
               "SpesaProprio=150"
            << quote << "50000,100000,0,100000,200000,0,300000";
        // A source of 5 and of 7 euro split in two halves.
        QTest::newRow("2.5 euro to 2")
            << "CostoProgetto=0.002 Impegno_Spesa_Anno1=0.001 Impegno_Spesa_Anno2=0.001 "
               "SpesaRegione=0.005"
            << "Regione1, Regione2, Regione3"
            << "2,2,0";
        // Halves go to the even euro: 2.5 becomes 2 above and 3.5 becomes 4 here.
        QTest::newRow("3.5 euro to 4")
            << "CostoProgetto=0.002 Impegno_Spesa_Anno1=0.001 Impegno_Spesa_Anno2=0.001 "
               "SpesaStato=0.007"
            << "Stato1, Stato2, Stato3"
            << "4,4,0";
        // 4.5 euro over 1 and 2 euro of 3: 1.5 and 3, so the years need not add up to the source.
        QTest::newRow("years apart")
            << "CostoProgetto=0.003 Impegno_Spesa_Anno1=0.001 Impegno_Spesa_Anno2=0.002 "
               "SpesaCEE=0.0045"
            << "Cee1, Cee2, Cee3"
            << "2,3,0";
        // 1001.5 euro is 1001.4999... in binary fractions.
        QTest::newRow("exact where binary fractions are not")
            << "CostoProgetto=1 Impegno_Spesa_Anno1=1 SpesaProvincia=1.0015"
            << "Provincia1, Provincia2, Provincia3"
            << "1002,0,0";
        // A billion euro in tenths times a billion is past the 64-bit integers.
        QTest::newRow("a billion euro")
            << "CostoProgetto=1000000 Impegno_Spesa_Anno2=1000000 SpesaProprio=1000000" << quote
            << "0,1000000000,0,0,1000000000,0,1000000000";
        // 10.4 thousand is kept as 10400, so amounts are not rounded to whole thousands before
        // converting.
        QTest::newRow("decimals of thousands count")
            << "CostoProgetto=10.4 Impegno_Spesa_Anno3=10.4 SpesaMutuoContributo=10.4"
            << "MutuoContributo1, MutuoContributo2, MutuoContributo3, CostoAnno3, CostoProgetto"
            << "0,0,10400,10400,10400";
        // The expected 4 equals 2 euro × 4 / 2, with the cost of 2.5 and the commitment of 3.5
        // each first rounded to whole euro; CostoAnno1 and CostoProgetto show those rounded
        // values.
        QTest::newRow("cost and commitment halves")
            << "CostoProgetto=0.0025 Impegno_Spesa_Anno1=0.0035 SpesaMutuoSenzaContributo=0.002"
            << "MutuoSenzaContributo1, CostoAnno1, CostoProgetto"
            << "4,4,2";
        // 0.4 euro of cost rounds to 0, so there is nothing to divide by. The shares stay 0 while
        // the commitment of 100 thousand still reaches CostoAnno1.
        QTest::newRow("a cost under half a euro: no split")
            << "CostoProgetto=0.0004 Impegno_Spesa_Anno1=100 SpesaProprio=100" << quote
            << "0,0,0,100000,0,0,0";

        // Project financing and alienated assets are not split. They land whole in the column of
        // the year Tolv_Anno falls in, counted from Y as column 1, and keep their decimals:
        // 12.3456 thousand gives 12345.6.
        const QString privati = QStringLiteral("Capitali_privati1, Capitali_privati2, Capitali_privati3, "
                                               "Trasferimento_immobili1, Trasferimento_immobili2, "
                                               "Trasferimento_immobili3");
        // A year outside Y to Y+2, or no year, leaves all six columns null rather than 0.
        const QString fuori = QStringLiteral("~,~,~,~,~,~");
        QTest::newRow("private capital in year Y")
            << QStringLiteral("Tolv_Anno=%1 SpesaProjectFinancing=12.3456 SpesaAlieni=7").arg(Y) << privati
            << "12345.6,~,~,7000,~,~";
        QTest::newRow("private capital in year Y+2")
            << QStringLiteral("Tolv_Anno=%1 SpesaProjectFinancing=12.3456 SpesaAlieni=7").arg(Y + 2)
            << privati << "~,~,12345.6,~,~,7000";
        QTest::newRow("Y+3")
            << QStringLiteral("Tolv_Anno=%1 SpesaProjectFinancing=1 SpesaAlieni=1").arg(Y + 3) << privati
            << fuori;
        QTest::newRow("Y-1")
            << QStringLiteral("Tolv_Anno=%1 SpesaProjectFinancing=1 SpesaAlieni=1").arg(Y - 1) << privati
            << fuori;
        QTest::newRow("no year") << "SpesaProjectFinancing=1 SpesaAlieni=1" << privati << fuori;

        // Descriptive fields are carried over into the summary row, and Id_Ente shows the body as
        // 001.
        QTest::newRow("copied")
            << "Id_Progetto=7 Id_Responsabile=3 Denominazione='Scuola_media' TipoProgetto=2 "
               "LivelloProgetto=5 "
               "ConformitaUrbanistica='si' ConformitaAmbientale='no' RealizazioneAnnoincorso='si' "
               "Tolv_Anno=2031 "
               "Finalita=4 Cod_Categoria='A0101' ModCapitalePrivato='99' CodAmministrazione='12' CUI='X1' "
               "TrimInizio='20302' TrimFine='20314' Priorita=2"
            << "Id_Ente, Id_Progetto, Id_Responsabile, Denominazione, TipoProgetto, LivelloProgetto, "
               "ConformitaUrbanistica, ConformitaAmbientale, RealizazioneAnnoincorso, Tolv_Anno, Finalita, "
               "Cod_Categoria, ModCapitalePrivato, CodAmministrazione, CUI, TrimInizio, TrimFine, Priorita"
            << "001,7,3,Scuola media,2,5,si,no,si,2031,4,A0101,99,12,X1,20302,20314,2";
    }
    void unaOpera() {
        QFETCH(QString, riga);
        QFETCH(QString, campi);
        QFETCH(QString, atteso);
        opera(riga);
        ricostruisci();
        QCOMPARE(riepilogo(campi), atteso);
    }

    // The body's rows in the order of the observatory, a work entered twice once, with its last values;
    // whatever the table held before is gone, and another body's observatory rows are not summed up.
    void righeDellEnte() {
        // A row of another body already in the summary; the expected result has no row for it
        // afterwards.
        inserisci(db(), QStringLiteral("RiepilogoProgetti"), QStringLiteral("Id_Ente='002' Id_Progetto=99"));
        opera(QStringLiteral("Id_Progetto=9 CostoProgetto=5"), QStringLiteral("002"));
        opera(QStringLiteral("Id_Progetto=3 CostoProgetto=3"));
        opera(QStringLiteral("Id_Progetto=1 CostoProgetto=1"));
        opera(QStringLiteral("Id_Progetto=2 CostoProgetto=2"));
        // Work 1 again, with a new cost. Only one row for it is expected, placed where it first
        // appeared (3, 1, 2), with 11 thousand.
        opera(QStringLiteral("Id_Progetto=1 CostoProgetto=11"));
        ricostruisci();
        QCOMPARE(riepilogo(QStringLiteral("Id_Ente, Id_Progetto, CostoProgetto")),
                 QStringLiteral("001,3,3000; 001,1,11000; 001,2,2000"));
    }

    // A work without cost among others: it has no shares, the others are summed up as usual.
    void operaSenzaCosto() {
        opera(QStringLiteral("Id_Progetto=1 CostoProgetto=0 Impegno_Spesa_Anno1=0 SpesaProprio=0"));
        opera(QStringLiteral("Id_Progetto=2 CostoProgetto=10 Impegno_Spesa_Anno1=10 SpesaProprio=10"));
        ricostruisci();
        QCOMPARE(riepilogo(QStringLiteral("Id_Progetto, Staziamenti_bilancio1, CostoProgetto")),
                 QStringLiteral("1,0,0; 2,10000,10000"));
        // Field 1 of form 1 is Staziamenti_bilancio1, here only the costed work's 10000.
        QCOMPARE(scheda1().section(u',', 1, 1), QStringLiteral("10000"));
    }

    // The row of form 1: the fifteen totals over the summary, the user's Altro and Accantonamento kept.
    void scheda1Totali() {
        // Rebuilt totals overwrite the 77s, while Altro1, Altro3 and Accantonamento must come back
        // unchanged.
        QVERIFY(db().exec(
            QStringLiteral("UPDATE RiepilogoScheda1 SET Altro1 = 5, Altro3 = 6, Accantonamento = 9, "
                           "Staziamenti_bilancio2 = 77, Mutui1 = 77")));
        opera(QStringLiteral(
                  "Id_Progetto=1 Tolv_Anno=%1 CostoProgetto=100 Impegno_Spesa_Anno1=100 SpesaProprio=10 "
                  "SpesaProvincia=1 SpesaRegione=2 SpesaStato=3 SpesaCEE=4 SpesaMutuoContributo=20 "
                  "SpesaMutuoSenzaContributo=30 SpesaProjectFinancing=25.5 SpesaAlieni=4.5")
                  .arg(Y));
        opera(QStringLiteral("Id_Progetto=2 Tolv_Anno=%1 CostoProgetto=40 Impegno_Spesa_Anno2=10 "
                             "Impegno_Spesa_Anno3=30 SpesaRegione=40 SpesaAlieni=2")
                  .arg(Y + 2));
        ricostruisci();
        // Traced: Entrate_vincolate1 is 1+2+3+4 = 10 thousand. Entrate_vincolate2 and 3 split work
        // 2's 40 by 10/40 and 30/40. Mutui1 is 20+30. Project financing and alienated assets are
        // 25.5 and 4.5 in year Y, and work 2's assets of 2 fall in year Y+2.
        QCOMPARE(scheda1(), QStringLiteral("001,10000,0,0,10000,10000,30000,50000,0,0,25500,0,0,4500,0,2000,"
                                           "5,0,6,9"));
    }

    // With nothing in the observatory the summary is empty and its totals 0.
    void osservatorioVuoto() {
        inserisci(db(), QStringLiteral("RiepilogoProgetti"), QStringLiteral("Id_Ente='001' Id_Progetto=1"));
        // The rebuild is expected to reset Mutui3 to 0 and keep the user's Altro2 of 4.
        QVERIFY(db().exec(QStringLiteral("UPDATE RiepilogoScheda1 SET Mutui3 = 8, Altro2 = 4")));
        ricostruisci();
        QCOMPARE(riepilogo(QStringLiteral("Id_Progetto")), QString());
        QCOMPARE(scheda1(), QStringLiteral("001,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,4,0,0"));
    }

    // A table without its row gains it.
    void scheda1Mancante() {
        // No form 1 row at all before the rebuild.
        QVERIFY(db().exec(QStringLiteral("DELETE FROM RiepilogoScheda1")));
        opera(QStringLiteral("Id_Progetto=1 CostoProgetto=2 Impegno_Spesa_Anno2=2 SpesaProprio=2"));
        ricostruisci();
        // The new row gets its totals, while the user's Altro columns and Accantonamento stay
        // null.
        QCOMPARE(scheda1(), QStringLiteral("001,0,2000,0,0,0,0,0,0,0,0,0,0,0,0,0,~,~,~,~"));
        ricostruisci();
        // A second rebuild updates the row it created rather than adding another.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM RiepilogoScheda1")).toInt(), 1);
    }

    // What a summary cannot hold in euro is refused with a message that names it, and nothing changes:
    // a work beyond the largest of a work (in thousands, from an older year), a cell or a total of form 1
    // beyond an amount's range (the user's Altro counts in the totals).
    void oltreIlMassimo_data() {
        QTest::addColumn<QStringList>("opere");
        QTest::addColumn<QString>("altro1");
        QTest::addColumn<QString>("messaggio");
        // 99999999 thousand is the largest amount of one work: 99,999,999,000 euro in each year-1
        // cell.
        const QString lavoro =
            QStringLiteral("Tolv_Anno=%1 CostoProgetto=99999999 Impegno_Spesa_Anno1=99999999 "
                           "SpesaProprio=99999999")
                .arg(Y);
        // The work's own amount is past the largest in thousands, so the rebuild refuses before
        // any sum is made.
        QTest::newRow("a work's amount")
            << QStringList{QStringLiteral("Denominazione='Diga' CostoProgetto=1 "
                                          "SpesaProprio=100000000")}
            << "0"
            << "l'opera \"Diga\" ha un importo oltre il massimo di 99.999.999 (in "
               "migliaia di euro); correggilo nella scheda dell'opera.";
        // Two such works give 199,999,998,000 euro in one cell, past the largest amount of
        // 99,999,999,999.9999.
        QTest::newRow("a cell") << QStringList{lavoro, lavoro} << "0"
                                << "'199.999.998.000' supera il massimo di 99.999.999.999,9999 per il campo "
                                   "Stanziamenti di bilancio - impegni anno 2030";
        // Altro1 of 1000 thousand adds 1,000,000,000 to the work's 99,999,999,000, so the year's
        // total reaches exactly 100,000,000,000 and is refused.
        QTest::newRow("a year's total with Altro")
            << QStringList{lavoro} << "1000"
            << "'100.000.000.000' supera il massimo di 99.999.999.999,9999 per il campo TOTALI - impegni "
               "anno "
               "2030";
    }
    void oltreIlMassimo() {
        QFETCH(QStringList, opere);
        QFETCH(QString, altro1);
        QFETCH(QString, messaggio);
        // An earlier work in year Y+1 gives both tables content to compare against, so the test
        // can tell whether a refused rebuild left it untouched.
        opera(
            QStringLiteral("Id_Progetto=9 Tolv_Anno=%1 CostoProgetto=2 Impegno_Spesa_Anno2=2 SpesaRegione=2")
                .arg(Y + 1));
        ricostruisci();
        // Altro1 is set after the first rebuild, which the snapshots below then include.
        QVERIFY(
            db().exec(QStringLiteral("UPDATE RiepilogoScheda1 SET Altro1 = :a"), {{"a", altro1.toDouble()}}));
        const QString prima = riepilogo(QStringLiteral("*"));
        const QString primaScheda1 = scheda1();
        for (int i = 0; i < opere.size(); ++i)
            opera(QStringLiteral("Id_Progetto=%1 ").arg(i + 1) + opere[i]);
        // Called directly, not through ricostruisci, because this rebuild is meant to fail.
        const shared::Esito esito = tolvschede::ImpostaRiepilogoScheda1(db(), kEnte, Y);
        QCOMPARE(esito.errore(), QStringLiteral("Riepilogo finanziario non aggiornato: ") + messaggio);
        QCOMPARE(riepilogo(QStringLiteral("*")), prima);
        QCOMPARE(scheda1(), primaScheda1);
    }

    // A failure part-way leaves both tables as they were.
    void fallimento() {
        opera(QStringLiteral("Id_Progetto=1 CostoProgetto=2 Impegno_Spesa_Anno1=2 SpesaProprio=2"));
        ricostruisci();
        const QString prima = riepilogo(QStringLiteral("*"));
        const QString primaScheda1 = scheda1();
        opera(QStringLiteral("Id_Progetto=2 CostoProgetto=4 Impegno_Spesa_Anno1=4 SpesaProprio=4"));
        // The trigger aborts any update of the form 1 row. The summary rows are written as part of
        // the same rebuild, so the expected unchanged RiepilogoProgetti shows both are undone
        // together.
        QVERIFY(db().exec(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE ON RiepilogoScheda1 "
                                         "BEGIN SELECT RAISE(ABORT, 'scheda bloccata'); END")));
        const shared::Esito esito = tolvschede::ImpostaRiepilogoScheda1(db(), kEnte, Y);
        QVERIFY(!esito.ok());
        QVERIFY2(esito.errore().contains(QStringLiteral("scheda bloccata")), qPrintable(esito.errore()));
        QCOMPARE(riepilogo(QStringLiteral("*")), prima);
        QCOMPARE(scheda1(), primaScheda1);
        // No transaction may stay open after the failure.
        QCOMPARE(db().transactionDepth(), 0);
    }
};

// The test drives no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(TestRiepilogo)
#include "tst_riepilogo.moc"
