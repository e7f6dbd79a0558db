#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

// A picture whose every part can be told apart: red and green quarters across the top, blue and yellow
// across the bottom.
inline QImage fourColours(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    p.fillRect(0, 0, w, h, Qt::red);
    p.fillRect(w, 0, size.width() - w, h, Qt::green);
    p.fillRect(0, h, w, size.height() - h, Qt::blue);
    p.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return image;
}

// The bytes of a small JPEG whose header declares `claimed`: a picture too large to decode is told from
// its header alone, which is what such a file exercises. Empty when the encoder wrote no baseline frame.
inline QByteArray jpegClaiming(QSize claimed) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !fourColours(QSize(40, 30)).save(&buffer, "JPEG"))
        return {};
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return {};
    const auto be16 = [&](qsizetype at, int value) {
        jpeg[at] = char(value >> 8);
        jpeg[at + 1] = char(value & 0xFF);
    };
    be16(sof + 5, claimed.height());
    be16(sof + 7, claimed.width());
    return jpeg;
}

// The bytes of `image` written as `format` ("JPEG", "BMP"), progressive when asked (JPEG); empty when the
// writer failed.
inline QByteArray pictureBytes(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}
