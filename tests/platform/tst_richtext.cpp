/*
 * Tests RichTextControl end to end: RTF read through readRtf is paginated on fixed page
 * geometries, printed page by page onto images, PDF writers and printers, and loaded, inserted and
 * saved in RTF, plain text and Word formats, with size limits and error messages. The helpers
 * build RTF whose line heights are known exactly, so page counts can be worked out by hand. The
 * external pdftotext tool reads the PDFs back to find which numbered lines landed on which sheet
 * and where. Each test builds its own control and sets a geometry before asking for page counts or
 * printing.
 */
#include "platform/richtextcontrol.h"
#include "platform/richtextfile.h"
#include "platform/rtfreader.h"
#include "platform/wordconverter.h"

#include "rtftesthelpers.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextTable>
#include <QtTest>

using namespace platform;
using namespace rtftest;

namespace {

// The page geometries of the report pages of the printed programme and of the editor's print.
const PageGeometry kReportLeft{8336, 10489, 1732, 2835, 0, 0};
// Same text width as kReportLeft (15620 − 9016 = 8336 − 1732 = 6604 twips), moved right by 7284
// twips to the right half of the sheet, so pagination must not change.
const PageGeometry kReportRight{15620, 10489, 9016, 2835, 0, 0};
// Text is 200 twips wider than the report page (8536 − 1732 = 6804), and 2835 twips down like the
// others.
const PageGeometry kEditorLeft{8536, 10835, 1732, 2835, 0, 0};

// Lines of exactly 18 points (360 twips): 21 fit the report page's 7654 twips, 22 the editor's 8000.
QByteArray numberedLines(int count) {
    // \fs24 is 12 points; each line is its own paragraph, and \sl-360\slmult0 fixes its height at
    // exactly 360 twips whatever the font metrics, which keeps the page counts exact: 7654 / 360 =
    // 21.26, so the 22nd line opens a second page.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 ";
    for (int i = 1; i <= count; ++i)
        rtf += "\\pard\\sl-360\\slmult0 Riga " + QByteArray::number(i) + "\\par\n";
    return rtf + "}";
}

// Builds justified paragraphs with a first-line indent, each several lines long, plus a centred
// bold heading before paragraphs 1, 11, 21 and so on (i = 11 gives chapter 11 / 10 + 1 = 2), so
// page breaks fall inside paragraphs and after headings.
QByteArray longReport(int paragraphs) {
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}";
    for (int i = 1; i <= paragraphs; ++i) {
        if (i % 10 == 1)
            rtf += "\\pard\\qc\\sb240\\sa120\\f1\\fs28\\b Capitolo " + QByteArray::number(i / 10 + 1) +
                   "\\b0\\par\n";
        rtf += "\\pard\\qj\\fi360\\sa120\\f0\\fs24 L'Amministrazione comunale intende realizzare nel "
               "triennio le "
               "opere di manutenzione straordinaria delle strade, delle scuole e degli edifici pubblici, con "
               "una spesa complessiva di \\'80 1.250.000, finanziata con \\i fondi propri\\i0 , mutui e "
               "contributi regionali. Perch\\'e9 le opere siano realizzate \\'e8 necessario che il programma "
               "sia approvato entro l'anno.\\par\n";
    }
    return rtf + "}";
}

// QVERIFY inside a helper returns only from the helper: a failed read is recorded, but the calling
// test carries on with whatever the document holds.
void load(RichTextControl& control, const QByteArray& rtf) {
    QVERIFY(readRtf(rtf, *control.document()));
}

