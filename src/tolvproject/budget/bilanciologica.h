#pragma once

#include "platform/money.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace data {
class Query;
class RecordView;
} // namespace data

namespace tolvproject {

// What the budget articulation computes on the works of its list, apart from its window. The three
// commitments Impegno_Spesa_Anno1..3 of a work are those of the years y, y + 1 and y + 2 of the open
// year y, in thousands of euro; they should add up to the work's cost.

struct ImpegniProgetto {
    std::array<platform::Money, 3> anni; // an empty commitment counts 0
    platform::Money costo;

    platform::Money totale() const { return anni[0] + anni[1] + anni[2]; }
    // Compared exactly, in fixed point: 0.7 + 0.2 + 0.1 is 1.
    bool differenti() const { return totale() != costo; }
    bool qualcunoSopraZero() const;
};
ImpegniProgetto impegniDi(const data::RecordView& progetto);

// The red rows of the grid: a work whose three commitments do not add up exactly to its cost.
bool impegniDifferenti(const data::RecordView& progetto);

// The total box's text: "%8.0n" (thousands separators, no decimals, at least eight characters).
QString testoTotale(platform::Money totale);

// The whole cost of a work put into the commitment of its reference year Tolv_Anno (null: none) of
// the open year y: y sets the work in the annual list ("si"), y + 1 and y + 2 take it out ("no"); any
// other year leaves the three commitments at 0 and the flag as it was (no value).
struct Distribuzione {
    std::array<platform::Money, 3> impegni;
    std::optional<QString> listaAnnuale;
};
Distribuzione distribuzione(const QVariant& tolvAnno, platform::Money costo, int annoAperto);

// "Distrinuisci risorse per anno" on every row of the list, from the first to the last, the first
// row current at the end. Nothing is written; false (the reason in the list's lastError()) when a row
// cannot be edited.
bool distribuisciRisorse(data::Query& progetti, int annoAperto);

} // namespace tolvproject
