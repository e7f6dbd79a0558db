/*
 * Creates, fills and checks the SQLite database of a programme year. createYearDatabase makes the
 * folder and the file and creates every catalogue table and index in one transaction. It then
 * loads the bundled lookup tables from tab-separated resource files through loadLookupData, and
 * deletes the file if any step fails. checkIntegrity runs SQLite's integrity check directly on the
 * connection handle and turns its result into a message. isYearFolder recognises a folder that
 * already holds a year database.
 */
#include "data/yeardatabase.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

// Q_INIT_RESOURCE has to be used outside any namespace; the lookup files live in this static library.
static void initLookupResources() {
    // Registers the lookup resources. It is called before each read so the ":/lookup" paths
    // resolve although they live in a static library.
    Q_INIT_RESOURCE(lookup);
}

namespace data {

namespace {
// Only these tables are filled from resource files. Each name must be a catalogue table, because
// findTable's result is dereferenced directly.
const char* const kLookupTables[] = {"Settori", "SubSettori", "Categorie", "RiepilogoScheda1"};
}

LookupRows readLookupFile(const QString& table, QString* error) {
    initLookupResources();
    LookupRows out;
    QFile f(QStringLiteral(":/lookup/%1.tsv").arg(table));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Dati di base mancanti: %1").arg(table);
        return out;
    }
    // The first non-empty line not starting with '#' is the header of field names, and every later
    // one is a row. A trailing '\r' is removed, so files with Windows line ends read the same. A
    // missing or empty file leaves fields empty, which the caller treats as failure.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cells = line.split(u'\t');
        if (out.fields.isEmpty())
            out.fields = cells;
        else
            out.rows.append(cells);
    }
    return out;
}

bool loadLookupData(Connection& connection, QString* error) {
    // All four tables are inserted in one transaction, committed only after the last row.
    Transaction tx(connection);
    if (!tx.ok()) {
        if (error)
            *error = tx.error();
        return false;
    }
    for (const char* name : kLookupTables) {
        const TableDef* table = findTable(QString::fromLatin1(name));
        const LookupRows data = readLookupFile(table->name, error);
        if (data.fields.isEmpty())
            return false;
        QStringList columns, params;
        for (int i = 0; i < data.fields.size(); ++i) {
            // Header names are matched to the catalogue without regard to case, and the
            // catalogue's spelling is written into the INSERT. An unknown header stops the load.
            const FieldDef* def = table->field(data.fields[i]);
            if (!def) {
                if (error)
                    *error = QStringLiteral("%1: campo sconosciuto %2").arg(table->name, data.fields[i]);
                return false;
            }
            columns.append(u'"' + def->name + u'"');
            params.append(QStringLiteral(":c%1").arg(i));
        }
        // For Settori with the header Id_Settore and Denominazione, this builds INSERT INTO
        // "Settori" ("Id_Settore", "Denominazione") VALUES (:c0, :c1).
        const QString sql = QStringLiteral("INSERT INTO \"") + table->name + QStringLiteral("\" (") +
                            columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                            params.join(QStringLiteral(", ")) + u')';
        for (const QStringList& row : data.rows) {
            QVariantMap values;
            for (int i = 0; i < data.fields.size(); ++i) {
                QVariant v;
                // Each cell is converted according to its field's type. In a short row, value()
                // reads the missing cells as empty strings.
                if (!Query::normalize(*table->field(data.fields[i]), row.value(i), &v)) {
                    if (error)
                        *error = QStringLiteral("%1: valore non valido '%2'").arg(table->name, row.value(i));
                    return false;
                }
                if (v.metaType().id() == QMetaType::QDate)
                    v = v.toDate().toString(Qt::ISODate);
                values.insert(QStringLiteral("c%1").arg(i), v);
            }
            if (!connection.exec(sql, values, error))
                return false;
        }
    }
    if (!tx.commit()) {
        if (error)
            *error = tx.error();
        return false;
    }
    return true;
}

namespace {
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}
} // namespace

bool checkIntegrity(Connection& connection, QString* error) {
    sqlite3* db = connection.handle();
    if (!db) {
        setError(error, QStringLiteral("L'archivio non è aperto"));
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    QStringList problems;
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            problems.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    // Stepping must end in SQLITE_DONE. A failed prepare or a step error takes the connection's
    // error code instead.
    const int failure = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    // Runs on every path before any return. sqlite3_finalize accepts the null statement left by a
    // failed prepare.
    sqlite3_finalize(stmt);
    connection.waitOver();
    if (failure != SQLITE_OK) {
        switch (failure) {
        case SQLITE_NOTADB:
            setError(error, QStringLiteral("il file non è un database"));
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            setError(error, QStringLiteral("il database è occupato da un altro programma"));
            break;
        default:
            setError(error, QStringLiteral("il database è danneggiato e non si può controllare"));
            break;
        }
        return false;
    }
    if (problems == QStringList{QStringLiteral("ok")})
        return true;
    // SQLite's lines name the indexes out of step with their tables ("row 3 missing from index X").
    static const QRegularExpression index(QStringLiteral("\\bindex (\\S+)"));
    QStringList indexes;
    for (const QString& line : problems) {
        const QRegularExpressionMatch m = index.match(line);
        // Each index is listed once even when several lines report it. For example, two lines
        // about index Progetti_PrioGen give one name.
        if (m.hasMatch() && !indexes.contains(m.captured(1)))
            indexes.append(m.captured(1));
    }
    setError(error,
             indexes.isEmpty()
                 ? QStringLiteral("il database è danneggiato")
                 : QStringLiteral("il database è danneggiato: l'indice %1 non corrisponde alla sua tabella")
                       .arg(indexes.join(QStringLiteral(", "))));
    return false;
}

bool isYearFolder(const QString& folder) {
    const QFileInfo info(folder);
    // A symbolic link is rejected even when it points to a valid year folder.
    return info.isDir() && !info.isSymLink() && QFileInfo(databaseFileIn(folder)).isFile();
}

bool createYearDatabase(const QString& folder, QString* error) {
    const QString file = databaseFileIn(folder);
    // An existing database file is never overwritten.
    if (QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("L'archivio esiste già: %1").arg(file);
        return false;
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Impossibile creare la cartella %1").arg(folder);
        return false;
    }
    bool ok = false;
    {
        auto c = Connection::create(file, error);
        if (!c)
            return false;
        ok = [&] {
            Transaction tx(*c);
            for (const TableDef& t : yearTables())
                if (!c->exec(createTableSql(t), {}, error))
                    return false;
            for (const QString& index : yearIndexesSql())
                if (!c->exec(index, {}, error))
                    return false;
            if (!tx.commit()) {
                if (error)
                    *error = tx.error();
                return false;
            }
            // The lookup data loads after the table transaction has committed, in a transaction of
            // its own.
            return loadLookupData(*c, error);
        }();
    }
    if (!ok)
        QFile::remove(file);
    return ok;
}

} // namespace data
