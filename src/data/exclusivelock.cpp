/*
 * Holds a year's database against other programs through its own SQLite handle, kept inside a
 * BEGIN EXCLUSIVE transaction; take() drops any earlier hold first, and release() ends the
 * transaction and closes the handle.
 */
#include "data/exclusivelock.h"

#include "data/connection.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace data {

ExclusiveLock::~ExclusiveLock() {
    release();
}

bool ExclusiveLock::take(const QString& file, QString* error, int waitMs) {
    release();
    if (!QFileInfo::exists(file))
        return true;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        // The busy time-out makes BEGIN EXCLUSIVE wait up to waitMs for a writer before it gives
        // up.
        sqlite3_busy_timeout(db, waitMs);
        rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        m_db = db;
        return true;
    }
    // Closed on every failure, including a failed open.
    sqlite3_close(db);
    // The low byte is the primary result code, so extended busy and locked codes count as busy
    // too.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        if (error)
            *error = archiveOf(file) + QStringLiteral(" è in uso da un altro programma: chiudilo e riprova");
        return false;
    }
    // A file no program can open as a database is not in use as one.
    return true;
}

void ExclusiveLock::release() {
    if (!m_db)
        return;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
    m_db = nullptr;
}

} // namespace data
