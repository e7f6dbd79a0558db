/*
 * Runs a SELECT on a shared Connection and keeps its rows in memory: each row is packed as read
 * and turned into values only when first used. The FROM list and the table definitions decide
 * which fields exist, which can be written and whether the query has one writable table with a
 * key. A cursor moves over the rows, or over only the rows that pass a filter, and an edit buffer
 * holds the values of the row being changed. A Live query writes each posted row at once; a Cached
 * one marks rows inserted, modified or deleted and writes them later in one transaction, in two
 * steps (writeUpdates, then confirmUpdates), for all changes or only those of one part. Text boxes
 * join through the updatingRecord signal, which asks them to store what they hold before the row
 * is left or written.
 */
#include "data/query.h"

#include "data/connection.h"
#include "platform/language.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <unordered_map>

namespace data {

namespace {

// Reads the SQL text just enough to know which tables it selects from and whether its rows are rows of
// one table (and so can be written back).
struct SqlShape {
    // One name per comma-separated item of the FROM list: the first word of the item, so an alias
    // or a JOIN after it is dropped. E.g. "FROM works w, bodies WHERE ..." gives works and bodies.
    QStringList tables;
    // True when the select list names an aggregate or DISTINCT, or GROUP appears outside
    // parentheses; such rows are never written back.
    bool aggregate = false;
};

// Letters, digits and underscore: what decides whether a keyword stands as a whole word.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Positions of a keyword at parenthesis depth 0 outside quotes.
qsizetype findKeyword(const QString& sql, QStringView keyword, qsizetype from = 0) {
    // Quotes end at the next occurrence of the character that opened them, and depth counts
    // parentheses, so a keyword inside a string or a subquery is skipped: in "SELECT a FROM t
    // WHERE x IN (SELECT y FROM u)" only the first FROM is found.
    int depth = 0;
    QChar quote;
    for (qsizetype i = from; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && (i == 0 || !isWordChar(sql[i - 1])) &&
                   QStringView(sql).mid(i).startsWith(keyword, Qt::CaseInsensitive)) {
            // The match must also end the word: in "SELECT fromage" the word starts with FROM, but
            // the next character is a letter, so the search goes on.
            const qsizetype end = i + keyword.size();
            if (end >= sql.size() || !isWordChar(sql[end]))
                return i;
        }
    }
    // -1 when the keyword does not appear at depth 0.
    return -1;
}

// Strips one character at each end when the name opens with a double quote, a bracket or a
// backquote; the closing character is not checked.
QString unquote(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'[' || name.front() == u'`'))
        name = name.mid(1, name.size() - 2);
    return name;
}

