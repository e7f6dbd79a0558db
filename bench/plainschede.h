/*
 * Draws the project sheets straight onto a QPainter, two works to a page, taking every position
 * from the tolvproject::schede layout tables. The painter's font changes only through face and
 * size, and both also rebuild the metrics fm. w, h, text and the helpers built on them read fm, so
 * face or size must run before any text is drawn. print walks the query from its first row. For
 * each page, sheet draws the frame and column headings, block fills the upper or lower half from
 * the current row, and a footer with the page number closes the page before the writer starts the
 * next one.
 */
#pragma once

// The project forms drawn with plain painter calls, the yardstick of the engine's forms.
#include "data/query.h"
#include "shared/formato.h"
#include "tolvproject/reports/schedetabelle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <optional>

// The same sheets with plain painter calls: the same faces, sizes, measurements and positions.
struct PlainSchede {
    // Holds a reference to the painter, so the painter must outlive this object. fm stays empty
    // until face or size is first called.
    PlainSchede(QPainter& painter, QString footerText) : p(painter), footer(std::move(footerText)) {}

    QPainter& p;
    QString footer;
    // Metrics of the painter's current font on its device, rebuilt by face and size. Before either
    // runs it is empty, and w, h and text must not be used.
    std::optional<QFontMetricsF> fm;
    // Kept between calls, so face changes only the family and size changes only the point size of
    // one and the same font.
    QFont font{QStringLiteral("Ms San Serif")};

    static int X(int n) { return n; } // 600 dpi: layout units are device pixels
    static int Y(int n) { return n; }
    void face(const QString& f) {
        font.setFamily(f);
        p.setFont(font);
        // The metrics are taken against the device, so widths come out in device pixels, the unit
        // every position here uses.
        fm.emplace(p.font(), p.device());
    }
    void size(int points) {
        font.setPointSize(points);
        p.setFont(font);
        fm.emplace(p.font(), p.device());
    }
    // The width is rounded to whole pixels, so right and centred place text on integer
    // coordinates.
    int w(const QString& t) const { return qRound(fm->horizontalAdvance(t)); }
    int h() const { return qRound(fm->height()); }
    // y is the top of the text; adding the ascent gives the baseline that drawText expects. Empty
    // text draws nothing.
    void text(int x, int y, const QString& t) {
        if (!t.isEmpty())
            p.drawText(QPointF(x, y + fm->ascent()), t);
    }
    // Right-aligns the text at xr: a text 300 wide with xr 6490 starts at 6190.
    void right(int xr, int y, const QString& t) { text(xr - w(t), y, t); }
    // Centres the text in the span from x0 over width. With x0 500, width 6140 and a text 1000
    // wide, x is 500 + 2570 = 3070. An odd gap loses half a pixel to integer division.
    void centred(int x0, int width, int y, const QString& t) { text(x0 + (width - w(t)) / 2, y, t); }
    void rect(int x1, int y1, int x2, int y2) { p.drawRect(QRectF(x1, y1, x2 - x1, y2 - y1)); }
    void line(int x1, int y1, int x2, int y2) { p.drawLine(QLineF(x1, y1, x2, y2)); }
    // A check box 100 units high between a and b, with its top at y. When tick is set, both
    // diagonals are drawn as a cross.
    void box(int a, int b, int y, bool tick) {
        rect(a, y, b, y + 100);
        if (tick) {
            line(a, y, b, y + 100);
            line(a, y + 100, b, y);
        }
    }
    // Greedy word wrap. The text is split on spaces, so runs of spaces collapse. Each word is
    // added to the current line while the line fits in width; otherwise the line is closed and the
    // word starts the next one. A single word wider than width still gets a line of its own and is
    // not cut. An empty or all-space text gives no lines.
    QStringList wrap(const QString& s, int width) {
        QStringList lines;
        QString line;
        for (const QString& word : s.split(u' ', Qt::SkipEmptyParts)) {
            const QString c = line.isEmpty() ? word : line + u' ' + word;
            // line.isEmpty() lets the first word of a line through whatever its width, so no empty
            // line is ever appended.
            if (w(c) <= width || line.isEmpty()) {
                line = c;
                continue;
            }
            lines.append(line);
            line = word;
        }
        if (!line.isEmpty())
            lines.append(line);
        return lines;
    }
    // Draws every segment of a layout table with a 2-pixel black pen; the pen stays set after the
    // call.
    template <size_t N> void grid(const tolvproject::schede::Linea (&l)[N]) {
        p.setPen(QPen(Qt::black, 2));
        for (const tolvproject::schede::Linea& g : l)
            line(g.x1, g.y1, g.x2, g.y2);
    }

