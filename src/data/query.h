#pragma once

#include "data/connection.h"
#include "data/rowfilter.h"
#include "data/schema.h"
#include "platform/money.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace data {

class Connection;
class Query;

// A field name the open query does not have: a mistake in the program, so it is thrown, not logged.
class FieldError : public std::logic_error {
public:
    FieldError(const QString& query, const QString& field);
    const QString& queryName() const { return m_query; }
    const QString& fieldName() const { return m_field; }
    // "QrProgetti: il campo Xyz non esiste"
    static QString message(const QString& query, const QString& field);

private:
    QString m_query;
    QString m_field;
};

// Read access to one row of a query: what calculated fields and callers see. A name the open query
// lacks throws FieldError, with or without a row; a known name reads as null when there is no row, and
// every name does while the query is closed.
class RecordView {
public:
    RecordView(const Query& query, const QVector<QVariant>& values) : m_query(&query), m_values(&values) {}

    QVariant value(QStringView field) const;
    QString asString(QStringView field) const;
    int asInt(QStringView field) const;
    double asDouble(QStringView field) const;
    platform::Money asMoney(QStringView field) const;
    QDate asDate(QStringView field) const;
    bool isNull(QStringView field) const;

private:
    const Query* m_query;
    const QVector<QVariant>* m_values;
};

using CalcFn = std::function<QVariant(const RecordView&)>;

// A dataset over one SQL text with named parameters, as the programs' forms and reports use it.
//
// ReadOnly: the program never edits it. Live: a post writes the row at once. Cached: edits, inserts and
// deletes are held until applyUpdates(), which writes them all in one transaction; a failure rolls that
// transaction back, keeps the cache and leaves the reason in lastError(). Updates write only the columns
// that changed, keyed by the table's key, so what another program wrote to other columns survives.
//
// Reading, locating or setting a field by a name the open query lacks throws FieldError; while the query
// is closed every read gives an invalid QVariant, as does a known field when there is no current row.
class Query : public QObject, private ConnectionUser {
    Q_OBJECT
public:
    enum class Mode { ReadOnly, Live, Cached };
    enum class State { Inactive, Browse, Edit, Insert };

    // Windows that share one cached list each keep their own part of its changes: a value set while a
    // part is in force (PartScope) belongs to that part until another part sets it again; every other
    // change, new and deleted rows included, is part 0's, the list's own. The calls that take a part see,
    // write or drop only that part's changes (kAllParts: every change), so a window never saves or throws
    // away what was typed in another.
    using Part = int;
    static constexpr Part kListPart = 0;
    static constexpr Part kAllParts = -1;
    // A part no other window uses.
    static Part newPart();
    class PartScope {
    public:
        PartScope(Query& query, Part part) : m_query(query), m_before(std::exchange(query.m_part, part)) {}
        ~PartScope() { m_query.m_part = m_before; }
        PartScope(const PartScope&) = delete;
        PartScope& operator=(const PartScope&) = delete;

    private:
        Query& m_query;
        Part m_before;
    };
    // Values set while it lasts are the program's (a default, a value worked out from others), not the
    // user's: they are not named as typed (setByUser). A field the user changed stays his when the program
    // then sets it again.
    class ProgramScope {
    public:
        explicit ProgramScope(Query& query)
            : m_query(query), m_before(std::exchange(query.m_byProgram, true)) {}
        ~ProgramScope() { m_query.m_byProgram = m_before; }
        ProgramScope(const ProgramScope&) = delete;
        ProgramScope& operator=(const ProgramScope&) = delete;

    private:
        Query& m_query;
        bool m_before;
    };

    struct Field {
        QString name; // as the callers address it (a repeated column of a join gets "_1", "_2", ...)
        FieldDef def; // type and width (the catalogue's, where the column comes from a table)
        bool calculated = false;
        bool writable = false; // a column of the update table
        CalcFn calc;
    };

