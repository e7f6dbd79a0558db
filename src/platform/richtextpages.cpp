#include "platform/richtextpages.h"

#include "platform/richtextunits.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr double kLayoutDpi = 1440;
constexpr double kLayoutRange = 1 << 25; // twips: the largest position Qt's layout holds
constexpr double kPartHeight = 1 << 24;  // twips: the height past which a text is cut into parts
// Twips: how far inside a page's top and bottom edge a line must reach to be drawn on that page.
constexpr double kBordoPagina = 1;

int breakPolicy(const QTextBlock& block) {
    return block.isValid() ? int(block.blockFormat().pageBreakPolicy()) : 0;
}

// A paragraph that begins a page whatever comes before it.
bool forcedBreakBefore(const QTextBlock& block) {
    return (breakPolicy(block) & QTextFormat::PageBreak_AlwaysBefore) ||
           (breakPolicy(block.previous()) & QTextFormat::PageBreak_AlwaysAfter);
}

// A paragraph whose first line begins a page below the end of the paragraph before it, and which would
// begin a page at the top of a layout of its own just as well (no space above it). `scale` turns the
// spacing of the formats into the layout's units.
bool beginsPage(const QTextBlock& block, double pageHeight, double scale) {
    const QTextBlock previous = block.previous();
    const QTextLayout* layout = block.layout();
    const QTextLayout* before = previous.layout();
    if (!layout || !before || layout->lineCount() == 0 || before->lineCount() == 0 ||
        block.blockFormat().topMargin() != 0)
        return false;
    const double top = layout->position().y() + layout->lineAt(0).y();
    const QTextLine last = before->lineAt(before->lineCount() - 1);
    const double end =
        before->position().y() + last.y() + last.height() + previous.blockFormat().bottomMargin() * scale;
    return end <= std::floor(top / pageHeight) * pageHeight + 0.5;
}

// The paragraph of the main flow that begins above `y` and goes on below it (a page break falls inside
// it), found by its position among the paragraphs; an invalid block when none does.
QTextBlock paragraphAcross(const QTextDocument& document, double y) {
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    int low = 0;
    int high = document.blockCount() - 1;
    QTextBlock found;
    while (low <= high) { // the last paragraph beginning above y
        const int mid = low + (high - low) / 2;
        const QTextBlock block = document.findBlockByNumber(mid);
        if (layout->blockBoundingRect(block).top() < y - kBordoPagina) {
            found = block;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    if (!found.isValid() || !found.layout() || document.frameAt(found.position()) != document.rootFrame())
        return {};
    return layout->blockBoundingRect(found).bottom() > y + kBordoPagina ? found : QTextBlock();
}

} // namespace

PagedDocument::PagedDocument(const QTextDocument& source) : m_device(1, 1, QImage::Format_ARGB32) {
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);

    m_document.reset(source.clone());
    m_document->setUndoRedoEnabled(false);

    // On a paint device of its own QTextDocument scales most lengths of the formats from screen pixels
    // to the device, but not the side indents of paragraphs: scale those here, before the copy has a
    // layout (with one, each change would lay out the rest of the text again). Pictures are carried over
    // because a copy need not keep the resources they were loaded into.
    const double scale = kLayoutDpi / formatUnitsPerInch();
    QTextCursor cursor(m_document.get());
    cursor.beginEditBlock(); // a cursor in an edit block moves without laying its line out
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
    cursor.endEditBlock();
    prepare(*m_document);
}

PagedDocument::~PagedDocument() = default;

void PagedDocument::setGeometry(const PageGeometry& geometry) {
    m_geometry = geometry;
}

void PagedDocument::prepare(QTextDocument& document) {
    document.setUndoRedoEnabled(false);
    document.documentLayout()->setPaintDevice(&m_device);
    document.setDocumentMargin(0);
}

