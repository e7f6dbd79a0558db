#include "platform/fonts.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "priofixture.h"
#include "programmafixture.h"
#include "shared/codetables.h"
#include "support/environment.h"
#include "support/pdftools.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/reports/listeprogetti.h"
#include "tolvproject/reports/stampe.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using tolvproject::ListaPriorita;
using tolvproject::ListeProgetti;

namespace {

// The body's works: name, sector, category, PrioGen, PrioSet, PrioCat. By sector (then PrioSet) they go
// B E A C D, by category (then PrioCat) E B A C D.
const char* const kLavori = "A 6 33 1 1 1; B 4 20 2 1 1; C 6 33 3 2 2; D 10 74 4 1 1; E 4 19 5 2 1";
const QString kLongName = QStringLiteral(
    "Lavori di adeguamento sismico, impiantistico e funzionale della scuola media statale Giovanni Pascoli "
    "di via Roma, con la sistemazione delle aree esterne e dei parcheggi");

// The texts of the pages' bodies that start at x (device pixels of a 600 dpi printer = layout units), in
// order; `bottom` is the body box's (landscape 4550, portrait 6560).
QStringList textsAt(const QList<RecordedPage>& pages, int x, int bottom = 4550) {
    QStringList out;
    for (const RecordedPage& p : pages)
        for (const Drawn& d : p.items)
            if (d.kind == Drawn::Kind::Text && d.left() == x && d.top() > 800 && d.top() < bottom)
                out.append(d.text);
    return out;
}

} // namespace

// The project lists of the printed programme: the priority sections, the brief lists and the selected
// list, read from the body's works through the report's own queries.
class TestListeProgetti : public QObject {
    Q_OBJECT

    ProgrammaDiProva m_p;

    tolvproject::TFrmArchivio& ws() { return *m_p.app->FrmArchivio; }
    tolvproject::ReportState& stato() { return ws().Stampa; }
    ListeProgetti liste() { return ListeProgetti(ws().stampe()); }
    std::shared_ptr<data::Connection> db() { return m_p.db(); }

    // The body's works replaced by `count` of the same sector, named "Opera n".
    void fill(int count, const QString& name = {}) {
        auto c = db();
        QVERIFY(c->exec(QStringLiteral("DELETE FROM Progetti WHERE Id_Ente='001'")));
        for (int i = 1; i <= count; ++i)
            QVERIFY(c->exec(QStringLiteral("INSERT INTO Progetti (Id_Ente, Denominazione, Id_Settore, "
                                           "Id_SubSettore, PrioGen, PrioSet, PrioCat, LivelloProgetto, "
                                           "CostoProgetto) VALUES ('001', :n, 10, 74, :p, :p, :p, 1, 10)"),
                            {{"n", name.isEmpty() ? QStringLiteral("Opera %1").arg(i) : name}, {"p", i}}));
    }
    int indice(int id) {
        return db()
            ->scalar(QStringLiteral("SELECT Indice FROM SubSettori WHERE Id_SubSettore=:i"), {{"i", id}})
            .toInt();
    }

private Q_SLOTS:
    void initTestCase() { platform::installFontSubstitutes(); }

    void init() {
        failOnDataWarnings();
        m_p.make();
        auto c = db();
        priofixture::inserisci(*c, QString::fromLatin1(kLavori));
        // Another body's work in the same folder, first in every order and with a large cost.
        priofixture::inserisci(*c, QStringLiteral("Z 4 19 1 1 1"), QStringLiteral("002"));
        QVERIFY(c->exec(QStringLiteral(
            "UPDATE Progetti SET CostoProgetto = CASE Denominazione WHEN 'A' THEN 100 WHEN 'B' THEN 200 "
            "WHEN 'C' THEN 300 WHEN 'D' THEN 400 WHEN 'E' THEN 500 ELSE 9000 END")));
        m_p.open();
    }
    void cleanup() { m_p.close(); }

