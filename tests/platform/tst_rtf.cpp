/*
 * Checks the RTF reader and writer against QTextDocument. Documents built in code are written with
 * writeRtf, read back through readBack, and compared paragraph by paragraph with describe or run
 * by run with runsOf; where a test saves what it read, the bytes must equal the first save.
 * Fixture files from other word processors check what the reader keeps and drops. Data rows cover
 * control words, code pages, Unicode escapes and footnotes, and one test hands a saved file to the
 * external unrtf tool and parses its HTML. Every document readBack makes is a child of the test
 * object and is deleted with it.
 */
#include "platform/richtextunits.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include "rtftesthelpers.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextTable>
#include <QtTest>

using namespace platform;
using namespace rtftest;

// Each private slot is a test; QtTest runs a slot ending in _data first to fill the rows of the
// slot of the same name without it, which then runs once per row.
class TestRtf : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsTextAndFormats();
    void roundTripOfTablesAndPictures();
    void runFormatsSurviveASave_data();
    void runFormatsSurviveASave();
    void savedRunsReadByUnrtf();
    void writerOutputIsPlainRtf();
    void wordPad();
    void word2003();
    void libreOffice();
    void textEdit();
    void controlWordsAndCodePages_data();
    void controlWordsAndCodePages();
    void insertsAtTheCursor();
    void refusesWhatIsNotRtf();
};

namespace {

// Weight, italic and underline are set even when false, so every format built here carries the
// same properties; the foreground is set only for a valid colour, which describe then reads as 0.
QTextCharFormat charFormat(const QString& family, double points, bool bold = false, bool italic = false,
                           bool underline = false, QColor color = QColor()) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(points);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    if (color.isValid())
        f.setForeground(color);
    return f;
}

// A failed read only warns and still returns the document, so the caller's comparisons report the
// failure with their own messages.
QTextDocument* readBack(const QByteArray& rtf, QObject* parent) {
    auto* doc = new QTextDocument(parent);
    QString error;
    if (!readRtf(rtf, *doc, &error))
        qWarning("%s", qPrintable(error));
    return doc;
}

// A fragment reduced to comparable values: size in half points, so 12 pt gives 24 and 10.5 pt
// gives 21; colour 0 when no foreground is set, which keeps an unset colour apart from explicit
// black, 0xff000000 once alpha is included.
struct Run {
    QString text;
    QString family;
    int halfPoints;
    bool bold, italic, underline;
    QRgb color;
    bool operator==(const Run&) const = default;
};

// One block's text, alignment, lengths, page-break flag and runs; the defaulted == compares every
// field, runs included.
struct Paragraph {
    QString text;
    int alignment;
    int left, right, first, before, after;
    bool pageBreak;
    QList<Run> runs;
    bool operator==(const Paragraph&) const = default;
};

QList<Paragraph> describe(const QTextDocument& doc) {
    QList<Paragraph> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // Only the horizontal bits of the alignment count, and every length is whole twips, the
        // unit RTF writes, so a value that converts to the same twips compares equal.
        Paragraph p{b.text(),
                    int(bf.alignment() & Qt::AlignHorizontal_Mask),
                    formatToTwips(bf.leftMargin()),
                    formatToTwips(bf.rightMargin()),
                    formatToTwips(bf.textIndent()),
                    formatToTwips(bf.topMargin()),
                    formatToTwips(bf.bottomMargin()),
                    bool(bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore),
                    {}};
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // One Run per fragment, so neighbouring fragments with different formats stay separate
            // entries.
            p.runs.append(
                Run{it.fragment().text(), family(f), qRound(f.fontPointSize() * 2),
                    f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline(),
                    f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().rgb() : 0});
        }
        out.append(p);
    }
    return out;
}

