#include "platform/htmlview.h"

#include "platform/cp1252.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

HtmlView::HtmlView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void HtmlView::showPage(const QUrl& address, const QByteArray& html) {
    showHtml(address, decodeUtf8OrCp1252(html));
}

void HtmlView::showHtml(const QUrl& address, const QString& html) {
    m_address = address;
    document()->setBaseUrl(address);
    setHtml(html);
}

void HtmlView::clearPage() {
    m_address.clear();
    clear();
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
    if (!format.isAnchor() || format.isImageFormat())
        return {};
    const QString href = format.anchorHref();
    if (href.isEmpty())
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
