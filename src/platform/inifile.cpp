/*
 * Reads a settings file into a list of lines, each kept as its raw bytes, its own line ending and
 * its decoded text, so that toBytes writes every line nobody set back byte for byte. load picks
 * one encoding for the whole file from its byte-order mark and bytes. find walks the lines to
 * locate a section and a key, and value and setValue both go through it. setValue may first widen
 * the encoding, then rewrites one line or appends new ones, and save writes toBytes through a
 * temporary file. load has to run first, since the other methods work only on the lines it built.
 */
#include "platform/inifile.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool isAscii(const QByteArray& bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// "[name]" with blanks allowed around; what follows the closing bracket is ignored.
std::optional<QStringView> sectionName(QStringView line) {
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

bool isComment(QStringView line) {
    const QStringView t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

} // namespace

bool IniFile::load(QString* error) {
    // Everything is reset before the checks, so a failed or repeated load leaves an empty document
    // rather than lines of an earlier read.
    m_lines.clear();
    m_bom = false;
    m_encoding = Encoding::Ascii;
    m_exists = QFileInfo(m_path).isFile();
    if (!m_exists) {
        if (error)
            *error = QStringLiteral("File non trovato: %1").arg(m_path);
        return false;
    }
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Impossibile leggere %1: %2").arg(m_path, f.errorString());
        return false;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith(kBom)) {
        m_bom = true;
        bytes.remove(0, kBom.size());
    }
    // A file of plain ASCII without a byte-order mark stays Ascii. With a mark or any byte of 0x80
    // and above, it is UTF-8 only when the whole file is valid UTF-8, so a single stray high byte
    // makes it Windows-1252.
    if (m_bom || !isAscii(bytes))
        m_encoding = isValidUtf8(bytes) ? Encoding::Utf8 : Encoding::Cp1252;

    // Each of "\r\n", "\n" and "\r" ends a line, and each line keeps its own ending: "a\r\nb"
    // gives "a" with "\r\n", then "b" with none. A final ending makes no empty line after it,
    // because the loop stops once start reaches the end.
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        Line line;
        line.raw = bytes.mid(start, end - start);
        if (end < bytes.size()) {
            const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            line.eol = bytes.mid(end, crlf ? 2 : 1);
        }
        line.text = decode(line.raw);
        m_lines.append(line);
        start = end + line.eol.size();
    }
    return true;
}

QString IniFile::decode(const QByteArray& raw) const {
    return m_encoding == Encoding::Cp1252 ? decodeCp1252(raw) : QString::fromUtf8(raw);
}

QByteArray IniFile::encode(const QString& text) const {
    return m_encoding == Encoding::Utf8 ? text.toUtf8() : encodeCp1252(text);
}

QByteArray IniFile::newLineEnding() const {
    // New lines take the first ending found in the file, so a file written with "\n" gets "\n"
    // lines.
    for (const Line& l : m_lines)
        if (!l.eol.isEmpty())
            return l.eol;
    return QByteArrayLiteral("\r\n"); // a new file: the ending the Windows copies of the suite expect
}

