/*
 * Records printing instead of rendering it. RecordingPrinter hands out jobs whose
 * RecordingPaintDevice reports the sheet's size and resolution to QPainter, while its
 * RecordingEngine turns each drawing call into a Drawn entry on the device's last page. The engine
 * keeps pen, brush, transform and clip from updateState and applies them as each item is added. A
 * job copies its pages into the shared RecordedJob when it is destroyed, so tests read them from
 * the printer's jobs afterwards.
 */
#include "support/recordingprinter.h"

#include <QFontInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <climits>
#include <optional>

// QFontInfo gives the family the system actually matched, which can differ from font.family().
QString Drawn::family() const {
    return QFontInfo(font).family();
}

QList<Drawn> RecordedPage::all(Drawn::Kind kind) const {
    QList<Drawn> out;
    for (const Drawn& d : items)
        if (d.kind == kind)
            out.append(d);
    return out;
}

QStringList RecordedPage::texts() const {
    QStringList out;
    for (const Drawn& d : items)
        if (d.kind == Drawn::Kind::Text)
            out.append(d.text);
    return out;
}

// The pointer points into items, so it is valid only while the page is unchanged and alive.
const Drawn* RecordedPage::text(const QString& text) const {
    for (const Drawn& d : items)
        if (d.kind == Drawn::Kind::Text && d.text == text)
            return &d;
    return nullptr;
}

// Records every primitive the painter hands over. With all features claimed the painter passes shapes,
// texts and images as they are instead of breaking them down.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(RecordingPaintDevice& device) : QPaintEngine(AllFeatures), m_device(device) {}

    // There is nothing to set up or flush: items reach the device's pages as they are drawn.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        // Drawings scaled or moved by their painter (a page of rich text) are recorded where they land.
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        // What a clip hides is not recorded (a page of rich text drawn with the lines around it).
        if (state.state() & (DirtyClipPath | DirtyClipRegion)) {
            // The clip is kept as one rectangle in device coordinates: the bounding box of the
            // path or region, mapped through the transform that came with it. An intersection
            // intersects the boxes. A replacing clip, or an intersection with no earlier clip,
            // takes the new box.
            const QRectF area = state.transform().mapRect(state.state() & DirtyClipPath
                                                              ? state.clipPath().boundingRect()
                                                              : QRectF(state.clipRegion().boundingRect()));
            if (state.clipOperation() == Qt::NoClip)
                m_clip.reset();
            else if (state.clipOperation() == Qt::IntersectClip && m_clip)
                m_clip = *m_clip & area;
            else
                m_clip = area;
            // Clipping turns on with any operation but NoClip; DirtyClipEnabled can later switch
            // it off or on without losing the box.
            m_clipOn = state.clipOperation() != Qt::NoClip;
        }
        if (state.state() & DirtyClipEnabled)
            m_clipOn = state.isClipEnabled();
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        Drawn d = make(Drawn::Kind::Text);
        d.text = item.text();
        d.font = item.font();
        d.ascent = item.ascent();
        // The cell's top is the baseline raised by the ascent: text at baseline y = 100 with
        // ascent 30 and descent 8 gets a rect from y 70 to 108.
        d.rect = QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        add(d);
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            Drawn d = make(Drawn::Kind::Rect);
            d.rect = rects[i];
            add(d);
        }
    }
    // Integer rectangles and lines are converted and recorded through the float overloads, so both
    // come out as one Kind.
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF r(rects[i]);
            drawRects(&r, 1);
        }
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            Drawn d = make(Drawn::Kind::Line);
            d.line = lines[i];
            // normalized() gives a line drawn leftwards or upwards a positive width and height.
            d.rect = QRectF(lines[i].p1(), lines[i].p2()).normalized();
            add(d);
        }
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i) {
            const QLineF l(lines[i]);
            drawLines(&l, 1);
        }
    }
    void drawEllipse(const QRectF& rect) override {
        Drawn d = make(Drawn::Kind::Ellipse);
        d.rect = rect;
        add(d);
    }
    void drawPath(const QPainterPath& path) override {
        Drawn d = make(Drawn::Kind::Path);
        d.rect = path.boundingRect();
        add(d);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        Drawn d = make(Drawn::Kind::Polygon);
        d.rect = QPolygonF(QList<QPointF>(points, points + count)).boundingRect();
        add(d);
    }
    // The source rectangle is not kept: rect is where the image lands and imageSize is the size of
    // the whole pixmap.
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF&) override {
        Drawn d = make(Drawn::Kind::Image);
        d.rect = rect;
        d.imageSize = pixmap.size();
        add(d);
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF&,
                   Qt::ImageConversionFlags) override {
        Drawn d = make(Drawn::Kind::Image);
        d.rect = rect;
        d.imageSize = image.size();
        add(d);
    }

