#pragma once

#include "platform/printers.h"

#include <QBrush>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPen>
#include <QRectF>
#include <QSize>
#include <memory>

class RecordingEngine;

// One thing drawn on a recorded page, in device pixels.
struct Drawn {
    enum class Kind { Text, Rect, Line, Path, Ellipse, Image, Polygon };
    Kind kind = Kind::Text;
    QString text; // Text
    QRectF rect;  // Text: its cell (left, top of the cell, advance width, ascent + descent); others: bounds
    QLineF line;  // Line
    QFont font;   // Text: the font as drawn (sized for the device)
    qreal ascent = 0;
    QPen pen; // the painter's pen and brush when drawn
    QBrush brush;
    QSize imageSize; // Image

    int left() const { return qRound(rect.left()); }
    int top() const { return qRound(rect.top()); }
    int right() const { return qRound(rect.right()); }
    int bottom() const { return qRound(rect.bottom()); }
    // The installed family the text was drawn with.
    QString family() const;
};

struct RecordedPage {
    QList<Drawn> items; // in drawing order

    QList<Drawn> all(Drawn::Kind kind) const;
    QStringList texts() const;
    // The first text drawn that equals `text`; nullptr when none.
    const Drawn* text(const QString& text) const;
};

// A paint device that keeps what is drawn on it, page by page, instead of rendering it: a sheet of paper
// (A4 unless told) at the given resolution, so fonts are sized and measured as on a printer of that
// resolution.
class RecordingPaintDevice : public QPaintDevice {
public:
    RecordingPaintDevice(int dpiX, int dpiY, bool landscape,
                         const QPageSize& paper = QPageSize(QPageSize::A4));
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    void newPage() { pages.append(RecordedPage{}); }

    QList<RecordedPage> pages{RecordedPage{}};

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_dpiX;
    int m_dpiY;
    QSize m_pixels;
    std::unique_ptr<RecordingEngine> m_engine;
};

struct RecordedJob {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize paper; // as the job asked for it; A4 when it asked for none
    QList<RecordedPage> pages;
    bool finished = false;
    bool aborted = false;
};

// A printer whose jobs are recorded. It can be told to fail, to show what a failed job leaves behind.
class RecordingPrinter : public platform::PrinterDriver {
public:
    explicit RecordingPrinter(const QString& name, int dpiX = 600, int dpiY = 0);

    QString name() const override { return m_name; }
    QSize resolution() const override { return {m_dpiX, m_dpiY}; }
    std::unique_ptr<platform::PrintJob> startJob(const platform::JobSettings& settings,
                                                 QString* error) override;

    // Every job begun, in order; a job's pages are filled in as it ends or is dropped.
    QList<std::shared_ptr<RecordedJob>> jobs;
    bool refuseJobs = false; // startJob fails
    int failNewPageAt = 0;   // the new page that would become this page number fails (0: never)

    const RecordedJob& lastJob() const { return *jobs.last(); }

private:
    QString m_name;
    int m_dpiX;
    int m_dpiY;
};
