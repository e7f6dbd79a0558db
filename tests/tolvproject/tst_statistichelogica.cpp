/*
 * Checks the statistics logic with no window, against a year filled by statfixture, whose works
 * cost 250 in the three-year list and 170 in the annual one. Each test opens the page's query on
 * the shared data module through aperta and hands it to the free functions under test. puntiFonte,
 * puntiPagina and sommeFonte turn a query into points or sums. campoScelta, vociScelta and the
 * header functions map a value choice to a summed field and a title. testoEtichetta formats the
 * mark of one point. The year, the body "001" and the data module are built once in initTestCase
 * and shared by every test.
 */
#include "shared/openyear.h"
#include "statfixture.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/statistics/statistichelogica.h"

#include <QRegularExpression>
#include <QTest>

using namespace tolvproject::statistiche;

// Registered so that QTest::addColumn and QFETCH can carry these enum values in the data tables.
Q_DECLARE_METATYPE(Pagina)
Q_DECLARE_METATYPE(Lista)
Q_DECLARE_METATYPE(StileEtichette)

// What the statistics show, without a window: the charts' points per page of the two lists, the value
// choice with its headers, the marks, the panels.
class TestStatisticheLogica : public QObject {
    Q_OBJECT

    TempYears m_years;
    ScriptedPrompts m_prompts;
    std::unique_ptr<shared::OpenYear> m_anno;
    std::unique_ptr<tolvproject::TFrmModuloDati> m_dm;

    // Finds the data module's query named for this list and page; with two of the same name the
    // last one wins. It is closed before the body parameter is set, so it always reopens on the
    // body asked for, even when an earlier test left it open. Both a missing query and a failed
    // open stop the whole run with qFatal. The reference returned is owned by m_dm and is valid as
    // long as it lives.
    data::Query& aperta(Lista lista, Pagina pagina, const QString& ente = QStringLiteral("001")) {
        data::Query* trovata = nullptr;
        for (data::Query* q : m_dm->queries())
            if (q->name() == nomeQuery(lista, pagina))
                trovata = q;
        if (!trovata)
            qFatal("no query for the page");
        trovata->close();
        trovata->setParam(QStringLiteral("vId_Ente"), ente);
        if (!trovata->open())
            qFatal("%s", qPrintable(trovata->lastError()));
        return *trovata;
    }

private Q_SLOTS:
    // One year, 2026, serves all tests: the fixture rows go in through the inspection connection
    // before the data module is built on the same root and opened as body "001" of 2026.
    void initTestCase() {
        m_years.makeYear(2026);
        statfixture::inserisci(*m_years.inspect(2026));
        m_anno = std::make_unique<shared::OpenYear>(platform::Paths(m_years.root()));
        m_anno->setIdEnte(QStringLiteral("001"));
        m_dm = std::make_unique<tolvproject::TFrmModuloDati>(*m_anno, m_prompts);
        m_dm->AnnoArchivio = QStringLiteral("2026");
        QVERIFY(m_dm->Inizializza_Database());
    }
    // Runs before each test function, so any data warning raised inside it fails that test.
    void init() { failOnDataWarnings(); }