    explicit Query(const QString& name, Mode mode = Mode::ReadOnly, QObject* parent = nullptr);
    ~Query() override;

    const QString& name() const { return m_name; }
    Mode mode() const { return m_mode; }

    // Changing the text or the connection of an open query closes it first.
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    // The database the query reads (the open year's connection). Closing that connection closes the query.
    void setConnection(std::shared_ptr<Connection> connection);
    const std::shared_ptr<Connection>& connection() const { return m_connection; }

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_params.value(name); }

    // A field computed for each row from the others whenever the row is read or changed.
    void addCalculatedField(const QString& name, FieldType type, int width, CalcFn calc);

    [[nodiscard]] bool open();
    void close(); // drops any cached edits
    bool isOpen() const { return m_state != State::Inactive; }
    // Opens the query on `sql`, with `params` set by name, in place of what it shows (cached edits go as
    // with close()). When the new rows cannot be read at all (another program holds the year, the
    // statement fails) an open query stays as it was, its text, parameters and rows included.
    [[nodiscard]] bool reopen(const QString& sql, const QVariantMap& params = {});
    // Close and open again, back on the row with the same key when there is one; rows that cannot be
    // read again leave the query as it was, as with reopen().
    [[nodiscard]] bool refresh();
    // refresh for a list several windows share: what the boxes hold is taken first (a text a box refuses
    // stops it, as a post), and each changed field of a row still there keeps its change and who made it,
    // to be written or dropped as before. New and deleted rows are not kept: drop them first.
    [[nodiscard]] bool refreshKeepingChanges();
    const QString& lastError() const { return m_error; }

    // Fields of the open query.
    int fieldCount() const { return int(m_fields.size()); }
    const Field& field(int index) const { return m_fields[index]; }
    int fieldIndex(QStringView name) const; // without regard to case; -1 when absent
    QStringList fieldNames() const;
    // True when the open query has every one of names; otherwise false and *error names the first
    // missing one. For reports, to check their names once before they start.
    [[nodiscard]] bool requireFields(const QStringList& names, QString* error) const;

    // Dataset filter: "RealizazioneAnnoincorso='si'", "id_Settore=3", terms joined by AND. Rows that do not
    // pass are hidden from navigation, counts, locate, valueAt and the model, and every position is a
    // visible one; cached edits of hidden rows are still written by applyUpdates. The filter lasts
    // through close, open and refresh until setFilter("") removes it. False (lastError() says why, the
    // previous filter stays) when the condition cannot be read or names a field the open query lacks
    // (a closed query checks the names when it opens, and fails to open over a missing one).
    // Setting it posts a pending edit, goes to the first visible row and emits reset.
    [[nodiscard]] bool setFilter(const QString& condition);
    const QString& filter() const { return m_filterText; }
    bool updatable() const { return m_table != nullptr; }
    const TableDef* updateTable() const { return m_table; }

    // Navigation, over the rows the filter lets through. A posted row that no longer passes leaves them;
    // the cursor goes to the row that followed it.
    int rowCount() const { return m_filtered ? int(m_visible.size()) : int(m_rows.size()); }
    bool isEmpty() const { return rowCount() == 0; }
    int recNo() const { return m_current; } // 0-based; -1 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    [[nodiscard]] bool moveTo(int row);
    // The first row whose field equals value; stays put when none does. False on a closed query.
    [[nodiscard]] bool locate(QStringView field, const QVariant& value, bool caseInsensitive = false);

    // Values of the current row (the edit buffer while editing).
    QVariant value(QStringView field) const;
    QVariant value(int index) const;
    QString asString(QStringView field) const;
    int asInt(QStringView field) const;
    double asDouble(QStringView field) const;
    platform::Money asMoney(QStringView field) const;
    QDate asDate(QStringView field) const;
    bool isNull(QStringView field) const;
    RecordView record() const;
    // Values of any row, without moving.
    QVariant valueAt(int row, int index) const;
    QVariant valueAt(int row, QStringView field) const;
    RecordView recordAt(int row) const;

    // Editing (Live and Cached queries over one table).
    State state() const { return m_state; }
    // Asks the boxes bound to the query to store what was typed in them and is not stored yet (a box
    // stores its text when it is left). Every post, move and apply asks first; a window that reads the
    // row before it writes it asks itself. False when a box refused its text (refuseTyped): the reason is
    // lastError(), not shown yet, and the post, move or apply that asked does nothing.
    // With a part, only the boxes of that part are asked (askingPart): a window's save takes its own
    // boxes' text, and a text refused in another window's box stays there, not written by this save
    // either. A move asks every box: a box of any part shows the row it leaves.
    [[nodiscard]] bool updateRecord(Part part = kAllParts);
    // For a box, during updateRecord: whether the boxes of `part` are asked now.
    bool askingPart(Part part) const { return m_askedPart == kAllParts || m_askedPart == part; }
    // For a box asked by updateRecord: it refuses what was typed in it, for `reason`. Only the first
    // refusal counts: true for it (that box takes the focus).
    bool refuseTyped(const QString& reason);
    // True while values are being stored: during updateRecord, and while setting a value starts a row in
    // an empty query. Bound boxes then keep what is typed in them, which belongs to that row.
    bool storingValues() const { return m_updatingRecord || m_settingValue; }
    [[nodiscard]] bool edit();
    [[nodiscard]] bool append();
    [[nodiscard]] bool setValue(QStringView field, const QVariant& value);
    [[nodiscard]] bool setValue(int index, const QVariant& value);
    [[nodiscard]] bool post();
    void cancel();
    [[nodiscard]] bool deleteRow();

    bool updatesPending(Part part = kAllParts) const;
    // What applyUpdates(part) would do with one row (the edit buffer of the current row counted).
    enum class RowChange { None, Modified, Inserted };
    RowChange rowChange(int row, Part part = kAllParts) const;
    // The rows that applyUpdates(part) would write, as positions of the visible rows (the edit buffer
    // counted), and for one of them the fields whose values differ from what was read (every field set,
    // for a new row). So what was typed and not saved can be named.
    QList<int> changedRows(Part part = kAllParts) const;
    QStringList changedFields(int row, Part part = kAllParts) const;
    // Whether the pending change of a field of a row was the user's (see ProgramScope).
    bool setByUser(int row, QStringView field) const;
    // Writes the part's changes (every change with kAllParts); the other parts' stay in the cache.
    [[nodiscard]] bool applyUpdates(Part part = kAllParts);
    // applyUpdates in two steps, for a write that goes with others in the caller's transaction:
    // writeUpdates writes the part's cached changes (in a savepoint of the caller's transaction) and leaves
    // the cache as it is; once the caller has committed, confirmUpdates makes them the table's state (new
    // rows take their keys). Rolled back instead, the cache still holds every edit.
    [[nodiscard]] bool writeUpdates(Part part = kAllParts);
    void confirmUpdates();
    // Drops the part's changes (every change with kAllParts): its values go back to what was read, and for
    // part 0 new rows go and deleted rows come back.
    void cancelUpdates(Part part = kAllParts);
    // Key given to the last row inserted by post() or applyUpdates().
    QVariant lastInsertKey() const { return m_lastInsertKey; }

    // Turns a value into what a field of this type stores (width cut, empty text as null, dates as
    // QDate); false when the value does not fit the type.
    static bool normalize(const FieldDef& def, const QVariant& in, QVariant* out);