// Every run of the document with every character format the reader keeps, one line each; an empty
// paragraph shows its mark's format.
QStringList runsOf(const QTextDocument& doc) {
    // Each format becomes one line: family, size, weight, italic, strike, underline style,
    // foreground and background colour names or "-" when unset, and vertical alignment; comparing
    // lines compares all of these at once.
    auto describeFormat = [](const QTextCharFormat& f) {
        auto brush = [](const QTextCharFormat& f, QTextFormat::Property p) {
            return f.hasProperty(p) ? f.brushProperty(p).color().name() : QStringLiteral("-");
        };
        return QStringLiteral("%1 %2 w%3 i%4 s%5 u%6 fg%7 bg%8 v%9")
            .arg(family(f))
            .arg(f.fontPointSize())
            .arg(f.fontWeight())
            .arg(f.fontItalic())
            .arg(f.fontStrikeOut())
            .arg(f.underlineStyle())
            .arg(brush(f, QTextFormat::ForegroundBrush), brush(f, QTextFormat::BackgroundBrush))
            .arg(f.verticalAlignment());
    };
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // A block with no fragments still yields a line, from the block's own char format, so
        // formatting on an empty paragraph is compared too.
        if (b.begin() == b.end())
            out.append(QStringLiteral("(empty) ") + describeFormat(b.charFormat()));
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out.append(QLatin1Char('"') + it.fragment().text() + QStringLiteral("\" ") +
                       describeFormat(it.fragment().charFormat()));
        // A marker after each block, so a run moved into a neighbouring paragraph changes the
        // list.
        out.append(QStringLiteral("\\par"));
    }
    return out;
}

// The text unrtf's HTML shows inside one kind of element (b, i, sup), or in one colour when `color` is
// given (the innermost <font> that names a colour), the rest of the text left out.
QString unrtfText(const QString& html, const QString& element, const QString& color = QString()) {
    // A match is either a tag, capturing the slash, the name and the attributes, or the text
    // between tags in group 4.
    static const QRegularExpression token(QStringLiteral("<(/?)(\\w+)([^>]*)>|([^<]+)"));
    // Only six-digit lowercase hex colours are recognised; a font tag with another colour form
    // counts as naming none.
    static const QRegularExpression colorAttribute(QStringLiteral("color=\"(#[0-9a-f]{6})\""));
    QString out;
    int inside = 0;
    QStringList fonts; // the colour of each open <font>, empty when it names none
    // Matching starts at <body> so head content is skipped; without one, indexOf gives -1 and max
    // turns it into 0.
    for (const auto& m :
         token.globalMatch(html, std::max<qsizetype>(html.indexOf(QLatin1String("<body>")), 0))) {
        if (m.hasCaptured(4)) {
            QString current;
            // The last non-empty entry wins, the innermost open font naming a colour; with fonts
            // ["#ff0000", ""] current stays "#ff0000".
            for (const QString& c : fonts)
                current = c.isEmpty() ? current : c;
            // Without a colour, text counts while at least one element of that name is open; with
            // one, it counts when the innermost colour matches, whatever element was given.
            if (color.isEmpty() ? inside > 0 : current == color)
                out += m.captured(4).remove(QLatin1Char('\n'));
            continue;
        }
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        // Opening tags raise the count and closing tags lower it, so nested elements of the same
        // name are handled.
        if (name == element)
            inside += closing ? -1 : 1;
        // A closing font with none open is ignored instead of popping an empty list.
        if (name == QLatin1String("font") && closing && !fonts.isEmpty())
            fonts.removeLast();
        else if (name == QLatin1String("font") && !closing)
            fonts.append(colorAttribute.match(m.captured(3)).captured(1));
    }
    return out;
}

} // namespace

void TestRtf::runFormatsSurviveASave_data() {
    QTest::addColumn<QByteArray>("controls");
    // Sixteen rows, each named after its control words; the last combines font, size, several
    // attributes, a colour and a highlight.
    for (const char* controls : {"\\b", "\\i", "\\strike", "\\ul", "\\uld", "\\uldash", "\\uldashd",
                                 "\\uldashdd", "\\ulwave", "\\cf1", "\\highlight2", "\\super", "\\sub",
                                 "\\f1", "\\fs36", "\\f1\\fs18\\b\\i\\strike\\ul\\cf2\\highlight1\\super"})
        QTest::newRow(controls) << QByteArray(controls);
}