    // In every row the points add up to the list's total, 250 for the three-year list and 170 for
    // the annual one. For example, Fonte for the three-year list gives 100+40+60+30+20 = 250. A
    // nonzero scelta narrows the sum to one source: 3 is Regione, which alone gives
    // Agricoltura=40, and 4 is Stato.
    void puntiPerPagina_data() {
        QTest::addColumn<Lista>("lista");
        QTest::addColumn<Pagina>("pagina");
        QTest::addColumn<int>("scelta");
        QTest::addColumn<QString>("punti");
        const auto T = Lista::Triennale;
        const auto A = Lista::Annuale;
        QTest::newRow("fonte, triennale")
            << T << Pagina::Fonte << 0
            << "Propria=100 Provincia=0 Regione=40 Stato=60 U.E.=30 Mutuo con contr=0 Mutuo senza contr=0 "
               "Finanziamenti privati=0 Alienazione di beni=20";
        QTest::newRow("fonte, annuale")
            << A << Pagina::Fonte << 0
            << "Propria=100 Provincia=0 Regione=40 Stato=0 U.E.=30 Mutuo con contr=0 Mutuo senza contr=0 "
               "Finanziamenti privati=0 Alienazione di beni=0";
        QTest::newRow("settore") << T << Pagina::Settore << 0 << "Agricoltura=220 Edilizia=30";
        QTest::newRow("settore, annuale") << A << Pagina::Settore << 0 << "Agricoltura=140 Edilizia=30";
        QTest::newRow("settore, Regione") << T << Pagina::Settore << 3 << "Agricoltura=40 Edilizia=0";
        QTest::newRow("tipo") << T << Pagina::Tipo << 0 << "Manutenzione=140 Opera nuova=110";
        QTest::newRow("tipo, annuale") << A << Pagina::Tipo << 0 << "Manutenzione=140 Opera nuova=30";
        QTest::newRow("livello") << T << Pagina::Livello << 0
                                 << "Preliminare=140 Esecutiva=30 Stima dei costi=80";
        // Choice 9 is "Alienazione di beni", which has no annual money, and the annual list has
        // only two design levels, so both points are 0.
        QTest::newRow("livello, annuale, alienazione")
            << A << Pagina::Livello << 9 << "Preliminare=0 Esecutiva=0";
        QTest::newRow("zona: a work without one has an empty label")
            << T << Pagina::Zona << 0 << "=30 Centro=220";
        QTest::newRow("zona, annuale, Stato") << A << Pagina::Zona << 4 << "=0 Centro=0";
        // Each point of the comparison is named by the number of works of its group.
        QTest::newRow("comparazione") << T << Pagina::Comparazione << 0 << "2=170 1=80";
        QTest::newRow("comparazione, annuale") << A << Pagina::Comparazione << 0 << "2=170";
    }
    void puntiPerPagina() {
        QFETCH(Lista, lista);
        QFETCH(Pagina, pagina);
        QFETCH(int, scelta);
        QFETCH(QString, punti);
        // The funding page has its own function and ignores the choice; every other page sums the
        // field that campoScelta gives for the choice.
        const data::Query& q = aperta(lista, pagina);
        const DatiGrafico dati =
            pagina == Pagina::Fonte ? puntiFonte(q) : puntiPagina(pagina, q, campoScelta(scelta));
        QCOMPARE(statfixture::stato(dati), punti);
        // The funding page is skipped here because its nine colours are fixed by fonti() and
        // checked in noveFonti.
        if (pagina != Pagina::Fonte) {
            // Each bar in a colour of its own.
            QSet<QRgb> colori;
            for (const Punto& p : dati.punti)
                colori.insert(p.colore.rgb());
            QCOMPARE(colori.size(), dati.punti.size());
        }
    }

    // The panel labels are longer than the chart's: the chart's "U.E." reads "CEE" here, and the
    // two loan sources are spelled out. The panel total, spesaComplessiva, is the sum of the nine
    // rows, 250.
    void pannelloDellaFonte() {
        const data::Query& q = aperta(Lista::Triennale, Pagina::Fonte);
        QStringList righe;
        for (const RigaSomma& r : sommeFonte(q))
            righe.append(r.etichetta + u'=' + QString::number(r.somma));
        QCOMPARE(righe.join(u'|'), QStringLiteral("Propria=100|Provincia=0|Regione=40|Stato=60|CEE=30|"
                                                  "Mutuo con contributo statale=0|"
                                                  "Mutuo senza contributo statale=0|Finanziamenti privati=0|"
                                                  "Alienazione di beni=20"));
        QCOMPARE(spesaComplessiva(q), 250.0);
    }

    // The nine funding points always come in this order, with these labels, sums and colours.
    void noveFonti_data() {
        QTest::addColumn<int>("i");
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QColor>("colore");
        QTest::addColumn<QString>("voce");
        QTest::newRow("1") << 0 << "Propria"
                           << "SUM OF SpesaProprio" << QColor(255, 0, 0) << "Propria";
        QTest::newRow("2") << 1 << "Provincia"
                           << "SUM OF SpesaProvincia" << QColor(0, 128, 0) << "Provincia";
        QTest::newRow("3") << 2 << "Regione"
                           << "SUM OF SpesaRegione" << QColor(0, 0, 255) << "Regione";
        QTest::newRow("4") << 3 << "Stato"
                           << "SUM OF SpesaStato" << QColor(0, 255, 255) << "Stato";
        QTest::newRow("5") << 4 << "U.E."
                           << "SUM OF SpesaCEE" << QColor(0, 255, 0) << "U.E.";
        QTest::newRow("6") << 5 << "Mutuo con contr"
                           << "SUM OF SpesaMutuoContribu" << QColor(255, 0, 255)
                           << "Mutuo con contributo statale";
        QTest::newRow("7") << 6 << "Mutuo senza contr"
                           << "SUM OF SpesaMutuoSenzaCon" << QColor(192, 192, 192)
                           << "Mutuo senza contributo statale";
        QTest::newRow("8") << 7 << "Finanziamenti privati"
                           << "SUM OF SpesaProjectFinanc" << QColor(255, 255, 0) << "Finanziamento privato";
        QTest::newRow("9") << 8 << "Alienazione di beni"
                           << "SUM OF SpesaAlieni" << QColor(128, 0, 0) << "Alienazione di beni";
    }
    void noveFonti() {
        QFETCH(int, i);
        QFETCH(QString, etichetta);
        QFETCH(QString, campo);
        QFETCH(QColor, colore);
        QFETCH(QString, voce);
        // vociScelta is offset by one from fonti(): index 0 is the "all funding" entry, so source
        // i sits at i+1, and campoScelta(i+1) is that source's field. The choice text can differ
        // from the chart label, as "Finanziamento privato" does for index 7.
        QCOMPARE(fonti().size(), 9);
        QCOMPARE(fonti()[i].etichetta, etichetta);
        QCOMPARE(fonti()[i].campo, campo);
        QCOMPARE(fonti()[i].colore, colore);
        // The value choice lists them after "Tutti i finanziamenti", in the same order.
        QCOMPARE(vociScelta().value(i + 1), voce);
        QCOMPARE(campoScelta(i + 1), campo);
        // Fonte points come in the order of fonti(), so point i carries fonti()[i]'s label and
        // colour.
        const DatiGrafico dati = puntiFonte(aperta(Lista::Triennale, Pagina::Fonte));
        QCOMPARE(dati.punti[i].etichetta, etichetta);
        QCOMPARE(dati.punti[i].colore, colore);
    }

