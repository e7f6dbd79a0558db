/*
 * Runs print jobs on the registry's current printer through one QPainter. beginDoc opens a job and
 * starts the painter on its device; newPage and chooseDestination pass through to the job; endDoc
 * and abortDoc end the painter through endPages and drop the job. Font, pen and brush are held in
 * members and reach the painter only when needed: setters mark them dirty, and each drawing call
 * applies just what it uses (applyFont, useTextPen or useShapePen). Text and shapes can therefore
 * alternate without resetting the painter every time. Drawing calls do nothing without a job,
 * although lineTo still moves the pen position.
 */
#include "platform/printer.h"

#include <QImage>
#include <QPaintDevice>

namespace platform {

Printer::Printer(PrinterRegistry& registry) : m_registry(registry) {
    // A fresh printer canvas: the system's sans face at 10 points, a black pen one pixel wide and a
    // solid white brush.
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSize(10);
    m_pen = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    m_brush = QBrush(Qt::white, Qt::SolidPattern);
}

// A job left open is aborted, which also ends the painter before the object goes away.
Printer::~Printer() {
    if (printing())
        abortDoc();
}

// During a job this is the name captured at beginDoc, so choosing another printer in the registry
// mid-job does not change what is reported.
QString Printer::printerName() const {
    return printing() ? m_jobPrinter : m_registry.currentName();
}

// During a job this is the device's logical resolution; otherwise it is the resolution the current
// driver reports, or 0 when no printer is current.
int Printer::pixelsPerInchX() const {
    if (printing())
        return m_job->device()->logicalDpiX();
    const PrinterDriver* p = m_registry.current();
    return p ? p->resolution().width() : 0;
}

int Printer::pixelsPerInchY() const {
    if (printing())
        return m_job->device()->logicalDpiY();
    const PrinterDriver* p = m_registry.current();
    return p ? p->resolution().height() : 0;
}

// The checks run in order: a job already running, a title that is blank after trimming, no current
// printer. Each failure returns before anything changes. startJob may fill m_error itself when it
// returns no job.
bool Printer::beginDoc(const QString& title) {
    m_error.clear();
    if (printing()) {
        m_error = QStringLiteral("Stampa già in corso");
        return false;
    }
    if (title.trimmed().isEmpty()) {
        m_error = QStringLiteral("Stampa senza titolo: il documento non si può nominare");
        return false;
    }
    PrinterDriver* driver = m_registry.current();
    if (!driver) {
        m_error = QStringLiteral("Nessuna stampante selezionata");
        return false;
    }
    std::unique_ptr<PrintJob> job = driver->startJob({title, m_orientation, m_paper}, &m_error);
    if (!job)
        return false;
    // Until this point the job is held only locally, so a painter that cannot begin destroys it on
    // return and printing() stays false.
    if (!m_painter.begin(job->device())) {
        m_error = QStringLiteral("Impossibile iniziare la stampa su %1").arg(driver->name());
        return false;
    }
    m_job = std::move(job);
    m_jobPrinter = driver->name();
    m_title = title;
    m_page = 1;
    // The painter is fresh, so every cached setting is marked stale. The next text reapplies the
    // font, and the next shape reapplies the pen and brush.
    m_fontDirty = true;
    m_shapeDirty = true;
    m_painterHasTextPen = false;
    return true;
}

bool Printer::newPage() {
    if (!printing()) {
        m_error = QStringLiteral("Nessuna stampa in corso");
        return false;
    }
    // m_page counts only the pages the job accepted.
    if (!m_job->newPage()) {
        m_error = m_job->errorString();
        return false;
    }
    ++m_page;
    return true;
}

bool Printer::chooseDestination() {
    // Clearing m_error first means that false with an empty lastError() carries only what the job
    // reported; the header reads that as the user cancelling.
    m_error.clear();
    if (!printing()) {
        m_error = QStringLiteral("Nessuna stampa in corso");
        return false;
    }
    if (m_job->chooseDestination())
        return true;
    m_error = m_job->errorString();
    return false;
}

bool Printer::endDoc() {
    m_error.clear();
    if (!printing()) {
        m_error = QStringLiteral("Nessuna stampa in corso");
        return false;
    }
    // The painter is ended and the job moved out of m_job before finish(). As a result, printing()
    // is already false whatever finish() returns, and the job is destroyed when this returns.
    endPages();
    std::unique_ptr<PrintJob> job = std::move(m_job);
    m_page = 0;
    m_title.clear();
    m_metrics.reset();
    if (job->finish())
        return true;
    m_error = job->errorString();
    return false;
}

void Printer::abortDoc() {
    if (!printing())
        return;
    // The job is aborted before the painter ends. m_jobPrinter is left as it was, but printerName
    // ignores it once printing() is false.
    m_job->abort();
    endPages();
    m_job.reset();
    m_page = 0;
    m_title.clear();
}

void Printer::endPages() {
    if (m_painter.isActive())
        m_painter.end();
    // The metrics were built on the job's device, so they go with the painter and are rebuilt by
    // applyFont in the next job.
    m_metrics.reset();
}

// --- canvas state ---------------------------------------------------------------------------------

void Printer::setFontName(const QString& name) {
    // Each font setter marks the font dirty only when the value actually changes, so repeating a
    // setting costs no reapply.
    if (m_font.family() == name)
        return;
    m_font.setFamily(name);
    m_fontDirty = true;
}

void Printer::setFontSize(int points) {
    // Sizes of zero or below are ignored, and the previous size stays.
    if (m_font.pointSize() == points || points <= 0)
        return;
    m_font.setPointSize(points);
    m_fontDirty = true;
}

void Printer::setFontBold(bool on) {
    if (m_font.bold() == on)
        return;
    m_font.setBold(on);
    m_fontDirty = true;
}

void Printer::setFontItalic(bool on) {
    if (m_font.italic() == on)
        return;
    m_font.setItalic(on);
    m_fontDirty = true;
}

void Printer::setFontUnderline(bool on) {
    if (m_font.underline() == on)
        return;
    m_font.setUnderline(on);
    m_fontDirty = true;
}

void Printer::setPenWidth(int width) {
    // A width of 0 still draws one pixel: the reports count on a visible line.
    m_pen.setWidth(qMax(1, width));
    m_shapeDirty = true;
}

void Printer::setPenStyle(Qt::PenStyle style) {
    // Pen and brush setters mark the shape state dirty unconditionally, even when the value is
    // unchanged.
    m_pen.setStyle(style);
    m_shapeDirty = true;
}

void Printer::setPenColor(const QColor& color) {
    m_pen.setColor(color);
    m_shapeDirty = true;
}

void Printer::setBrushColor(const QColor& color) {
    m_brush.setColor(color);
    m_shapeDirty = true;
}

void Printer::setBrushStyle(Qt::BrushStyle style) {
    m_brush.setStyle(style);
    m_shapeDirty = true;
}

void Printer::applyFont() {
    // The font is reapplied when it changed, or when no metrics exist yet (a new job, or after
    // endPages). It needs a job, because the metrics are built on m_job's device.
    if (!m_fontDirty && m_metrics)
        return;
    m_painter.setFont(m_font);
    // The painter's font is the canvas font sized for the device, so these are the device's metrics.
    m_metrics.emplace(m_painter.font(), m_job->device());
    m_fontDirty = false;
}

const QFontMetricsF& Printer::metrics() {
    applyFont();
    return *m_metrics;
}

void Printer::useTextPen() {
    // Text is drawn with a plain pen in the font colour, and the brush is left alone. The pen is
    // replaced only when the painter holds a shape pen or another colour. m_painterHasTextPen then
    // tells useShapePen to put the shape pen back.
    if (m_painterHasTextPen && m_painterTextColor == m_fontColor)
        return;
    m_painter.setPen(m_fontColor);
    m_painterTextColor = m_fontColor;
    m_painterHasTextPen = true;
}

void Printer::useShapePen() {
    // Both pen and brush are set whenever the text pen is in the painter or a shape setting
    // changed. A NoPen style is passed as a bare QPen(Qt::NoPen).
    if (!m_painterHasTextPen && !m_shapeDirty)
        return;
    m_painter.setPen(m_pen.style() == Qt::NoPen ? QPen(Qt::NoPen) : m_pen);
    m_painter.setBrush(m_brush);
    m_painterHasTextPen = false;
    m_shapeDirty = false;
}

// --- drawing -----------------------------------------------------------------------------------------

void Printer::textOut(int x, int y, const QString& text) {
    if (!printing() || text.isEmpty())
        return;
    const QFontMetricsF& fm = metrics();
    useTextPen();
    // The canvas places a text by the top of its cell; the painter by its baseline.
    m_painter.drawText(QPointF(x, y + fm.ascent()), text);
}

int Printer::textWidth(const QString& text) {
    if (!printing())
        return 0;
    return qRound(metrics().horizontalAdvance(text));
}

int Printer::textHeight(const QString& text) {
    if (!printing())
        return 0;
    // This is the font's line height, so the same value comes back for any text.
    return qRound(metrics().height());
}

void Printer::rectangle(int x1, int y1, int x2, int y2) {
    if (!printing())
        return;
    useShapePen();
    // The corners become an origin and a size: (10, 20, 110, 70) is a 100 x 50 rectangle at (10,
    // 20).
    m_painter.drawRect(QRectF(x1, y1, x2 - x1, y2 - y1));
}

void Printer::roundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    if (!printing())
        return;
    useShapePen();
    // The corner sizes are full diameters, halved into the radii drawRoundedRect takes: 20 x 10
    // gives radii of 10 and 5.
    m_painter.drawRoundedRect(QRectF(x1, y1, x2 - x1, y2 - y1), cornerWidth / 2.0, cornerHeight / 2.0);
}