// The bounding box of what was drawn on a white image.
QRect ink(const QImage& image) {
    // The box grows one dark pixel at a time; if nothing darker than gray 160 was drawn it stays a
    // null QRect.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(line[x]) < 160)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage sheet(int dpi) {
    // An A4 landscape sheet (11.7 × 8.3 inches): at 150 dpi that is 1755 × 1245 pixels.
    QImage image(int(11.7 * dpi), int(8.3 * dpi), QImage::Format_RGB32);
    // Stores the resolution on the image (150 / 0.0254 ≈ 5906 dots per metre) so that a painter on
    // it reports the intended dpi.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

// The numbers of the "Riga N" lines that pdftotext finds on one page of a PDF.
QSet<int> numbersOnPage(const QString& pdf, int page) {
    QProcess p;
    // -f and -l restrict the output to one page, and "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), pdf, QStringLiteral("-")});
    // If pdftotext cannot be started or prints nothing, the set comes back empty and the
    // comparisons that use it fail instead of passing.
    p.waitForFinished(30000);
    QSet<int> numbers;
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const auto& m : QRegularExpression(QStringLiteral("Riga (\\d+)")).globalMatch(text))
        numbers.insert(m.captured(1).toInt());
    return numbers;
}

// The same for the lines drawn inside a page's text area (points from the top of the sheet): clipping
// hides the others from the eye but not from pdftotext.
QSet<int> numbersInArea(const QString& pdf, int page, double top, double bottom) {
    QProcess p;
    // -bbox gives each word with its box in points; the pattern below takes the top of every
    // "Riga" word and the number in the word after it.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression line(
        QStringLiteral("yMin=\"([\\d.]+)\"[^>]*>Riga</word>\\s*<word[^>]*>(\\d+)</word>"));
    QSet<int> numbers;
    for (const auto& m : line.globalMatch(QString::fromUtf8(p.readAllStandardOutput()))) {
        const double y = m.captured(1).toDouble();
        // The top bound is inclusive and the bottom exclusive, so a line starting exactly at the
        // bottom edge counts as outside.
        if (y >= top && y < bottom)
            numbers.insert(m.captured(2).toInt());
    }
    return numbers;
}

// Both ends are included; from greater than to gives an empty set.
QSet<int> range(int from, int to) {
    QSet<int> s;
    for (int i = from; i <= to; ++i)
        s.insert(i);
    return s;
}

// Left edges (points) of the words "Riga" on one page, and the top of the first one.
QList<double> wordLefts(const QString& pdf, int page, double* top) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<double> lefts;
    *top = 1e9;
    static const QRegularExpression word(
        QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>Riga</word>"));
    for (const auto& m : word.globalMatch(html)) {
        lefts.append(m.captured(1).toDouble());
        *top = std::min(*top, m.captured(2).toDouble());
    }
    return lefts;
}

} // namespace

// Qt Test class whose private slots are run in order by QTEST_MAIN; each slot named with _data
// supplies the rows of the slot without it.
class TestRichText : public QObject {
    Q_OBJECT

private slots:
    void pageCountsOnTheGeometries_data();
    void pageCountsOnTheGeometries();
    void longTextKeepsItsPagesOnTheRightHalf();
    void pagesPastTheLayoutsRange_data();
    void pagesPastTheLayoutsRange();
    void pagesAreDrawnInsideTheirArea();
    void pdfSheetOfTwoPages();
    void printerDrawsAtItsResolution();
    void contentChangesAreLaidOutAgain();
    void loadAndSaveByFormatCode();
    void plainTextInEitherEncoding();
    void refusedFormatsLeaveTheTextAlone();
    void tooLargeTextsAreRefused_data();
    void tooLargeTextsAreRefused();
    void wordDocumentsThroughAConverter();
    void textAndEmptiness_data();
    void textAndEmptiness();
};

void TestRichText::pageCountsOnTheGeometries_data() {
    QTest::addColumn<PageGeometry>("geometry");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    // 220 lines at 21 a page need 11 pages (220 / 21 = 10.48); at the editor's 22 a page exactly
    // 10.
    QTest::newRow("report page, 21 lines") << kReportLeft << 21 << 1;
    QTest::newRow("report page, 22 lines") << kReportLeft << 22 << 2;
    QTest::newRow("report page, 220 lines") << kReportLeft << 220 << 11;
    QTest::newRow("report right page, 220 lines") << kReportRight << 220 << 11;
    QTest::newRow("editor print, 22 lines") << kEditorLeft << 22 << 1;
    QTest::newRow("editor print, 220 lines") << kEditorLeft << 220 << 10;
}

