#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {
QString& overrideDir() {
    static QString dir;
    return dir;
}
} // namespace

QString Paths::installDir() {
    if (!overrideDir().isEmpty())
        return overrideDir();
    return QCoreApplication::applicationDirPath();
}

void Paths::setInstallDir(const QString& dir) {
    overrideDir() = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

QString Paths::below(const QString& relative) {
    return installDir() + u'/' + relative;
}

QString Paths::settingsFile() {
    return below(QStringLiteral("Tolv.ini"));
}
QString Paths::dataDir() {
    return below(QStringLiteral("data"));
}
QString Paths::yearDir(const QString& year) {
    return dataDir() + u'/' + year;
}
QString Paths::templateDir() {
    return below(QStringLiteral("data/DbInit"));
}
QString Paths::textDir(const QString& year) {
    return yearDir(year) + QStringLiteral("/Testo");
}
QString Paths::webImagesDir(const QString& year) {
    return yearDir(year) + QStringLiteral("/internet/images");
}
QString Paths::labelledMapsDir(const QString& year) {
    return yearDir(year) + QStringLiteral("/internet/tolvjpg");
}
QString Paths::imagesDir() {
    return below(QStringLiteral("Images"));
}
QString Paths::backupDir() {
    return below(QStringLiteral("BackUp"));
}
QString Paths::statisticsDir() {
    return below(QStringLiteral("BackUp/statistiche"));
}
QString Paths::mapsDir() {
    return below(QStringLiteral("Carte"));
}
QString Paths::formsDir() {
    return below(QStringLiteral("Schede"));
}
QString Paths::archiveDir() {
    return below(QStringLiteral("Archivio"));
}

QStringList Paths::fixedFolders() {
    return {dataDir(),       templateDir(), imagesDir(), backupDir(),
            statisticsDir(), mapsDir(),     formsDir(),  archiveDir()};
}

QStringList Paths::yearFolders(const QString& year) {
    return {yearDir(year), textDir(year), webImagesDir(year), labelledMapsDir(year)};
}

QString Paths::resolveExisting(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(path);
    const bool absolute = clean.startsWith(u'/');
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    auto join = [](const QString& dir, const QString& name) {
        if (dir.isEmpty())
            return name;
        return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
    };
    for (const QString& part : parts) {
        const QString exact = join(current, part);
        if (part == QStringLiteral("..") || QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        // Sorted, so the choice among names that differ only in case does not depend on the disk.
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString match;
        for (const QString& e : entries)
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        if (match.isEmpty())
            return path;
        current = join(current, match);
    }
    return current;
}

} // namespace platform
