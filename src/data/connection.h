#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <memory>

struct sqlite3;

namespace data {

// One open SQLite database file within a session (the connection context of a data module).
// Queries of the same session on the same file share one Connection, and so its transactions.
class Connection {
public:
    // The shared connection of `session` to `file`; opened on first use. A missing file is an error:
    // the layer never creates a database by opening it.
    static std::shared_ptr<Connection> open(const QString& session, const QString& file, QString* error);
    // Creates (or opens) a database file explicitly; used by the tools that make a year.
    static std::shared_ptr<Connection> create(const QString& file, QString* error);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase database() const;
    // The SQLite handle under the Qt connection, for the fast paths of the dataset layer.
    struct sqlite3* handle() const;
    const QString& file() const { return m_file; }

    // Transactions nest: the outermost takes the write lock at once (BEGIN IMMEDIATE), inner levels are
    // savepoints, so a routine that is one transaction stays one when a caller wraps it in another.
    bool begin(QString* error = nullptr);
    bool commit(QString* error = nullptr);
    void rollback();
    int transactionDepth() const { return m_depth; }

    // One statement with named parameters (":name" in the text, "name" in the map).
    bool exec(const QString& sql, const QVariantMap& params = {}, QString* error = nullptr,
              int* rowsAffected = nullptr);
    // The first column of the first row of a SELECT, or an invalid QVariant.
    QVariant scalar(const QString& sql, const QVariantMap& params = {}, QString* error = nullptr);
    // The first row of a SELECT in *row (empty when there is none); false when the statement failed.
    bool firstRow(const QString& sql, const QVariantMap& params, QVariantList* row, QString* error = nullptr);

    // Consistent copy of the whole database into a new file (VACUUM INTO), safe while others use it.
    bool snapshotTo(const QString& targetFile, QString* error = nullptr);


private:
    Connection(QString key, QString file, QString connectionName);
    QString m_key;
    QString m_file;
    QString m_connectionName;
    int m_depth = 0;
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
    bool commit();

private:
    Connection& m_connection;
    bool m_active = false;
    QString m_error;
};

// Placeholder names of an SQL text (":name", outside quotes), in order of first appearance.
QStringList sqlParameterNames(const QString& sql);

} // namespace data

namespace data {
// The database file of a year folder.
QString databaseFileIn(const QString& folder);
} // namespace data