void TestRichText::pageCountsOnTheGeometries() {
    QFETCH(PageGeometry, geometry);
    QFETCH(int, lines);
    QFETCH(int, pages);
    RichTextControl control;
    load(control, numberedLines(lines));
    control.setPageGeometry(geometry);
    QCOMPARE(control.currentPages(), pages);
}

void TestRichText::longTextKeepsItsPagesOnTheRightHalf() {
    RichTextControl control;
    load(control, longReport(60));
    control.setPageGeometry(kReportLeft);
    const int left = control.currentPages();
    QVERIFY2(left >= 10, qPrintable(QString::number(left)));
    // The right half of a sheet is the same page moved: the count may not change.
    control.setPageWidth(kReportRight.pageWidth);
    control.setPageMarginL(kReportRight.marginLeft);
    QCOMPARE(control.currentPages(), left);
    // The editor's print has wider and taller pages: fewer of them.
    control.setPageGeometry(kEditorLeft);
    QVERIFY(control.currentPages() < left);
}

void TestRichText::pagesPastTheLayoutsRange_data() {
    // Qt's layout holds positions up to 2^25 twips, about 4,380 report pages: longer texts are laid out
    // in parts, cut where a page begins anyway.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("linesPerPage");
    QTest::addColumn<int>("pages");
    QByteArray breaks = "{\\rtf1 Riga 1";
    for (int i = 2; i <= 4500; ++i)
        breaks += "\\page Riga " + QByteArray::number(i);
    // One line per page, with an explicit \page after each line, so page N holds just "Riga N".
    QTest::newRow("page breaks") << breaks + "}" << 1 << 4500;
    // Paragraphs of ten lines, 21 lines to a page: every tenth page begins with a paragraph.
    QByteArray lines = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 ";
    // 4500 pages of 21 lines is 94,500 lines; a paragraph is ten lines joined by \line, so 210
    // lines make both 21 paragraphs and 10 pages, and page k begins a paragraph exactly when k − 1
    // is a multiple of 10.
    for (int i = 1; i <= 4500 * 21; ++i)
        lines += (i % 10 == 1 ? "\\pard\\sl-360\\slmult0 Riga " : "\\line Riga ") + QByteArray::number(i) +
                 (i % 10 == 0 ? "\\par\n" : "");
    QTest::newRow("lines") << lines + "}" << 21 << 4500;
}

void TestRichText::pagesPastTheLayoutsRange() {
    QFETCH(QByteArray, rtf);
    QFETCH(int, linesPerPage);
    QFETCH(int, pages);
    RichTextControl control;
    load(control, rtf);
    control.setPageGeometry(kReportLeft);
    QCOMPARE(control.currentPages(), pages);
    // Pages before and after the cut and the last one hold their own lines.
    const QList<int> probes = {1, 3500, pages};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    {
        QPdfWriter pdf(file);
        pdf.setResolution(300);
        QPainter painter(&pdf);
        for (int page : probes) {
            // Every probe after the first starts a new PDF page, so PDF page i + 1 holds probe i.
            if (page != probes.first())
                pdf.newPage();
            QVERIFY(control.printPage(painter, page));
        }
        // A page past the last one draws nothing and reports failure.
        QVERIFY(!control.printPage(painter, pages + 1));
    }
    // Twips to points: the 2835-twip top margin is 141.75 points; only words inside the text area
    // count, because clipped lines still reach pdftotext.
    const double top = kReportLeft.marginTop / 20.0;
    const double bottom = top + kReportLeft.textHeight() / 20.0;
    for (int i = 0; i < probes.size(); ++i)
        QCOMPARE(numbersInArea(file, i + 1, top, bottom),
                 range((probes[i] - 1) * linesPerPage + 1, probes[i] * linesPerPage));
}

