#pragma once

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace platform {

// The rich-text control's file format codes.
enum TextFileFormat {
    PlainTextFormat = 1, // Windows-1252 or UTF-8 text
    ControlFormat = 3,   // the control's own binary format, which no program here reads or writes
    RtfFormat = 5,
    WordFormat = 9, // a Word document (.doc, or .docx for reading), through an installed converter
};

// Loading replaces the whole document (its undo history is cleared); inserting replaces the cursor's
// selection. Files larger than kMaxTextBytes (rtfreader.h) are refused unread. Saving overwrites the
// file only once the new one is written whole. On failure the document or the file is left as it was
// and *error says why, in the words the user is shown.
[[nodiscard]] bool loadTextFile(QTextDocument& document, const QString& path, int format,
                                QString* error = nullptr);
[[nodiscard]] bool insertTextFile(QTextCursor& cursor, const QString& path, int format,
                                  QString* error = nullptr);
[[nodiscard]] bool saveTextFile(const QTextDocument& document, const QString& path, int format,
                                QString* error = nullptr);

// A file read for an insert but not yet put into a document: the slow part (a Word converter above all)
// on its own, so that it can run off the window's thread. When not ok, `error` says why.
struct TextFileContents {
    bool ok = false;
    bool isRtf = false;
    QByteArray rtf;
    QString text;
    QString error;
};
[[nodiscard]] TextFileContents readTextFile(const QString& path, int format);
// Puts what was read at the cursor (replacing its selection), as insertTextFile does.
[[nodiscard]] bool insertTextContents(QTextCursor& cursor, const TextFileContents& contents,
                                      QString* error = nullptr);

// The control's `Text`: the plain text, paragraphs separated by CR LF, pictures left out.
QString documentText(const QTextDocument& document);

// True when the document holds no characters: nothing but paragraph and line breaks, pictures and
// empty tables. Such a text is neither printed nor marked in the index.
bool documentIsEmpty(const QTextDocument& document);

// The message of a format the control does not read or write.
QString unsupportedFormatMessage();

} // namespace platform