private:
    Drawn make(Drawn::Kind kind) const {
        Drawn d;
        d.kind = kind;
        d.pen = m_pen;
        d.brush = m_brush;
        return d;
    }
    // mapRect takes the bounding box of the mapped corners, so a rotated item records an upright
    // box. An item is dropped only when its centre lies outside the clip, so a text cell cut in
    // half still counts if its middle shows.
    void add(Drawn d) {
        if (!m_transform.isIdentity()) {
            d.rect = m_transform.mapRect(d.rect);
            d.line = m_transform.map(d.line);
        }
        if (m_clipOn && m_clip && !m_clip->contains(d.rect.center()))
            return;
        // pages begins with one empty page, so drawing before any newPage lands on page 1.
        m_device.pages.last().items.append(d);
    }

    RecordingPaintDevice& m_device;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    std::optional<QRectF> m_clip;
    bool m_clipOn = false;
};

// Pixels come from millimetres: A4 portrait at 600 dpi gives qRound(210 / 25.4 × 600) = 4961 by
// qRound(297 / 25.4 × 600) = 7016. Landscape swaps the sides first, so each side uses its own
// axis's resolution.
RecordingPaintDevice::RecordingPaintDevice(int dpiX, int dpiY, bool landscape, const QPageSize& paper)
    : m_dpiX(dpiX), m_dpiY(dpiY), m_engine(std::make_unique<RecordingEngine>(*this)) {
    const QSizeF mm = paper.size(QPageSize::Millimeter); // portrait
    const QSizeF sheet = landscape ? mm.transposed() : mm;
    m_pixels = QSize(qRound(sheet.width() / 25.4 * dpiX), qRound(sheet.height() / 25.4 * dpiY));
}

RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const {
    return m_engine.get();
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_pixels.width();
    case PdmHeight:
        return m_pixels.height();
    case PdmWidthMM:
        // Millimetres are worked back from the pixels: 4961 × 25.4 / 600 = 210.01, rounded to 210.
        return qRound(m_pixels.width() * 25.4 / m_dpiX);
    case PdmHeightMM:
        return qRound(m_pixels.height() * 25.4 / m_dpiY);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return m_dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return m_dpiY;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

namespace {

class RecordingJob : public platform::PrintJob {
public:
    RecordingJob(RecordingPrinter& printer, std::shared_ptr<RecordedJob> record, int dpiX, int dpiY)
        : m_printer(printer), m_record(std::move(record)),
          m_device(dpiX, dpiY, m_record->orientation == QPageLayout::Landscape, m_record->paper) {}
    // Copying here means a job dropped without finish() still leaves its pages next to the
    // finished and aborted flags.
    ~RecordingJob() override { m_record->pages = m_device.pages; }

    QPaintDevice* device() override { return &m_device; }
    bool newPage() override {
        // With failNewPageAt = 3, the call made while two pages exist fails, leaving pages 1 and
        // 2. The value 0 never matches, since size() + 1 is at least 1.
        if (m_printer.failNewPageAt == m_device.pages.size() + 1) {
            m_error = QStringLiteral("la stampante %1 si è fermata").arg(m_printer.name());
            return false;
        }
        m_device.newPage();
        return true;
    }
    bool finish() override {
        m_record->finished = true;
        return true;
    }
    void abort() override { m_record->aborted = true; }

private:
    RecordingPrinter& m_printer;
    std::shared_ptr<RecordedJob> m_record;
    RecordingPaintDevice m_device;
};

} // namespace

// A dpiY of 0 or less copies dpiX, giving square pixels.
RecordingPrinter::RecordingPrinter(const QString& name, int dpiX, int dpiY)
    : m_name(name), m_dpiX(dpiX), m_dpiY(dpiY > 0 ? dpiY : dpiX) {}

std::unique_ptr<platform::PrintJob> RecordingPrinter::startJob(const platform::JobSettings& settings,
                                                               QString* error) {
    // The error pointer may be null; it is written only when the job is refused.
    if (refuseJobs) {
        if (error)
            *error = QStringLiteral("la stampante %1 non risponde").arg(m_name);
        return nullptr;
    }
    auto record = std::make_shared<RecordedJob>();
    record->title = settings.title;
    record->orientation = settings.orientation;
    record->paper = settings.paper.isValid() ? settings.paper : QPageSize(QPageSize::A4);
    // The printer and the job share the record, so it stays readable from jobs after the job's
    // destructor has filled in its pages.
    jobs.append(record);
    return std::make_unique<RecordingJob>(*this, record, m_dpiX, m_dpiY);
}
