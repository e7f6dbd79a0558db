/*
 * Tests the window that lists a body's works, against a fresh programme fixture seeded for each
 * case. init inserts four works of body "001" and one of body "002", opens the year and shows the
 * list. The helpers read back what the list selects (nomi, from its own QPrnProgetti query), set a
 * tab and filter item together (scegli), and pull row text out of the last recorded print job
 * (stampate). The cases check captions, counts and summaries, the annual-list switch, opening the
 * card on a double click, and the prints.
 */
#include "platform/fonts.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "programmafixture.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/querygrid.h"
#include "support/environment.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/lists/listaopere.h"
#include "tolvproject/reports/listeprogetti.h"
#include "tolvproject/workspace/archivio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using tolvproject::TFrmListaOpere;

namespace {

// Expected window and prompt title while the three-year programme is listed; kAnnuale is the title
// once the annual-list switch is on.
const QString kTriennale =
    QStringLiteral("Comune di Prova - Tolv anno 2026 - Lista dei progetti inseriti nel programma triennale");
const QString kAnnuale =
    QStringLiteral("Comune di Prova - Tolv anno 2026 - Lista dei progetti inseriti nel programma annuale");

} // namespace

// The list of works: its six views and their filters, the annual-list switch, the summaries, the card
// and the prints of what it lists.
class TestListaOpere : public QObject {
    Q_OBJECT

    ProgrammaDiProva m_p;

    // The pointers are dereferenced as they stand, so these accessors are meant for use between
    // init's open and cleanup's close.
    TFrmListaOpere& lista() { return *m_p.app->FrmListaOpere; }
    tolvproject::TFrmArchivio& ws() { return *m_p.app->FrmArchivio; }

    // The names of the works listed, in order.
    QString nomi() {
        QStringList out;
        // Reads the list's own query rather than the grid, so names come in the query's row order.
        const data::Query& q = lista().QPrnProgetti;
        for (int r = 0; r < q.rowCount(); ++r)
            out.append(q.valueAt(r, u"Denominazione_2").toString());
        // Single spaces let a case compare against a literal such as "A C"; an empty selection
        // gives an empty string.
        return out.join(u' ');
    }
    // The tab is set first because changing tab refills ComboBox1 (see tabsRefillTheFilterBox),
    // which would discard an item chosen before it; ComboBox1Change is then called directly so the
    // filter matches both indices.
    void scegli(int scheda, int voce) {
        lista().PgcLista->setCurrentIndex(scheda);
        lista().ComboBox1->setCurrentIndex(voce);
        lista().ComboBox1Change();
    }
    // The first words of the rows of the last brief list printed.
    QStringList stampate() {
        QStringList out;
        // Only text whose left edge is at 330 and whose top lies in [850, 6560) is kept, over
        // every page of the last job; anything outside that column and band is ignored.
        for (const RecordedPage& p : m_p.laser->lastJob().pages)
            for (const Drawn& d : p.items)
                if (d.kind == Drawn::Kind::Text && d.left() == 330 && d.top() >= 850 && d.top() < 6560)
                    out.append(d.text);
        return out;
    }

private Q_SLOTS:
    // Installed once for the whole run, before any case prints, so text measurements in the
    // recorded jobs use the same fonts.
    void initTestCase() { platform::installFontSubstitutes(); }

