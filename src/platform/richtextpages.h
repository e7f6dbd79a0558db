#pragma once

#include <QImage>
#include <QPointF>
#include <memory>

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
    bool drawPage(QPainter& painter, int page, const QPointF& origin = QPointF());

    // Where the text of a page falls on a device of that resolution, the page drawn at `origin`.
    QRectF textArea(double dpiX, double dpiY, const QPointF& origin = QPointF()) const;

private:
    void layout();

    QImage m_device; // stands for a 1440 dpi device; the layout measures fonts on it
    std::unique_ptr<QTextDocument> m_document;
    PageGeometry m_geometry;
    int m_laidWidth = -1;
    int m_laidHeight = -1;
};

} // namespace platform
