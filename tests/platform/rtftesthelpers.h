#pragma once

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Reading and writing helpers shared by the rich-text tests.
namespace rtftest {

// Writes a file with exactly these bytes; false when it cannot be written whole.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(TOLV_FIXTURES "/rtf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The character format of the first character of `text` in the document.
inline QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text);
    if (found.isNull()) {
        qWarning("text not found: %s", qPrintable(text));
        return {};
    }
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

inline QTextBlock blockOf(const QTextDocument& doc, const QString& text) {
    const QTextCursor found = doc.find(text);
    return found.isNull() ? QTextBlock() : found.block();
}

inline QString family(const QTextCharFormat& f) {
    return f.fontFamilies().toStringList().value(0);
}

} // namespace rtftest