void PagedDocument::layout() {
    const int width = m_geometry.textWidth();
    const int height = m_geometry.textHeight();
    if (width == m_laidWidth && height == m_laidHeight)
        return;
    m_laidWidth = width;
    m_laidHeight = height;
    m_parts.clear();
    m_pages = 0;
    auto add = [this](QTextDocument* document, std::unique_ptr<QTextDocument> owned) {
        Part part;
        part.document = document;
        part.owned = std::move(owned);
        part.firstPage = m_pages + 1;
        part.pages = partPages(*document);
        m_pages += part.pages;
        m_parts.push_back(std::move(part));
    };
    m_document->setPageSize(QSizeF(width, height));
    int cut = cutPosition(*m_document);
    if (cut < 0) {
        add(m_document.get(), nullptr); // almost every text
        return;
    }
    // A longer text is cut into parts from the front of a working copy, laid out each time only as far
    // as the next cut.
    std::unique_ptr<QTextDocument> rest(m_document->clone());
    prepare(*rest);
    rest->setPageSize(m_document->pageSize());
    m_document->setPageSize(QSizeF()); // its layout is not needed: let it go
    while (cut >= 0) {
        std::unique_ptr<QTextDocument> part = takeFront(*rest, cut);
        QTextDocument* front = part.get();
        add(front, std::move(part));
        cut = cutPosition(*rest);
    }
    QTextDocument* last = rest.get();
    add(last, std::move(rest));
}

// Where a laid-out document is to be cut, -1 when it fits the layout's range: a paragraph between two
// paragraphs of the body (never in a table), at a page the layout begins anyway when there is one in the
// second half of a part, else the first one past a part's height.
int PagedDocument::cutPosition(const QTextDocument& document) const {
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    const double pageHeight = document.pageSize().height();
    const double scale = kLayoutDpi / formatUnitsPerInch();
    int atPage = -1;
    int last = -1;
    double highest = 0;
    bool beyond = false;
    bool afterParagraph = false;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        QTextFrame* frame = it.currentFrame();
        const QTextBlock block = it.currentBlock();
        const double top =
            frame ? layout->frameBoundingRect(frame).top() : layout->blockBoundingRect(block).top();
        // Positions past the range come back wrapped: lower than the ones before them.
        beyond = beyond || top < highest || top > kPartHeight;
        highest = std::max(highest, top);
        const bool cuttable = !frame && afterParagraph;
        afterParagraph = !frame;
        if (!cuttable)
            continue;
        if (beyond)
            return atPage > 0 ? atPage : block.position();
        last = block.position();
        if (top >= kPartHeight / 2 && (forcedBreakBefore(block) || beginsPage(block, pageHeight, scale)))
            atPage = block.position();
    }
    const double end = layout->documentSize().height();
    if (!beyond && end >= highest && end <= kPartHeight)
        return -1;
    return atPage > 0 ? atPage : last; // only the last paragraphs reach too far
}

// The pages of a part; one whose single paragraph or table passes the range counts the pages it holds.
int PagedDocument::partPages(const QTextDocument& document) const {
    const double pageHeight = document.pageSize().height();
    const int most = std::max(1, int(kLayoutRange / pageHeight));
    const int pages = document.pageCount();
    return pages < 1 ? most : std::min(pages, most);
}

