#include "platform/picturedata.h"

#include <QtEndian>
#include <csetjmp>
#include <cstdio>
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
    // Huffman coding spends a bit at least on each block of each component; a header that declares more
    // blocks than the file has bits lies about the picture (arithmetic coding has no such floor).
    if (!info.arith_code) {
        qint64 blocks = 0;
        for (int c = 0; c < info.num_components; ++c)
            blocks += qint64(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks;
        if (blocks > qint64(bytes.size()) * 8) {
            jpeg_destroy_decompress(&info);
            return JpegOutcome::BeyondItsBytes;
        }
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
#else
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_XRGB;
#endif
    (void)jpeg_start_decompress(&info);
    qsizetype bytesPerLine = 0;
    uchar* rows = target.make(target, *size, &bytesPerLine);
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
    QImage image;
    std::vector<uchar> cmyk;
};

uchar* makeRows(JpegTarget& target, QSize size, qsizetype* bytesPerLine) {
    auto* rows = static_cast<Rows*>(target.context);
    rows->image = QImage(size, QImage::Format_RGB32);
    if (rows->image.isNull())
        return nullptr;
    rows->cmyk.resize(size_t(size.width()) * 4);
    target.cmykRow = rows->cmyk.data();
    *bytesPerLine = rows->image.bytesPerLine();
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

PictureFile readJpegStrictly(const QByteArray& bytes) {
    PictureFile out;
    Rows rows;
    JpegTarget target{&rows, makeRows, nullptr};
    StrictErrors errors;
    const JpegOutcome outcome = decodeJpeg(bytes, target, &out.size, errors);
    const QString detail = QString::fromLocal8Bit(errors.message);
    switch (outcome) {
    case JpegOutcome::Read:
        out.image = std::move(rows.image);
        break;
    case JpegOutcome::TooLarge:
        out.failure = PictureFile::Failure::TooLarge;
        break;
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
        out.reason = errors.endedEarly
                         ? QStringLiteral("i dati finiscono prima dell'immagine, il file è incompleto (%1)")
                               .arg(detail)
                         : QStringLiteral("i dati dell'immagine sono danneggiati (%1)").arg(detail);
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

QString bmpShortfall(const QByteArray& head, qint64 fileSize) {
    // File header (14 bytes), then the picture's header: 12 bytes in the old form, 40 or more after.
    if (head.size() < 26 || !head.startsWith("BM"))
        return {};
    const quint32 offset = le32(head, 10);
    const quint32 headerSize = le32(head, 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12) {
        width = le16(head, 18);
        height = le16(head, 20);
        bits = le16(head, 24);
    } else if (headerSize >= 40 && head.size() >= 34) {
        width = qint32(le32(head, 18));
        height = qint32(le32(head, 22));
        bits = le16(head, 28);
        compression = le32(head, 30);
    } else {
        return {};
    }
    // Only uncompressed pixels (plain or with colour masks) have a length the header tells.
    if (compression != 0 && compression != 3 && compression != 6)
        return {};
    if (width <= 0 || height == 0 || bits <= 0 || bits > 32)
        return {};
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    const qint64 needed = qint64(offset) + rowBytes * qAbs(height);
    if (fileSize >= needed)
        return {};
    return QStringLiteral("i dati dei pixel finiscono prima di quanto dichiara l'intestazione (%1 x %2 "
                          "pixel: %3 byte attesi, %4 presenti)")
        .arg(width)
        .arg(qAbs(height))
        .arg(needed)
        .arg(fileSize);
}

} // namespace platform
