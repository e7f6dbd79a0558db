#include "platform/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}
// Something stands at the path: a file, a folder, or a link (even one to nothing).
bool present(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
} // namespace

bool copyFolder(const QString& source, const QString& target, QString* error, const CopyFilter& include,
                const CopyProgress& progress) {
    const QDir from(source);
    if (!from.exists()) {
        setError(error, QStringLiteral("Cartella inesistente: %1").arg(source));
        return false;
    }
    QStringList files;
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = from.relativeFilePath(it.next());
        if (!include || include(rel))
            files.append(rel);
    }
    files.sort();
    QDir to;
    if (!to.mkpath(target)) {
        setError(error, QStringLiteral("Impossibile creare la cartella %1").arg(target));
        return false;
    }
    // Empty subfolders are part of a year (Testo/, internet/images/ ...): make them all.
    QDirIterator dirs(source, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext()) {
        const QString rel = from.relativeFilePath(dirs.next());
        if (!to.mkpath(target + u'/' + rel)) {
            setError(error, QStringLiteral("Impossibile creare la cartella %1").arg(target + u'/' + rel));
            return false;
        }
    }
    for (int i = 0; i < files.size(); ++i) {
        const QString& rel = files[i];
        if (progress && !progress(i, int(files.size()), rel)) {
            setError(error, QStringLiteral("Copia annullata"));
            return false;
        }
        const QString dst = target + u'/' + rel;
        if (QFileInfo::exists(dst) && !QFile::remove(dst)) {
            setError(error, QStringLiteral("Impossibile sostituire %1").arg(dst));
            return false;
        }
        QFile in(source + u'/' + rel);
        if (!in.copy(dst)) {
            setError(error, QStringLiteral("Impossibile copiare %1: %2").arg(rel, in.errorString()));
            return false;
        }
    }
    if (progress)
        progress(int(files.size()), int(files.size()), QString());
    return true;
}

bool removeFolder(const QString& path, QString* error) {
    QDir dir(path);
    if (!dir.exists())
        return true;
    if (!dir.removeRecursively()) {
        setError(error, QStringLiteral("Impossibile cancellare la cartella %1").arg(path));
        return false;
    }
    return true;
}

namespace {

// ".<name>~tolv~<8 hex digits>", and ".XXXXXX" after it for the file the zip library writes an archive into:
// the name it was made beside is the first group.
const QRegularExpression& ownTempShape() {
    static const QRegularExpression shape(QStringLiteral("^\\.(.+)") + QRegularExpression::escape(kOwnMark) +
                                          QStringLiteral("[0-9a-f]{8}(\\.[0-9A-Za-z]{6})?$"));
    return shape;
}

// The lock file of FolderLock.
const QString kFolderLockName = QStringLiteral(".") + kOwnMark + QStringLiteral("lock");

} // namespace

bool isOwnTempName(const QString& fileName) {
    return ownTempShape().match(fileName).hasMatch();
}

QString ownTempPath(const QString& near) {
    const QFileInfo info(near);
    for (;;) {
        // Joined, never passed through arg() again: a folder may be named "Tolv 100%1".
        const QString candidate =
            info.absolutePath() + QStringLiteral("/.") + info.fileName() + kOwnMark +
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!present(candidate))
            return candidate;
    }
}

QString makeSiblingTempFolder(const QString& near, QString* error) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString candidate = ownTempPath(near);
        // mkdir, not mkpath: a folder another work made at the same moment is not taken over.
        if (QDir().mkdir(candidate))
            return candidate;
    }
    setError(error, QStringLiteral("Impossibile creare una cartella temporanea in %1")
                        .arg(QFileInfo(near).absolutePath()));
    return QString();
}

