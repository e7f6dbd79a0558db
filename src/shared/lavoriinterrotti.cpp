/*
 * Runs the start-up repair in two places, the data folder and the install folder, and then clears
 * the leftover temporary work folders. Along the way it gathers every folder removed and one
 * warning for each copy that was kept.
 */
#include "shared/lavoriinterrotti.h"

#include "data/yeardatabase.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/tempworkfolder.h"
#include "platform/trace.h"

#include <QDir>

namespace shared {

LavoriInterrotti completaLavoriInterrotti(const platform::Paths& paths, const QString& cartellaTemporanea) {
    LavoriInterrotti esito;
    const auto completa = [&](const QString& cartella, const platform::FolderCheck& integra) {
        const platform::InterruptedWork fatto = platform::finishInterruptedReplacements(cartella, integra);
        // Busy means another program holds the folder. Only a trace is written and nothing is
        // shown, and the folder's removed and kept work is still added below.
        if (fatto.busy)
            platform::trace(
                QStringLiteral("another program is working in %1: left to a later start").arg(cartella));
        esito.rimossi += fatto.removed;
        for (const platform::InterruptedWork::Kept& tenuta : fatto.kept)
            esito.avvisi.append(
                QStringLiteral(
                    "La cartella %1 manca o non è integra. Un lavoro interrotto ha lasciato una copia "
                    "dei suoi dati in %2: resta lì, recuperala prima di ripristinare o duplicare "
                    "quell'archivio.")
                    .arg(QDir::toNativeSeparators(tenuta.place), QDir::toNativeSeparators(tenuta.work)));
    };
    // Year folders are checked with data::isYearFolder; the install folder gets no check.
    completa(paths.dataDir(), data::isYearFolder);
    // A maps restore replaces Carte/ beside the program.
    completa(paths.installDir(), {});
    esito.rimossi += platform::removeLeftoverWorkFolders(cartellaTemporanea);
    return esito;
}

} // namespace shared
