#include "platform/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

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

bool hasOwnMark(const QString& fileName) {
    return fileName.contains(kOwnMark);
}

QString ownTempPath(const QString& near) {
    const QFileInfo info(near);
    for (;;) {
        const QString candidate = QStringLiteral("%1/.%2%3%4")
                                      .arg(info.absolutePath(), info.fileName(), kOwnMark)
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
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
        if (!hasOwnMark(entry.fileName()))
            continue;
        const bool gone = entry.isDir() && !entry.isSymLink() ? removeFolder(entry.absoluteFilePath())
                                                              : QFile::remove(entry.absoluteFilePath());
        if (gone)
            removed.append(entry.absoluteFilePath());
    }
    return removed;
}

// --- replacing a folder --------------------------------------------------------------------------------

namespace {

// The parts of a work folder: the content while it is made, once checked, and what steps out of the way.
const QString kMaking = QStringLiteral("/nuovo");
const QString kReady = QStringLiteral("/pronto");
const QString kOld = QStringLiteral("/vecchio");
const QString kEarlierCopy = QStringLiteral("/copia");

bool isSound(const QString& path, const FolderCheck& sound) {
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && (!sound || sound(path));
}

// Puts every folder a work folder holds back at its place when nothing stands there, the checked new
// content first, then removes the work folder unless what it still holds is the only copy of something.
bool settle(const QString& work, const QString& target, const FolderCheck& sound) {
    const QString copy = FolderReplacement::copyOf(target);
    const auto home = [&](const QString& part, const QString& place) {
        if (QFileInfo(work + part).isDir() && !present(place))
            QDir().rename(work + part, place); // a failure keeps it here, and the work folder with it
    };
    home(kReady, target);
    home(kOld, target);
    home(kEarlierCopy, copy);
    const auto holds = [&](const QString& part) { return present(work + part); };
    if (((holds(kReady) || holds(kOld)) && !isSound(target, sound)) ||
        (holds(kEarlierCopy) && !isSound(copy, sound)))
        return false;
    return removeFolder(work);
}

} // namespace

FolderReplacement::FolderReplacement(const QString& target, const FolderCheck& sound)
    : m_target(QFileInfo(target).absoluteFilePath()), m_sound(sound) {
    m_work = makeSiblingTempFolder(m_target, &m_error);
    if (m_work.isEmpty())
        return;
    m_content = m_work + kMaking;
    if (!QDir().mkdir(m_content)) {
        m_error = QStringLiteral("Impossibile creare la cartella %1").arg(m_content);
        (void)removeFolder(m_work); // empty: the next start clears it if this fails
        m_work.clear();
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
    struct Rename {
        QString from, to;
    };
    QList<Rename> done;
    int step = 0;
    bool failed = false;
    // One rename; false when it fails, or when the hook stops the swap there.
    const auto move = [&](const QString& from, const QString& to, const QString& shown) {
        if (!QDir().rename(from, to)) {
            setError(error, QStringLiteral("Impossibile spostare %1").arg(shown));
            failed = true;
            return false;
        }
        done.append({from, to});
        if (afterStep && !afterStep(++step)) {
            m_done = true;
            setError(error, QStringLiteral("Sostituzione di %1 interrotta").arg(m_target));
            return false;
        }
        return true;
    };
    const QString ready = m_work + kReady;
    const QString copy = copyOf(m_target);
    const bool hadTarget = present(m_target);
    bool ok = move(m_content, ready, m_content);
    if (ok && hadTarget) {
        if (old == Old::KeepAsCopy) {
            // The copy kept before steps aside only when there is a folder to take its place.
            if (present(copy))
                ok = move(copy, m_work + kEarlierCopy, copy);
            ok = ok && move(m_target, copy, m_target);
        } else {
            ok = move(m_target, m_work + kOld, m_target);
        }
    }
    ok = ok && move(ready, m_target, m_target);
    if (ok) {
        m_done = true;
        (void)removeFolder(m_work); // the swap is done: the next start clears what is left of it
        return true;
    }
    if (failed) {
        // Back as it was; the content stays to go with the work folder.
        for (auto it = done.crbegin(); it != done.crend(); ++it)
            QDir().rename(it->to, it->from);
    }
    return false;
}

QStringList finishInterruptedReplacements(const QString& parent, const FolderCheck& sound) {
    static const QRegularExpression work(
        QStringLiteral("^\\.(.+)%1[0-9a-f]{8}$").arg(QRegularExpression::escape(kOwnMark)));
    QStringList removed;
    const QDir dir(parent);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = work.match(name);
        if (m.hasMatch() && settle(dir.absoluteFilePath(name), dir.absoluteFilePath(m.captured(1)), sound))
            removed.append(dir.absoluteFilePath(name));
    }
    return removed;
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
