#pragma once

#include <QString>
#include <functional>

namespace platform {

// Called for each file before it is copied: (files done, files in all, relative path). Returning false
// cancels the copy.
using CopyProgress = std::function<bool(int done, int total, const QString& relativePath)>;
// Decides whether a file (path relative to the source folder) is copied.
using CopyFilter = std::function<bool(const QString& relativePath)>;

// Copies a folder with its subfolders into target (created; files already there are overwritten).
[[nodiscard]] bool copyFolder(const QString& source, const QString& target, QString* error,
                              const CopyFilter& include = {}, const CopyProgress& progress = {});

// What a system error (an errno value) means for a file, in Italian: "il disco è pieno", "accesso negato"...
QString systemReason(int code);

// Removes a folder and everything below it. A missing folder is not an error.
[[nodiscard]] bool removeFolder(const QString& path, QString* error = nullptr);

// A fresh empty folder beside `near` (same file system, so it can be renamed into place).
[[nodiscard]] QString makeSiblingTempFolder(const QString& near, QString* error);

// Whether a folder is sound: what it should be and whole (a year folder with its database). Unset, any
// real folder counts.
using FolderCheck = std::function<bool(const QString& path)>;

// Removes what a replacement of a folder in `parent` left behind when it was killed half-way: the
// staging folders (".<name>.tmp-<8 hex digits>") and the folders moved aside (<name>.old-<17 digits>),
// and nothing else. A folder moved aside may be the only copy left: when nothing stands at <name>
// (killed between the two renames of a swap) it is renamed back, the newest when there are several;
// otherwise it goes only when <name> is a sound folder (`sound`), so a plain file, a link or a broken
// folder in the way never costs the copy. Returns the folders removed.
QStringList removeStaleSwapFolders(const QString& parent, const FolderCheck& sound = {});

// Puts `staged` where `target` is, atomically per rename: the old target (if any) is moved aside first
// and put back when the second rename fails. On success the old content is in *previous (empty when
// there was none); the caller removes or keeps it.
[[nodiscard]] bool swapFolderIn(const QString& staged, const QString& target, QString* previous,
                                QString* error);

// As swapFolderIn, keeping the old target as `copy` (a copy there before is replaced): a restore keeps
// the year it replaces as data/<year>_copia. Any failure puts every folder back as it was.
[[nodiscard]] bool swapFolderInKeepingCopy(const QString& staged, const QString& target, const QString& copy,
                                           QString* error);

} // namespace platform