Q_SIGNALS:
    void reset();             // opened, closed, reloaded or reverted
    void rowChanged(int row); // values of a row changed
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void updatingRecord(); // updateRecord(): the boxes store their pending text now

private:
    enum class RowStatus { Unchanged, Modified, Inserted };
    // Who set a field last, where it is not the user in part 0.
    struct Mark {
        Part part = 0;
        bool byProgram = false;
    };
    struct Row {
        QVector<QVariant> values; // empty until the row is first used (see packed)
        QVector<QVariant> original;
        QByteArray packed; // the columns as read, until the row is first used
        RowStatus status = RowStatus::Unchanged;
        QHash<int, Mark> marks; // by field index
    };
    struct Deleted {
        int position;
        Row row;
    };

    bool fail(const QString& error);
    // post() once the boxes have stored what they hold.
    bool postBuffer();
    // Reads the rows of the text; `replacing` an open query, it closes only once its rows can be read.
    bool load(bool replacing);
    void connectionClosing() override;
    Row& rowAt(int r) const;
    void materialize(Row& row) const;
    void resolveFields(const QStringList& columns);
    void computeCalculated(QVector<QVariant>& values) const;
    bool checkBrowse();        // posts a pending edit before the cursor moves
    bool leaveRow(bool* left); // checkBrowse; *left when the posted row no longer passes the filter
    void setCurrent(int row);
    // Positions are the visible rows' when a filter is on; these map them to m_rows and back.
    int rawRow(int position) const { return m_filtered ? m_visible[position] : position; }
    int positionOf(int raw) const; // -1 when hidden
    Row& currentRow() const { return rowAt(rawRow(m_current)); }
    void applyFilter(); // recomputes the visible rows and goes to the first
    // Drops a visible row (and with eraseRow the row itself) and keeps the cursor on a valid row.
    void removeAt(int position, bool eraseRow);
    bool writeInsert(Row& row, QVariant* newKey);
    bool writeUpdate(const Row& row, Part part);
    // Whether field i of a row belongs to part; a new row is part 0's whole.
    static bool inPart(const Row& row, int i, Part part);
    // Whether field i of a row differs from what was read (a new row: whether it is set).
    static bool differs(const Row& row, const QVector<QVariant>& now, int i);
    const QVector<QVariant>& currentValues(int position, const Row& row) const;
    bool writeDelete(const Row& row);
    int keyIndex() const;

    QString m_name;
    Mode m_mode;
    bool m_updatingRecord = false;
    Part m_askedPart = kAllParts; // the boxes updateRecord asks
    bool m_settingValue = false;
    std::optional<QString> m_refused; // what a box refused during updateRecord
    QString m_sql;
    QVariantMap m_params;
    QString m_error;

    struct CalcDef {
        QString name;
        FieldType type;
        int width;
        CalcFn fn;
    };
    QVector<CalcDef> m_calcDefs;

    std::shared_ptr<Connection> m_connection;
    const TableDef* m_table = nullptr;
    QVector<Field> m_fields;
    int m_columnCount = 0; // fields read from the database; the calculated ones follow

    // Rows turn their packed columns into values on first use, also through const accessors.
    mutable std::vector<Row> m_rows;
    mutable std::unordered_map<std::string, QString> m_shortTexts;
    std::vector<Deleted> m_deleted;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Inactive;
    QVector<QVariant> m_buffer;
    QHash<int, Mark> m_bufferMarks; // the row's marks when its editing began
    QVariant m_lastInsertKey;
    Part m_part = 0;
    bool m_byProgram = false;
    // What writeUpdates wrote and confirmUpdates has not taken as done yet: the part, the new rows with
    // their keys.
    bool m_written = false;
    Part m_writtenPart = kAllParts;
    std::vector<std::pair<int, QVariant>> m_writtenKeys;

    QString m_filterText;
    RowFilter m_filter;
    bool m_filtered = false;    // a filter is in force on the open rows; without one m_visible is unused
    std::vector<int> m_visible; // indexes into m_rows of the rows that pass, ascending
};

// The record-write step of the forms: put the current row in edit mode unless it is already editing,
// set its Id_Ente when a body code is given, then apply the cached updates (of one part). On failure the
// reason is in query.lastError() and the edits stay in the cache.
[[nodiscard]] bool writeRecord(Query& query, const QString& idEnte = QString(),
                               Query::Part part = Query::kAllParts);

} // namespace data
