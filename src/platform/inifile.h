#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

// The settings file of an installation (Tolv.ini), read and written the way the Windows profile
// functions do it: sections and keys without regard to case, the first of two equal keys wins, values
// taken as written (blanks around them trimmed; quotes, commas and semicolons kept). Not QSettings,
// which splits values on commas and rewrites the whole file.
//
// Writing a key changes only that key's line (or adds one line, or a section at the end): every other
// byte of the file stays as it was, line endings and encoding included.
class IniFile {
public:
    enum class Encoding {
        Ascii,  // nothing but ASCII so far; a new non-ASCII value is written in Windows-1252
        Utf8,   // valid UTF-8 with non-ASCII characters (or a byte-order mark)
        Cp1252, // anything else
    };

    IniFile() = default;
    explicit IniFile(const QString& path) : m_path(path) {}

    const QString& path() const { return m_path; }

    // Reads the file. False when it is missing (exists() then tells so, and the caller shows its own
    // message) or cannot be read. A missing file leaves an empty document that save() creates.
    [[nodiscard]] bool load(QString* error = nullptr);
    bool exists() const { return m_exists; }
    Encoding encoding() const { return m_encoding; }

    std::optional<QString> value(QStringView section, QStringView key) const;
    QString value(QStringView section, QStringView key, const QString& fallback) const {
        return value(section, key).value_or(fallback);
    }

    // Sets a key in memory; save() writes it. False, with nothing changed, when the value cannot be
    // stored in the file's encoding (a Windows-1252 file and a character outside it) or holds a line
    // break, or the section or key name is unusable.
    [[nodiscard]] bool setValue(QStringView section, QStringView key, const QString& value,
                                QString* error = nullptr);

    // Writes the document to path() through a temporary file, so a failed write leaves the old file.
    [[nodiscard]] bool save(QString* error = nullptr) const;

    // The file's bytes as save() would write them.
    QByteArray toBytes() const;

private:
    struct Line {
        QByteArray raw; // without its line ending
        QByteArray eol; // "\r\n", "\n", "\r" or empty on a last line without one
        QString text;   // decoded
    };
    struct Found {
        qsizetype section = -1;     // line of the section header
        qsizetype sectionLast = -1; // last line that belongs to the section
        qsizetype key = -1;         // line of the key
    };

    Found find(QStringView section, QStringView key) const;
    QString decode(const QByteArray& raw) const;
    QByteArray encode(const QString& text) const;
    QByteArray newLineEnding() const;

    QString m_path;
    bool m_exists = false;
    bool m_bom = false;
    Encoding m_encoding = Encoding::Ascii;
    QList<Line> m_lines;
};

} // namespace platform