QStringList removeOwnTemporaries(const QString& folder) {
    QStringList removed;
    const QDir dir(folder);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!isOwnTempName(entry.fileName()))
            continue;
        const bool gone = entry.isDir() && !entry.isSymLink() ? removeFolder(entry.absoluteFilePath())
                                                              : QFile::remove(entry.absoluteFilePath());
        if (gone)
            removed.append(entry.absoluteFilePath());
    }
    return removed;
}

// --- writing to the disk -------------------------------------------------------------------------------

namespace {

struct ToFlush {
    QString path;
    bool folder;
};

// The system's error (errno) of writing one to the disk; 0 when it is written.
int flushPath(const ToFlush& item) {
    const int fd = ::open(QFile::encodeName(item.path).constData(),
                          O_RDONLY | O_CLOEXEC | (item.folder ? O_DIRECTORY : 0));
    int why = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fsync(fd) != 0)
            why = errno;
        ::close(fd);
    }
    return why;
}

// Several at a time: the file system then writes them together (one journal commit for many files)
// instead of one after the other. The first error met, 0 when all are written.
int flushAll(const std::vector<ToFlush>& items) {
    constexpr size_t kAtOnce = 8;
    if (items.size() <= 1)
        return items.empty() ? 0 : flushPath(items.front());
    std::atomic<size_t> next{0};
    std::atomic<int> firstError{0};
    const auto work = [&] {
        for (size_t i = next++; i < items.size(); i = next++) {
            int none = 0;
            if (const int why = flushPath(items[i]); why != 0)
                firstError.compare_exchange_strong(none, why);
        }
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(kAtOnce, items.size()); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    return firstError;
}

// What a failed flush says: the folder the clerk knows, and why.
bool flushFailed(int why, const QString& shown, QString* error) {
    setError(error, QStringLiteral("Impossibile scrivere sul disco la cartella %1: %2")
                        .arg(QDir::toNativeSeparators(shown), systemReason(why)));
    return false;
}

std::vector<ToFlush> treeOf(const QString& folder) {
    std::vector<ToFlush> items;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link is written with its folder; what it points to is not part of this folder.
        if (info.isSymLink() || !(info.isDir() || info.isFile()))
            continue;
        items.push_back({info.filePath(), info.isDir()});
    }
    items.push_back({folder, true});
    return items;
}

std::vector<ToFlush> foldersOf(const QStringList& folders) {
    std::vector<ToFlush> items;
    for (const QString& folder : folders)
        if (std::none_of(items.begin(), items.end(), [&](const ToFlush& i) { return i.path == folder; }))
            items.push_back({folder, true});
    return items;
}

} // namespace

bool flushTree(const QString& folder, QString* error) {
    const int why = flushAll(treeOf(folder));
    return why == 0 || flushFailed(why, folder, error);
}

bool flushFolders(const QStringList& folders, QString* error) {
    const int why = flushAll(foldersOf(folders));
    return why == 0 || flushFailed(why, folders.value(0), error);
}

// --- the programs' work in a folder, one at a time -----------------------------------------------------

FolderLock::FolderLock(const QString& folder) : m_folder(folder) {}

FolderLock::~FolderLock() {
    release();
}

bool FolderLock::take(int waitMs, QString* error) {
    if (m_held)
        return true;
    m_lock = std::make_unique<QLockFile>(m_folder + u'/' + kFolderLockName);
    m_lock->setStaleLockTime(0); // only a program that is gone leaves it stale, however long it works
    if (m_lock->tryLock(waitMs)) {
        m_held = true;
        return true;
    }
    const bool inUse = m_lock->error() == QLockFile::LockFailedError;
    m_lock.reset();
    setError(error, inUse
                        ? QStringLiteral("La cartella %1 è in uso da un altro programma di Tolv: riprova tra "
                                         "poco")
                              .arg(QDir::toNativeSeparators(m_folder))
                        : QStringLiteral("Impossibile scrivere nella cartella %1")
                              .arg(QDir::toNativeSeparators(m_folder)));
    return false;
}

void FolderLock::release() {
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    m_held = false;
}

