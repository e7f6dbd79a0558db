/*
 * Makes next year's data folder from a given year. The year's files are copied without the
 * database into a staging folder. The database is then snapshotted into that folder, the body's
 * works are rolled one year on, and the copy is checked before being swapped into place.
 * AggiornaAnnoRiferimento is the roll step, run in one transaction on a connection to the copy.
 * The next year's database lock is taken once to fail early, released while building, and taken
 * again before the swap.
 */
#include "tolvproject/workspace/duplica.h"

#include "data/connection.h"
#include "data/exclusivelock.h"
#include "data/yeardatabase.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace tolvproject {

namespace {

bool isDatabaseFile(const QString& relativePath) {
    // Any relative path starting with this name is left out of the plain file copy. The database
    // reaches the staged folder only through the snapshot.
    return relativePath.startsWith(QLatin1String("tolv.sqlite"));
}

} // namespace

shared::Esito AggiornaAnnoRiferimento(data::Connection& connection, int year, const QString& idEnte) {
    data::Transaction tx(connection);
    if (!tx.ok())
        return shared::Esito::fallito(tx.error());
    QString error;
    // SQL evaluates every SET expression on the row's old values, so each CASE sees Tolv_Anno
    // before the increment. With year 10, a work at 10 gets 'si', Impegno_Spesa_Anno1 set to its
    // cost and Tolv_Anno 11. A work at 12 gets 'no', Impegno_Spesa_Anno3 set to its cost and
    // Tolv_Anno 13. Works of other years or bodies are outside the WHERE clause.
    const bool ok = connection.exec(
        QStringLiteral(
            "UPDATE Progetti SET "
            "RealizazioneAnnoincorso = CASE WHEN Tolv_Anno = :y THEN 'si' ELSE 'no' END, "
            "Impegno_Spesa_Anno1 = CASE WHEN Tolv_Anno = :y THEN CostoProgetto ELSE Impegno_Spesa_Anno1 END, "
            "Impegno_Spesa_Anno2 = CASE WHEN Tolv_Anno = :y1 THEN CostoProgetto ELSE Impegno_Spesa_Anno2 "
            "END, "
            "Impegno_Spesa_Anno3 = CASE WHEN Tolv_Anno = :y2 THEN CostoProgetto ELSE Impegno_Spesa_Anno3 "
            "END, "
            "Tolv_Anno = Tolv_Anno + 1 "
            "WHERE Id_Ente = :e AND Tolv_Anno IN (:y, :y1, :y2)"),
        {{QStringLiteral("y"), year},
         {QStringLiteral("y1"), year + 1},
         {QStringLiteral("y2"), year + 2},
         {QStringLiteral("e"), idEnte}},
        &error);
    // Returns without committing, so none of the update is kept by this call.
    if (!ok)
        return shared::Esito::fallito(error);
    if (!tx.commit())
        return shared::Esito::fallito(tx.error());
    return {};
}

shared::Esito duplicaArchivio(const platform::Paths& paths, int year, const QString& idEnte,
                              const platform::CopyProgress& progress,
                              const platform::FolderReplacement::StepHook& afterStep) {
    const QString source = paths.yearDir(year);
    const QString target = paths.yearDir(year + 1);
    const QString sourceDb = paths.yearDatabase(QString::number(year));
    // Only the source database must exist; a missing target folder is not an error.
    if (!QFileInfo::exists(sourceDb))
        return shared::Esito::fallito(QStringLiteral("  Mancano i dati relativi all'anno %1").arg(year));
    // What a copy killed half-way left behind is finished or undone first.
    platform::finishInterruptedReplacements(paths.dataDir(), data::isYearFolder);
    QString errore;
    QString* error = &errore;
    // A next year another program is using is not replaced: said at once, and held for the swap below.
    const QString targetDb = paths.yearDatabase(QString::number(year + 1));
    data::ExclusiveLock lock;
    // The lock is taken and released at once only to refuse early when another program holds the
    // next year. It is taken again just before the swap.
    if (!lock.take(targetDb, error))
        return shared::Esito::fallito(errore);
    lock.release();
    platform::FolderReplacement replacement(target, data::isYearFolder);
    if (!replacement.valid())
        return shared::Esito::fallito(replacement.error());
    // Everything is built in this staging folder; the real target is untouched until swapIn.
    const QString staged = replacement.content();

    auto build = [&]() -> bool {
        // The filter excludes the database files, and progress receives the copy's progress.
        if (!platform::copyFolder(
                source, staged, error, [](const QString& rel) { return !isDatabaseFile(rel); }, progress))
            return false;
        qlonglong works = 0;
        {
            // A connection of its own, so the snapshot does not wait on a transaction of the open windows.
            auto src = data::Connection::open(sourceDb, error);
            if (!src)
                return false;
            // The works are counted on the same connection that makes the snapshot, so the count
            // can be compared with the copy afterwards.
            works = src->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti"), {}, error).toLongLong();
            if (!src->snapshotTo(data::databaseFileIn(staged), error))
                return false;
        }
        auto copy = data::Connection::open(data::databaseFileIn(staged), error);
        if (!copy)
            return false;
        // The roll runs on the staged copy only. Its message is moved into errore because Esito
        // carries its own text.
        if (const shared::Esito rolled = AggiornaAnnoRiferimento(*copy, year, idEnte); !rolled.ok()) {
            errore = rolled.errore();
            return false;
        }
        QString reason;
        const bool sound = data::checkIntegrity(*copy, &reason);
        const qlonglong copied =
            copy->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti"), {}, error).toLongLong();
        // For example, 40 works read from the source but 39 in the copy fails even when the
        // integrity check passes. The reason is appended only when integrity failed.
        if (!sound || copied != works) {
            errore = QStringLiteral("La copia dell'archivio %1 non è integra").arg(year) +
                     (sound ? QString() : QStringLiteral(": ") + reason);
            return false;
        }
        return true;
    };

    // On a failure the replacement goes with what was made for it.
    if (!build() || !lock.take(targetDb, error) ||
        !replacement.swapIn(platform::FolderReplacement::Old::Drop, error, afterStep))
        return shared::Esito::fallito(errore);
    return {};
}

} // namespace tolvproject
