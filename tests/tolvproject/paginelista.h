#pragma once

#include "support/recordingprinter.h"

#include <QStringList>

// What the tests of the printed lists read off their recorded landscape pages. On a 600 dpi printer
// device pixels are layout units.
namespace paginelista {

// A text of the rows: below the heads' rule at `sopra` and above the body box's bottom.
inline bool nelleRighe(const Drawn& d, int sopra = 1400) {
    return d.kind == Drawn::Kind::Text && d.top() > sopra && d.top() < 4550;
}

// The texts of the rows that start at x, page after page.
inline QStringList colonna(const QList<RecordedPage>& pages, int x, int sopra = 1400) {
    QStringList out;
    for (const RecordedPage& p : pages)
        for (const Drawn& d : p.items)
            if (nelleRighe(d, sopra) && d.left() == x)
                out.append(d.text);
    return out;
}

// The running numbers, centred in the column "N." from x 500 to 750.
inline QStringList numeri(const RecordedPage& page, int sopra = 1400) {
    QStringList out;
    for (const Drawn& d : page.items)
        if (nelleRighe(d, sopra) && d.left() > 500 && d.right() < 750)
            out.append(d.text);
    return out;
}

// Whether the page has a line from (x1, y1) to (x2, y2).
inline bool linea(const RecordedPage& page, int x1, int y1, int x2, int y2) {
    for (const Drawn& d : page.all(Drawn::Kind::Line))
        if (qRound(d.line.x1()) == x1 && qRound(d.line.y1()) == y1 && qRound(d.line.x2()) == x2 &&
            qRound(d.line.y2()) == y2)
            return true;
    return false;
}

} // namespace paginelista