    // The page frame: the title box, the box with the two names from the current row, and the body
    // frame with its upper grid and the column headings. Text uses the family last set by face; on
    // the first page that is the constructor's family.
    void sheet(data::Query& q) {
        rect(500, 246, 6640, 700);
        size(12);
        centred(500, 6140, 400, QString::fromUtf8(tolvproject::schede::kTitolo));
        rect(500, 800, 6640, 1140);
        size(10);
        text(600, 910, q.asString(u"Denominazione"));
        // The second name is right-aligned 150 units inside the frame's right edge at 6640.
        right(6640 - 150, 910, q.asString(u"Denominazione_1"));
        rect(500, 1240, 6640, 4560);
        grid(tolvproject::schede::kGrigliaSuperiore);
        size(8);
        // A heading with no second row is centred once at kIntestazioneUnicaY; a heading with two
        // rows centres each row at its own kIntestazioneY.
        for (const tolvproject::schede::Intestazione& i : tolvproject::schede::kIntestazioni) {
            if (!i.righe[1])
                centred(i.x, i.larghezza, tolvproject::schede::kIntestazioneUnicaY,
                        QString::fromUtf8(i.righe[0]));
            else
                for (int r = 0; r < 2; ++r)
                    centred(i.x, i.larghezza, tolvproject::schede::kIntestazioneY[r],
                            QString::fromUtf8(i.righe[r]));
        }
    }

    // Rounds the value to a whole number, halves away from zero, and writes it ending near
    // b.importiX. Zero and negative amounts stay blank unless always is set, as it is for the
    // total.
    void amount(const tolvproject::schede::Blocco& b, const QVariant& v, int y, bool always) {
        const qint64 n = std::llround(v.toDouble());
        if (n > 0 || always)
            text(b.importiX - w(QString::number(n)), y, shared::formatN(double(n), 8, 0));
    }

