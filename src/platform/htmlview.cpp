#include "platform/htmlview.h"

#include "platform/cp1252.h"
#include "platform/htmlcolumns.h"
#include "platform/htmlparts.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

namespace platform {

namespace {

// Characters of rows per part: a part is laid out in a few tens of milliseconds, so the window answers
// between two parts, and the first part fills a screen.
constexpr qsizetype kPartSize = 16 * 1024;

// The first top-level table that starts after `position`.
QTextTable* tableAfter(const QTextDocument& document, int position) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (frame->firstPosition() > position)
            if (auto* table = qobject_cast<QTextTable*>(frame))
                return table;
    }
    return nullptr;
}

} // namespace

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    m_partTimer.setInterval(0);
    connect(&m_partTimer, &QTimer::timeout, this, &HtmlView::showNextPart);
}

HtmlView::~HtmlView() = default;

void HtmlView::showPage(const QUrl& address, const QByteArray& html) {
    showHtml(address, decodeUtf8OrCp1252(html));
}

QTextDocument* HtmlView::newDocument() {
    auto* document = new QTextDocument(this);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font());
    document->setBaseUrl(m_address);
    return document;
}

void HtmlView::showHtml(const QUrl& address, const QString& html) {
    stopLoading();
    m_address = address;
    const QString page = withNowrapCells(html);
    std::optional<TableParts> cut = cutLongTable(page, kPartSize);
    // The columns' widths, as wide as the view will show them (beside its scroll bar), from the whole
    // table or, for a long one, from its first part and the rows that are widest in some column.
    const int scrollBar = verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width();
    m_widths = tableWidths(cut ? cut->widthSample() : page, viewport()->width() - scrollBar, font());
    if (!cut) {
        showWhole(page);
        return;
    }
    QTextDocument* document = newDocument();
    document->setHtml(cut->firstPage());
    m_lastTable = largestTable(*document);
    // A first part that makes no table (rows without cells) leaves no table to go on from.
    if (!m_lastTable) {
        delete document;
        showWhole(page);
        return;
    }
    setTableWidths(*m_lastTable, m_widths);
    setDocument(document);
    m_parts = std::make_unique<TableParts>(std::move(*cut));
    m_nextPart = 1;
    Q_EMIT loadProgress(m_nextPart, int(m_parts->parts.size()));
    if (isVisible())
        m_partTimer.start();
}

void HtmlView::showWhole(const QString& page) {
    QTextDocument* document = newDocument();
    document->setHtml(page);
    if (QTextTable* table = largestTable(*document))
        setTableWidths(*table, m_widths);
    setDocument(document);
    Q_EMIT loadFinished();
}

void HtmlView::showNextPart() {
    if (!m_parts)
        return;
    // The part as a document of its own first, its columns set to their widths, so that the view lays
    // its rows out once. Rows that make no table show nothing; the parts after them go on after the last
    // table shown.
    QTextDocument part;
    part.setHtml(m_parts->partPage(m_nextPart));
    if (QTextTable* table = largestTable(part); table && m_lastTable) {
        setTableWidths(*table, m_widths);
        const int at = m_lastTable->lastPosition() + 1;
        QTextCursor cursor(document());
        cursor.setPosition(at);
        cursor.insertFragment(QTextDocumentFragment(&part));
        m_lastTable = tableAfter(*document(), at);
    }
    const int total = int(m_parts->parts.size());
    ++m_nextPart;
    if (!m_lastTable && m_nextPart < total) {
        // The table the parts go on lost: the rest as the whole page, where the reader was.
        const QString page = m_parts->page();
        const int scrolled = verticalScrollBar()->value();
        stopLoading();
        showWhole(page);
        verticalScrollBar()->setValue(scrolled);
        return;
    }
    Q_EMIT loadProgress(m_nextPart, total);
    if (m_nextPart >= total) {
        stopLoading();
        Q_EMIT loadFinished();
    }
}

void HtmlView::stopLoading() {
    m_partTimer.stop();
    m_parts.reset();
    m_nextPart = 0;
    m_lastTable = nullptr;
}

void HtmlView::clearPage() {
    stopLoading();
    m_address.clear();
    setDocument(newDocument());
    Q_EMIT loadFinished();
}

void HtmlView::showEvent(QShowEvent* event) {
    QTextBrowser::showEvent(event);
    if (loading())
        m_partTimer.start();
}

void HtmlView::hideEvent(QHideEvent* event) {
    m_partTimer.stop();
    QTextBrowser::hideEvent(event);
}

QVariant HtmlView::loadResource(int, const QUrl&) {
    return {};
}

QUrl HtmlView::linkAt(const QPoint& viewportPoint) const {
    const QPointF inDocument(viewportPoint.x() + horizontalScrollBar()->value(),
                             viewportPoint.y() + verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    if (position < 0)
        return {};
    // The character at the position: the format a cursor reports is the one before it.
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    // A link's address is on every character of its text; the anchor mark may be on its first only (the
    // view gives an element's id to the first character of what it holds).
    const QString href = format.anchorHref();
    if (href.isEmpty() || format.isImageFormat())
        return {};
    return m_address.resolved(QUrl(href));
}

void HtmlView::clickAt(const QPoint& viewportPoint) {
    const QUrl link = linkAt(viewportPoint);
    if (!link.isEmpty())
        Q_EMIT linkClicked(link);
}

void HtmlView::mouseReleaseEvent(QMouseEvent* event) {
    const QUrl link = event->button() == Qt::LeftButton && !textCursor().hasSelection()
                          ? linkAt(event->position().toPoint())
                          : QUrl();
    QTextBrowser::mouseReleaseEvent(event);
    // What a click starts (a download, a new page in this view) runs once the event is over.
    if (!link.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, link] { Q_EMIT linkClicked(link); }, Qt::QueuedConnection);
}

} // namespace platform
