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

// The largest text the layer loads: 10 MB and 50,000 paragraphs (an RTF's paragraph, page, section,
// cell and row marks; a plain text's lines). Laying a text out takes time and memory in
// proportion to its characters and paragraphs (50 MB of text took half a minute and over 2 GB), and
// no report text comes near either limit. Larger texts are refused, the reason in the words the user
// is shown (naming the file when `path` is given); empty when the text is within the limits. The
// first form checks a file's size before it is read.
constexpr qint64 kMaxTextBytes = 10 * 1024 * 1024;
constexpr qint64 kMaxTextParagraphs = 50000;
QString textLimitRefusal(qint64 size, const QString& path = QString());
QString textLimitRefusal(const QByteArray& text, bool rtf, const QString& path = QString());

// Inserts the text at the cursor (a selection is replaced). False, with the reason, when the data is
// not RTF or too large; the document is then untouched.
[[nodiscard]] bool readRtf(const QByteArray& rtf, QTextCursor& cursor, QString* error = nullptr);

// Replaces the whole document, with its default tab width, and clears its undo history.
[[nodiscard]] bool readRtf(const QByteArray& rtf, QTextDocument& document, QString* error = nullptr);

// True when the data begins like an RTF file (blanks and a byte-order mark allowed before "{\rtf").
bool looksLikeRtf(const QByteArray& data);

} // namespace platform