void TestRichText::pagesAreDrawnInsideTheirArea() {
    RichTextControl control;
    load(control, longReport(30));
    const int dpi = 150;
    for (const PageGeometry& geometry : {kReportLeft, kReportRight}) {
        control.setPageGeometry(geometry);
        // A separate PagedDocument on the same document, given the same geometry, supplies the
        // text rectangle in pixels at this dpi to compare the drawing against.
        PagedDocument pages(*control.document());
        pages.setGeometry(geometry);
        const QRectF area = pages.textArea(dpi, dpi);
        QImage previous;
        for (int page = 1; page <= control.currentPages(); ++page) {
            QImage image = sheet(dpi);
            QPainter painter(&image);
            QVERIFY(control.printPage(painter, page));
            painter.end();
            const QRect box = ink(image);
            // Two pixels of slack on each side allow for antialiasing at the edges of the glyphs.
            QVERIFY2(area.adjusted(-2, -2, 2, 2).contains(box),
                     qPrintable(QStringLiteral("page %1: ink %2,%3 %4x%5 outside the text area")
                                    .arg(page)
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(box.width())
                                    .arg(box.height())));
            // Text starts at the top of the area and fills most of its width.
            QVERIFY(box.top() - area.top() < dpi / 4);
            // Justified text should span more than 80% of the area's width.
            QVERIFY(box.width() > area.width() * 0.8);
            // Each page must draw something different from the page before.
            QVERIFY(image != previous);
            previous = image;
        }
        QImage none = sheet(dpi);
        QPainter painter(&none);
        QVERIFY(!control.printPage(painter, control.currentPages() + 1));
        // Pages are numbered from 1, so page 0 is refused like a page past the end.
        QVERIFY(!control.printPage(painter, 0));
    }
}

void TestRichText::pdfSheetOfTwoPages() {
    RichTextControl control;
    // 63 lines at 21 a page make exactly 3 pages.
    load(control, numberedLines(63));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        QPdfWriter pdf(file);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        control.setPageGeometry(kReportLeft);
        QCOMPARE(control.currentPages(), 3);
        for (int page = 1; page <= 3; ++page) {
            // Pages 1 and 2 share the first sheet as its left and right halves; only page 3 starts
            // a new sheet.
            if (page == 3)
                pdf.newPage();
            // Odd pages take the left geometry and even ones the right; since the text width is
            // the same, switching does not change which lines fall on each page.
            control.setPageGeometry(page % 2 ? kReportLeft : kReportRight);
            QVERIFY(control.printPage(painter, page));
        }
    }
    QCOMPARE(numbersOnPage(file, 1), range(1, 42));
    QCOMPARE(numbersOnPage(file, 2), range(43, 63));

    // Positions in points: the left page's text at 1732 twips, the right one's at 9016, both 2835 down.
    double top = 0;
    const QList<double> lefts = wordLefts(file, 1, &top);
    QCOMPARE(lefts.size(), 42);
    int atLeft = 0;
    int atRight = 0;
    for (double x : lefts) {
        // 1732 twips is 86.6 points and 9016 twips 450.8; a word within 1.5 points of either edge
        // is counted to that half.
        atLeft += qAbs(x - 1732 / 20.0) < 1.5;
        atRight += qAbs(x - 9016 / 20.0) < 1.5;
    }
    QCOMPARE(atLeft, 21);
    QCOMPARE(atRight, 21);
    // The first line's top must lie within one 18-point line below the 141.75-point margin.
    QVERIFY2(top >= 2835 / 20.0 && top < 2835 / 20.0 + 18, qPrintable(QString::number(top)));
}

