/*
 * Builds every file and folder path the program uses from one install folder, fixed at
 * construction as a clean absolute path. Each accessor joins a fixed relative name onto that
 * folder or onto another accessor's result, so renaming a folder in one accessor moves every path
 * built on it. resolveExisting works on its own and maps a path onto the real case of existing
 * names on disk.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

// Makes the path absolute and clean once, so every joined path has a single '/' separator and no
// "." or ".." parts.
Paths::Paths(const QString& installDir) : m_dir(QDir::cleanPath(QDir(installDir).absolutePath())) {}

Paths Paths::ofThisProgram() {
    return Paths(QCoreApplication::applicationDirPath());
}

// Joins without cleaning, so relative must hold no leading '/' or ".." parts.
QString Paths::below(const QString& relative) const {
    return m_dir + u'/' + relative;
}

QString Paths::settingsFile() const {
    return below(QStringLiteral("Tolv.ini"));
}
QString Paths::serverSettingsFile() const {
    return below(QStringLiteral("Server.ini"));
}
QString Paths::dataDir() const {
    return below(QStringLiteral("data"));
}
QString Paths::yearDir(const QString& year) const {
    return dataDir() + u'/' + year;
}
QString Paths::yearCopyDir(const QString& year) const {
    return yearDir(year) + QStringLiteral("_copia");
}
QString Paths::yearDatabase(const QString& year) const {
    return yearDir(year) + QStringLiteral("/tolv.sqlite");
}
QString Paths::templateDir() const {
    return below(QStringLiteral("data/DbInit"));
}
QString Paths::textDir(const QString& year) const {
    return yearDir(year) + QStringLiteral("/Testo");
}
QString Paths::reportText(const QString& year, int id) const {
    return textDir(year) + QStringLiteral("/Rel%1.RTF").arg(id);
}
QString Paths::webImagesDir(const QString& year) const {
    return yearDir(year) + QStringLiteral("/internet/images");
}
QString Paths::labelledMapsDir(const QString& year) const {
    return yearDir(year) + QStringLiteral("/internet/tolvjpg");
}
QString Paths::imagesDir() const {
    return below(QStringLiteral("Images"));
}
QString Paths::coatOfArms(const QString& idEnte) const {
    return imagesDir() + QStringLiteral("/stm") + idEnte + QStringLiteral(".bmp");
}
QString Paths::defaultCoatOfArms() const {
    return imagesDir() + QStringLiteral("/stm.bmp");
}
QString Paths::backupDir() const {
    return below(QStringLiteral("BackUp"));
}
QString Paths::statisticsDir() const {
    return below(QStringLiteral("BackUp/statistiche"));
}
QString Paths::statisticsChart(const QString& name) const {
    return statisticsDir() + u'/' + name + QStringLiteral(".svg");
}
QString Paths::mapsDir() const {
    return below(QStringLiteral("Carte"));
}
QString Paths::zoneMap(int idZona) const {
    return mapsDir() + QStringLiteral("/mp%1.jpg").arg(idZona);
}
QString Paths::labelledMap(const QString& year, int idZona) const {
    return labelledMapsDir(year) + QStringLiteral("/crt%1.jpg").arg(idZona);
}
QString Paths::mapsCopyDir() const {
    return below(QStringLiteral("Carte_copia"));
}
QString Paths::formsDir() const {
    return below(QStringLiteral("Schede"));
}
QString Paths::formsFile(const QString& name) const {
    return formsDir() + u'/' + name;
}
QString Paths::archiveDir() const {
    return below(QStringLiteral("Archivio"));
}
QString Paths::program(const QString& name) const {
    return below(name);
}

// Each folder is listed after its parent where both are present, so creating them in this order
// works one level at a time.
QStringList Paths::fixedFolders() const {
    return {dataDir(),       templateDir(), imagesDir(), backupDir(),
            statisticsDir(), mapsDir(),     formsDir(),  archiveDir()};
}

// The year folder comes first, ahead of its subfolders.
QStringList Paths::yearFolders(const QString& year) const {
    return {yearDir(year), textDir(year), webImagesDir(year), labelledMapsDir(year)};
}

QString Paths::resolveExisting(const QString& path) {
    // An empty path or one that already exists is returned unchanged, with no directory listing.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString clean = QDir::cleanPath(path);
    const bool absolute = clean.startsWith(u'/');
    // Drops empty parts, so "a//b" walks as "a/b". Cleaning has already removed the "." parts.
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    auto join = [](const QString& dir, const QString& name) {
        if (dir.isEmpty())
            return name;
        return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
    };
    for (const QString& part : parts) {
        const QString exact = join(current, part);
        // ".." is kept as written, since no directory lists it.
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
        // When a part has no case-insensitive match, the original path is returned, not a
        // half-resolved one. For "/home/u/Data/x" with only "data" on disk, the result is
        // "/home/u/data/x".
        if (match.isEmpty())
            return path;
        current = join(current, match);
    }
    return current;
}

} // namespace platform