void Printer::ellipse(int x1, int y1, int x2, int y2) {
    if (!printing())
        return;
    useShapePen();
    m_painter.drawEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
}

void Printer::line(int x1, int y1, int x2, int y2) {
    // This leaves the pen position at (x2, y2), so a following lineTo continues from there.
    moveTo(x1, y1);
    lineTo(x2, y2);
}

void Printer::lineTo(int x, int y) {
    if (printing()) {
        useShapePen();
        m_painter.drawLine(QLineF(m_penPos, QPoint(x, y)));
    }
    // The position advances even when no job runs.
    m_penPos = QPoint(x, y);
}

void Printer::stretchDraw(int x1, int y1, int x2, int y2, const QImage& image) {
    if (!printing() || image.isNull())
        return;
    // Only the painter's transform applies here; pen and brush are not involved.
    m_painter.drawImage(QRectF(x1, y1, x2 - x1, y2 - y1), image);
}

QSize Printer::pageSize() const {
    if (!printing())
        return {};
    const QPaintDevice* device = m_job->device();
    return {device->width(), device->height()};
}

bool Printer::paint(const std::function<void(QPainter&)>& draw) {
    if (!printing()) {
        m_error = QStringLiteral("Nessuna stampa in corso");
        return false;
    }
    // save and restore bracket the callee, so whatever it sets on the painter is undone. The
    // cached flags then still describe the painter's pen, brush and font.
    m_painter.save();
    draw(m_painter);
    m_painter.restore();
    return true;
}

} // namespace platform
