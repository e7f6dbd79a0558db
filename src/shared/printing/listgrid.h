#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace shared::printing {

class PageEngine;

// The landscape list pages of the printed programme ("ELENCO DELLE OPERE PROGRAMMATE"): the head box
// with the title, the box of the sub-title, the body box from y 1100 to 4550 with the column heads, the
// rows from y 1400 down, each closed by a rule across, the column rules down to the last row, the footer
// and the page label, and after the last row the slot of a total. Every list of works, of assets and of
// budget references is this grid, configured.
//
// A row is as tall as what it holds (at least 450 units); a page holds at most seven rows, and only
// those that end inside the body box (a row taller than a page still goes alone on one). A page of heads
// alone is printed only to hold the total when the last page has no room left for it.

// The texts of one row while it is laid out: x in device pixels, y in layout units below the row's top
// rule. The grid measures the row by them and draws them where the row falls.
class GridRow {
public:
    explicit GridRow(const PageEngine& engine) : m_e(engine) {}

    // Device pixels of a layout position across, the printed width of a text, and the layout units a
    // printed line takes down, all in the rows' 8 pt font.
    int X(int n) const;
    int width(const QString& text) const;
    int lineHeight() const { return m_lineHeight; }

    // A text with its left edge at device pixel x. A `nudged` text goes down, in device pixels, by the
    // row's number on its page (1 to 7), as the amounts of some lists have always been printed.
    void text(int x, int y, const QString& text, bool nudged = false);
    // Centred over w layout units from x0: a text wider than w starts left of x0.
    void centred(int x0, int w, int y, const QString& text, bool nudged = false);
    // With its right edge at device pixel x.
    void right(int x, int y, const QString& text, bool nudged = false);
    // The text broken into lines no wider than `width` layout units, one under the other from y, each
    // lower by `pitch` units (a printed line's height when 0); how many lines.
    int lines(int x, int y, const QString& text, int width, int pitch = 0, bool nudged = false);

private:
    friend class ListGridPrinter;
    struct Placed {
        int x;
        int y;
        QString text;
        bool nudged;
    };
    const PageEngine& m_e;
    int m_lineHeight = 0;
    std::vector<Placed> m_texts;
};

// A column head, centred over `width` from `x`, at `y`.
struct GridHeading {
    int x;
    int width;
    int y;
    QString text;
};

// A line in layout units.
struct GridLine {
    int x1;
    int y1;
    int x2;
    int y2;
};

// A column rule at x from `top` down to the rule under the page's last row.
struct GridRule {
    int x;
    int top = 1100;
};

// The slot of the total after the last row: its rule across at the bottom, vertical rules through it
// at `rules`, and what `draw` prints in it (in the footer's 9 pt, after the footer), given the slot's
// top rule and the rows on its page.
struct GridTotal {
    std::vector<int> rules;
    std::function<void(int top, int rowsOnPage)> draw;
};

struct ListGrid {
    // The head: the title centred over `titleWidth` from x 500 at y 400.
    QString title = QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE");
    int titleSize = 12;
    int titleWidth = 6160;
    // In 11 pt with its right edge at x 6490, y 850.
    QString subtitle;
    // The column heads in `headingSize` points and the lines among and under them (the rule at y 1400 or
    // 1450 across the page included).
    int headingSize = 8;
    std::vector<GridHeading> headings;
    std::vector<GridLine> lines;
    std::vector<GridRule> rules;
    // The number "pagina " gives the list's first page, the next pages following; the job's page
    // number when not given.
    std::optional<int> firstPage;
    std::optional<GridTotal> total;
};

// Draws `count` rows, row i laid out by row(i, layout) in 8 pt "Ms San Serif" (the face set for each
// row), beginning on the current page of the job in progress and beginning a new page for each further
// page. Gives the number of pages drawn. Touches no page counter.
int printListGrid(PageEngine& engine, const ListGrid& grid, size_t count,
                  const std::function<void(size_t, GridRow&)>& row);

// The rows' first text line below a row's top rule: the "S" of the lists' rows.
inline constexpr int kGridRowText = 50;

} // namespace shared::printing