void TestRtf::runFormatsSurviveASave() {
    // The formatted run first and again later: the paragraph mark takes the first run's format, and the
    // runs after it must not.
    QFETCH(QByteArray, controls);
    // Three paragraphs: formatted, plain, formatted, plain; plain, formatted, plain; and an empty
    // one carrying only the controls. \cf and \highlight index the colour table, whose entry 0 is
    // empty, so 1 is red and 2 is blue.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\pard\\plain {" +
        controls + " Art. 1.} Testo normale {" + controls +
        " corsivo} fine.\\par "
        "\\pard\\plain prima {" +
        controls + " dentro} dopo\\par\\pard\\plain " + controls + "\\par}";
    QTextDocument* read = readBack(rtf, this);
    const QStringList runs = runsOf(*read);
    QCOMPARE(runs.size(), 11);
    // The part after the second quote is a run's format; the formatted first run must differ from
    // the plain run after it.
    QVERIFY2(runs[0].section(QLatin1Char('"'), 2) != runs[1].section(QLatin1Char('"'), 2),
             qPrintable(runs[0]));
    // For the empty paragraph the format starts after "(empty) "; it must differ from the plain
    // "prima " run, so the mark kept the controls.
    QVERIFY2(runs[9].section(QLatin1Char(' '), 1) != runs[5].section(QLatin1Char('"'), 2).trimmed(),
             qPrintable(runs[9])); // the empty line has the format too

    const QByteArray saved = writeRtf(*read);
    // Reading the save gives the same runs, and saving that again gives the same bytes.
    QCOMPARE(runsOf(*readBack(saved, this)), runs);
    QCOMPARE(writeRtf(*readBack(saved, this)), saved);
}

void TestRtf::savedRunsReadByUnrtf() {
    // Another reader sees each run with its own format in what we save.
    const QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                           "{\\b Art. 1.} Testo normale {\\i corsivo} fine.\\par "
                           "{\\cf1 Rosso} poi nero{\\super 2}.\\par}";
    QTextDocument* doc = readBack(rtf, this);
    // The document is read before this check, so the reader runs even when the tool is missing and
    // the test is skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty())
        QSKIP("unrtf is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Rel1.RTF"));
    QVERIFY(writeFile(file, writeRtf(*doc)));
    QProcess unrtf;
    unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), file});
    // Waits up to 30 s for unrtf to exit; its HTML comes on standard output.
    QVERIFY(unrtf.waitForFinished(30000));
    const QString html = QString::fromUtf8(unrtf.readAllStandardOutput());
    // Checked first so an empty or failed conversion prints the whole output.
    QVERIFY2(html.contains(QStringLiteral("poi nero")), qPrintable(html));
    // Each element kind must hold only its own run's text, so no format spread into the plain text
    // around it.
    QCOMPARE(unrtfText(html, QStringLiteral("b")), QStringLiteral("Art. 1."));
    QCOMPARE(unrtfText(html, QStringLiteral("i")), QStringLiteral("corsivo"));
    QCOMPARE(unrtfText(html, QStringLiteral("sup")), QStringLiteral("2"));
    QCOMPARE(unrtfText(html, QStringLiteral("font"), QStringLiteral("#ff0000")), QStringLiteral("Rosso"));
}

void TestRtf::roundTripKeepsTextAndFormats() {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Relazione sul settore"), charFormat("Arial", 16, true));

    QTextBlockFormat indented;
    // A half-inch left margin, a quarter-inch right one and a first line hanging a quarter inch
    // left of the margin, at 1440 twips per inch, plus 120 twips after the paragraph.
    indented.setLeftMargin(twipsToFormat(720));
    indented.setRightMargin(twipsToFormat(360));
    indented.setTextIndent(twipsToFormat(-360));
    indented.setBottomMargin(twipsToFormat(120));
    c.insertBlock(indented);
    c.insertText(QStringLiteral("Perché è già così: più opere "), charFormat("Times New Roman", 12));
    c.insertText(QStringLiteral("in corsivo"), charFormat("Times New Roman", 12, false, true));
    c.insertText(QStringLiteral(", sottolineate"), charFormat("Times New Roman", 12, false, false, true));
    c.insertText(QStringLiteral(" e "), charFormat("Times New Roman", 12));
    // Euro, braces, backslash, tab and accents, which the writer must escape or encode, in a run
    // with every attribute and a colour.
    c.insertText(QStringLiteral("€ 1.000 {x} \\ \tà"), charFormat("Arial", 10, true, true, true, Qt::red));

    QTextBlockFormat nextPage;
    nextPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    nextPage.setAlignment(Qt::AlignRight);
    c.insertBlock(nextPage);
    c.insertText(QStringLiteral("Seconda pagina: Ωmega “citazione” ✓"), charFormat("Times New Roman", 12));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("ultima riga"), charFormat("Arial", 9));

    const QByteArray rtf = writeRtf(doc);
    QTextDocument* back = readBack(rtf, this);
    // The size is checked first so a missing paragraph fails here, before the loop indexes actual.
    QCOMPARE(describe(*back).size(), 4);
    const auto expected = describe(doc);
    const auto actual = describe(*back);
    for (int i = 0; i < expected.size(); ++i) {
        // Texts are compared separately so a mismatch prints both strings, which the Paragraph
        // comparison cannot.
        QCOMPARE(actual[i].text, expected[i].text);
        QVERIFY2(actual[i] == expected[i], qPrintable(QStringLiteral("paragraph %1 differs").arg(i)));
    }
    // Writing what was read gives the same file: nothing drifts from one save to the next.
    QCOMPARE(writeRtf(*back), rtf);
}