// --- replacing a folder --------------------------------------------------------------------------------

namespace {

// The parts of a work folder: the content while it is made, once checked, and what steps out of the way.
const QString kMaking = QStringLiteral("nuovo");
const QString kReady = QStringLiteral("pronto");
const QString kOld = QStringLiteral("vecchio");
const QString kEarlierCopy = QStringLiteral("copia");

bool isSound(const QString& path, const FolderCheck& sound) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && (!sound || sound(path));
}

// What settle did with a work folder: removed it, or kept it for a place that is missing or not sound
// (`keptFor`); neither when it could not go now (the next start tries again).
struct Settled {
    bool removed = false;
    QString keptFor;
};

// Puts every folder a work folder holds back at its place when nothing stands there, the checked new
// content first, then removes the work folder unless what it still holds is the only copy of something:
// the copy kept before belongs at the copy's place, anything else (the old or the new folder, a backup's
// snapshot of a year) at the target's; only the content being made, never checked, is nobody's only copy.
Settled settle(const QString& work, const QString& target, const FolderCheck& sound) {
    const QString copy = FolderReplacement::copyOf(target);
    bool moved = false;
    const auto home = [&](const QString& part, const QString& place) {
        // A failure keeps it here, and the work folder with it.
        if (QFileInfo(work + u'/' + part).isDir() && !present(place) &&
            QDir().rename(work + u'/' + part, place))
            moved = true;
    };
    home(kReady, target);
    home(kOld, target);
    home(kEarlierCopy, copy);
    // What came home is on the disk before the work folder goes.
    if (moved && flushAll(foldersOf({QFileInfo(target).absolutePath(), work})) != 0)
        return {};
    for (const QString& name :
         QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name == kMaking)
            continue;
        const QString& place = name == kEarlierCopy ? copy : target;
        if (!isSound(place, sound))
            return {false, place};
    }
    return {removeFolder(work), {}};
}

} // namespace

FolderReplacement::FolderReplacement(const QString& target, const FolderCheck& sound)
    : m_target(QFileInfo(target).absoluteFilePath()), m_sound(sound),
      m_lock(QFileInfo(m_target).absolutePath()) {
    if (!m_lock.take(kWaitForFolderMs, &m_error))
        return;
    m_work = makeSiblingTempFolder(m_target, &m_error);
    if (m_work.isEmpty()) {
        m_lock.release();
        return;
    }
    m_content = m_work + u'/' + kMaking;
    if (!QDir().mkdir(m_content)) {
        m_error = QStringLiteral("Impossibile creare la cartella %1").arg(m_content);
        (void)removeFolder(m_work); // empty: the next start clears it if this fails
        m_work.clear();
        m_lock.release();
    }
}

FolderReplacement::~FolderReplacement() {
    if (!m_done && !m_work.isEmpty())
        (void)settle(m_work, m_target, m_sound); // what cannot go now is cleared by the next start
}

QString FolderReplacement::copyOf(const QString& target) {
    return target + QStringLiteral("_copia");
}

