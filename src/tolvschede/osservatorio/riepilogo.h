#pragma once

#include "shared/esito.h"

#include <QList>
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
// A work with an amount beyond the largest of a work, or a total of form 1 beyond what an amount holds,
// is refused with the message that names it: a summary never holds a total it cannot show.
// On failure nothing is changed.
shared::Esito ImpostaRiepilogoScheda1(data::Connection& db, const QString& idEnte, int anno);

struct RigaScheda1;

// The rows of form 1 as the summary tab shows them, in the order of RigaScheda1.
struct RigaRiepilogo {
    QString testo;
    QString campo;  // the yearly fields of RiepilogoScheda1 are campo + 1, 2, 3
    QString totale; // the triennium's sum, a calculated field of the summary
    bool modificabile;
};
const QList<RigaRiepilogo>& righeRiepilogo();
inline const QString kRigaTotali = QStringLiteral("TOTALI");
// The caption of a cell of the summary tab: its row and its column ("Altro - impegni anno 2027";
// anno 0 is the triennium's column, "TOTALE TRIENNIO").
QString didascaliaRiepilogo(const QString& riga, int anno, int annoAperto);
// The first amount of form 1 that an amount cannot hold, a cell or a total, as the message that names
// it; empty when they all fit.
QString totaleOltreMassimo(const RigaScheda1& scheda1, int annoAperto);

} // namespace tolvschede