void TestRtf::roundTripOfTablesAndPictures() {
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Prima della tabella"));
    c.insertBlock();
    QTextTableFormat tf;
    tf.setBorder(1);
    // Fixed widths of 3000 and 2000 twips, which the reader must return as width constraints.
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, twipsToFormat(3000)),
                                  QTextLength(QTextLength::FixedLength, twipsToFormat(2000))});
    QTextTable* table = c.insertTable(2, 2, tf);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Opera"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Importo"));
    QTextCursor cell = table->cellAt(1, 0).firstCursorPosition();
    cell.insertText(QStringLiteral("Scuola"));
    // Two paragraphs in one cell, checked below through the cell's last block.
    cell.insertBlock();
    cell.insertText(QStringLiteral("media"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("1.200"));
    // The table's last position, then the next block: the cursor lands in the paragraph after the
    // table.
    c = table->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    c.insertText(QStringLiteral("Dopo "));
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The picture is registered under the name the image format refers to; 1440 × 720 twips is one
    // inch by half an inch, apart from its 8 × 4 pixels.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("stemma")), picture);
    QTextImageFormat image;
    image.setName(QStringLiteral("stemma"));
    image.setWidth(twipsToFormat(1440));
    image.setHeight(twipsToFormat(720));
    c.insertImage(image);

    const QByteArray rtf = writeRtf(doc);
    QTextDocument* back = readBack(rtf, this);
    QCOMPARE(back->toPlainText(), doc.toPlainText());
    QTextTable* read = nullptr;
    // Keeps the first table among the root frame's children.
    for (QTextFrame* f : back->rootFrame()->childFrames())
        read = read ? read : qobject_cast<QTextTable*>(f);
    QVERIFY(read);
    QCOMPARE(read->rows(), 2);
    QCOMPARE(read->columns(), 2);
    QCOMPARE(read->cellAt(1, 0).lastCursorPosition().block().text(), QStringLiteral("media"));
    const auto widths = read->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(formatToTwips(widths[1].rawValue()), 2000);

    const QTextCharFormat f = formatOf(*back, QString(QChar::ObjectReplacementCharacter));
    QVERIFY(f.isImageFormat());
    QCOMPARE(formatToTwips(f.toImageFormat().width()), 1440);
    // The resource is looked up by the name the reader gave, which can differ from "stemma".
    const QImage readPicture =
        back->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
    QCOMPARE(readPicture.size(), QSize(8, 4));
    // One sampled pixel being blue shows the pixel data, not only the size, came through.
    QCOMPARE(readPicture.pixelColor(3, 2), QColor(Qt::blue));
    QCOMPARE(writeRtf(*back), rtf);
}

void TestRtf::writerOutputIsPlainRtf() {
    QTextDocument doc;
    // Characters beyond U+FFFF as their surrogate pair; half a pair or a noncharacter as U+FFFD.
    doc.setPlainText(QStringLiteral("Caffè € 水 {}\\ 😀") + QChar(0xD800) + QStringLiteral("x") +
                     QChar(0xDC00) + QChar(0xFFFF));
    const QByteArray rtf = writeRtf(doc);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    QVERIFY(rtf.contains("{\\fonttbl{\\f0"));
    QVERIFY2(rtf.contains("Caff\\'e8 \\'80 \\u27700? \\{\\}\\\\ \\u-10179?\\u-8704?\\u-3?x\\u-3?\\u-3?"),
             rtf.constData());
    int depth = 0;
    // A backslash skips the next byte, so escaped braces leave the depth alone; the depth must
    // never drop below zero and must end at zero, so the groups balance.
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        QVERIFY2(static_cast<unsigned char>(rtf[i]) < 0x80, "RTF is 7-bit text");
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}')
            QVERIFY(--depth >= 0);
    }
    QCOMPARE(depth, 0);
}