IniFile::Found IniFile::find(QStringView section, QStringView key) const {
    Found found;
    bool inside = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString& text = m_lines[i].text;
        // Only the first section with the name is searched: a second header of any name ends it.
        // sectionLast stays on the last non-blank line, comments included, so keys added later go
        // before any blank lines that part it from the next section.
        if (const auto name = sectionName(text)) {
            if (inside)
                break; // the first section of that name is the one that counts
            if (name->compare(section, Qt::CaseInsensitive) == 0) {
                inside = true;
                found.section = i;
                found.sectionLast = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!text.trimmed().isEmpty())
            found.sectionLast = i;
        // After the first match the loop only goes on moving sectionLast, so a later duplicate of
        // the key is ignored. A commented-out "; key=..." never matches.
        if (found.key >= 0 || isComment(text))
            continue;
        const qsizetype eq = text.indexOf(u'=');
        // eq > 0 means a line starting with '=' has no key. The part before '=' is trimmed, so "
        // Path =x" matches the key "path".
        if (eq > 0 && QStringView(text).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found.key = i;
    }
    return found;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const {
    const Found f = find(section, key);
    if (f.key < 0)
        return std::nullopt;
    const QString& text = m_lines[f.key].text;
    // The value is everything after the first '=', trimmed: "Dir = C:\a=b " gives "C:\a=b".
    return text.mid(text.indexOf(u'=') + 1).trimmed();
}

bool IniFile::setValue(QStringView section, QStringView key, const QString& value, QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QString sectionText = section.trimmed().toString();
    const QString keyText = key.trimmed().toString();
    // Names that find could not read back are refused: a ']' would end the header early, an '='
    // would split the key, and a key starting with '[', ';' or '#' would be read as a header or a
    // comment.
    if (sectionText.isEmpty() || sectionText.contains(u']') || keyText.isEmpty() || keyText.contains(u'=') ||
        keyText.startsWith(u'[') || keyText.startsWith(u';') || keyText.startsWith(u'#'))
        return fail(QStringLiteral("Nome di sezione o di chiave non valido"));
    for (const QString& s : {sectionText, keyText, value})
        if (s.contains(u'\n') || s.contains(u'\r'))
            return fail(QStringLiteral("Il valore non può andare a capo"));

    // A UTF-8 file takes any text. Otherwise, non-ASCII text that fits Windows-1252 makes the file
    // Cp1252, an ASCII file widens to UTF-8 for text that does not fit, and a Cp1252 file refuses
    // it with nothing changed. All-ASCII text leaves the encoding as it is.
    Encoding target = m_encoding;
    const bool ascii = isAscii(sectionText) && isAscii(keyText) && isAscii(value);
    if (!ascii && m_encoding != Encoding::Utf8) {
        bool lossless = true;
        encodeCp1252(sectionText + keyText + value, &lossless);
        if (!lossless) {
            if (m_encoding == Encoding::Cp1252)
                return fail(QStringLiteral("Il valore contiene caratteri che il file non può contenere"));
            target = Encoding::Utf8; // the file was plain ASCII, so UTF-8 keeps every line as it was
        } else {
            target = Encoding::Cp1252;
        }
    }
    m_encoding = target;

    const Found f = find(sectionText, keyText);
    if (f.key >= 0) {
        // Keep what the line had up to the value: the key as spelled there and the blanks after '='.
        Line& line = m_lines[f.key];
        // Only what follows '=' and its blanks is replaced: "Name =  old" set to "new" becomes
        // "Name =  new".
        qsizetype at = line.text.indexOf(u'=') + 1;
        while (at < line.text.size() && (line.text[at] == u' ' || line.text[at] == u'\t'))
            ++at;
        line.text = line.text.left(at) + value;
        // The line is encoded with the encoding just chosen, while the other lines keep the bytes
        // they were read with.
        line.raw = encode(line.text);
        return true;
    }

    const QByteArray eol = newLineEnding();
    Line keyLine;
    keyLine.text = keyText + u'=' + value;
    keyLine.raw = encode(keyLine.text);
    keyLine.eol = eol;
    if (f.section >= 0) {
        Line& before = m_lines[f.sectionLast];
        if (before.eol.isEmpty())
            before.eol = eol; // the section ended the file without a line ending
        // The key goes right after the section's last non-blank line, inside the section and not
        // after the blank lines that follow it.
        m_lines.insert(f.sectionLast + 1, keyLine);
        return true;
    }
    // The old last line gets an ending so that the new header starts a line of its own.
    if (!m_lines.isEmpty() && m_lines.last().eol.isEmpty())
        m_lines.last().eol = eol;
    Line header;
    header.text = u'[' + sectionText + u']';
    header.raw = encode(header.text);
    header.eol = eol;
    m_lines.append(header);
    m_lines.append(keyLine);
    return true;
}

QByteArray IniFile::toBytes() const {
    QByteArray out;
    if (m_bom)
        out += kBom;
    for (const Line& l : m_lines) {
        out += l.raw;
        out += l.eol;
    }
    return out;
}

bool IniFile::save(QString* error) const {
    QSaveFile f(m_path);
    // QSaveFile replaces the file only on commit, so an error at any of the three steps leaves the
    // old file in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere %1: %2").arg(m_path, f.errorString());
        return false;
    }
    return true;
}

} // namespace platform
