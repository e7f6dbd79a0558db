#pragma once

#include "platform/pictureview.h"

#include <QByteArray>
#include <QString>

// The strict reading behind readPicture: what a JPEG or BMP file's own bytes say about the picture its
// header declares. A decoder that meets the end of the data fills the rest with grey or leaves it
// unwritten; a picture the clerk places labels on, prints or files must be whole, so these refuse it.

namespace platform {

// Whether the bytes begin as a JPEG file (FF D8 FF).
bool isJpeg(const QByteArray& bytes);

// Decodes a JPEG file held in `bytes` in 32-bit colour (Format_RGB32). Refused before anything is
// decoded: a picture beyond LargestPicture (TooLarge), or one whose header declares more 8 x 8 blocks
// than its bytes can code, at least one bit each (Damaged). Refused while decoding (Damaged): data
// that end before the picture does or that the decoder reports as corrupt. Bytes after the last scan
// are no damage. Anything else the decoder cannot read is NotAPicture, with its reason.
PictureFile readJpegStrictly(const QByteArray& bytes);

// For a BMP file whose first bytes are `head` and whose length is `fileSize`: why its pixel data are
// not all there (they end before its header says they do); empty when they are, or when the bytes are no
// uncompressed BMP whose length can be told from its header.
QString bmpShortfall(const QByteArray& head, qint64 fileSize);

} // namespace platform