void TestRichText::printerDrawsAtItsResolution() {
    RichTextControl control;
    load(control, numberedLines(30));
    control.setPageGeometry(kEditorLeft);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("printer.pdf"));
    {
        // HighResolution alone does not fix the dpi; setResolution sets 300, which the painter's
        // device must then report.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(300);
        // A full page puts the origin at the sheet's corner, so twip positions measure from the
        // paper's edge rather than from the printer's margins.
        printer.setFullPage(true);
        printer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&printer);
        QCOMPARE(painter.device()->logicalDpiX(), 300);
        QVERIFY(control.printPage(painter, 2));
    }
    QCOMPARE(numbersOnPage(file, 1), range(23, 30));
    double top = 0;
    const QList<double> lefts = wordLefts(file, 1, &top);
    QCOMPARE(lefts.size(), 8);
    for (double x : lefts)
        QVERIFY(qAbs(x - 1732 / 20.0) < 1.5);
    QVERIFY(top >= 2835 / 20.0 && top < 2835 / 20.0 + 18);

    // Paragraph indents land where they are in twips: a hanging first line at 720, the next at 1440.
    load(control, "{\\rtf1 \\pard\\li1440\\fi-720\\sl-360\\slmult0 Riga 1\\line Riga 2\\par}");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        // A fourth resolution checks that twips still map to the same points at 1200 dpi.
        printer.setResolution(1200);
        printer.setFullPage(true);
        QPainter painter(&printer);
        QVERIFY(control.printPage(painter, 1));
    }
    const QList<double> indented = wordLefts(file, 1, &top);
    QCOMPARE(indented.size(), 2);
    // Expected edges are 122.6 points for the first line and 158.6 for the second, the text area's
    // 86.6 plus the indent.
    QVERIFY2(qAbs(indented[0] - (1732 + 720) / 20.0) < 1.5, qPrintable(QString::number(indented[0])));
    QVERIFY2(qAbs(indented[1] - (1732 + 1440) / 20.0) < 1.5, qPrintable(QString::number(indented[1])));
}

void TestRichText::contentChangesAreLaidOutAgain() {
    RichTextControl control;
    load(control, numberedLines(21));
    control.setPageGeometry(kReportLeft);
    QCOMPARE(control.currentPages(), 1);
    QTextCursor cursor(control.document());
    cursor.movePosition(QTextCursor::End);
    // The edit goes straight to the document, not through the control, yet the page count must
    // follow it.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Riga 22"));
    QCOMPARE(control.currentPages(), 2);
    control.clear();
    // An emptied document still counts as one page.
    QCOMPARE(control.currentPages(), 1);
    QVERIFY(control.isEmpty());
}

void TestRichText::loadAndSaveByFormatCode() {
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("Rel139.RTF"));
    RichTextControl control;
    QVERIFY(control.load(QStringLiteral(TOLV_FIXTURES "/rtf/wordpad.rtf"), RtfFormat));
    // A freshly loaded text counts as unmodified and leaves nothing to undo.
    QVERIFY(!control.document()->isModified());
    QVERIFY(!control.document()->isUndoAvailable());
    QVERIFY(control.save(rtf, RtfFormat));

    RichTextControl again;
    QVERIFY(again.load(rtf, RtfFormat));
    QCOMPARE(again.text(), control.text());
    // The underline on "lavori" must survive the save and reload.
    QVERIFY(formatOf(*again.document(), QStringLiteral("lavori")).fontUnderline());

    // Plain text: Windows-1252 with CR LF while the text fits in it, UTF-8 otherwise.
    const QString txt = dir.filePath(QStringLiteral("testo.txt"));
    QVERIFY(control.save(txt, PlainTextFormat));
    QFile file(txt);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Line ends become CR LF in the file.
    QVERIFY(bytes.startsWith("Relazione sul settore\r\nIl programma"));
    QVERIFY(bytes.contains("1.000 \x80, perch\xe9 \xe8 gi\xe0 cos\xec."));
    QTextCursor cursor(again.document());
    // Adds a character outside Windows-1252 to the reloaded text, which forces the whole file into
    // UTF-8.
    cursor.insertText(QStringLiteral("水 "));
    QVERIFY(again.save(txt, PlainTextFormat));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file starts with that character's UTF-8 bytes, so no byte-order mark is written.
    QVERIFY(file.readAll().startsWith("\xe6\xb0\xb4 Relazione"));
    file.close();

    // A save that cannot be written says so and leaves the old file.
    QVERIFY(!control.save(dir.filePath(QStringLiteral("Testo/Rel1.RTF")), RtfFormat));
    QVERIFY(control.errorString().contains(QStringLiteral("Testo/Rel1.RTF")));
}