    // "Stampa completa": the index mark of the section's row, the cover, then the body's works in the
    // list's order, closed by the body's total, which is the sum of the rows.
    void prioritySections_data() {
        QTest::addColumn<ListaPriorita>("lista");
        QTest::addColumn<int>("sezione");
        QTest::addColumn<QString>("copertina");
        QTest::addColumn<QStringList>("ordine");
        QTest::newRow("general") << ListaPriorita::Generale << 140 << "Elenco per priorità generale"
                                 << QStringList{"A", "B", "C", "D", "E"};
        QTest::newRow("sector") << ListaPriorita::Settore << 141 << "Elenco per priorità di settore"
                                << QStringList{"B", "E", "A", "C", "D"};
        QTest::newRow("category") << ListaPriorita::Categoria << 142 << "Elenco per priorità di categoria"
                                  << QStringList{"E", "B", "A", "C", "D"};
    }
    void prioritySections() {
        QFETCH(ListaPriorita, lista);
        QFETCH(int, sezione);
        QFETCH(QString, copertina);
        QFETCH(QStringList, ordine);
        m_p.prompts.questionAnswers = {true};
        m_p.prompts.inputAnswers = {QStringLiteral("10")};
        QVERIFY(liste().MnuListaCompletaClick(lista));

        QCOMPARE(m_p.prompts.shown[0].title, QStringLiteral("Messaggio"));
        QCOMPARE(m_p.prompts.shown[1].title, QStringLiteral("Numerazione pagine da stampare"));
        QCOMPARE(m_p.laser->jobs.size(), 1);
        const RecordedJob& job = m_p.laser->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QCOMPARE(job.pages.size(), 2);
        QVERIFY(job.pages[0].text(copertina));
        // The index gives the cover's page; the counter ends on the last label printed.
        QCOMPARE(indice(sezione), 11);
        QCOMPARE(stato().ContaPagine, 12);
        QCOMPARE(stato().TitoloSezione, copertina);

        const RecordedPage& list = job.pages[1];
        const QString titolo =
            db()->scalar(QStringLiteral("SELECT Denominazione FROM SubSettori WHERE Id_SubSettore=:i"),
                         {{"i", sezione}})
                .toString();
        QVERIFY(!titolo.isEmpty());
        QVERIFY(list.text(titolo));
        QCOMPARE(textsAt({list}, 1960), ordine);
        QVERIFY(list.text(QStringLiteral("   1.500")));
        // The list's page is labelled from the answer, like the cover's mark: 11 the cover, 12 the list.
        QVERIFY(list.text(QStringLiteral("pagina 12")));
        QCOMPARE(job.title, copertina);
    }

