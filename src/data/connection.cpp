#include "data/connection.h"

#include "data/collation.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>

namespace data {

namespace {

// error is optional everywhere in this file; a null pointer just drops the message.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString closedText() {
    return QStringLiteral("L'archivio non è aperto");
}

// Prepares one statement and binds its named parameters; nullptr with *error on failure.
sqlite3_stmt* prepare(const Connection& c, const QString& sql, const QVariantMap& params, QString* error) {
    // Every one-off statement passes through here, so a closed connection fails with the same
    // message on every path.
    if (!c.isOpen()) {
        setError(error, closedText());
        return nullptr;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(c.handle(), text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        setError(error, c.prepareFailure(rc, sql));
        // Finalizing a null statement is a no-op in SQLite, so this call is harmless whether or
        // not prepare left a statement behind.
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // Names come from the SQL text. A name missing from params binds NULL, because
    // QVariantMap::value returns an invalid QVariant and bindValue turns that into NULL.
    for (const QString& name : sqlParameterNames(sql)) {
        const int at = sqlite3_bind_parameter_index(stmt, (u':' + name).toUtf8().constData());
        // An index of 0 means the statement has no parameter by that name, and the name is
        // skipped.
        if (at > 0)
            bindValue(stmt, at, params.value(name));
    }
    return stmt;
}

// Finalizes on every return path of exec, firstRow and rows, early error returns included.
struct Finalizer {
    sqlite3_stmt* stmt;
    ~Finalizer() { sqlite3_finalize(stmt); }
};

} // namespace

// Collects the distinct :name parameters in order of first appearance, skipping everything inside
// single or double quotes. A name starts with a letter or underscore and continues over letters,
// digits and underscores. For "WHERE a = :id AND b = ':x' OR c = :id" the result is just ["id"]. A
// doubled quote inside a literal closes the quote and reopens it, which gives the same result.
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
            // Resumes after the name; the loop's ++i lands on the character that ended it.
            i = j - 1;
        }
    }
    return names;
}

// Maps a Qt value to an SQLite binding. Invalid or null becomes NULL; integer types and bool
// become 64-bit integers; floating types become double; dates become ISO text; byte arrays become
// blobs; anything else is bound as its text. SQLITE_TRANSIENT makes SQLite copy the buffer, which
// is needed because t and b die at the end of each case.
void bindValue(sqlite3_stmt* stmt, int at, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, at);
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        sqlite3_bind_int64(stmt, at, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, at, v.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(stmt, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(stmt, at, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// Reads a column back by its storage class. Integers come out as qlonglong, never int, and NULL or
// an unknown type as an invalid QVariant. The length is taken in bytes, so embedded NUL characters
// survive.
QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                          sqlite3_column_bytes(stmt, i));
    default:
        return QVariant();
    }
}

// Names the archive for messages after the folder holding the file. A folder name of exactly four
// digits gives "L'archivio dell'anno" followed by those digits; any other name gives "L'archivio"
// followed by the folder name.
QString archiveOf(const QString& file) {
    const QString folder = QFileInfo(file).dir().dirName();
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    return fourDigits.match(folder).hasMatch() ? QStringLiteral("L'archivio dell'anno %1").arg(folder)
                                               : QStringLiteral("L'archivio %1").arg(folder);
}

QString databaseFileIn(const QString& folder) {
    return folder + QStringLiteral("/tolv.sqlite");
}

// --- connection ----------------------------------------------------------------------------------------

Connection::Connection(QString file, sqlite3* db) : m_file(std::move(file)), m_db(db) {}

// close tells every attached Statement first, so a Statement still alive afterwards holds no
// prepared statement and its destructor no longer touches the connection.
Connection::~Connection() {
    close();
}

