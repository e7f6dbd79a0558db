#pragma once

#include "platform/money.h"
#include "shared/printing/listgrid.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace data {
class Query;
}

namespace shared::printing {

class PageEngine;

// One work as the lists print it: plain values, filled by the program that prints from its own query.
struct WorkRow {
    int idProgetto = 0;
    QString sector;      // the sector's name
    QString subSector;   // the sub-sector's (category's) name
    QString name;        // the work's name
    QString workType;    // text of the work type
    QString designLevel; // text of the design level
    int designLevelCode = 0;
    int prioGen = 0;
    int prioSet = 0;
    int prioCat = 0;
    QStringList sources; // names of the funding sources that fund the work, in fundingSources() order
    QString zone;
    QString official;     // the responsible official
    platform::Money cost; // thousands of euro
};

// The nine funding flags of a work ("si" when the source funds it), in the order the lists print them,
// with the name printed for each.
struct FundingSource {
    const char* flagField;
    const char* label; // UTF-8
};
const std::array<FundingSource, 9>& fundingSources();

// What an open query of works selects.
enum class WorkColumns {
    // The join of Settori, SubSettori and Progetti (SELECT * FROM Settori, SubSettori, Progetti ...):
    // Denominazione is the sector's name, Denominazione_1 the sub-sector's, Denominazione_2 the work's.
    Joined,
    // Progetti alone: Denominazione is the work's name; no sector or sub-sector.
    WorksOnly,
};

// The rows of an open query of works, in its order. A source is listed only when its flag is exactly
// "si". Type and level texts are the main program's (level 5 "Stima dei costi"). Throws PrintFailure when
// the query lacks a field, so it is called inside a printout.
std::vector<WorkRow> readWorkRows(const data::Query& query, WorkColumns columns = WorkColumns::Joined);

// Pieces of a work's row that more than one list prints, laid out from the row's text line y:
// "Gen.", "Set." and "Cat." 100 apart with their right edge at x 4460 plus the width of "Categoria",
// each followed by its priority;
void layOutPriorities(GridRow& row, int y, const WorkRow& work);
// the names of the sources that fund the work, one under the other 100 apart from (x pixels, y).
void layOutSources(GridRow& row, int x, int y, const WorkRow& work);
// The total of a list of works in the slot after its last row: a rule at x 5920 through the slot,
// `label` at x 550, 150 below the slot's top, and the amount ("%8.0n") with its right edge at x 6440,
// 250 below it.
GridTotal costTotal(const PageEngine& engine, const QString& label, platform::Money amount);

// How the full list "ELENCO DELLE OPERE PROGRAMMATE" is drawn.
struct FullListOptions {
    enum class Variant {
        // The programme's list: "Settore" over 1410, the funding sources under "Fonti di finanziamento".
        Programme,
        // The legend of the maps: an added first column "N." (PrioGen, the label number) with a rule at
        // x 730, "Settore" over 1210 with the names at x 750, the work's name wrapped to 185 screen pixels,
        // and the zone (wrapped to 118 screen pixels, from x 5100) under "Zona di appartenenza" in place
        // of the sources.
        Legend,
    };
    Variant variant = Variant::Programme;
    // Right-aligned in the title box under the head.
    QString subtitle;
    // The grand total, in the row slot after the last work, under "SPESA COMPLESSIVA PREVISTA ...";
    // no total when empty.
    std::optional<platform::Money> total;
    // The number "pagina " gives the list's first page, the next pages following; the job's page number
    // when not given.
    std::optional<int> firstPage;
};

// Draws `rows` as the full list (the list grid of listgrid.h), beginning on the current page of the job
// in progress and beginning a new page for each further page it needs. Each page has the head, the title
// box, the column heads, the footer of the engine's heading and "pagina " + the job's page number. A row
// holds the wrapped name, sector and sub-sector and up to nine sources. Fonts: "Ms San Serif" 12, 11 and
// 8 pt, footer and total 9 pt. Touches no page counter; gives the pages drawn.
int printFullList(PageEngine& engine, const std::vector<WorkRow>& rows, const FullListOptions& options);

} // namespace shared::printing
