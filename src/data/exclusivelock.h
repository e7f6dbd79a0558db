#pragma once

#include <QString>

struct sqlite3;

namespace data {

// Holds a year's database against every other program while its folder is moved or replaced: taken before
// the first rename, kept until the swap is done, so no program is left writing into a file that is going
// away. Released when it goes.
class ExclusiveLock {
public:
    ExclusiveLock() = default;
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    // Takes the lock on `file`, waiting up to `waitMs` for a program that is writing. False, with
    // *error ("L'archivio dell'anno 2027 è in uso da un altro programma: chiudilo e riprova"), when another
    // program keeps it. A missing file, or one that is no database, has nothing to protect: true, and
    // nothing is held.
    [[nodiscard]] bool take(const QString& file, QString* error, int waitMs = 1000);
    bool held() const { return m_db != nullptr; }
    void release();

private:
    sqlite3* m_db = nullptr;
};

} // namespace data
