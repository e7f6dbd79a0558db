#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace platform {

// What a picture view shows: the picture `zoom` times its natural size, scrolled so that the point
// `scroll` of the enlarged picture is at the view's top-left corner.
struct PictureViewState {
    double zoom = 1.0;
    QPoint scroll;
};

// Paints the view into `area` of a painter (the view's top-left corner at the area's): the visible part
// of the picture, white where the picture does not reach. Only the visible part of the picture is
// scaled, so a large picture costs what the view shows.
void paintPictureView(QPainter& painter, const QImage& picture, const PictureViewState& view,
                      const QRect& area);

// The same view as a picture of `size`.
QImage renderPictureView(const QImage& picture, const PictureViewState& view, QSize size);

// The scroll position that keeps the picture point under `anchor` (a point of the view) where it is
// when the zoom changes from `view.zoom` to `zoom`; never negative.
QPoint scrollForZoom(const PictureViewState& view, double zoom, QPoint anchor);

// A picture file in a scroll box that can be scrolled and zoomed: the wheel scrolls, Ctrl and the wheel
// or Ctrl with "+", "-" and "0" zoom (around the pointer for the wheel), dragging with the left button
// moves the picture. What it shows is painted by paintPictureView, so grabView gives exactly that.
class PictureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr double MinZoom = 0.05;
    static constexpr double MaxZoom = 16.0;
    static constexpr double ZoomStep = 1.25;

    explicit PictureView(QWidget* parent = nullptr);

    // Shows a picture file at its natural size from its top-left corner. A file that is not a picture
    // gives false with the reason, and the view keeps what it showed.
    bool load(const QString& file, QString* error);
    void clear();
    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage& picture() const { return m_picture; }
    const QString& file() const { return m_file; }

    PictureViewState state() const;
    double zoom() const { return m_zoom; }
    // The zoom kept within MinZoom..MaxZoom; `anchor`, a point of the viewport, stays on the same point
    // of the picture.
    void setZoom(double zoom, QPoint anchor = QPoint());
    // Scroll position in pixels of the enlarged picture, kept within the scroll bars' range.
    void scrollTo(QPoint position);

    // The view from its top-left corner as a picture of `size`, whatever part of it is on the screen.
    QImage grabView(QSize size) const;

Q_SIGNALS:
    void zoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateScrollBars();

    QImage m_picture;
    QString m_file;
    double m_zoom = 1.0;
    bool m_dragging = false;
    QPoint m_dragFrom;
};

} // namespace platform
