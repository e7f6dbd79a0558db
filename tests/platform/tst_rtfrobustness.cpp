/*
 * Feeds damaged and hostile RTF to readRtf and, for a share of inputs, through PagedDocument
 * layout, drawing, writeRtf and a second read. truncatedAndMutatedFixtures makes inputs from the
 * fixture files by cutting them at many lengths and by passing them through mutate with a
 * fixed-seed generator. hostileInputs takes hand-built extremes from its data table. Both go
 * through exercise, whose only verdict is that each call returns; hostileInputs also bounds the
 * time.
 */
#include "platform/richtextpages.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include "rtftesthelpers.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

using namespace platform;
using namespace rtftest;

// Damaged and hostile files: every one is read (and some laid out, drawn and written again) without a
// crash, a hang or a memory error; the sanitizer build reports the latter.
class TestRtfRobustness : public QObject {
    Q_OBJECT

private slots:
    void truncatedAndMutatedFixtures();
    void hostileInputs_data();
    void hostileInputs();
};

namespace {

const QStringList kFixtures = {QStringLiteral("wordpad.rtf"), QStringLiteral("word2003.rtf"),
                               QStringLiteral("libreoffice.rtf"), QStringLiteral("textedit.rtf")};

// Fragments that mutate splices in: unbalanced braces, control words with negative or out-of-range
// parameters, table, picture and footnote openers, and stray bytes.
const QList<QByteArray> kTokens = {
    "{",
    "}",
    "\\",
    "\\'",
    "\\'e",
    "\\bin99999 ",
    "\\bin-5 ",
    "\\u-1",
    "\\u99999999999",
    "\\uc9 ",
    "\\uc-3 ",
    "{\\pict\\pngblip ",
    "{\\*",
    "\\trowd\\cellx1000",
    "\\cellx-99999",
    "\\intbl",
    "\\cell",
    "\\row",
    "\\page",
    "\\sect",
    "{\\fonttbl",
    "{\\colortbl;",
    "\\f99999",
    "\\fs0",
    "\\fs99999999",
    "\\sl-2147483648",
    "\\li2147483647",
    "\\tx-1",
    "\\par",
    "\\pard",
    "\\plain",
    "\\ansicpg932",
    "\\ansicpg999999",
    "\\'ff",
    "\\line",
    "\\nestcell",
    "\\itap9",
    "{\\*\\shppict",
    "{\\nonshppict",
    "\\ud",
    "{\\upr",
    "{\\footnote ",
    "{\\*\\footnote\\pard ",
    "\\chftn",
    "\\u-10179?",
    "\\u-10240?",
    "\x00",
    "\xff",
};

// Applies 1 to 8 random edits and returns the result; data is taken by value, so the caller's
// bytes stay as they were. An edit lands at a random index, or at 0 once the array is empty, so
// insertions still work after a removal has emptied it.
QByteArray mutate(QByteArray data, QRandomGenerator& random) {
    const int steps = 1 + random.bounded(8);
    for (int i = 0; i < steps; ++i) {
        const int at = data.isEmpty() ? 0 : random.bounded(int(data.size()));
        // Each step picks one edit: overwrite a byte, insert a token, remove up to 63 bytes, copy
        // a slice of the data into itself, or insert a decimal number in [-99999, 999999).
        switch (random.bounded(5)) {
        case 0:
            if (!data.isEmpty())
                data[at] = char(random.bounded(256));
            break;
        case 1:
            data.insert(at, kTokens[random.bounded(int(kTokens.size()))]);
            break;
        case 2:
            data.remove(at, random.bounded(64));
            break;
        case 3:
            // The start may equal the size and the length may run past the end; mid then gives a
            // shorter or empty slice.
            data.insert(at, data.mid(random.bounded(int(data.size()) + 1), random.bounded(256)));
            break;
        case 4:
            data.insert(at, QByteArray::number(random.bounded(-99999, 999999)));
            break;
        }
    }
    return data;
}

// Reads the input; every `deep`th one is also laid out, its first and last pages drawn, and written.
void exercise(const QByteArray& input, bool deep) {
    QTextDocument doc;
    (void)readRtf(input, doc); // read or refused, either is fine: it must only come back
    if (!deep)
        return;
    // Only deep inputs get here: one in 40 in truncatedAndMutatedFixtures, every row in
    // hostileInputs.
    PagedDocument pages(doc);
    pages.setGeometry(PageGeometry{8336, 10489, 1732, 2835, 0, 0});
    const int count = pages.pageCount();
    QImage image(120, 160, QImage::Format_RGB32);
    image.setDotsPerMeterX(1200);
    image.setDotsPerMeterY(1200);
    QPainter painter(&image);
    // Drawn or not (an empty text has no page), either is fine: it must only come back.
    (void)pages.drawPage(painter, 1);
    (void)pages.drawPage(painter, count);
    painter.end();
    // The document as read is written back and read again, so writeRtf's output also goes through
    // the reader.
    QTextDocument again;
    (void)readRtf(writeRtf(doc), again);
}

} // namespace

