#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace platform {

// The largest picture the programs open, either way round: a scanned map at 300 dpi. Qt's reader
// refuses far smaller pictures by default (8000 x 6000 in 32-bit colour is over its limit).
inline constexpr QSize LargestPicture(16000, 12000);

// Whether a picture of `size` is within LargestPicture, in landscape or in portrait.
[[nodiscard]] bool pictureFits(QSize size);

// A picture file read, or why it was not.
struct PictureFile {
    // Damaged: the file is a picture, but not a whole one (see readPicture).
    enum class Failure { None, NotAPicture, TooLarge, Damaged };
    QImage image;
    Failure failure = Failure::None;
    QSize size;     // as the file declares it (known for TooLarge and Damaged)
    QString reason; // why: the reader's words for NotAPicture, a sentence in Italian for the others
    bool ok() const { return failure == Failure::None; }
};

// What colours a picture is read in: 32-bit colour (maps, which are drawn on), or as it is stored.
enum class PictureColours { Rgb32, AsStored };

// Reads a picture file, strictly: every picture a clerk relies on (a map, a coat of arms) is read here.
// One beyond LargestPicture is refused from its header, before anything is decoded; the reader may take
// what LargestPicture needs and no more. A picture that is not whole is Damaged, with the reason: a JPEG
// whose data end early or that its decoder reports as corrupt, or whose header declares more pixels than
// its bytes can hold (refused before anything is decoded); a BMP whose pixel data end before its header
// says they do, or, compressed, before its last row. An empty file is NotAPicture ("il file è vuoto").
[[nodiscard]] PictureFile readPicture(const QString& file, PictureColours colours = PictureColours::Rgb32);

// Whether readPicture would read a picture file, and why not, keeping no picture: for a check of what
// arrives, which needs no more memory than a JPEG's rows take at an eighth of its size.
[[nodiscard]] PictureFile checkPicture(const QString& file);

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

    // Shows a picture (read from `file`) at its natural size from its top-left corner.
    void setPicture(const QImage& picture, const QString& file);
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
