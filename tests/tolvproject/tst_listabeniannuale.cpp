/*
 * Tests the printed list of assets to be sold and the annual list of works, as ListaBeniAnnuale
 * prints them through the workspace's print services. Each test starts from a fresh programme made
 * by init(), inserts works and assets before calling open(), queues the prompt answers, and
 * triggers a menu handler or a Print call. It then reads the laser printer's recorded job: the
 * pages, where each text lands in page units, and the index page that indice() returns for a
 * section's cover. Sections 145 and 143 are checked for the assets list and the annual list.
 * ContaPagine is checked as the running page count left in the workspace's report state.
 */
#include "paginelista.h"
#include "platform/fonts.h"
#include "programmafixture.h"
#include "shared/benialieni.h"
#include "shared/formato.h"
#include "support/strictwarnings.h"
#include "tolvproject/reports/listabeniannuale.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using paginelista::colonna;
using paginelista::numeri;
using tolvproject::Inizio;
using tolvproject::ListaBeniAnnuale;

namespace {

// Printed once, on the last page only, as the label of the annual total. It shares the names'
// column at x 550, so annualTotal removes it before comparing the names.
const QString kTotale = QStringLiteral("SPESA COMPLESSIVA PER GLI INTERVENTI DA REALIZZARE NEL I° ANNO");

} // namespace

// The list of the assets to be sold and the annual list: their sections, pages and menu entries.
class TestListaBeniAnnuale : public QObject {
    Q_OBJECT

    ProgrammaDiProva m_p;

    tolvproject::TFrmArchivio& ws() { return *m_p.app->FrmArchivio; }
    tolvproject::ReportState& stato() { return ws().Stampa; }
    // A new ListaBeniAnnuale is built over the workspace's Stampe on each call.
    ListaBeniAnnuale liste() { return ListaBeniAnnuale(ws().stampe()); }
    int indice(int id) { return m_p.indice(id); }
    // Every asset inserted here has value 250 and the title "piena proprietà". The body defaults
    // to "001", the body whose lists are printed.
    int bene(const QString& nome, int idProgetto, const QString& ente = QStringLiteral("001")) {
        return m_p.inserisci(QStringLiteral("Beni_Alienare"), {{"Id_Ente", ente},
                                                               {"Id_Progetto", idProgetto},
                                                               {"Denominazione", nome},
                                                               {"Titolo", "piena proprietà"},
                                                               {"Valore_Stimato", 250}});
    }
    // "Stampa completa" of the assets, confirmed, starting after page `dopo`.
    bool stampaBeni(const QString& dopo = QStringLiteral("0")) {
        // The question before printing is answered yes, and the input prompt with the page after
        // which the section starts. "0" makes the cover page 1, and "10" makes it page 11.
        m_p.prompts.questionAnswers = {true};
        m_p.prompts.inputAnswers = {dopo};
        return liste().MnuListaBeniAlienareCompletaClick();
    }
    bool stampaAnnuale() {
        m_p.prompts.questionAnswers = {true};
        m_p.prompts.inputAnswers = {QStringLiteral("0")};
        return liste().MnuProgettiRealizzareAnnoIncorsoCompletaClick();
    }

private Q_SLOTS:
    // Installed once, before any test measures where a text lands.
    void initTestCase() { platform::installFontSubstitutes(); }
    void init() {
        failOnDataWarnings();
        // Made before each test's inserts. Each test calls open() itself after its data is in
        // place.
        m_p.make();
    }
    void cleanup() { m_p.close(); }

