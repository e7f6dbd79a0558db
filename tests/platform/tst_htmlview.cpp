#include "platform/documentprint.h"
#include "platform/htmlparts.h"
#include "platform/htmlview.h"
#include "platform/longtask.h"
#include "platform/printer.h"
#include "support/linkclick.h"
#include "support/pdftools.h"
#include "support/recordingpresenter.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"

#include "platform/pdfprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace platform;

namespace {

// A form's page: a heading, a table of a head of two rows and `rows` rows of a number, a name that wraps
// (its words `volte` times over), an amount that may not and a code, then a note and a link to print it.
QString pagina(int rows, int volte = 1) {
    QString html = QStringLiteral(
        "<html><head><style type=\"text/css\">td { font-size: 7pt; }</style></head><body>"
        "<h3>Elenco</h3><TABLE width=\"96%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n"
        "<thead>\r\n<tr><td rowspan=\"2\">N.</td><td colspan=\"3\">Intervento</td></tr>\r\n"
        "<tr><td>Descrizione</td><td>Importo</td><td>Codice</td></tr>\r\n</thead>\r\n");
    for (int r = 1; r <= rows; ++r)
        html += QStringLiteral("<tr><td>%1</td><td align=\"left\">%3lotto %1</td><td align=\"right\" nowrap>"
                               "%2.234.567,89</td><td>C%1</td></tr>\r\n")
                    .arg(r)
                    .arg(r % 9 + 1)
                    .arg(QStringLiteral(
                             "Ristrutturazione e ampliamento della scuola elementare di via Garibaldi, ")
                             .repeated(volte));
    return html + QStringLiteral("</TABLE>\r\n<p>Fine elenco</p><div id=\"noprint\" align=\"center\">"
                                 "<a href=\"javascript:self.print();\">stampa questa pagina</a></div>"
                                 "</body></html>");
}

// The block of the first occurrence of `text` in the view's page.
QTextBlock bloccoDi(const HtmlView& view, const QString& text) {
    const QTextCursor found = view.document()->find(text);
    if (found.isNull())
        qFatal("not in the page: %s", qPrintable(text));
    return found.block();
}

} // namespace

// The view of the server's lists and of the forms: a click on a link's text gives the link's full
// address; a click elsewhere, or on a picture inside a link, gives nothing. A page with a long table comes
// a part at a time, its parts lined up as one table.
class TestHtmlView : public QObject {
    Q_OBJECT

    // The middle of the first occurrence of `text` in the view, in viewport coordinates.
    static QPoint pointOf(HtmlView& view, const QString& text) {
        QTextCursor found = view.document()->find(text);
        if (found.isNull())
            qFatal("not in the page: %s", qPrintable(text));
        QTextCursor at(view.document());
        at.setPosition(found.selectionStart() + int(text.size()) / 2);
        return view.cursorRect(at).center();
    }

    // No amount of the page is broken across lines, nor (when `parole`) any word.
    static void interiSuRighe(const HtmlView& view, bool parole = true) {
        int importi = 0;
        for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
            const QTextLayout* righe = b.layout();
            if (b.text().endsWith(QLatin1String(",89"))) {
                ++importi;
                QCOMPARE(righe->lineCount(), 1);
            }
            for (int l = 1; parole && l < righe->lineCount(); ++l)
                QVERIFY2(b.text().at(righe->lineAt(l).textStart() - 1).isSpace(), qPrintable(b.text()));
        }
        QVERIFY(importi > 0);
    }

