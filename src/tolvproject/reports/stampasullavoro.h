#pragma once

#include "tolvproject/reports/reportstate.h"
#include "tolvproject/reports/stampe.h"

#include <QString>
#include <functional>

namespace platform {
class LongTask;
class Progress;
} // namespace platform

namespace tolvproject {

// Thrown by pages drawn on the worker once the user asked to stop (Annulla in the progress dialog).
struct StampaAnnullata {};

// Stops pages drawn on the worker at a safe point once the user asked to (nullptr: never).
void fermaSeAnnullata(const platform::Progress* avanzamento);

// What pages drawn on the worker hand back.
struct PagineDisegnate {
    enum class Fine { Disegnate, Annullate, Fallite } fine = Fine::Disegnate;
    QString errore;    // why they failed
    SegniIndice segni; // the index marks of the pages drawn
    ReportState stato; // the report state once they were drawn
};

// Draws into the job `stampe` has begun, off the window's thread: `pagine` runs on a worker of `lavoro`
// (its progress dialog titled `titolo`, with Annulla) and receives an engine of the worker's own: its own
// connection to the open year, the same printer and heading, a copy of the report state, its index marks
// gathered, and no window to show (a printout that would ask or tell something fails). The canvas is
// closed on the worker, while the fonts it drew with still exist. The window's thread waits, repainting;
// the job is neither ended nor dropped here: the caller does that, on the window's thread, from the result.
PagineDisegnate disegnaSulLavoro(Stampe& stampe, platform::LongTask& lavoro, const QString& titolo,
                                 const std::function<void(Stampe&, platform::Progress&)>& pagine);

} // namespace tolvproject
