#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folders and files of an installation. The installation folder is the folder of the running
// program; every other place is a fixed spelling below it, so the three programs and the backups agree.
// Paths carry no trailing separator.
class Paths {
public:
    // The running program's folder, unless a test or a tool set another one.
    static QString installDir();
    // An empty dir goes back to the program's folder.
    static void setInstallDir(const QString& dir);

    static QString settingsFile();               // Tolv.ini
    static QString dataDir();                    // data
    static QString yearDir(const QString& year); // data/<year>
    static QString yearDir(int year) { return yearDir(QString::number(year)); }
    static QString templateDir();                        // data/DbInit
    static QString textDir(const QString& year);         // data/<year>/Testo
    static QString webImagesDir(const QString& year);    // data/<year>/internet/images
    static QString labelledMapsDir(const QString& year); // data/<year>/internet/tolvjpg
    static QString imagesDir();                          // Images
    static QString backupDir();                          // BackUp
    static QString statisticsDir();                      // BackUp/statistiche
    static QString mapsDir();                            // Carte
    static QString formsDir();                           // Schede
    static QString archiveDir();                         // Archivio

    // The folders of an installation that exist whatever the year, in the order they are made.
    static QStringList fixedFolders();
    // The folders below a year folder.
    static QStringList yearFolders(const QString& year);

    // For reading: the path itself when it exists; otherwise the same path found component by component
    // without regard to case (a year brought over from Windows may say "TESTO\rel139.rtf"); otherwise
    // the path unchanged, so the caller's "missing" message names what it looked for.
    static QString resolveExisting(const QString& path);

private:
    static QString below(const QString& relative);
};

} // namespace platform
