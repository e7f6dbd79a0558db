/*
 * Reads picture files into PictureFile results and shows a picture in a scrollable, zoomable view.
 * readPicture and checkPicture share readPictureFile: JPEG bytes and run-length BMPs go to the
 * strict decoders of picturedata, an uncompressed BMP's length is checked against its header, and
 * every other format is left to QImageReader. Where a header gives the size, it is checked against
 * LargestPicture before any pixels are decoded. paintPictureView is the one drawing routine, used
 * both by the widget's paint event and by renderPictureView for an image off screen. PictureView
 * keeps the picture, zoom and drag state; updateScrollBars must run after each change of zoom,
 * picture or viewport size, before scrollTo, since a scroll bar clamps its value to its range.
 */
#include "platform/pictureview.h"

#include "platform/picturedata.h"

#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Rounded up so a part pixel still gets scroll room: 101 pixels at zoom 1.5 is 151.5, so 152.
QSize zoomedSize(const QImage& picture, double zoom) {
    return QSize(int(std::ceil(picture.width() * zoom)), int(std::ceil(picture.height() * zoom)));
}

} // namespace

// Orientation does not matter: the longer side is held to LargestPicture's width and the shorter
// to its height, so a picture fits whichever way round it is stored.
bool pictureFits(QSize size) {
    const int longer = std::max(size.width(), size.height());
    const int shorter = std::min(size.width(), size.height());
    return longer <= LargestPicture.width() && shorter <= LargestPicture.height();
}

namespace {

// readPicture, or checkPicture when not `keep`.
PictureFile readPictureFile(const QString& file, PictureColours colours, bool keep) {
    // The limit is the process's: raised once, to what the largest picture takes in 32-bit colour.
    static const bool limitRaised = [] {
        // Bytes of the largest picture at four bytes a pixel, rounded up to whole megabytes: 10000
        // x 7000 x 4 is 280,000,000 bytes, some 267.03 MB, so 268.
        const qint64 bytes = qint64(LargestPicture.width()) * LargestPicture.height() * 4;
        const int megabytes = int((bytes + (1 << 20) - 1) >> 20);
        // A limit of 0 means none, and a larger limit already set is left alone: this only ever
        // raises it.
        if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < megabytes)
            QImageReader::setAllocationLimit(megabytes);
        return true;
    }();
    Q_UNUSED(limitRaised);

    PictureFile out;
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        out.failure = PictureFile::Failure::NotAPicture;
        out.reason = source.errorString();
        return out;
    }
    // An empty file is refused before the format checks, which look at its first bytes.
    if (source.size() == 0) {
        out.failure = PictureFile::Failure::NotAPicture;
        out.reason = QStringLiteral("il file è vuoto");
        return out;
    }
    // JPEG files are decoded here, so that a decoder's report of data cut short or corrupt is heard.
    if (isJpeg(source.peek(3)))
        return readJpegStrictly(source.readAll(), keep);
    // Only a successful read is converted, and only when Rgb32 was asked for; a failure passes
    // through unchanged.
    const auto inColours = [colours](PictureFile read) {
        if (read.ok() && colours == PictureColours::Rgb32 && read.image.format() != QImage::Format_RGB32)
            read.image = read.image.convertToFormat(QImage::Format_RGB32);
        return read;
    };
    // A BMP's size is told from its header before anything else is read; compressed pixels are decoded
    // here, to their last row, and uncompressed ones must be all there.
    if (const auto bmp = readBmpHeader(source.peek(BmpHeadBytes))) {
        // Judged from the header alone, so a huge declared picture is refused before its data are
        // loaded.
        if (!pictureFits(bmp->size()))
            return pictureTooLarge(bmp->size());
        if (bmp->runLength())
            return inColours(readRunLengthBmp(source.readAll(), *bmp));
        // When the length is right, reading falls through to QImageReader; peek took nothing from
        // the file, so the reader starts at its beginning.
        if (const QString shortfall = bmpShortfall(*bmp, source.size()); !shortfall.isEmpty()) {
            out.failure = PictureFile::Failure::Damaged;
            out.size = bmp->size();
            out.reason = shortfall;
            return out;
        }
    }
    QImageReader reader(&source);
    // The size may be invalid when the format's header does not tell it; the picture is then not
    // checked here, and only the allocation limit bounds the read.
    out.size = reader.size();
    if (out.size.isValid() && !pictureFits(out.size))
        return pictureTooLarge(out.size);
    out.image = reader.read();
    if (out.image.isNull()) {
        out.failure = PictureFile::Failure::NotAPicture;
        out.reason = reader.errorString();
        return out;
    }
    return inColours(std::move(out));
}

} // namespace

PictureFile readPicture(const QString& file, PictureColours colours) {
    return readPictureFile(file, colours, true);
}

PictureFile checkPicture(const QString& file) {
    // With keep false a JPEG is decoded at an eighth of its size, but other formats are decoded
    // whole, and the picture is dropped here either way.
    PictureFile checked = readPictureFile(file, PictureColours::AsStored, false);
    checked.image = QImage();
    return checked;
}