void TestRichText::plainTextInEitherEncoding() {
    QTemporaryDir dir;
    const QString windows = dir.filePath(QStringLiteral("windows.txt"));
    const QString utf8 = dir.filePath(QStringLiteral("utf8.txt"));
    // One file in Windows-1252 with CR LF and one in UTF-8 with a byte-order mark and bare LF;
    // both must give the same text.
    QVERIFY(rtftest::writeFile(windows, "Perch\xe9 \x80 100\r\nseconda riga\r\n"));
    QVERIFY(rtftest::writeFile(utf8, "\xEF\xBB\xBFPerch\xc3\xa9 \xe2\x82\xac 100\nseconda riga\n"));
    for (const QString& path : {windows, utf8}) {
        RichTextControl control;
        QVERIFY(control.load(path, PlainTextFormat));
        // text() reports every line end as CR LF, whatever the file used.
        QCOMPARE(control.text(), QStringLiteral("Perché € 100\r\nseconda riga\r\n"));
    }
    // Inserted into the selection.
    RichTextControl control;
    control.setText(QStringLiteral("prima [qui] dopo"));
    QTextCursor cursor = control.document()->find(QStringLiteral("[qui]"));
    // The file's text replaces the selected "[qui]", the spaces around it kept.
    QVERIFY(control.insertFile(cursor, windows, PlainTextFormat));
    QCOMPARE(control.text(), QStringLiteral("prima Perché € 100\r\nseconda riga\r\n dopo"));
}

void TestRichText::refusedFormatsLeaveTheTextAlone() {
    QTemporaryDir dir;
    const QString native = dir.filePath(QStringLiteral("testo.txm"));
    QVERIFY(rtftest::writeFile(native, "TX\x01\x02"));
    RichTextControl control;
    control.setText(QStringLiteral("resta così"));
    QTextCursor cursor(control.document());
    // The control's own format is refused with the fixed unsupported-format message.
    QVERIFY(!control.insertFile(cursor, native, ControlFormat));
    QCOMPARE(control.errorString(), unsupportedFormatMessage());
    QVERIFY(!control.load(native, ControlFormat));
    QVERIFY(!control.save(native, ControlFormat));
    // 4 is a format code the control does not accept, even for a valid RTF file.
    QVERIFY(!control.load(QStringLiteral(TOLV_FIXTURES "/rtf/wordpad.rtf"), 4));
    QVERIFY(!control.load(dir.filePath(QStringLiteral("manca.rtf")), RtfFormat));
    QVERIFY(control.errorString().contains(QStringLiteral("manca.rtf")));
    // Bytes that are not RTF are refused when loaded as RTF.
    QVERIFY(!control.load(native, RtfFormat)); // not RTF
    // Nothing of the refused loads and inserts reached the text.
    QCOMPARE(control.text(), QStringLiteral("resta così"));
}

namespace {
QString tooLongReason() {
    return QStringLiteral(" ha troppi paragrafi (50.001): si possono aprire testi fino a 50.000 paragrafi.");
}
} // namespace

void TestRichText::tooLargeTextsAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("reason");
    // Seven bytes of header, kMaxTextBytes − 7 letters and the closing brace make kMaxTextBytes +
    // 1 bytes, one past the limit.
    const QByteArray big = "{\\rtf1 " + QByteArray(kMaxTextBytes - 7, 'x') + "}";
    const QString tooBig =
        QStringLiteral(" è troppo grande (10,0 MB): si possono aprire testi fino a 10 MB.");
    QTest::newRow("RTF, 10 MB and a byte") << big << int(RtfFormat) << tooBig;
    QTest::newRow("plain text, 10 MB and a byte")
        << QByteArray(kMaxTextBytes + 1, 'x') << int(PlainTextFormat) << tooBig;
    const QString tooLong = tooLongReason();
    // The repeats mix the different paragraph marks, and with the 20,001 "x" paragraphs the count
    // reaches the 50,001 named in tooLongReason.
    QTest::newRow("RTF, paragraph marks of every kind")
        << "{\\rtf1 " + QByteArray("\\par\\page\\sect\\cell\\row\\\n\\line\\pard ").repeated(5000) +
               QByteArray("x\\par ").repeated(20001) + "}"
        << int(RtfFormat) << tooLong;
    // Lines end in CR LF, in LF followed by CR, and in a lone CR, counted so that the total is
    // again the 50,001 of tooLongReason.
    QTest::newRow("plain text, lines")
        << QByteArray("x\r\n").repeated(25000) + QByteArray("y\n\r").repeated(12500) + "z\rw"
        << int(PlainTextFormat) << tooLong;
}

