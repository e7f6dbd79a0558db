/*
 * Turns a text condition such as `Id_Ente='001' AND PrioGen=2` into a list of field/constant terms
 * and tests rows against them. parse drives a small Reader over the text and fills the terms. bind
 * must then resolve every field name to a column index through the caller's lookup. passes finally
 * requires every term to match the value in its column. A parse failure clears all terms, so a
 * half-read condition never filters anything.
 */
#include "data/rowfilter.h"

namespace data {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Reads the condition left to right; each step leaves `at` after what it read.
class Reader {
public:
    // Holds a reference to the text, so the Reader must not outlive the string it was given; parse
    // keeps both local.
    explicit Reader(const QString& text) : m_text(text) {}

    bool atEnd() {
        skipBlanks();
        return m_at >= m_text.size();
    }
    QString rest() const { return m_text.mid(m_at).trimmed(); }

    // A bare name, or one in double quotes or brackets for names with blanks ("SUM OF CostoProgetto").
    QString name() {
        skipBlanks();
        // A quoted name ends at the first matching close character. With no close, the name is
        // empty, which parse reports as a missing field name.
        if (m_at < m_text.size() && (m_text[m_at] == u'"' || m_text[m_at] == u'[')) {
            const QChar close = m_text[m_at] == u'"' ? u'"' : u']';
            const qsizetype end = m_text.indexOf(close, m_at + 1);
            if (end < 0)
                return {};
            const QString n = m_text.mid(m_at + 1, end - m_at - 1);
            m_at = end + 1;
            return n;
        }
        // A bare name stops at the first character that is neither a letter, a digit nor an
        // underscore. An empty result means no name stands here.
        const qsizetype from = m_at;
        while (m_at < m_text.size() && isNameChar(m_text[m_at]))
            ++m_at;
        return m_text.mid(from, m_at - from);
    }

    bool symbol(QChar c) {
        skipBlanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    bool keyword(QStringView word) {
        skipBlanks();
        const qsizetype end = m_at + word.size();
        if (end > m_text.size() ||
            QStringView(m_text).mid(m_at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // The word must be followed by a non-name character or the end, so "AND" does not match
        // the start of "ANDX".
        if (end < m_text.size() && isNameChar(m_text[end]))
            return false;
        m_at = end;
        return true;
    }

    // A text in single quotes, two quotes inside standing for one; false when it is not closed.
    bool quoted(QString* out) {
        ++m_at; // the opening quote
        out->clear();
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (c != u'\'') {
                out->append(c);
            } else if (m_at < m_text.size() && m_text[m_at] == u'\'') {
                out->append(c);
                ++m_at;
            } else {
                return true;
            }
        }
        return false;
    }

    bool number(double* out) {
        const qsizetype from = m_at;
        if (m_at < m_text.size() && (m_text[m_at] == u'-' || m_text[m_at] == u'+'))
            ++m_at;
        while (m_at < m_text.size() && (m_text[m_at].isDigit() || m_text[m_at] == u'.'))
            ++m_at;
        bool ok = false;
        *out = QStringView(m_text).mid(from, m_at - from).toDouble(&ok);
        return ok;
    }

    bool startsText() {
        skipBlanks();
        return m_at < m_text.size() && m_text[m_at] == u'\'';
    }

private:
    void skipBlanks() {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }

    const QString& m_text;
    qsizetype m_at = 0;
};

} // namespace

bool RowFilter::parse(const QString& condition, QString* error) {
    m_terms.clear();
    Reader in(condition);
    auto refuse = [&](const QString& reason) {
        m_terms.clear();
        *error = QStringLiteral("filtro non valido \"%1\": %2").arg(condition, reason);
        return false;
    };
    // A blank or all-space condition leaves no terms, which is the empty filter.
    if (in.atEnd())
        return true;
    for (;;) {
        Term t;
        t.field = in.name();
        if (t.field.isEmpty())
            return refuse(QStringLiteral("manca il nome di un campo prima di \"%1\"").arg(in.rest()));
        if (!in.symbol(u'='))
            return refuse(QStringLiteral("manca '=' dopo %1").arg(t.field));
        if (in.startsText()) {
            if (!in.quoted(&t.text))
                return refuse(QStringLiteral("testo non chiuso dopo %1").arg(t.field));
            t.isText = true;
            // A quoted constant is kept as text and also tried as a number and as a date, ISO
            // first and then dd/MM/yyyy, so one term can match text, numeric or date columns. For
            // '001' the text is "001", the number is 1 with hasNumber true, and there is no valid
            // date.
            t.number = t.text.trimmed().toDouble(&t.hasNumber);
            t.date = QDate::fromString(t.text, Qt::ISODate);
            if (!t.date.isValid())
                t.date = QDate::fromString(t.text, QStringLiteral("dd/MM/yyyy"));
        } else if (!in.number(&t.number)) {
            return refuse(QStringLiteral("manca il valore di %1").arg(t.field));
        } else {
            t.hasNumber = true;
        }
        m_terms.push_back(std::move(t));
        if (in.atEnd())
            return true;
        // After each term only the end of the text or AND may follow. AND is matched without
        // regard to case.
        if (!in.keyword(u"AND"))
            return refuse(QStringLiteral("atteso AND al posto di \"%1\"").arg(in.rest()));
    }
}

bool RowFilter::bind(const std::function<int(QStringView)>& fieldIndex, QString* missing) {
    for (Term& t : m_terms) {
        // Stops at the first unknown name, and the terms before it keep their indexes.
        t.index = fieldIndex(t.field);
        if (t.index < 0) {
            *missing = t.field;
            return false;
        }
    }
    return true;
}

bool RowFilter::passes(const QVector<QVariant>& values) const {
    // An empty term list passes every row. values must have an entry at each bound index.
    for (const Term& t : m_terms)
        if (!matches(t, values.at(t.index)))
            return false;
    return true;
}

// A string column compares exactly against a text constant, or as a number against a numeric one,
// so 'abc' never equals 0. Numeric and bool columns need a constant that reads as a number:
// PrioGen=2 matches 2 or 2.0, and Id_Ente='001' matches an integer 1. Date columns need a text
// constant that read as a date, and other types compare as strings.
bool RowFilter::matches(const Term& t, const QVariant& v) {
    if (v.isNull())
        return false;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        if (t.isText)
            return *static_cast<const QString*>(v.constData()) == t.text;
        {
            bool ok = false;
            const double d = static_cast<const QString*>(v.constData())->trimmed().toDouble(&ok);
            return ok && d == t.number;
        }
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
    case QMetaType::Bool:
        return t.hasNumber && v.toDouble() == t.number;
    case QMetaType::QDate:
        return t.isText && t.date.isValid() && v.toDate() == t.date;
    default:
        return t.isText && v.toString() == t.text;
    }
}

} // namespace data