void TestRtfRobustness::truncatedAndMutatedFixtures() {
    // With a fixed seed the mutation sequence is the same on every run.
    QRandomGenerator random(20240611);
    int inputs = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString& name : kFixtures) {
        const QByteArray data = fixture(name);
        // About 600 prefixes per fixture: a 30000-byte file gives step 50, and one under 1200
        // bytes gives step 1. Lengths run from 0, the empty input, to one byte short of the whole
        // file.
        const int step = std::max<int>(1, int(data.size()) / 600);
        for (qsizetype length = 0; length < data.size(); length += step)
            exercise(data.left(length), ++inputs % 40 == 0);
        // The prefixes and these 2000 mutated copies share the counter, so every 40th input across
        // all fixtures is deep.
        for (int i = 0; i < 2000; ++i)
            exercise(mutate(data, random), ++inputs % 40 == 0);
    }
    // The 2000 mutations per fixture already make 8000 inputs for the four fixtures.
    QVERIFY(inputs > 5000);
    qInfo("%d inputs in %lld ms", inputs, timer.elapsed());
}

// Each row pushes one thing to an extreme: nesting depth, unmatched braces, numbers near the int
// range, very long tokens, or tables, fonts, tabs, pictures, pages and footnotes repeated
// thousands of times.
void TestRtfRobustness::hostileInputs_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("deep nesting") << "{\\rtf1 " + QByteArray(200000, '{') + "x" + QByteArray(200000, '}');
    QTest::newRow("closing braces") << "{\\rtf1 a" + QByteArray(100000, '}') + "b";
    QTest::newRow("huge binary length") << QByteArray("{\\rtf1 {\\*\\x\\bin2147483647 abc}}");
    QTest::newRow("backslashes") << "{\\rtf1 " + QByteArray(300000, '\\');
    QTest::newRow("long control word") << "{\\rtf1 \\" + QByteArray(100000, 'a') + "1 x}";
    QTest::newRow("long number") << "{\\rtf1 \\fs" + QByteArray(100000, '9') + " x}";
    QTest::newRow("unicode skip past the end") << QByteArray("{\\rtf1\\uc2147483647 \\u65 x");
    QTest::newRow("many columns") << "{\\rtf1 \\trowd" + QByteArray("\\cellx100").repeated(5000) +
                                         QByteArray("\\intbl x\\cell").repeated(5000) + "\\row}";
    QTest::newRow("many rows")
        << "{\\rtf1 " +
               QByteArray("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row").repeated(3000) + "}";
    QTest::newRow("many fonts and colours")
        << "{\\rtf1 {\\fonttbl" + QByteArray("{\\f1 Arial;}").repeated(20000) + "}{\\colortbl" +
               QByteArray(50000, ';') + "}\\f1\\cf40000 x}";
    QTest::newRow("many tabs") << "{\\rtf1 " + QByteArray("\\tqr\\tx100").repeated(10000) + " x\\par}";
    QTest::newRow("garbage picture") << "{\\rtf1 {\\pict\\pngblip\\picwgoal99999999\\pichgoal-5 " +
                                            QByteArray("89504e470d0a1a0a").repeated(20000) + "}}";
    QTest::newRow("picture without end") << "{\\rtf1 {\\pict\\jpegblip ffd8ffe0" + QByteArray(100000, 'f');
    QTest::newRow("page breaks") << "{\\rtf1 " + QByteArray("\\page").repeated(20000) + "}";
    QTest::newRow("words without spaces") << "{\\rtf1 " + QByteArray(200000, 'x') + "}";
    // Each repetition opens two footnote groups and closes neither; the final brace closes only
    // one.
    QTest::newRow("footnotes everywhere")
        << "{\\rtf1 \\footnote a{\\fonttbl{\\footnote b}}" +
               QByteArray("{\\footnote x\\par\\trowd\\cellx100\\intbl\\cell\\row{\\*\\footnote y")
                   .repeated(2000) +
               "}";
    QTest::newRow("nested table marks")
        << "{\\rtf1 " + QByteArray("\\itap2\\intbl a\\nestcell\\nestrow\\cell\\row").repeated(2000) + "}";
}

// Every row takes the deep path. The 20 s bound, with the time printed on failure, catches a run
// that ends but is far too slow.
void TestRtfRobustness::hostileInputs() {
    QFETCH(QByteArray, input);
    QElapsedTimer timer;
    timer.start();
    exercise(input, true);
    // Far below a hang even in the sanitizer build.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
}

QTEST_MAIN(TestRtfRobustness)
#include "tst_rtfrobustness.moc"
