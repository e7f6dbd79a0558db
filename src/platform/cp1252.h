#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Windows-1252, the code page the original programs wrote their files in. Qt 6.4 has no codec for it
// without ICU, and ICU's tables leave 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined where Windows maps them
// to the C1 controls; this one follows Windows, so every byte decodes and encodes back to itself.
QString decodeCp1252(const QByteArray& bytes);

// Characters outside the code page become '?'; *lossless tells whether any did.
QByteArray encodeCp1252(const QString& text, bool* lossless = nullptr);

// Files brought over from Windows are Windows-1252, files written here are UTF-8: bytes that are valid
// UTF-8 (a byte-order mark is dropped) are read as UTF-8, anything else as Windows-1252.
QString decodeUtf8OrCp1252(const QByteArray& bytes);

// The Windows-1252 byte of one character, or -1 when the code page has none.
int cp1252Byte(char16_t ch);

} // namespace platform
