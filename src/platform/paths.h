#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folders and files of one installation. The installation folder is the folder of the running
// program (the program hands it in at start; a test or a tool hands in another); every other place is
// a fixed spelling below it, so the three programs and the backups agree. Paths carry no trailing
// separator. Every path of an installation is built here: no module writes "data/<year>" itself.
class Paths {
public:
    explicit Paths(const QString& installDir);
    // The running program's folder.
    static Paths ofThisProgram();

    const QString& installDir() const { return m_dir; }

    QString settingsFile() const;               // Tolv.ini
    QString serverSettingsFile() const;         // Server.ini: the maker's server and its account
    QString dataDir() const;                    // data
    QString yearDir(const QString& year) const; // data/<year>
    QString yearDir(int year) const { return yearDir(QString::number(year)); }
    QString yearCopyDir(const QString& year) const;        // data/<year>_copia, kept by a restore
    QString yearDatabase(const QString& year) const;       // data/<year>/tolv.sqlite
    QString templateDir() const;                           // data/DbInit
    QString textDir(const QString& year) const;            // data/<year>/Testo
    QString reportText(const QString& year, int id) const; // data/<year>/Testo/Rel<id>.RTF
    QString webImagesDir(const QString& year) const;       // data/<year>/internet/images
    QString labelledMapsDir(const QString& year) const;    // data/<year>/internet/tolvjpg
    QString imagesDir() const;                             // Images
    QString coatOfArms(const QString& idEnte) const;       // Images/stm<idEnte>.bmp
    QString defaultCoatOfArms() const;                     // Images/stm.bmp
    QString backupDir() const;                             // BackUp
    QString statisticsDir() const;                         // BackUp/statistiche
    QString statisticsChart(const QString& name) const;    // BackUp/statistiche/<name>.svg
    QString mapsDir() const;                               // Carte
    QString mapsCopyDir() const;                           // Carte_copia
    QString formsDir() const;                              // Schede
    QString formsFile(const QString& name) const;          // Schede/<name>: the forms, notes, XML file
    QString archiveDir() const;                            // Archivio

    // Carte/mp<idZona>.jpg: the map of a zone.
    QString zoneMap(int idZona) const;
    // data/<year>/internet/tolvjpg/crt<idZona>.jpg: the zone map with the works' labels drawn in.
    QString labelledMap(const QString& year, int idZona) const;
    // A program of the suite beside this one (no extension on this platform).
    QString program(const QString& name) const;

    // The folders of an installation that exist whatever the year, in the order they are made.
    QStringList fixedFolders() const;
    // The folders below a year folder.
    QStringList yearFolders(const QString& year) const;

    // For reading: the path itself when it exists; otherwise the same path found component by component
    // without regard to case (a year brought over from Windows may say "TESTO\rel139.rtf"); otherwise
    // the path unchanged, so the caller's "missing" message names what it looked for.
    static QString resolveExisting(const QString& path);

private:
    QString below(const QString& relative) const;
    QString m_dir;
};

} // namespace platform
