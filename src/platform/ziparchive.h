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

// Writes the archive. libzip builds it in a temporary file beside zipFile and renames it into place once
// whole, so a failure or a cancel leaves the previous file (if any) as it was and nothing else behind.
bool writeZip(const QString& zipFile, const QList<ZipEntry>& entries, QString* error,
              const ByteProgress& progress = {});

// Whether a name may be extracted: relative, '/' between folders, no "." or ".." step, no backslash, no
// colon, no control character.
bool isSafeEntryName(const QString& name);

// The names in an archive. Fails on an archive that cannot be read or holds an unsafe name.
bool listZip(const QString& zipFile, QStringList* names, QString* error);

// Extracts every entry into targetFolder (made when missing), folders included, overwriting files of the
// same name; every entry's checksum is verified. An archive with an unsafe name is refused before
// anything is written. A failure may leave part of the archive behind: extract into a folder of its own
// and move it into place only when this succeeds.
bool extractZip(const QString& zipFile, const QString& targetFolder, QString* error,
                const ByteProgress& progress = {});

} // namespace platform
