#pragma once

#include <QListView>
#include <QString>
#include <QUrl>
#include <QVector>

namespace platform {

// One line of a web page as the list of links shows it: at most one link, with the text before and after it
// on the same line of the page.
struct PageLine {
    QString before;
    QString anchor; // the link's text; empty on a line without a link
    QString href;   // the link's address as the page writes it
    QString after;
};

// The lines of a page: its text broken where a browser would start a new line (paragraphs, list items,
// table rows, breaks...), blanks collapsed, character references decoded; a line with several links gives
// one line per link. Links without text (a picture) are left out, and so are scripts, styles and the
// page's head. One pass over the text, however long the page.
QVector<PageLine> pageLines(const QString& html);

// Shows the lines of a web server's page (the server's lists of stored files) and hands every click on a
// link's text to the program: a press and a release of the left button on the same link, or Enter on the
// link the arrows went to (they move from link to link). A list rather than a rendered page: a list of a
// hundred thousand files shows at once, where laying out such a page takes minutes. It never follows a
// link or loads anything.
class LinkListView : public QListView {
    Q_OBJECT
public:
    explicit LinkListView(QWidget* parent = nullptr);
    ~LinkListView() override;

    // Shows a page fetched from `address` (UTF-8 or Windows-1252); its relative links are taken relative to
    // it.
    void showPage(const QUrl& address, const QByteArray& html);
    // The same for lines already read from the page (pageLines may run on a worker).
    void showLines(const QUrl& address, QVector<PageLine> lines);
    void clearPage();
    // The address of the page shown (empty when none).
    const QUrl& address() const { return m_address; }
    // The lines shown.
    const QVector<PageLine>& lines() const;

    // The full address of the link under a point of the viewport; empty when the point is not on a link's
    // text.
    QUrl linkAt(const QPoint& viewportPoint) const;
    // Where the text of the first link whose text is `anchor` is drawn, in viewport coordinates (scrolled
    // into view); empty when no link has that text.
    QRect anchorRect(const QString& anchor);

Q_SIGNALS:
    void linkClicked(const QUrl& address);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    class Model;
    class Delegate;
    QRect anchorRectAt(int row) const;
    // The row whose link's text is under a point of the viewport; -1 when none.
    int linkRowAt(const QPoint& viewportPoint) const;
    // Tells the program of the link of a row, once the event that chose it is over.
    void open(int row);

    Model* m_model;
    QUrl m_address;
    int m_pressedRow = -1; // the link the left button went down on
};

} // namespace platform