    // Seven assets to a page, numbered on through the pages; no page of headings alone; none, nothing.
    void assetsPages_data() {
        // None prints nothing. Seven fill one page. The eighth starts a second page.
        QTest::addColumn<int>("beni");
        QTest::addColumn<QList<int>>("perPagina");
        QTest::newRow("none") << 0 << QList<int>{};
        QTest::newRow("7") << 7 << QList<int>{7};
        QTest::newRow("8") << 8 << QList<int>{7, 1};
    }
    void assetsPages() {
        QFETCH(int, beni);
        QFETCH(QList<int>, perPagina);
        const int opera = m_p.lavoro(QStringLiteral("Scuola"));
        for (int i = 1; i <= beni; ++i)
            bene(QStringLiteral("Bene %1").arg(i), opera);
        // Belongs to body "002". It is inserted in every row and must never reach the printed
        // list.
        bene(QStringLiteral("Bene di un altro ente"), 0, QStringLiteral("002"));
        m_p.open();

        // The handler reports success only when there was at least one asset to print.
        QCOMPARE(stampaBeni(), beni > 0);
        if (beni == 0) {
            // With no assets there is no job, only the message. The index keeps 0 for the section.
            QVERIFY(m_p.laser->jobs.isEmpty());
            QCOMPARE(m_p.prompts.messages(),
                     QStringList{QStringLiteral("Non ci sono beni da alienare da stampare")});
            QCOMPARE(indice(145), 0);
            return;
        }
        const RecordedJob& job = m_p.laser->lastJob();
        QCOMPARE(job.title, QStringLiteral("Lista beni da alienare"));
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        // One cover page plus one page per list page. For 8 assets that is 1 + 2 = 3 pages.
        QCOMPARE(job.pages.size(), 1 + perPagina.size());
        QVERIFY(job.pages[0].text(QStringLiteral("Lista dei beni da alienare")));
        int numero = 0;
        // Row numbers go on through the pages. For 8 assets, page 2 shows 1 to 7 and page 3 shows
        // 8.
        for (int i = 0; i < perPagina.size(); ++i) {
            const RecordedPage& pagina = job.pages[i + 1];
            QStringList attesi;
            for (int k = 0; k < perPagina[i]; ++k)
                attesi.append(QString::number(++numero));
            QCOMPARE(numeri(pagina), attesi);
            // The cover is page 1 after "0", so list page i is numbered i + 2.
            QVERIFY(pagina.text(QStringLiteral("pagina %1").arg(i + 2)));
            QVERIFY(pagina.text(QStringLiteral("Lista dei beni da alienare")));
        }
        // The column at x 820 holds the assets' names across all pages.
        QVERIFY(!colonna(job.pages, 820).contains(QStringLiteral("Bene di un altro ente")));
        QCOMPARE(indice(145), 1);
        // The running page count ends equal to the pages printed.
        QCOMPARE(stato().ContaPagine, job.pages.size());
    }

    // The assets dialog leaves the data module's assets query on one work: the list still reads every
    // asset of the body, the one just renamed included. The page before the first given as 10, the
    // index marks the cover as page 11 and the list begins at 12.
    void assetsAfterTheAssetsDialog() {
        const int a = m_p.lavoro(QStringLiteral("Scuola"));
        const int b = m_p.lavoro(QStringLiteral("Palestra"));
        bene(QStringLiteral("Casa colonica"), a);
        bene(QStringLiteral("Ex macello"), b);
        bene(QStringLiteral("Magazzino"), b);
        bene(QStringLiteral("Bene di un altro ente"), 0, QStringLiteral("002"));
        m_p.open();
        shared::TFrmBeniAlieni& dialogo = *m_p.app->FrmBeniAlieni;
        bool rinominato = false;
        // Mostra runs the dialog through the prompts. There the current asset of the dialog's
        // query is renamed and saved, while QrAlieni stays on work a.
        m_p.prompts.onExec = [&](QDialog&) {
            rinominato =
                m_p.app->FrmModuloDati->QrAlieni.setValue(u"Denominazione", QStringLiteral("Casale")) &&
                dialogo.Salva();
            return int(QDialog::Accepted);
        };
        shared::TFrmBeniAlieni::Lavoro lavoro;
        lavoro.idProgetto = a;
        lavoro.annoAperto = 2026;
        dialogo.Mostra(lavoro);
        QVERIFY(rinominato);
        // QrAlieni is left with the dialog's own SQL. The list must therefore read the body's
        // assets with a query of its own to find all three.
        QCOMPARE(m_p.app->FrmModuloDati->QrAlieni.sql(), dialogo.sqlAlieni());

        QVERIFY(stampaBeni(QStringLiteral("10")));
        const RecordedJob& job = m_p.laser->lastJob();
        // Every asset of body 001 is listed, the renamed one under its new name, and the other
        // body's asset is left out.
        QCOMPARE(colonna(job.pages, 820), (QStringList{"Casale", "Ex macello", "Magazzino"}));
        // "10" given as the page before: cover 11, first list page 12, running count 12.
        QCOMPARE(indice(145), 11);
        QVERIFY(job.pages[1].text(QStringLiteral("pagina 12")));
        QCOMPARE(stato().ContaPagine, 12);
    }

