#include "platform/documentprint.h"

#include "platform/htmlcolumns.h"
#include "platform/htmlparts.h"
#include "platform/longtask.h"
#include "platform/printer.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace platform {

namespace {

// Characters of rows of a long table whose widths decide the columns, with the rows widest in some column.
constexpr qsizetype kWidthSampleSize = 16 * 1024;
// The smallest type a table is printed in to keep within the paper: a quarter of the page's own.
constexpr qreal kSmallestType = 0.25;

} // namespace

bool printHtml(const QString& html, Printer& printer, const QString& title, LongTask& task, QString* error) {
    const auto failed = [&](const QString& reason) {
        if (error)
            *error = reason;
        printer.abortDoc();
        return false;
    };
    // The job begins and ends on this thread (the PDF printer asks where to save it); in between only the
    // worker draws on the printer, while this thread waits for it.
    if (!printer.beginDoc(title))
        return failed(printer.lastError());
    // The page as a browser reads it, and what decides the widths of its table's columns.
    const QString page = withNowrapCells(html);
    const std::optional<TableParts> cut = cutLongTable(page, kWidthSampleSize);
    const QString sample = cut ? cut->widthSample() : page;
    const TaskOutcome drawn =
        task.run(QStringLiteral("Stampa della pagina"), [&printer, &page, &sample](Progress& progress,
                                                                                   QString* reason) {
            // The canvas is closed here whatever happens, while the fonts it drew with still exist.
            struct Closing {
                Printer& printer;
                ~Closing() { printer.endPages(); }
            } closing{printer};
            QTextDocument document;
            document.setHtml(page);
            const int margin = printer.pixelsPerInchX() * 2 / 5;
            const QSize paper = printer.pageSize();
            const QSizeF area(paper.width() - 2 * margin, paper.height() - 2 * margin);
            // The page is laid out larger and drawn smaller (a smaller type) where its table's columns
            // would not fit the paper otherwise.
            qreal shrink = 1;
            int pages = 0;
            // Fonts are measured on the printer, so the lines and page breaks fall where the printer puts
            // them.
            const bool measured = printer.paint([&](QPainter& painter) {
                QPaintDevice* device = painter.device();
                TableWidths widths = tableWidths(sample, area.width(), document.defaultFont(), device);
                for (int i = 0; i < 4 && widths.overflow > 1 && shrink > kSmallestType; ++i) {
                    shrink = std::max(kSmallestType, shrink / widths.overflow * 0.99);
                    widths = tableWidths(sample, area.width() / shrink, document.defaultFont(), device);
                }
                document.documentLayout()->setPaintDevice(device);
                if (QTextTable* table = largestTable(document))
                    setTableWidths(*table, widths);
                document.setPageSize(area / shrink);
                pages = document.pageCount();
            });
            if (!measured) {
                *reason = printer.lastError();
                return false;
            }
            progress.setMaximum(pages);
            for (int i = 0; i < pages; ++i) {
                if (progress.cancelRequested())
                    return false;
                if (i > 0 && !printer.newPage()) {
                    *reason = printer.lastError();
                    return false;
                }
                const bool drawn = printer.paint([&](QPainter& painter) {
                    const QSizeF laid = area / shrink;
                    const QRectF shown(0, i * laid.height(), laid.width(), laid.height());
                    painter.translate(margin, margin);
                    painter.scale(shrink, shrink);
                    painter.translate(0, -shown.top());
                    painter.setClipRect(shown);
                    QAbstractTextDocumentLayout::PaintContext context;
                    context.clip = shown;
                    document.documentLayout()->draw(&painter, context);
                });
                if (!drawn) {
                    *reason = printer.lastError();
                    return false;
                }
                progress.advance();
            }
            return true;
        });
    if (!drawn.ok())
        return failed(drawn.cancelled() ? QString() : drawn.error);
    if (!printer.endDoc()) {
        if (error)
            *error = printer.lastError();
        return false;
    }
    return true;
}

} // namespace platform
