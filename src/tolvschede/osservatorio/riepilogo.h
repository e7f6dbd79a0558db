#pragma once

#include "shared/esito.h"

#include <QString>

namespace data {
class Connection;
}

namespace tolvschede {

// The summaries behind the observatory's forms and XML file, rebuilt from the body's rows of
// ProgettiOsservatorio (all of them, whatever a window has selected), in one transaction:
// - RiepilogoProgetti is emptied and gets one row per work, in the order of the observatory rows: each
//   of the seven budget sources split over the three years in proportion to the work's commitments,
//   private capital and transferred assets in the work's own year, the rounded commitments and cost;
// - the row of RiepilogoScheda1 gets the body code and the fifteen totals of form 1 (inserted when the
//   table has none); Altro1..3 and Accantonamento are the user's and stay as they are.
// `anno` is the open programme year. The observatory holds thousands of euro with decimals, the
// summaries euro: cost, commitments and shares are converted to euro and then rounded to the nearest
// euro, halves to the even one, all worked out exactly; private capital and transferred assets are
// converted and kept as they are. A work whose cost rounds to 0 euro has no split: its shares are 0.
// On failure nothing is changed.
shared::Esito ImpostaRiepilogoScheda1(data::Connection& db, const QString& idEnte, int anno);

} // namespace tolvschede
