#pragma once

#include <QTextBrowser>
#include <QUrl>

namespace platform {

// Shows a page of a web server (the server's lists of stored files) and hands every click on a link to
// the program, which decides what it means; the view itself never follows a link, runs no script and
// loads nothing from the network or the disk.
class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);

    // Shows the page fetched from `address`; its relative links are taken relative to it.
    void showPage(const QUrl& address, const QByteArray& html);
    // The same for a page already decoded (a local file of a known encoding).
    void showHtml(const QUrl& address, const QString& html);
    void clearPage();
    // The address of the page shown (empty when none).
    const QUrl& address() const { return m_address; }

    // The full address of the link under a point of the viewport; empty when the point is not on a link's
    // text (a picture inside a link is not its text, as in the browsers the server's pages were made for).
    QUrl linkAt(const QPoint& viewportPoint) const;
    // As a click there: linkClicked at once when linkAt gives an address (a real click sends it once the
    // mouse event is over).
    void clickAt(const QPoint& viewportPoint);

Q_SIGNALS:
    void linkClicked(const QUrl& address);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QUrl m_address;
};

} // namespace platform