    void init() {
        // Armed before seeding, so a data warning during setup also fails the case.
        failOnDataWarnings();
        m_p.make();
        auto db = m_p.db();
        // name, sector, category, PrioGen, type, level, zone, year, annual list, own funds, region, assets
        const QString insert = QStringLiteral(
            "INSERT INTO Progetti (Id_Ente, Denominazione, Id_Settore, Id_SubSettore, PrioGen, PrioSet, "
            "PrioCat, TipoProgetto, LivelloProgetto, Zona, Tolv_Anno, RealizazioneAnnoincorso, SpesaProprio, "
            "SpesaRegione, SpesaAlieni, CostoProgetto) VALUES (:e, :n, :s, :c, :g, 1, 1, :t, :l, :z, :a, :r, "
            ":sp, :sr, :sa, :sp + :sr + :sa)");
        // One seeded work, fields in the order of the comment above the insert; z is a QVariant so
        // D can be stored with a NULL zone.
        struct W {
            const char *e, *n;
            int s, c, g, t, l;
            QVariant z;
            int a;
            const char* r;
            int sp, sr, sa;
        };
        // A, C and Z are in the annual list, B and D are not; Z belongs to body "002" and must
        // never show up in body "001"'s views. CostoProgetto is computed in SQL as the sum of the
        // three funds, so A costs 100, B 200, C 300, D 400.
        for (const W& w :
             {W{"001", "A", 2, 2, 1, 1, 1, QStringLiteral("Centro"), 2026, "si", 100, 0, 0},
              W{"001", "B", 10, 74, 2, 7, 5, QStringLiteral("Sant'Angelo"), 2027, "no", 0, 200, 0},
              W{"001", "C", 4, 19, 3, 7, 2, QStringLiteral("Sant'Angelo"), 2026, "si", 50, 0, 250},
              W{"001", "D", 10, 75, 4, 3, 4, QVariant(), 2028, "no", 0, 400, 0},
              W{"002", "Z", 2, 2, 1, 1, 1, QStringLiteral("Centro"), 2026, "si", 900, 0, 0}})
            QVERIFY(db->exec(insert, {{"e", w.e},
                                      {"n", w.n},
                                      {"s", w.s},
                                      {"c", w.c},
                                      {"g", w.g},
                                      {"t", w.t},
                                      {"l", w.l},
                                      {"z", w.z},
                                      {"a", w.a},
                                      {"r", w.r},
                                      {"sp", w.sp},
                                      {"sr", w.sr},
                                      {"sa", w.sa}}));
        // Opened only after the rows are inserted, so the year is read with them in place.
        m_p.open();
        ws().ProgettiChangeAllSettore();
        lista().FormShow();
    }
    void cleanup() { m_p.close(); }

    void showingStartsOnAllTheBodysWorks() {
        QCOMPARE(lista().windowTitle(), kTriennale);
        QCOMPARE(lista().PnlHeader->text(), QStringLiteral("Lista dei progetti"));
        QCOMPARE(lista().PgcLista->currentIndex(), 0);
        QCOMPARE(lista().PgcLista->count(), 6);
        QCOMPARE(nomi(), QStringLiteral("A B C D"));
        QCOMPARE(lista().LblSelezionati->text(), QStringLiteral("Progetti selezionati n. 4"));
        QCOMPARE(lista().ComboBox1->count(), 10);
        // No filter item is chosen yet, so the first tab lists every work of the body.
        QCOMPARE(lista().ComboBox1->currentIndex(), -1);
        // The summaries: the body's works only.
        QCOMPARE(lista().SommeFonti[0]->text(), QStringLiteral("150"));
        // 1.000 is 100 + 200 + 300 + 400, the costs of A to D; Z's 900 is left out. The 150 above
        // is the own funds of A (100) and C (50).
        QCOMPARE(lista().SommeFonti[9]->text(), QStringLiteral("1.000"));
        QCOMPARE(lista().SommeAnno[9]->text(), QStringLiteral("400"));
        QCOMPARE(lista().TotaliRiepilogo[3]->text(), QStringLiteral("1.000"));

        // From the workspace: all the body's works reloaded first; none at all is refused.
        ws().MnuListaProgettiClick();
        QCOMPARE(m_p.prompts.shown.last().kind, QStringLiteral("exec"));
        QCOMPARE(m_p.prompts.shown.last().title, kTriennale);
        // Only body "001"'s rows go; Z stays in the table, so the refusal shows the emptiness is
        // judged per body.
        QVERIFY(m_p.db()->exec(QStringLiteral("DELETE FROM Progetti WHERE Id_Ente='001'")));
        ws().MnuListaProgettiClick();
        QCOMPARE(m_p.prompts.messages().last(), QStringLiteral("Archivio vuoto"));
    }