    // A name that wraps: the other texts keep their places at the top of the row.
    void assetRow() {
        const int opera = m_p.lavoro(QStringLiteral("Scuola"));
        m_p.inserisci(
            QStringLiteral("Beni_Alienare"),
            {{"Id_Ente", "001"},
             {"Id_Progetto", opera},
             {"Denominazione", QStringLiteral("Fabbricato rurale con annessa corte e terreno agricolo "
                                              "in località Case Sparse di Valfiorita")},
             {"Titolo", "piena proprietà"},
             {"Rilevanza", "storico-artistica"},
             {"Anno", 2027},
             {"Valore_Stimato", 1234},
             {"Sezione1", "A"},
             {"Foglio1", "12"},
             {"Particella1", "345"},
             {"Sub1", "6"}});
        m_p.open();
        QVERIFY(stampaBeni());
        const RecordedPage& p = m_p.laser->lastJob().pages[1];
        const QStringList nome = colonna({p}, 820);
        // The long name wraps onto at least two lines, and the first starts at the row's top,
        // 1500.
        QVERIFY(nome.size() >= 2);
        QCOMPARE(p.text(nome[0])->top(), 1500);
        // The cadastral text wrapped in its column from the row's top, like the name.
        const QStringList catasto = colonna({p}, 5560);
        QCOMPARE(catasto.join(u' '), QStringLiteral("Sez. A - fogl. 12 - part. 345 - sub. 6"));
        QCOMPARE(p.text(catasto[0])->top(), 1500);
        for (const QString& riga : catasto)
            QVERIFY(p.text(riga)->right() <= 6640);
        QCOMPARE(numeri(p), QStringList{QStringLiteral("1")});
        // The row number sits at 1600, below the row's top.
        QCOMPARE(p.text(QStringLiteral("1"))->top(), 1600);
        // The first row's amounts one device pixel below their line.
        QCOMPARE(p.text(QStringLiteral("piena proprietà"))->left(), 2960);
        QCOMPARE(p.text(QStringLiteral("piena proprietà"))->top(), 1571);
        QCOMPARE(p.text(QStringLiteral("storico-artistica"))->top(), 1571);
        const Drawn* valore = p.text(QStringLiteral("   1.234"));
        QVERIFY(valore);
        QCOMPARE(valore->top(), 1571);
        // The value is right-aligned at 5310 and the year centred on 4660, each within one unit.
        QVERIFY(qAbs(valore->rect.right() - 5310) <= 1);
        QVERIFY(qAbs(p.text(QStringLiteral("2027"))->rect.center().x() - 4660) <= 1);
    }

