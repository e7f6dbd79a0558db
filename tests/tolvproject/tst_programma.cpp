/*
 * Tests the printed programme: the menu entries, the whole programme printed to one PDF, the
 * selection, the index, the certificate and prints that fail or are never saved. Each test gets a
 * fresh fixture `m_p` from `init()`. It writes report texts and works, sets index marks in
 * `SubSettori.Indice`, and only then calls `m_p.open()`. Before triggering a menu action it queues
 * answers on `m_p.prompts` (confirmations, page numbers, save paths). It then reads back what was
 * printed: either a recording printer's jobs and pages, or the PDF words read from the file.
 */
#include "platform/fonts.h"
#include "platform/longtask.h"
#include "platform/pdfprinter.h"
#include "programmafixture.h"
#include "shared/codetables.h"
#include "support/pdftools.h"
#include "support/recordingpresenter.h"
#include "support/strictwarnings.h"
#include "tolvproject/reports/programma.h"
#include "tolvproject/reports/schedetabelle.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using tolvproject::SegniIndice;
using tolvproject::StampaProgramma;
using tolvproject::VoceIndice;

namespace {

// A text of `pages` pages, each one line "Pagina <n>".
QByteArray testoDiPagine(int pages) {
    // An RTF with a Times New Roman font table and one line per page, split by `\page`. For
    // example, `pages` = 3 gives "Pagina 1\par\page Pagina 2\par\page Pagina 3\par}". Any `pages`
    // below 2 gives a single page.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 Pagina 1";
    for (int n = 2; n <= pages; ++n)
        rtf += "\\par\\page Pagina " + QByteArray::number(n);
    return rtf + "\\par}";
}

// Walks the sector tree in order and keeps the last non-leaf node whose text is `settore`. It
// returns the first later leaf of the same `idSettore` whose text is `foglia`. With an empty
// `foglia` it returns that top node itself.
const shared::SectorNode& nodo(const QString& settore, const QString& foglia = {}) {
    const shared::SectorNode* top = nullptr;
    for (const shared::SectorNode& n : shared::sectorTree()) {
        if (!n.isLeaf() && n.text == settore)
            top = &n;
        else if (top && n.isLeaf() && n.idSettore == top->idSettore && n.text == foglia)
            return n;
    }
    if (top && foglia.isEmpty())
        return *top;
    // `qFatal` aborts the run, so the function never falls off its end without a node.
    qFatal("no node %s / %s", qPrintable(settore), qPrintable(foglia));
}

// Anchored at both ends, so it matches only a text that is exactly a page label, such as "pagina
// 12".
const QRegularExpression kEtichetta(QStringLiteral("^pagina (\\d+)$"));

// What each recorded page holds: "C" a section cover (no label), "T<n>" a sheet of a report text and
// "S<n>" a sheet of project forms, labelled n.
QString pagine(const QList<RecordedPage>& pages) {
    // Builds one token per page. The kind comes first: "T" if any text begins with the capitalised
    // "Pagina " written by `testoDiPagine`. "S" wins over that when the forms' title is on the
    // page. "C" is chosen only when the page is neither, has no label and shows the triennium
    // line. The label follows the kind, so a labelled sheet reads like "T12".
    QStringList out;
    for (const RecordedPage& p : pages) {
        QString etichetta, genere = QStringLiteral("?");
        for (const QString& t : p.texts()) {
            if (const auto m = kEtichetta.match(t); m.hasMatch())
                etichetta = m.captured(1);
            if (t.startsWith(QLatin1String("Pagina ")))
                genere = QStringLiteral("T");
        }
        if (p.text(QString::fromUtf8(tolvproject::schede::kTitolo)))
            genere = QStringLiteral("S");
        else if (genere == u'?' && etichetta.isEmpty() &&
                 p.text(QStringLiteral("Triennio di riferimento 2026 - 2028")))
            genere = QStringLiteral("C");
        // An unlabelled cover gives just "C". A page matching none of the kinds keeps "?", so the
        // expected string catches it.
        out.append(genere + etichetta);
    }
    return out.join(QStringLiteral(" | "));
}

} // namespace

// The printed programme: the whole programme as one PDF, the selection, the index and the certificate.
class TestProgramma : public QObject {
    Q_OBJECT

    ProgrammaDiProva m_p;

