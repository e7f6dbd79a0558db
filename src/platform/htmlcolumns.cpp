#include "platform/htmlcolumns.h"

#include "platform/htmlwords.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <limits>

namespace platform {

qreal htmlPixelScale(QPaintDevice* device) {
    if (!device)
        return 1;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenDpi = QCoreApplication::testAttribute(Qt::AA_Use96Dpi) ? 96
                          : screen ? qRound(screen->logicalDotsPerInchY())
                                   : 100;
    return qreal(device->logicalDpiY()) / screenDpi;
}

namespace {

// The widths of the longest word of a block, and of the longest part of a word that stays whole on paper
// (a word split by a change of font counts as two).
struct Longest {
    qreal word = 0, whole = 0;
};

Longest longestWord(const QTextBlock& block, const QFont& documentFont, QPaintDevice* device) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    Longest longest;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QFont font = fragment.charFormat().font().resolve(documentFont);
        const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        for (const QString& word : fragment.text().split(blanks, Qt::SkipEmptyParts)) {
            const qreal width = metrics.horizontalAdvance(word);
            longest.word = qMax(longest.word, width);
            wholeParts(word, [&](qsizetype from, qsizetype length) {
                longest.whole =
                    qMax(longest.whole,
                         length == word.size() ? width : metrics.horizontalAdvance(word.mid(from, length)));
            });
        }
    }
    return longest;
}

// What a cell or a column wants, in the device's pixels: the width of its longest word (its whole text
// where it may not wrap) and of its whole text on one line, cell padding included; what no breaking of
// words makes narrower: the padding and the text that may not wrap; and what it should not do without:
// that, and what of its words stays whole on paper (htmlwords.h).
struct Want {
    qreal least = 0, most = 0, fixed = 0, whole = 0;
};
constexpr qreal Want::*kWants[] = {&Want::least, &Want::most, &Want::fixed, &Want::whole};

QList<Want> columnWants(const QTextTable& table, const QTextDocument& document, qreal scale) {
    QPaintDevice* device = document.documentLayout()->paintDevice();
    const QTextTableFormat format = table.format();
    const int columns = table.columns();
    QList<Want> wants(columns);
    struct Spanning {
        int column, span;
        Want want;
    };
    QList<Spanning> spanning;
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            const auto padding = [&](QTextFormat::Property side, qreal value) {
                return (f.hasProperty(side) ? value : format.cellPadding()) * scale;
            };
            const qreal pads = padding(QTextFormat::TableCellLeftPadding, f.leftPadding()) +
                               padding(QTextFormat::TableCellRightPadding, f.rightPadding());
            Want want;
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                if (!block.isValid() || !block.layout())
                    continue;
                const QTextBlockFormat b = block.blockFormat();
                const qreal margins = b.leftMargin() + b.rightMargin() + b.textIndent();
                const qreal oneLine = block.layout()->maximumWidth() + margins;
                want.most = qMax(want.most, oneLine);
                if (b.nonBreakableLines()) {
                    want.fixed = qMax(want.fixed, oneLine);
                    want.least = qMax(want.least, oneLine);
                    want.whole = qMax(want.whole, oneLine);
                    continue;
                }
                const Longest longest = longestWord(block, document.defaultFont(), device);
                want.least = qMax(want.least, longest.word + margins);
                want.whole = qMax(want.whole, longest.whole + margins);
            }
            for (qreal Want::*w : kWants)
                want.*w += pads;
            if (cell.columnSpan() == 1) {
                for (qreal Want::*w : kWants)
                    wants[c].*w = qMax(wants[c].*w, want.*w);
            } else {
                spanning.append({c, qMin(cell.columnSpan(), columns - c), want});
            }
        }
    }
    // A cell over several columns widens them evenly by what it wants more than they give.
    for (const Spanning& s : spanning) {
        for (qreal Want::*w : kWants) {
            qreal given = 0;
            for (int c = s.column; c < s.column + s.span; ++c)
                given += wants[c].*w;
            for (int c = s.column; c < s.column + s.span; ++c)
                wants[c].*w += qMax<qreal>(0, s.want.*w - given) / s.span;
        }
    }
    for (Want& want : wants)
        want.most = qMax(want.most, want.least);
    return wants;
}