void TestRtf::wordPad() {
    QTextDocument* doc = readBack(fixture(QStringLiteral("wordpad.rtf")), this);
    QCOMPARE(doc->blockCount(), 4);
    QCOMPARE(doc->begin().text(), QStringLiteral("Relazione sul settore"));
    QCOMPARE(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat title = formatOf(*doc, QStringLiteral("Relazione"));
    QCOMPARE(family(title), QStringLiteral("Arial"));
    QCOMPARE(title.fontPointSize(), 14.0);
    QVERIFY(title.fontWeight() >= QFont::Bold);

    QVERIFY(doc->toPlainText().contains(QStringLiteral("per 1.000 €, perché è già così.")));
    QCOMPARE(formatOf(*doc, QStringLiteral("1.000")).foreground().color(), QColor(255, 0, 0));
    QVERIFY(formatOf(*doc, QStringLiteral("per il triennio")).fontItalic());
    QVERIFY(formatOf(*doc, QStringLiteral("lavori")).fontUnderline());
    QVERIFY(!formatOf(*doc, QStringLiteral(" per 1.000")).fontUnderline());
    QCOMPARE(family(formatOf(*doc, QStringLiteral("Il programma"))), QStringLiteral("Times New Roman"));

    const QTextBlockFormat list = blockOf(*doc, QStringLiteral("Strade")).blockFormat();
    QCOMPARE(blockOf(*doc, QStringLiteral("Strade")).text(), QStringLiteral("a)\tStrade e piazze"));
    // The first line starts at 720 − 360 = 360 twips, where the "a)" label stands, and the single
    // tab stop at 720 lines the text after the tab up with the left margin.
    QCOMPARE(formatToTwips(list.leftMargin()), 720);
    QCOMPARE(formatToTwips(list.rightMargin()), 360);
    QCOMPARE(formatToTwips(list.textIndent()), -360);
    QCOMPARE(list.tabPositions().size(), 1);
    QCOMPARE(formatToTwips(list.tabPositions()[0].position), 720);
    QCOMPARE(doc->lastBlock().text(), QStringLiteral("Città"));
    QCOMPARE(formatOf(*doc, QStringLiteral("Città")).fontPointSize(), 10.0);
}

void TestRtf::word2003() {
    QTextDocument* doc = readBack(fixture(QStringLiteral("word2003.rtf")), this);
    const QString text = doc->toPlainText();
    // Header, style sheet, document information, field codes, bookmarks and theme are no text.
    for (const char* absent : {"TESTATA", "Normal", "Ufficio tecnico", "HYPERLINK", "Segnalibro", "504b03",
                               "Default Paragraph", "Tahoma", "shapeType"})
        QVERIFY2(!text.contains(QLatin1String(absent)), absent);

    QCOMPARE(doc->begin().text(), QStringLiteral("Relazione generale"));
    const QTextCharFormat title = formatOf(*doc, QStringLiteral("Relazione generale"));
    QCOMPARE(family(title), QStringLiteral("Verdana"));
    QCOMPARE(title.fontPointSize(), 16.0);
    QCOMPARE(title.foreground().color(), QColor(0, 0, 255));
    QVERIFY(
        text.contains(QStringLiteral("L’Amministrazione ha redatto il programma con la spesa di € 2.500")));
    QVERIFY(text.contains(QStringLiteral("annuale. Sito del Comune.")));
    QVERIFY(formatOf(*doc, QStringLiteral("Sito del Comune")).fontUnderline());
    // The justified alignment is read from the paragraph's own format.
    QCOMPARE(blockOf(*doc, QStringLiteral("L’Amm")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignJustify);
    QCOMPARE(blockOf(*doc, QStringLiteral("L’Amm")).blockFormat().lineHeight(), 150.0);

    // List items keep the bullet Word writes for readers without lists.
    QCOMPARE(blockOf(*doc, QStringLiteral("Manutenzione")).text(), QStringLiteral("•\tManutenzione strade"));
    QCOMPARE(blockOf(*doc, QStringLiteral("Edilizia")).text(), QStringLiteral("•\tEdilizia scolastica"));
    QCOMPARE(formatToTwips(blockOf(*doc, QStringLiteral("Edilizia")).blockFormat().leftMargin()), 720);
    // A Central European font decodes its bytes with its own code page.
    QVERIFY(text.contains(QStringLiteral("Vežká kněž")));

    QTextTable* table = nullptr;
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    QCOMPARE(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("Importo"));
    QCOMPARE(table->cellAt(1, 0).firstCursorPosition().block().text(), QStringLiteral("Scuola media"));
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("1.200"));
    QVERIFY(table->format().border() > 0);

    // The PNG picture is shown, its metafile twin is not.
    QCOMPARE(text.count(QChar::ObjectReplacementCharacter), 1);
    const QTextCharFormat picture = formatOf(*doc, QString(QChar::ObjectReplacementCharacter));
    // The picture is 60 twips wide.
    QCOMPARE(formatToTwips(picture.toImageFormat().width()), 60);

    const QTextBlock second = blockOf(*doc, QStringLiteral("Seconda pagina"));
    QCOMPARE(second.text(), QStringLiteral("Seconda pagina"));
    QVERIFY(second.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    QCOMPARE(doc->lastBlock().text(), QStringLiteral("Seconda pagina"));
}

void TestRtf::libreOffice() {
    QTextDocument* doc = readBack(fixture(QStringLiteral("libreoffice.rtf")), this);
    QCOMPARE(doc->blockCount(), 3);
    QCOMPARE(doc->begin().text(), QStringLiteral("Settore viabilità"));
    QCOMPARE(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QTextCharFormat title = formatOf(*doc, QStringLiteral("Settore"));
    QCOMPARE(family(title), QStringLiteral("Liberation Sans"));
    QCOMPARE(title.fontPointSize(), 14.0);
    QCOMPARE(title.foreground().color(), QColor(201, 33, 30));

    const QTextBlock body = doc->begin().next();
    QCOMPARE(body.text(),
             QStringLiteral("Lavori di sistemazione della strada “Via Roma” con asfalto drenante e "
                            "vecchio 2x — fine."));
    // 1134 twips is 2 cm, at 1440 / 2.54 ≈ 567 twips per centimetre.
    QCOMPARE(formatToTwips(body.blockFormat().leftMargin()), 1134);
    QCOMPARE(formatToTwips(body.blockFormat().bottomMargin()), 140);
    QCOMPARE(family(formatOf(*doc, QStringLiteral("Lavori"))), QStringLiteral("Liberation Serif"));
    QVERIFY(formatOf(*doc, QStringLiteral("drenante")).fontItalic());
    QVERIFY(formatOf(*doc, QStringLiteral("vecchio")).fontStrikeOut());
    // The strike must end with "vecchio": text starting at the space after it is not struck.
    QVERIFY(!formatOf(*doc, QStringLiteral(" 2x")).fontStrikeOut());
    QCOMPARE(formatOf(*doc, QStringLiteral("2x")).verticalAlignment(), QTextCharFormat::AlignSuperScript);

    const QTextBlock last = doc->lastBlock();
    QVERIFY(last.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // The last paragraph mixes CJK characters with one beyond U+FFFF, which arrives as a surrogate
    // pair.
    QCOMPARE(last.text(), QStringLiteral("Pagina nuova: 水") + QChar(0x8F53) + QStringLiteral(" e 😀."));
}

void TestRtf::textEdit() {
    // TextEdit writes its font table without groups and ends paragraphs with a backslash and a newline.
    QTextDocument* doc = readBack(fixture(QStringLiteral("textedit.rtf")), this);
    // Four paragraphs, the third empty.
    QCOMPARE(doc->toPlainText(), QStringLiteral("Elenco annuale\nCaffè e € 10, Umlaut üöä\n\nFine"));
    const QTextCharFormat title = formatOf(*doc, QStringLiteral("Elenco"));
    // Font names are kept as the font table writes them, weight included in the name.
    QCOMPARE(family(title), QStringLiteral("Helvetica-Bold"));
    QCOMPARE(title.fontPointSize(), 18.0);
    QCOMPARE(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(family(formatOf(*doc, QStringLiteral("Caffè"))), QStringLiteral("Times-Roman"));
    QCOMPARE(family(formatOf(*doc, QStringLiteral("Umlaut"))), QStringLiteral("Helvetica"));
    QCOMPARE(doc->begin().next().blockFormat().tabPositions().size(), 2);
}

void TestRtf::controlWordsAndCodePages_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("unicode with two fallback bytes")
        << QByteArray("{\\rtf1\\uc2 a\\u8364\\'80\\'80b}") << QStringLiteral("a€b");
    QTest::newRow("unicode without fallback")
        << QByteArray("{\\rtf1\\uc0 a\\u8364 b}") << QStringLiteral("a€b");
    // The fallback count of 3 stops at the group's closing brace after only "x", so "yz" stays.
    QTest::newRow("fallback ends with its group")
        << QByteArray("{\\rtf1\\uc3 {a\\u233 x}yz}") << QStringLiteral("aéyz");
    // −4064 + 65536 = 61472, which is U+F020.
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-4064?}") << QString(QChar(0xF020));
    // Without a font charset, bytes decode with the document's \ansicpg.
    QTest::newRow("code page of the document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}") << QStringLiteral("При");
    // 0xE1 decodes as α under the Greek charset of f1 and as á under the document's code page for
    // f0.
    QTest::newRow("charset of the font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Arial Greek;}}\\f1 \\'e1\\f0 \\'e1}")
        << QStringLiteral("αá");
    // Unknown control words vanish with their parameter; their text and groups stay.
    QTest::newRow("unknown words and their text")
        << QByteArray("{\\rtf1 a\\foo12 b{\\bar c}}") << QStringLiteral("abc");
    // A \* group is dropped whole, nested groups included.
    QTest::newRow("unknown optional destination")
        << QByteArray("{\\rtf1 a{\\*\\foo b{c}}d}") << QStringLiteral("ad");
    // \bin4 takes the four bytes "}{\}" after its space as data; read as syntax they would close
    // the wrong groups.
    QTest::newRow("binary data skipped")
        << QByteArray("{\\rtf1 a{\\*\\x\\bin4 }{\\}}b}") << QStringLiteral("ab");
    // \- becomes the soft hyphen U+00AD and \_ the non-breaking hyphen U+2011.
    QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 \\{x\\}\\\\\\~y\\-z\\_w}")
                                     << QStringLiteral("{x}\\ y\u00ADz\u2011w");
    QTest::newRow("special characters")
        << QByteArray("{\\rtf1 \\lquote a\\rquote \\ldblquote b\\rdblquote \\endash\\emdash\\bullet}")
        << QStringLiteral("‘a’“b”–—•");
    QTest::newRow("line break") << QByteArray("{\\rtf1 a\\line b}") << QStringLiteral("a\nb");
    // Text after the outer group has closed is still read.
    QTest::newRow("stray closing braces") << QByteArray("{\\rtf1 a}}} b") << QStringLiteral("a b");
    // A document that ends without its closing braces keeps all its text and paragraphs.
    QTest::newRow("unterminated") << QByteArray("{\\rtf1 a{\\b b\\par c") << QStringLiteral("ab\nc");
    // Text under \v is left out.
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v nascosto}b}") << QStringLiteral("ab");
    QTest::newRow("unicode destination")
        << QByteArray("{\\rtf1 {\\upr{x}{\\*\\ud{\\u960?}}}}") << QStringLiteral("π");
    QTest::newRow("section break") << QByteArray("{\\rtf1 a\\sect\\sectd b}") << QStringLiteral("a\nb");

    // Codes that are no character become U+FFFD or, control codes, nothing; pairs combine.
    const QString bad(QChar::ReplacementCharacter);
    // Code 0 is a control code and gives nothing; the ? after it is still skipped as fallback.
    QTest::newRow("unicode zero") << QByteArray("{\\rtf1 a\\u0?b}") << QStringLiteral("ab");
    QTest::newRow("unicode line feed") << QByteArray("{\\rtf1\\uc0 a\\u10 b}") << QStringLiteral("ab");
    // 65536, −32769 and a number too large for 16 bits each become one U+FFFD, their ? skipped.
    QTest::newRow("unicode past 16 bits") << QByteArray("{\\rtf1 a\\u65536?b\\u-32769?c\\u99999999999?d}")
                                          << "a" + bad + "b" + bad + "c" + bad + "d";
    // −1 is U+FFFF and 65534 is U+FFFE, both noncharacters.
    QTest::newRow("unicode noncharacter")
        << QByteArray("{\\rtf1 a\\u-1?b\\u65534?c}") << "a" + bad + "b" + bad + "c";
    QTest::newRow("bare unicode word at the end") << QByteArray("{\\rtf1 a\\u") << QStringLiteral("a");
    QTest::newRow("lone surrogates")
        << QByteArray("{\\rtf1 a\\u-10240?b\\u-9216?c\\u-10240?\\u65?{d\\u-10240?}e\\u-10179?}")
        << "a" + bad + "b" + bad + "c" + bad + "Ad" + bad + "e" + bad;
    // −10179 and −8704 are D83D and DE00, the pair for U+1F600.
    QTest::newRow("surrogate pair, negative")
        << QByteArray("{\\rtf1 a\\u-10179?\\u-8704?b}") << QStringLiteral("a😀b");
    QTest::newRow("surrogate pair, positive")
        << QByteArray("{\\rtf1\\uc0 a\\u55357\\u56832 b}") << QStringLiteral("a😀b");

    // A footnote's text stays where the footnote is, in brackets after its number.
    QTest::newRow("footnote as Word writes it")
        << QByteArray("{\\rtf1 Il programma{\\super\\chftn}{\\footnote\\pard\\plain\\fs20 {\\super\\chftn} "
                      "Approvato "
                      "con delibera.} prosegue{\\super\\chftn}{\\footnote {\\super\\chftn} Seconda.}.\\par}")
        << QStringLiteral("Il programma1[Approvato con delibera.] prosegue2[Seconda.].");
    // The footnote's paragraphs are joined by a space inside the brackets, and its \par does not
    // end the outer paragraph.
    QTest::newRow("footnote of paragraphs")
        << QByteArray("{\\rtf1 a{\\*\\footnote\\pard uno\\par\\pard due\\par}b\\par c}")
        << QStringLiteral("a[uno due]b\nc");
    // An empty footnote leaves no brackets.
    QTest::newRow("empty footnote") << QByteArray("{\\rtf1 a{\\footnote \\par}b}") << QStringLiteral("ab");
    // The footnote's text stays inside the cell that holds it.
    QTest::newRow("footnote in a table")
        << QByteArray("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a{\\footnote\\pard nota\\par}\\cell "
                      "b\\cell\\row\\pard "
                      "dopo}")
        << QStringLiteral("\na[nota]\nb\ndopo"); // a table at the start follows an empty paragraph
}

