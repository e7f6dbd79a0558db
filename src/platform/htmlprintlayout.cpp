#include "platform/htmlprintlayout.h"

#include "platform/htmlcolumns.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <limits>

namespace platform {

namespace {

// The characters after which a long word breaks first: the joins of addresses, names and codes.
bool breaksAfter(QChar c) {
    return c == u'/' || c == u'-' || c == u'_' || c == u'.';
}

// The width of a block's text from `from` to `to` (positions in the block), in the fonts it is drawn in.
qreal advance(const QTextBlock& block, int from, int to, const QFont& base, QPaintDevice* device) {
    qreal width = 0;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        const int a = qMax(from, start);
        const int b = qMin(to, start + fragment.length());
        if (a >= b)
            continue;
        const QFont font = fragment.charFormat().font().resolve(base);
        const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        width += metrics.horizontalAdvance(fragment.text().mid(a - start, b - a));
    }
    return width;
}

// Where the word of a block from `from` to `to` breaks to fit lines `width` wide: the positions where a
// new line starts.
QList<int> breaksOf(const QTextBlock& block, int from, int to, qreal width, const QFont& base,
                    QPaintDevice* device) {
    const QString text = block.text();
    QList<int> out;
    for (int start = from; advance(block, start, to, base, device) > width;) {
        // The longest piece that fits (one character at least), ...
        int fits = start + 1;
        for (int tooLong = to; tooLong - fits > 1;) {
            const int middle = (fits + tooLong) / 2;
            (advance(block, start, middle, base, device) <= width ? fits : tooLong) = middle;
        }
        // ... cut back to the last join in it, if it has one past its first character.
        for (int k = fits; k > start + 1; --k) {
            if (breaksAfter(text[k - 1])) {
                fits = k;
                break;
            }
        }
        out.append(fits);
        start = fits;
    }
    return out;
}

// A top-level table of a laid-out document, for cutting it into pages.
struct Table {
    const QTextTable* table = nullptr;
    qreal top = 0, bottom = 0;
    int headRows = 0;
    qreal headBottom = 0; // where the row after the head starts
    qreal rule = 0;       // the thickness of the line between two rows
};

class Cutter {
public:
    explicit Cutter(const QTextDocument& document)
        : m_document(document), m_layout(*document.documentLayout()),
          m_scale(htmlPixelScale(m_layout.paintDevice())) {
        for (QTextFrame* frame : document.rootFrame()->childFrames()) {
            const auto* table = qobject_cast<const QTextTable*>(frame);
            if (!table)
                continue;
            const QRectF box = m_layout.frameBoundingRect(frame);
            Table t;
            t.table = table;
            t.top = t.headBottom = box.top();
            t.bottom = box.bottom();
            t.headRows = qBound(0, table->format().headerRowCount(), table->rows() - 1);
            t.rule = table->format().border() * m_scale;
            if (t.headRows > 0)
                t.headBottom = lineAbove(t, t.headRows);
            m_tables.append(t);
        }
    }

    qreal spare() const {
        qreal rule = 0;
        for (const Table& t : m_tables)
            rule = qMax(rule, t.rule);
        return rule;
    }

    // The table whose head heads a page that starts at `y`: one that goes on there after its head.
    const Table* headOf(qreal y) const {
        for (const Table& t : m_tables)
            if (t.headRows > 0 && y > t.top && y >= t.headBottom - 0.5 && y < t.bottom)
                return &t;
        return nullptr;
    }

    // The last place at or above `y` where a page may end, and the line of a table's row the page keeps
    // below it (the next page starts with that line, too).
    struct Cut {
        qreal y;
        qreal rule = 0;
    };
    Cut above(qreal y) const {
        for (QTextFrame::iterator it = m_document.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                const QRectF box = m_layout.frameBoundingRect(frame);
                if (y < box.top())
                    return {y};
                if (y >= box.bottom())
                    continue;
                for (const Table& t : m_tables) {
                    if (t.table != frame)
                        continue;
                    int r = rowAt(t, y);
                    while (r > 0 && !startsRows(t, r))
                        --r;
                    // The head rows go with the first row after them.
                    if (r <= t.headRows)
                        return {box.top()};
                    return {lineAbove(t, r), t.rule};
                }
                return {box.top()};
            }
            const QTextBlock block = it.currentBlock();
            const QTextLayout* layout = block.layout();
            const QRectF box = m_layout.blockBoundingRect(block);
            if (y < box.top())
                return {y};
            if (y >= box.bottom() || !layout)
                continue;
            const qreal origin = box.top() - layout->boundingRect().top();
            for (int l = 0; l < layout->lineCount(); ++l) {
                const QTextLine line = layout->lineAt(l);
                const qreal top = origin + line.y();
                if (y < top)
                    return {y};
                if (y < top + line.height())
                    return {top};
            }
            return {y};
        }
        return {y};
    }

private:
    // The top of the text of row `r`, less its cells' padding: the lowest edge of the line above the
    // row. Rows under a cell that spans them take the top of that cell, so that rows go down in order.
    qreal rowTop(const Table& t, int r) const {
        const QTextTable& table = *t.table;
        const qreal padding = table.format().cellPadding();
        qreal top = std::numeric_limits<qreal>::max();
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.column() != c)
                continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            const qreal pad = f.hasProperty(QTextFormat::TableCellTopPadding) ? f.topPadding() : padding;
            const QRectF box = m_layout.blockBoundingRect(cell.firstCursorPosition().block());
            top = qMin(top, box.top() - pad * m_scale);
        }
        return top;
    }
    qreal lineAbove(const Table& t, int r) const { return rowTop(t, r) - t.rule; }

    // Whether no cell spans from the row above into row `r`.
    static bool startsRows(const Table& t, int r) {
        for (int c = 0; c < t.table->columns(); ++c)
            if (t.table->cellAt(r, c).row() != r)
                return false;
        return true;
    }

    // The last row that starts at or above `y` (the first when none does).
    int rowAt(const Table& t, qreal y) const {
        int fits = 0;
        for (int below = t.table->rows(); below - fits > 1;) {
            const int middle = (fits + below) / 2;
            (lineAbove(t, middle) <= y ? fits : below) = middle;
        }
        return fits;
    }

    const QTextDocument& m_document;
    const QAbstractTextDocumentLayout& m_layout;
    qreal m_scale;
    QList<Table> m_tables;
};

} // namespace

