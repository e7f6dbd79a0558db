/*
 * Paints a town plan from a seed and saves JPEG copies for the demo zones. zoneMapPicture draws
 * its layers in a fixed order, each over the last: street grid, park, river, main road, north
 * arrow, legend. Every random choice comes from one generator, so adding or reordering draws
 * changes the whole plan for every seed. writeDemoZoneMaps uses each demo zone id as the seed and
 * writes the result through QSaveFile.
 */
#include "zonemaps.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QSaveFile>

namespace installer {

QImage zoneMapPicture(QSize size, quint32 seed) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xf4, 0xef, 0xdf)); // paper
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator gen(seed);
    const int w = size.width(), h = size.height();
    // Keeps strokes from thinning on small plans: 1400x1000 gives min 1000 and unit 1.0, while
    // 500x400 gives 0.4, which is raised to 1.0.
    const qreal unit = std::max(1.0, std::min(w, h) / 1000.0); // line widths grow with the plan

    // Blocks of houses on a street grid; some blocks are gardens or squares.
    const int block = int(110 * unit), street = int(18 * unit);
    // With unit 1, lots start at 18, 146, 274 and so on; the last row or column can run past the
    // edge and is clipped.
    for (int y = street; y < h; y += block + street)
        for (int x = street; x < w; x += block + street) {
            const QRect lot(x, y, block, block);
            // Out of ten, kind 0 makes a green garden and kind 1 a paved square; the other eight
            // make a block of houses.
            const quint32 kind = gen.bounded(10);
            if (kind == 0) {
                p.fillRect(lot, QColor(0xcf, 0xe6, 0xb8));
                continue;
            }
            if (kind == 1) {
                p.fillRect(lot, QColor(0xe6, 0xdf, 0xcc));
                continue;
            }
            p.fillRect(lot, QColor(0xe9, 0xe2, 0xd0));
            // Each block gets 3 to 7 houses, which may overlap one another.
            const int houses = 3 + int(gen.bounded(5));
            for (int i = 0; i < houses; ++i) {
                const int hw = int((20 + gen.bounded(30)) * unit), hh = int((18 + gen.bounded(30)) * unit);
                // The max keeps the bound at least 1 even when a house is as wide as the lot.
                const int hx = x + int(gen.bounded(std::max(1, block - hw)));
                const int hy = y + int(gen.bounded(std::max(1, block - hh)));
                p.fillRect(QRect(hx, hy, hw, hh), QColor(0xc8 - int(gen.bounded(30)), 0x9c, 0x84));
            }
        }

    // A park across a few blocks.
    QPainterPath park;
    // The centre falls in the middle half of each axis, so the ellipse mostly stays on the plan.
    const QPointF c(w * (0.25 + 0.5 * gen.generateDouble()), h * (0.25 + 0.5 * gen.generateDouble()));
    park.addEllipse(c, 160 * unit, 110 * unit);
    p.fillPath(park, QColor(0x9c, 0xcc, 0x7e));
    p.setPen(QPen(QColor(0x5d, 0x8f, 0x48), 2 * unit, Qt::DashLine));
    p.drawPath(park);

    // The river, from the top edge to the bottom edge.
    QPainterPath river;
    // The river starts between 0.1 and 0.4 of the width at the top and ends between 0.5 and 0.9 at
    // the bottom.
    river.moveTo(w * (0.1 + 0.3 * gen.generateDouble()), 0);
    river.cubicTo(w * 0.9, h * 0.3, w * 0.05, h * 0.6, w * (0.5 + 0.4 * gen.generateDouble()), h);
    p.setPen(QPen(QColor(0x7f, 0xb2, 0xe0), 34 * unit, Qt::SolidLine, Qt::RoundCap));
    // Without this, drawPath would also fill the area the curve closes off.
    p.setBrush(Qt::NoBrush);
    p.drawPath(river);
    // A thin dark line over the wide light stroke marks the river's middle.
    p.setPen(QPen(QColor(0x4a, 0x86, 0xc0), 3 * unit));
    p.drawPath(river);

    // The main road, across the plan.
    QPainterPath road;
    road.moveTo(0, h * (0.2 + 0.6 * gen.generateDouble()));
    road.quadTo(w * 0.5, h * gen.generateDouble(), w, h * (0.2 + 0.6 * gen.generateDouble()));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 26 * unit, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(road);
    // The yellow stroke is 20 wide over the 26-wide grey, which leaves a grey edge of 3 units on
    // each side.
    p.setPen(QPen(QColor(0xff, 0xd8, 0x6b), 20 * unit, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(road);

    // North arrow, top right.
    const QPointF n(w - 70 * unit, 90 * unit);
    QPainterPath arrow;
    arrow.moveTo(n + QPointF(0, -50 * unit));
    arrow.lineTo(n + QPointF(18 * unit, 30 * unit));
    arrow.lineTo(n);
    arrow.lineTo(n + QPointF(-18 * unit, 30 * unit));
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 2 * unit));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    // An N under it, drawn as strokes: the installer runs without fonts.
    p.setPen(QPen(Qt::black, 4 * unit, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Clears the arrow's black brush so the N is stroked, not filled.
    p.setBrush(Qt::NoBrush);
    const QPointF nb(n.x() - 9 * unit, n.y() + 62 * unit);
    p.drawPolyline(QPolygonF(
        {nb, nb + QPointF(0, -24 * unit), nb + QPointF(18 * unit, 0), nb + QPointF(18 * unit, -24 * unit)}));

    // A legend box with a scale bar, bottom left; a stripe in the zone's own colour tells the maps apart.
    const QRectF box(20 * unit, h - 90 * unit, 300 * unit, 70 * unit);
    p.setBrush(QColor(255, 255, 255, 230));
    p.setPen(QPen(Qt::black, 2 * unit));
    p.drawRect(box);
    p.fillRect(QRectF(box.left() + 14 * unit, box.top() + 12 * unit, box.width() - 28 * unit, 14 * unit),
               QColor::fromHsv(int(seed * 67 % 360), 160, 200));
    const QRectF bar(box.left() + 14 * unit, box.bottom() - 26 * unit, 200 * unit, 10 * unit);
    p.drawRect(bar);
    // Only the left half of the bar is filled, giving two segments.
    p.fillRect(QRectF(bar.left(), bar.top(), bar.width() / 2, bar.height()), Qt::black);
    return image;
}

QList<int> demoZoneMaps() {
    return {1, 2};
}

bool writeDemoZoneMaps(const platform::Paths& paths, QString* error, QStringList* log) {
    for (int idZona : demoZoneMaps()) {
        const QString path = paths.zoneMap(idZona);
        // A map that is already there is skipped.
        if (QFileInfo::exists(path))
            continue;
        QSaveFile file(path);
        QImageWriter writer(&file, "jpeg");
        // The file replaces the target only when commit runs, after a successful open and write.
        if (!file.open(QIODevice::WriteOnly) ||
            !writer.write(zoneMapPicture(QSize(DemoMapWidth, DemoMapHeight), quint32(idZona))) ||
            !file.commit()) {
            if (error)
                *error = QStringLiteral("Impossibile scrivere %1").arg(path);
            return false;
        }
        if (log)
            log->append(QStringLiteral("mappa %1").arg(path));
    }
    return true;
}

} // namespace installer