// Opens an existing file only; create makes the empty file first. The connection keeps the
// canonical path, with links resolved, as m_file, and falls back to the absolute path.
std::shared_ptr<Connection> Connection::open(const QString& file, QString* error) {
    const QFileInfo info(file);
    if (!info.exists()) {
        setError(error, QStringLiteral("Archivio non trovato: %1").arg(info.absoluteFilePath()));
        return {};
    }
    const QString path =
        info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The Connection is built before rc is checked, so a failed open is described with its own
    // archive name and its handle is closed by the destructor.
    std::shared_ptr<Connection> c(new Connection(path, db));
    if (rc != SQLITE_OK) {
        setError(error, c->describeFailure(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString()));
        return {};
    }
    // From here on this handle returns primary result codes only.
    sqlite3_extended_result_codes(db, 0);
    // Another program of the suite may hold the year for a moment: wait for it rather than fail.
    sqlite3_busy_handler(db, &Connection::onBusy, c.get());
    // Names sort the Italian way wherever a statement asks for it.
    if (!registerItalianCollation(db, error))
        return {};
    // The three programs share a year: classic rollback journal, no WAL files beside the database. This
    // is also the first read of the file, so a file that is no database is refused here.
    if (!c->exec(QStringLiteral("PRAGMA journal_mode=DELETE"), {}, error))
        return {};
    // Device and inode are remembered so fileReplaced can tell when another file now sits at the
    // same path. If stat fails they stay 0 and that check is off.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        c->m_device = quint64(st.st_dev);
        c->m_inode = quint64(st.st_ino);
    }
    // A year of ten thousand works is a few megabytes: keep it in memory once read. Only speed hangs on
    // these, so a refusal changes nothing the caller must know.
    (void)c->exec(QStringLiteral("PRAGMA cache_size=-32768"));
    (void)c->exec(QStringLiteral("PRAGMA mmap_size=268435456"));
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
    return open(file, error);
}

// Calling this again does nothing, because m_db is null after the first call. The order matters:
// users are told first, then an open transaction is rolled back, then leftover statements are
// finalized, and only then is the handle closed.
void Connection::close() {
    if (!m_db)
        return;
    // Users finalize their statements; they must not detach while we walk the list.
    const std::vector<ConnectionUser*> users = std::move(m_users);
    // The vector is cleared after the move, so m_users is certainly empty before any callback
    // runs.
    m_users.clear();
    for (ConnectionUser* user : users)
        user->connectionClosing();
    // One ROLLBACK of the outer transaction undoes every level of nesting at once.
    if (m_depth > 0) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_depth = 0;
    }
    // Whatever statement is still prepared would keep the file open: none may outlive the connection.
    while (sqlite3_stmt* stmt = sqlite3_next_stmt(m_db, nullptr))
        sqlite3_finalize(stmt);
    sqlite3_close(m_db);
    m_db = nullptr;
}

// SQLite's busy handler: returning 1 retries and returning 0 gives up with SQLITE_BUSY. The clock
// starts at attempt 0, the wait is announced once after 300 ms, and it ends past m_busyTimeoutMs.
// Sleeps last 5 ms for the first ten attempts and 25 ms after that, so a 1000 ms timeout takes
// about 10 short sleeps and 38 long ones.
int Connection::onBusy(void* self, int attempt) {
    auto* c = static_cast<Connection*>(self);
    if (attempt == 0)
        c->m_waitingSince.start();
    const qint64 waited = c->m_waitingSince.elapsed();
    if (waited >= c->m_busyTimeoutMs) {
        c->waitOver();
        return 0;
    }
    if (waited >= 300 && !c->m_waitAnnounced) {
        c->m_waitAnnounced = true;
        if (c->m_waitNotice)
            c->m_waitNotice(true);
    }
    sqlite3_sleep(attempt < 10 ? 5 : 25);
    return 1;
}

// Sends m_waitNotice(false) only when true was sent before, so the notices always come in pairs.
// Every stepping path calls this once stepping stops.
void Connection::waitOver() {
    if (!m_waitAnnounced)
        return;
    m_waitAnnounced = false;
    if (m_waitNotice)
        m_waitNotice(false);
}

// Duplicates are ignored, so each user is told only once when the connection closes.
void Connection::attach(ConnectionUser* user) {
    if (std::find(m_users.begin(), m_users.end(), user) == m_users.end())
        m_users.push_back(user);
}

void Connection::detach(ConnectionUser* user) {
    m_users.erase(std::remove(m_users.begin(), m_users.end(), user), m_users.end());
}

