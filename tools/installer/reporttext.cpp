/*
 * Writes report texts as small RTF documents. rtfText escapes one string, and rtfDocument wraps
 * the title and the paragraphs in a fixed header that declares code page 1252. writeReportText
 * saves the result through QSaveFile, so the file is replaced only when fully written.
 */
#include "programme.h"

#include "platform/cp1252.h"

#include <QSaveFile>

namespace installer {

namespace {

// Text for an RTF file: the RTF specials escaped, Windows-1252 characters as \'xx, the rest as \uN.
QByteArray rtfText(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else {
            bool lossless = false;
            const QByteArray b = platform::encodeCp1252(QString(c), &lossless);
            if (lossless)
                out +=
                    "\\'" + QByteArray::number(static_cast<unsigned char>(b[0]), 16).rightJustified(2, '0');
            else
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray rtfDocument(const QString& title, const QStringList& paragraphs) {
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0"
        "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
        "\\viewkind4\\uc1\\pard\\qc\\sa240\\b\\f1\\fs28 ";
    // Title in Arial at 14 points (fs counts half-points), then the body in Times New Roman at 12.
    rtf += rtfText(title) + "\\b0\\par\r\n\\pard\\qj\\sa120\\f0\\fs24 ";
    for (const QString& p : paragraphs)
        rtf += rtfText(p) + "\\par\r\n";
    rtf += "}\r\n";
    return rtf;
}

} // namespace

bool writeReportText(const QString& path, const QString& title, const QStringList& paragraphs) {
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(rtfDocument(title, paragraphs)) >= 0 && f.commit();
}

} // namespace installer
