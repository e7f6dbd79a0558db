#include "platform/tempworkfolder.h"

#include "platform/folders.h"

#include <QDir>
#include <QRegularExpression>

namespace platform {

namespace {

const QString kLock = QStringLiteral("job.lock");

QString prefix(TempWorkFolder::Kind kind) {
    switch (kind) {
    case TempWorkFolder::Kind::PrintJob:
        return QStringLiteral("stampa") + kOwnMark;
    case TempWorkFolder::Kind::WordConversion:
        return QStringLiteral("word") + kOwnMark;
    }
    return {};
}

} // namespace

TempWorkFolder::TempWorkFolder(Kind kind)
    : m_dir(QDir::tempPath() + u'/' + prefix(kind) + QStringLiteral("XXXXXX")),
      m_lock(m_dir.filePath(kLock)) {
    m_valid = m_dir.isValid() && m_lock.tryLock(0);
}

QStringList removeLeftoverWorkFolders(const QString& tempFolder) {
    // The names QTemporaryDir makes from the templates above, and no other.
    static const QRegularExpression workFolder(
        QStringLiteral("^(%1|%2)[0-9A-Za-z]{6}$")
            .arg(QRegularExpression::escape(prefix(TempWorkFolder::Kind::PrintJob)),
                 QRegularExpression::escape(prefix(TempWorkFolder::Kind::WordConversion))));
    QStringList removed;
    const QDir temp(tempFolder);
    // A link is never a work folder: removing "through" it would empty the folder it points to.
    for (const QString& name :
         temp.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (!workFolder.match(name).hasMatch())
            continue;
        const QDir folder(temp.filePath(name));
        // Taken only when the program that held it is gone; a folder without it is one being made now.
        if (!folder.exists(kLock))
            continue;
        QLockFile lock(folder.filePath(kLock));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        if (QDir(folder).removeRecursively())
            removed.append(folder.absolutePath());
    }
    return removed;
}

} // namespace platform