    // The workspace of the fixture's application; `stampe()` and `stato()` are reached through it,
    // and `stato().ContaPagine` is the page counter the tests set and check.
    tolvproject::TFrmArchivio& ws() { return *m_p.app->FrmArchivio; }
    tolvproject::Stampe& stampe() { return ws().stampe(); }
    tolvproject::ReportState& stato() { return ws().Stampa; }
    // Writes `rtf` as the text of row `id`, at `<2026 folder>/Testo/Rel<id>.RTF`. `mkpath` also
    // succeeds when the folder already exists.
    void testo(int id, const QByteArray& rtf) {
        const QString cartella = m_p.years->yearFolder(2026) + QStringLiteral("/Testo");
        QVERIFY(QDir().mkpath(cartella));
        QFile f(cartella + QStringLiteral("/Rel%1.RTF").arg(id));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    // Indice of every row that has one, "id:page" in id order.
    QString indici() {
        // Reads every row with a positive `Indice`, ordered by `Id_SubSettore`, and formats it as
        // "id:page". For example, after `segna(50, 7)` and a mark 5 on row 139 it returns "50:7
        // 139:5". With no marks it returns an empty string.
        QVector<QVariantList> righe;
        QString errore;
        // A failed read gives its reason, which no expected list matches.
        if (!m_p.db()->rows(QStringLiteral("SELECT Id_SubSettore, Indice FROM SubSettori WHERE Indice > 0 "
                                           "ORDER BY Id_SubSettore"),
                            {}, &righe, &errore))
            return errore;
        QStringList out;
        for (const QVariantList& r : righe)
            out.append(r[0].toString() + u':' + r[1].toString());
        return out.join(u' ');
    }
    // Sets the index mark of row `id` directly in the table, bypassing any print.
    void segna(int id, int pagina) {
        QVERIFY(m_p.db()->exec(QStringLiteral("UPDATE SubSettori SET Indice=:p WHERE Id_SubSettore=:i"),
                               {{"p", pagina}, {"i", id}}));
    }
    // Looks only at the first-level entries of the "&Stampe" menu. Submenu actions are reached
    // through workspace members instead. An unknown text aborts the run.
    QAction* voce(const QString& testo) {
        for (QAction* a : ws().menuBar()->actions())
            if (a->text() == QStringLiteral("&Stampe"))
                for (QAction* v : a->menu()->actions())
                    if (v->text() == testo)
                        return v;
        qFatal("no entry %s", qPrintable(testo));
    }

    // The fixture: the presentation (3 pages), Edilizia with the sector's report (1 page) and three works
    // of "Edilizia scolastica" (with a fourth of another body), Viabilità with one work and no text; a
    // stale mark of an earlier print on the row 50.
    void programma() {
        // The general report's text (the presentation) has three pages.
        testo(shared::GeneralReportId, testoDiPagine(3));
        // Edilizia's sector report has one page.
        testo(nodo(QStringLiteral("Settore Edilizia"), QStringLiteral("Relazione sul settore")).idSubSettore,
              testoDiPagine(1));
        const int scolastica =
            nodo(QStringLiteral("Settore Edilizia"), QStringLiteral("Edilizia scolastica")).idSubSettore;
        // Three works of the fixture's own body in sector 6, category "Edilizia scolastica".
        for (const char* n : {"Scuola media", "Asilo nido", "Palestra"})
            m_p.lavoro(QString::fromUtf8(n), {{"Id_Settore", 6}, {"Id_SubSettore", scolastica}});
        // Same sector and category but body "002". Every whole or partial print must leave this
        // work out.
        m_p.lavoro(QStringLiteral("Scuola di un altro ente"),
                   {{"Id_Ente", "002"}, {"Id_Settore", 6}, {"Id_SubSettore", scolastica}});
        // A work with only the fixture's default fields; it is the one counted under Viabilità.
        m_p.lavoro(QStringLiteral("Strada provinciale"));
        // A mark left from an earlier print. The whole programme must clear it, while failed or
        // partial prints must keep it.
        segna(50, 7);
    }

private Q_SLOTS:
    // Installed once, before any test runs.
    void initTestCase() { platform::installFontSubstitutes(); }
    // `failOnDataWarnings()` runs before `make()`, so warnings raised while building the fixture
    // also fail the test. Each test then starts from a freshly made fixture.
    void init() {
        failOnDataWarnings();
        m_p.make();
    }
    void cleanup() { m_p.close(); }

    // The four entries stand at their places in "&Stampe", before "Imposta stampante".
    void menuEntries() {
        // Only the first seven actions of "&Stampe" are compared, so later entries do not matter.
        // The order of these seven does.
        m_p.open();
        QStringList testi;
        for (QAction* a : ws().menuBar()->actions())
            if (a->text() == QStringLiteral("&Stampe"))
                for (QAction* v : a->menu()->actions().mid(0, 7))
                    testi.append(v->text());
        QCOMPARE(testi, QStringList({"&Tutto il programma", "&Soltanto la selezione",
                                     "Stampa copertina del programma", "Stampa copertina settore",
                                     "Stampa ultimo indice", "Stampa certificato di pubblicazione",
                                     "Imposta stampante"}));
    }

    // The whole programme as one PDF, read back: every page's label is its page number, every index mark
    // is the page that begins its section, the sections come in order, only the body's works, every
    // sector's cover although a selection of one sector was printed just before.
    void wholeProgramme() {
        // Data first, then `open()`.
        programma();
        m_p.open();
        QTemporaryDir cartella;
        const QString pdf = cartella.filePath(QStringLiteral("programma.pdf"));
        // Two printers: the PDF printer, whose save dialog is answered from `m_p.prompts`, and the
        // fixture's laser. "Laser" is the default. Printing the programme must switch to PDF and
        // back without changing that default.
        m_p.app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{
                std::make_shared<platform::VirtualPdfPrinter>(m_p.prompts), m_p.laser},
            QStringLiteral("Laser")));

        // A one-sector selection printed to the laser from page 0, right before the whole
        // programme. The whole print must still contain every sector's cover and not only this
        // one.
        ws().selezionaNodo(nodo(QStringLiteral("Settore Edilizia")).position);
        m_p.prompts.questionAnswers = {true};
        m_p.prompts.inputAnswers = {QStringLiteral("0")};
        voce(QStringLiteral("&Soltanto la selezione"))->trigger();
        QCOMPARE(m_p.laser->jobs.size(), 1);

        // One confirmation and the path the save dialog returns.
        m_p.prompts.questionAnswers = {true};
        m_p.prompts.fileAnswers = {pdf};
        voce(QStringLiteral("&Tutto il programma"))->trigger();
        // The save dialog must have been the last prompt, offering the body-and-year file name
        // even though another path is answered.
        QCOMPARE(m_p.prompts.shown.last().kind, QStringLiteral("save"));
        QVERIFY(m_p.prompts.shown.last().text.endsWith(QLatin1String("/c001tolv2026.pdf")));
        // If the file is missing, the failure shows every message that was prompted.
        QVERIFY2(QFileInfo::exists(pdf), qPrintable(m_p.prompts.messages().join(u'|')));
        QCOMPARE(m_p.app->printers().defaultName(), QStringLiteral("Laser"));
        // Four works are loaded: the three of "Edilizia scolastica" and "Strada provinciale". The
        // other body's work is excluded.
        QCOMPARE(m_p.app->FrmModuloDati->QrProgetti.rowCount(), 4);

