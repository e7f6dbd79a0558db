/*
 * Draws the list pages of the printed programme onto a QPdfWriter through a PlainCanvas. fullList,
 * annualList and assetsList each set the shared heads, rules, title width and total slot, then
 * hand print a callback that fills a Row with the texts of one item. print measures each row from
 * its texts, places rows on pages between the heading rule and the body's bottom, repeats the
 * heads on every page and closes each page with column rules, footer and page number. Because each
 * list overwrites those fields, one PlainGrid can print several lists in turn, with `page`
 * counting across them.
 */
#pragma once

// The list pages of the printed programme (the grid of the full lists, the annual list and the assets to
// be sold) drawn with plain painter calls: the same fonts, measures, wrapping, positions and page breaks as
// the engine's grid, the yardstick of the engine's lists.
#include "plaincanvas.h"

#include "platform/money.h"
#include "shared/formato.h"
#include "shared/printing/fulllist.h"
#include "tolvproject/reports/listabeniannuale.h"

#include <QPdfWriter>
#include <functional>
#include <vector>

struct PlainGrid {
    // x and w are layout units, converted by the canvas when centred; y is the layout unit of the
    // text's top.
    struct Head {
        int x, w, y;
        QString text;
    };
    // The texts of one row: x in device pixels, y in layout units below the row's top rule.
    struct Row {
        // The canvas is needed to measure widths while laying out, before anything is drawn; lh is
        // a line's height in layout units.
        PlainCanvas& c;
        int lh;
        struct Text {
            int x, y;
            QString text;
            // A nudged text is drawn n + 1 device pixels lower, n being the row's index on its
            // page: the third row on a page moves down 3 pixels.
            bool nudged;
        };
        std::vector<Text> texts;

        // Only records the text; print draws the recorded texts once the row's height is known.
        void text(int x, int y, const QString& t, bool nudged = false) { texts.push_back({x, y, t, nudged}); }
        void centred(int x0, int w, int y, const QString& t, bool nudged = false) {
            // Unlike x here, x0 and w are layout units, turned into pixels so the stored x is in
            // pixels like every other text.
            text(c.X(x0) + (c.X(w) - c.width(t)) / 2, y, t, nudged);
        }
        void right(int x, int y, const QString& t, bool nudged = false) {
            text(x - c.width(t), y, t, nudged);
        }
        // Gives the number of lines, so a caller can place the next text below them; with pitch 0
        // the lines are lh apart.
        int lines(int x, int y, const QString& t, int width, int pitch = 0, bool nudged = false) {
            const QStringList l = c.wrap(t, width);
            for (int i = 0; i < l.size(); ++i)
                text(x, y + i * (pitch > 0 ? pitch : lh), l[i], nudged);
            return int(l.size());
        }
    };

    PlainCanvas& c;
    QPdfWriter& w;
    // Each new page raises it by one before its number is printed.
    int& page; // the job's page, which labels the list's pages
    QString footer;
    QString subtitle;
    // The width, from x 500, across which the title is centred.
    int titleWidth = 6160;
    std::vector<Head> heads{};
    std::vector<int> rules{};
    // The slot of the total after the last row, when the list has one.
    QString totalLabel{};
    QString totalAmount{};

