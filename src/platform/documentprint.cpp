#include "platform/documentprint.h"

#include "platform/longtask.h"
#include "platform/printer.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

namespace platform {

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
    const TaskOutcome drawn = task.run(
        QStringLiteral("Stampa della pagina"), [&printer, html](Progress& progress, QString* reason) {
            // The canvas is closed here whatever happens, while the fonts it drew with still exist.
            struct Closing {
                Printer& printer;
                ~Closing() { printer.endPages(); }
            } closing{printer};
            QTextDocument document;
            document.setHtml(html);
            const int margin = printer.pixelsPerInchX() * 2 / 5;
            const QSize page = printer.pageSize();
            const QSizeF area(page.width() - 2 * margin, page.height() - 2 * margin);
            int pages = 0;
            // Fonts are measured on the printer, so the page breaks fall where the printer puts them.
            const bool measured = printer.paint([&](QPainter& painter) {
                document.documentLayout()->setPaintDevice(painter.device());
                document.setPageSize(area);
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
                    const QRectF shown(0, i * area.height(), area.width(), area.height());
                    painter.translate(margin, margin - shown.top());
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
