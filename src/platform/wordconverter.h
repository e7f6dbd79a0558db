#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Word .doc and .docx files go through a converter installed on the machine: LibreOffice
// (soffice/libreoffice, turned into RTF with its formatting) or, for reading a .doc only, antiword (plain
// text). Programs are looked up on PATH at each call.
struct WordConversion {
    bool ok = false;
    QByteArray rtf;    // LibreOffice's result
    QString plainText; // antiword's result
    QString error;
};

[[nodiscard]] WordConversion readWordDocument(const QString& path);
// The RTF made into a Word 97 document; LibreOffice only.
[[nodiscard]] bool convertToWordDocument(const QByteArray& rtf, QByteArray* doc, QString* error);

// The message when no converter is installed.
QString noWordConverterMessage();

} // namespace platform