// Generic SQLITE_ERROR failures are also logged together with the flattened statement text; other
// codes produce only the user message.
QString Connection::prepareFailure(int code, const QString& sql) const {
    const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
    if ((code & 0xff) == SQLITE_ERROR)
        qWarning().noquote() << kSqlFaultWarning << detail << "in" << sql.simplified();
    return describeFailure(code, detail);
}

// True when the path no longer names the file that was opened: the file is gone, or it has another
// device or inode. False when nothing was recorded at open.
bool Connection::fileReplaced() const {
    if (!m_db || m_inode == 0)
        return false;
    struct stat st;
    if (::stat(QFile::encodeName(m_file).constData(), &st) != 0)
        return true;
    return quint64(st.st_dev) != m_device || quint64(st.st_ino) != m_inode;
}

// Builds the user message: a sentence chosen by the primary code in the low byte, then the native
// file path, then SQLite's detail when there is one.
QString Connection::describeFailure(int code, const QString& detail) const {
    const QString archive = archiveOf(m_file);
    QString sentence;
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        sentence =
            archive + QStringLiteral(" è occupato da un altro programma e non si è liberato in tempo.");
        break;
    case SQLITE_CORRUPT:
        sentence = archive + QStringLiteral(" è danneggiato.");
        break;
    case SQLITE_NOTADB:
        sentence = archive + QStringLiteral(" non è un archivio di Tolv o è danneggiato.");
        break;
    case SQLITE_CANTOPEN:
        sentence = archive + QStringLiteral(" non si può aprire.");
        break;
    case SQLITE_READONLY:
        // SQLite refuses to write into a file whose folder a restore has replaced.
        if ((m_db && sqlite3_extended_errcode(m_db) == SQLITE_READONLY_DBMOVED) || fileReplaced())
            sentence = archive + QStringLiteral(" è stato sostituito da un ripristino e va aperto di nuovo: "
                                                "la modifica non è stata salvata. L'anno sarà riaperto "
                                                "alla prossima operazione.");
        else
            sentence = archive + QStringLiteral(" è di sola lettura: le modifiche non si possono salvare.");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        sentence = archive + QStringLiteral(": accesso negato.");
        break;
    case SQLITE_FULL:
        // The archive phrase is lowercased at its first letter, so "L'archivio" reads "l'archivio"
        // in the middle of the sentence.
        sentence = QStringLiteral("Il disco è pieno: ") + archive.at(0).toLower() + archive.mid(1) +
                   QStringLiteral(" non si può scrivere.");
        break;
    case SQLITE_IOERR:
        sentence = archive + QStringLiteral(": errore di lettura o scrittura sul disco.");
        break;
    default:
        sentence = archive + QStringLiteral(": operazione non riuscita.");
        break;
    }
    QString text = sentence + QStringLiteral("\nFile: ") + QDir::toNativeSeparators(m_file);
    if (!detail.isEmpty())
        text += QStringLiteral("\nDettaglio: ") + detail;
    return text;
}

