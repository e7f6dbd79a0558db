#pragma once

#include <QImage>
#include <QPointF>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;

namespace platform {

// A page and its margins in twips (1/1440 inch), as the rich-text control takes them.
struct PageGeometry {
    int pageWidth = 10500;
    int pageHeight = 12950;
    int marginLeft = 1732;
    int marginTop = 2835;
    int marginRight = 2000;
    int marginBottom = 2000;

    int textWidth() const { return std::max(pageWidth - marginLeft - marginRight, 1); }
    int textHeight() const { return std::max(pageHeight - marginTop - marginBottom, 1); }
    bool operator==(const PageGeometry&) const = default;
};

// A copy of a document laid out in pages of a geometry. The layout is made at 1440 dots per inch,
// whatever the device, so the page count does not depend on the printer, and each page is drawn at the
// resolution of the device it is drawn on. Only the text width and height decide where lines and pages
// break: moving the margins with the page size (a left and a right page of one sheet) keeps the pages.
//
// Qt's layout holds positions as 26.6 fixed-point numbers, which reach no further than 2^25 twips
// (about 4,380 pages of the report page); past that its page count went negative. A text taller than
// 2^24 twips (about 2,190 report pages) is therefore laid out in parts of at most that height, each
// beginning on a page of its own: at a forced page break or at a paragraph that begins a page anyway,
// which changes nothing, where there is one in the part's second half; otherwise at a paragraph, which
// then begins the next page (one page more at most for each part). Only a single paragraph or table
// taller than the whole range (thousands of pages without a paragraph mark: a text made to break the
// layout) counts no more pages than the range holds.
class PagedDocument {
public:
    explicit PagedDocument(const QTextDocument& source);
    ~PagedDocument();
    PagedDocument(const PagedDocument&) = delete;
    PagedDocument& operator=(const PagedDocument&) = delete;

    void setGeometry(const PageGeometry& geometry);
    const PageGeometry& geometry() const { return m_geometry; }

    int pageCount();

    // Draws page `page` (from 1) on the painter's device with the page's top-left corner at `origin`
    // (device units): the text lies at the margins from there, clipped to the page's text height.
    // False, drawing nothing, when there is no such page.
    [[nodiscard]] bool drawPage(QPainter& painter, int page, const QPointF& origin = QPointF());

    // Where the text of a page falls on a device of that resolution, the page drawn at `origin`.
    QRectF textArea(double dpiX, double dpiY, const QPointF& origin = QPointF()) const;

private:
    struct Part {
        QTextDocument* document = nullptr;
        std::unique_ptr<QTextDocument> owned; // null when the part is the whole copy
        qint64 firstPage = 1;
        int pages = 1;
    };

    void layout();
    void prepare(QTextDocument& document);
    int cutPosition(const QTextDocument& document) const;
    int partPages(const QTextDocument& document) const;
    std::unique_ptr<QTextDocument> takeFront(QTextDocument& document, int cut);

    QImage m_device; // stands for a 1440 dpi device; the layout measures fonts on it
    std::unique_ptr<QTextDocument> m_document;
    std::vector<Part> m_parts;
    qint64 m_pages = 1;
    PageGeometry m_geometry;
    int m_laidWidth = -1;
    int m_laidHeight = -1;
};

} // namespace platform
