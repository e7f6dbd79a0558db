#include "platform/folders.h"

#include <QDateTime>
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

QString makeSiblingTempFolder(const QString& near, QString* error) {
    const QFileInfo info(near);
    const QString parent = info.absolutePath();
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString candidate = QStringLiteral("%1/.%2.tmp-%3")
                                      .arg(parent, info.fileName())
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (QFileInfo::exists(candidate))
            continue;
        if (QDir().mkpath(candidate))
            return candidate;
    }
    setError(error, QStringLiteral("Impossibile creare una cartella temporanea in %1").arg(parent));
    return QString();
}

QStringList removeStaleSwapFolders(const QString& parent, const FolderCheck& sound) {
    static const QRegularExpression leftover(
        QStringLiteral("^(\\.[^/]+\\.tmp-[0-9a-f]{8}|([^/.][^/]*)\\.old-\\d{17})$"));
    const auto isSound = [&](const QString& path) {
        const QFileInfo info(path);
        return info.isDir() && !info.isSymLink() && (!sound || sound(path));
    };
    QStringList removed;
    QDir dir(parent);
    // Sorted by name, so of a folder's moved-aside copies the newest comes last.
    QStringList names = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // A folder moved aside whose replacement never arrived is the only copy left: it goes back first.
    // A rename that fails (a broken link at the name, a folder that refuses it) leaves it where it is.
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        const QRegularExpressionMatch m = leftover.match(*it);
        if (m.hasMatch() && !m.captured(2).isEmpty() && !QFileInfo::exists(dir.filePath(m.captured(2))))
            dir.rename(*it, m.captured(2));
    }
    names = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = leftover.match(name);
        if (!m.hasMatch())
            continue;
        // A copy moved aside stays unless the folder it would stand for is there and sound.
        if (!m.captured(2).isEmpty() && !isSound(dir.filePath(m.captured(2))))
            continue;
        if (removeFolder(dir.filePath(name)))
            removed.append(dir.filePath(name));
    }
    return removed;
}

bool swapFolderIn(const QString& staged, const QString& target, QString* previous, QString* error) {
    QString aside;
    if (previous)
        previous->clear();
    if (QFileInfo::exists(target)) {
        aside = target + QStringLiteral(".old-") +
                QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
        if (!QDir().rename(target, aside)) {
            setError(error, QStringLiteral("Impossibile spostare %1").arg(target));
            return false;
        }
    }
    if (!QDir().rename(staged, target)) {
        if (!aside.isEmpty())
            QDir().rename(aside, target);
        setError(error, QStringLiteral("Impossibile sostituire %1").arg(target));
        return false;
    }
    if (previous)
        *previous = aside;
    return true;
}

bool swapFolderInKeepingCopy(const QString& staged, const QString& target, const QString& copy,
                             QString* error) {
    // The copy kept before steps aside into a staging folder first: it goes only once the new folder is
    // in place (and a killed program leaves it where the next start clears it away).
    QString aside;
    QString oldCopy;
    if (QFileInfo::exists(copy)) {
        aside = makeSiblingTempFolder(copy, error);
        if (aside.isEmpty())
            return false;
        oldCopy = aside + QStringLiteral("/copia");
        if (!QDir().rename(copy, oldCopy)) {
            (void)removeFolder(aside); // an empty staging folder: the next start clears it if this fails
            setError(error, QStringLiteral("Impossibile spostare %1").arg(copy));
            return false;
        }
    }
    auto putBackCopy = [&] {
        if (!aside.isEmpty() && QDir().rename(oldCopy, copy))
            (void)removeFolder(aside); // empty again: the next start clears it if this fails
    };
    const bool hadTarget = QFileInfo::exists(target);
    if (hadTarget && !QDir().rename(target, copy)) {
        putBackCopy();
        setError(error, QStringLiteral("Impossibile spostare %1").arg(target));
        return false;
    }
    if (!QDir().rename(staged, target)) {
        if (hadTarget)
            QDir().rename(copy, target);
        putBackCopy();
        setError(error, QStringLiteral("Impossibile sostituire %1").arg(target));
        return false;
    }
    // The swap is done; an old copy left in its staging folder is cleared by the next start.
    if (!aside.isEmpty())
        (void)removeFolder(aside);
    return true;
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
