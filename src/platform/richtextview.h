#pragma once

#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

class QComboBox;
class QFontComboBox;
class QLabel;

namespace platform {

class RichTextControl;

// The editing window of the rich-text control: a QTextEdit on the control's document, with the
// control's view modes: Normal wraps the text to the window; PageLayout shows the text column as wide
// as on the page of the control's geometry, at its left margin; CentredPageLayout centres that column.
class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    enum ViewMode { Normal = 0, PageLayout = 1, CentredPageLayout = 2 };

    explicit RichTextView(RichTextControl& control, QWidget* parent = nullptr);

    RichTextControl& control() const { return m_control; }

    int viewMode() const { return m_mode; }
    // Modes outside 0..2 are ignored.
    void setViewMode(int mode);

    // The text column in the view's own coordinates: its left edge and its width, in pixels.
    double columnLeft() const;
    double columnWidth() const;

Q_SIGNALS:
    // The text column moved or changed width (the ruler follows it).
    void columnChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeColumn();

    RichTextControl& m_control;
    int m_mode = Normal;
};

// The control's ruler above the view: centimetres along the text column and the indents of the current
// paragraph (first line above, left and right below), which the mouse drags. A drag changes every
// paragraph of the selection, as one step to undo.
class RichTextRuler : public QWidget {
    Q_OBJECT
public:
    enum Marker { NoMarker, FirstLineMarker, LeftMarker, RightMarker };

    explicit RichTextRuler(RichTextView& view, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where a marker of the current paragraph stands, in the ruler's coordinates.
    double markerX(Marker marker) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double origin() const;
    double column() const;

    RichTextView& m_view;
    Marker m_dragging = NoMarker;
    double m_dragX = 0;
};

// The control's button bar: typeface, size, bold, italic, underline and the four alignments of the
// selection, kept in step with the cursor.
class RichTextButtonBar : public QToolBar {
    Q_OBJECT
public:
    explicit RichTextButtonBar(RichTextView& view, QWidget* parent = nullptr);

    QFontComboBox* fontBox = nullptr;
    QComboBox* sizeBox = nullptr;
    QAction* bold = nullptr;
    QAction* italic = nullptr;
    QAction* underline = nullptr;
    QAction* alignLeft = nullptr;
    QAction* alignCentre = nullptr;
    QAction* alignRight = nullptr;
    QAction* alignJustify = nullptr;

private:
    void sync();
    void apply(const QTextCharFormat& format);

    RichTextView& m_view;
    bool m_syncing = false;
};

// The control's status bar: the page count of the text on the control's page geometry (counted a moment
// after the typing stops), and the line and column of the cursor.
class RichTextStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit RichTextStatusBar(RichTextView& view, QWidget* parent = nullptr);

    QLabel* pages = nullptr;
    QLabel* line = nullptr;
    QLabel* column = nullptr;

    // Counts the pages now (later, while the view is disabled).
    void countPages();

private:
    void showCursor();

    RichTextView& m_view;
    QTimer m_pageTimer;
};

} // namespace platform