// The width the widest columns are narrowed to, alike, so that the columns take no more than `room`: each
// column at most that wide, but never narrower than its `floor` (Want::whole or Want::fixed). Zero when
// even that is more than the room.
qreal narrowedTo(const QList<Want>& wants, qreal Want::*floor, qreal room) {
    const auto taken = [&](qreal limit) {
        qreal sum = 0;
        for (const Want& want : wants)
            sum += qMax(want.*floor, qMin(want.least, limit));
        return sum;
    };
    if (taken(0) > room)
        return 0;
    qreal fits = 0, tooWide = 0;
    for (const Want& want : wants)
        tooWide = qMax(tooWide, want.least);
    while (tooWide - fits > 0.5) {
        const qreal limit = (fits + tooWide) / 2;
        (taken(limit) <= room ? fits : tooWide) = limit;
    }
    return fits;
}

} // namespace

QTextTable* largestTable(const QTextDocument& document) {
    QTextTable* largest = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (table && (!largest || table->lastPosition() - table->firstPosition() >
                                      largest->lastPosition() - largest->firstPosition()))
            largest = table;
    }
    return largest;
}

TableWidths tableWidths(const QString& page, qreal width, const QFont& font, QPaintDevice* device,
                        WordBreaks words) {
    QTextDocument document;
    document.setDefaultFont(font);
    document.documentLayout()->setPaintDevice(device);
    document.setHtml(page);
    // So wide that every cell is laid out on one line, which its layout then measures.
    document.setTextWidth(1e6);
    const QTextTable* table = largestTable(document);
    if (!table)
        return {};
    document.documentLayout()->documentSize();
    const qreal scale = htmlPixelScale(device);
    QList<Want> wants = columnWants(*table, document, scale);
    const int columns = table->columns();
    // Two pixels to spare in each column, against rounding.
    for (Want& want : wants)
        for (qreal Want::*w : kWants)
            want.*w += 2 * scale;

    // The room of the columns: the table's share of the page less its frame and the borders and spacing
    // of its cells (on a device, taken at its scale: a little less room than the layout may leave).
    const QTextTableFormat format = table->format();
    const qreal pageWidth = width - 2 * document.documentMargin() * scale;
    const QTextLength asked = format.width();
    const qreal tableWidth = asked.type() == QTextLength::PercentageLength
                                 ? pageWidth * asked.rawValue() / 100
                             : asked.type() == QTextLength::FixedLength ? asked.rawValue() * scale
                                                                        : pageWidth;
    const qreal frame =
        (2 * (format.border() + format.padding()) + format.leftMargin() + format.rightMargin() +
         columns * (2 * format.border() + format.cellSpacing()) + format.cellSpacing()) *
        scale;
    const qreal room = tableWidth - frame;
    const auto sum = [&](qreal Want::*w) {
        qreal total = 0;
        for (const Want& want : wants)
            total += want.*w;
        return total;
    };
    TableWidths widths;
    widths.needed = room > 0 ? sum(&Want::whole) / room : std::numeric_limits<qreal>::infinity();
    if (words == WordBreaks::WhereTooLong && room > 0 && sum(&Want::least) > room) {
        // None narrower than what of its words stays whole; where even that is too wide (at the smallest
        // type), none narrower than its text that may not wrap.
        for (qreal Want::*floor : {&Want::whole, &Want::fixed}) {
            if (const qreal limit = narrowedTo(wants, floor, room); limit > 0) {
                for (Want& want : wants)
                    want.least = qMax(want.*floor, qMin(want.least, limit));
                break;
            }
        }
    }
    const qreal least = sum(&Want::least);
    const qreal most = sum(&Want::most);

    widths.overflow = room > 0 ? least / room : std::numeric_limits<qreal>::infinity();
    if (least > room) {
        // Fixed lengths are given in the screen's pixels, which the layout scales to the device.
        for (const Want& want : wants)
            widths.columns.append(QTextLength(QTextLength::FixedLength, want.least / scale));
        widths.table = QTextLength(QTextLength::FixedLength, (least + frame) / scale);
        return widths;
    }
    for (const Want& want : wants) {
        const qreal w = most <= room
                            ? want.most * room / most
                            : want.least + (want.most - want.least) * (room - least) / (most - least);
        widths.columns.append(QTextLength(QTextLength::PercentageLength, 100 * w / room));
    }
    return widths;
}

void setTableWidths(QTextTable& table, const TableWidths& widths) {
    if (widths.columns.size() != table.columns())
        return;
    QTextTableFormat format = table.format();
    format.setColumnWidthConstraints(widths.columns);
    if (widths.table.type() != QTextLength::VariableLength)
        format.setWidth(widths.table);
    table.setFormat(format);
}

} // namespace platform
