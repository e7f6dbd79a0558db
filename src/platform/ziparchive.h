#pragma once

#include "platform/byteprogress.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Zip archives (libzip, deflate): the backups of a year and of the maps. Names inside an archive are
// relative paths with '/' between folders; a name ending in '/' is a folder.

struct ZipEntry {
    QString name;   // name inside the archive
    QString source; // file on disk; empty for a folder entry
};

// Every file and folder below `folder`, named relative to it and sorted by name (a folder comes before
// what it holds). `include` decides on each relative path (folders end in '/'); unset, all are taken.
QList<ZipEntry> folderEntries(const QString& folder, const std::function<bool(const QString&)>& include = {});

// Writes the archive: built beside zipFile under a name carrying the programs' own mark (ownTempPath) and
// renamed into place once whole, so a failure or a cancel leaves the previous file (if any) as it was and
// nothing else behind, and a kill leaves only names the next start clears.
[[nodiscard]] bool writeZip(const QString& zipFile, const QList<ZipEntry>& entries, QString* error,
                            const ByteProgress& progress = {});

// Whether a name may be extracted: relative, '/' between folders, no "." or ".." step, no backslash, no
// colon, no control character, no step longer than a file system takes (255 bytes).
bool isSafeEntryName(const QString& name);

// The names in an archive. Fails on an archive that cannot be read or holds an unsafe name, saying so in
// Italian and naming the archive by `shownName` (its file name when empty).
[[nodiscard]] bool listZip(const QString& zipFile, QStringList* names, QString* error,
                           const QString& shownName = {});

// Reads every entry of the archive through and checks its size and checksum, writing nothing: whether a
// file (a download) is a whole archive. *error says what is wrong, in Italian, naming the archive's file.
// `shownName` is the name the messages give the archive (a download is checked before it has its own).
[[nodiscard]] bool verifyZip(const QString& zipFile, const QString& shownName, QString* error,
                             const ByteProgress& progress = {});

// Extracts every entry into targetFolder (made when missing), folders included, overwriting files of the
// same name; every entry's checksum is verified. An archive with an unsafe name, or whose contents would
// not fit in the free space of the disk, is refused before anything is written. A failure may leave part
// of the archive behind: extract into a folder of its own and move it into place only when this succeeds.
// Messages are in Italian and name the archive by `shownName` (its file name when empty) and its entries by
// their own names.
[[nodiscard]] bool extractZip(const QString& zipFile, const QString& targetFolder, QString* error,
                              const ByteProgress& progress = {}, const QString& shownName = {});

} // namespace platform
