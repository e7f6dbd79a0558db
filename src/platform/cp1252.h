#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Windows-1252, the code page of the files the suite shares with Windows machines (settings, report
// texts, the forms' HTML and XML). Qt's codec list does not promise it on every build, so it lives here.
namespace platform {

// Every byte maps to one character; the five bytes that Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same number, as Windows itself does.
QString decodeCp1252(const QByteArray& bytes);

// Characters outside Windows-1252 become '?'; *lossless tells whether that happened.
QByteArray encodeCp1252(const QString& text, bool* lossless = nullptr);

// The characters of text that Windows-1252 cannot hold, each once, in the order they first appear (a
// character outside the basic plane whole, its two halves together).
QStringList charactersOutsideCp1252(const QString& text);

// UTF-8 when the bytes are valid UTF-8 (a leading byte-order mark is dropped), else Windows-1252.
QString decodeUtf8OrCp1252(const QByteArray& bytes);

// True when the bytes are valid UTF-8 (plain ASCII included).
bool isValidUtf8(const QByteArray& bytes);

} // namespace platform
