#pragma once

#include "platform/pictureview.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The strict reading behind readPicture: what a JPEG or BMP file's own bytes say about the picture its
// header declares. A decoder that meets the end of the data fills the rest with grey or leaves it
// unwritten; a picture the clerk places labels on, prints or files must be whole, so these refuse it. Sizes
// are checked against LargestPicture from the header, before anything large is taken.

namespace platform {

// Whether the bytes begin as a JPEG file (FF D8 FF).
bool isJpeg(const QByteArray& bytes);

// Decodes a JPEG file held in `bytes` in 32-bit colour (Format_RGB32). Refused before anything is
// decoded: a picture beyond LargestPicture (TooLarge), or one whose header declares more 8 x 8 blocks
// than its bytes can code (Damaged): at least one bit each with Huffman coding, one byte for every 256
// with arithmetic coding. Refused while decoding (Damaged): data that end before the picture does or that
// the decoder reports as corrupt. Bytes after the last scan are no damage. Anything else the decoder
// cannot read is NotAPicture, with its reason. Unless `keep`, the picture is only checked: decoded at an
// eighth of its size (every byte of its data read all the same) and not kept.
PictureFile readJpegStrictly(const QByteArray& bytes, bool keep = true);

// A picture refused for its size, with the reason.
PictureFile pictureTooLarge(QSize size);

// What the strict reading needs of a BMP file's header.
struct BmpHeader {
    qint64 width = 0;
    qint64 height = 0; // negative for a picture stored top-down
    int bits = 0;
    quint32 compression = 0; // 0 plain, 1 and 2 run-length coded (8 and 4 bits), 3 and 6 with colour masks
    quint32 headerSize = 0;
    quint32 pixelOffset = 0; // where the pixel data begin
    quint32 coloursUsed = 0; // 0: as many as the bits give
    bool runLength() const { return compression == 1 || compression == 2; }
    // Width by the height's size, each at most INT_MAX.
    QSize size() const;
};

// How many of a file's first bytes readBmpHeader needs.
inline constexpr int BmpHeadBytes = 64;

// The header of a BMP file whose first bytes are `head`; nothing when they are no BMP header this reads
// (Qt's reader then has the last word).
std::optional<BmpHeader> readBmpHeader(const QByteArray& head);

// For an uncompressed BMP file `fileSize` bytes long: why its pixel data are not all there (they end before
// its header says they do); empty when they are, or when its length cannot be told from the header. The
// header's size is to be within LargestPicture.
QString bmpShortfall(const BmpHeader& header, qint64 fileSize);

// Decodes a run-length coded BMP file held in `bytes` (8 or 4 bits a pixel, bottom-up as the format has
// them) into an indexed picture. Damaged when its data end before its last row (or before its end code);
// the pixels its codes skip take the first colour of its table, never what memory held. The header's size
// is to be within LargestPicture.
PictureFile readRunLengthBmp(const QByteArray& bytes, const BmpHeader& header);

} // namespace platform
