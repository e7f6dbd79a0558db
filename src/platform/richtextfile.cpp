/*
 * Reads plain-text, RTF and Word files into a TextFileContents record, which is then loaded into a
 * whole document, inserted at a cursor, or returned for an insert done later; saving runs the
 * other way. Every read goes through readContents, which refuses an unknown format, applies the
 * size limit of textLimitRefusal, checks that RTF bytes look like RTF and turns the line ends of
 * plain text into LF. Saving encodes the text, applies the same limit so the file could be opened
 * again, and writes through QSaveFile. documentText and documentIsEmpty give the plain-text view
 * of a document.
 */
#include "platform/richtextfile.h"

#include "platform/cp1252.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"
#include "platform/wordconverter.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

namespace platform {

namespace {

using Contents = TextFileContents;

// fail leaves contents.ok false, so each early return yields a record marked not ok; the message
// is stored only when the caller passed an error pointer.
Contents readContents(const QString& path, int format, QString* error) {
    Contents contents;
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return contents;
    };
    if (format != PlainTextFormat && format != RtfFormat && format != WordFormat)
        return fail(unsupportedFormatMessage());
    if (format == WordFormat) {
        const WordConversion converted = readWordDocument(path);
        if (!converted.ok)
            return fail(converted.error);
        // The converter's result is treated as RTF only when its rtf is non-empty, else as plain
        // text, and the limit is applied to whichever of the two is kept.
        contents.isRtf = !converted.rtf.isEmpty();
        contents.rtf = converted.rtf;
        contents.text = converted.plainText;
        const QString why = contents.isRtf ? textLimitRefusal(contents.rtf, true, path)
                                           : textLimitRefusal(contents.text.toUtf8(), false, path);
        if (!why.isEmpty())
            return fail(why);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("Impossibile aprire il file ") + path);
        // The size is checked before readAll so that an oversized file is refused unread; the
        // bytes are checked again once read, with the format known.
        if (const QString why = textLimitRefusal(file.size(), path); !why.isEmpty())
            return fail(why);
        const QByteArray bytes = file.readAll();
        if (const QString why = textLimitRefusal(bytes, format == RtfFormat, path); !why.isEmpty())
            return fail(why);
        if (format == RtfFormat) {
            contents.isRtf = true;
            contents.rtf = bytes;
        } else {
            contents.text = decodeUtf8OrCp1252(bytes);
        }
    }
    // This check also covers RTF produced by the Word converter, not only .rtf files.
    if (contents.isRtf && !looksLikeRtf(contents.rtf))
        return fail(QStringLiteral("Il file non è in formato RTF: ") + path);
    if (!contents.isRtf) {
        // CR LF must go first: with lone CR replaced first, "a\r\nb" would become "a\n\nb", adding
        // an empty paragraph.
        contents.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        contents.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    contents.ok = true;
    return contents;
}

} // namespace

QString unsupportedFormatMessage() {
    return QStringLiteral("Formato del file non supportato");
}

bool loadTextFile(QTextDocument& document, const QString& path, int format, QString* error) {
    const Contents contents = readContents(path, format, error);
    if (!contents.ok)
        return false;
    if (contents.isRtf)
        return readRtf(contents.rtf, document, error);
    // Undo is off while the text goes in, so the load is no step to undo, then set back as it was;
    // setModified(false) marks the loaded text unchanged.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    cursor.insertText(contents.text);
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return true;
}

bool insertTextFile(QTextCursor& cursor, const QString& path, int format, QString* error) {
    const Contents contents = readContents(path, format, error);
    return contents.ok && insertTextContents(cursor, contents, error);
}

TextFileContents readTextFile(const QString& path, int format) {
    QString error;
    // The message is kept in the record so that a read done off the window's thread can be handed
    // whole to insertTextContents later.
    TextFileContents contents = readContents(path, format, &error);
    contents.error = error;
    return contents;
}

bool insertTextContents(QTextCursor& cursor, const TextFileContents& contents, QString* error) {
    // A failed read inserts nothing and passes its stored message on through error.
    if (!contents.ok) {
        if (error)
            *error = contents.error;
        return false;
    }
    if (contents.isRtf)
        return readRtf(contents.rtf, cursor, error);
    cursor.insertText(contents.text);
    return true;
}

bool saveTextFile(const QTextDocument& document, const QString& path, int format, QString* error) {
    // A text the layer would refuse to open again is not written: the file keeps what it held.
    auto refused = [&](const QByteArray& text, bool rtf) {
        // True when the text is over the limit; the message then prefixes the limit's reason.
        const QString why = textLimitRefusal(text, rtf, path);
        if (!why.isEmpty() && error)
            *error = QStringLiteral("Il testo non è stato salvato perché non si potrebbe più aprire. ") + why;
        return !why.isEmpty();
    };
    QByteArray bytes;
    switch (format) {
    case PlainTextFormat: {
        // Windows-1252 as the other programs expect, UTF-8 when the text does not fit in it.
        const QString text = documentText(document);
        bool lossless = true;
        // encodeCp1252 clears lossless when any character has no Windows-1252 code, e.g. a Greek
        // letter; the whole text is then written as UTF-8.
        bytes = encodeCp1252(text, &lossless);
        if (!lossless)
            bytes = text.toUtf8();
        if (refused(bytes, false))
            return false;
        break;
    }
    case RtfFormat:
        bytes = writeRtf(document);
        if (refused(bytes, true))
            return false;
        break;
    case WordFormat: {
        // The limit is applied to the RTF before conversion, and a refusal stops before the
        // converter runs.
        const QByteArray rtf = writeRtf(document);
        if (refused(rtf, true) || !convertToWordDocument(rtf, &bytes, error))
            return false;
        break;
    }
    default:
        if (error)
            *error = unsupportedFormatMessage();
        return false;
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere il file ") + path;
        return false;
    }
    return true;
}

QString documentText(const QTextDocument& document) {
    // Pictures appear in the plain text as object replacement characters and are dropped;
    // paragraph breaks become CR LF, e.g. "a\nb" gives "a\r\nb".
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

bool documentIsEmpty(const QTextDocument& document) {
    const QString text = document.toPlainText();
    // Any character other than a line break or a picture marker makes the document non-empty; a
    // document with no text at all returns true.
    for (const QChar ch : text) {
        if (ch != QLatin1Char('\n') && ch != QChar::ObjectReplacementCharacter)
            return false;
    }
    return true;
}

} // namespace platform
