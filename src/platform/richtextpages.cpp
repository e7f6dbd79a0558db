#include "platform/richtextpages.h"

#include "platform/richtextunits.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

namespace platform {

namespace {

constexpr double kLayoutDpi = 1440;

} // namespace

PagedDocument::PagedDocument(const QTextDocument& source) : m_device(1, 1, QImage::Format_ARGB32) {
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);

    m_document.reset(source.clone());
    m_document->setUndoRedoEnabled(false);
    m_document->documentLayout()->setPaintDevice(&m_device);
    m_document->setDocumentMargin(0);

    // On a paint device of its own QTextDocument scales most lengths of the formats from screen pixels
    // to the device, but not the side indents of paragraphs: scale those here. Pictures are carried over
    // because a copy need not keep the resources they were loaded into.
    const double scale = kLayoutDpi / formatUnitsPerInch();
    QTextCursor cursor(m_document.get());
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() != 0 || format.rightMargin() != 0 || format.textIndent() != 0) {
            format.setLeftMargin(format.leftMargin() * scale);
            format.setRightMargin(format.rightMargin() * scale);
            format.setTextIndent(format.textIndent() * scale);
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl name(f.toImageFormat().name());
            const QVariant image = source.resource(QTextDocument::ImageResource, name);
            if (image.isValid())
                m_document->addResource(QTextDocument::ImageResource, name, image);
        }
    }
}

PagedDocument::~PagedDocument() = default;

void PagedDocument::setGeometry(const PageGeometry& geometry) {
    m_geometry = geometry;
}

void PagedDocument::layout() {
    const int width = m_geometry.textWidth();
    const int height = m_geometry.textHeight();
    if (width == m_laidWidth && height == m_laidHeight)
        return;
    m_document->setPageSize(QSizeF(width, height));
    m_laidWidth = width;
    m_laidHeight = height;
}

int PagedDocument::pageCount() {
    layout();
    return m_document->pageCount();
}

QRectF PagedDocument::textArea(double dpiX, double dpiY, const QPointF& origin) const {
    return QRectF(origin.x() + m_geometry.marginLeft * dpiX / kLayoutDpi,
                  origin.y() + m_geometry.marginTop * dpiY / kLayoutDpi,
                  m_geometry.textWidth() * dpiX / kLayoutDpi, m_geometry.textHeight() * dpiY / kLayoutDpi);
}

bool PagedDocument::drawPage(QPainter& painter, int page, const QPointF& origin) {
    if (page < 1 || page > pageCount() || !painter.isActive())
        return false;
    const QPaintDevice* device = painter.device();
    const double height = m_geometry.textHeight();
    const double top = (page - 1) * height;

    painter.save();
    painter.translate(origin);
    painter.scale(device->logicalDpiX() / kLayoutDpi, device->logicalDpiY() / kLayoutDpi);
    painter.translate(m_geometry.marginLeft, m_geometry.marginTop - top);
    // The page's strip of the laid-out text, as wide as the page so that nothing at the margins is lost.
    const QRectF clip(-m_geometry.marginLeft, top, std::max(m_geometry.pageWidth, m_geometry.textWidth()),
                      height);
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();
    return true;
}

} // namespace platform
