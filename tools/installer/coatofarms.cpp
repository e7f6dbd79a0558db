#include "coatofarms.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace installer {

QImage defaultCoatOfArms() {
    const int w = 200, h = 240;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The shield: straight top, sides that round into a point.
    const QRectF shieldBox(30, 62, 140, 166);
    QPainterPath shield;
    shield.moveTo(shieldBox.topLeft());
    shield.lineTo(shieldBox.topRight());
    shield.lineTo(shieldBox.right(), shieldBox.top() + 90);
    shield.quadTo(shieldBox.right(), shieldBox.bottom() - 22, shieldBox.center().x(), shieldBox.bottom());
    shield.quadTo(shieldBox.left(), shieldBox.bottom() - 22, shieldBox.left(), shieldBox.top() + 90);
    shield.closeSubpath();

    p.save();
    p.setClipPath(shield);
    p.fillRect(QRectF(shieldBox.left(), shieldBox.top(), shieldBox.width() / 2, shieldBox.height()),
               QColor(0x1f, 0x4e, 0x9c));
    p.fillRect(QRectF(shieldBox.center().x(), shieldBox.top(), shieldBox.width() / 2, shieldBox.height()),
               QColor(0xe8, 0xb9, 0x2e));
    // A green mount at the foot.
    QPainterPath mount;
    mount.moveTo(shieldBox.left(), shieldBox.bottom());
    mount.quadTo(shieldBox.center().x(), shieldBox.bottom() - 70, shieldBox.right(), shieldBox.bottom());
    mount.closeSubpath();
    p.fillPath(mount, QColor(0x2e, 0x8b, 0x3d));
    p.restore();

    // A silver tower with three merlons, a door and a window.
    const QColor silver(0xf2, 0xf2, 0xf2), dark(0x30, 0x30, 0x30);
    p.setPen(QPen(dark, 2));
    p.setBrush(silver);
    const QRectF tower(78, 112, 44, 78);
    p.drawRect(tower);
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(tower.left() + i * 17 - 1, tower.top() - 12, 12, 12));
    p.setBrush(dark);
    QPainterPath door;
    door.moveTo(92, 190);
    door.lineTo(92, 170);
    door.arcTo(QRectF(92, 162, 16, 16), 180, -180);
    door.lineTo(108, 190);
    door.closeSubpath();
    p.drawPath(door);
    p.drawRect(QRectF(96, 128, 8, 14));

    // The mural crown of a town: a gold band with five towers.
    const QColor gold(0xc9, 0x9a, 0x1b);
    p.setBrush(gold);
    p.setPen(QPen(dark, 1.5));
    p.drawRect(QRectF(34, 40, 132, 16));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(36 + i * 27, 22, 20, 18));
    p.setBrush(dark);
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(43 + i * 27, 29, 6, 11));

    // Outline of the shield last, over the fields.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(dark, 3));
    p.drawPath(shield);
    p.end();
    return image;
}

} // namespace installer
