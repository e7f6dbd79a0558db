#pragma once

#include "platform/folders.h"
#include "shared/esito.h"

#include <QString>

namespace data {
class Connection;
}

namespace platform {
class Paths;
}

namespace tolvproject {

// Copies the year folder data/<year> onto data/<year+1> and rolls the copy's works one year on.
// The copy is made in a folder beside the target (the database through a consistent snapshot), rolled,
// verified, and only then renamed into place: on any failure the old next year is left as it was, and a
// kill between any two steps of the swap is finished or undone by the next start (`afterStep` stops the
// swap there as a kill would: see platform::FolderReplacement).
shared::Esito duplicaArchivio(const platform::Paths& paths, int year, const QString& idEnte,
                              const platform::CopyProgress& progress = {},
                              const platform::FolderReplacement::StepHook& afterStep = {});

// The roll of a copied year y + 1 for the body's works, by Tolv_Anno as read: y -> y + 1 in the annual
// list with its cost as first-year commitment, y + 1 -> y + 2 and y + 2 -> y + 3 out of it with the cost as
// second / third-year commitment; other years unchanged. One transaction.
shared::Esito AggiornaAnnoRiferimento(data::Connection& connection, int year, const QString& idEnte);

} // namespace tolvproject
