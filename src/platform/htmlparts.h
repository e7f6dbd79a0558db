#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Pages with one long table (thousands of rows) are shown a part at a time: the page view could not lay
// such a table out in one go without freezing the window for many seconds. These are the text
// operations on the page behind that; they never change what a page says.
namespace platform {

// A page cut around its long table: before + start + parts joined + after is the page again, character
// for character. Each part is a run of whole rows (a row group spanned by a rowspan stays in one part);
// the first part also holds what stands between the table's start tag and its first row.
struct TableParts {
    QString before; // the page up to the table's start tag
    QString start;  // the table's start tag
    QStringList parts;
    QString after; // from the table's end tag on

    QString page() const { return before + start + parts.join(QString()) + after; }
    // Part `i` as a page of its own: the page's head (its styles) and body tag, and the part's rows in a
    // table of the same start tag.
    QString partPage(qsizetype i) const;
    // The page with its first part alone.
    QString firstPage() const;
    // The first part and the rows of the others that are widest, or hold the longest word or the longest
    // part of a word kept whole on paper (htmlwords.h), in some column, as a page of its own: what decides
    // the widths of the columns, laid out in a fraction of the time the whole table takes.
    QString widthSample() const;
};

// Cuts `html` around its largest table that holds no other table, in parts of about `partSize`
// characters of rows; nothing when no table is long enough for two parts.
[[nodiscard]] std::optional<TableParts> cutLongTable(const QString& html, qsizetype partSize);

// The rows of a part (or of any run of rows) that hold, for some column, the cell with the most text, with
// the longest word or with the longest part of a word kept whole on paper: what decides the columns' widths
// when the whole table is laid out. Each row once, in their order.
QStringList widestRows(const QStringList& parts);

// The page as a browser reads it where the view differs: a cell marked `nowrap` keeps its text on one
// line (the view honours only the style white-space: nowrap).
QString withNowrapCells(const QString& html);

} // namespace platform
