#pragma once

#include "platform/money.h"
#include "shared/esito.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <array>

namespace data {
class Connection;
class Query;
class RecordView;
} // namespace data

namespace tolvproject {

class Priorita;

// What the project card does to the row of a work, apart from its window.

// The nine funding sources of a work, in the order of the card's panel.
struct FonteFinanziamento {
    QString casella; // the caption of its box
    QString flag;    // "si"/"no"
    QString importo; // thousands of euro
    QString domanda; // asked when its box is unticked while its amount is above 0
};
constexpr int NumeroFonti = 9;
constexpr int FonteProjectFinancing = 7; // "Finanziam. privato"
constexpr int FonteAlieni = 8;           // "Alienazione imm.": the sum of the work's assets to be sold
const std::array<FonteFinanziamento, NumeroFonti>& fontiFinanziamento();

// The amounts of a work after the cost computation: each cut toward zero to whole thousands (an empty
// amount is 0), the cost their sum.
struct CostoCalcolato {
    std::array<platform::Money, NumeroFonti> importi;
    platform::Money costo;
};
CostoCalcolato calcolaCosto(const std::array<QVariant, NumeroFonti>& importi);

// The caption of the cost on the card, which a refusal of the cost names.
inline const QString kDidascaliaCosto = QStringLiteral("COSTO COMPLESSIVO DELL'OPERA");

// The cost a work would have with `importo` as the amount of source `fonte`: refused, naming the cost's
// caption, when it goes beyond the largest amount of a work.
[[nodiscard]] shared::Esito verificaCosto(const data::RecordView& progetto, int fonte,
                                          platform::Money importo);

// The cost computation on the current row of a list of works: the nine amounts cut, CostoProgetto
// their sum. Refused when the row cannot be edited, or the cost would be beyond the largest amount of a
// work (the row then keeps its cost).
shared::Esito CalcolaCostoProgetto(data::Query& progetti);

// The totals of a work that follow from the exact sum of its assets to be sold, written to the table:
// SpesaAlieni := somma and CostoProgetto := the card's cost of the stored amounts with it (each cut to
// whole thousands). Refused, naming the caption the clerk sees, when the sum or the cost would be beyond
// the largest amount of a work, and when the work is no longer in the table. For the caller's
// transaction, which writes the assets.
[[nodiscard]] shared::Esito scriviTotaliBeni(data::Connection& db, const QString& idEnte, int idProgetto,
                                             platform::Money somma);

// Each flag of the current row: "si" when its amount is above 0, otherwise "no". Nothing is written.
[[nodiscard]] bool allineaFonti(data::Query& progetti);

// The works a list shows, by Id_Progetto in its order; a row not written yet has none and is left out.
QList<int> idElenco(const data::Query& progetti);

// The nine flags of the given works of the body as stored: "si" where the amount is above 0, otherwise
// "no". One statement; a work whose flags agree is left untouched. The number of works changed.
[[nodiscard]] shared::Risultato<int>
RefreshFonteFinanziamentoCheck(data::Connection& db, const QString& idEnte, const QList<int>& idProgetti);

// The nine flags, ConformitaUrbanistica and RealizazioneAnnoincorso of the current row set to "no".
[[nodiscard]] bool RefreshDBCheckBox(data::Query& progetti);

// A work is complete with a name, a type, a design level and a cost above 0.
bool progettoCompleto(const data::RecordView& progetto);
// The first row that a write of `parte`'s changes would store incomplete: the current row, then every row
// with pending changes of that part. -1 when there is none.
int primoIncompleto(const data::Query& progetti, int parte);

// Reference year `anno` of the open year y: RealizazioneAnnoincorso is "si" exactly when it is y.
[[nodiscard]] bool impostaAnnoRiferimento(data::Query& progetti, int anno, int annoAperto);
// "Lista annuale" unticked: the three commitments and the budget reference go.
[[nodiscard]] bool azzeraImpegni(data::Query& progetti);

// Official's text as Progetti.Responsabile holds it (the field cuts it to its width).
QString testoResponsabile(const QString& titolo, const QString& nome, const QString& cognome);

// The write of a list of works: every pending change of one part of it (Query::Part) in one transaction. The
// works written for the first time take their priorities (last in each order) in that same transaction,
// counted from the table, so two works never share a place whatever the list held. Their new ids in `nuovi`.
// On failure, the final commit refused included, nothing is written and the list still holds every edit,
// the part's and the others'.
struct [[nodiscard]] EsitoScrittura {
    bool ok = false;
    QString errore;
    QList<int> nuovi;
    int allineati = 0; // works whose flags were set in the table only (scriviProgettiAllineati)
};
[[nodiscard]] EsitoScrittura scriviProgetti(data::Query& progetti, const Priorita& priorita, int parte);

// The same write with every listed work's flags following its amounts, in one transaction: the rows
// with changes of their own get their flags in the list and are written with them, the others in the
// table in one statement (`allineati` of them changed, which the list does not show until reloaded).
// A failure before the commit leaves the table as it was and the list with what was typed.
[[nodiscard]] EsitoScrittura scriviProgettiAllineati(data::Query& progetti, const Priorita& priorita,
                                                     int parte);

// The priorities a new row of the list shows until it is written (the body's, its sector's and its
// category's number of works + 1).
shared::Esito mostraPrioritaNuovo(data::Query& progetti, const Priorita& priorita);

} // namespace tolvproject
