#include "platform/documentprint.h"

#include "platform/printer.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <memory>

namespace platform {

bool printDocument(const QTextDocument& document, Printer& printer, const QString& title, QString* error) {
    auto fallito = [&] {
        if (error)
            *error = printer.lastError();
        printer.abortDoc();
        return false;
    };
    if (!printer.beginDoc(title))
        return fallito();
    const std::unique_ptr<QTextDocument> copy(document.clone());
    const int margin = printer.pixelsPerInchX() * 2 / 5;
    const QSize page = printer.pageSize();
    const QSizeF area(page.width() - 2 * margin, page.height() - 2 * margin);
    int pages = 0;
    // Fonts are measured on the printer, so the page breaks fall where the printer puts them.
    printer.paint([&](QPainter& painter) {
        copy->documentLayout()->setPaintDevice(painter.device());
        copy->setPageSize(area);
        pages = copy->pageCount();
    });
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !printer.newPage())
            return fallito();
        printer.paint([&](QPainter& painter) {
            const QRectF shown(0, i * area.height(), area.width(), area.height());
            painter.translate(margin, margin - shown.top());
            painter.setClipRect(shown);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = shown;
            copy->documentLayout()->draw(&painter, context);
        });
    }
    if (!printer.endDoc()) {
        if (error)
            *error = printer.lastError();
        return false;
    }
    return true;
}

} // namespace platform
