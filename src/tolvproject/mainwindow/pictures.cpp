/*
 * Paints the program's pictures in code onto white pixmaps, using a shared maroon and a serif font
 * helper. Their sizes are fixed here and must match the space the windows give them.
 */
#include "tolvproject/mainwindow/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace tolvproject {

namespace {
const QColor kMaroon(128, 0, 0);

// The Serif style hint lets Qt pick another serif face where Times New Roman is absent.
QFont serif(int pixels, bool bold, bool italic = false) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}
} // namespace

QPixmap logoVerticale() {
    QPixmap pix(244, 601);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 601);
    band.setColorAt(0, kMaroon);
    band.setColorAt(1, QColor(235, 215, 200));
    p.fillRect(QRect(20, 0, 70, 601), band);
    p.setPen(QColor(128, 0, 0, 90));
    // Faint rules every 60 pixels from y 40: ten lines, at 40, 100 and so on up to 580.
    for (int y = 40; y < 601; y += 60)
        p.drawLine(100, y, 230, y);
    p.setPen(Qt::white);
    p.setFont(serif(48, true));
    const char* letters = "TOLV";
    // The four letters sit in 70-pixel squares on the band, filling y 40 to 320.
    for (int i = 0; i < 4; ++i)
        p.drawText(QRect(20, 40 + i * 70, 70, 70), Qt::AlignCenter, QString(QChar::fromLatin1(letters[i])));
    return pix;
}

QPixmap nomeProdotto() {
    QPixmap pix(501, 184);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(kMaroon);
    p.setFont(serif(110, true));
    p.drawText(QRect(0, 0, 501, 130), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tolv"));
    p.setFont(serif(16, false, true));
    // The name takes the top 130 pixels and the subtitle the next 30, leaving 24 blank at the
    // bottom.
    p.drawText(QRect(4, 130, 497, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Programma triennale delle opere pubbliche"));
    return pix;
}

QPixmap immagineSplash() {
    QPixmap pix(150, 277);
    pix.fill(Qt::white);
    QPainter p(&pix);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0, kMaroon);
    band.setColorAt(1, Qt::white);
    // The gradient runs left to right over the whole pixmap and covers the white fill.
    p.fillRect(pix.rect(), band);
    return pix;
}

} // namespace tolvproject
