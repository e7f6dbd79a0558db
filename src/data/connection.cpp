#include "data/connection.h"

#include "data/collation.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace data {

namespace {

QHash<QString, std::weak_ptr<Connection>>& pool() {
    static QHash<QString, std::weak_ptr<Connection>> connections;
    return connections;
}

QString canonical(const QString& file) {
    QFileInfo info(file);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString describe(const QSqlError& e) {
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return text;
}

bool bindAll(QSqlQuery& q, const QString& sql, const QVariantMap& params) {
    for (const QString& name : sqlParameterNames(sql))
        q.bindValue(u':' + name, params.value(name));
    return true;
}

} // namespace

QStringList sqlParameterNames(const QString& sql) {
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!names.contains(name))
                names.append(name);
            i = j - 1;
        }
    }
    return names;
}

Connection::Connection(QString key, QString file, QString connectionName)
    : m_key(std::move(key)), m_file(std::move(file)), m_connectionName(std::move(connectionName)) {}

Connection::~Connection() {
    if (m_depth > 0) {
        m_depth = 1;
        rollback();
    }
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    auto it = pool().find(m_key);
    if (it != pool().end() && it->expired())
        pool().erase(it);
}

std::shared_ptr<Connection> Connection::open(const QString& session, const QString& file, QString* error) {
    if (!QFileInfo::exists(file)) {
        setError(error, QStringLiteral("Archivio non trovato: %1").arg(QFileInfo(file).absoluteFilePath()));
        return {};
    }
    const QString path = canonical(file);
    const QString key = session + u'\n' + path;
    if (auto existing = pool().value(key).lock())
        return existing;

    static int serial = 0;
    const QString name = QStringLiteral("tolv-%1-%2").arg(session).arg(++serial);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            setError(error, describe(db.lastError()));
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return {};
        }
    }
    std::shared_ptr<Connection> c(new Connection(key, path, name));
    if (!registerItalianCollation(c->handle(), error))
        return {};
    // The three programs share a year: classic rollback journal, no WAL files beside the database.
    if (!c->exec(QStringLiteral("PRAGMA journal_mode=DELETE"), {}, error))
        return {};
    // A year of ten thousand works is a few megabytes: keep it in memory once read.
    c->exec(QStringLiteral("PRAGMA cache_size=-32768"));
    c->exec(QStringLiteral("PRAGMA mmap_size=268435456"));
    pool().insert(key, c);
    return c;
}

std::shared_ptr<Connection> Connection::create(const QString& file, QString* error) {
    if (!QFileInfo::exists(file)) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) {
            setError(error, f.errorString());
            return {};
        }
    }
    return open(QStringLiteral("maker"), file, error);
}

QSqlDatabase Connection::database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

sqlite3* Connection::handle() const {
    const QVariant h = database().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

bool Connection::begin(QString* error) {
    const QString sql = m_depth == 0 ? QStringLiteral("BEGIN IMMEDIATE")
                                     : QStringLiteral("SAVEPOINT tolv_%1").arg(m_depth);
    if (!exec(sql, {}, error))
        return false;
    ++m_depth;
    return true;
}

bool Connection::commit(QString* error) {
    if (m_depth == 0) {
        setError(error, QStringLiteral("Nessuna transazione aperta"));
        return false;
    }
    const QString sql =
        m_depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE tolv_%1").arg(m_depth - 1);
    if (!exec(sql, {}, error))
        return false;
    --m_depth;
    return true;
}

void Connection::rollback() {
    if (m_depth == 0)
        return;
    if (m_depth == 1) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        const QString sp = QStringLiteral("tolv_%1").arg(m_depth - 1);
        exec(QStringLiteral("ROLLBACK TO ") + sp);
        exec(QStringLiteral("RELEASE ") + sp);
    }
    --m_depth;
}

bool Connection::exec(const QString& sql, const QVariantMap& params, QString* error, int* rowsAffected) {
    QSqlQuery q(database());
    if (!q.prepare(sql)) {
        setError(error, describe(q.lastError()));
        return false;
    }
    bindAll(q, sql, params);
    if (!q.exec()) {
        setError(error, describe(q.lastError()));
        return false;
    }
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    return true;
}

QVariant Connection::scalar(const QString& sql, const QVariantMap& params, QString* error) {
    QVariantList row;
    if (!firstRow(sql, params, &row, error))
        return {};
    return row.value(0);
}

bool Connection::firstRow(const QString& sql, const QVariantMap& params, QVariantList* row, QString* error) {
    row->clear();
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        setError(error, describe(q.lastError()));
        return false;
    }
    bindAll(q, sql, params);
    if (!q.exec()) {
        setError(error, describe(q.lastError()));
        return false;
    }
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            row->append(q.value(i));
    return true;
}

bool Connection::snapshotTo(const QString& targetFile, QString* error) {
    return exec(QStringLiteral("VACUUM INTO :target"), {{QStringLiteral("target"), targetFile}}, error);
}

Transaction::Transaction(Connection& connection) : m_connection(connection) {
    m_active = m_connection.begin(&m_error);
}

Transaction::~Transaction() {
    if (m_active)
        m_connection.rollback();
}

bool Transaction::commit() {
    if (!m_active)
        return false;
    if (!m_connection.commit(&m_error)) {
        m_connection.rollback();
        m_active = false;
        return false;
    }
    m_active = false;
    return true;
}

} // namespace data

namespace data {
QString databaseFileIn(const QString& folder) {
    return folder + QStringLiteral("/tolv.sqlite");
}
} // namespace data