bool FolderReplacement::swapIn(Old old, QString* error, const StepHook& afterStep) {
    if (m_work.isEmpty()) {
        setError(error, m_error);
        return false;
    }
    const QString parent = QFileInfo(m_target).absolutePath();
    // The new folder is on the disk, whole, before anything moves: after a power cut a year moved in never
    // holds empty or short files while the old one has been set aside.
    // Its messages name the folder replaced, never the work folder the clerk does not know.
    if (const int why = flushAll(treeOf(m_content)); why != 0)
        return flushFailed(why, m_target, error);
    if (const int why = flushAll(foldersOf({m_work, parent})); why != 0)
        return flushFailed(why, m_target, error);
    struct Rename {
        QString from, to;
    };
    QList<Rename> done;
    int step = 0;
    bool failed = false;
    // One rename, on the disk before the next one; false when it fails, or when the hook stops the swap
    // there.
    const auto move = [&](const QString& from, const QString& to, const QString& shown) {
        if (!QDir().rename(from, to)) {
            setError(error, QStringLiteral("Impossibile spostare la cartella %1: %2")
                                .arg(QDir::toNativeSeparators(shown), systemReason(errno)));
            failed = true;
            return false;
        }
        done.append({from, to});
        if (const int why =
                flushAll(foldersOf({QFileInfo(from).absolutePath(), QFileInfo(to).absolutePath()}));
            why != 0) {
            flushFailed(why, m_target, error);
            failed = true;
            return false;
        }
        if (afterStep && !afterStep(++step)) {
            m_done = true;
            setError(error, QStringLiteral("Sostituzione di %1 interrotta").arg(m_target));
            return false;
        }
        return true;
    };
    const QString ready = m_work + u'/' + kReady;
    const QString copy = copyOf(m_target);
    const bool hadTarget = present(m_target);
    bool ok = move(m_content, ready, m_target);
    if (ok && hadTarget) {
        if (old == Old::KeepAsCopy) {
            // The copy kept before steps aside only when there is a folder to take its place.
            if (present(copy))
                ok = move(copy, m_work + u'/' + kEarlierCopy, copy);
            ok = ok && move(m_target, copy, m_target);
        } else {
            ok = move(m_target, m_work + u'/' + kOld, m_target);
        }
    }
    ok = ok && move(ready, m_target, m_target);
    if (ok) {
        m_done = true;
        (void)removeFolder(m_work); // the swap is done: the next start clears what is left of it
        m_lock.release();
        return true;
    }
    if (failed) {
        // Back as it was; the content stays to go with the work folder.
        for (auto it = done.crbegin(); it != done.crend(); ++it)
            QDir().rename(it->to, it->from);
        // As the failure allows: the next start puts right what did not reach the disk.
        (void)flushAll(foldersOf({parent, m_work}));
    }
    return false;
}

InterruptedWork finishInterruptedReplacements(const QString& parent, const FolderCheck& sound, int waitMs) {
    InterruptedWork out;
    const auto workFolders = [&] {
        QList<std::pair<QString, QString>> found; // (work folder, its target)
        const QDir dir(parent);
        for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QRegularExpressionMatch m = ownTempShape().match(entry.fileName());
            if (m.hasMatch() && m.captured(2).isEmpty() && !entry.isSymLink())
                found.append({entry.absoluteFilePath(), dir.absoluteFilePath(m.captured(1))});
        }
        return found;
    };
    // Nothing to settle: the folder is not even locked.
    if (workFolders().isEmpty())
        return out;
    FolderLock lock(parent);
    if (!lock.take(waitMs, nullptr)) {
        out.busy = true;
        return out;
    }
    for (const auto& [work, target] : workFolders()) {
        const Settled settled = settle(work, target, sound);
        if (settled.removed)
            out.removed.append(work);
        else if (!settled.keptFor.isEmpty())
            out.kept.append({settled.keptFor, work});
    }
    return out;
}

QString systemReason(int code) {
    switch (code) {
    case ENOSPC:
        return QStringLiteral("il disco è pieno");
    case EDQUOT:
        return QStringLiteral("lo spazio concesso sul disco è esaurito");
    case EACCES:
    case EPERM:
        return QStringLiteral("accesso negato");
    case EROFS:
        return QStringLiteral("il disco è di sola lettura");
    case ENAMETOOLONG:
        return QStringLiteral("il nome è troppo lungo");
    case EEXIST:
    case ENOTDIR:
    case EISDIR:
        return QStringLiteral("un file e una cartella hanno lo stesso nome");
    case EIO:
        return QStringLiteral("errore di lettura o scrittura sul disco");
    case 0:
        return QStringLiteral("scrittura non riuscita");
    default:
        return QStringLiteral("errore di sistema %1").arg(code);
    }
}

} // namespace platform