qreal smallestType(const QTextDocument& document, QPaintDevice* device) {
    qreal smallest = 0;
    const QFont base = document.defaultFont();
    const QList<QTextFormat> formats = document.allFormats();
    for (const QTextFormat& format : formats) {
        if (!format.isCharFormat())
            continue;
        const QFont font = format.toCharFormat().font().resolve(base);
        if (font.pointSizeF() <= 0)
            continue;
        // The size the device sets it in: a whole number of its pixels.
        const qreal points = device
                                 ? QFontInfo(QFont(font, device)).pixelSize() * 72.0 / device->logicalDpiY()
                                 : font.pointSizeF();
        if (points > 0 && (smallest == 0 || points < smallest))
            smallest = points;
    }
    return smallest;
}

int breakLongWords(QTextDocument& document) {
    QPaintDevice* device = document.documentLayout()->paintDevice();
    const QFont base = document.defaultFont();
    document.documentLayout()->documentSize();
    QList<int> breaks; // document positions, in order
    int words = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() < 2 || block.blockFormat().nonBreakableLines())
            continue;
        const QString text = block.text();
        // A hair under the line's width, against rounding.
        const qreal width = layout->lineAt(0).width() - 1;
        int lookedAt = 0; // the end of the last word looked at
        for (int l = 1; l < layout->lineCount(); ++l) {
            // A line that starts inside a word: the layout broke a word too long for its line, or after
            // a hyphen or a slash of its own accord.
            const int start = layout->lineAt(l).textStart();
            if (start <= lookedAt || text[start - 1].isSpace())
                continue;
            int from = start, to = start;
            while (from > 0 && !text[from - 1].isSpace())
                --from;
            while (to < text.size() && !text[to].isSpace())
                ++to;
            lookedAt = to;
            if (advance(block, from, to, base, device) <= width)
                continue;
            ++words;
            for (const int at : breaksOf(block, from, to, width, base, device))
                breaks.append(block.position() + at);
        }
    }
    if (breaks.isEmpty())
        return 0;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (auto it = breaks.crbegin(); it != breaks.crend(); ++it) {
        cursor.setPosition(*it);
        cursor.insertText(QString(QChar::LineSeparator));
    }
    cursor.endEditBlock();
    return words;
}

QList<PageSlice> cutPages(const QTextDocument& document, qreal height) {
    const Cutter cutter(document);
    const qreal total = document.documentLayout()->documentSize().height();
    // Room under each page for the line that closes a table's last row on it.
    const qreal spare = cutter.spare();
    QList<PageSlice> pages;
    for (qreal top = 0;;) {
        PageSlice page{top, total};
        const Table* head = cutter.headOf(top);
        // A head that would take half the page is not repeated.
        if (head && head->headBottom - head->top < height / 2) {
            page.headTop = head->top;
            page.headBottom = head->headBottom;
        }
        const qreal end = top + height - page.headHeight() - spare;
        if (end >= total) {
            pages.append(page);
            return pages;
        }
        Cutter::Cut cut = cutter.above(end);
        // Something higher than a page is cut where the paper ends.
        if (cut.y <= top + 1)
            cut = {end};
        page.bottom = cut.y + cut.rule;
        pages.append(page);
        top = cut.y;
    }
}

void drawPage(QPainter& painter, const QTextDocument& document, const PageSlice& page, qreal width) {
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    const auto band = [&](qreal top, qreal bottom, qreal at) {
        painter.save();
        painter.translate(0, at - top);
        const QRectF shown(0, top, width, bottom - top);
        painter.setClipRect(shown);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        layout.draw(&painter, context);
        painter.restore();
    };
    if (page.headHeight() > 0)
        band(page.headTop, page.headBottom, 0);
    band(page.top, page.bottom, page.headHeight());
}

} // namespace platform
