#include "platform/picturedata.h"

#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <limits>
#include <vector>

// jpeglib.h first: it tells jerror.h which decoders the library has.
#include <jpeglib.h>
// clang-format off
#include <jerror.h>
// clang-format on

namespace platform {

namespace {

// --- JPEG ----------------------------------------------------------------------------------------------

// The decoder's errors end the decoding by a jump back to where it began; so do the warnings that say
// the picture's data are cut short or corrupt.
struct StrictErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool damaged;
    bool endedEarly;
};

[[noreturn]] void stopOnError(j_common_ptr c) {
    auto* errors = reinterpret_cast<StrictErrors*>(c->err);
    (*c->err->format_message)(c, errors->message);
    errors->damaged = false;
    std::longjmp(errors->jump, 1);
}

// Warnings about the picture's data, as against its markers (an unknown JFIF revision, a bad ICC profile).
bool dataWarning(const jpeg_error_mgr& e) {
    switch (e.msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
        return true;
    case JWRN_EXTRANEOUS_DATA:
        // Bytes between the last scan and the end marker: every pixel has been read.
        return e.msg_parm.i[1] != 0xD9;
    default:
        return false;
    }
}

void stopOnDamage(j_common_ptr c, int level) {
    if (level >= 0 || !dataWarning(*c->err))
        return;
    auto* errors = reinterpret_cast<StrictErrors*>(c->err);
    (*c->err->format_message)(c, errors->message);
    errors->damaged = true;
    errors->endedEarly = c->err->msg_code == JWRN_JPEG_EOF;
    std::longjmp(errors->jump, 1);
}

enum class JpegOutcome { Read, TooLarge, BeyondItsBytes, Damaged, Unreadable };

// Where the decoded rows go: the caller makes the picture once the header has given its size. Plain
// C-style on purpose: nothing in decodeJpeg may need a destructor, since the decoder leaves it by a jump.
struct JpegTarget {
    void* context;
    // Rows of `size` in 32-bit colour, and cmykRow for the CMYK pictures; nullptr when the memory is not
    // there.
    uchar* (*make)(JpegTarget& target, QSize size, qsizetype* bytesPerLine);
    // A row of four bytes a pixel, which a CMYK picture is decoded into before it is turned into colour.
    uchar* cmykRow;
    // 1, or 8 to decode an eighth of the picture's width and height: every byte of the data is still read
    // and checked, only the pixels are not all computed.
    unsigned scaleDenominator;
};

JpegOutcome decodeJpeg(const QByteArray& bytes, JpegTarget& target, QSize* size, StrictErrors& errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = stopOnError;
    errors.manager.emit_message = stopOnDamage;
    errors.damaged = false;
    errors.endedEarly = false;
    errors.message[0] = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return errors.damaged ? JpegOutcome::Damaged : JpegOutcome::Unreadable;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    (void)jpeg_read_header(&info, TRUE);
    *size = QSize(int(info.image_width), int(info.image_height));
    if (!pictureFits(*size)) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::TooLarge;
    }
    // Huffman coding spends a bit at least on each block of each component: a header that declares more
    // blocks than the file has bits lies about the picture. Arithmetic coding spends far less on blocks of
    // one colour (a plain 4000 x 3000 picture takes some 200 bytes) and its decoder supplies zeros past
    // the end of the data without a word, so a few hundred bytes could claim the largest picture: there a
    // byte must come for every 256 blocks, which a picture with anything drawn on it exceeds many times.
    qint64 blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += qint64(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
    if (blocks > qint64(bytes.size()) * (info.arith_code ? 256 : 8)) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::BeyondItsBytes;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
#else
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_XRGB;
#endif
    info.scale_num = 1;
    info.scale_denom = target.scaleDenominator;
    (void)jpeg_start_decompress(&info);
    qsizetype bytesPerLine = 0;
    uchar* rows = target.make(target, QSize(int(info.output_width), int(info.output_height)), &bytesPerLine);
    if (!rows) {
        jpeg_destroy_decompress(&info);
        return JpegOutcome::Unreadable;
    }
    while (info.output_scanline < info.output_height) {
        uchar* row = rows + qsizetype(info.output_scanline) * bytesPerLine;
        JSAMPROW into = cmyk ? target.cmykRow : row;
        if (jpeg_read_scanlines(&info, &into, 1) != 1)
            break;
        if (cmyk) {
            // Stored inverted, as the programs that write CMYK JPEG files do.
            auto* pixel = reinterpret_cast<QRgb*>(row);
            for (JDIMENSION x = 0; x < info.output_width; ++x) {
                const uchar* p = target.cmykRow + 4 * x;
                pixel[x] = qRgb(p[0] * p[3] / 255, p[1] * p[3] / 255, p[2] * p[3] / 255);
            }
        }
    }
    (void)jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegOutcome::Read;
}

struct Rows {
    bool keep; // false: every row is decoded into the same one, and nothing is kept
    QImage image;
    std::vector<uchar> cmyk;
};

uchar* makeRows(JpegTarget& target, QSize size, qsizetype* bytesPerLine) {
    auto* rows = static_cast<Rows*>(target.context);
    rows->image = QImage(rows->keep ? size : QSize(size.width(), 1), QImage::Format_RGB32);
    if (rows->image.isNull())
        return nullptr;
    rows->cmyk.resize(size_t(size.width()) * 4);
    target.cmykRow = rows->cmyk.data();
    *bytesPerLine = rows->keep ? rows->image.bytesPerLine() : 0;
    return rows->image.bits();
}

// --- BMP -----------------------------------------------------------------------------------------------

quint32 le32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 le16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace

bool isJpeg(const QByteArray& bytes) {
    return bytes.startsWith(QByteArrayLiteral("\xFF\xD8\xFF"));
}

PictureFile readJpegStrictly(const QByteArray& bytes, bool keep) {
    PictureFile out;
    Rows rows{keep, {}, {}};
    JpegTarget target{&rows, makeRows, nullptr, keep ? 1u : 8u};
    StrictErrors errors;
    const JpegOutcome outcome = decodeJpeg(bytes, target, &out.size, errors);
    const QString detail = QString::fromLocal8Bit(errors.message);
    switch (outcome) {
    case JpegOutcome::Read:
        if (keep)
            out.image = std::move(rows.image);
        break;
    case JpegOutcome::TooLarge:
        return pictureTooLarge(out.size);
    case JpegOutcome::BeyondItsBytes:
        out.failure = PictureFile::Failure::Damaged;
        out.reason = QStringLiteral("l'intestazione dichiara %1 x %2 pixel, più di quanti ne possano "
                                    "contenere i %3 byte del file")
                         .arg(out.size.width())
                         .arg(out.size.height())
                         .arg(bytes.size());
        break;
    case JpegOutcome::Damaged:
        out.failure = PictureFile::Failure::Damaged;
        // The decoder's own words (in English) add nothing the clerk can act on.
        out.reason = errors.endedEarly
                         ? QStringLiteral("i dati finiscono prima dell'immagine, il file è incompleto")
                         : QStringLiteral("i dati dell'immagine sono danneggiati");
        break;
    case JpegOutcome::Unreadable:
        out.failure = PictureFile::Failure::NotAPicture;
        out.reason = rows.image.isNull() && detail.isEmpty()
                         ? QStringLiteral("memoria insufficiente per %1 x %2 pixel")
                               .arg(out.size.width())
                               .arg(out.size.height())
                         : detail;
        break;
    }
    return out;
}

PictureFile pictureTooLarge(QSize size) {
    PictureFile out;
    out.failure = PictureFile::Failure::TooLarge;
    out.size = size;
    out.reason = QStringLiteral("%1 x %2 pixel sono troppi (al massimo %3 x %4)")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(LargestPicture.width())
                     .arg(LargestPicture.height());
    return out;
}

QSize BmpHeader::size() const {
    const auto clamp = [](qint64 v) { return int(std::min<qint64>(v, std::numeric_limits<int>::max())); };
    return QSize(clamp(width), clamp(qAbs(height)));
}

std::optional<BmpHeader> readBmpHeader(const QByteArray& head) {
    // File header (14 bytes), then the picture's header: 12 bytes in the old form, 40 or more after.
    if (head.size() < 26 || !head.startsWith("BM"))
        return std::nullopt;
    BmpHeader h;
    h.pixelOffset = le32(head, 10);
    h.headerSize = le32(head, 14);
    if (h.headerSize == 12) {
        h.width = le16(head, 18);
        h.height = le16(head, 20);
        h.bits = le16(head, 24);
    } else if (h.headerSize >= 40 && head.size() >= 50) {
        // Signed, as the format stores them: read wider, so no size overflows what is computed from it.
        h.width = qint32(le32(head, 18));
        h.height = qint32(le32(head, 22));
        h.bits = le16(head, 28);
        h.compression = le32(head, 30);
        h.coloursUsed = le32(head, 46);
    } else {
        return std::nullopt;
    }
    return h;
}

QString bmpShortfall(const BmpHeader& h, qint64 fileSize) {
    // Only uncompressed pixels (plain or with colour masks) have a length the header tells.
    if (h.compression != 0 && h.compression != 3 && h.compression != 6)
        return {};
    if (h.width <= 0 || h.height == 0 || h.bits <= 0 || h.bits > 32 || !pictureFits(h.size()))
        return {};
    const qint64 rowBytes = (h.width * h.bits + 31) / 32 * 4;
    const qint64 needed = qint64(h.pixelOffset) + rowBytes * qAbs(h.height);
    if (fileSize >= needed)
        return {};
    return QStringLiteral("i dati dei pixel finiscono prima di quanto dichiara l'intestazione (%1 x %2 "
                          "pixel: %3 byte attesi, %4 presenti)")
        .arg(h.width)
        .arg(qAbs(h.height))
        .arg(needed)
        .arg(fileSize);
}

PictureFile readRunLengthBmp(const QByteArray& bytes, const BmpHeader& h) {
    PictureFile out;
    out.size = h.size();
    const bool fourBits = h.compression == 2;
    if (h.bits != (fourBits ? 4 : 8) || h.width <= 0 || h.height <= 0 || h.headerSize < 40 ||
        !pictureFits(out.size)) {
        out.failure = PictureFile::Failure::NotAPicture;
        out.reason =
            h.height < 0
                ? QStringLiteral("una bitmap compressa non può essere memorizzata "
                                 "dall'alto in basso")
                : QStringLiteral("una bitmap compressa a %1 bit per pixel non è ammessa").arg(h.bits);
        return out;
    }
    const auto cutShort = [&] {
        out.failure = PictureFile::Failure::Damaged;
        out.reason = QStringLiteral("i dati dei pixel finiscono prima dell'ultima riga (%1 x %2 pixel, "
                                    "compressi)")
                         .arg(out.size.width())
                         .arg(out.size.height());
        out.image = QImage();
        return out;
    };
    const int tableSize = 1 << h.bits;
    const int colours =
        h.coloursUsed == 0 || h.coloursUsed > quint32(tableSize) ? tableSize : int(h.coloursUsed);
    const qint64 tableAt = 14 + qint64(h.headerSize);
    if (tableAt + 4 * qint64(colours) > bytes.size() || h.pixelOffset > quint32(bytes.size()))
        return cutShort();
    // Colours the table does not give are black, as an index past its end shows nowhere else.
    QList<QRgb> table(tableSize, qRgb(0, 0, 0));
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    for (int i = 0; i < colours; ++i) {
        const uchar* c = data + tableAt + 4 * i;
        table[i] = qRgb(c[2], c[1], c[0]);
    }
    out.image = QImage(out.size, QImage::Format_Indexed8);
    if (out.image.isNull()) {
        out.failure = PictureFile::Failure::NotAPicture;
        out.reason = QStringLiteral("memoria insufficiente per %1 x %2 pixel")
                         .arg(out.size.width())
                         .arg(out.size.height());
        return out;
    }
    out.image.setColorTable(table);
    // What the codes skip (a jump, a row or the picture ended early) is the first colour, as a blank
    // bitmap drawn on shows it.
    out.image.fill(0);

    const qint64 width = h.width;
    const qint64 height = h.height;
    const uchar* p = data + h.pixelOffset;
    const uchar* const end = data + bytes.size();
    qint64 x = 0, y = 0; // y counts the rows from the bottom, as they are stored
    uchar* const pixels = out.image.bits();
    const qsizetype bytesPerLine = out.image.bytesPerLine();
    const auto put = [&](int index) {
        if (x < width && y < height)
            pixels[(height - 1 - y) * bytesPerLine + x] = uchar(index);
        ++x;
    };
    while (y < height) {
        if (end - p < 2) {
            // The last row given whole is the end of the picture even without its end code.
            if (y == height - 1 && x >= width)
                break;
            return cutShort();
        }
        const int count = p[0];
        const int code = p[1];
        p += 2;
        if (count > 0) { // a run of one index, or of two alternating in four bits
            for (int i = 0; i < count; ++i)
                put(fourBits ? (i % 2 == 0 ? code >> 4 : code & 0x0F) : code);
            continue;
        }
        if (code == 0) { // end of the row
            x = 0;
            ++y;
        } else if (code == 1) { // end of the picture
            break;
        } else if (code == 2) { // a jump right and up
            if (end - p < 2)
                return cutShort();
            x += p[0];
            y += p[1];
            p += 2;
        } else { // `code` indexes as they are, padded to an even number of bytes
            const qint64 stored = fourBits ? (code + 1) / 2 : code;
            if (end - p < stored + (stored & 1))
                return cutShort();
            for (int i = 0; i < code; ++i)
                put(fourBits ? (i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 0x0F) : p[i]);
            p += stored + (stored & 1);
        }
    }
    return out;
}

} // namespace platform
