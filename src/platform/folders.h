#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;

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

// The mark in the name of every temporary file and folder the programs make: no person types it, so a
// clean-up removes what carries it and nothing else.
inline constexpr QLatin1StringView kOwnMark("~tolv~");
// Whether a name has the exact shape of the programs' temporary names: "." + a name + the mark + its eight
// hex digits (ownTempPath), with at most the zip library's ".XXXXXX" after them (the file it writes an
// archive into). "relazione~tolv~giugno.txt" or "archivi~tolv~2025" are a person's.
bool isOwnTempName(const QString& fileName);

// A name beside `near`, in the same folder, that nothing has yet: ".<name of near>~tolv~<8 hex digits>".
QString ownTempPath(const QString& near);

// A fresh empty folder beside `near` (same file system, so it can be renamed into place), named as
// ownTempPath.
[[nodiscard]] QString makeSiblingTempFolder(const QString& near, QString* error);

// Removes every file and folder directly in `folder` whose name has the shape of the programs' temporary
// names (isOwnTempName); returns them.
QStringList removeOwnTemporaries(const QString& folder);

// Writes to the disk what a folder holds, every file and folder below it, and the folder's own list of
// names, so that a power cut after a rename never finds it empty or short.
[[nodiscard]] bool flushTree(const QString& folder, QString* error);
// Writes folders' lists of names to the disk (after a name in them was made, renamed or removed).
[[nodiscard]] bool flushFolders(const QStringList& folders, QString* error);

// How long a work waits for the programs' work in a folder (FolderLock) before it gives up.
inline constexpr int kWaitForFolderMs = 5000;
// How long a program's start waits for it before it leaves that folder to a later start.
inline constexpr int kWaitAtStartMs = 2000;

// The work of the programs in one folder, one at a time: whoever makes a work folder there holds it until
// that folder is done with (a replacement, a backup's snapshot of a year), and the completion at start
// (finishInterruptedReplacements) holds it while it settles them, so that a program that starts never
// settles what another one is still making, and two that start together never both work there. A lock file
// in the folder, carrying the mark; one whose program has died is taken over.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False, with *error, when another program keeps it longer than waitMs or it cannot be made.
    [[nodiscard]] bool take(int waitMs, QString* error);
    bool held() const { return m_held; }
    void release();

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

// Whether a folder is sound: what it should be and whole (a year folder with its database). Unset, any
// real folder counts.
using FolderCheck = std::function<bool(const QString& path)>;

// Replaces a folder with one made beside it, so that a kill between any two steps loses nothing: the next
// start finishes or undoes the replacement (finishInterruptedReplacements). The work folder, beside the
// target and named as ownTempPath, holds the new content in content() while it is made and checked; swapIn
// marks it checked ("pronto") and moves it into place, the old folder moving first into the work folder
// ("vecchio", dropped at the end) or to <target>_copia, whose earlier content moves into the work folder
// ("copia") until the new folder is in place. The new content is written to the disk before the first
// rename and each rename before the next, so a power cut finds every step whole. The target's folder is
// held (FolderLock) from the making of the work folder until the replacement is done with.
class FolderReplacement {
public:
    enum class Old { Drop, KeepAsCopy };
    // Called after each rename of swapIn with its number, from 1; false stops the swap there as a kill
    // would, leaving every folder as it is at that moment (how a power cut is reproduced).
    using StepHook = std::function<bool(int step)>;

    // `sound` says whether a folder at the target's or the copy's place is whole (see FolderCheck).
    explicit FolderReplacement(const QString& target, const FolderCheck& sound = {});
    // A replacement not swapped in goes, with what was made for it.
    ~FolderReplacement();
    FolderReplacement(const FolderReplacement&) = delete;
    FolderReplacement& operator=(const FolderReplacement&) = delete;

    // False, with the reason, when the work folder could not be made.
    bool valid() const { return !m_work.isEmpty(); }
    const QString& error() const { return m_error; }
    // Where the new content is made (an empty folder at first).
    const QString& content() const { return m_content; }

    // Puts the checked content in the target's place. On a failure every folder is put back as it was.
    [[nodiscard]] bool swapIn(Old old, QString* error, const StepHook& afterStep = {});

    // Where a replacement keeping a copy keeps it: data/2026 -> data/2026_copia.
    static QString copyOf(const QString& target);

private:
    QString m_target;
    FolderCheck m_sound;
    FolderLock m_lock;
    QString m_work;
    QString m_content;
    QString m_error;
    bool m_done = false; // swapped in, or stopped as by a kill: nothing is to be cleared
};

// What the completion at start did in a folder.
struct InterruptedWork {
    // A work folder kept because what it holds belongs at a place that is missing or not sound: it may be
    // the only copy of what stood there. The start says where it is.
    struct Kept {
        QString place; // the folder it belongs to: data/2026
        QString work;  // the work folder: data/.2026~tolv~0123abcd
    };
    QStringList removed; // the work folders done with
    QList<Kept> kept;
    bool busy = false; // another program was working in the folder: nothing was touched
};

// At start: finishes or undoes what a replacement in `parent` left when it was stopped, and clears its work
// folders (and those of the other works that make them there, a backup's snapshot of a year). A target
// missing is given its checked new content, or else its old folder back; the copy kept before comes back
// when nothing took its place; a work folder goes only when everything it still holds belongs to a place
// where a sound folder stands (so it is never removed while the year it belongs to is missing). Holds the
// folder's FolderLock while it works, waiting up to `waitMs` for a program working there.
InterruptedWork finishInterruptedReplacements(const QString& parent, const FolderCheck& sound = {},
                                              int waitMs = kWaitAtStartMs);

} // namespace platform
