/*
 * Lays out an installation folder and builds year databases. layOutInstallation creates the
 * folder, copies the built programs, makes the fixed folders, writes the settings, the server
 * settings and the coat of arms when absent, and rebuilds the year template. makeYearFolder builds
 * a year's database in a scratch folder under the data folder, lets a callback fill it, then moves
 * it into place. Both rely on replaceFile, which renames within one filesystem, so a reader sees
 * either the old file or the complete new one.
 */
#include "installer.h"

#include "body.h"
#include "coatofarms.h"
#include "yearfolder.h"

#include "data/connection.h"
#include "data/yeardatabase.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

namespace installer {

using platform::Paths;

namespace {

// Stores the message when a destination is given and returns false, so callers can write return
// setError(...).
bool setError(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Moves a file over another in one step, so a running program keeps its old copy and a reader never
// sees half a file.
bool replaceFile(const QString& from, const QString& to, QString* error) {
    std::error_code ec;
    // std::filesystem::rename replaces an existing target in one step only within one filesystem,
    // which is why every source here is built beside its destination.
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(), ec);
    if (ec)
        return setError(error, QStringLiteral("Impossibile spostare %1 in %2: %3")
                                   .arg(from, to, QString::fromLocal8Bit(ec.message().c_str())));
    return true;
}

bool copyPrograms(const Paths& paths, const QString& programsDir, QString* error, QStringList* log) {
    if (programsDir.isEmpty())
        return true;
    for (const char* name : {"TolvProject", "TolvSchedeProject", "MappaProject"}) {
        const QString source = QDir(programsDir).filePath(QLatin1String(name));
        const QString target = QDir(paths.installDir()).filePath(QLatin1String(name));
        const QFileInfo info(source);
        if (!info.isFile())
            continue;
        // Skips a program whose source already is the target, as when programsDir is the
        // installation folder; a missing target has an empty canonical path, so it never matches
        // an existing source.
        if (info.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
            continue;
        // The copy goes to a .part file beside the target, and any leftover one is removed first,
        // so the target is only ever replaced whole.
        const QString part = target + QStringLiteral(".part");
        QFile::remove(part);
        if (!QFile::copy(source, part))
            return setError(error, QStringLiteral("Impossibile copiare %1").arg(source));
        QFile::setPermissions(part, info.permissions());
        if (!replaceFile(part, target, error))
            return false;
        if (log)
            log->append(QStringLiteral("programma %1").arg(target));
    }
    return true;
}

bool writeSettings(const Paths& paths, QString* error, QStringList* log) {
    platform::IniFile ini(paths.settingsFile());
    if (ini.load())
        return true; // the installation's own settings stay as they are
    // A file that exists but does not load is reported instead of being overwritten with the
    // defaults.
    if (ini.exists())
        return setError(error, QStringLiteral("Impossibile leggere %1").arg(ini.path()));
    const QString section = QStringLiteral("DAVIDE");
    // The && chain stops at the first failing setValue, whose message is already in *error.
    const bool set =
        ini.setValue(section, QStringLiteral("cdEnte"), QString::fromLatin1(BodyCode), error) &&
        ini.setValue(section, QStringLiteral("Nome"), demoBodyName(), error) &&
        ini.setValue(section, QStringLiteral("Denominazione"), QStringLiteral("Comune"), error) &&
        // The support line that the emergency reordering of priorities shows.
        ini.setValue(section, QStringLiteral("Assistenza"),
                     QStringLiteral("Assistenza telefonica: 0000 000000"), error);
    if (!set || !ini.save(error))
        return false;
    if (log)
        log->append(QStringLiteral("impostazioni %1").arg(ini.path()));
    return true;
}

// The maker's server of the demo: the local one that scripts/server-demo.py starts. Written only when
// missing, like the settings file.
bool writeServerSettings(const Paths& paths, QString* error, QStringList* log) {
    platform::IniFile ini(paths.serverSettingsFile());
    if (ini.load())
        return true;
    if (ini.exists())
        return setError(error, QStringLiteral("Impossibile leggere %1").arg(ini.path()));
    const QString section = QStringLiteral("SERVER");
    const bool set =
        ini.setValue(section, QStringLiteral("HostFtp"), QStringLiteral("127.0.0.1"), error) &&
        ini.setValue(section, QStringLiteral("PortaFtp"), QStringLiteral("2121"), error) &&
        ini.setValue(section, QStringLiteral("UtenteFtp"), QStringLiteral("tolv"), error) &&
        ini.setValue(section, QStringLiteral("PasswordFtp"), QString::fromLatin1(DemoPassword), error) &&
        ini.setValue(section, QStringLiteral("CartellaSito"), QStringLiteral("orvena"), error) &&
        ini.setValue(section, QStringLiteral("IndirizzoWeb"), QStringLiteral("http://127.0.0.1:8021"), error);
    if (!set || !ini.save(error))
        return false;
    if (log)
        log->append(QStringLiteral("server %1").arg(ini.path()));
    return true;
}

bool writeCoatOfArms(const Paths& paths, QString* error, QStringList* log) {
    const QString path = QDir(paths.imagesDir()).filePath(QStringLiteral("stm.bmp"));
    // An existing image, including one the user put there, is kept.
    if (QFileInfo::exists(path))
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return setError(error, QStringLiteral("Impossibile scrivere %1").arg(path));
    QImageWriter writer(&file, "bmp");
    // QSaveFile replaces the file only on commit; after a failed write it is never committed, so
    // no partial bitmap is left.
    if (!writer.write(defaultCoatOfArms()) || !file.commit())
        return setError(error, QStringLiteral("Impossibile scrivere %1: %2").arg(path, writer.errorString()));
    if (log)
        log->append(QStringLiteral("stemma %1").arg(path));
    return true;
}

// The template of a year follows the program, so it is made anew each time.
bool writeTemplate(const Paths& paths, QString* error, QStringList* log) {
    // The scratch folder is inside the data folder, so the new database sits on the same
    // filesystem as the template and the rename below is one step; QTemporaryDir removes the
    // folder and anything left in it when it goes out of scope.
    QTemporaryDir scratch(QDir(paths.dataDir()).filePath(QStringLiteral(".DbInit-XXXXXX")));
    if (!scratch.isValid())
        return setError(error, QStringLiteral("Impossibile creare una cartella in %1").arg(paths.dataDir()));
    if (!data::createYearDatabase(scratch.path(), error))
        return false;
    if (!replaceFile(data::databaseFileIn(scratch.path()), data::databaseFileIn(paths.templateDir()), error))
        return false;
    if (log)
        log->append(QStringLiteral("modello %1").arg(paths.templateDir()));
    return true;
}

} // namespace

bool makeYearFolder(const Paths& paths, int year,
                    const std::function<bool(data::Connection&, QString*)>& fill, QString* error) {
    const QString folder = paths.yearDir(year);
    const QString file = data::databaseFileIn(folder);
    // An existing database refuses the year before anything is touched.
    if (QFileInfo::exists(file))
        return setError(error, QStringLiteral("L'archivio esiste già: %1").arg(file));
    if (!QDir().mkpath(paths.dataDir()))
        return setError(error, QStringLiteral("Impossibile creare %1").arg(paths.dataDir()));
    QTemporaryDir scratch(QDir(paths.dataDir()).filePath(QStringLiteral(".%1-XXXXXX").arg(year)));
    if (!scratch.isValid())
        return setError(error, QStringLiteral("Impossibile creare una cartella in %1").arg(paths.dataDir()));
    // The scratch folder name is a dot and the year plus six random characters, such as
    // data/.2024-AbC123; on any failed return QTemporaryDir deletes it with the half-filled
    // database.
    if (!data::createYearDatabase(scratch.path(), error))
        return false;
    {
        // The connection lives only in this block, so it is closed before the file is moved.
        QString openError;
        auto db = data::Connection::open(data::databaseFileIn(scratch.path()), &openError);
        if (!db)
            return setError(error, openError);
        // fill reports its own failure through error; the scratch database is then discarded.
        if (!fill(*db, error))
            return false;
    }
    // The year's other folders are made before the database is moved, so the database appears
    // last.
    for (const QString& f : paths.yearFolders(QString::number(year)))
        if (!QDir().mkpath(f))
            return setError(error, QStringLiteral("Impossibile creare %1").arg(f));
    return replaceFile(data::databaseFileIn(scratch.path()), file, error);
}

bool layOutInstallation(const QString& installDir, const QString& programsDir, QString* error,
                        QStringList* log) {
    if (!QDir().mkpath(installDir))
        return setError(error, QStringLiteral("Impossibile creare %1").arg(installDir));
    const Paths paths(installDir);
    if (!copyPrograms(paths, programsDir, error, log))
        return false;
    for (const QString& f : paths.fixedFolders())
        if (!QDir().mkpath(f))
            return setError(error, QStringLiteral("Impossibile creare %1").arg(f));
    // The && chain stops at the first failed step, leaving the earlier steps in place.
    return writeSettings(paths, error, log) && writeServerSettings(paths, error, log) &&
           writeCoatOfArms(paths, error, log) && writeTemplate(paths, error, log);
}

} // namespace installer