        // Joins each page's words into one string, each word followed by a space. PDF page numbers
        // start at 1, so the list is padded to reach index `page - 1`.
        QStringList pagina;
        for (const PdfWord& w : pdfWords(pdf)) {
            while (pagina.size() < w.page)
                pagina.append(QString());
            pagina[w.page - 1] += w.text + u' ';
        }
        // Trailing pages without words would leave `pagina` short. The page count from the PDF
        // info catches that.
        const int totale = pdfInfo(pdf).value(QStringLiteral("Pages")).toInt();
        QCOMPARE(pagina.size(), totale);
        // The trailing space comes from the join above, and `\b` keeps "pagina" from matching
        // inside a longer word. A page with a label must carry its own 1-based number. Unlabelled
        // pages such as covers are skipped.
        static const QRegularExpression etichetta(QStringLiteral("\\bpagina (\\d+) "));
        for (int i = 0; i < totale; ++i)
            if (const auto m = etichetta.match(pagina[i]); m.hasMatch())
                QCOMPARE(m.captured(1).toInt(), i + 1);
        // The page where a text is first found.
        auto dove = [&](const QString& t) {
            for (int i = 0; i < totale; ++i)
                if (pagina[i].contains(t))
                    return i + 1;
            return 0;
        };

        // The marks: the presentation, the sector's report and the lists, each on its section's first
        // page; the stale mark is gone.
        const int edilizia =
            nodo(QStringLiteral("Settore Edilizia"), QStringLiteral("Relazione sul settore")).idSubSettore;
        // The marks as the print left them. `QMap` sorts the ids, so the expected key list also
        // puts Edilizia's report row before 139. Row 50 must be gone.
        QVector<QVariantList> segni;
        QVERIFY(m_p.db()->rows(
            QStringLiteral("SELECT Id_SubSettore, Indice FROM SubSettori WHERE Indice > 0"), {}, &segni));
        QMap<int, int> indice;
        for (const QVariantList& r : segni)
            indice.insert(r[0].toInt(), r[1].toInt());
        QCOMPARE(indice.keys(), QList<int>({edilizia, 139, 140, 141, 142, 143}));
        // A text's first page carries the mark as its label; a cover carries none, the page after it the
        // next.
        auto inizia = [&](int id, const QString& t, bool copertina) {
            const int n = indice.value(id);
            QVERIFY2(pagina.value(n - 1).contains(t), qPrintable(QString::number(id)));
            const int etichettata = copertina ? n + 1 : n;
            QVERIFY2(pagina.value(etichettata - 1).contains(QStringLiteral("pagina %1 ").arg(etichettata)),
                     qPrintable(QString::number(id)));
        };
        inizia(139, QStringLiteral("Presentazione del programma"), false);
        inizia(edilizia, QStringLiteral("Relazione sul settore"), false);
        inizia(140, QStringLiteral("Elenco per priorità generale"), true);
        inizia(141, QStringLiteral("Elenco per priorità di settore"), true);
        inizia(142, QStringLiteral("Elenco per priorità di categoria"), true);
        inizia(143, QStringLiteral("Lista annuale degli interventi"), true);
        // The programme's cover is page 1 and carries no label, so the presentation starts on page
        // 2.
        QCOMPARE(indice.value(139), 2); // the page after the cover