void TestRtf::controlWordsAndCodePages() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument* doc = readBack(rtf, this);
    QCOMPARE(doc->toPlainText(), text);
    // A save writes nothing that reads back otherwise.
    QCOMPARE(readBack(writeRtf(*doc), this)->toPlainText(), text);
}

void TestRtf::insertsAtTheCursor() {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Inizio XXX fine"));
    QTextCursor c = doc.find(QStringLiteral("XXX"));
    // The RTF replaces the cursor's selection, "XXX", and keeps its bold run.
    QVERIFY(readRtf("{\\rtf1 {\\b grassetto} e testo}", c));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Inizio grassetto e testo fine"));
    QVERIFY(formatOf(doc, QStringLiteral("grassetto")).fontWeight() >= QFont::Bold);
    // The whole insertion is one step to undo.
    doc.undo();
    QCOMPARE(doc.toPlainText(), QStringLiteral("Inizio XXX fine"));
}

void TestRtf::refusesWhatIsNotRtf() {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("resta"));
    QString error;
    // Text before the {\rtf header makes the read fail with a message and leaves the document as
    // it was.
    QVERIFY(!readRtf("Testo semplice {\\rtf1}", doc, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(doc.toPlainText(), QStringLiteral("resta"));
    // A UTF-8 byte order mark, spaces and line ends before the header are accepted, and a
    // successful read replaces the whole content.
    QVERIFY(readRtf("\xEF\xBB\xBF \r\n{\\rtf1 ok}", doc));
    QCOMPARE(doc.toPlainText(), QStringLiteral("ok"));
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