    // The annual total goes in the slot after the last row: the sum of the body's annual works.
    void annualTotal_data() {
        // Each work takes a 450-unit slot from 1400, and the total takes the next slot. Six works
        // put it at 1400 + 2700 = 4100 on page one. Seven fill the page, so the total opens a
        // second page at 1400.
        QTest::addColumn<int>("opere");
        QTest::addColumn<int>("pagineLista");
        QTest::addColumn<int>("cimaTotale");
        QTest::newRow("none") << 0 << 1 << 1400;
        QTest::newRow("3") << 3 << 1 << 1400 + 3 * 450;
        QTest::newRow("6") << 6 << 1 << 1400 + 6 * 450;
        QTest::newRow("7") << 7 << 2 << 1400;
    }
    void annualTotal() {
        QFETCH(int, opere);
        QFETCH(int, pagineLista);
        QFETCH(int, cimaTotale);
        for (int i = 1; i <= opere; ++i)
            m_p.lavoro(QStringLiteral("Annuale %1").arg(i),
                       {{"RealizazioneAnnoincorso", "si"}, {"CostoProgetto", 100 * i}});
        // Neither the three-year work nor the other body's annual work may appear in the list or
        // the sum.
        m_p.lavoro(QStringLiteral("Triennale"), {{"CostoProgetto", 5000}});
        m_p.lavoro(QStringLiteral("Di un altro ente"),
                   {{"Id_Ente", "002"}, {"RealizazioneAnnoincorso", "si"}, {"CostoProgetto", 7000}});
        m_p.open();
        QVERIFY(stampaAnnuale());

        const RecordedJob& job = m_p.laser->lastJob();
        QCOMPARE(job.title, QStringLiteral("Lista progetti anno in corso"));
        QCOMPARE(job.pages.size(), 1 + pagineLista);
        QVERIFY(job.pages[0].text(QStringLiteral("Lista annuale degli interventi")));
        QCOMPARE(indice(143), 1);
        QStringList nomi;
        for (int i = 1; i <= opere; ++i)
            nomi.append(QStringLiteral("Annuale %1").arg(i));
        QStringList stampati = colonna(job.pages, 550);
        // The label is printed exactly once, and what is left is the annual works' names in order.
        QCOMPARE(stampati.removeAll(kTotale), 1);
        QCOMPARE(stampati, nomi);

        const RecordedPage& ultima = job.pages.last();
        const Drawn* testo = ultima.text(kTotale);
        QVERIFY(testo);
        // Inside the slot, the label sits 150 below its top and the amount 250 below.
        QCOMPARE(testo->top(), cimaTotale + 150);
        // The sum of 100·i for i = 1..n is 100·n(n+1)/2. For 3 works that is 600, formatted eight
        // wide with no decimals.
        const Drawn* somma = ultima.text(shared::formatN(100.0 * opere * (opere + 1) / 2, 8, 0));
        QVERIFY(somma);
        QCOMPARE(somma->top(), cimaTotale + 250);
        QVERIFY(qAbs(somma->rect.right() - 6440) <= 1);
        // A vertical rule at 5920 spans the total's slot, and a horizontal rule closes it across
        // the page at the slot's bottom.
        QVERIFY(paginelista::linea(ultima, 5920, cimaTotale, 5920, cimaTotale + 450));
        QVERIFY(paginelista::linea(ultima, 500, cimaTotale + 450, 6640, cimaTotale + 450));
        // No page but the last carries the total.
        for (int i = 0; i + 1 < job.pages.size(); ++i)
            QVERIFY(!job.pages[i].text(kTotale));
        QCOMPARE(stato().ContaPagine, job.pages.size());
    }

    // A row of the annual list: official, type and level by their codes, priorities, every source.
    void annualRow() {
        m_p.lavoro(QStringLiteral("Rotatoria"), {{"RealizazioneAnnoincorso", "si"},
                                                 {"Responsabile", "Ing. Mario Rossi"},
                                                 {"TipoProgetto", 9},
                                                 {"LivelloProgetto", 5},
                                                 {"PrioGen", 4},
                                                 {"PrioSet", 2},
                                                 {"PrioCat", 1},
                                                 {"FinProprio", "si"},
                                                 {"FinCEE", "si"},
                                                 {"FinAlieni", "si"},
                                                 {"CostoProgetto", 1234}});
        m_p.open();
        QVERIFY(stampaAnnuale());
        const RecordedPage& p = m_p.laser->lastJob().pages[1];
        QVERIFY(p.text(QStringLiteral("Responsabile del procedimento")));
        QCOMPARE(p.text(QStringLiteral("Rotatoria"))->top(), 1500);
        QCOMPARE(p.text(QStringLiteral("Ing. Mario Rossi"))->left(), 1960);
        // The official goes on the row's second line, at 1600, beside the name on the first.
        QCOMPARE(p.text(QStringLiteral("Ing. Mario Rossi"))->top(), 1600);
        QCOMPARE(p.text(QStringLiteral("Stima dei costi"))->left(), 3990);
        QCOMPARE(colonna({p}, 3370), QStringList{}); // type 9 has no text
        // One line for each source ticked, in the order Propria, U.E., Alienazione immobili. The
        // third line is 200 below the first at 1450.
        QCOMPARE(colonna({p}, 5070), (QStringList{"Propria", "U.E.", "Alienazione immobili"}));
        QCOMPARE(p.text(QStringLiteral("Alienazione immobili"))->top(), 1450 + 200);
        const Drawn* gen = p.text(QStringLiteral("Gen."));
        // The priority labels stack from 1450: Gen. first and Cat. at 1650. Gen. and Set. are
        // right-aligned together.
        QCOMPARE(gen->top(), 1450);
        QCOMPARE(p.text(QStringLiteral("Cat."))->top(), 1650);
        QVERIFY(qAbs(gen->rect.right() - p.text(QStringLiteral("Set."))->rect.right()) <= 1);
        const Drawn* costo = p.text(QStringLiteral("   1.234"));
        // The cost is right-aligned at 6440, the same edge as the annual total.
        QCOMPARE(costo->top(), 1550);
        QVERIFY(qAbs(costo->rect.right() - 6440) <= 1);
    }