void TestRichText::tooLargeTextsAreRefused() {
    // Refused before anything is read into the text, with the limit in the message.
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The .RTF name is used for every row; the format code passed, not the extension, decides how
    // the file is read.
    const QString path = dir.filePath(QStringLiteral("Rel5.RTF"));
    QVERIFY(rtftest::writeFile(path, bytes));
    RichTextControl control;
    control.setText(QStringLiteral("resta"));
    QVERIFY(!control.load(path, format));
    QCOMPARE(control.errorString(), QStringLiteral("Il file ") + path + reason);
    QTextCursor cursor(control.document());
    QVERIFY(!control.insertFile(cursor, path, format));
    QCOMPARE(control.errorString(), QStringLiteral("Il file ") + path + reason);
    if (format == RtfFormat) {
        QString error;
        // readRtf applies the same limit on bytes already in memory, with "Il testo" in place of
        // the file name.
        QVERIFY(!readRtf(bytes, *control.document(), &error));
        QCOMPARE(error, QStringLiteral("Il testo") + reason);
    }
    QCOMPARE(control.text(), QStringLiteral("resta"));

    // Nor is such a text written: the file on disk keeps what it held, whatever the format.
    if (format == PlainTextFormat && reason == tooLongReason()) {
        QVERIFY(rtftest::writeFile(path, "{\\rtf1 prima}"));
        // kMaxTextParagraphs + 1 line breaks followed by "y" give one paragraph more than the
        // limit.
        control.setText(QStringLiteral("x\n").repeated(int(kMaxTextParagraphs) + 1) + u'y');
        for (int f : {int(RtfFormat), int(PlainTextFormat)}) {
            QVERIFY(!control.save(path, f));
            QVERIFY2(control.errorString().startsWith(QStringLiteral("Il testo non è stato salvato")),
                     qPrintable(control.errorString()));
            // The refused save must not have truncated or rewritten the earlier contents.
            QCOMPARE(readTestFile(path), QByteArray("{\\rtf1 prima}"));
        }
    }
}

