#pragma once

#include "shared/esito.h"

#include <QString>

namespace data {
class Connection;
}

namespace tolvschede {

// Rebuilds the body's observatory copy of the programme from Progetti, in one transaction:
// 1. every work of the body gets in Progetti the funding flags of its amounts ("si" above 0), a year
//    brought into anno .. anno + 2, its whole cost as the commitment of that year (0 in the others) and
//    "si" in the annual list exactly when that year is anno;
// 2. the body's rows of ProgettiOsservatorio are replaced by one row per work, in general priority
//    order: the work's fields copied, Priorita 1, 2 or 3 by its year, the design level in this
//    program's numbering, and the official whose name (title, first name and surname) is the work's
//    Responsabile (the last of the body's officials so named). What the editor stored in the old rows
//    is lost; the other bodies' rows stay.
// On failure nothing is changed in either table.
shared::Esito TrasferisciProgetti(data::Connection& db, const QString& idEnte, int anno);

} // namespace tolvschede