// Moves [0, cut) of a document, cut between paragraphs, into a document of its own, laid out as it
// was. Each part begins a page of its own, so a forced page break at the cut is dropped.
std::unique_ptr<QTextDocument> PagedDocument::takeFront(QTextDocument& document, int cut) {
    const QSizeF page = document.pageSize();
    auto part = std::make_unique<QTextDocument>();
    part->setUndoRedoEnabled(false);
    part->setDefaultFont(document.defaultFont());
    part->setDefaultTextOption(document.defaultTextOption());
    part->setUseDesignMetrics(document.useDesignMetrics());
    // Edit blocks, in which a cursor moves without laying its line out, keep the edits from laying out
    // either document.
    QTextCursor range(&document);
    range.beginEditBlock();
    range.setPosition(cut - 1, QTextCursor::KeepAnchor);
    QTextCursor cursor(part.get());
    cursor.beginEditBlock();
    cursor.insertFragment(range.selection());
    // A fragment carries neither the formats of its first paragraph nor the pictures.
    cursor.setPosition(0);
    cursor.setBlockFormat(document.begin().blockFormat());
    cursor.setBlockCharFormat(document.begin().charFormat());
    for (QTextBlock block = part->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl name(f.toImageFormat().name());
            part->addResource(QTextDocument::ImageResource, name,
                              document.resource(QTextDocument::ImageResource, name));
        }
    }
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat last = cursor.blockFormat();
    last.setPageBreakPolicy(last.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);
    cursor.setBlockFormat(last);
    cursor.endEditBlock();
    prepare(*part);
    part->setPageSize(page);

    // The rest, without a page size while it is cut (no layout work), laid out afresh once cut.
    document.setPageSize(QSizeF());
    const QTextBlock first = document.findBlock(cut);
    QTextBlockFormat format = first.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    const QTextCharFormat mark = first.charFormat();
    range.setPosition(0);
    range.setPosition(cut, QTextCursor::KeepAnchor);
    range.removeSelectedText();
    range.setBlockFormat(format);
    range.setBlockCharFormat(mark);
    range.endEditBlock();
    document.setPageSize(page);
    return part;
}

int PagedDocument::pageCount() {
    layout();
    return int(std::min<qint64>(m_pages, std::numeric_limits<int>::max()));
}

QRectF PagedDocument::textArea(double dpiX, double dpiY, const QPointF& origin) const {
    return QRectF(origin.x() + m_geometry.marginLeft * dpiX / kLayoutDpi,
                  origin.y() + m_geometry.marginTop * dpiY / kLayoutDpi,
                  m_geometry.textWidth() * dpiX / kLayoutDpi, m_geometry.textHeight() * dpiY / kLayoutDpi);
}

bool PagedDocument::drawPage(QPainter& painter, int page, const QPointF& origin) {
    if (page < 1 || page > pageCount() || !painter.isActive())
        return false;
    auto part = std::find_if(m_parts.begin(), m_parts.end(),
                             [&](const Part& p) { return page < p.firstPage + p.pages; });
    if (part == m_parts.end())
        return false;
    page = int(page - part->firstPage + 1);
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
    // Each line of the text goes on the one page it lies on, so that the device's text (what a PDF's
    // search and copy find) holds it once. The layout draws every line that touches its clip, and of a
    // paragraph running on from the page before also the line above the clip, clipped away but still
    // there: the clip is kept a twip inside the page's edges, and a paragraph broken across the page's
    // top has its lines on this page drawn here, one by one, while the layout draws what comes after it.
    QRectF rest = clip.adjusted(0, kBordoPagina, 0, -kBordoPagina);
    const QTextBlock spezzato = paragraphAcross(*part->document, top);
    if (spezzato.isValid()) {
        const QTextLayout* righe = spezzato.layout();
        const QRectF blocco = part->document->documentLayout()->blockBoundingRect(spezzato);
        const QPointF dove = blocco.topLeft(); // where the paragraph's layout stands
        painter.setPen(Qt::black);
        for (int i = 0; i < righe->lineCount(); ++i) {
            const QTextLine riga = righe->lineAt(i);
            const double y = dove.y() + riga.y();
            if (y >= top - kBordoPagina && y < top + height - kBordoPagina)
                riga.draw(&painter, dove);
        }
        rest.setTop(std::max(rest.top(), blocco.bottom() + kBordoPagina));
    }
    if (rest.height() > 0) {
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = rest;
        context.palette.setColor(QPalette::Text, Qt::black);
        part->document->documentLayout()->draw(&painter, context);
    }
    painter.restore();
    return true;
}

} // namespace platform
