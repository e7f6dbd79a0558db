#include "shared/printing/listgrid.h"

#include "platform/printer.h"
#include "shared/printing/pageengine.h"

#include <algorithm>

namespace shared::printing {

namespace {

const QString kFont = QStringLiteral("Ms San Serif");

// The page, in layout units.
constexpr int kLeft = 500;
constexpr int kRight = 6640;
constexpr int kBodyTop = 1100;
constexpr int kRowsTop = 1400;
constexpr int kBodyBottom = 4550;
constexpr int kRowHeight = 450; // the least height of a row, and the height of the total's slot
constexpr int kRowsPerPage = 7;
// Room kept under the lowest text of a row that grows past the least height.
constexpr int kRowPadding = 20;

} // namespace

int GridRow::X(int n) const {
    return m_e.X(n);
}

int GridRow::width(const QString& text) const {
    return m_e.textWidth(text);
}

void GridRow::text(int x, int y, const QString& text, bool nudged) {
    m_texts.push_back({x, y, text, nudged});
}

void GridRow::centred(int x0, int w, int y, const QString& t, bool nudged) {
    text(m_e.X(x0) + (m_e.X(w) - width(t)) / 2, y, t, nudged);
}

void GridRow::right(int x, int y, const QString& t, bool nudged) {
    text(x - width(t), y, t, nudged);
}

int GridRow::lines(int x, int y, const QString& t, int widthUnits, int pitch, bool nudged) {
    const QStringList wrapped = m_e.wrapLines(t, widthUnits);
    const int step = pitch > 0 ? pitch : m_lineHeight;
    for (int i = 0; i < wrapped.size(); ++i)
        text(x, y + i * step, wrapped[i], nudged);
    return int(wrapped.size());
}

// Lays each row out once, measures it, and places it where there is room.
class ListGridPrinter {
public:
    ListGridPrinter(PageEngine& engine, const ListGrid& grid,
                    const std::function<void(size_t, GridRow&)>& row)
        : m_e(engine), m_p(engine.printer()), m_grid(grid), m_row(row), m_layout(engine) {}

    int print(size_t count) {
        m_p.setFontName(kFont);
        m_e.CalcolaPrnParametro();
        m_p.setFontSize(8);
        m_layout.m_lineHeight = unitsDown(m_e.textHeight(QStringLiteral("Ag")));

        size_t next = 0;
        int height = count > 0 ? layOut(0) : 0;
        for (int page = 1;; ++page) {
            if (page > 1)
                m_e.newPage();
            heads();
            int top = kRowsTop;
            int n = 0;
            for (; next < count && n < kRowsPerPage; ++n) {
                // A row taller than a whole page still goes alone on one.
                if (n > 0 && top + height > kBodyBottom)
                    break;
                m_p.setFontName(kFont);
                m_p.setFontSize(8);
                for (const GridRow::Placed& t : m_layout.m_texts)
                    m_e.textOut(t.x, m_e.Y(top + t.y) + (t.nudged ? n + 1 : 0), t.text);
                top += height;
                m_e.line(kLeft, top, kRight, top);
                if (++next < count)
                    height = layOut(next);
            }
            closePage(top, page);
            if (next < count)
                continue;
            if (!m_grid.total)
                return page;
            if (top + kRowHeight > kBodyBottom) {
                // No room left for the total: it goes in the first slot of a page of its own.
                m_e.newPage();
                heads();
                top = kRowsTop;
                n = 0;
                closePage(top, ++page);
            }
            total(top, n);
            return page;
        }
    }

private:
    int unitsDown(int pixels) const {
        const int scale = m_e.ScalaY() > 0 ? m_e.ScalaY() : 100;
        return (pixels * 100 + scale - 1) / scale;
    }

    // The texts of a row and the row's height, in the rows' font.
    int layOut(size_t index) {
        m_layout.m_texts.clear();
        m_p.setFontName(kFont);
        m_p.setFontSize(8);
        m_row(index, m_layout);
        int bottom = 0;
        for (const GridRow::Placed& t : m_layout.m_texts)
            bottom = std::max(bottom, t.y + m_layout.m_lineHeight);
        return std::max(kRowHeight, bottom + kRowPadding);
    }

    void heads() const {
        m_p.setFontName(kFont);
        m_e.headBox();
        m_p.setFontSize(m_grid.titleSize);
        m_e.textCentred(kLeft, m_grid.titleWidth, 400, m_grid.title);
        m_e.box(kLeft, 775, kRight, 1025);
        m_p.setFontSize(11);
        m_e.textRight(kRight - 150, 850, m_grid.subtitle);
        m_e.box(kLeft, kBodyTop, kRight, kBodyBottom);
        m_p.setFontSize(m_grid.headingSize);
        for (const GridHeading& h : m_grid.headings)
            m_e.textCentred(h.x, h.width, h.y, h.text);
        for (const GridLine& l : m_grid.lines)
            m_e.line(l.x1, l.y1, l.x2, l.y2);
    }

    // The column rules down to the last row's rule, the footer and the page label.
    void closePage(int bottom, int page) const {
        for (const GridRule& r : m_grid.rules)
            m_e.line(r.x, r.top, r.x, bottom);
        m_e.footer();
        m_e.pageLabel(m_grid.firstPage ? *m_grid.firstPage + page - 1 : m_p.pageNumber());
    }

    void total(int top, int rowsOnPage) const {
        const GridTotal& t = *m_grid.total;
        for (int x : t.rules)
            m_e.line(x, top, x, top + kRowHeight);
        m_e.line(kLeft, top + kRowHeight, kRight, top + kRowHeight);
        if (t.draw)
            t.draw(top, rowsOnPage);
    }

    PageEngine& m_e;
    platform::Printer& m_p;
    const ListGrid& m_grid;
    const std::function<void(size_t, GridRow&)>& m_row;
    GridRow m_layout;
};

int printListGrid(PageEngine& engine, const ListGrid& grid, size_t count,
                  const std::function<void(size_t, GridRow&)>& row) {
    return ListGridPrinter(engine, grid, row).print(count);
}

} // namespace shared::printing