void TestRichText::wordDocumentsThroughAConverter() {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("relazione.doc"));
    // The bytes only need to be a file; the fake converters below never read them.
    QVERIFY(rtftest::writeFile(doc, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    const QByteArray savedPath = qgetenv("PATH");
    // PATH is changed by each step below and restored when the test ends, even after a failed
    // check.
    auto restore = qScopeGuard([&] { qputenv("PATH", savedPath); });
    // Writes an executable shell script under the temporary directory, used as a fake converter
    // found through PATH.
    auto script = [&](const QString& folder, const QString& name, const QByteArray& body) {
        QDir().mkpath(dir.filePath(folder));
        const QString path = dir.filePath(folder + QLatin1Char('/') + name);
        QVERIFY(rtftest::writeFile(path, "#!/bin/sh\n" + body));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner));
    };

    // None installed: refused, the text unchanged.
    QDir().mkpath(dir.filePath(QStringLiteral("none")));
    // PATH points at an empty folder, so no converter can be found.
    qputenv("PATH", dir.filePath(QStringLiteral("none")).toLocal8Bit());
    RichTextControl control;
    control.setText(QStringLiteral("testo"));
    QTextCursor cursor(control.document());
    QVERIFY(!control.insertFile(cursor, doc, WordFormat));
    QCOMPARE(control.errorString(), noWordConverterMessage());
    QVERIFY(!control.save(dir.filePath(QStringLiteral("out.doc")), WordFormat));
    QCOMPARE(control.text(), QStringLiteral("testo"));

    // antiword gives the text.
    script(QStringLiteral("antiword"), QStringLiteral("antiword"),
           "[ \"$1\" = -m ] || exit 3\nprintf 'Caff\\303\\250 \\342\\202\\254 5\\n'\n");
    qputenv("PATH", dir.filePath(QStringLiteral("antiword")).toLocal8Bit());
    QVERIFY2(control.load(doc, WordFormat), qPrintable(control.errorString()));
    QCOMPARE(control.text(), QStringLiteral("Caffè € 5\r\n"));

    // LibreOffice gives RTF, formats and all; it is preferred to antiword.
    script(QStringLiteral("office"), QStringLiteral("soffice"),
           "out=''; prev=''; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; prev=\"$a\"; done\n"
           "name=${prev##*/}; name=${name%.*}\n"
           "printf '{\\\\rtf1\\\\ansi {\\\\b Grassetto} normale\\\\par}' > \"$out/$name.rtf\"\n");
    // Both fakes are on PATH with soffice first, and the bold check shows the RTF route was taken.
    qputenv("PATH", (dir.filePath(QStringLiteral("office")) + QLatin1Char(':') +
                     dir.filePath(QStringLiteral("antiword")))
                        .toLocal8Bit());
    QVERIFY2(control.load(doc, WordFormat), qPrintable(control.errorString()));
    QCOMPARE(control.text(), QStringLiteral("Grassetto normale"));
    QVERIFY(formatOf(*control.document(), QStringLiteral("Grassetto")).fontWeight() >= QFont::Bold);

    // A converter that fails is an error, not an empty text.
    script(QStringLiteral("broken"), QStringLiteral("soffice"), "exit 1\n");
    qputenv("PATH", dir.filePath(QStringLiteral("broken")).toLocal8Bit());
    // soffice exits with 1 and writes nothing, so the load fails naming the document and keeps the
    // text loaded before.
    QVERIFY(!control.load(doc, WordFormat));
    QVERIFY(control.errorString().contains(QStringLiteral("relazione.doc")));
    QCOMPARE(control.text(), QStringLiteral("Grassetto normale"));
}

void TestRichText::textAndEmptiness_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");
    // A text counts as empty when it holds nothing but paragraph marks, pictures or empty table
    // cells; a single blank is enough to make it non-empty.
    QTest::newRow("nothing") << QByteArray("{\\rtf1}") << QString() << true;
    QTest::newRow("paragraph marks") << QByteArray("{\\rtf1 \\par\\par\\line}")
                                     << QStringLiteral("\r\n\r\n\r\n") << true;
    QTest::newRow("a picture") << QByteArray(
                                      "{\\rtf1 {\\pict\\pngblip "
                                      "89504e470d0a1a0a0000000d4948445200000004000000020802000000f0caea3400"
                                      "00001049444154789c6338c1c000470cc81c00579a0641b95f58ab0000000049454e"
                                      "44ae426082}}")
                               << QString() << true;
    QTest::newRow("an empty table") << QByteArray(
                                           "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl\\cell\\cell\\row}")
                                    << QStringLiteral("\r\n\r\n\r\n") << true;
    QTest::newRow("one blank") << QByteArray("{\\rtf1 \\par  }") << QStringLiteral("\r\n ") << false;
    // A final \par adds no trailing CR LF to the text.
    QTest::newRow("two paragraphs") << QByteArray("{\\rtf1 uno\\par due\\par}")
                                    << QStringLiteral("uno\r\ndue") << false;
}

void TestRichText::textAndEmptiness() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QFETCH(bool, empty);
    RichTextControl control;
    load(control, rtf);
    QCOMPARE(control.text(), text);
    QCOMPARE(control.isEmpty(), empty);
}

// Creates main() to run every slot of TestRichText; the included .moc file supplies the
// meta-object code that Q_OBJECT needs in a .cpp file.
QTEST_MAIN(TestRichText)
#include "tst_richtext.moc"