    // The heading texts sit inside the body box above the rule at 1400, where the first row
    // starts.
    void drawHeads() {
        c.box(500, 246, 6640, 700);
        c.font(12);
        c.centred(500, titleWidth, 400, QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"));
        c.box(500, 775, 6640, 1025);
        c.font(11);
        c.right(6490, 850, subtitle);
        c.box(500, 1100, 6640, 4550);
        c.font(8);
        for (const Head& h : heads)
            c.centred(h.x, h.w, h.y, h.text);
        c.line(500, 1400, 6640, 1400);
    }
    void close(int bottom) {
        // Column rules run from the body's top down to the bottom of the last row drawn, not to
        // the body's bottom.
        for (int x : rules)
            c.line(x, 1100, x, bottom);
        c.font(9);
        c.at(500, 4600, footer);
        c.right(6640, 4600, QStringLiteral("pagina %1").arg(page));
    }
    // Every row from the current page, a new page for each further one; gives the pages drawn.
    int print(size_t count, const std::function<void(size_t, Row&)>& layOut) {
        c.font(8);
        // The font is set first because lh is measured in it and rows are drawn in it.
        Row row{c, c.lineUnits(), {}};
        // Refills row.texts with item i and gives its height: 20 units below the lowest line,
        // never under 450. Lowest text at y 250 with lh 100 gives bottom 350, so max(450, 370) =
        // 450.
        auto measure = [&](size_t i) {
            row.texts.clear();
            c.font(8);
            layOut(i, row);
            int bottom = 0;
            for (const Row::Text& t : row.texts)
                bottom = std::max(bottom, t.y + row.lh);
            return std::max(450, bottom + 20);
        };
        size_t next = 0;
        // The row's height is measured before it is drawn, to decide whether it still fits on the
        // page.
        int height = count > 0 ? measure(0) : 0;
        // One pass per page; the loop only ends through the returns below.
        for (int pages = 1;; ++pages) {
            if (pages > 1) {
                w.newPage();
                ++page;
            }
            drawHeads();
            int top = 1400;
            int n = 0;
            // At most seven rows per page; the first row of a page is drawn even when too tall, so
            // an oversized row cannot leave pages empty forever.
            for (; next < count && n < 7; ++n) {
                if (n > 0 && top + height > 4550)
                    break;
                c.font(8);
                for (const Row::Text& t : row.texts)
                    c.text(t.x, c.Y(top + t.y) + (t.nudged ? n + 1 : 0), t.text);
                top += height;
                c.line(500, top, 6640, top);
                // The next row is measured only after this one is drawn, since measuring
                // overwrites row.texts.
                if (++next < count)
                    height = measure(next);
            }
            close(top);
            if (next < count)
                continue;
            if (totalLabel.isEmpty())
                return pages;
            // The total's slot is 450 units tall; when it would pass 4550 it gets a page of its
            // own with heads and no rows, counted in the pages returned.
            if (top + 450 > 4550) {
                w.newPage();
                ++page;
                ++pages;
                drawHeads();
                top = 1400;
                close(top);
            }
            // Splits the slot into label and amount at the left edge of the cost column.
            c.line(5920, top, 5920, top + 450);
            c.line(500, top + 450, 6640, top + 450);
            c.at(550, top + 150, totalLabel);
            c.right(6440, top + 250, totalAmount);
            return pages;
        }
    }

    // --- what the programme's lists put in their rows ---
    void priorities(Row& r, int y, const shared::printing::WorkRow& o) {
        // The priorities' labels end where the word "Categoria" would end if written from 4460,
        // and their values follow 50 units further right.
        const int x = c.X(4460) + c.width(QStringLiteral("Categoria"));
        const QString labels[] = {QStringLiteral("Gen."), QStringLiteral("Set."), QStringLiteral("Cat.")};
        const int values[] = {o.prioGen, o.prioSet, o.prioCat};
        for (int i = 0; i < 3; ++i) {
            // General, sector and category priorities are stacked 100 units apart, from y.
            r.right(x, y + i * 100, labels[i]);
            r.text(x + c.X(50), y + i * 100, QString::number(values[i]));
        }
    }
    void sources(Row& r, int x, int y, const shared::printing::WorkRow& o) {
        // One funding source per line, 100 units apart.
        for (int i = 0; i < o.sources.size(); ++i)
            r.text(x, y + i * 100, o.sources[i]);
    }
    static QString amount(platform::Money m) { return shared::formatN(m.toDouble(), 8, 0); }

    // A full list of the programme's works, closed by the programme's total.
    int fullList(const std::vector<shared::printing::WorkRow>& rows, platform::Money total) {
        // Headings on one line sit at 1200; those on two lines use 1150 and 1250.
        heads = {{500, 1410, 1200, QStringLiteral("Settore")},
                 {1910, 1410, 1200, QStringLiteral("Denominazione dell'opera")},
                 {3320, 620, 1200, QStringLiteral("Tipo di opera")},
                 {3940, 520, 1150, QStringLiteral("Livello di")},
                 {3940, 520, 1250, QStringLiteral("Progettazione")},
                 {4460, 560, 1150, QStringLiteral("Ordine")},
                 {4460, 560, 1250, QStringLiteral("di priorità")},
                 {5020, 900, 1150, QStringLiteral("Fonti di finanziamento")},
                 {5020, 900, 1250, QStringLiteral("e rispettivi capitoli di bilancio")},
                 {5920, 740, 1150, QStringLiteral("Spesa prevista")},
                 {5920, 740, 1250, QStringLiteral("in migliaia di euro")}};
        // The left edges of the second to last columns.
        rules = {1910, 3320, 3940, 4460, 5020, 5920};
        titleWidth = 6160;
        totalLabel = QStringLiteral(
            "SPESA COMPLESSIVA PREVISTA PER LA REALIZZAZIONE DELL'INTERO PROGRAMMA DELLE OPERE PUBBLICHE");
        totalAmount = amount(total);
        return print(rows.size(), [&](size_t i, Row& r) {
            const shared::printing::WorkRow& o = rows[i];
            const int s = 50;
            // The sector with a colon is wrapped at a 100-unit pitch, and the sub-sector starts
            // under its last line: a sector on two lines puts the sub-sector at 50 + 200 = 250.
            const int n = r.lines(c.X(550), s, o.sector + u':', 1310, 100);
            r.lines(c.X(550), s + 100 * n, o.subSector, 1310, 100);
            // The name keeps the font's own line pitch, not the sector's 100 units.
            r.lines(c.X(1960), s, o.name, 1250);
            r.centred(3320, 620, s + 100, o.workType);
            r.centred(3940, 520, s + 100, o.designLevel);
            priorities(r, s, o);
            sources(r, c.X(5150), s, o);
            r.right(c.X(6400), s + 100, amount(o.cost));
        });
    }

    // The annual list, closed by its total.
    int annualList(const std::vector<shared::printing::WorkRow>& rows, platform::Money total) {
        heads = {{500, 1410, 1200, QStringLiteral("Denominazione dell'opera")},
                 {1910, 1410, 1200, QStringLiteral("Responsabile del procedimento")},
                 {3320, 620, 1200, QStringLiteral("Tipo di opera")},
                 {3940, 520, 1150, QStringLiteral("Livello di")},
                 {3940, 520, 1250, QStringLiteral("Progettazione")},
                 {4460, 560, 1150, QStringLiteral("Ordine delle")},
                 {4460, 560, 1250, QStringLiteral("priorità")},
                 {5020, 900, 1200, QStringLiteral("Fonti di finanziamento")},
                 {5920, 740, 1150, QStringLiteral("Spesa prevista")},
                 {5920, 740, 1250, QStringLiteral("in migliaia di euro")}};
        rules = {1910, 3320, 3940, 4460, 5020, 5920};
        titleWidth = 6160;
        totalLabel = QStringLiteral("SPESA COMPLESSIVA PER GLI INTERVENTI DA REALIZZARE NEL I° ANNO");
        totalAmount = amount(total);
        return print(rows.size(), [&](size_t i, Row& r) {
            const shared::printing::WorkRow& o = rows[i];
            const int s = 50;
            // The name starts 50 units lower than in the full list, while the single-line fields
            // sit at 200.
            r.lines(c.X(550), s + 50, o.name, 1125);
            r.text(c.X(1910) + c.X(50), s + 150, o.official);
            r.text(c.X(3320) + c.X(50), s + 150, o.workType);
            r.text(c.X(3940) + c.X(50), s + 150, o.designLevel);
            priorities(r, s, o);
            sources(r, c.X(5020) + c.X(50), s, o);
            // The amount ends 200 units inside the table's right edge.
            r.right(c.X(6640) - c.X(200), s + 100, amount(o.cost));
        });
    }

    // The assets to be sold, without total.
    int assetsList(const std::vector<tolvproject::BeneAlienare>& beni) {
        heads = {{500, 250, 1200, QStringLiteral("N.")},
                 {750, 2110, 1200, QStringLiteral("Denominazione del bene")},
                 {2860, 800, 1200, QStringLiteral("Titolo giuridico")},
                 {3660, 800, 1200, QStringLiteral("Rilevanza")},
                 {4460, 400, 1150, QStringLiteral("Anno di")},
                 {4460, 400, 1250, QStringLiteral("riferimento")},
                 {4860, 600, 1150, QStringLiteral("Valore stimato")},
                 {4860, 600, 1250, QStringLiteral("in migliaia di euro")},
                 {5460, 600, 1200, QStringLiteral("Estremi catastali")}};
        rules = {750, 2760, 3660, 4360, 4860, 5460};
        titleWidth = 6640;
        // Without a label print returns right after the last row, with no total slot.
        totalLabel.clear();
        return print(beni.size(), [&](size_t i, Row& r) {
            const tolvproject::BeneAlienare& b = beni[i];
            const int s = 50;
            // Items are numbered from 1.
            r.centred(500, 250, s + 150, QString::number(i + 1));
            r.lines(c.X(820), s + 50, b.denominazione, 1875);
            // The fields after the name are drawn nudged, so they shift by the row's index on the
            // page.
            r.lines(c.X(2860) + c.X(100), s + 120, b.titolo, 650, 0, true);
            r.lines(c.X(3660) + c.X(100), s + 120, b.rilevanza, 550, 0, true);
            r.centred(4460, 400, s + 120, b.anno, true);
            r.right(c.X(4860) + c.X(600) - c.X(150), s + 120, amount(b.valore), true);
            r.lines(c.X(5460) + c.X(100), s + 50, tolvproject::estremiCatastali(b), 937);
        });
    }
};
