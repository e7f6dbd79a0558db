#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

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

// `image` as a JPEG file with arithmetic coding, which Qt's writer does not offer.
inline QByteArray arithmeticJpeg(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(rgb.width());
    c.image_height = JDIMENSION(rgb.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    c.arith_code = TRUE;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<uchar*>(rgb.constScanLine(int(c.next_scanline)));
        (void)jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// The bytes of a small JPEG (Huffman or arithmetic coding) whose header declares `claimed`: a picture too
// large to decode is told from its header alone, which is what such a file exercises. Empty when the
// encoder wrote no frame header.
inline QByteArray jpegClaiming(QSize claimed, bool arithmetic = false) {
    QByteArray jpeg;
    if (arithmetic) {
        jpeg = arithmeticJpeg(fourColours(QSize(40, 30)));
    } else {
        QBuffer buffer(&jpeg);
        if (!buffer.open(QIODevice::WriteOnly) || !fourColours(QSize(40, 30)).save(&buffer, "JPEG"))
            return {};
    }
    const qsizetype sof = jpeg.indexOf(arithmetic ? QByteArray("\xFF\xC9", 2) : QByteArray("\xFF\xC0", 2));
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

// How a BMP file is stored that Qt's writer does not make.
enum class BmpLayout {
    TopDown,    // 24-bit rows from the top, the height negative
    RunLength8, // indexes in runs, bottom-up (at most 256 colours)
    RunLength4, // indexes of four bits in runs, bottom-up (at most 16 colours)
};

// `picture` as a BMP file stored as `layout` says. The run-length codes use runs where pixels repeat and
// the absolute mode for three or more pixels that do not, each row ending with its code and the picture
// with its own.
inline QByteArray bmpBytes(const QImage& picture, BmpLayout layout) {
    const auto le = [](QByteArray& b, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    const int w = picture.width();
    const int h = picture.height();
    QByteArray table, pixels;
    int bits = 24, compression = 0;
    if (layout == BmpLayout::TopDown) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb c = rgb.pixel(x, y);
                pixels.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            }
            pixels.append(QByteArray((4 - (w * 3) % 4) % 4, '\0'));
        }
    } else {
        const bool four = layout == BmpLayout::RunLength4;
        bits = four ? 4 : 8;
        compression = four ? 2 : 1;
        const QImage indexed =
            picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        for (QRgb c : indexed.colorTable())
            le(table, c & 0xFFFFFF, 4);
        const auto run = [&](const uchar* row, int x) {
            int n = 1;
            while (x + n < w && n < 255 && row[x + n] == row[x])
                ++n;
            return n;
        };
        for (int y = h - 1; y >= 0; --y) {
            const uchar* row = indexed.constScanLine(y);
            for (int x = 0; x < w;) {
                if (const int n = run(row, x); n >= 3 || x + n == w) {
                    pixels.append(char(n)).append(char(four ? row[x] << 4 | row[x] : row[x]));
                    x += n;
                    continue;
                }
                int n = 0;
                while (x + n < w && n < 254 && run(row, x + n) < 3)
                    ++n;
                if (n < 3) {
                    for (int i = 0; i < n; ++i)
                        pixels.append(char(1)).append(char(four ? row[x + i] << 4 : row[x + i]));
                } else {
                    QByteArray data;
                    for (int i = 0; i < n; ++i) {
                        if (!four)
                            data.append(char(row[x + i]));
                        else if (i % 2 == 0)
                            data.append(char(row[x + i] << 4));
                        else
                            data.back() = char(data.back() | row[x + i]);
                    }
                    if (data.size() % 2)
                        data.append('\0');
                    pixels.append(char(0)).append(char(n)).append(data);
                }
                x += n;
            }
            pixels.append(char(0)).append(char(0));
        }
        pixels.append(char(0)).append(char(1));
    }
    QByteArray bmp("BM");
    const int offset = 14 + 40 + int(table.size());
    le(bmp, quint32(offset + pixels.size()), 4);
    le(bmp, 0, 4);
    le(bmp, quint32(offset), 4);
    le(bmp, 40, 4);
    le(bmp, quint32(w), 4);
    le(bmp, quint32(layout == BmpLayout::TopDown ? -h : h), 4);
    le(bmp, 1, 2);
    le(bmp, quint32(bits), 2);
    le(bmp, quint32(compression), 4);
    le(bmp, quint32(pixels.size()), 4);
    le(bmp, 2835, 4);
    le(bmp, 2835, 4);
    le(bmp, quint32(table.size() / 4), 4);
    le(bmp, 0, 4);
    return bmp + table + pixels;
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