    // "Stampa breve": a portrait job of its own, twenty works a page, numbered on, its pages from 1.
    void briefListPagination_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("20") << 20 << 1;
        QTest::newRow("21") << 21 << 2;
        QTest::newRow("45") << 45 << 3;
    }
    void briefListPagination() {
        QFETCH(int, count);
        QFETCH(int, pages);
        fill(count);
        stato().ContaPagine = 7;
        m_p.prompts.questionAnswers = {true};
        QVERIFY(liste().MnuListaBreveClick(ListaPriorita::Generale));
        const RecordedJob& job = m_p.laser->lastJob();
        QCOMPARE(job.title, QStringLiteral("LISTA IN ORDINE DI PRIORITA' GENERALE"));
        QCOMPARE(job.orientation, QPageLayout::Portrait);
        QCOMPARE(job.pages.size(), pages);
        QCOMPARE(stato().ContaPagine, pages);
        QStringList numbers, expected;
        for (int i = 1; i <= count; ++i)
            expected.append(QString::number(i));
        for (int p = 0; p < pages; ++p) {
            QVERIFY(job.pages[p].text(QStringLiteral("pagina %1").arg(p + 1)));
            for (const Drawn& d : job.pages[p].items)
                if (d.kind == Drawn::Kind::Text && d.left() < 300 && d.top() >= 850 && d.top() < 6560)
                    numbers.append(d.text);
        }
        QCOMPARE(numbers, expected);
        QCOMPARE(textsAt(job.pages, 330, 6560).size(), count);
        QVERIFY(!textsAt(job.pages, 330, 6560).contains(QStringLiteral("Z")));
    }

    // No work: a message, and no job at all.
    void emptyBriefListPrintsNothing() {
        fill(0);
        m_p.prompts.questionAnswers = {true};
        QVERIFY(!liste().MnuListaBreveClick(ListaPriorita::Settore));
        QVERIFY(m_p.laser->jobs.isEmpty());
        QCOMPARE(m_p.prompts.messages(), QStringList{QStringLiteral("Non ci sono progetti da stampare")});
    }

    // A name wrapped to three lines moves the level, priorities and amount three lines down, and rows
    // that need the room leave the page before twenty: none runs below the body box.
    void briefRowsGrowWithTheirNames() {
        fill(20, kLongName);
        m_p.prompts.questionAnswers = {true};
        QVERIFY(liste().MnuListaBreveClick(ListaPriorita::Generale));
        const RecordedJob& job = m_p.laser->lastJob();
        QVERIFY(job.pages.size() > 1);
        const RecordedPage& first = job.pages[0];
        QList<const Drawn*> name;
        for (const Drawn& d : first.items)
            if (d.kind == Drawn::Kind::Text && d.left() == 330 && d.top() < 1200)
                name.append(&d);
        QCOMPARE(name.size(), 3);
        QCOMPARE(name[0]->top(), 850);
        const int line = name[1]->top() - name[0]->top();
        QCOMPARE(name[2]->top(), 850 + 2 * line);
        const Drawn* level = first.text(QStringLiteral("Prel."));
        QCOMPARE(level->top(), 850 + 3 * line);
        const Drawn* cost = first.text(QStringLiteral("      10"));
        QCOMPARE(cost->top(), 850 + 3 * line);
        QVERIFY(qAbs(cost->rect.right() - 4500) <= 1);
        // The next row begins under the rule that closes this one.
        QVERIFY(first.text(QStringLiteral("2")));
        QCOMPARE(first.text(QStringLiteral("2"))->top(), 850 + 3 * line + 170);
        for (const RecordedPage& p : job.pages)
            for (const Drawn& d : p.all(Drawn::Kind::Line))
                QVERIFY(d.line.y1() <= 6560 && d.line.y2() <= 6560);
        int rows = 0;
        for (const RecordedPage& p : job.pages)
            rows += textsAt({p}, 330, 6560).size() / 3;
        QCOMPARE(rows, 20);
    }

    // "Lista selezionata": the works of the workspace's list, titled by its node, numbered from page 1.
    void selectedList_data() {
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QStringList>("nomi");
        QTest::newRow("general report") << 0 << "Lista dei progetti" << QStringList{"A", "B", "C", "D", "E"};
        QTest::newRow("sector") << shared::sectorTreeTop(4)->position << "Settore Ambiente"
                                << QStringList{"B", "E"};
        QTest::newRow("category") << shared::sectorTreeLeaf(33)->position
                                  << "Settore Edilizia - Edilizia scolastica" << QStringList{"A", "C"};
    }
    void selectedList() {
        QFETCH(int, posizione);
        QFETCH(QString, titolo);
        QFETCH(QStringList, nomi);
        ws().selezionaNodo(posizione);
        stato().ContaPagine = 9;
        m_p.prompts.questionAnswers = {true};
        ws().Listaselezionata1Click();
        QCOMPARE(m_p.prompts.shown[0].title, QStringLiteral("Attenzione !"));
        QCOMPARE(m_p.prompts.shown[0].text, QStringLiteral("Vuoi stampare le schede selezionate ? "));
        const RecordedJob& job = m_p.laser->lastJob();
        QCOMPARE(job.title, titolo);
        QVERIFY(job.pages[0].text(titolo));
        QCOMPARE(textsAt(job.pages, 330, 6560), nomi);
        QVERIFY(job.pages[0].text(QStringLiteral("pagina 1")));
        QCOMPARE(stato().ContaPagine, 1);

        // A node without works prints nothing.
        ws().selezionaNodo(shared::sectorTreeLeaf(81)->position);
        m_p.prompts.questionAnswers = {true};
        ws().Listaselezionata1Click();
        QCOMPARE(m_p.prompts.messages().last(), QStringLiteral("Non ci sono schede da stamapre"));
        QCOMPARE(m_p.laser->jobs.size(), 1);
    }

    // The workspace's "&Stampe" entries reach their lists: each asks its own question first.
    void menuEntries() {
        const QString gen = QStringLiteral("Vuoi stampare la lista per priorità generale ?");
        const QString set = QStringLiteral("Vuoi stampare la lista per priorità di settore ?");
        const QString cat = QStringLiteral("Vuoi stampare la lista per priorità di categoria ?");
        const QList<std::tuple<QAction*, QString, QString>> voci{
            {ws().MnuListaPrioritaGeneraleCompleta, QStringLiteral("Lista priorità generale"), gen},
            {ws().MnuListaprioritaGeneraleBreve, QStringLiteral("Lista priorità generale"), gen},
            {ws().MnuListaprioritaSettoreCompleta, QStringLiteral("Lista priorità per settore"), set},
            {ws().MnuListaprioritaSettoreBreve, QStringLiteral("Lista priorità per settore"), set},
            {ws().MnuListaprioritaCategoriaCompleta, QStringLiteral("Lista priorità per categoria"), cat},
            {ws().MnuListaprioritaCategoriaBreve, QStringLiteral("Lista priorità per categoria"), cat},
            {ws().Listaselezionata1, QStringLiteral("&Stampe"),
             QStringLiteral("Vuoi stampare le schede selezionate ? ")}};
        for (const auto& [azione, menu, domanda] : voci) {
            QCOMPARE(qobject_cast<QMenu*>(azione->parent())->title(), menu);
            m_p.prompts.shown.clear();
            azione->trigger();
            QCOMPARE(m_p.prompts.shown.size(), 1);
            QCOMPARE(m_p.prompts.shown[0].text, domanda);
        }
        QVERIFY(m_p.laser->jobs.isEmpty());
        QCOMPARE(ws().MnuListaprioritaGeneraleBreve->text(), QStringLiteral("Stampa breve"));
        QCOMPARE(ws().MnuListaprioritaCategoriaCompleta->text(), QStringLiteral("Stampa completa"));
        QCOMPARE(ws().MnuStatistiche->title(), QStringLiteral("Statistiche"));
        QCOMPARE(ws().MnuListaProgetti->text(), QStringLiteral("Lista dei progetti"));
    }

    // "No" to the question, or a page number that is not a whole number: nothing printed or marked.
    void answersThatPrintNothing() {
        m_p.prompts.questionAnswers = {false, false};
        QVERIFY(!liste().MnuListaCompletaClick(ListaPriorita::Generale));
        QVERIFY(!liste().MnuListaBreveClick(ListaPriorita::Generale));
        m_p.prompts.questionAnswers = {true};
        m_p.prompts.inputAnswers = {QStringLiteral("dieci")};
        QVERIFY(!liste().MnuListaCompletaClick(ListaPriorita::Categoria));
        QCOMPARE(m_p.prompts.messages(), QStringList{QStringLiteral("'dieci' non è un valore intero valido")});
        QVERIFY(m_p.laser->jobs.isEmpty());
        QCOMPARE(indice(142), 0);
    }

    // The full list as the PDF printer writes it, read back with pdftotext.
    void fullListOnThePdfPrinter() {
        QTemporaryDir dir;
        auto pdf = std::make_shared<platform::VirtualPdfPrinter>(m_p.prompts);
        pdf->setFolder(dir.path());
        m_p.app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{pdf}, platform::virtualPdfPrinterName()));
        const QString target = dir.filePath(QStringLiteral("lista.pdf"));
        QVERIFY(db()->exec(QStringLiteral("UPDATE Progetti SET Denominazione = 'Rotatoria di Sant''Angelo', "
                                          "FinRegione = 'si', FinCEE = 'si' WHERE Denominazione = 'B'")));
        m_p.prompts.questionAnswers = {true};
        m_p.prompts.inputAnswers = {QStringLiteral("0")};
        m_p.prompts.fileAnswers = {target};
        QVERIFY(liste().MnuListaCompletaClick(ListaPriorita::Generale));

        QCOMPARE(pdfInfo(target).value(QStringLiteral("Pages")), QStringLiteral("2"));
        const QList<PdfWord> words = pdfWords(target);
        auto near = [](qreal have, qreal want) { return qAbs(have - want) <= 3; };
        const QList<PdfWord> head = pdfLine(words, 2, QStringLiteral("ELENCO"), 4);
        QCOMPARE(head.size(), 4);
        QVERIFY(near((head.first().layoutBox().left() + head.last().layoutBox().right()) / 2, 3580));
        const QList<PdfWord> name = pdfLine(words, 2, QStringLiteral("Rotatoria"), 3);
        QCOMPARE(name.size(), 3);
        QCOMPARE(name.last().text, QStringLiteral("Sant'Angelo"));
        QVERIFY(near(name.first().layoutBox().left(), 1960));
        QVERIFY(near(name.first().layoutBox().top(), 1400 + 450 + 50));
        const QList<PdfWord> regione = pdfLine(words, 2, QStringLiteral("Regione"), 1);
        const QList<PdfWord> ue = pdfLine(words, 2, QStringLiteral("U.E."), 1);
        QCOMPARE(regione.size(), 1);
        QCOMPARE(ue.size(), 1);
        QVERIFY(near(regione.first().layoutBox().left(), 5150));
        QVERIFY(near(ue.first().layoutBox().top(), regione.first().layoutBox().top() + 100));
        const QList<PdfWord> total = pdfLine(words, 2, QStringLiteral("1.500"), 1);
        QCOMPARE(total.size(), 1);
        QVERIFY(near(total.first().layoutBox().right(), 6440));
        QCOMPARE(pdfLine(words, 2, QStringLiteral("pagina"), 2).size(), 2);
    }
};

QTEST_MAIN(TestListeProgetti)
#include "tst_listeprogetti.moc"
