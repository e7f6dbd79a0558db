#pragma once

#include "platform/printers.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class QImage;

namespace platform {

// The program's printer object: the job in progress on the registry's current printer and the canvas it
// is drawn with. Coordinates are device pixels of the printer, from the top-left of its printable area.
//
// Font, pen and brush belong to the printer object, not to a job: what one drawing routine sets stays
// for the next one, in this job and in the jobs that follow, until something sets it again.
class Printer {
public:
    explicit Printer(PrinterRegistry& registry);
    ~Printer(); // a job still open is dropped
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    PrinterRegistry& registry() const { return m_registry; }

    // Settings of the next job; changing them while a job runs affects only the jobs after it.
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    // The paper of the next jobs, as the printer set-up chose it; the printer's own when not valid.
    void setPaper(const QPageSize& paper) { m_paper = paper; }
    const QPageSize& paper() const { return m_paper; }

    // Begins a job titled `title` on the current printer: the title names the job to the spooler, is the
    // PDF's title and the file name the PDF printer offers. Every job names itself: an empty title is
    // refused, so that no job goes out under the name of the one before. False with lastError() when the
    // job cannot begin.
    [[nodiscard]] bool beginDoc(const QString& title);
    // The title of the job in progress; empty when none runs.
    const QString& title() const { return m_title; }
    [[nodiscard]] bool newPage();
    // Asks at once where the job in progress goes (the PDF printer's save dialog), so that nothing is
    // asked when it ends. False with lastError(), or with an empty lastError() when the user cancelled;
    // the job is still in progress then.
    [[nodiscard]] bool chooseDestination();
    // Ends the job and hands it over. False with lastError(), or with an empty lastError() when the
    // user cancelled (the PDF printer's save dialog).
    [[nodiscard]] bool endDoc();
    // Drops the job in progress; nothing reaches the printer.
    void abortDoc();
    // Closes the canvas of the job in progress: its pages are complete and nothing more is drawn; endDoc()
    // then hands the job over, or abortDoc() drops it. Pages drawn on another thread than the one that
    // began the job are closed on that thread: the document embeds the fonts it drew with, which live
    // no longer than their thread.
    void endPages();
    bool printing() const { return m_job != nullptr; }
    // 1 on the first page of the job, +1 at each new page; 0 when no job runs.
    int pageNumber() const { return m_page; }
    const QString& lastError() const { return m_error; }
    // The printer of the job in progress, else the one the next job will go to.
    QString printerName() const;

    // Pixels per inch of the job's device, or of the printer the next job goes to (0 without one).
    int pixelsPerInchX() const;
    int pixelsPerInchY() const;

    // Canvas font.
    void setFontName(const QString& name);
    QString fontName() const { return m_font.family(); }
    void setFontSize(int points);
    int fontSize() const { return m_font.pointSize(); }
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    bool fontBold() const { return m_font.bold(); }
    void setFontColor(const QColor& color) { m_fontColor = color; }
    const QFont& font() const { return m_font; }

    // Canvas pen (width in device pixels) and brush.
    void setPenWidth(int width);
    void setPenStyle(Qt::PenStyle style);
    void setPenColor(const QColor& color);
    const QPen& pen() const { return m_pen; }
    void setBrushColor(const QColor& color);
    void setBrushStyle(Qt::BrushStyle style);
    const QBrush& brush() const { return m_brush; }

    // Drawing, while a job is in progress.
    // The text with the top-left corner of its cell at (x, y).
    void textOut(int x, int y, const QString& text);
    // Width and height of a text in the canvas font on the job's device.
    int textWidth(const QString& text);
    int textHeight(const QString& text);
    // Outlined with the pen and filled with the brush.
    void rectangle(int x1, int y1, int x2, int y2);
    void roundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    void ellipse(int x1, int y1, int x2, int y2);
    void line(int x1, int y1, int x2, int y2);
    void moveTo(int x, int y) { m_penPos = QPoint(x, y); }
    void lineTo(int x, int y);
    // The whole image scaled into the rectangle from (x1, y1) to (x2, y2); an empty image draws nothing.
    void stretchDraw(int x1, int y1, int x2, int y2, const QImage& image);
    // Size of the job's page in device pixels (0 x 0 when no job runs).
    QSize pageSize() const;
    // Hands the job's painter to a drawing of another component (a page of rich text), in device pixels
    // from the top-left of the printable area; the canvas's font, pen and brush are as before afterwards.
    // False, drawing nothing, when no job is in progress.
    [[nodiscard]] bool paint(const std::function<void(QPainter&)>& draw);

private:
    void applyFont();
    void useTextPen();
    void useShapePen();
    const QFontMetricsF& metrics();

    PrinterRegistry& m_registry;
    QString m_title;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QPageSize m_paper;

    std::unique_ptr<PrintJob> m_job;
    QString m_jobPrinter;
    QPainter m_painter;
    int m_page = 0;
    QString m_error;

    QFont m_font;
    QColor m_fontColor = Qt::black;
    QPen m_pen;
    QBrush m_brush;
    QPoint m_penPos;
    // What the painter holds, so that repeated settings cost nothing.
    bool m_fontDirty = true;
    bool m_painterHasTextPen = false;
    QColor m_painterTextColor;
    bool m_shapeDirty = true;
    std::optional<QFontMetricsF> m_metrics;
};

} // namespace platform
