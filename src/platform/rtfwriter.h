#pragma once

#include <QByteArray>

class QTextDocument;

namespace platform {

// Writes a document as RTF that common word processors open: Windows-1252 text with \uN for the
// characters outside it, a font and a colour table, character formats (face, size, bold, italic,
// underline, strike-out, colour, highlight, super/subscript), paragraph formats (alignment, indents,
// spacing, line spacing, tabs), page breaks, tables (merged cells written as plain cells) and pictures
// as PNG. readRtf reads everything it writes back to the same text and formats.
QByteArray writeRtf(const QTextDocument& document);

} // namespace platform
