#pragma once

#include <QList>
#include <QString>
#include <QTextLength>

class QFont;
class QPaintDevice;
class QTextDocument;
class QTextTable;

namespace platform {

// The widths of a table's columns as a browser gives them, to be set on every part of a long table so
// that the parts line up as one table: each column as wide as its cells want and the room left shared
// in proportion; where not every cell fits on one line, each column at least as wide as its longest
// word (or its text that may not wrap) and the rest shared in proportion to what each would take more;
// where not even that fits, the table wider than the page, never a word broken. (The view's own layout
// shares the room evenly, which leaves a column of long texts narrow and, on a crowded table, breaks
// words anywhere.)
//
// On paper a table may rather break its longest words (WordBreaks::WhereTooLong): where the columns do
// not fit with every word whole, the widest are narrowed alike, each to no less than its text that may
// not wrap, until they fit; the words wider than such a column are left to break (breakLongWords in
// htmlprintlayout.h). Where even the text that may not wrap is too wide, nothing is narrowed.
enum class WordBreaks { Never, WhereTooLong };

struct TableWidths {
    QList<QTextLength> columns;
    QTextLength table; // the table's own width, when it has to be wider than the page
    // What the columns take at least, in times the room the page leaves them: above 1 when the table is
    // wider than the page.
    qreal overflow = 0;
};

// The widths for the largest table of `page` shown `width` pixels wide in `font`, measured on `device`
// (a printer; the screen when none), in whose pixels `width` is then given.
TableWidths tableWidths(const QString& page, qreal width, const QFont& font, QPaintDevice* device = nullptr,
                        WordBreaks words = WordBreaks::Never);

// Sets them on `table` (nothing when its columns are not as many).
void setTableWidths(QTextTable& table, const TableWidths& widths);

// Device pixels per pixel of a page's lengths (borders, padding, fixed widths) on `device` (a printer; the
// screen when none): the text layout scales them from the screen's dots per inch to the device's.
qreal htmlPixelScale(QPaintDevice* device);

// The top-level table of `document` with the most text; none when it has no table.
QTextTable* largestTable(const QTextDocument& document);

} // namespace platform
