#pragma once

#include "tolvproject/reports/stampe.h"

#include <QString>
#include <memory>

namespace data {
class Query;
}

namespace platform {
class LongTask;
class Progress;
} // namespace platform

namespace shared {
class OpenYear;
namespace printing {
class PageEngine;
}
} // namespace shared

namespace tolvproject {

// The project forms, "PROSPETTO DELLE OPERE PROGRAMMATE": two works a landscape sheet, each in a block
// with its number in the set printed, name, type of work, design level, priorities, funding sources
// with their chapters and amounts, total cost, and the strip of zone, annual list, official and
// town-planning conformity.

// The extra condition of the annual list, as CondizioneLista holds it.
extern const QString kCondizioneListaAnnuale;
// Shown instead of starting a job when there is no work to print.
extern const QString kNessunaScheda;

// The works whose forms are printed: always the body's works of the open year, in general priority.
struct SelezioneSchede {
    QString condizione;   // CondizioneLista: empty or kCondizioneListaAnnuale
    int idSettore = 0;    // 0: every sector
    int idSubSettore = 0; // 0: every sub-sector
};

// The works of a selection in a query of their own, opened; nullptr with *error when it cannot be read.
std::unique_ptr<data::Query> apriSchede(const shared::OpenYear& anno, const SelezioneSchede& selezione,
                                        QString* error);

// Where the first sheet goes: on the page the job stands on, or on a new page begun only when there is
// a sheet to print.
using InizioSchede = Inizio;

// Draws the forms of `progetti` (from its first row) into the job the engine has running and gives the
// number of sheets drawn; the job stays open on the last one. Sheet i is labelled "pagina " +
// (paginaPrecedente + i). With `avanzamento` the sheets are counted there, and once the user asks to stop
// the drawing stops before the next sheet (StampaAnnullata). Throws PrintFailure.
int disegnaSchede(shared::printing::PageEngine& motore, data::Query& progetti, int paginaPrecedente,
                  InizioSchede inizio = InizioSchede::PaginaCorrente,
                  platform::Progress* avanzamento = nullptr);

// The forms of a selection within a printout of the programme: the engine's job is running; the sheets
// are labelled on from ContaPagine, which then counts them. Gives the number of sheets (pages) printed,
// 0 for an empty selection. Throws PrintFailure.
int PrnSchedaCheck(Stampe& stampe, const SelezioneSchede& selezione,
                   InizioSchede inizio = InizioSchede::PaginaCorrente);

// "Schede lista annuale" and "Schede programma triennale" of the workspace's "&Stampe" menu: asked
// first, CondizioneLista set, each in a landscape job of its own on the current printer, labelled from
// ContaPagine as the last print left it. The PDF printer asks where before anything is drawn; the sheets
// are drawn through `lavoro`, off the window's thread, with progress and Annulla. True when a job was
// printed.
bool MnuSchedelistaannualeClick(Stampe& stampe, platform::LongTask& lavoro);
bool SchedeprogrammatriennaleClick(Stampe& stampe, platform::LongTask& lavoro);

// The card's forms once confirmed: the page before the first asked ("Ultima pagina stampata"), then a
// job of its own on the PDF printer titled "Schede_Tolv_<year>.pdf", which asks where before anything is
// drawn; the sheets are drawn through `lavoro` as the menu's are. ContaPagine is neither read nor written.
// True when a job was printed.
bool StampaSchede(Stampe& stampe, const SelezioneSchede& selezione, platform::LongTask& lavoro);

} // namespace tolvproject
