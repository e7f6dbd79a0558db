#include "platform/htmlcolumns.h"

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

#include <algorithm>
#include <limits>
#include <numeric>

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

// The width of the longest word of a block (a word split by a change of font counts as two).
qreal longestWord(const QTextBlock& block, const QFont& documentFont, QPaintDevice* device) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    qreal longest = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QFont font = fragment.charFormat().font().resolve(documentFont);
        const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        for (const QString& word : fragment.text().split(blanks, Qt::SkipEmptyParts))
            longest = qMax(longest, metrics.horizontalAdvance(word));
    }
    return longest;
}

// What the cells of each column want: the width of their longest word (their whole text where it may
// not wrap) and of their whole text on one line, cell padding included; and what no breaking of words
// makes narrower: the padding and the text that may not wrap.
struct Wants {
    QList<qreal> least, most, fixed;
};

Wants columnWants(const QTextTable& table, const QTextDocument& document, qreal scale) {
    QPaintDevice* device = document.documentLayout()->paintDevice();
    const QTextTableFormat format = table.format();
    const int columns = table.columns();
    Wants wants{QList<qreal>(columns, 0), QList<qreal>(columns, 0), QList<qreal>(columns, 0)};
    struct Spanning {
        int column, span;
        qreal least, most, fixed;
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
            qreal least = 0, most = 0, fixed = 0;
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                if (!block.isValid() || !block.layout())
                    continue;
                const QTextBlockFormat b = block.blockFormat();
                const qreal margins = b.leftMargin() + b.rightMargin() + b.textIndent();
                const qreal oneLine = block.layout()->maximumWidth() + margins;
                most = qMax(most, oneLine);
                if (b.nonBreakableLines())
                    fixed = qMax(fixed, oneLine);
                least = qMax(least, b.nonBreakableLines()
                                        ? oneLine
                                        : longestWord(block, document.defaultFont(), device) + margins);
            }
            if (cell.columnSpan() == 1) {
                wants.least[c] = qMax(wants.least[c], least + pads);
                wants.most[c] = qMax(wants.most[c], most + pads);
                wants.fixed[c] = qMax(wants.fixed[c], fixed + pads);
            } else {
                spanning.append(
                    {c, qMin(cell.columnSpan(), columns - c), least + pads, most + pads, fixed + pads});
            }
        }
    }
    // A cell over several columns widens them evenly by what it wants more than they give.
    for (const Spanning& s : spanning) {
        qreal least = 0, most = 0, fixed = 0;
        for (int c = s.column; c < s.column + s.span; ++c) {
            least += wants.least[c];
            most += wants.most[c];
            fixed += wants.fixed[c];
        }
        for (int c = s.column; c < s.column + s.span; ++c) {
            wants.least[c] += qMax<qreal>(0, s.least - least) / s.span;
            wants.most[c] += qMax<qreal>(0, s.most - most) / s.span;
            wants.fixed[c] += qMax<qreal>(0, s.fixed - fixed) / s.span;
        }
    }
    for (int c = 0; c < columns; ++c)
        wants.most[c] = qMax(wants.most[c], wants.least[c]);
    return wants;
}

// The width the widest columns are narrowed to, alike, so that the columns take no more than `room`: each
// column at most that wide, but never narrower than what it cannot do without. Zero when even that is
// more than the room.
qreal narrowedTo(const Wants& wants, qreal room) {
    const auto taken = [&](qreal limit) {
        qreal sum = 0;
        for (qsizetype c = 0; c < wants.least.size(); ++c)
            sum += qMax(wants.fixed[c], qMin(wants.least[c], limit));
        return sum;
    };
    if (taken(0) > room)
        return 0;
    qreal fits = 0, tooWide = *std::max_element(wants.least.cbegin(), wants.least.cend());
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
    Wants wants = columnWants(*table, document, scale);
    const int columns = table->columns();
    // Two pixels to spare in each column, against rounding.
    for (int c = 0; c < columns; ++c) {
        wants.least[c] += 2 * scale;
        wants.most[c] += 2 * scale;
        wants.fixed[c] += 2 * scale;
    }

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
    if (words == WordBreaks::WhereTooLong && room > 0) {
        if (const qreal limit = narrowedTo(wants, room); limit > 0) {
            for (int c = 0; c < columns; ++c)
                wants.least[c] = qMax(wants.fixed[c], qMin(wants.least[c], limit));
        }
    }
    const qreal least = std::accumulate(wants.least.cbegin(), wants.least.cend(), qreal(0));
    const qreal most = std::accumulate(wants.most.cbegin(), wants.most.cend(), qreal(0));

    TableWidths widths;
    widths.overflow = room > 0 ? least / room : std::numeric_limits<qreal>::infinity();
    if (least > room) {
        // Fixed lengths are given in the screen's pixels, which the layout scales to the device.
        for (const qreal w : wants.least)
            widths.columns.append(QTextLength(QTextLength::FixedLength, w / scale));
        widths.table = QTextLength(QTextLength::FixedLength, (least + frame) / scale);
        return widths;
    }
    for (int c = 0; c < columns; ++c) {
        const qreal w = most <= room ? wants.most[c] * room / most
                                     : wants.least[c] +
                                           (wants.most[c] - wants.least[c]) * (room - least) / (most - least);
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
