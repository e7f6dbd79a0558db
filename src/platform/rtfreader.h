#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace platform {

// Reads RTF into a QTextDocument: character formats (face, size, bold, italic, underline, strike-out,
// colour, highlight, super/subscript), paragraphs (alignment, indents, spacing, line spacing, tabs),
// page breaks, the font and colour tables, code pages (\ansicpg, \fcharset, \'xx, \uN with \ucN),
// tables and PNG/JPEG pictures. What it does not know it skips as RTF prescribes: unknown control
// words are ignored, groups opened with \* and known non-text destinations are dropped.
// Input that does not begin with "{\rtf" is refused; anything after that is read as well as it can be,
// in one pass over the bytes, whatever it holds.

// Inserts the text at the cursor (a selection is replaced). False, with the reason, when the data is
// not RTF; the document is then untouched.
bool readRtf(const QByteArray& rtf, QTextCursor& cursor, QString* error = nullptr);

// Replaces the whole document, with its default tab width, and clears its undo history.
bool readRtf(const QByteArray& rtf, QTextDocument& document, QString* error = nullptr);

// True when the data begins like an RTF file (blanks and a byte-order mark allowed before "{\rtf").
bool looksLikeRtf(const QByteArray& data);

} // namespace platform