        // In order: cover, presentation, every sector's cover (Edilizia's text and forms, then
        // Viabilità's forms among them), the lists, the index and the certificate last.
        QCOMPARE(dove(QStringLiteral("Programma triennale delle opere pubbliche anno 2026")), 1);
        // The pages where each expected section first appears, listed in print order. Each
        // sector's cover is found by "<sector> Triennio di riferimento".
        QList<int> ordine{indice.value(139)};
        for (const shared::SectorNode& n : shared::sectorTree())
            if (n.kind == shared::SectorNode::Kind::Sector)
                ordine.append(
                    dove(shared::sectorText(n.idSettore) + QStringLiteral(" Triennio di riferimento")));
        // Index 6 comes right after the fifth entry of the tree's sector covers. Edilizia's report
        // and its first work are placed there, and the check passes only if they follow that
        // cover.
        ordine.insert(6, indice.value(edilizia));
        ordine.insert(7, dove(QStringLiteral("Scuola media")));
        ordine.append(dove(QStringLiteral("Strada provinciale")));
        for (int id : {140, 141, 142, 143})
            ordine.append(indice.value(id));
        ordine.append(dove(QStringLiteral("Indice Generale")));
        ordine.append(totale);
        // `is_sorted` allows equal neighbours, so two sections on one page pass. A 0 means some
        // text was never found.
        QVERIFY2(std::is_sorted(ordine.begin(), ordine.end()) && !ordine.contains(0),
                 qPrintable(QDebug::toString(ordine)));
        QVERIFY(pagina[totale - 1].contains(QStringLiteral("CERTIFICATO DI PUBBLICAZIONE")));
        // Checked over the whole document, not page by page.
        QVERIFY(!pagina.join(u' ').contains(QStringLiteral("altro ente")));
        // The index names each section with its page.
        const QString indiceGenerale = pagina[dove(QStringLiteral("Indice Generale")) - 1];
        for (auto it = indice.cbegin(); it != indice.cend(); ++it)
            QVERIFY(indiceGenerale.contains(QStringLiteral(" %1 ").arg(it.value())));
        QVERIFY(indiceGenerale.contains(
            QStringLiteral("Edilizia Relazione sul settore %1 ").arg(indice.value(edilizia))));
        // The counter ends on the index's last page, the certificate having no label.
        QCOMPARE(stato().ContaPagine, totale - 1);
    }

    // Without works of the body: "Archivio vuoto", no job, no file, the index as it was.
    void emptyBody() {
        // The only work belongs to another body, so the programme has nothing to print.
        m_p.lavoro(QStringLiteral("Scuola di un altro ente"), {{"Id_Ente", "002"}});
        segna(50, 7);
        m_p.open();
        m_p.prompts.questionAnswers = {true};
        voce(QStringLiteral("&Tutto il programma"))->trigger();
        // Exactly one message, so no save dialog or other prompt follows.
        QCOMPARE(m_p.prompts.messages(), QStringList{QStringLiteral("Archivio vuoto")});
        QVERIFY(m_p.laser->jobs.isEmpty());
        QCOMPARE(indici(), QStringLiteral("50:7"));
        QCOMPARE(m_p.app->printers().defaultName(), QStringLiteral("Laser"));
    }

    // A programme that does not reach the printer leaves the last index, the counter and the default
    // printer as they were, and says why.
    void unfinishedProgrammeKeepsTheIndex_data() {
        // `come` chooses how the print stops. `messaggio`, when not empty, is the first message
        // expected.
        QTest::addColumn<QString>("come");
        QTest::addColumn<QString>("messaggio");
        // The recording PDF printer fails when it reaches new page 5.
        QTest::newRow("the printer fails") << "guasto"
                                           << "";
        QTest::newRow("cancelled while printing")
            << "annullato"
            << "Stampa del programma annullata: l'indice dell'ultimo programma stampato è rimasto com'era.";
        // The real PDF printer is used with no save answer queued.
        QTest::newRow("the PDF not saved") << "non salvato"
                                           << "";
    }
    void unfinishedProgrammeKeepsTheIndex() {
        QFETCH(QString, come);
        QFETCH(QString, messaggio);
        programma();
        m_p.open();
        // Registered under the virtual PDF printer's name, so the programme's PDF output goes to
        // this recorder.
        auto pdf = std::make_shared<RecordingPrinter>(platform::virtualPdfPrinterName(), 600);
        // A value of 0 is given for the cases other than "guasto".
        pdf->failNewPageAt = come == QLatin1String("guasto") ? 5 : 0;
        std::vector<std::shared_ptr<platform::PrinterDriver>> stampanti{m_p.laser};
        if (come == QLatin1String("non salvato"))
            stampanti.push_back(std::make_shared<platform::VirtualPdfPrinter>(m_p.prompts));
        else
            stampanti.push_back(pdf);
        m_p.app->setPrinters(std::make_unique<platform::PrinterRegistry>(stampanti, QStringLiteral("Laser")));
        // A counter value the failed print must leave untouched.
        stato().ContaPagine = 33;

        if (come == QLatin1String("annullato")) {
            // Cancel as soon as the progress dialog shows.
            RecordingPresenter dialogo;
            // Cancels from the first progress update. With a show delay of 0, the dialog opens at
            // once.
            dialogo.onUpdate = [](const platform::ProgressState&, const std::function<void()>& annulla) {
                annulla();
            };
            platform::LongTask lavoro(dialogo);
            lavoro.setShowDelay(std::chrono::milliseconds(0));
            // Called directly instead of through the menu, so that the print runs under this task
            // and its presenter. It must report that it did not finish.
            QVERIFY(!tolvproject::stampaTuttoIlProgramma(stampe(), lavoro));
            QCOMPARE(dialogo.opened, 1);
        } else {
            m_p.prompts.questionAnswers = {true};
            voce(QStringLiteral("&Tutto il programma"))->trigger();
        }

        // The stale mark, the counter and the default printer must all be as before, and the laser
        // gets no job.
        QCOMPARE(indici(), QStringLiteral("50:7"));
        QCOMPARE(stato().ContaPagine, 33);
        QCOMPARE(m_p.app->printers().defaultName(), QStringLiteral("Laser"));
        QVERIFY(m_p.laser->jobs.isEmpty());
        // Whatever reached the recorder must have been left unfinished.
        for (const auto& job : pdf->jobs)
            QVERIFY(!job->finished);
        // A printer fault ends on an "Errore" prompt. The cancellation ends with the fixed message
        // from the data.
        if (come == QLatin1String("guasto"))
            QCOMPARE(m_p.prompts.shown.last().title, QStringLiteral("Errore"));
        else if (!messaggio.isEmpty())
            QCOMPARE(m_p.prompts.messages().first(), messaggio);
    }

    // The selection: a job titled after the node that begins on its first page, labelled on from the
    // page number asked, each mark the label of its section's first page; nothing to print, no job.
    void selection_data() {
        // `ultima` answers the page-number prompt, and labels continue from the number after it.
        // `attese` uses the tokens from `pagine()`. `titolo` is the job title.
        QTest::addColumn<QString>("settore");
        QTest::addColumn<QString>("foglia");
        QTest::addColumn<QString>("ultima");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("attese");
        QTest::addColumn<QString>("segni"); // E: the row of Edilizia's report
        // Starting from 10, the unlabelled cover takes page 11 and the report is labelled 12. The
        // forms of the three works follow as 13 and 14. The report's mark is its label, 12.
        QTest::newRow("a sector with text and works") << "Settore Edilizia"
                                                      << ""
                                                      << "10"
                                                      << "Settore Edilizia"
                                                      << "C | T12 | S13 | S14"
                                                      << "E:12 50:7";
        // The report alone starts at label 1, and its mark follows the label.
        QTest::newRow("the sector's report") << "Settore Edilizia"
                                             << "Relazione sul settore"
                                             << "0"
                                             << "Relazione Settore Edilizia"
                                             << "T1"
                                             << "E:1 50:7";
        // Three works fill two form sheets. Printing forms sets no mark, so only the stale mark
        // remains.
        QTest::newRow("a category with works") << "Settore Edilizia"
                                               << "Edilizia scolastica"
                                               << "0"
                                               << "Edilizia scolastica"
                                               << "S1 | S2"
                                               << "50:7";
        // Starting from 4, the sheets are labelled 5 and 6, and row 139 gets mark 5.
        QTest::newRow("the general report") << "Relazione generale"
                                            << ""
                                            << "4"
                                            << "Relazione generale"
                                            << "T5 | T6"
                                            << "50:7 139:5";
        // The cover takes page 1 unlabelled, so the one form sheet is labelled 2.
        QTest::newRow("a sector of works without text") << "Settore viabilità"
                                                        << ""
                                                        << "0"
                                                        << "Settore viabilità"
                                                        << "C | S2"
                                                        << "50:7";
        // No job title and no pages. The answered 3 must not move the counter.
        QTest::newRow("nothing to print") << "Settore Agricoltura"
                                          << ""
                                          << "3"
                                          << ""
                                          << ""
                                          << "50:7";
    }
    void selection() {
        QFETCH(QString, settore);
        QFETCH(QString, foglia);
        QFETCH(QString, ultima);
        QFETCH(QString, titolo);
        QFETCH(QString, attese);
        QFETCH(QString, segni);
        programma();
        m_p.open();
        // Set before the print so that the empty case can show the counter untouched.
        stato().ContaPagine = 3;
        const int edilizia =
            nodo(QStringLiteral("Settore Edilizia"), QStringLiteral("Relazione sul settore")).idSubSettore;
        ws().selezionaNodo(nodo(settore, foglia).position);
        m_p.prompts.questionAnswers = {true};
        m_p.prompts.inputAnswers = {ultima};
        voce(QStringLiteral("&Soltanto la selezione"))->trigger();

        // Puts the id of Edilizia's report row in place of `E` in the expected marks.
        QCOMPARE(indici(), segni.replace(u'E', QString::number(edilizia)));
        // Nothing to print: exactly the empty-selection message. Any laser job must be unfinished,
        // and the counter stays at 3.
        if (attese.isEmpty()) {
            QCOMPARE(m_p.prompts.messages(), QStringList{tolvproject::kSelezioneVuota});
            for (const auto& job : m_p.laser->jobs)
                QVERIFY(!job->finished);
            QCOMPARE(stato().ContaPagine, 3);
            return;
        }
        QCOMPARE(m_p.laser->jobs.size(), 1);
        const RecordedJob& job = m_p.laser->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.title, titolo);
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QCOMPARE(pagine(job.pages), attese);
        // The counter is the last label.
        QCOMPARE(stato().ContaPagine, ultima.toInt() + int(job.pages.size()));
        for (const RecordedPage& p : job.pages)
            QVERIFY(!p.text(QStringLiteral("Scuola di un altro ente")));
    }

    // A print that never becomes a PDF file (cancelled at the PDF printer's save dialog, or a file that
    // cannot be written) marks no section in the index and leaves the counter as it was, the page number
    // answered included: each kind of print that marks the index or moves the counter.
    void unsavedPrintsLeaveIndexAndCounter_data() {
        // `annullata` true answers the save dialog with no file. False answers with a path inside
        // a folder that does not exist.
        QTest::addColumn<QString>("voce");
        QTest::addColumn<bool>("annullata"); // false: the folder chosen does not exist
        for (const char* v : {"Lista priorità per settore", "Lista annuale", "Lista beni da alienare",
                              "Bilancio compilato", "Bilancio vuoto", "Stampa breve", "Lista selezionata",
                              "Stampa copertina settore", "Schede programma triennale",
                              "&Soltanto la selezione", "Stampa ultimo indice", "&Tutto il programma"}) {
            // Two rows for each of the twelve entries, named after the entry and the case.
            QTest::addRow("%s, cancelled", v) << QString::fromUtf8(v) << true;
            QTest::addRow("%s, not written", v) << QString::fromUtf8(v) << false;
        }
    }
    void unsavedPrintsLeaveIndexAndCounter() {
        QFETCH(QString, voce);
        QFETCH(bool, annullata);
        programma();
        // Every work goes into the annual list, so that list has something to print.
        QVERIFY(m_p.db()->exec(QStringLiteral("UPDATE Progetti SET RealizazioneAnnoincorso = 'si'")));
        // One asset to sell, so the list of assets has a row.
        m_p.inserisci(
            QStringLiteral("Beni_Alienare"),
            {{"Id_Ente", "001"}, {"Id_Progetto", 1}, {"Denominazione", "Casa"}, {"Valore_Stimato", 9}});
        // Marks 10 to 15 on rows 140 to 145, so that any print rewriting them changes `indici()`.
        for (int id : {140, 141, 142, 143, 144, 145})
            segna(id, id - 130);
        m_p.open();
        m_p.soloPdf();
        ws().selezionaNodo(nodo(QStringLiteral("Settore Edilizia")).position);
        // The marks before the print, compared after it.
        const QString prima = indici();
        stato().ContaPagine = 3;
        // These entries sit in submenus, which `voce()` does not search, so they are reached
        // through the workspace's members.
        const QHash<QString, QAction*> sottomenu{
            {QStringLiteral("Lista priorità per settore"), ws().MnuListaprioritaSettoreCompleta},
            {QStringLiteral("Lista annuale"), ws().MnuProgettiRealizzareAnnoIncorsoCompleta},
            {QStringLiteral("Lista beni da alienare"), ws().MnuListabeniAlienareCompleta},
            {QStringLiteral("Bilancio compilato"), ws().MnuBilancioInteroprogramma},
            {QStringLiteral("Bilancio vuoto"), ws().MnuInteroprogramma},
            {QStringLiteral("Stampa breve"), ws().MnuListaprioritaGeneraleBreve}};
        QTemporaryDir cartella;
        m_p.prompts.questionAnswers = {true};
        // A page number of 200 would be plain in the counter if a print kept it.
        m_p.prompts.inputAnswers = {QStringLiteral("200")};
        m_p.prompts.fileAnswers = {annullata ? std::nullopt
                                             : std::optional(cartella.filePath(QStringLiteral("via/x.pdf")))};
        (sottomenu.contains(voce) ? sottomenu.value(voce) : this->voce(voce))->trigger();

        // Every entry must have reached a save dialog. Otherwise the test would pass without ever
        // trying to save.
        bool salvataggio = false;
        for (const auto& s : m_p.prompts.shown)
            salvataggio |= s.kind == QLatin1String("save");
        QVERIFY2(salvataggio, qPrintable(m_p.prompts.messages().join(u'|')));
        // Cancelling is silent. An unwritable path ends on an "Errore" prompt whose text begins
        // "Impossibile scrivere il file".
        if (annullata) {
            QVERIFY2(m_p.prompts.messages().isEmpty(), qPrintable(m_p.prompts.messages().join(u'|')));
        } else {
            QCOMPARE(m_p.prompts.shown.last().title, QStringLiteral("Errore"));
            QVERIFY2(m_p.prompts.shown.last().text.startsWith(QStringLiteral("Impossibile scrivere il file")),
                     qPrintable(m_p.prompts.shown.last().text));
        }
        QCOMPARE(indici(), prima);
        QCOMPARE(stato().ContaPagine, 3);
        // Neither the file nor its "via" folder may have been created.
        QVERIFY(QDir(cartella.path()).isEmpty());
    }

    // Without a selection, one message is shown and nothing else.
    void selectionAsksFirst() {
        m_p.open();
        voce(QStringLiteral("&Soltanto la selezione"))->trigger();
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(m_p.prompts.shown.last().title, QStringLiteral("Messaggio"));
        QCOMPARE(m_p.prompts.shown.last().text, QStringLiteral("Nessun settore selezionato"));
        ws().selezionaNodo(nodo(QStringLiteral("Settore Edilizia")).position);
        // No confirmation is queued here, so this call stops at the question.
        voce(QStringLiteral("&Soltanto la selezione"))->trigger(); // not confirmed
        QCOMPARE(m_p.prompts.shown.last().text, QStringLiteral("Vuoi stampare il settore selezionato ?"));
        m_p.prompts.questionAnswers = {true};
        // A page number that is not an integer is refused with a message, and nothing reaches the
        // laser.
        m_p.prompts.inputAnswers = {QStringLiteral("sette")};
        voce(QStringLiteral("&Soltanto la selezione"))->trigger();
        QCOMPARE(m_p.prompts.messages().last(), QStringLiteral("'sette' non è un valore intero valido"));
        QVERIFY(m_p.laser->jobs.isEmpty());
    }

    // The index fills each page down to the body box's bottom, a sector's name above its first entry
    // and wherever the sector changes; labelled on from the counter, which then counts its pages.
    void indexPages_data() {
        // `voci` entries, each alternating between sectors or not, and the sheets `fogli`
        // expected.
        QTest::addColumn<int>("voci");
        QTest::addColumn<bool>("alterni"); // each entry of another sector than the one before
        QTest::addColumn<int>("fogli");
        // An empty index still prints one sheet.
        QTest::newRow("none") << 0 << false << 1;
        QTest::newRow("15 of one sector") << 15 << false << 1;
        // Each of the 15 entries gets its own sector heading, which makes 30 lines and two sheets.
        // The same 15 entries under one heading fit on one sheet.
        QTest::newRow("15 of changing sectors") << 15 << true << 2;
        // One heading and 40 entries need two sheets.
        QTest::newRow("40 of one sector") << 40 << false << 2;
    }
    void indexPages() {
        QFETCH(int, voci);
        QFETCH(bool, alterni);
        QFETCH(int, fogli);
        m_p.open();
        std::vector<VoceIndice> indice;
        for (int k = 0; k < voci; ++k) {
            // Alternating entries switch between sectors 2 and 3. Otherwise every entry is in
            // sector 2.
            const int settore = alterni ? 2 + k % 2 : 2;
            // The last field, `100 + k`, is the page shown after the entry's name.
            indice.push_back({k + 1, settore, QStringLiteral("Settore %1").arg(settore),
                              QStringLiteral("Sezione %1").arg(k + 1), 100 + k});
        }
        // Labels start from 7.
        stato().ContaPagine = 6;
        int stampati = 0;
        // `PrintIndice` runs inside a job opened and closed around it. Its return value is the
        // number of sheets it printed, and the counter must grow by that same number.
        QVERIFY(stampe().run([&] {
            stampe().beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            stampati = StampaProgramma(stampe()).PrintIndice(indice);
            QVERIFY(stampe().endJob());
        }));
        const RecordedJob& job = m_p.laser->lastJob();
        QCOMPARE(stampati, fogli);
        QCOMPARE(job.pages.size(), fogli);
        QCOMPARE(stato().ContaPagine, 6 + fogli);
        QStringList righe, attese;
        // A sector heading is expected before the first entry and before every entry when sectors
        // alternate. The entry itself is expected as "Sezione n <page>".
        for (int k = 0; k < voci; ++k) {
            if (k == 0 || alterni)
                attese.append(indice[size_t(k)].settore);
            attese.append(indice[size_t(k)].nome + QStringLiteral(" %1").arg(100 + k));
        }
        for (int i = 0; i < job.pages.size(); ++i) {
            const RecordedPage& p = job.pages[i];
            QVERIFY(p.text(QStringLiteral("Indice Generale")));
            QVERIFY(p.text(QStringLiteral("pagina %1").arg(7 + i)));
            // Only texts whose top is between 1200 and 4600 count as body. Each must end by 4560.
            for (const Drawn& d : p.all(Drawn::Kind::Text)) {
                if (d.top() < 1200 || d.top() >= 4600)
                    continue;
                QVERIFY2(d.bottom() <= 4560, qPrintable(d.text));
                // Headings are bold at left 2500, and entries are plain at left 2800. Any other
                // text, such as the page number, is joined to the line before it.
                if (d.text.startsWith(QLatin1String("Settore"))) {
                    QVERIFY(d.font.bold() && d.left() == 2500);
                    righe.append(d.text);
                } else if (d.text.startsWith(QLatin1String("Sezione"))) {
                    QVERIFY(!d.font.bold() && d.left() == 2800);
                    righe.append(d.text);
                } else {
                    righe.last() += u' ' + d.text;
                }
            }
        }
        QCOMPARE(righe, attese);
    }

    // Every printout offers its own name for the PDF: a job never goes out under the title of the one
    // printed before it.
    void eachJobOffersItsOwnName_data() {
        // `offerto` is the file name the save dialog must offer for the second print.
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("seconda");
        QTest::addColumn<QString>("offerto");
        // "Tolv 2026.pdf" belongs to the programme cover, and "Copertina Settore Edilizia.pdf" to
        // the sector cover.
        QTest::newRow("programme cover after the certificate") << "Stampa certificato di pubblicazione"
                                                               << "Stampa copertina del programma"
                                                               << "Tolv 2026.pdf";
        QTest::newRow("full general list after a sector cover") << "Stampa copertina settore"
                                                                << "Lista priorità generale"
                                                                << "Elenco per priorità generale.pdf";
        QTest::newRow("last index after the annual list") << "Lista annuale"
                                                          << "Stampa ultimo indice"
                                                          << "Indice Generale.pdf";
        QTest::newRow("sector cover after the programme cover") << "Stampa copertina del programma"
                                                                << "Stampa copertina settore"
                                                                << "Copertina Settore Edilizia.pdf";
    }
    void eachJobOffersItsOwnName() {
        QFETCH(QString, prima);
        QFETCH(QString, seconda);
        QFETCH(QString, offerto);
        // One work in the annual list, so that list and the other prints have content.
        m_p.lavoro(QStringLiteral("Scuola"), {{"RealizazioneAnnoincorso", "si"}});
        m_p.open();
        QTemporaryDir cartella;
        m_p.soloPdf();
        ws().selezionaNodo(nodo(QStringLiteral("Settore Edilizia")).position);
        // Confirms, starts at page 0 and saves to `n.pdf`. The two submenu entries are triggered
        // through their members. The file must exist afterwards.
        auto stampa = [&](const QString& voceMenu, int n) {
            m_p.prompts.questionAnswers = {true};
            m_p.prompts.inputAnswers = {QStringLiteral("0")};
            m_p.prompts.fileAnswers = {cartella.filePath(QStringLiteral("%1.pdf").arg(n))};
            if (voceMenu == QStringLiteral("Lista priorità generale"))
                ws().MnuListaPrioritaGeneraleCompleta->trigger();
            else if (voceMenu == QStringLiteral("Lista annuale"))
                ws().MnuProgettiRealizzareAnnoIncorsoCompleta->trigger();
            else
                voce(voceMenu)->trigger();
            QVERIFY2(QFileInfo::exists(cartella.filePath(QStringLiteral("%1.pdf").arg(n))),
                     qPrintable(voceMenu + u' ' + m_p.prompts.messages().join(u'|')));
        };
        stampa(prima, 1);
        stampa(seconda, 2);
        // The save dialog of the second print must offer its own name, not the first print's. The
        // PDF's Title must be that name without ".pdf", for example "Tolv 2026".
        QCOMPARE(m_p.prompts.shown.last().kind, QStringLiteral("save"));
        QCOMPARE(QFileInfo(m_p.prompts.shown.last().text).fileName(), offerto);
        QCOMPARE(pdfInfo(cartella.filePath(QStringLiteral("2.pdf"))).value(QStringLiteral("Title")),
                 QFileInfo(offerto).completeBaseName());
    }

    // A programme printed section by section has rising page numbers: a print labelled on from a page
    // number asked leaves the counter on its last label, and the prints that do not ask (the project
    // forms, then the last index) go on from there. Each PDF read back.
    void sectionBySectionPagesRise_data() {
        // `etichette` are the labels expected in the first PDF, after answering 10.
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QList<int>>("etichette");
        // Eight works: a full list of two pages after its cover.
        QTest::newRow("full priority list") << "Lista priorità generale" << QList<int>{12, 13};
        // With 10 answered, each list's unlabelled cover takes page 11, so its two sheets are
        // labelled 12 and 13.
        QTest::newRow("annual list") << "Lista annuale" << QList<int>{12, 13};
        QTest::newRow("budget-reference list") << "Bilancio compilato" << QList<int>{12, 13};
        // Cover, the sector's report, then the forms of its works.
        QTest::newRow("selection") << "&Soltanto la selezione" << QList<int>{12, 13, 14, 15, 16};
    }
    void sectionBySectionPagesRise() {
        QFETCH(QString, prima);
        QFETCH(QList<int>, etichette);
        programma();
        const int scolastica =
            nodo(QStringLiteral("Settore Edilizia"), QStringLiteral("Edilizia scolastica")).idSubSettore;
        // Four more works of the body, making eight with the three from `programma()` and "Strada
        // provinciale".
        for (int i = 0; i < 4; ++i)
            m_p.lavoro(QStringLiteral("Opera %1").arg(i), {{"Id_Settore", 6}, {"Id_SubSettore", scolastica}});
        QVERIFY(m_p.db()->exec(QStringLiteral("UPDATE Progetti SET RealizazioneAnnoincorso = 'si'")));
        m_p.open();
        QTemporaryDir cartella;
        m_p.soloPdf();
        ws().selezionaNodo(nodo(QStringLiteral("Settore Edilizia")).position);
        // The labels of a PDF, page after page.
        auto stampa = [&](QAction* azione, const QString& file) {
            m_p.prompts.questionAnswers = {true};
            m_p.prompts.inputAnswers = {QStringLiteral("10")};
            m_p.prompts.fileAnswers = {cartella.filePath(file)};
            azione->trigger();
            QList<int> lette;
            const QList<PdfWord> parole = pdfWords(cartella.filePath(file));
            for (qsizetype i = 0; i + 1 < parole.size(); ++i)
                if (parole[i].text == QLatin1String("pagina") && parole[i + 1].page == parole[i].page)
                    lette.append(parole[i + 1].text.toInt());
            return lette;
        };
        const QHash<QString, QAction*> voci{
            {QStringLiteral("Lista priorità generale"), ws().MnuListaPrioritaGeneraleCompleta},
            {QStringLiteral("Lista annuale"), ws().MnuProgettiRealizzareAnnoIncorsoCompleta},
            {QStringLiteral("Bilancio compilato"), ws().MnuBilancioInteroprogramma}};
        // The selection has no entry in `voci`, so it is found in the menu.
        QCOMPARE(stampa(voci.value(prima, nullptr) ? voci.value(prima) : voce(prima), "prima.pdf"),
                 etichette);

        // The forms do not ask for a page number. Their labels continue one by one from the first
        // print's last label: after 13 they are 14, 15 and so on.
        const QList<int> schede = stampa(voce(QStringLiteral("Schede programma triennale")), "schede.pdf");
        QVERIFY(!schede.isEmpty());
        for (qsizetype i = 0; i < schede.size(); ++i)
            QCOMPARE(schede[i], etichette.last() + 1 + int(i));
        // The last index is one sheet labelled right after the forms, and the counter stays on
        // that label.
        QCOMPARE(stampa(voce(QStringLiteral("Stampa ultimo indice")), "indice.pdf"),
                 QList<int>{schede.last() + 1});
        QCOMPARE(stato().ContaPagine, schede.last() + 1);
    }

    // "Stampa ultimo indice": the marks in the table, in page order, from the counter the last print left.
    void lastIndex() {
        // The marks are set out of page order: 139 on page 2, the category on 5 and 140 on 9.
        segna(140, 9);
        segna(139, 2);
        const int scolastica =
            nodo(QStringLiteral("Settore Edilizia"), QStringLiteral("Edilizia scolastica")).idSubSettore;
        segna(scolastica, 5);
        m_p.open();
        // The index is labelled from 21.
        stato().ContaPagine = 20;
        voce(QStringLiteral("Stampa ultimo indice"))->trigger();
        const RecordedJob& job = m_p.laser->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.pages.size(), 1);
        QStringList testi;
        for (const Drawn& d : job.pages[0].all(Drawn::Kind::Text))
            if (d.top() >= 1200 && d.top() < 4600)
                testi.append(d.text);
        // Entries come in page order 2, 5, 9. The "Relazione generale" heading appears again
        // because the sector changes to Edilizia and back.
        QCOMPARE(testi, QStringList({"Relazione generale", "Presentazione del programma", "2", "Edilizia",
                                     "Edilizia scolastica", "5", "Relazione generale",
                                     "Elenco per priorità generale", "9"}));
        QVERIFY(job.pages[0].text(QStringLiteral("pagina 21")));
        QCOMPARE(stato().ContaPagine, 21);
        // Printing the last index rewrites no marks.
        QCOMPARE(indici(), QStringLiteral("%1:5 139:2 140:9").arg(scolastica));
    }

    // The certificate: the body with " di ", the year, the act and its dates, dots for what was never
    // entered; one page without footer or label, the counter as it was.
    void certificate_data() {
        QTest::addColumn<QVariantMap>("ente");
        QTest::addColumn<QString>("pubblicati");
        QTest::addColumn<QString>("approvati");
        // The dotted blank printed where a value was never entered.
        const QString data = QStringLiteral("  .  .  .  .  .  .  .  .  .  .");
        QTest::newRow("nothing entered")
            << QVariantMap{} << "sono stati resi pubblici, ai sensi di legge, in data " + data
            << "e sono stati approvati con " + data + "  n.   .  .  .  . del " + data;
        // Dates stored as year-month-day are printed as day/month/year. `Numero_Provvedimento`
        // 12.6 prints as "12", so the fraction is dropped, not rounded.
        QTest::newRow("entered") << QVariantMap{{"DataPubblicazione", "2026-03-15"},
                                                {"Data_Approvazione", "2026-02-10"},
                                                {"Tipo_Provvedimento", "delibera di Consiglio"},
                                                {"Numero_Provvedimento", 12.6}}
                                 << "sono stati resi pubblici, ai sensi di legge, in data 15/03/2026"
                                 << "e sono stati approvati con delibera di Consiglio  n. 12 del 10/02/2026";
    }
    void certificate() {
        QFETCH(QVariantMap, ente);
        QFETCH(QString, pubblicati);
        QFETCH(QString, approvati);
        // Writes each map key as a column of body "001". The empty map leaves the row as the
        // fixture made it.
        for (auto it = ente.cbegin(); it != ente.cend(); ++it)
            QVERIFY(m_p.db()->exec(QStringLiteral("UPDATE Ente SET %1=:v WHERE ID_Ente='001'").arg(it.key()),
                                   {{"v", it.value()}}));
        m_p.open();
        // Dots taller than wide, so that a circle scaled down the page would come out oval.
        auto laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 600, 1200);
        m_p.app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{laser}, QStringLiteral("Laser")));
        // A certificate carries no label, so this value must survive the print.
        stato().ContaPagine = 12;
        voce(QStringLiteral("Stampa certificato di pubblicazione"))->trigger();
        const RecordedJob& job = laser->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.title, QStringLiteral("Certificato di pubblicazione"));
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QCOMPARE(job.pages.size(), 1);
        const RecordedPage& p = job.pages[0];
        // Every text on the page, in drawing order. There is no footer and no "pagina" label.
        QCOMPARE(p.texts(),
                 QStringList(
                     {"Comune di Prova", "CERTIFICATO DI PUBBLICAZIONE", "Il sottoscritto   (1)", "ATTESTA",
                      "che lo schema di programma dei lavori pubblici, triennio di riferimento 2026 - "
                      "2028, e l'aggiornamento annuale  2026",
                      pubblicati, approvati, "(timbro e firma)", "(1)  generalità e carica ricoperta"}));
        // The body text's left edge is 1300.
        QCOMPARE(p.text(QStringLiteral("Il sottoscritto   (1)"))->left(), 1300);
        // The stamp stays round.
        const QList<Drawn> cerchi = p.all(Drawn::Kind::Ellipse);
        QCOMPARE(cerchi.size(), 1);
        // The rectangle is square in page units even though the laser's dots are not.
        QCOMPARE(cerchi[0].rect, QRectF(1300, 3400, 600, 600));
        QCOMPARE(stato().ContaPagine, 12);
    }
};

// Generates `main()` for this test class.
QTEST_MAIN(TestProgramma)
#include "tst_programma.moc"
