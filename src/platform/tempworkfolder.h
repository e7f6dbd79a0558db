#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace platform {

// A folder of the programs' own among the system's temporary files, for one work that writes there: a PDF
// printer's job until the user saves it ("stampa~tolv~XXXXXX"), a Word document being converted
// ("word~tolv~XXXXXX"; the converter's profile and its output). The program holds the folder's lock file,
// job.lock, while it works there; the folder goes, with what it holds, with this object. One left by a
// program that was killed is removed by the next start (removeLeftoverWorkFolders).
class TempWorkFolder {
public:
    enum class Kind { PrintJob, WordConversion };

    explicit TempWorkFolder(Kind kind);
    TempWorkFolder(const TempWorkFolder&) = delete;
    TempWorkFolder& operator=(const TempWorkFolder&) = delete;

    // False when the folder could not be made or locked: nothing is to be written there.
    bool isValid() const { return m_valid; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QLockFile m_lock; // released before m_dir removes the folder
    bool m_valid = false;
};

// Removes from `tempFolder` the work folders whose program is gone, recognised by their exact name and a
// lock nobody holds, and nothing else (a link so named, a folder without its lock, which is one being made
// now); returns them.
QStringList removeLeftoverWorkFolders(const QString& tempFolder);

} // namespace platform
