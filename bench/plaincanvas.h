#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <optional>

// Drawing in layout units (1/600 inch) with plain painter calls, as the page engine places texts and
// shapes: the yardstick the engine's pages are timed against.
struct PlainCanvas {
    PlainCanvas(QPainter& painter) : p(painter) {}
    QPainter& p;
    int sx = 100, sy = 100;
    std::optional<QFontMetricsF> fm;

    int X(int n) const { return sx * n / 100; }
    int Y(int n) const { return sy * n / 100; }
    // The printing font in `size` points, measured on the painter's device.
    void font(int size) {
        QFont f(QStringLiteral("Ms San Serif"));
        f.setPointSize(size);
        p.setFont(f);
        fm.emplace(p.font(), p.device());
    }
    // Device pixels, by the top of the text's cell.
    void text(int x, int y, const QString& t) { p.drawText(QPointF(x, y + fm->ascent()), t); }
    int width(const QString& t) const { return qRound(fm->horizontalAdvance(t)); }
    void at(int x, int y, const QString& t) { text(X(x), Y(y), t); }
    void centred(int x0, int w, int y, const QString& t) { text(X(x0) + (X(w) - width(t)) / 2, Y(y), t); }
    void right(int xr, int y, const QString& t) { text(X(xr) - width(t), Y(y), t); }
    void box(int x1, int y1, int x2, int y2) {
        p.drawRect(QRectF(X(x1), Y(y1), X(x2) - X(x1), Y(y2) - Y(y1)));
    }
    void line(int x1, int y1, int x2, int y2) { p.drawLine(QLineF(X(x1), Y(y1), X(x2), Y(y2))); }
    // The layout units a printed line takes down, in the current font.
    int lineUnits() const { return (qRound(fm->height()) * 100 + sy - 1) / sy; }
    // The text broken at blanks into lines no wider than w layout units, in the current font.
    QStringList wrap(const QString& s, int w) const {
        QStringList out;
        const int room = X(w);
        QString cur;
        for (const QString& word : s.split(u' ', Qt::SkipEmptyParts)) {
            const QString cand = cur.isEmpty() ? word : cur + u' ' + word;
            if (width(cand) <= room) {
                cur = cand;
                continue;
            }
            if (!cur.isEmpty())
                out.append(cur);
            cur = word;
        }
        if (!cur.isEmpty())
            out.append(cur);
        return out;
    }
};