// Describes the handle's most recent error, so it must be called before another call on the handle
// replaces that error.
QString Connection::lastFailure() const {
    return describeFailure(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
}

// Depth 0 opens the real transaction with BEGIN IMMEDIATE, which takes the write lock at once.
// Deeper levels become savepoints named after the depth before the call: the second begin makes
// tolv_1 and the third makes tolv_2. The depth grows only on success.
bool Connection::begin(QString* error) {
    const QString sql =
        m_depth == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT tolv_%1").arg(m_depth);
    if (!exec(sql, {}, error))
        return false;
    ++m_depth;
    return true;
}

// Depth 1 commits; depth n releases tolv_(n-1), the savepoint that begin created at depth n-1. On
// failure the depth stays unchanged.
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

// An inner level rolls back to its savepoint and then releases it, because ROLLBACK TO leaves the
// savepoint in place. The depth drops by one whatever SQLite answers.
void Connection::rollback() {
    if (m_depth == 0)
        return;
    // A rollback refused is one SQLite has already done itself (after a full disk or an I/O error):
    // nothing is left to undo.
    if (m_depth == 1) {
        (void)exec(QStringLiteral("ROLLBACK"));
    } else {
        const QString sp = QStringLiteral("tolv_%1").arg(m_depth - 1);
        (void)exec(QStringLiteral("ROLLBACK TO ") + sp);
        (void)exec(QStringLiteral("RELEASE ") + sp);
    }
    --m_depth;
}

bool Connection::exec(const QString& sql, const QVariantMap& params, QString* error, int* rowsAffected) {
    sqlite3_stmt* stmt = prepare(*this, sql, params, error);
    if (!stmt)
        return false;
    Finalizer f{stmt};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    // Closes an announced wait whether the step succeeded or not.
    waitOver();
    if (rc != SQLITE_DONE) {
        setError(error, lastFailure());
        return false;
    }
    if (rowsAffected)
        *rowsAffected = sqlite3_changes(m_db);
    return true;
}

// Returns the first column of the first row. An empty result and a failure both give an invalid
// QVariant; only error tells them apart.
QVariant Connection::scalar(const QString& sql, const QVariantMap& params, QString* error) {
    QVariantList row;
    if (!firstRow(sql, params, &row, error))
        return {};
    return row.value(0);
}

// A query with no row still succeeds, with an empty row; only a step error returns false.
bool Connection::firstRow(const QString& sql, const QVariantMap& params, QVariantList* row, QString* error) {
    row->clear();
    sqlite3_stmt* stmt = prepare(*this, sql, params, error);
    if (!stmt)
        return false;
    Finalizer f{stmt};
    const int rc = sqlite3_step(stmt);
    waitOver();
    if (rc == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            row->append(columnValue(stmt, i));
        return true;
    }
    if (rc != SQLITE_DONE) {
        setError(error, lastFailure());
        return false;
    }
    return true;
}

// An error partway through drops the rows already read, so out is either complete or empty.
bool Connection::rows(const QString& sql, const QVariantMap& params, QVector<QVariantList>* out,
                      QString* error) {
    out->clear();
    sqlite3_stmt* stmt = prepare(*this, sql, params, error);
    if (!stmt)
        return false;
    Finalizer f{stmt};
    const int columns = sqlite3_column_count(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(columnValue(stmt, i));
        out->append(std::move(row));
    }
    waitOver();
    if (rc != SQLITE_DONE) {
        out->clear();
        setError(error, lastFailure());
        return false;
    }
    return true;
}

// 0 when the connection is closed; otherwise the rowid of the last successful insert on this
// handle.
qint64 Connection::lastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

// The target path is bound as a parameter, so quotes in it need no escaping. SQLite refuses a
// target file that already holds data.
bool Connection::snapshotTo(const QString& targetFile, QString* error) {
    return exec(QStringLiteral("VACUUM INTO :target"), {{QStringLiteral("target"), targetFile}}, error);
}

// Copies the whole database into a new file with SQLite's backup API. The target runs with
// journaling and syncing off, all pages are copied in one step (-1), and the file is removed again
// on any failure.
bool Connection::backupTo(const QString& targetFile, QString* error) {
    if (!m_db) {
        setError(error, describeFailure(SQLITE_MISUSE, QStringLiteral("connessione chiusa")));
        return false;
    }
    // As VACUUM INTO: the copy goes into a new file only.
    if (QFileInfo::exists(targetFile)) {
        setError(error, QStringLiteral("Il file esiste già: %1").arg(targetFile));
        return false;
    }
    sqlite3* target = nullptr;
    int rc = sqlite3_open_v2(targetFile.toUtf8().constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString detail;
    // A new file nobody reads until it is whole: no journal, no waiting for the disk.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                          nullptr);
    if (rc == SQLITE_OK) {
        // One step under one read lock: the copy is the database as it was at one moment.
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", m_db, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            // When the step reached SQLITE_DONE, finish's code becomes the result. When the step
            // failed it keeps its own code, and finish still runs to release the backup.
            rc = rc == SQLITE_DONE ? finished : rc;
        } else {
            rc = sqlite3_errcode(target);
        }
    }
    if (rc != SQLITE_OK)
        detail = QString::fromUtf8(target ? sqlite3_errmsg(target) : sqlite3_errstr(rc));
    // The target is closed before the file is removed, so nothing holds the file open.
    sqlite3_close(target);
    if (rc != SQLITE_OK) {
        QFile::remove(targetFile);
        setError(error, copyFailure(rc).value_or(describeFailure(rc, detail)));
        return false;
    }
    return true;
}

// Returns a copy-specific message for failures writing the new file, and nullopt to fall back to
// the general archive message. Read errors are ruled out first because they come from the year
// being copied.
std::optional<QString> Connection::copyFailure(int code) {
    // The database copied from is only read: a disk that is full or refuses a write fails the copy, and the
    // message must not send the user looking at the year.
    if (code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ)
        return std::nullopt;
    const QString copy = QStringLiteral("la copia del database non si può scrivere.");
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("Il disco è pieno: ") + copy;
    case SQLITE_IOERR:
        return QStringLiteral("Errore di scrittura sul disco: ") + copy;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("Accesso negato: ") + copy;
    default:
        return std::nullopt;
    }
}