    // (page, value choice) -> the sum charted and the header.
    void sceltaEIntestazione_data() {
        QTest::addColumn<Lista>("lista");
        QTest::addColumn<Pagina>("pagina");
        QTest::addColumn<int>("scelta");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("intestazione");
        const auto T = Lista::Triennale;
        const auto A = Lista::Annuale;
        // Choice 0 sums CostoProgetto and takes a header of the page's own. Any other choice takes
        // a header that names the funding source whatever the page, as in the Comparazione row
        // with choice 6.
        QTest::newRow("settore, tutti") << T << Pagina::Settore << 0 << "SUM OF CostoProgetto"
                                        << "Progremma triennale - Statistiche per settore di intervento";
        QTest::newRow("settore, Regione")
            << T << Pagina::Settore << 3 << "SUM OF SpesaRegione"
            << "Progremma triennale - Statistiche - Fonte di finanziamento: Regione";
        // The choice header for Tipo says "tipologia di intervento", while intestazionePagina for
        // the same page says "tipo di opera".
        QTest::newRow("tipo, tutti") << T << Pagina::Tipo << 0 << "SUM OF CostoProgetto"
                                     << "Progremma triennale - Statistiche per tipologia di intervento";
        QTest::newRow("livello, privati, annuale")
            << A << Pagina::Livello << 8 << "SUM OF SpesaProjectFinanc"
            << "Lista annuale - Statistiche - Fonte di finanziamento: Finanziamento privato";
        QTest::newRow("zona, tutti, annuale") << A << Pagina::Zona << 0 << "SUM OF CostoProgetto"
                                              << "Lista annuale - Statistiche per zona di intervento";
        QTest::newRow("comparazione, tutti") << T << Pagina::Comparazione << 0 << "SUM OF CostoProgetto"
                                             << "Progremma triennale - Statistiche dati comparativi";
        QTest::newRow("comparazione, mutuo") << T << Pagina::Comparazione << 6 << "SUM OF SpesaMutuoContribu"
                                             << "Progremma triennale - Statistiche - Fonte di finanziamento: "
                                                "Mutuo con contributo statale";
    }
    void sceltaEIntestazione() {
        QFETCH(Lista, lista);
        QFETCH(Pagina, pagina);
        QFETCH(int, scelta);
        QFETCH(QString, campo);
        QFETCH(QString, intestazione);
        QCOMPARE(campoScelta(scelta), campo);
        QCOMPARE(intestazioneScelta(lista, pagina, scelta), intestazione);
    }

    void intestazioniDellePagine_data() {
        QTest::addColumn<Lista>("lista");
        QTest::addColumn<Pagina>("pagina");
        QTest::addColumn<QString>("intestazione");
        QTest::newRow("fonte") << Lista::Triennale << Pagina::Fonte
                               << "Progremma triennale - Statistiche per fonte di finanziamento";
        QTest::newRow("tipo") << Lista::Triennale << Pagina::Tipo
                              << "Progremma triennale - Statistiche per tipo di opera";
        QTest::newRow("comparazione, annuale")
            << Lista::Annuale << Pagina::Comparazione << "Lista annuale - Statistiche per dati comparativi";
    }
    void intestazioniDellePagine() {
        QFETCH(Lista, lista);
        QFETCH(Pagina, pagina);
        QFETCH(QString, intestazione);
        // The initial-header checks do not depend on the row, so they repeat unchanged for each
        // row of the table.
        QCOMPARE(intestazionePagina(lista, pagina), intestazione);
        // The window opens under its own spelling.
        QCOMPARE(intestazioneIniziale(Lista::Triennale),
                 QStringLiteral("Programma triennale - Statistiche per fonte di finanziamento"));
        QCOMPARE(intestazioneIniziale(Lista::Annuale),
                 QStringLiteral("Lista annuale - Statistiche per fonte di finanziamento"));
    }