SqlShape shapeOf(const QString& sql) {
    SqlShape shape;
    const qsizetype from = findKeyword(sql, QStringLiteral("FROM"));
    // No FROM: no tables and no aggregate, which leaves the query without a writable table.
    if (from < 0)
        return shape;
    const QString selectList = sql.left(from);
    // Searched only in the text before FROM, so an aggregate in a WHERE subquery does not count.
    static const QRegularExpression aggregate(QStringLiteral("\\b(SUM|COUNT|MIN|MAX|AVG|DISTINCT)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    shape.aggregate =
        aggregate.match(selectList).hasMatch() || findKeyword(sql, QStringLiteral("GROUP")) >= 0;
    // The FROM list ends at the earliest clause keyword after it; from + 4 skips the word FROM
    // itself.
    qsizetype end = sql.size();
    for (QStringView kw : {QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
                           QStringLiteral("HAVING"), QStringLiteral("LIMIT"), QStringLiteral("UNION")}) {
        const qsizetype at = findKeyword(sql, kw, from + 4);
        if (at >= 0 && at < end)
            end = at;
    }
    const QString list = sql.mid(from + 4, end - from - 4);
    for (const QString& item : list.split(u',')) {
        const QString t = item.trimmed();
        if (t.isEmpty())
            continue;
        qsizetype stop = 0;
        // A quoted name stops after its closing quote, so spaces may stand inside it; without a
        // closing quote stop is 0 and the name is empty.
        if (t.front() == u'"') {
            stop = t.indexOf(u'"', 1) + 1;
        } else {
            while (stop < t.size() && !t[stop].isSpace())
                ++stop;
        }
        shape.tables.append(unquote(t.left(stop)));
    }
    return shape;
}

// A null matches only a null; otherwise QVariant comparison decides, so a null and an empty string
// differ.
bool equalValues(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

FieldError::FieldError(const QString& query, const QString& field)
    : std::logic_error(message(query, field).toStdString()), m_query(query), m_field(field) {}

// The same text serves FieldError and the failures that report a missing field without throwing.
QString FieldError::message(const QString& query, const QString& field) {
    return QStringLiteral("%1: il campo %2 non esiste").arg(query, field);
}

// The index comes from the query, and value(i) gives an invalid QVariant for an index past the end
// of the vector, as with the empty vector used when there is no current row.
QVariant RecordView::value(QStringView field) const {
    const int i = m_query->fieldIndex(field);
    if (i < 0) {
        // A closed query has nothing to read; an open one knows its fields even without a row.
        if (m_values->isEmpty() && !m_query->isOpen())
            return {};
        throw FieldError(m_query->name(), field.toString());
    }
    return m_values->value(i);
}

QString RecordView::asString(QStringView field) const {
    const QVariant v = value(field);
    // Dates read as text are shown day/month/year; every other type goes through
    // QVariant::toString.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

int RecordView::asInt(QStringView field) const {
    return value(field).toInt();
}

double RecordView::asDouble(QStringView field) const {
    return value(field).toDouble();
}

platform::Money RecordView::asMoney(QStringView field) const {
    return platform::Money::fromVariant(value(field));
}

QDate RecordView::asDate(QStringView field) const {
    return value(field).toDate();
}

bool RecordView::isNull(QStringView field) const {
    return value(field).isNull();
}

// ---------------------------------------------------------------------------------------------------

Query::Query(const QString& name, Mode mode, QObject* parent) : QObject(parent), m_name(name), m_mode(mode) {}

// Detaches so a later close of the connection does not call back into a destroyed query.
Query::~Query() {
    if (m_connection)
        m_connection->detach(this);
}

// Records the message and returns false, so a failing path can end with return fail(...).
bool Query::fail(const QString& error) {
    m_error = error;
    return false;
}

// Closing first means rows are never kept for a text other than the one that read them; the new
// text is read at the next open().
void Query::setSql(const QString& sql) {
    if (isOpen())
        close();
    m_sql = sql;
}

// A different connection closes the query on the old one first, which also detaches from it.
void Query::setConnection(std::shared_ptr<Connection> connection) {
    if (connection == m_connection)
        return;
    close();
    m_connection = std::move(connection);
}

// Called by Connection::close before the file goes; close() drops the rows and detaches.
void Query::connectionClosing() {
    close();
}

void Query::setParam(const QString& name, const QVariant& value) {
    m_params.insert(name, value);
}

void Query::addCalculatedField(const QString& name, FieldType type, int width, CalcFn calc) {
    m_calcDefs.append({name, type, width, std::move(calc)});
}

// An open query is not read again; refresh() or reopen() does that.
bool Query::open() {
    if (isOpen())
        return true;
    return load(false);
}

// The new parameters are merged over the ones set before, not put in their place.
bool Query::reopen(const QString& sql, const QVariantMap& params) {
    const QString sqlBefore = m_sql;
    const QVariantMap paramsBefore = m_params;
    m_sql = sql;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        m_params.insert(it.key(), it.value());
    if (load(true))
        return true;
    // Rows that could not be read leave the query as it was, text and parameters included.
    if (isOpen()) {
        m_sql = sqlBefore;
        m_params = paramsBefore;
    }
    return false;
}

bool Query::load(bool replacing) {
    m_error.clear();
    // A closed connection fails like a missing one, before anything is prepared.
    if (!m_connection || !m_connection->isOpen())
        return fail(QStringLiteral("%1: l'archivio dell'anno non è aperto").arg(m_name));

    // Rows are read straight from SQLite: with tens of thousands of works this is the hot path of
    // opening a year.
    sqlite3* db = m_connection->handle();
    sqlite3_stmt* stmt = nullptr;
    // The UTF-8 bytes live until the end of the function, past the prepare that reads them.
    const QByteArray sqlText = m_sql.toUtf8();
    if (const int rc = sqlite3_prepare_v2(db, sqlText.constData(), int(sqlText.size()), &stmt, nullptr);
        rc != SQLITE_OK) {
        const QString e = m_connection->prepareFailure(rc, m_sql);
        // A failed prepare leaves stmt null, and finalizing a null statement does nothing.
        sqlite3_finalize(stmt);
        return fail(e);
    }
    // A failed open finalizes the statement before it lets the connection go: SQLite cannot close a
    // database while a statement is alive, and the connection would leak.
    struct Finalizer {
        sqlite3_stmt* s;
        ~Finalizer() { sqlite3_finalize(s); }
        // Finalizes early and nulls the pointer, so the destructor's finalize at scope exit finds
        // nothing left to do.
        void now() {
            sqlite3_finalize(s);
            s = nullptr;
        }
    } finalizer{stmt};
    // Names come from the text in order of first appearance; one that SQLite does not know (index
    // 0) is skipped, and one with no entry in m_params gets the invalid QVariant that value()
    // returns.
    for (const QString& p : sqlParameterNames(m_sql)) {
        const int at = sqlite3_bind_parameter_index(stmt, (u':' + p).toUtf8().constData());
        if (at > 0)
            bindValue(stmt, at, m_params.value(p));
    }

    // The first step takes the read lock or fails (another program holds the year): only once it is
    // taken do the rows held so far go.
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // Ends a wait notice the busy handler may have announced while the step waited.
        m_connection->waitOver();
        return fail(m_connection->describeFailure(rc, QString::fromUtf8(sqlite3_errmsg(db))));
    }
    // Only a reload drops the rows here; an open() comes from the closed state, where there are
    // none.
    if (replacing)
        close();

    QStringList columns;
    const int count = sqlite3_column_count(stmt);
    for (int i = 0; i < count; ++i)
        columns.append(QString::fromUtf8(sqlite3_column_name(stmt, i)));
    // Also sets m_columnCount, which the packing loop below and materialize() rely on.
    resolveFields(columns);
    if (!m_filter.isEmpty()) {
        QString missing;
        // The filter is bound again to the new field indexes; a field it names that the new rows
        // lack fails the load.
        if (!m_filter.bind([this](QStringView n) { return fieldIndex(n); }, &missing)) {
            return fail(FieldError::message(m_name, missing));
        }
    }

    m_rows.clear();
    m_deleted.clear();
    m_shortTexts.clear();
    // Each row is kept as read, packed in one buffer, and turned into values when it is first used: a
    // list of ten thousand works opens without ten thousand rows' worth of strings being made.
    QByteArray packed;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        // Capacity is kept, so the same buffer serves every row without reallocating.
        packed.resize(0);
        // Layout per column: one byte with the SQLite type, then 8 bytes for an integer or a
        // double, 4 bytes of length and the bytes for text or a blob, nothing for NULL. E.g. (42,
        // NULL, 'ab') packs into 9 + 1 + 7 = 17 bytes.
        for (int i = 0; i < m_columnCount; ++i) {
            const int type = sqlite3_column_type(stmt, i);
            packed.append(char(type));
            switch (type) {
            case SQLITE_INTEGER: {
                const qint64 v = sqlite3_column_int64(stmt, i);
                packed.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(stmt, i);
                packed.append(reinterpret_cast<const char*>(&v), sizeof v);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                // The text or blob is fetched before its length, the order in which
                // sqlite3_column_bytes gives the size of that form.
                const void* data = type == SQLITE_TEXT
                                       ? static_cast<const void*>(sqlite3_column_text(stmt, i))
                                       : sqlite3_column_blob(stmt, i);
                const qint32 bytes = sqlite3_column_bytes(stmt, i);
                packed.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
                packed.append(static_cast<const char*>(data), bytes);
                break;
            }
            default:
                break; // NULL
            }
        }
        Row row;
        // A fresh array of exactly the row's size, so the spare capacity of the reused buffer is
        // not carried by every row.
        row.packed = QByteArray(packed.constData(), packed.size());
        m_rows.push_back(std::move(row));
    }
    m_connection->waitOver();
    // An error halfway through drops the rows read so far; the query is not marked open.
    if (rc != SQLITE_DONE) {
        const QString e = m_connection->describeFailure(rc, QString::fromUtf8(sqlite3_errmsg(db)));
        m_rows.clear();
        finalizer.now();
        return fail(e);
    }
    // Registered only once the rows are held, so close() and detach() always come in pairs with
    // it.
    m_connection->attach(this);
    m_state = State::Browse;
    applyFilter();
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
    return true;
}

void Query::applyFilter() {
    // m_visible is built in raw order, so it stays ascending, which positionOf's binary search
    // needs. Testing the filter materializes every row.
    m_filtered = !m_filter.isEmpty();
    m_visible.clear();
    if (m_filtered)
        for (int r = 0; r < int(m_rows.size()); ++r)
            if (m_filter.passes(rowAt(r).values))
                m_visible.push_back(r);
    // The cursor goes to the first row shown, or -1 when none is.
    m_current = isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = isEmpty();
}

// The condition is parsed, and bound when open, before anything changes: a bad condition fails and
// leaves the old filter in place. A closed query stores it, and load() binds it at the next open.
bool Query::setFilter(const QString& condition) {
    RowFilter parsed;
    QString error;
    if (!parsed.parse(condition, &error))
        return fail(m_name + QStringLiteral(": ") + error);
    if (isOpen()) {
        QString missing;
        if (!parsed.bind([this](QStringView n) { return fieldIndex(n); }, &missing))
            return fail(FieldError::message(m_name, missing));
        // A row being edited is posted before the rows shown change under it.
        if (!checkBrowse())
            return false;
    }
    m_filterText = condition;
    m_filter = std::move(parsed);
    if (isOpen())
        applyFilter();
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
    return true;
}

// Raw row to position among those shown, -1 when hidden. E.g. with m_visible {2, 5, 9}: raw 5 is
// position 1, raw 6 is -1.
int Query::positionOf(int raw) const {
    if (!m_filtered)
        return raw;
    const auto it = std::lower_bound(m_visible.begin(), m_visible.end(), raw);
    return it != m_visible.end() && *it == raw ? int(it - m_visible.begin()) : -1;
}

// With eraseRow the row leaves m_rows (a cancelled insert, a delete); without it, it stays in
// m_rows and only leaves the view (a posted row that no longer passes the filter).
void Query::removeAt(int position, bool eraseRow) {
    const int raw = rawRow(position);
    if (eraseRow)
        m_rows.erase(m_rows.begin() + raw);
    if (m_filtered) {
        const auto at = m_visible.erase(m_visible.begin() + position);
        // Erasing a raw row moves every later raw index down by one. E.g. m_visible {2, 5, 9},
        // position 1 erased: {2, 8}.
        if (eraseRow)
            for (auto it = at; it != m_visible.end(); ++it)
                --*it;
    }
    Q_EMIT rowRemoved(position);
    // Another row now stands at the same position, so the cursor must signal even if its number
    // does not change.
    m_current = -2; // force the signal
    setCurrent(isEmpty() ? -1 : qMin(position, rowCount() - 1));
    m_eof = isEmpty();
}

void Query::resolveFields(const QStringList& columns) {
    m_fields.clear();
    m_table = nullptr;

    // A table is writable only for an editable mode, rows that are not aggregates, and one FROM
    // item that names a known table.
    const SqlShape shape = shapeOf(m_sql);
    QList<const TableDef*> tables;
    for (const QString& t : shape.tables)
        tables.append(findTable(t));
    if (m_mode != Mode::ReadOnly && !shape.aggregate && tables.size() == 1 && tables[0])
        m_table = tables[0];

    QHash<QString, int> seen;
    for (const QString& column : columns) {
        const QString lower = column.toLower();
        const int occurrence = seen.value(lower, 0);
        // Counted without case, so a second ID after id becomes ID_1.
        seen.insert(lower, occurrence + 1);

        Field f;
        f.name = occurrence == 0 ? column : column + u'_' + QString::number(occurrence);
        // The k-th column of a name comes from the k-th table of the FROM list that has it.
        int k = occurrence;
        for (const TableDef* t : tables) {
            const FieldDef* def = t ? t->field(column) : nullptr;
            if (!def)
                continue;
            if (k-- == 0) {
                f.def = *def;
                f.writable = (t == m_table);
                break;
            }
        }
        // No definition: a computed column, typed as a number and never writable.
        if (f.def.name.isEmpty())
            f.def.type = FieldType::Number; // an expression: sums, counts
        f.def.name = f.name;
        m_fields.append(f);
    }
    // Read columns come first; calculated fields follow at indexes from m_columnCount on.
    m_columnCount = int(m_fields.size());
    for (const CalcDef& c : m_calcDefs) {
        Field f;
        f.name = c.name;
        f.def = FieldDef{c.name, c.type, c.width};
        f.calculated = true;
        f.calc = c.fn;
        m_fields.append(f);
    }
    // The key must be one of the columns read, or an UPDATE and DELETE could not name the row.
    if (m_table && keyIndex() < 0)
        m_table = nullptr; // rows that cannot be told apart cannot be written back
}

void Query::computeCalculated(QVector<QVariant>& values) const {
    // Each calculation sees the values built so far, read columns and the calculated fields before
    // it; its result is normalized to the field's type, and a result that cannot be gives null.
    for (int i = m_columnCount; i < m_fields.size(); ++i) {
        const Field& f = m_fields[i];
        QVariant v = f.calc ? f.calc(RecordView(*this, values)) : QVariant();
        QVariant out;
        values[i] = normalize(f.def, v, &out) ? out : QVariant();
    }
}

Query::Row& Query::rowAt(int r) const {
    // m_rows is changed from a const method: a row is unpacked the first time anyone reads it.
    Row& row = m_rows[r];
    if (row.values.isEmpty())
        materialize(row);
    return row;
}

void Query::materialize(Row& row) const {
    constexpr int kShortText = 15; // fits the small-string buffer of std::string: no allocation
    // Built aside: a calculated field that throws leaves the row as it was.
    QVector<QVariant> values;
    values.reserve(m_fields.size());
    const char* p = row.packed.constData();
    for (int i = 0; i < m_columnCount; ++i) {
        // The same layout load() packed; memcpy because the bytes after a type byte are not
        // aligned.
        const int type = *p++;
        switch (type) {
        case SQLITE_INTEGER: {
            qint64 v;
            memcpy(&v, p, sizeof v);
            p += sizeof v;
            values.emplace_back(qlonglong(v));
            break;
        }
        case SQLITE_FLOAT: {
            double v;
            memcpy(&v, p, sizeof v);
            p += sizeof v;
            values.emplace_back(v);
            break;
        }
        case SQLITE_TEXT: {
            qint32 bytes;
            memcpy(&bytes, p, sizeof bytes);
            p += sizeof bytes;
            QString text;
            if (bytes <= kShortText) {
                // Flags, codes and body codes repeat on every row: one string serves them all.
                auto [it, added] = m_shortTexts.try_emplace(std::string(p, size_t(bytes)));
                if (added)
                    it->second = QString::fromUtf8(p, bytes);
                text = it->second;
            } else {
                text = QString::fromUtf8(p, bytes);
            }
            p += bytes;
            // Date fields are stored as ISO text; text in another form gives an invalid QDate.
            if (m_fields[i].def.type == FieldType::Date)
                values.emplace_back(QDate::fromString(text, Qt::ISODate));
            else
                values.emplace_back(std::move(text));
            break;
        }
        case SQLITE_BLOB: {
            qint32 bytes;
            memcpy(&bytes, p, sizeof bytes);
            p += sizeof bytes;
            values.emplace_back(QByteArray(p, bytes));
            p += bytes;
            break;
        }
        default:
            values.emplace_back();
            break; // NULL
        }
    }
    // Null slots for the calculated fields, filled just below.
    values.resize(m_fields.size());
    computeCalculated(values);
    // The values as read: edits are measured against this copy.
    row.original = values;
    row.values = std::move(values);
    // Once unpacked, the packed bytes are no longer needed.
    row.packed = QByteArray();
}

void Query::close() {
    // Closing twice does nothing; the second call would emit reset for nothing.
    if (m_state == State::Inactive)
        return;
    if (m_connection)
        m_connection->detach(this);
    m_rows.clear();
    m_visible.clear();
    m_filtered = false; // the filter itself stays for the next open
    m_shortTexts.clear();
    m_deleted.clear();
    m_written = false;
    m_writtenKeys.clear();
    m_buffer.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    // Views rebuild from the empty state.
    Q_EMIT reset();
}

bool Query::refresh() {
    // The cursor is remembered by key when the query has a writable table, otherwise by position.
    const int key = m_table ? keyIndex() : -1;
    const QVariant keyValue = (key >= 0 && m_current >= 0) ? currentRow().values[key] : QVariant();
    const int position = m_current;
    if (!load(true))
        return false;
    // E.g. the cursor on position 7 with key 120: after reloading, the row with key 120 at
    // position 3 gets the cursor; if it is gone and five rows are left, position 4 does.
    if (key >= 0 && !keyValue.isNull() && locate(m_fields[key].name, keyValue))
        return true;
    // Best effort: without it the reopened query is on its first row, which is as good.
    if (position >= 0 && !isEmpty())
        (void)moveTo(qMin(position, rowCount() - 1));
    return true;
}

bool Query::refreshKeepingChanges() {
    // A closed query is refused rather than opened, as it has no changes to keep.
    if (!isOpen())
        return fail(QStringLiteral("%1: dataset chiuso").arg(m_name));
    // The row being edited is posted first, so its changes are among those kept.
    if (!post())
        return false;
    const int key = m_table ? keyIndex() : -1;
    if (key < 0)
        return refresh();
    struct Changes {
        QHash<int, QVariant> values;
        QHash<int, Mark> marks;
    };
    // Only Modified rows are carried over; inserted rows and pending deletes are dropped with the
    // reload, since load() closes the query.
    QHash<QString, Changes> kept; // by the row's key
    for (Row& r : m_rows) {
        if (r.status != RowStatus::Modified)
            continue;
        Changes c;
        for (int i = 0; i < m_columnCount; ++i)
            if (differs(r, r.values, i))
                c.values.insert(i, r.values[i]);
        c.marks = r.marks;
        // Keyed by text, so an integer key and the same key read as text match.
        kept.insert(r.original[key].toString(), c);
    }
    if (!refresh())
        return false;
    if (kept.isEmpty())
        return true;
    const QVariant current = m_current >= 0 ? currentRow().values[key] : QVariant();
    // The loop ends as soon as every kept change has found its row; a row deleted by another
    // program keeps nothing.
    for (int raw = 0; raw < int(m_rows.size()) && !kept.isEmpty(); ++raw) {
        Row& r = rowAt(raw);
        const auto c = kept.constFind(r.values[key].toString());
        if (c == kept.constEnd())
            continue;
        for (auto v = c->values.cbegin(); v != c->values.cend(); ++v)
            r.values[v.key()] = v.value();
        r.marks = c->marks;
        // Calculated fields follow the values put back.
        computeCalculated(r.values);
        r.status = RowStatus::Modified;
        kept.erase(c);
    }
    // The values kept decide again which rows pass; the cursor stays on its row.
    if (m_filtered) {
        applyFilter();
        if (!current.isNull())
            (void)locate(m_fields[key].name, current);
    }
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
    return true;
}

int Query::fieldIndex(QStringView name) const {
    // Asked for once per field of every row a calculated field or a grid reads: no allocation here.
    // The spelling of the table comes first, then any case.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.size() == name.size() && m_fields[i].name == name)
            return i;
    // E.g. fields "Nome" and "nome": "nome" takes the second by its exact spelling; "NOME" takes
    // the first.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Query::requireFields(const QStringList& names, QString* error) const {
    QString reason;
    // The first reason found is kept: closed, or the first name that does not resolve.
    if (!isOpen())
        reason = QStringLiteral("%1: dataset chiuso").arg(m_name);
    for (const QString& n : names)
        if (reason.isEmpty() && fieldIndex(n) < 0)
            reason = FieldError::message(m_name, n);
    if (error)
        *error = reason;
    return reason.isEmpty();
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const Field& f : m_fields)
        names.append(f.name);
    return names;
}

int Query::keyIndex() const {
    // -1 for a query that cannot be written.
    return m_table ? fieldIndex(m_table->key) : -1;
}

// --- navigation --------------------------------------------------------------------------------------

bool Query::updateRecord(Part part) {
    // Not again while it runs, nor while a value being set starts the row the boxes will store into.
    if (!isOpen() || m_updatingRecord || m_settingValue)
        return true;
    // Connected boxes store what they hold through setValue during the signal and may call
    // refuseTyped; m_askedPart tells them which part is asked for. The flags are reset before the
    // reason is read, so the failure leaves the query ready for the next call.
    m_updatingRecord = true;
    m_askedPart = part;
    m_refused.reset();
    Q_EMIT updatingRecord();
    m_updatingRecord = false;
    m_askedPart = kAllParts;
    if (!m_refused)
        return true;
    const QString reason = *m_refused;
    m_refused.reset();
    return fail(reason);
}

bool Query::refuseTyped(const QString& reason) {
    // Outside a running updateRecord nothing is recorded; the first refusal wins and the others
    // return false.
    if (!m_updatingRecord || m_refused)
        return false;
    m_refused = reason;
    return true;
}

bool Query::checkBrowse() {
    // Boxes first, so what they hold is in the buffer before it is posted.
    if (!updateRecord())
        return false;
    if (m_state == State::Edit || m_state == State::Insert)
        return post();
    return true;
}

bool Query::leaveRow(bool* left) {
    // The raw row is taken before posting, because posting can take the row out of the filter;
    // positionOf then finds it hidden.
    const int raw = m_current >= 0 ? rawRow(m_current) : -1;
    if (!checkBrowse())
        return false;
    *left = raw >= 0 && positionOf(raw) < 0;
    return true;
}

void Query::setCurrent(int row) {
    // Signals only a real change of row.
    if (row == m_current)
        return;
    m_current = row;
    Q_EMIT currentChanged(row);
}

void Query::first() {
    if (!isOpen() || !checkBrowse())
        return;
    // An empty query has both ends true and no row.
    setCurrent(isEmpty() ? -1 : 0);
    m_bof = true;
    m_eof = isEmpty();
}

void Query::last() {
    if (!isOpen() || !checkBrowse())
        return;
    // rowCount() - 1 is -1 on an empty query, which leaves it without a row.
    setCurrent(rowCount() - 1);
    m_eof = true;
    m_bof = isEmpty();
}

void Query::next() {
    const int from = m_current;
    bool left = false;
    if (!isOpen() || !leaveRow(&left))
        return;
    // A row that left the filter took its position with it: the next row is already there.
    const int to = left ? from : from + 1;
    if (to < rowCount()) {
        setCurrent(to);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void Query::prior() {
    const int from = m_current;
    bool left = false;
    if (!isOpen() || !leaveRow(&left))
        return;
    // Rows before the one that left keep their positions, so from - 1 is still the row before.
    if (from > 0) {
        setCurrent(from - 1);
        m_eof = false;
        m_bof = false;
    } else {
        m_bof = true;
    }
}

bool Query::moveTo(int row) {
    if (!isOpen() || row < 0 || row >= rowCount())
        return false;
    const int from = m_current;
    bool left = false;
    if (!leaveRow(&left))
        return false;
    // The position was asked for before the current row left the view: later positions have moved
    // down by one. E.g. from 2 leaves, 5 asked: the row is now at 4.
    if (left) {
        if (row == from)
            return false; // the row asked for has just left the filter
        if (row > from)
            --row;
    }
    setCurrent(row);
    m_bof = m_eof = false;
    return true;
}

bool Query::locate(QStringView fieldName, const QVariant& value, bool caseInsensitive) {
    if (!isOpen())
        return false;
    const int i = fieldIndex(fieldName);
    // An unknown field throws rather than matching nothing.
    if (i < 0)
        throw FieldError(m_name, fieldName.toString());
    const FieldDef& def = m_fields[i].def;
    QVariant wanted;
    // The value goes through the field's type first, so text "12" finds the integer 12; a value
    // the type refuses finds nothing, and nothing is posted.
    if (!normalize(def, value, &wanted) || !checkBrowse())
        return false;
    // Only rows shown are searched, from the top; the first match gets the cursor.
    for (int r = 0; r < rowCount(); ++r) {
        const QVariant& have = rowAt(rawRow(r)).values[i];
        bool match = false;
        if (have.isNull() || wanted.isNull()) {
            match = have.isNull() && wanted.isNull();
        } else if (def.isText() || have.metaType().id() == QMetaType::QString) {
            match = have.toString().compare(wanted.toString(),
                                            caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
        } else if (def.type == FieldType::Date) {
            match = have.toDate() == wanted.toDate();
        } else {
            // Numbers compare as doubles, so 12 and 12.0 match.
            match = have.toDouble() == wanted.toDouble();
        }
        if (match)
            return moveTo(r);
    }
    return false;
}

// --- values ------------------------------------------------------------------------------------------

QVariant Query::value(int index) const {
    if (index < 0 || index >= m_fields.size() || m_current < 0)
        return {};
    // While editing, the buffer holds the values the row will get.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(index);
    return currentRow().values[index];
}

// Reads by name go through the current record, so the query and its records share one rule for names.
QVariant Query::value(QStringView field) const {
    return record().value(field);
}

QString Query::asString(QStringView field) const {
    return record().asString(field);
}

int Query::asInt(QStringView field) const {
    return record().asInt(field);
}

double Query::asDouble(QStringView field) const {
    return record().asDouble(field);
}

platform::Money Query::asMoney(QStringView field) const {
    return record().asMoney(field);
}

QDate Query::asDate(QStringView field) const {
    return record().asDate(field);
}

bool Query::isNull(QStringView field) const {
    return record().isNull(field);
}

RecordView Query::record() const {
    // The view refers to the values rather than copying them: it is good only until the row or the
    // buffer changes.
    static const QVector<QVariant> empty;
    if (m_current < 0)
        return RecordView(*this, empty);
    if (m_state == State::Edit || m_state == State::Insert)
        return RecordView(*this, m_buffer);
    return RecordView(*this, currentRow().values);
}

QVariant Query::valueAt(int row, int index) const {
    if (row < 0 || row >= rowCount() || index < 0 || index >= m_fields.size())
        return {};
    // Only the current row can be in the buffer.
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.value(index);
    return rowAt(rawRow(row)).values[index];
}

QVariant Query::valueAt(int row, QStringView field) const {
    return recordAt(row).value(field);
}

RecordView Query::recordAt(int row) const {
    static const QVector<QVariant> empty;
    // The current row goes through record(), so a row being edited is seen through its buffer.
    if (row == m_current)
        return record();
    if (row < 0 || row >= rowCount())
        return RecordView(*this, empty);
    return RecordView(*this, rowAt(rawRow(row)).values);
}

// --- editing -----------------------------------------------------------------------------------------

bool Query::normalize(const FieldDef& def, const QVariant& in, QVariant* out) {
    *out = QVariant();
    // Missing and null values are accepted as null.
    if (!in.isValid() || in.isNull())
        return true;
    const bool isString = in.metaType().id() == QMetaType::QString;
    // An empty string is null for every type, so clearing a box stores NULL.
    if (isString && in.toString().isEmpty())
        return true;
    switch (def.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        QString s =
            in.metaType().id() == QMetaType::QDate ? in.toDate().toString(Qt::ISODate) : in.toString();
        // E.g. width 5 and "abcdef": "abcde"; if the fifth unit were the first half of a surrogate
        // pair, only four would be kept.
        if (def.width > 0 && s.size() > def.width) {
            // Cut before a character that would not fit whole, never between the halves of a pair.
            const bool split = s.at(def.width - 1).isHighSurrogate() && s.at(def.width).isLowSurrogate();
            s.truncate(split ? def.width - 1 : def.width);
        }
        if (!s.isEmpty())
            *out = s;
        return true;
    }
    // Strings are trimmed and must be whole numbers ("12.5" fails); a double is taken only when
    // whole (3.0 gives 3, 3.5 fails).
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        qlonglong v = 0;
        if (isString) {
            const QString s = in.toString().trimmed();
            v = s.toLongLong(&ok);
        } else if (in.metaType().id() == QMetaType::Double) {
            const double d = in.toDouble();
            ok = d == double(qlonglong(d));
            v = qlonglong(d);
        } else {
            v = in.toLongLong(&ok);
        }
        if (!ok)
            return false;
        *out = v;
        return true;
    }
    case FieldType::Money:
    case FieldType::Number: {
        bool ok = false;
        double d = 0;
        if (isString) {
            // Typed text goes through platform::readDecimal; a value that is not finite is
            // refused.
            const std::optional<double> typed = platform::readDecimal(in.toString());
            ok = typed.has_value();
            d = typed.value_or(0);
        } else {
            d = in.toDouble(&ok);
        }
        if (!ok || !std::isfinite(d))
            return false;
        // Money is rounded through platform::Money and stored back as a double.
        if (def.type == FieldType::Money) {
            const platform::Money m = platform::Money::fromDouble(d);
            if (!m.inRange())
                return false; // an amount the field cannot hold exactly
            d = m.toDouble(); // money keeps four decimals
        }
        *out = d;
        return true;
    }
    case FieldType::Date: {
        QDate d;
        // Text is tried as ISO first, then day/month/year with two digits, then with one or two.
        if (in.metaType().id() == QMetaType::QDate || in.metaType().id() == QMetaType::QDateTime) {
            d = in.toDate();
        } else {
            const QString s = in.toString().trimmed();
            d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid())
                d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(s, QStringLiteral("d/M/yyyy"));
        }
        if (!d.isValid())
            return false;
        *out = d;
        return true;
    }
    }
    // Reached only for a type none of the cases lists: such a value is refused.
    return false;
}

bool Query::edit() {
    if (!isOpen())
        return fail(QStringLiteral("%1: dataset chiuso").arg(m_name));
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (!m_table)
        return fail(QStringLiteral("%1: dataset di sola lettura").arg(m_name));
    if (isEmpty())
        return append(); // editing an empty dataset starts a new row
    // Marks are kept aside too: setValue changes the row's marks directly, and cancel() puts these
    // back.
    m_buffer = currentRow().values;
    m_bufferMarks = currentRow().marks;
    m_state = State::Edit;
    return true;
}

bool Query::append() {
    // Closed and read-only queries are refused before anything is posted.
    if (!isOpen())
        return fail(QStringLiteral("%1: dataset chiuso").arg(m_name));
    if (!m_table)
        return fail(QStringLiteral("%1: dataset di sola lettura").arg(m_name));
    // A row being edited is posted before the new one is added.
    if (!checkBrowse())
        return false;
    Row row;
    // Every read column starts null; calculated fields are worked out from those nulls.
    row.values.resize(m_fields.size());
    computeCalculated(row.values);
    row.status = RowStatus::Inserted;
    m_rows.push_back(row);
    if (m_filtered)
        m_visible.push_back(int(m_rows.size()) - 1); // shown while it is being edited, whatever it holds
    const int at = rowCount() - 1;
    m_buffer = row.values;
    m_state = State::Insert;
    m_bof = m_eof = false;
    // The view learns of the row before the cursor moves to it.
    Q_EMIT rowInserted(at);
    setCurrent(at);
    return true;
}

bool Query::setValue(QStringView field, const QVariant& value) {
    if (!isOpen())
        return fail(QStringLiteral("%1: dataset chiuso").arg(m_name));
    const int i = fieldIndex(field);
    if (i < 0)
        throw FieldError(m_name, field.toString());
    return setValue(i, value);
}

bool Query::setValue(int index, const QVariant& value) {
    if (index < 0 || index >= m_fields.size())
        return fail(QStringLiteral("%1: campo inesistente").arg(m_name));
    const Field& f = m_fields[index];
    // Calculated fields and columns not of the writable table are refused.
    if (f.calculated || !f.writable)
        return fail(QStringLiteral("%1: il campo %2 non si può modificare").arg(m_name, f.name));
    // edit() also refuses a closed query, whose fields outlive its rows and edit buffer.
    if (m_state != State::Edit && m_state != State::Insert) {
        // The flag stops updateRecord from asking the boxes again while edit() (or append() on an
        // empty query) starts the row.
        m_settingValue = true;
        const bool editing = edit();
        m_settingValue = false;
        if (!editing)
            return false;
    }
    QVariant v;
    // A refused value leaves the buffer as it was, though the edit it started stays.
    if (!normalize(f.def, value, &v))
        return fail(
            QStringLiteral("'%1' non è un valore valido per il campo %2").arg(value.toString(), f.name));
    Row& row = currentRow();
    // The mark records the part being worked on and whether the program rather than the user set
    // the value.
    Mark mark{m_part, m_byProgram};
    // What the user changed stays his when the program sets it again (a cost worked out, an amount cut).
    if (mark.byProgram && differs(row, m_buffer, index) && !row.marks.value(index).byProgram)
        mark.byProgram = false;
    // An entry is kept only when it carries a part or the program set the value.
    if (mark.part == 0 && !mark.byProgram)
        row.marks.remove(index);
    else
        row.marks.insert(index, mark);
    m_buffer[index] = v;
    // Calculated fields follow each value set.
    computeCalculated(m_buffer);
    Q_EMIT rowChanged(m_current);
    return true;
}

bool Query::post() {
    // The boxes store first, then the buffer goes to the row.
    return updateRecord() && postBuffer();
}

bool Query::postBuffer() {
    if (m_state != State::Edit && m_state != State::Insert)
        return true;
    Row& row = currentRow();
    if (m_state == State::Edit) {
        bool changed = false;
        // Only read columns are compared; with nothing changed the state goes back to Browse and
        // nothing is written.
        for (int i = 0; i < m_columnCount && !changed; ++i)
            changed = !equalValues(m_buffer[i], row.values[i]);
        if (changed) {
            if (m_mode == Mode::Live) {
                // A copy is written so that a failed UPDATE leaves the row and the edit as they
                // were.
                Row written = row;
                written.values = m_buffer;
                if (!writeUpdate(written, kAllParts))
                    return false;
                row.values = m_buffer;
                row.original = m_buffer;
            } else {
                row.values = m_buffer;
                // A Cached row keeps original as read, so the write later sends only what differs
                // from it.
                if (row.status == RowStatus::Unchanged)
                    row.status = RowStatus::Modified;
            }
        }
    } else {
        row.values = m_buffer;
        if (m_mode == Mode::Live) {
            QVariant key;
            // On failure the query stays in Insert, with the buffer's values already in the row.
            if (!writeInsert(row, &key))
                return false;
            const int k = keyIndex();
            // The key is the one given or the one SQLite assigned.
            if (k >= 0)
                row.values[k] = key;
            computeCalculated(row.values);
            row.original = row.values;
            row.status = RowStatus::Unchanged;
            m_lastInsertKey = key;
        }
    }
    m_buffer.clear();
    m_state = State::Browse;
    Q_EMIT rowChanged(m_current);
    // The row stays in m_rows and is written with the others; it only leaves the view.
    if (m_filtered && !m_filter.passes(row.values))
        removeAt(m_current, false);
    return true;
}

void Query::cancel() {
    if (m_state == State::Edit) {
        // Each setValue changed the row's marks as it went: the marks held at edit() go back.
        currentRow().marks = m_bufferMarks; // the values set in the buffer go, and who set them
        m_buffer.clear();
        m_state = State::Browse;
        Q_EMIT rowChanged(m_current);
    } else if (m_state == State::Insert) {
        m_buffer.clear();
        m_state = State::Browse;
        // The appended row never reached the table, so it goes from the rows altogether.
        removeAt(m_current, true);
    }
}

bool Query::deleteRow() {
    if (!isOpen())
        return fail(QStringLiteral("%1: dataset chiuso").arg(m_name));
    if (m_state == State::Insert) {
        // A row not yet inserted is just dropped.
        cancel();
        return true;
    }
    if (!m_table)
        return fail(QStringLiteral("%1: dataset di sola lettura").arg(m_name));
    // The edit is dropped, so the row removed is the one as it stands, without its buffer.
    if (m_state == State::Edit)
        cancel();
    if (isEmpty())
        return fail(QStringLiteral("%1: nessun record da cancellare").arg(m_name));
    const int at = rawRow(m_current);
    // Copied, as the erase below would leave a reference dangling.
    Row row = rowAt(at);
    if (m_mode == Mode::Live) {
        if (!writeDelete(row))
            return false;
    } else if (row.status != RowStatus::Inserted) {
        // Kept with its raw position so that cancelUpdates can put it back; an inserted row was
        // never written, so nothing is kept for it.
        m_deleted.push_back({at, row});
    }
    removeAt(m_current, true);
    return true;
}

Query::Part Query::newPart() {
    // One counter for every query, atomic so parts taken on different threads stay distinct; the
    // first part is 1, so 0 is never given out.
    static std::atomic<Part> last{0};
    return ++last;
}

bool Query::inPart(const Row& row, int i, Part part) {
    if (part == kAllParts)
        return true;
    // A new row belongs wholly to part 0.
    if (row.status == RowStatus::Inserted)
        return part == 0;
    return row.marks.value(i).part == part;
}

bool Query::differs(const Row& row, const QVector<QVariant>& now, int i) {
    // A new row differs wherever it holds a value; any other row differs where it does not equal
    // the value read.
    return row.status == RowStatus::Inserted ? !now[i].isNull() : !equalValues(now[i], row.original.value(i));
}

const QVector<QVariant>& Query::currentValues(int position, const Row& row) const {
    // The buffer stands for the current row while it is edited.
    const bool buffer = position == m_current && (m_state == State::Edit || m_state == State::Insert);
    return buffer ? m_buffer : row.values;
}

bool Query::updatesPending(Part part) const {
    // New and deleted rows count only for all parts or part 0.
    if (part == kAllParts || part == 0) {
        if (!m_deleted.empty() || m_state == State::Insert)
            return true;
        for (const Row& r : m_rows)
            if (r.status == RowStatus::Inserted)
                return true;
    }
    if (part == kAllParts) {
        for (const Row& r : m_rows)
            if (r.status != RowStatus::Unchanged)
                return true;
        // A current row in Edit counts only if its buffer really changed something.
        return m_state == State::Edit && rowChange(m_current) != RowChange::None;
    }
    // Rows with a status or the current row are compared field by field, so an unchanged row is
    // never unpacked.
    for (int p = 0; p < rowCount(); ++p)
        if ((m_rows[size_t(rawRow(p))].status != RowStatus::Unchanged || p == m_current) &&
            rowChange(p, part) != RowChange::None)
            return true;
    // A changed row hidden by the filter is written all the same.
    if (m_filtered)
        for (int raw = 0; raw < int(m_rows.size()); ++raw)
            if (m_rows[size_t(raw)].status == RowStatus::Modified && positionOf(raw) < 0)
                for (int i = 0; i < m_columnCount; ++i)
                    if (inPart(m_rows[size_t(raw)], i, part) &&
                        differs(m_rows[size_t(raw)], m_rows[size_t(raw)].values, i))
                        return true;
    return false;
}

Query::RowChange Query::rowChange(int row, Part part) const {
    if (row < 0 || row >= rowCount())
        return RowChange::None;
    const Row& r = rowAt(rawRow(row));
    // A new row counts for all parts and part 0 only.
    if (r.status == RowStatus::Inserted || (row == m_current && m_state == State::Insert))
        return part == kAllParts || part == 0 ? RowChange::Inserted : RowChange::None;
    // For all parts a Modified row counts without comparing, even if its values went back to what
    // was read.
    if (r.status == RowStatus::Modified && part == kAllParts)
        return RowChange::Modified;
    if (r.status == RowStatus::Unchanged && !(row == m_current && m_state == State::Edit))
        return RowChange::None;
    const QVector<QVariant>& now = currentValues(row, r);
    for (int i = 0; i < m_columnCount; ++i)
        if (differs(r, now, i) && inPart(r, i, part))
            return RowChange::Modified;
    return RowChange::None;
}

QList<int> Query::changedRows(Part part) const {
    QList<int> rows;
    // Positions among the rows shown.
    for (int p = 0; p < rowCount(); ++p)
        // The status is there without reading the row's values; the current row may be in its buffer.
        if ((m_rows[size_t(rawRow(p))].status != RowStatus::Unchanged || p == m_current) &&
            rowChange(p, part) != RowChange::None)
            rows.append(p);
    return rows;
}

QStringList Query::changedFields(int row, Part part) const {
    QStringList names;
    if (row < 0 || row >= rowCount())
        return names;
    const Row& r = rowAt(rawRow(row));
    const QVector<QVariant>& now = currentValues(row, r);
    const bool nuova = rowChange(row) == RowChange::Inserted;
    // A new row has no fields of any other part.
    if (nuova && part != kAllParts && part != 0)
        return names;
    for (int i = 0; i < m_columnCount; ++i)
        if ((nuova ? !now[i].isNull() : !equalValues(now[i], r.original.value(i))) && inPart(r, i, part))
            names.append(m_fields[i].name);
    return names;
}

bool Query::setByUser(int row, QStringView field) const {
    const int i = fieldIndex(field);
    if (i < 0)
        throw FieldError(m_name, field.toString());
    if (row < 0 || row >= rowCount())
        return false;
    // True unless the field's mark says the program set it.
    return !rowAt(rawRow(row)).marks.value(i).byProgram;
}

bool Query::applyUpdates(Part part) {
    // writeUpdates leaves the cached rows as they are; confirmUpdates then makes them the table's
    // state.
    if (!writeUpdates(part))
        return false;
    confirmUpdates();
    return true;
}

bool Query::writeUpdates(Part part) {
    // Cleared first, so a failure leaves nothing for confirmUpdates to apply.
    m_writtenKeys.clear();
    m_written = false;
    if (!isOpen())
        return fail(QStringLiteral("%1: dataset chiuso").arg(m_name));
    // The row stays where it is: only the part's boxes give what they hold.
    if (!updateRecord(part) || !postBuffer())
        return false;
    // A Live query has written each row as it was posted.
    if (m_mode != Mode::Cached || !updatesPending(part))
        return true;
    // New and deleted rows are part 0's.
    const bool righe = part == kAllParts || part == 0;

    // Any return before commit leaves the Transaction to roll back, and the rows keep every change
    // to try again.
    Transaction tx(*m_connection);
    if (!tx.ok())
        return fail(tx.error());
    // Order: deletes, then updates, then inserts.
    if (righe)
        for (const Deleted& d : m_deleted)
            if (!writeDelete(d.row))
                return false;
    for (const Row& r : m_rows)
        if (r.status == RowStatus::Modified && !writeUpdate(r, part))
            return false;
    std::vector<std::pair<int, QVariant>> keys;
    // The keys are held, not put into the rows, until confirmUpdates.
    for (int i = 0; righe && i < int(m_rows.size()); ++i) {
        if (m_rows[i].status != RowStatus::Inserted)
            continue;
        QVariant key;
        if (!writeInsert(m_rows[i], &key))
            return false;
        keys.emplace_back(i, key);
    }
    if (!tx.commit())
        return fail(tx.error());
    m_writtenKeys = std::move(keys);
    m_written = true;
    m_writtenPart = part;
    return true;
}

void Query::confirmUpdates() {
    // exchange clears the flag, so a second call does nothing.
    if (!std::exchange(m_written, false) || !isOpen())
        return;
    // Only now that the transaction holds does the cache become the table's state.
    const std::vector<std::pair<int, QVariant>> keys = std::exchange(m_writtenKeys, {});
    const Part part = m_writtenPart;
    const int k = keyIndex();
    for (const auto& [i, key] : keys) {
        if (k >= 0)
            m_rows[i].values[k] = key;
        computeCalculated(m_rows[i].values);
        m_lastInsertKey = key;
    }
    for (Row& r : m_rows) {
        if (r.status == RowStatus::Unchanged)
            continue;
        // Only the part's fields get the values written as their original; a row with changes of
        // other parts stays Modified.
        if (part != kAllParts && r.status == RowStatus::Modified) {
            // Only the part's fields were written: the others stay changed.
            bool altri = false;
            for (int i = 0; i < m_columnCount; ++i) {
                if (!differs(r, r.values, i))
                    continue;
                if (inPart(r, i, part)) {
                    r.original[i] = r.values[i];
                    r.marks.remove(i);
                } else {
                    altri = true;
                }
            }
            if (altri)
                continue;
        } else if (r.status == RowStatus::Inserted && part != kAllParts && part != 0) {
            continue;
        }
        r.original = r.values;
        r.status = RowStatus::Unchanged;
        r.marks.clear();
    }
    if (part == kAllParts || part == 0)
        m_deleted.clear();
    // Rows whose key changed are signalled, if shown.
    for (const auto& [i, key] : keys)
        if (const int position = positionOf(i); position >= 0)
            Q_EMIT rowChanged(position);
}

void Query::cancelUpdates(Part part) {
    if (!isOpen())
        return;
    // New and deleted rows are part 0's: only dropping those changes the rows themselves.
    const bool righe = part == kAllParts || part == 0;
    // A new row being added goes only with rows of part 0 or all parts.
    if (m_state == State::Insert && righe) {
        cancel();
    } else if (m_state == State::Edit && part == kAllParts) {
        cancel();
    } else if (m_state == State::Edit || m_state == State::Insert) {
        // The buffer of the row being edited gives back the part's values and keeps the others'.
        const Row& row = currentRow();
        for (int i = 0; i < m_columnCount; ++i)
            if (row.status != RowStatus::Inserted && inPart(row, i, part) && differs(row, m_buffer, i))
                m_buffer[i] = row.original[i];
        computeCalculated(m_buffer);
    }
    // Every change dropped shows the whole list again; one part's, only the rows it changed (a window's
    // boxes on another row keep what is being typed in them).
    const bool strutturale =
        part == kAllParts ||
        (righe && (!m_deleted.empty() || std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row& r) {
             return r.status == RowStatus::Inserted;
         })));
    std::vector<Row> kept;
    QList<int> tornate; // raw rows whose values went back
    for (int raw = 0; raw < int(m_rows.size()); ++raw) {
        Row& r = m_rows[size_t(raw)];
        // Rows never written are dropped when the part covers rows.
        if (r.status == RowStatus::Inserted && righe)
            continue;
        if (r.status == RowStatus::Modified) {
            bool altri = false;
            for (int i = 0; i < m_columnCount; ++i) {
                if (!differs(r, r.values, i))
                    continue;
                if (inPart(r, i, part))
                    r.values[i] = r.original[i];
                else
                    altri = true;
            }
            // Marks of the part's fields go; marks of other parts stay with their values.
            for (auto it = r.marks.begin(); it != r.marks.end();)
                it = inPart(r, it.key(), part) ? r.marks.erase(it) : std::next(it);
            computeCalculated(r.values);
            if (!altri) {
                r.status = RowStatus::Unchanged;
                r.marks.clear();
            }
            tornate.append(raw);
        }
        kept.push_back(std::move(r));
    }
    // Without a filter a raw row is also its position, so it can be signalled directly.
    if (!strutturale && !m_filtered) {
        m_rows = std::move(kept);
        for (int raw : std::as_const(tornate))
            Q_EMIT rowChanged(raw);
        // The row being edited may have had its buffer restored above without a status of its own.
        if (m_current >= 0 && !tornate.contains(m_current) && m_state == State::Edit)
            Q_EMIT rowChanged(m_current);
        return;
    }
    m_rows = std::move(kept);
    if (righe) {
        // Restored in reverse, each at its recorded raw position, clamped. E.g. raw 2 deleted,
        // then raw 4 (counted after the first): the later goes back at 4, then the earlier at 2,
        // which moves the later to 5, where it was at the start.
        for (auto it = m_deleted.rbegin(); it != m_deleted.rend(); ++it) {
            Row r = it->row;
            r.values = r.original;
            r.status = RowStatus::Unchanged;
            r.marks.clear();
            m_rows.insert(m_rows.begin() + qMin<qsizetype>(it->position, m_rows.size()), std::move(r));
        }
        m_deleted.clear();
    }
    const int position = m_current;
    applyFilter(); // the restored values decide again which rows pass
    // The cursor keeps its position where it still exists, or takes the last row.
    m_current = isEmpty() ? -1 : qBound(0, position, rowCount() - 1);
    m_bof = m_current <= 0;
    m_eof = isEmpty();
    Q_EMIT reset();
    Q_EMIT currentChanged(m_current);
}