// --- transaction ---------------------------------------------------------------------------------------

Transaction::Transaction(Connection& connection) : m_connection(connection) {
    // A failed begin leaves m_active false with the reason in m_error; commit then returns false
    // and the destructor does nothing.
    m_active = m_connection.begin(&m_error);
}

// Leaving the scope without a commit undoes this level only.
Transaction::~Transaction() {
    if (m_active)
        m_connection.rollback();
}

// A commit that SQLite refuses is rolled back here, so after false this level is gone either way
// and only m_error remains to read.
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

// --- statement -----------------------------------------------------------------------------------------

Statement::Statement(Connection& connection, const QString& sql) : m_connection(&connection) {
    // Prepared once with nothing bound. A failure leaves m_stmt null and m_error set, and such a
    // statement is never attached.
    m_stmt = prepare(connection, sql, {}, &m_error);
    if (m_stmt)
        connection.attach(this);
}

// Only an attached statement detaches. After connectionClosing, m_stmt is null and the connection
// is no longer touched.
Statement::~Statement() {
    if (m_stmt) {
        m_connection->detach(this);
        sqlite3_finalize(m_stmt);
    }
}

// Called from Connection::close; from then on exec and next report the closed archive.
void Statement::connectionClosing() {
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_error = closedText();
}

bool Statement::fail(const QString& detail) {
    m_error = detail;
    return false;
}

// Positions here count from 0 and SQLite's from 1: bind(0, v) fills parameter 1.
void Statement::bind(int position, const QVariant& value) {
    if (m_stmt)
        bindValue(m_stmt, position + 1, value);
}

// A name the statement does not have is ignored.
void Statement::bind(const QString& name, const QVariant& value) {
    if (!m_stmt)
        return;
    const int at = sqlite3_bind_parameter_index(m_stmt, (u':' + name).toUtf8().constData());
    if (at > 0)
        bindValue(m_stmt, at, value);
}

// Runs the statement to completion with the values bound so far, resetting before and after so it
// can be repeated. Bindings survive a reset, so only changed values need binding again. Any
// row-by-row pass through next is abandoned.
bool Statement::exec() {
    if (!m_stmt)
        return fail(m_error.isEmpty() ? closedText() : m_error);
    sqlite3_reset(m_stmt);
    m_stepping = false;
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    m_connection->waitOver();
    const QString detail =
        rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_connection->handle()));
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        return fail(m_connection->describeFailure(rc, detail));
    return true;
}

// Steps one row per call. The first call after the end, or after exec, resets and starts again
// from the top. It returns false both at the end and on an error; only an error sets m_error.
bool Statement::next() {
    if (!m_stmt)
        return false;
    if (!m_stepping) {
        sqlite3_reset(m_stmt);
        m_stepping = true;
    }
    const int rc = sqlite3_step(m_stmt);
    m_connection->waitOver();
    if (rc == SQLITE_ROW)
        return true;
    m_stepping = false;
    const QString detail =
        rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_connection->handle()));
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE)
        fail(m_connection->describeFailure(rc, detail));
    return false;
}

QStringList Statement::columnNames() const {
    QStringList names;
    if (m_stmt)
        for (int i = 0; i < sqlite3_column_count(m_stmt); ++i)
            names.append(QString::fromUtf8(sqlite3_column_name(m_stmt, i)));
    return names;
}

// A value exists only while a row is current, after a next that returned true; otherwise the
// result is an invalid QVariant.
QVariant Statement::value(int column) const {
    return m_stmt && m_stepping ? columnValue(m_stmt, column) : QVariant();
}

} // namespace data
