#pragma once

#include "platform/htmlcolumns.h"

#include <QPointer>
#include <QTextBrowser>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace platform {

struct TableParts;

// Shows an HTML page (a page of a web server, a form the program wrote) and hands every click on a link to
// the program, which decides what it means; the view itself never follows a link, runs no script and
// loads nothing from the network or the disk. Cells marked `nowrap` keep their text on one line.
//
// A page with a long table (a form of thousands of rows) is shown a part at a time: its first rows and
// the rest of the page at once, then the other rows in parts while the window goes on answering
// (loadProgress, loadFinished). Every part's columns take the widths a browser would give the whole
// table's (see htmlcolumns.h), so the parts line up as one table.
class HtmlView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HtmlView(QWidget* parent = nullptr);
    ~HtmlView() override;

    // Shows the page fetched from `address`; its relative links are taken relative to it.
    void showPage(const QUrl& address, const QByteArray& html);
    // The same for a page already decoded (a local file of a known encoding).
    void showHtml(const QUrl& address, const QString& html);
    void clearPage();
    // The address of the page shown (empty when none).
    const QUrl& address() const { return m_address; }
    // Parts of the page's long table still to come.
    bool loading() const { return m_parts != nullptr; }

    // The full address of the link under a point of the viewport; empty when the point is not on a link's
    // text (a picture inside a link is not its text, as in the browsers the server's pages were made for).
    QUrl linkAt(const QPoint& viewportPoint) const;
    // As a click there: linkClicked at once when linkAt gives an address (a real click sends it once the
    // mouse event is over).
    void clickAt(const QPoint& viewportPoint);

Q_SIGNALS:
    void linkClicked(const QUrl& address);
    // `shown` of `total` parts of the long table are in the view.
    void loadProgress(int shown, int total);
    // The whole page is in the view (at once for a page without a long table).
    void loadFinished();

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A hidden view lays out no more parts until it is shown again.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A fresh document for a page, in place of the one shown.
    QTextDocument* newDocument();
    // The whole page at once, its table's columns at the widths found.
    void showWhole(const QString& page);
    void showNextPart();
    void stopLoading();

    QUrl m_address;
    // The long table being shown, the next part to show, the table of the last part shown and the widths
    // its columns take.
    std::unique_ptr<TableParts> m_parts;
    int m_nextPart = 0;
    QPointer<QTextTable> m_lastTable;
    TableWidths m_widths;
    QTimer m_partTimer;
};

} // namespace platform