bool Query::writeUpdate(const Row& row, Part part) {
    const int k = keyIndex();
    QStringList sets;
    QVariantMap params;
    for (int i = 0; i < m_columnCount; ++i) {
        const Field& f = m_fields[i];
        // Only writable fields that changed and fall in the part are set; parameters are named by
        // index, p3 for field 3.
        if (!f.writable || equalValues(row.values[i], row.original[i]) || !inPart(row, i, part))
            continue;
        const QString p = QStringLiteral("p%1").arg(i);
        sets.append(u'"' + f.def.name + QStringLiteral("\" = :") + p);
        QVariant v = row.values[i];
        if (v.metaType().id() == QMetaType::QDate)
            v = v.toDate().toString(Qt::ISODate);
        params.insert(p, v);
    }
    if (sets.isEmpty())
        return true;
    // The row is found by its key as read, so an edit of the key itself still reaches the row.
    params.insert(QStringLiteral("key"), row.original[k]);
    const QString sql = QStringLiteral("UPDATE \"") + m_table->name + QStringLiteral("\" SET ") +
                        sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE \"") + m_table->key +
                        QStringLiteral("\" = :key");
    int affected = 0;
    if (!m_connection->exec(sql, params, &m_error, &affected))
        return false;
    // No row matched the key: the update did nothing.
    if (affected == 0)
        return fail(QStringLiteral("Il record non esiste più: è stato cancellato da un altro utente"));
    return true;
}