    // The brief lists: the body's works funded by the sale of assets, or of the annual list.
    void briefLists_data() {
        QTest::addColumn<bool>("beni");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QStringList>("nomi");
        QTest::newRow("assets") << true << "LISTA DEI BENI DA ALIENARE"
                                << QStringList{"Alienazione", "Tutte"};
        QTest::newRow("annual") << false << "LISTA DEI BENI DA REALIZZARE NELL'ANNO IN CORSO"
                                << QStringList{"Annuale", "Tutte"};
    }
    void briefLists() {
        QFETCH(bool, beni);
        QFETCH(QString, titolo);
        QFETCH(QStringList, nomi);
        // Four works of body 001 cover every mix of the two flags. Each list must print its two
        // works in insertion order, and never the other body's.
        m_p.lavoro(QStringLiteral("Alienazione"), {{"FinAlieni", "si"}});
        m_p.lavoro(QStringLiteral("Annuale"), {{"RealizazioneAnnoincorso", "si"}});
        m_p.lavoro(QStringLiteral("Nessuna"));
        m_p.lavoro(QStringLiteral("Tutte"), {{"FinAlieni", "si"}, {"RealizazioneAnnoincorso", "si"}});
        m_p.lavoro(QStringLiteral("Di un altro ente"),
                   {{"Id_Ente", "002"}, {"FinAlieni", "si"}, {"RealizazioneAnnoincorso", "si"}});
        m_p.open();
        m_p.prompts.questionAnswers = {true};
        QVERIFY(beni ? liste().MnuListabeniAlienareBreveClick()
                     : liste().MnuProgettiRealizzareAnnoIncorsoBreveClick());
        const RecordedJob& job = m_p.laser->lastJob();
        QCOMPARE(job.title, titolo);
        QCOMPARE(job.orientation, QPageLayout::Portrait);
        QStringList stampati;
        // Only texts at x 330 below 800 are names of works, so headings are filtered out.
        for (const Drawn& d : job.pages[0].items)
            if (d.kind == Drawn::Kind::Text && d.left() == 330 && d.top() > 800)
                stampati.append(d.text);
        QCOMPARE(stampati, nomi);
    }

