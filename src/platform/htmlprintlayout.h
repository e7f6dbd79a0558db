#pragma once

#include <QList>

class QPaintDevice;
class QPainter;
class QTextDocument;

// What a page of HTML needs on paper beyond its layout on the screen: its longest words broken to fit
// their column, and pages cut where no line of text and no row of a table is cut, the head of a long
// table on every page it goes on to.
namespace platform {

// The smallest type of a document, in points, as the fonts of its text formats say and `device` sets them
// (0 when none says).
qreal smallestType(const QTextDocument& document, QPaintDevice* device);

// Breaks, inside, every word of a laid-out document that is wider than the line it stands on: after "/",
// "-", "_" or "." where a piece up to one of them fits the line, else where the line ends. Each piece
// ends a line of its own; text that may not wrap, and every word that fits its line, stay whole. Gives
// the number of words broken.
int breakLongWords(QTextDocument& document);

// A printed page of a document laid out as one long sheet: the part from `top` to `bottom`, drawn under
// the head rows of the table it goes on with (from `headTop` to `headBottom`, none when they are equal).
struct PageSlice {
    qreal top = 0;
    qreal bottom = 0;
    qreal headTop = 0;
    qreal headBottom = 0;

    qreal headHeight() const { return headBottom - headTop; }
};

// Cuts a document laid out as one long sheet (no page height) into pages `height` high. No line of text
// and no row of a table (nor rows that a cell spans) is cut unless it is higher than a page; a table's
// head rows (its <thead>) stay with its first row, and head the pages the table goes on to.
QList<PageSlice> cutPages(const QTextDocument& document, qreal height);

// Draws a page with its top-left corner at the painter's origin: the head rows, then the part under them.
void drawPage(QPainter& painter, const QTextDocument& document, const PageSlice& page, qreal width);

} // namespace platform