    // Each item of each tab: the works listed, the header that names them, the count.
    void filters_data() {
        // Each row gives the tab index, the item index within that tab, the expected header and
        // the expected names.
        QTest::addColumn<int>("scheda");
        QTest::addColumn<int>("voce");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("works");
        const QString l = QStringLiteral("Lista dei progetti");
        QTest::newRow("all") << 0 << 0 << l << "A B C D";
        QTest::newRow("own funds") << 0 << 1 << l + " - Fonte di finanziamento: Propria"
                                   << "A C";
        QTest::newRow("assets") << 0 << 9 << l + " - Fonte di finanziamento: Alienazione di beni"
                                << "C";
        QTest::newRow("Agricoltura is sector 2") << 1 << 1 << l + " - Settore di intervento: Agricoltura"
                                                 << "A";
        QTest::newRow("Viabilità is sector 10") << 1 << 9 << l + " - Settore di intervento: Viabilità"
                                                << "B D";
        QTest::newRow("all sectors names all") << 1 << 0 << l << "A B C D";
        QTest::newRow("type 7") << 2 << 7 << l + " - Tipo di opera: Opera nuova"
                                << "B C";
        QTest::newRow("level 4") << 3 << 4 << l + " - Livello di progettazione: Studio fattibilità"
                                 << "D";
        QTest::newRow("level 5") << 3 << 5 << l + " - Livello di progettazione: Stima dei costi"
                                 << "B";
        QTest::newRow("zone with an apostrophe") << 4 << 3 << l + " - Zona di intervento: Sant'Angelo"
                                                 << "B C";
        // D is the only work with a NULL zone; the header then ends with the label and an empty
        // name.
        QTest::newRow("works without a zone") << 4 << 1 << l + " - Zona di intervento: "
                                              << "D";
        QTest::newRow("year 2026") << 5 << 0 << l + " - Anno di riferimento 2026"
                                   << "A C";
        QTest::newRow("year 2028") << 5 << 2 << l + " - Anno di riferimento 2028"
                                   << "D";
    }
    void filters() {
        QFETCH(int, scheda);
        QFETCH(int, voce);
        QFETCH(QString, header);
        QFETCH(QString, works);
        // A filter chosen before on another tab leaves nothing behind.
        scegli(1, 3);
        scegli(scheda, voce);
        QCOMPARE(lista().PnlHeader->text(), header);
        QCOMPARE(nomi(), works);
        QCOMPARE(lista().LblSelezionati->text(),
                 QStringLiteral("Progetti selezionati n. %1").arg(works.split(u' ').size()));
        // No filter changes the caption; only the annual switch does.
        QCOMPARE(lista().windowTitle(), kTriennale);
    }

    void tabsRefillTheFilterBox() {
        lista().PgcLista->setCurrentIndex(4);
        QCOMPARE(lista().ComboBox1->count(), 4); // all, no zone, Centro, Sant'Angelo
        QCOMPARE(lista().ComboBox1->itemText(3), QStringLiteral("Sant'Angelo"));
        QCOMPARE(lista().LblFiltro->text(), QStringLiteral("Zona di intervento"));
        QVERIFY(!lista().TlbListaannuale->isHidden());
        lista().PgcLista->setCurrentIndex(5);
        // Switching to the year tab already lists year 2026's works, yet the header stays plain;
        // the year reaches the header only through ComboBox1Change, as the "year 2026" row of
        // filters shows.
        QCOMPARE(nomi(), QStringLiteral("A C"));
        QCOMPARE(lista().PnlHeader->text(), QStringLiteral("Lista dei progetti"));
        QCOMPARE(lista().ComboBox1->itemText(2), QStringLiteral("Anno 2028"));
        // The annual-list button is hidden on the year tab, shown on the zone tab.
        QVERIFY(lista().TlbListaannuale->isHidden());
        lista().PgcLista->setCurrentIndex(3);
        QCOMPARE(lista().ComboBox1->itemText(5), QStringLiteral("Stima dei costi"));
        // Moving on to the level tab lists every work again, so the year tab's implicit filter
        // does not carry over.
        QCOMPARE(nomi(), QStringLiteral("A B C D"));
    }