bool Query::writeInsert(Row& row, QVariant* newKey) {
    const int k = keyIndex();
    QStringList columns;
    QStringList values;
    QVariantMap params;
    for (int i = 0; i < m_columnCount; ++i) {
        const Field& f = m_fields[i];
        // Null fields are left out so the table's defaults apply; with none left the row is
        // inserted with DEFAULT VALUES.
        if (!f.writable || row.values[i].isNull())
            continue;
        const QString p = QStringLiteral("p%1").arg(i);
        columns.append(u'"' + f.def.name + u'"');
        values.append(u':' + p);
        QVariant v = row.values[i];
        if (v.metaType().id() == QMetaType::QDate)
            v = v.toDate().toString(Qt::ISODate);
        params.insert(p, v);
    }
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO \"") + m_table->name + QStringLiteral("\" DEFAULT VALUES")
            : QStringLiteral("INSERT INTO \"") + m_table->name + QStringLiteral("\" (") +
                  columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  values.join(QStringLiteral(", ")) + u')';
    if (!m_connection->exec(sql, params, &m_error))
        return false;
    // An auto-increment key left empty is the rowid SQLite just assigned; otherwise the key given.
    if (m_table->autoIncrementKey() && row.values[k].isNull())
        *newKey = m_connection->scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    else
        *newKey = row.values[k];
    return true;
}

bool Query::writeDelete(const Row& row) {
    const int k = keyIndex();
    const QString sql = QStringLiteral("DELETE FROM \"") + m_table->name + QStringLiteral("\" WHERE \"") +
                        m_table->key + QStringLiteral("\" = :key");
    // The key as read, so a changed key still names the row in the table.
    return m_connection->exec(sql, {{QStringLiteral("key"), row.original[k]}}, &m_error);
}

// ---------------------------------------------------------------------------------------------------

bool writeRecord(Query& query, const QString& idEnte, Query::Part part) {
    // What the boxes hold belongs to the row written, body code and all.
    if (!query.updateRecord(part))
        return false;
    // A row being browsed goes into Edit so the body code can be set; an empty query stays in
    // Browse and gets no value.
    if (query.state() == Query::State::Browse && !query.isEmpty() && !query.edit())
        return false;
    // An empty code leaves the field alone; a query without the field throws FieldError from
    // setValue.
    if (!idEnte.isEmpty() && query.state() != Query::State::Browse &&
        !query.setValue(QStringLiteral("Id_Ente"), idEnte))
        return false;
    // The part's changes are written and confirmed together.
    return query.applyUpdates(part);
}

} // namespace data
