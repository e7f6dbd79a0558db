#pragma once

#include "platform/money.h"
#include "shared/esito.h"

#include <QList>
#include <QString>
#include <array>

namespace data {
class Connection;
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

// "Distrinuisci risorse per anno" on the listed works of the body as stored: each one's whole cost into
// the commitment of its reference year Tolv_Anno of the open year y, the other two at 0; y sets it in
// the annual list ("si"), y + 1 and y + 2 take it out ("no"); any other year (or none) leaves the three
// commitments at 0 and the flag as it was. One statement; the number of works changed.
[[nodiscard]] shared::Risultato<int> distribuisciRisorse(data::Connection& db, const QString& idEnte,
                                                         const QList<int>& idProgetti, int annoAperto);

} // namespace tolvproject
