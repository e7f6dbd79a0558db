#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>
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

// The mark in the name of every temporary file and folder the programs make: no person types it, so a
// clean-up removes what carries it and nothing else.
inline constexpr QLatin1StringView kOwnMark("~tolv~");
bool hasOwnMark(const QString& fileName);

// A name beside `near`, in the same folder, that nothing has yet: ".<name of near>~tolv~<8 hex digits>".
QString ownTempPath(const QString& near);

// A fresh empty folder beside `near` (same file system, so it can be renamed into place), named as
// ownTempPath.
[[nodiscard]] QString makeSiblingTempFolder(const QString& near, QString* error);

// Removes every file and folder directly in `folder` whose name carries the mark; returns them.
QStringList removeOwnTemporaries(const QString& folder);

// Whether a folder is sound: what it should be and whole (a year folder with its database). Unset, any
// real folder counts.
using FolderCheck = std::function<bool(const QString& path)>;

// Replaces a folder with one made beside it, so that a kill between any two steps loses nothing: the next
// start finishes or undoes the replacement (finishInterruptedReplacements). The work folder, beside the
// target and named as ownTempPath, holds the new content in content() while it is made and checked; swapIn
// marks it checked ("pronto") and moves it into place, the old folder moving first into the work folder
// ("vecchio", dropped at the end) or to <target>_copia, whose earlier content moves into the work folder
// ("copia") until the new folder is in place.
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
    QString m_work;
    QString m_content;
    QString m_error;
    bool m_done = false; // swapped in, or stopped as by a kill: nothing is to be cleared
};

// At start: finishes or undoes what a replacement in `parent` left when it was stopped, and clears its work
// folders. A target missing is given its checked new content, or else its old folder back; the copy kept
// before comes back when nothing took its place; a work folder goes only when every folder it still holds
// stands, sound, at its place (so it is never removed while the year it belongs to is missing). Returns
// the work folders removed.
QStringList finishInterruptedReplacements(const QString& parent, const FolderCheck& sound = {});

} // namespace platform
