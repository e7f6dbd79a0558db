/*
 * Builds the open year's printout heading from the body's Ente row, the year and the coat-of-arms
 * path found on disk; a closed year or an unreadable row ends in PrintFailure.
 */
#include "shared/printing/intestazione.h"

#include "platform/paths.h"
#include "shared/bodyname.h"
#include "shared/openyear.h"

#include <QFileInfo>

namespace shared::printing {

Heading intestazioneAnno(const OpenYear& year, bool sempreDi) {
    if (!year.isOpen())
        throw PrintFailure(QStringLiteral("L'archivio dell'anno non è aperto"));
    const auto letta = readBodyRow(*year.connection(), year.idEnte());
    if (!letta.ok())
        throw PrintFailure(letta.errore());
    const BodyRow& ente = letta.valore();
    // Pictures brought over from Windows may differ in case.
    QString arms = platform::Paths::resolveExisting(year.paths().coatOfArms(year.idEnte()));
    // A path that names no existing file is emptied, so the pages print no arms.
    if (!QFileInfo(arms).isFile())
        arms.clear();
    // With sempreDi the name always takes the " di " form, whatever the body.
    const QString corpo = sempreDi ? bodyDisplayNameDi(ente.denominazione, ente.nome)
                                   : bodyDisplayName(ente.denominazione, ente.nome, ente.idEnte);
    return {corpo, year.year(), arms};
}

} // namespace shared::printing