private Q_SLOTS:
    void clicks_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("address");
        QTest::newRow("relative link") << "relativo"
                                       << "http://server.example/ovx/tolvbckp/backup/c001.zip";
        QTest::newRow("absolute link") << "assoluto"
                                       << "http://altro.example/files/c001tolv2015.zip";
        QTest::newRow("link from the root") << "radice"
                                            << "http://server.example/files/stm.bmp";
        QTest::newRow("plain text") << "testo semplice"
                                    << "";
        QTest::newRow("picture inside a link") << QString(QChar::ObjectReplacementCharacter) << "";
        QTest::newRow("link inside an element with an id") << "questa"
                                                           << "javascript:self.print();";
    }
    void clicks() {
        QFETCH(QString, where);
        QFETCH(QString, address);
        HtmlView view;
        view.resize(800, 600);
        view.show();
        const QUrl page(QStringLiteral("http://server.example/ovx/tolvbckp/listdown.php?tipo=c&codice=001"));
        view.showPage(
            page, "<html><body><p>testo semplice</p>"
                  "<p><a href=\"backup/c001.zip\">relativo</a></p>"
                  "<p><a href=\"http://altro.example/files/c001tolv2015.zip\">assoluto</a></p>"
                  "<p><a href=\"/files/stm.bmp\">radice</a></p>"
                  "<p><a href=\"backup/c002.zip\"><img src=\"x.png\" width=\"40\" height=\"40\"></a></p>"
                  "<div id=\"noprint\"><a href=\"javascript:self.print();\">stampa questa pagina</a></div>"
                  "</body></html>");
        QCOMPARE(view.address(), page);
        const QPoint point = pointOf(view, where);
        verificaClicLink(view, point, address);
    }

    // The page cut around its long table gives the page back, character for character, in parts of
    // whole rows; rows under a rowspan stay together; a table too short for two parts is not cut.
    void tagli_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("tagliata");
        QTest::newRow("long table") << pagina(200) << true;
        QTest::newRow("short table") << pagina(2) << false;
        QTest::newRow("long table inside another")
            << QStringLiteral("<table><tr><td>") + pagina(200) + QStringLiteral("</td></tr></table>") << true;
        QTest::newRow("no table") << QStringLiteral("<p>nulla</p>") << false;
    }
    void tagli() {
        QFETCH(QString, html);
        QFETCH(bool, tagliata);
        const std::optional<TableParts> cut = cutLongTable(html, 1000);
        QCOMPARE(cut.has_value(), tagliata);
        if (!cut)
            return;
        QVERIFY(cut->parts.size() > 20);
        QCOMPARE(cut->page(), html);
        QVERIFY(cut->start.startsWith(QLatin1String("<TABLE")));
        QVERIFY(cut->after.startsWith(QLatin1String("</TABLE>")));
        // The two header rows (one cell spans both) stay in the first part.
        QVERIFY(cut->parts.first().contains(QLatin1String("<td>Codice</td>")));
        for (const QString& part : cut->parts.mid(1))
            QVERIFY2(part.startsWith(QLatin1String("<tr><td>")) && part.endsWith(QLatin1String("</tr>\r\n")),
                     qPrintable(part.left(40)));
        QVERIFY(cut->partPage(1).startsWith(QLatin1String("<html><head><style")));
        QVERIFY(cut->partPage(1).endsWith(QLatin1String("</table></body></html>")));
    }

    // A cell marked nowrap keeps its text on one line as the view's style says it; nothing else changes.
    void nowrap_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bare") << "<td nowrap>1.000,00</td>"
                              << "<td style=\"white-space: nowrap\">1.000,00</td>";
        QTest::newRow("among attributes") << "<td align=\"right\" nowrap>1</td>"
                                          << "<td align=\"right\" style=\"white-space: nowrap\">1</td>";
        QTest::newRow("with a value, upper case") << "<TH NOWRAP=\"nowrap\" align=right>1</TH>"
                                                  << "<TH style=\"white-space: nowrap\" align=right>1</TH>";
        QTest::newRow("with a style") << "<td style=\"color: red\" nowrap>1</td>"
                                      << "<td style=\"white-space: nowrap; color: red\" nowrap>1</td>";
        QTest::newRow("a value, not the attribute") << "<td title=\"nowrap\">nowrap</td>"
                                                    << "<td title=\"nowrap\">nowrap</td>";
        QTest::newRow("not a cell") << "<tr nowrap><p nowrap>x</p>"
                                    << "<tr nowrap><p nowrap>x</p>";
    }
    void nowrap() {
        QFETCH(QString, html);
        QFETCH(QString, shown);
        QCOMPARE(withNowrapCells(html), shown);
    }

    // A long table: its first rows and the rest of the page at once, the other rows in parts while events
    // run; then the whole page in order, every part's columns where the first part's are, no amount and
    // no word broken across lines.
    void tabellaLunga() {
        HtmlView view;
        view.resize(900, 600);
        view.show();
        QSignalSpy finita(&view, &HtmlView::loadFinished);
        QSignalSpy avanzamento(&view, &HtmlView::loadProgress);
        const int righe = 3000;
        view.showHtml(QUrl(QStringLiteral("file:///schede/tmpScheda2.html")), pagina(righe));
        QVERIFY(view.loading());
        QVERIFY(view.toPlainText().contains(QStringLiteral("lotto 5\n")));
        QVERIFY(!view.toPlainText().contains(QStringLiteral("lotto 2999")));
        QVERIFY(view.toPlainText().contains(QStringLiteral("Fine elenco")));
        QVERIFY(finita.wait(60000));
        QVERIFY(!view.loading());
        QVERIFY(avanzamento.size() > 2);
        QCOMPARE(avanzamento.last().at(0), avanzamento.last().at(1));

        const QString testo = view.toPlainText();
        qsizetype dopo = 0;
        for (int r = 1; r <= righe; r += 499) {
            const qsizetype at = testo.indexOf(QStringLiteral("lotto %1\n").arg(r));
            QVERIFY2(at > dopo, qPrintable(QString::number(r)));
            dopo = at;
        }
        QVERIFY(testo.indexOf(QStringLiteral("Fine elenco")) > dopo);

        const QAbstractTextDocumentLayout& layout = *view.document()->documentLayout();
        for (const QString& cella : {QStringLiteral("C%1"), QStringLiteral("%1.234.567,89")}) {
            const qreal prima = layout.blockBoundingRect(bloccoDi(view, cella.arg(3, 0, 10))).left();
            // Row 2998's amount is 2.234.567,89 like row 3's: its code tells the row.
            const QString ultima = cella == QLatin1String("C%1") ? cella.arg(2998) : cella.arg(2998 % 9 + 1);
            QCOMPARE(layout.blockBoundingRect(bloccoDi(view, ultima)).left(), prima);
        }
        interiSuRighe(view);
    }

    // A crowded table (a form with few rows in a narrow window) keeps its amounts on one line too.
    void tabellaStretta() {
        HtmlView view;
        view.resize(200, 600);
        view.show();
        view.showHtml(QUrl(), pagina(5));
        QVERIFY(!view.loading());
        interiSuRighe(view, false);
    }

    // A long table whose first part makes no table of its own (rows without cells) is not left at its
    // first part: every row comes into the view.
    void primaParteSenzaTabella() {
        HtmlView view;
        view.resize(900, 600);
        view.show();
        QSignalSpy finita(&view, &HtmlView::loadFinished);
        QString html = pagina(2000);
        const qsizetype prima = html.indexOf(QLatin1String("<tr>"));
        html.insert(prima, QString(QStringLiteral("<tr></tr>\r\n")).repeated(3000));
        view.showHtml(QUrl(), html);
        QVERIFY(finita.size() == 1 || finita.wait(60000));
        QVERIFY(!view.loading());
        QVERIFY(view.toPlainText().contains(QStringLiteral("lotto 2000\n")));
        QVERIFY(view.toPlainText().contains(QStringLiteral("Fine elenco")));
    }

    // A hidden view lays out no more parts; shown again, it goes on to the end.
    void nascostaSiFerma() {
        HtmlView view;
        view.resize(900, 600);
        view.show();
        QSignalSpy avanzamento(&view, &HtmlView::loadProgress);
        view.showHtml(QUrl(), pagina(3000));
        view.hide();
        QTest::qWait(100);
        QCOMPARE(avanzamento.size(), 1);
        view.show();
        QSignalSpy finita(&view, &HtmlView::loadFinished);
        QVERIFY(finita.wait(60000));
        QVERIFY(view.toPlainText().contains(QStringLiteral("lotto 3000\n")));
    }

    // A page shown while another is still coming replaces it whole: nothing of the first comes after.
    void paginaNuovaDuranteIlCaricamento() {
        HtmlView view;
        view.resize(900, 600);
        view.show();
        view.showHtml(QUrl(), pagina(3000));
        QVERIFY(view.loading());
        QSignalSpy finita(&view, &HtmlView::loadFinished);
        view.showHtml(QUrl(), QStringLiteral("<p>altra pagina</p>"));
        QCOMPARE(finita.size(), 1);
        QVERIFY(!view.loading());
        QTest::qWait(50);
        QCOMPARE(view.toPlainText(), QStringLiteral("altra pagina"));
    }

    // A page of thousands of rows prints on the worker, page after page, each row once, whole on one page
    // under the head rows of the table; Cancel drops the job and is not a failure to tell.
    void stampa_data() {
        QTest::addColumn<bool>("annulla");
        QTest::newRow("printed") << false;
        QTest::newRow("cancelled") << true;
    }
    void stampa() {
        QFETCH(bool, annulla);
        auto laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 300);
        PrinterRegistry printers({laser}, QStringLiteral("Laser"));
        Printer printer(printers);
        RecordingPresenter presenter;
        presenter.onUpdate = [&](const ProgressState& state, const std::function<void()>& cancel) {
            if (annulla && state.value > 0)
                cancel();
        };
        LongTask task(presenter);
        task.setShowDelay(std::chrono::milliseconds(0));
        task.setTickInterval(std::chrono::milliseconds(1));
        QString error = QStringLiteral("non toccato");
        const int righe = 1500;
        QCOMPARE(printHtml(pagina(righe, 3), printer, QStringLiteral("Elenco"), task, &error), !annulla);
        QVERIFY(!printer.printing());
        QCOMPARE(laser->jobs.size(), 1);
        const RecordedJob& job = *laser->jobs.first();
        QCOMPARE(job.title, QStringLiteral("Elenco"));
        if (annulla) {
            QVERIFY(error.isEmpty());
            QVERIFY(!job.finished);
            return;
        }
        QVERIFY(job.finished);
        QVERIFY(job.pages.size() > 10);
        QCOMPARE(presenter.values().last(), qint64(job.pages.size()));
        const QString testo = [&] {
            QStringList t;
            for (const RecordedPage& p : job.pages)
                t += p.texts();
            return t.join(u' ');
        }();
        for (int r = 1; r <= righe; r += 149)
            QCOMPARE(testo.count(QStringLiteral("C%1 ").arg(r)), 1);
        QVERIFY(testo.contains(QStringLiteral("Fine elenco")));

        // The page each row's code and the last line of its name (the row's number, in the column of the
        // names) are on; the head above every page's rows.
        QHash<QString, int> codice, nome;
        static const QRegularExpression lotto(QStringLiteral("^(\\d+)$"));
        static const QRegularExpression codiceRiga(QStringLiteral("^C(\\d+)$"));
        for (int p = 0; p < job.pages.size(); ++p) {
            const Drawn* testa = job.pages[p].text(QStringLiteral("Descrizione"));
            QVERIFY2(testa, qPrintable(QString::number(p + 1)));
            for (const Drawn& d : job.pages[p].all(Drawn::Kind::Text)) {
                QRegularExpressionMatch l = lotto.match(d.text);
                if (qAbs(d.rect.left() - testa->rect.left()) > 1)
                    l = {};
                const QRegularExpressionMatch c = codiceRiga.match(d.text);
                if (l.hasMatch())
                    nome.insert(l.captured(1), p);
                if (c.hasMatch())
                    codice.insert(c.captured(1), p);
                if (l.hasMatch() || c.hasMatch())
                    QVERIFY2(d.rect.top() > testa->rect.bottom(), qPrintable(d.text));
            }
        }
        QCOMPARE(codice.size(), righe);
        QCOMPARE(nome.size(), righe);
        QStringList divise;
        for (auto it = codice.cbegin(); it != codice.cend(); ++it)
            if (nome.value(it.key()) != it.value())
                divise.append(it.key());
        QVERIFY2(divise.isEmpty(), qPrintable(divise.join(u' ')));
    }

    // A table whose amounts, each on one line, are wider than the paper is printed in a smaller type:
    // every amount whole, nothing beyond the paper's edge.
    void stampaTabellaLarga() {
        auto laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 300);
        PrinterRegistry printers({laser}, QStringLiteral("Laser"));
        Printer printer(printers);
        printer.setOrientation(QPageLayout::Landscape);
        RecordingPresenter presenter;
        LongTask task(presenter);
        QString html = QStringLiteral("<html><head><style type=\"text/css\">td { font-size: 7pt; }</style>"
                                      "</head><body><table width=\"96%\" border=\"1\" cellpadding=\"2\">");
        QStringList importi;
        for (int r = 0; r < 3; ++r) {
            html += QStringLiteral("<tr>");
            for (int c = 0; c < 24; ++c) {
                importi.append(QStringLiteral("%1.%2.567,89").arg(r + 1).arg(100 + c));
                html += QStringLiteral("<td align=\"right\" nowrap>%1</td>").arg(importi.last());
            }
            html += QStringLiteral("</tr>");
        }
        QString error;
        QVERIFY2(printHtml(html + QStringLiteral("</table></body></html>"), printer, QStringLiteral("Larga"),
                           task, &error),
                 qPrintable(error));
        const RecordedJob& job = *laser->jobs.first();
        QCOMPARE(job.pages.size(), 1);
        const qreal larghezza = 297.0 / 25.4 * 300;
        QStringList stampati;
        for (const Drawn& d : job.pages.first().all(Drawn::Kind::Text)) {
            QVERIFY2(d.rect.right() <= larghezza, qPrintable(d.text));
            stampati.append(d.text);
        }
        for (const QString& importo : std::as_const(importi))
            QVERIFY2(stampati.contains(importo), qPrintable(importo));
    }

    // On paper, a cell marked nowrap keeps its words on one line beside a column of long text that wraps,
    // read back from the PDF.
    void stampaNowrap() {
        const QString fisso = QStringLiteral("Totale previsto del lotto: 1.234.567,89 euro");
        const QString testo =
            QStringLiteral("Ristrutturazione e ampliamento della scuola elementare ").repeated(40);
        QList<PdfWord> words;
        stampaInPdf(QStringLiteral("<html><body><table border=\"1\" cellpadding=\"2\"><tr><td nowrap>%1</td>"
                                   "<td>%2</td></tr></table></body></html>")
                        .arg(fisso, testo),
                    &words);
        // The long text wraps over several lines ...
        QSet<qreal> righe;
        for (const PdfWord& w : std::as_const(words))
            if (w.text == QLatin1String("Ristrutturazione"))
                righe.insert(w.box.top());
        QVERIFY2(righe.size() > 3, qPrintable(QString::number(righe.size())));
        // ... and the words of the nowrap cell are on one line, in order.
        const QStringList attese = fisso.split(u' ');
        const QList<PdfWord> riga = pdfLine(words, 1, attese.first(), int(attese.size()));
        QCOMPARE(riga.size(), attese.size());
        for (int i = 0; i < riga.size(); ++i) {
            QCOMPARE(riga[i].text, attese[i]);
            QCOMPARE(riga[i].box.top(), riga.first().box.top());
        }
    }

    // A table that does not fit the paper with every word whole is printed no smaller than 6.5 pt: its
    // words too long for their column break, after "/", "-", "_" or "." where a piece up to one of them
    // fits the line, else where the line ends; every amount and every other word stays whole.
    void stampaParoleLunghe() {
        const QString indirizzo =
            QStringLiteral("www.comune.valfiorita.it/amministrazione_trasparente/opere-pubbliche");
        const QString parola = QStringLiteral("Ristrutturazione").repeated(8);
        QString html = QStringLiteral("<html><head><style type=\"text/css\">td { font-size: 7pt; }</style>"
                                      "</head><body><table width=\"96%\" border=\"1\" cellpadding=\"2\">");
        QStringList importi;
        for (const QString& testo : {QStringLiteral("Pubblicazione su ") + indirizzo, parola}) {
            html += QStringLiteral("<tr><td>%1</td>").arg(testo);
            for (int c = 0; c < 13; ++c) {
                importi.append(QStringLiteral("%1.%2.567,89").arg(importi.size() % 9 + 1).arg(100 + c));
                html += QStringLiteral("<td align=\"right\" nowrap>%1</td>").arg(importi.last());
            }
            html += QStringLiteral("</tr>");
        }
        QList<PdfWord> words;
        qreal altezzaPerPunto = 0;
        stampaInPdf(html + QStringLiteral("</table></body></html>"), &words, &altezzaPerPunto);
        QVERIFY(altezzaPerPunto > 0);
        for (const PdfWord& w : std::as_const(words))
            QVERIFY2(
                w.box.height() / altezzaPerPunto >= 6.5 - 0.01,
                qPrintable(QStringLiteral("%1: %2 pt").arg(w.text).arg(w.box.height() / altezzaPerPunto)));
        QStringList stampate;
        for (const PdfWord& w : std::as_const(words))
            stampate.append(w.text);
        for (const QString& intera : importi + QStringList{QStringLiteral("Pubblicazione")})
            QVERIFY2(stampate.contains(intera), qPrintable(intera));

        // The address breaks after its joins only: no piece of it is as long as the column takes.
        const QStringList pezzi = pdfPieces(words, indirizzo);
        QVERIFY2(pezzi.size() > 2, qPrintable(pezzi.join(u'|')));
        for (const QString& pezzo : pezzi.mid(0, pezzi.size() - 1))
            QVERIFY2(QStringLiteral("/-_.").contains(pezzo.back()), qPrintable(pezzi.join(u'|')));
        // The word without joins breaks where the line ends: its pieces fill their lines alike.
        const QStringList parti = pdfPieces(words, parola);
        QVERIFY2(parti.size() > 2, qPrintable(parti.join(u'|')));
        for (const QString& parte : parti.mid(1, parti.size() - 2))
            QVERIFY2(qAbs(parte.size() - parti.first().size()) <= 2, qPrintable(parti.join(u'|')));
    }

private:
    // Prints an HTML page, landscape, on the PDF printer and reads the words back from the PDF, with the
    // height of a word's box per point of its type.
    static void stampaInPdf(const QString& html, QList<PdfWord>* words, qreal* altezzaPerPunto = nullptr) {
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        auto pdf = std::make_shared<VirtualPdfPrinter>(prompts);
        pdf->setFolder(dir.path());
        PrinterRegistry printers({pdf}, virtualPdfPrinterName());
        Printer printer(printers);
        printer.setOrientation(QPageLayout::Landscape);
        const QString file = dir.filePath(QStringLiteral("pagina.pdf"));
        prompts.fileAnswers = {file};
        RecordingPresenter presenter;
        LongTask task(presenter);
        QString error;
        QVERIFY2(printHtml(html, printer, QStringLiteral("Pagina"), task, &error), qPrintable(error));
        *words = pdfWords(file);
        QVERIFY(!words->isEmpty());
        if (altezzaPerPunto)
            *altezzaPerPunto = pdfBoxHeightPerPoint(file);
    }
};

QTEST_MAIN(TestHtmlView)
#include "tst_htmlview.moc"