    // The three points total 1500+600+0 = 2100, so the first point's share is 1500/2100 =
    // 71.428…%, printed as "71,43 %". Numbers use a dot between thousands and a comma for decimals
    // ("1.500"). Numerazione prints the point's index, which is 0 for the first point and 2 for
    // the third.
    void etichette_data() {
        QTest::addColumn<StileEtichette>("stile");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("terza");
        QTest::newRow("valore") << StileEtichette::Valore << "1.500"
                                << "0";
        QTest::newRow("percento") << StileEtichette::Percento << "71,43 %"
                                  << "0 %";
        QTest::newRow("descrizione") << StileEtichette::Descrizione << "Propria"
                                     << "Stato";
        QTest::newRow("descrizione + percento") << StileEtichette::DescrizionePercento << "Propria 71,43 %"
                                                << "Stato 0 %";
        QTest::newRow("descrizione + valori") << StileEtichette::DescrizioneValore << "Propria 1.500"
                                              << "Stato 0";
        QTest::newRow("percento di totale") << StileEtichette::PercentoTotale << "71,43 % di 2.100"
                                            << "0 % di 2.100";
        QTest::newRow("descrizione + percento di totale")
            << StileEtichette::DescrizionePercentoTotale << "Propria 71,43 % di 2.100"
            << "Stato 0 % di 2.100";
        QTest::newRow("numerazione") << StileEtichette::Numerazione << "0"
                                     << "2";
    }
    void etichette() {
        QFETCH(StileEtichette, stile);
        QFETCH(QString, prima);
        QFETCH(QString, terza);
        DatiGrafico d;
        // Each point is built as {label, value, colour}; the colour is left default because
        // testoEtichetta is given only the style, the data and the index.
        d.punti = {{QStringLiteral("Propria"), 1500, {}},
                   {QStringLiteral("Regione"), 600, {}},
                   {QStringLiteral("Stato"), 0, {}}};
        QCOMPARE(testoEtichetta(stile, d, 0), prima);
        QCOMPARE(testoEtichetta(stile, d, 2), terza);
    }

    // A programme with no work in the annual list: nine points of 0, no other point, and marks that
    // read 0 where a share of nothing would be a division by zero.
    void listaAnnualeVuota() {
        // Body "003" has no work in the annual list.
        const data::Query& fonte = aperta(Lista::Annuale, Pagina::Fonte, QStringLiteral("003"));
        const DatiGrafico d = puntiFonte(fonte);
        QCOMPARE(d.punti.size(), 9);
        QCOMPARE(d.totale(), 0.0);
        // Matches a printed NaN or infinity, in any case, as a whole word, which a share computed
        // as 0/0 could produce.
        const QRegularExpression nonNumero(QStringLiteral("\\b(nan|inf)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
        for (int i = 0; i < d.punti.size(); ++i) {
            QCOMPARE(d.punti[i].valore, 0.0);
            QCOMPARE(d.percento(i), 0.0);
            // Every label style is tried on every point, so no format can divide by a zero total.
            for (const VoceStile& v : vociStile()) {
                const QString t = testoEtichetta(v.stile, d, i);
                QVERIFY2(!t.contains(nonNumero), qPrintable(t));
            }
        }
        QCOMPARE(testoEtichetta(StileEtichette::DescrizionePercentoTotale, d, 0),
                 QStringLiteral("Propria 0 % di 0"));
        QCOMPARE(spesaComplessiva(fonte), 0.0);
        for (const RigaSomma& r : sommeFonte(fonte))
            QCOMPARE(r.somma, 0.0);
        // Every page after the first in pagine(), summed on the full cost field, yields no point
        // at all, unlike the funding chart, which keeps its nine zero points.
        for (Pagina p : pagine().mid(1))
            QVERIFY(puntiPagina(p, aperta(Lista::Annuale, p, QStringLiteral("003")), campoCosto())
                        .punti.isEmpty());
    }
};

// Runs the tests on a QCoreApplication, since no widget is made.
QTEST_GUILESS_MAIN(TestStatisticheLogica)
#include "tst_statistichelogica.moc"