void paintPictureView(QPainter& painter, const QImage& picture, const PictureViewState& view,
                      const QRect& area) {
    painter.fillRect(area, Qt::white);
    // A null picture or a zoom of 0 or less leaves the area plain white.
    if (picture.isNull() || view.zoom <= 0)
        return;
    // The enlarged picture placed in the painter's coordinates, and the part of it the area shows.
    const QRectF placed(area.left() - view.scroll.x(), area.top() - view.scroll.y(),
                        picture.width() * view.zoom, picture.height() * view.zoom);
    const QRectF visible = placed.intersected(QRectF(area));
    if (visible.isEmpty())
        return;
    // The visible part mapped back to picture pixels: with zoom 2, scroll x 100 and the area at x
    // 0, placed starts at -100, visible at 0, so the source starts at 50.
    const QRectF source((visible.left() - placed.left()) / view.zoom,
                        (visible.top() - placed.top()) / view.zoom, visible.width() / view.zoom,
                        visible.height() / view.zoom);
    painter.save();
    // Smoothing only when the picture is scaled; at zoom 1 pixels are copied as they are.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, view.zoom != 1.0);
    painter.drawImage(visible, picture, source);
    painter.restore();
}

QImage renderPictureView(const QImage& picture, const PictureViewState& view, QSize size) {
    // A negative size becomes 0; a null image, when the size is empty or memory is short, is
    // returned unpainted.
    QImage out(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    QPainter painter(&out);
    paintPictureView(painter, picture, view, out.rect());
    return out;
}

QPoint scrollForZoom(const PictureViewState& view, double zoom, QPoint anchor) {
    if (view.zoom <= 0)
        return QPoint(0, 0);
    // Keeps the picture point under the anchor in place: scroll 100, anchor 50, zoom 1 to 2 gives
    // 150 / 1 * 2 - 50 = 250. Only the lower bound is clamped here; the scroll bars clamp the
    // upper.
    const double x = (view.scroll.x() + anchor.x()) / view.zoom * zoom - anchor.x();
    const double y = (view.scroll.y() + anchor.y()) / view.zoom * zoom - anchor.y();
    return QPoint(std::max(0, int(std::lround(x))), std::max(0, int(std::lround(y))));
}

PictureView::PictureView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::OpenHandCursor);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    updateScrollBars();
}

void PictureView::setPicture(const QImage& picture, const QString& file) {
    m_picture = picture;
    m_file = file;
    // A new picture starts at zoom 1 in its top-left corner; the ranges are updated before
    // scrollTo so the old range cannot clamp the position.
    m_zoom = 1.0;
    updateScrollBars();
    scrollTo(QPoint(0, 0));
    viewport()->update();
    Q_EMIT zoomChanged(m_zoom);
}

void PictureView::clear() {
    m_picture = QImage();
    m_file.clear();
    m_zoom = 1.0;
    updateScrollBars();
    viewport()->update();
    Q_EMIT zoomChanged(m_zoom);
}

PictureViewState PictureView::state() const {
    return {m_zoom, QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value())};
}

void PictureView::setZoom(double zoom, QPoint anchor) {
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    // A zoom already at its limit comes back unchanged from the clamp and emits nothing.
    if (zoom == m_zoom)
        return;
    // Taken from the old zoom and scroll before m_zoom changes, and applied only after the ranges
    // have been updated for the new zoom.
    const QPoint scroll = scrollForZoom(state(), zoom, anchor);
    m_zoom = zoom;
    updateScrollBars();
    scrollTo(scroll);
    viewport()->update();
    Q_EMIT zoomChanged(m_zoom);
}

void PictureView::scrollTo(QPoint position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

QImage PictureView::grabView(QSize size) const {
    return renderPictureView(m_picture, state(), size);
}

void PictureView::updateScrollBars() {
    const QSize content = zoomedSize(m_picture, m_zoom);
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - room.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - room.height()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setPageStep(room.height());
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // The whole viewport is painted; the clip limits the drawing to the region exposed.
    painter.setClipRect(event->rect());
    paintPictureView(painter, m_picture, state(), viewport()->rect());
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PictureView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One wheel notch is 120; a smaller delta, as touchpads send, divides to 0 and changes
    // nothing. 240 gives two steps, zoom times ZoomStep squared.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setZoom(m_zoom * std::pow(ZoomStep, steps), event->position().toPoint());
    event->accept();
}

void PictureView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        const QPoint centre = viewport()->rect().center();
        switch (event->key()) {
        case Qt::Key_Plus:
        // Ctrl with "=" zooms in too, for keyboards where "+" needs Shift.
        case Qt::Key_Equal:
            setZoom(m_zoom * ZoomStep, centre);
            return;
        case Qt::Key_Minus:
            setZoom(m_zoom / ZoomStep, centre);
            return;
        case Qt::Key_0:
            setZoom(1.0, centre);
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PictureView::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts a drag; other buttons do nothing.
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragFrom = event->position().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging)
        return;
    const QPoint now = event->position().toPoint();
    // The picture follows the mouse, so the scroll moves against it; the scroll bars stop it at
    // the picture's edges.
    scrollTo(state().scroll - (now - m_dragFrom));
    m_dragFrom = now;
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    viewport()->setCursor(Qt::OpenHandCursor);
}

} // namespace platform