    // Fills one half of a sheet from the current row of q. d = b.scarto moves every table-driven y
    // down to this half, and b supplies the positions that differ between the halves. number is
    // the label printed beside the work.
    void block(data::Query& q, const tolvproject::schede::Blocco& b, int number) {
        const int d = b.scarto;
        face(QStringLiteral("Ms San Serif"));
        size(9);
        if (b.numeroCentrato)
            centred(b.numeroX, 250, tolvproject::schede::kNumeroY + d, QString::number(number));
        else
            text(b.numeroX, tolvproject::schede::kNumeroY + d, QString::number(number));
        size(8);
        int y = b.nomeY;
        // The name wraps at 1250 units from b.nomeY, one font height per line, with no limit on
        // the number of lines.
        for (const QString& l : wrap(q.asString(u"Denominazione_2"), 1250)) {
            text(tolvproject::schede::kNomeX, y, l);
            y += h();
        }
        const int tipo = q.asInt(u"TipoProgetto");
        // The labels are right-aligned to the width of "Completamento" in the current font, and
        // each box sits 50 to 150 units past that edge.
        const int tx = tolvproject::schede::kTipiX + w(QStringLiteral("Completamento"));
        for (int r = 0; r < int(std::size(tolvproject::schede::kTipi)); ++r) {
            right(tx, tolvproject::schede::kTipi[r].y + d,
                  QString::fromUtf8(tolvproject::schede::kTipi[r].testo));
            // TipoProgetto counts from 1: row r is ticked when it equals r + 1, so 0 or an unknown
            // code ticks no box.
            box(tx + 50, tx + 150, tolvproject::schede::kTipi[r].y + d, tipo == r + 1);
        }
        const int livello = q.asInt(u"LivelloProgetto");
        const int lx = tolvproject::schede::kLivelliX + w(QStringLiteral("Studio fattibilità"));
        for (const tolvproject::schede::Livello& l : tolvproject::schede::kLivelli) {
            right(lx, l.y + d, QString::fromUtf8(l.testo));
            // Levels are matched by their own codice, not by their position in the table.
            box(lx + 50, lx + 150, l.y + d, livello == l.codice);
        }
        const int px = tolvproject::schede::kPrioritaX + w(QStringLiteral("Categoria"));
        for (const tolvproject::schede::Priorita& pr : tolvproject::schede::kPriorita) {
            right(px, pr.y + d, QString::fromUtf8(pr.testo));
            rect(px + 70, pr.y + d, px + 300, pr.y + d + 100);
            // Each priority field is printed as an integer inside its box, 0 included.
            text(px + 150, pr.y + d + 10, QString::number(q.asInt(QString::fromLatin1(pr.campo))));
        }
        const int bx = tolvproject::schede::kFontiX + w(QStringLiteral("Provincia"));
        for (const tolvproject::schede::Fonte& f : tolvproject::schede::kFonti) {
            // Sources with dopoCasella put their label to the right of the box column; the others
            // are right-aligned to its left.
            if (f.dopoCasella)
                text(bx + 200, f.y + d, QString::fromUtf8(f.testo));
            else
                right(bx, f.y + d, QString::fromUtf8(f.testo));
        }
        right(bx - 100, tolvproject::schede::kMutuoY + d, QStringLiteral("Mutuo"));
        // The total label uses b.totaleEtichettaY as it stands, without the d shift.
        text(bx + 400, b.totaleEtichettaY, QStringLiteral("Totale progetto"));
        face(QStringLiteral("Abadi MT Condensed Light"));
        size(16);
        // A large brace in the condensed face. The size(8) that follows keeps that face for the
        // boxes and chapter numbers.
        right(bx, tolvproject::schede::kGraffaY + d, QStringLiteral("{"));
        size(8);
        for (const tolvproject::schede::Fonte& f : tolvproject::schede::kFonti) {
            const int yr = f.y + d;
            // A source is ticked only when its flag field reads exactly "si".
            box(bx + 50, bx + 150, yr, q.asString(QString::fromLatin1(f.flag)) == QLatin1String("si"));
            rect(5900, yr, 6500, yr + 100);
            // A source without a capitolo field gets no chapter box.
            if (!f.capitolo)
                continue;
            rect(bx + 200, yr, bx + 830, yr + 100);
            // A chapter number of 0 or less leaves the box empty.
            if (const int c = q.asInt(QString::fromLatin1(f.capitolo)); c > 0)
                text(bx + 300, yr + 10, QString::number(c));
        }
        face(QStringLiteral("Ms San Serif"));
        // The first face is restored before the amounts; each source amount sits 10 units below
        // the top of its row.
        for (const tolvproject::schede::Fonte& f : tolvproject::schede::kFonti)
            amount(b, q.value(QString::fromLatin1(f.importo)), f.y + d + 10, false);
        amount(b, q.value(u"CostoProgetto"), b.totaleY, true);

        // The bottom strip puts the zone, the first-year box with the responsible officer, and the
        // planning-conformity box on one shared y.
        const int ys = tolvproject::schede::kStrisciaY + d;
        text(tolvproject::schede::kZonaX, ys, QStringLiteral("Zona:"));
        text(tolvproject::schede::kZonaTestoX + w(QStringLiteral("Zona")), ys, q.asString(u"Zona"));
        const QString anno = QStringLiteral("Progetto da realizzazione nel 1° anno");
        text(tolvproject::schede::kAnnoX, ys, anno);
        const int rx = tolvproject::schede::kAnnoX + w(anno);
        box(rx + 50, rx + 150, ys, q.asString(u"RealizazioneAnnoincorso") == QLatin1String("si"));
        text(rx + 200, ys, QStringLiteral("Funzionario resp.: ") + q.asString(u"Responsabile"));
        right(tolvproject::schede::kConformitaFine, ys, QStringLiteral("Conformità urbanistica"));
        box(tolvproject::schede::kConformitaCasella, tolvproject::schede::kConformitaCasella + 100, ys,
            q.asString(u"ConformitaUrbanistica") == QLatin1String("si"));
    }

    // The sheets of the works of `q` from the current page, labelled from dopo + 1.
    int print(data::Query& q, QPdfWriter& writer, int dopo = 0) {
        q.first();
        const int n = q.rowCount();
        // Two works per sheet, rounded up: 5 rows give 3 sheets, and the last one has only its
        // upper half.
        const int sheets = (n + 1) / 2;
        for (int i = 1; i <= sheets; ++i) {
            sheet(q);
            block(q, tolvproject::schede::kSuperiore, q.recNo() + 1);
            // The lower half is drawn only when another row follows; with an odd count the last
            // sheet keeps its lower half blank.
            if (q.recNo() + 1 < n) {
                q.next();
                grid(tolvproject::schede::kGrigliaInferiore);
                block(q, tolvproject::schede::kInferiore, q.recNo() + 1);
            }
            size(9);
            text(500, 4600, footer);
            right(6640, 4600, QStringLiteral("pagina %1").arg(dopo + i));
            // Moves to the next row and page only between sheets, so no blank page follows the
            // last one.
            if (i < sheets) {
                q.next();
                writer.newPage();
            }
        }
        // The sheet count lets a caller go on numbering with dopo + sheets.
        return sheets;
    }
};