    // The switch lists the annual list on every view and says so in the caption and the count, while the
    // summaries keep counting every work; the programme's lists are not touched.
    void annualSwitch() {
        lista().TlbListaannualeClick();
        // The button names the list it would switch to, not the one shown.
        QCOMPARE(lista().TlbListaannuale->text(), QStringLiteral("Programma triennale"));
        QCOMPARE(lista().windowTitle(), kAnnuale);
        QCOMPARE(nomi(), QStringLiteral("A C"));
        QCOMPARE(lista().LblSelezionati->text(), QStringLiteral("Progetti selezionati n. 2"));
        scegli(0, 3);
        QCOMPARE(nomi(), QString());
        QCOMPARE(lista().LblSelezionati->text(), QStringLiteral("Progetti selezionati n. 0"));
        // 600 is the region amounts of B (200) and D (400), neither in the annual list, so the
        // summaries ignore the switch.
        QCOMPARE(lista().SommeFonti[2]->text(), QStringLiteral("600"));
        // Year 2027 has only B, which is outside the annual list, so nothing is listed.
        scegli(5, 1);
        QCOMPARE(nomi(), QString());
        scegli(0, 0);
        QCOMPARE(nomi(), QStringLiteral("A C"));

        // What the window prints is what it lists...
        lista().Listabreve1Click();
        QCOMPARE(m_p.laser->lastJob().title, QStringLiteral("Lista dei progetti"));
        QCOMPARE(stampate(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
        // ... and the programme's own lists still list every work of the body.
        QVERIFY(!m_p.app->FrmModuloDati->QPrnProgetti.isOpen() ||
                m_p.app->FrmModuloDati->QPrnProgetti.filter().isEmpty());
        // Confirms the single question the programme's brief list asks before printing.
        m_p.prompts.questionAnswers = {true};
        QVERIFY(tolvproject::ListeProgetti(ws().stampe())
                    .MnuListaBreveClick(tolvproject::ListaPriorita::Generale));
        // Four rows, A to D: the programme's list ignores the window's annual switch.
        QCOMPARE(stampate().size(), 4);

        // Printing the programme's list leaves the window's own selection and count as they were.
        QCOMPARE(lista().LblSelezionati->text(), QStringLiteral("Progetti selezionati n. 2"));
        lista().TlbListaannualeClick();
        QCOMPARE(lista().windowTitle(), kTriennale);
        QCOMPARE(lista().LblSelezionati->text(), QStringLiteral("Progetti selezionati n. 4"));
    }

    // The body's row cannot be read while another program holds the year: the switch says so, and the
    // caption keeps the body's name.
    void annualSwitchOnAHeldYear() {
        // A short busy timeout makes the locked read fail quickly instead of waiting on the other
        // connection.
        m_p.app->annoAperto().connection()->setBusyTimeout(20);
        auto altro = m_p.db();
        // A second connection takes SQLite's exclusive lock, so the open year's connection cannot
        // read the body's row.
        QVERIFY(altro->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        lista().TlbListaannualeClick();
        // Released right after the click, so cleanup can close the year normally.
        QVERIFY(altro->exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(m_p.prompts.messages().size(), 1);
        QCOMPARE(m_p.prompts.shown.last().title, QStringLiteral("Errore"));
        // The switch still takes effect and the caption keeps the body's name despite the failed
        // read.
        QCOMPARE(lista().windowTitle(), kAnnuale);
    }

    // A double click opens the card on the work listed, to look at it; on an empty list it says so.
    void theCard() {
        // Sector 10 lists B then D; moving to row 1 selects D.
        scegli(1, 9);
        QVERIFY(lista().QPrnProgetti.moveTo(1));
        lista().mostrascheda();
        tolvproject::TFrmScheda& card = *m_p.app->FrmScheda;
        QVERIFY(card.isVisible());
        QCOMPARE(card.modalita(), tolvproject::TFrmScheda::Modalita::Consultazione);
        // The data module's query is positioned on the chosen work, which is how the card finds
        // what to show.
        QCOMPARE(m_p.app->FrmModuloDati->QrProgetti.asString(u"Denominazione"), QStringLiteral("D"));
        card.hide();

        // This sector item lists none of the seeded works, so there is no current row to open.
        scegli(1, 4);
        // The window must be shown so the grid's viewport receives the double click.
        lista().show();
        QTest::mouseDClick(lista().Griglie[1]->viewport(), Qt::LeftButton);
        QCOMPARE(m_p.app->FrmMessaggio->TestoMessaggio(),
                 QStringLiteral("\n\r\n\rNon è stato selezionato alcun progetto"));
        QVERIFY(!card.isVisible());
    }

    // "Lista completa": the section cover named by the item chosen, then the full list of the works
    // listed, headed by the header, without total; the counter counts the cover only.
    void fullListOfTheWorksListed() {
        scegli(4, 3);
        // Starting at 5 makes the single step taken for the cover visible at the end.
        ws().Stampa.ContaPagine = 5;
        lista().Listacompleta1Click();
        const RecordedJob& job = m_p.laser->lastJob();
        QCOMPARE(job.title, QStringLiteral("Lista dei progetti - Zona di intervento: Sant'Angelo"));
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QCOMPARE(job.pages.size(), 2);
        // The cover names the zone chosen, Sant'Angelo, the item picked by scegli(4, 3).
        QVERIFY(job.pages[0].text(QStringLiteral("Elenco per priorità generale   Sant'Angelo")));
        QVERIFY(job.pages[1].text(QStringLiteral("Lista dei progetti - Zona di intervento: Sant'Angelo")));
        QVERIFY(job.pages[1].text(QStringLiteral("B")) && job.pages[1].text(QStringLiteral("C")));
        // A is in the Centro zone, so it must not appear among the rows printed for Sant'Angelo.
        QVERIFY(!job.pages[1].text(QStringLiteral("A")));
        QVERIFY(!job.pages[1].text(QStringLiteral(
            "SPESA COMPLESSIVA PREVISTA PER LA REALIZZAZIONE DELL'INTERO PROGRAMMA DELLE OPERE PUBBLICHE")));
        QCOMPARE(ws().Stampa.ContaPagine, 6);
    }
};

QTEST_MAIN(TestListaOpere)
#include "tst_listaopere.moc"
