// The backup of a year of 10,000 works with its report texts, and its restore, against the zip tools on
// the same folder: `zip -r -q` for the backup, `unzip -q` of the same archive for the restore; the checks a
// downloaded backup passes before it takes its name (those of the restore, without the swap); the
// duplication of the year onto the next; what a swap's writing of the new year to the disk costs. Then a
// maps archive of ten zone maps of 4000 x 3000 pixels: its check as it arrives, by names and checksums alone
// and with every map read whole, and its restore.
#include "benchutil.h"
#include "installer/installer.h"
#include "installer/zonemaps.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/ziparchive.h"
#include "shared/codetables.h"
#include "tolvproject/backup/backup.h"
#include "tolvproject/workspace/duplica.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

void run(const QString& program, const QStringList& arguments, const QString& folder = QString()) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString zip = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (zip.isEmpty() || unzip.isEmpty())
        qFatal("zip and unzip are needed (scripts/deps.sh installs them)");

    QTemporaryDir dir;
    QString error;
    const int year = QDate::currentDate().year();
    const QString anno = QString::number(year);
    if (!installer::makeSyntheticYear(dir.path(), year, 10000, &error))
        qFatal("%s", qPrintable(error));
    const platform::Paths paths(dir.path());
    // Report texts as a year has them: one per leaf, a few kilobytes each.
    for (const shared::SectorNode& n : shared::sectorTree()) {
        QFile f(paths.reportText(anno, n.idSubSettore));
        if (n.isLeaf() && f.open(QIODevice::WriteOnly))
            f.write(QByteArray("{\\rtf1\\ansi ") +
                    QByteArray("Relazione sul settore, testo di prova. ").repeated(100) + "}");
    }
    const QString folder = paths.yearDir(anno);
    qint64 bytes = 0;
    for (const QFileInfo& f :
         QDir(folder).entryInfoList(QDir::Files) + QDir(paths.textDir(anno)).entryInfoList(QDir::Files))
        bytes += f.size();
    QTextStream(stdout) << QStringLiteral("year of 10,000 works: %1 MB in the year folder\n")
                               .arg(double(bytes) / 1e6, 0, 'f', 1);

    const QString backup = dir.path() + QStringLiteral("/BackUp/c001tolv%1.zip").arg(anno);
    const QString tools = dir.path() + QStringLiteral("/tools.zip");
    const int runs = 5;

    const BenchResult ours = timeIt(runs, [&] {
        if (const shared::Esito e = tolvproject::Comprimiarchivio(paths, anno, backup); !e.ok())
            qFatal("%s", qPrintable(e.errore()));
    });
    report(QStringLiteral("backup of the year (snapshot and zip)"), ours);
    const BenchResult zipped = timeIt(
        runs,
        [&] {
            run(zip, {QStringLiteral("-r"), QStringLiteral("-q"), tools, QStringLiteral(".")}, folder);
        },
        [&] { QFile::remove(tools); });
    report(QStringLiteral("zip -r -q of the same folder"), zipped);
    reportRatio(QStringLiteral("backup / zip -r -q"), ours.medianMs / zipped.medianMs, 1.2);

    const BenchResult restored = timeIt(runs, [&] {
        if (const shared::Esito e = tolvproject::RipristinaTolvZip(
                paths, backup, anno, QString::fromLatin1(installer::BodyCode), false);
            !e.ok())
            qFatal("%s", qPrintable(e.errore()));
    });
    report(QStringLiteral("restore of the year (extract, check, swap)"), restored);
    const QString target = dir.path() + QStringLiteral("/unzipped");
    const BenchResult unzipped = timeIt(
        runs,
        [&] {
            run(unzip, {QStringLiteral("-q"), backup, QStringLiteral("-d"), target});
        },
        [&] { QDir(target).removeRecursively(); });
    report(QStringLiteral("unzip -q of the same archive"), unzipped);
    reportRatio(QStringLiteral("restore / unzip -q"), restored.medianMs / unzipped.medianMs, 1.5);

    // What the swap's writing to the disk costs: the archive extracted as a restore extracts it, alone and
    // then flushed as a swap flushes it: every file and folder of the new year before the first rename, then
    // the two folders whose names each of its (at most four) renames changes.
    const QString estratto = dir.path() + QStringLiteral("/estratto");
    const auto svuota = [&] { QDir(estratto).removeRecursively(); };
    const auto estrai = [&] {
        if (!platform::extractZip(backup, estratto, &error))
            qFatal("%s", qPrintable(error));
    };
    const BenchResult soloEstratto = timeIt(runs, estrai, svuota);
    report(QStringLiteral("extraction of the backup"), soloEstratto);
    const BenchResult estrattoEScritto = timeIt(
        runs,
        [&] {
            estrai();
            if (!platform::flushTree(estratto, &error))
                qFatal("%s", qPrintable(error));
            for (int rinomina = 0; rinomina < 4; ++rinomina)
                if (!platform::flushFolders({estratto, dir.path()}, &error))
                    qFatal("%s", qPrintable(error));
        },
        svuota);
    report(QStringLiteral("extraction, then flushed to the disk as a swap does"), estrattoEScritto);
    const double flush = estrattoEScritto.medianMs - soloEstratto.medianMs;
    QTextStream(stdout) << QStringLiteral("cost of the flush: %1 ms, %2 % of the restore\n")
                               .arg(flush, 0, 'f', 1)
                               .arg(100 * flush / restored.medianMs, 0, 'f', 0);

    // As a download arrives: extracted beside it, checked, removed.
    const BenchResult checked = timeIt(runs, [&] {
        const auto anno = tolvproject::verificaBackupAnno(paths, backup, QFileInfo(backup).fileName(),
                                                          QString::fromLatin1(installer::BodyCode), true);
        if (!anno.ok())
            qFatal("%s", qPrintable(anno.errore()));
    });
    report(QStringLiteral("check of a downloaded backup (extract, check)"), checked);
    reportRatio(QStringLiteral("download check / restore"), checked.medianMs / restored.medianMs, 1.0);

    const BenchResult duplicated = timeIt(runs, [&] {
        if (const shared::Esito e =
                tolvproject::duplicaArchivio(paths, year, QString::fromLatin1(installer::BodyCode));
            !e.ok())
            qFatal("%s", qPrintable(e.errore()));
    });
    report(QStringLiteral("duplication of the year (copy, roll, check, swap)"), duplicated);

    // The maps: written once, zipped as the server keeps them.
    const QString mappe = dir.path() + QStringLiteral("/mappe");
    QDir().mkpath(mappe);
    qint64 mapBytes = 0;
    for (int zona = 1; zona <= 10; ++zona) {
        const QString file = mappe + QStringLiteral("/mp%1.jpg").arg(zona);
        QImageWriter writer(file, "jpeg");
        if (!writer.write(installer::zoneMapPicture(QSize(4000, 3000), quint32(zona))))
            qFatal("%s", qPrintable(writer.errorString()));
        mapBytes += QFileInfo(file).size();
    }
    const QString carte = dir.path() + QStringLiteral("/BackUp/c001carto%1.zip").arg(anno);
    if (!platform::writeZip(carte, platform::folderEntries(mappe), &error))
        qFatal("%s", qPrintable(error));
    QTextStream(stdout) << QStringLiteral("maps archive: 10 maps of 4000 x 3000 pixels, %1 MB\n")
                               .arg(double(mapBytes) / 1e6, 0, 'f', 1);
    const QString nomeCarte = QFileInfo(carte).fileName();
    const BenchResult nomi = timeIt(runs, [&] {
        if (const shared::Esito e = tolvproject::verificaArchivioCarte(carte, nomeCarte); !e.ok())
            qFatal("%s", qPrintable(e.errore()));
        if (!platform::verifyZip(carte, nomeCarte, &error))
            qFatal("%s", qPrintable(error));
    });
    report(QStringLiteral("check of a maps archive by names and checksums"), nomi);
    const BenchResult lette = timeIt(runs, [&] {
        if (const shared::Esito e = tolvproject::verificaBackupCarte(carte, nomeCarte); !e.ok())
            qFatal("%s", qPrintable(e.errore()));
    });
    report(QStringLiteral("check of a downloaded maps archive (every map read)"), lette, 300);
    const BenchResult carteRipristinate = timeIt(runs, [&] {
        if (const shared::Esito e = tolvproject::RipristinaCartografia(paths, carte); !e.ok())
            qFatal("%s", qPrintable(e.errore()));
    });
    report(QStringLiteral("restore of the maps (extract, every map read, swap)"), carteRipristinate, 300);
    return 0;
}
