#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

class Connection;

// Something that holds statements of a connection open (a query, a prepared statement). When the
// connection closes it tells each one first, so nothing is left reading a file that is no longer open.
class ConnectionUser {
public:
    virtual ~ConnectionUser() = default;

protected:
    friend class Connection;
    // The connection is closing: finalize every statement and forget it.
    virtual void connectionClosing() = 0;
};

// One open SQLite database file. Whoever opens it owns it (the open year of a program, a tool, a test);
// there is no pool to find it again by name. The queries and statements made on it are its users:
// close() closes each of them first, then the file, so that the year folder can be renamed, replaced
// or restored at once. After close() every call fails with an error and nothing touches the file.
//
// A connection is used by one thread at a time: the thread that opened it, or a worker that opened
// its own.
class Connection {
public:
    // Opens an existing database file. A missing file is an error: the layer never creates a database
    // by opening it.
    [[nodiscard]] static std::shared_ptr<Connection> open(const QString& file, QString* error);
    // Creates (or opens) a database file explicitly; used by the tools that make a year.
    [[nodiscard]] static std::shared_ptr<Connection> create(const QString& file, QString* error);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    // Closes every query and statement on this connection, rolls back an open transaction and closes
    // the file.
    void close();

    // The SQLite handle, for the fast paths of the dataset layer; nullptr once closed.
    sqlite3* handle() const { return m_db; }
    const QString& file() const { return m_file; }

    // Transactions nest: the outermost takes the write lock at once (BEGIN IMMEDIATE), inner levels are
    // savepoints, so a routine that is one transaction stays one when a caller wraps it in another.
    [[nodiscard]] bool begin(QString* error = nullptr);
    [[nodiscard]] bool commit(QString* error = nullptr);
    void rollback();
    int transactionDepth() const { return m_depth; }

    // One statement with named parameters (":name" in the text, "name" in the map).
    [[nodiscard]] bool exec(const QString& sql, const QVariantMap& params = {}, QString* error = nullptr,
                            int* rowsAffected = nullptr);
    // The first column of the first row of a SELECT, or an invalid QVariant.
    [[nodiscard]] QVariant scalar(const QString& sql, const QVariantMap& params = {},
                                  QString* error = nullptr);
    // The first row of a SELECT in *row (empty when there is none); false when the statement failed.
    [[nodiscard]] bool firstRow(const QString& sql, const QVariantMap& params, QVariantList* row,
                                QString* error = nullptr);
    // Every row of a SELECT.
    [[nodiscard]] bool rows(const QString& sql, const QVariantMap& params, QVector<QVariantList>* rows,
                            QString* error = nullptr);
    // Key of the last row inserted on this connection.
    qint64 lastInsertId() const;

    // Consistent copy of the whole database into a new file (VACUUM INTO), safe while others use it.
    [[nodiscard]] bool snapshotTo(const QString& targetFile, QString* error = nullptr);
    // The same consistent copy through SQLite's online backup: pages copied as they are, several times
    // quicker than snapshotTo on a large year (free pages are kept, nothing is rebuilt). A copy that
    // cannot be written (a full disk) is said of the copy, never of this database.
    [[nodiscard]] bool backupTo(const QString& targetFile, QString* error = nullptr);

    // Whether the file this connection opened is no longer the one at its path: a restore or a copy of
    // the year has put another folder in its place. Writes then fail (SQLite refuses them), and reads
    // still see the old file: the year has to be opened again.
    bool fileReplaced() const;

    // What a failure of this connection says to the user: an Italian sentence that names the year and
    // the file, with SQLite's own words as the detail.
    QString describeFailure(int code, const QString& detail) const;
    // describeFailure for a statement SQLite would not prepare. A text it cannot read as written (a
    // column, table or function that does not exist, a syntax error) is a fault of the program, not of
    // the data: that is also logged as a warning that starts with kSqlFaultWarning, which fails a test.
    QString prepareFailure(int code, const QString& sql) const;

    // Users register while they hold statements of the connection.
    void attach(ConnectionUser* user);
    void detach(ConnectionUser* user);

    // Another program holding the year makes a statement wait, up to the busy time-out (5 s), before it
    // fails. Once a wait has lasted a moment the notice is told (true), and again when it is over (false),
    // so the window can say it is waiting rather than look frozen.
    using WaitNotice = std::function<void(bool waiting)>;
    void setWaitNotice(WaitNotice notice) { m_waitNotice = std::move(notice); }
    void setBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }
    // Ends a wait that was announced (the dataset layer calls it when its own statements are done).
    void waitOver();

private:
    Connection(QString file, sqlite3* db);
    QString lastFailure() const;
    // What a failure of backupTo says when the copy could not be written; nothing for a failure of this
    // database.
    static std::optional<QString> copyFailure(int code);
    static int onBusy(void* self, int attempt);

    QString m_file;
    sqlite3* m_db = nullptr;
    // The file opened, as the system names it: device and inode.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    int m_depth = 0;
    std::vector<ConnectionUser*> m_users;
    WaitNotice m_waitNotice;
    int m_busyTimeoutMs = 5000;
    QElapsedTimer m_waitingSince;
    bool m_waitAnnounced = false;
};

// Rolls back unless committed; nests through Connection::begin.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool ok() const { return m_active; }
    const QString& error() const { return m_error; }
    [[nodiscard]] bool commit();

private:
    Connection& m_connection;
    bool m_active = false;
    QString m_error;
};

// A statement prepared once and run many times (the tools write thousands of rows with one). Positional
// (?) or named (:name) parameters. Closing its connection finalizes it; later calls fail.
class Statement : private ConnectionUser {
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement() override;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr && m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // Positions count from 0.
    void bind(int position, const QVariant& value);
    void bind(const QString& name, const QVariant& value);
    // Runs a statement that returns no rows; the bindings are kept for the next run.
    [[nodiscard]] bool exec();
    // Runs a SELECT: next() steps to each row in turn, value() reads a column of it.
    [[nodiscard]] bool next();
    QVariant value(int column) const;
    QStringList columnNames() const;

private:
    void connectionClosing() override;
    bool fail(const QString& detail);

    Connection* m_connection;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_stepping = false;
    QString m_error;
};

// How the warning of a statement that cannot be prepared begins.
inline constexpr char kSqlFaultWarning[] = "data: SQL errata:";

// Placeholder names of an SQL text (":name", outside quotes), in order of first appearance.
QStringList sqlParameterNames(const QString& sql);

// Binds a value to a statement parameter as the layer stores it (dates as ISO text).
void bindValue(sqlite3_stmt* stmt, int at, const QVariant& value);
// A column of the current row of a statement as a QVariant.
QVariant columnValue(sqlite3_stmt* stmt, int column);

// How the messages name the archive of a database file: "L'archivio dell'anno 2026" for a year folder,
// "L'archivio <folder>" for another.
QString archiveOf(const QString& file);

// The database file of a year folder.
QString databaseFileIn(const QString& folder);

} // namespace data
