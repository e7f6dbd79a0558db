#include "platform/documentprint.h"

#include "platform/htmlcolumns.h"
#include "platform/htmlparts.h"
#include "platform/htmlprintlayout.h"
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
// The smallest type, in points, a table is printed in to keep within the paper: what reads well on paper.
// Below it the longest words break instead.
constexpr qreal kSmallestReadableType = 6.5;
// The smallest type, as a share of the page's own, when what may not wrap is too wide for the paper even
// so: a quarter.
constexpr qreal kSmallestShrink = 0.25;

// How much smaller than its own the page is printed: as much as its table's columns need to fit `width`,
// down to a type that reads well; its words too long for their columns at that size break. Sets the
// widths on the document's table.
qreal fitToPaper(QTextDocument& document, const QString& sample, qreal width, QPaintDevice* device) {
    const QFont font = document.defaultFont();
    qreal shrink = 1;
    TableWidths widths = tableWidths(sample, width, font, device);
    const auto narrow = [&](qreal least, WordBreaks words) {
        for (int i = 0; i < 4 && widths.overflow > 1 && shrink > least; ++i) {
            shrink = std::max(least, shrink / widths.overflow * 0.99);
            widths = tableWidths(sample, width / shrink, font, device, words);
        }
    };
    const qreal smallest = smallestType(document, device);
    narrow(smallest > kSmallestReadableType ? kSmallestReadableType / smallest : 1, WordBreaks::Never);
    if (widths.overflow > 1) {
        // One long word does not make the whole page small: it breaks.
        const TableWidths broken =
            tableWidths(sample, width / shrink, font, device, WordBreaks::WhereTooLong);
        if (broken.overflow <= 1)
            widths = broken;
        else
            narrow(kSmallestShrink, WordBreaks::Never);
    }
    if (QTextTable* table = largestTable(document))
        setTableWidths(*table, widths);
    return shrink;
}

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
        task.run(QStringLiteral("Stampa della pagina"),
                 [&printer, &page, &sample](Progress& progress, QString* reason) {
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
                     // The page is laid out larger and drawn smaller (a smaller type) where its table's
                     // columns would not fit the paper otherwise.
                     qreal shrink = 1;
                     QList<PageSlice> pages;
                     // Fonts are measured on the printer, so the lines and page breaks fall where the printer
                     // puts them.
                     const bool measured = printer.paint([&](QPainter& painter) {
                         QPaintDevice* device = painter.device();
                         shrink = fitToPaper(document, sample, area.width(), device);
                         document.documentLayout()->setPaintDevice(device);
                         // One long sheet, cut into pages where no line and no row is cut.
                         document.setTextWidth(area.width() / shrink);
                         breakLongWords(document);
                         pages = cutPages(document, area.height() / shrink);
                     });
                     if (!measured) {
                         *reason = printer.lastError();
                         return false;
                     }
                     progress.setMaximum(pages.size());
                     for (qsizetype i = 0; i < pages.size(); ++i) {
                         if (progress.cancelRequested())
                             return false;
                         if (i > 0 && !printer.newPage()) {
                             *reason = printer.lastError();
                             return false;
                         }
                         const bool drawn = printer.paint([&](QPainter& painter) {
                             painter.translate(margin, margin);
                             painter.scale(shrink, shrink);
                             drawPage(painter, document, pages[i], area.width() / shrink);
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