    // The whole programme's use: each section onto the running job, a new page only when it prints,
    // marking its cover's page, the pages printed given back.
    void sectionsInARunningJob() {
        m_p.lavoro(QStringLiteral("Annuale"), {{"RealizazioneAnnoincorso", "si"}});
        m_p.open();
        tolvproject::Stampe& s = ws().stampe();
        int beniVuoti = -1, annuale = 0, beni = 0;
        QVERIFY(s.run([&] {
            s.beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            s.PrnCopertina();
            // The sections number their pages on from the running count, here 1 for the cover.
            stato().ContaPagine = 1;
            // With no assets yet, the section prints nothing, starts no page and returns 0.
            beniVuoti = liste().PrintListaBeniAlienareCompleta(Inizio::NuovaPagina);
            annuale = liste().PrintProgettiRealizzareAnnoIncorsoCompleta(Inizio::NuovaPagina);
            // An asset inserted during the job is read by the next run of the section.
            bene(QStringLiteral("Casa"), 1);
            beni = liste().PrintListaBeniAlienareCompleta(Inizio::NuovaPagina);
            QVERIFY(s.endJob());
        }));
        QCOMPARE(beniVuoti, 0);
        QCOMPARE(annuale, 2);
        QCOMPARE(beni, 2);
        const RecordedJob& job = m_p.laser->lastJob();
        // Cover, then the annual list's cover and one page, then the assets list's cover and one
        // page: 5 pages. The two covers are indexed as pages 2 and 4.
        QCOMPARE(job.pages.size(), 5);
        QCOMPARE(indice(143), 2);
        QCOMPARE(indice(145), 4);
        QVERIFY(job.pages[1].text(QStringLiteral("Lista annuale degli interventi")));
        QVERIFY(job.pages[2].text(QStringLiteral("pagina 3")));
        QVERIFY(job.pages[3].text(QStringLiteral("Lista dei beni da alienare")));
        QVERIFY(job.pages[4].text(QStringLiteral("pagina 5")));
        QCOMPARE(stato().ContaPagine, 5);
    }

    // The workspace's entries, after the project lists' and before the project forms', each asking its
    // question first; "No" prints nothing.
    void menuEntries() {
        m_p.lavoro(QStringLiteral("Scuola"));
        m_p.open();
        const QList<std::tuple<QAction*, QString, QString>> voci{
            {ws().MnuListabeniAlienareCompleta, "Lista beni da alienare",
             "Vuoi stampare la lista dei beni da alienare ?"},
            {ws().MnuListabeniAlienareBreve, "Lista beni da alienare",
             "Vuoi stampare la lista dei beni da alienare ?"},
            {ws().MnuProgettiRealizzareAnnoIncorsoCompleta, "Lista annuale",
             "Vuoi stampare la lista annuale ?"},
            {ws().MnuProgettiRealizzareAnnoIncorsoBreve, "Lista annuale",
             "Vuoi stampare la lista annuale ?"}};
        // With an asset present, the empty-list message cannot be what stops a print.
        bene(QStringLiteral("Casa"), 1);
        for (const auto& [azione, menu, domanda] : voci) {
            QCOMPARE(qobject_cast<QMenu*>(azione->parent())->title(), menu);
            m_p.prompts.shown.clear();
            azione->trigger();
            // Each entry shows exactly one prompt, its question. With no answer queued, no job is
            // printed.
            QCOMPARE(m_p.prompts.shown.size(), 1);
            QCOMPARE(m_p.prompts.shown[0].title, QStringLiteral("Messaggio"));
            QCOMPARE(m_p.prompts.shown[0].text, domanda);
        }
        QVERIFY(m_p.laser->jobs.isEmpty());
        QCOMPARE(ws().MnuListabeniAlienareCompleta->text(), QStringLiteral("Stampa completa"));
        QCOMPARE(ws().MnuProgettiRealizzareAnnoIncorsoBreve->text(), QStringLiteral("Stampa breve"));

        QMenu* stampe = qobject_cast<QMenu*>(ws().Listaselezionata1->parent());
        QStringList titoli;
        for (QAction* a : stampe->actions())
            if (!a->isSeparator())
                titoli.append(a->text());
        // Separators are skipped, and the five entries are checked in order from "Lista
        // selezionata".
        const qsizetype selezionata = titoli.indexOf(QStringLiteral("Lista selezionata"));
        QCOMPARE(titoli.mid(selezionata, 5),
                 (QStringList{"Lista selezionata", "Lista beni da alienare", "Lista annuale",
                              "Lista riferimento bilancio", "Schede lista annuale"}));
    }
};

QTEST_MAIN(TestListaBeniAnnuale)
#include "tst_listabeniannuale.moc"
