#include "tolvproject/workspace/duplica.h"

#include "data/connection.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace tolvproject {

namespace {

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

bool isDatabaseFile(const QString& relativePath) {
    return relativePath.startsWith(QLatin1String("tolv.sqlite"));
}

} // namespace

bool AggiornaAnnoRiferimento(data::Connection& connection, int year, const QString& idEnte, QString* error) {
    data::Transaction tx(connection);
    if (!tx.ok()) {
        setError(error, tx.error());
        return false;
    }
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
        error);
    if (!ok)
        return false;
    if (!tx.commit()) {
        setError(error, tx.error());
        return false;
    }
    return true;
}

bool duplicaArchivio(const platform::Paths& paths, int year, const QString& idEnte, QString* error,
                     const platform::CopyProgress& progress) {
    const QString source = paths.yearDir(year);
    const QString target = paths.yearDir(year + 1);
    const QString sourceDb = data::databaseFileIn(source);
    if (!QFileInfo::exists(sourceDb)) {
        setError(error, QStringLiteral("  Mancano i dati relativi all'anno %1").arg(year));
        return false;
    }
    // What a copy killed half-way left behind goes first.
    platform::removeStaleSwapFolders(paths.dataDir());
    const QString staged = platform::makeSiblingTempFolder(target, error);
    if (staged.isEmpty())
        return false;

    auto build = [&]() -> bool {
        if (!platform::copyFolder(
                source, staged, error, [](const QString& rel) { return !isDatabaseFile(rel); }, progress))
            return false;
        qlonglong works = 0;
        {
            // A connection of its own, so the snapshot does not wait on a transaction of the open windows.
            auto src = data::Connection::open(sourceDb, error);
            if (!src)
                return false;
            works = src->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti"), {}, error).toLongLong();
            if (!src->snapshotTo(data::databaseFileIn(staged), error))
                return false;
        }
        auto copy = data::Connection::open(data::databaseFileIn(staged), error);
        if (!copy)
            return false;
        if (!AggiornaAnnoRiferimento(*copy, year, idEnte, error))
            return false;
        const QString check = copy->scalar(QStringLiteral("PRAGMA quick_check"), {}, error).toString();
        const qlonglong copied =
            copy->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti"), {}, error).toLongLong();
        if (check != QLatin1String("ok") || copied != works) {
            setError(error, QStringLiteral("La copia dell'archivio %1 non è integra").arg(year));
            return false;
        }
        return true;
    };

    if (!build()) {
        platform::removeFolder(staged);
        return false;
    }
    QString previous;
    if (!platform::swapFolderIn(staged, target, &previous, error)) {
        platform::removeFolder(staged);
        return false;
    }
    if (!previous.isEmpty())
        platform::removeFolder(previous);
    return true;
}

} // namespace tolvproject
