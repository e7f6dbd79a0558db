#pragma once

#include "platform/money.h"
#include "shared/esito.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace data {
class Connection;
class Query;
class RecordView;
} // namespace data

// What the observatory editor does to its rows, apart from its window.
namespace tolvschede {

// The nine funding sources of an observatory row, in the order of the editor's panel.
struct FonteOsservatorio {
    QString casella; // the caption of its box
    QString flag;    // Fin<source>: "si"/"no"
    QString importo; // Spesa<source>: thousands of euro, decimals kept
};
constexpr int NumeroFonti = 9;
constexpr int FonteProjectFinancing = 7; // "Finanziam. privato"
constexpr int FonteAlieni = 8;           // "Alienazione imm.": the sum of the work's assets to be sold
const std::array<FonteOsservatorio, NumeroFonti>& fontiOsservatorio();

// The captions of the fields the editor changes through check boxes and lists, and of its boxes that sit
// under a heading rather than beside a label of their own, by field: what names them when they were
// typed and not saved.
const QHash<QString, QString>& didascalieOsservatorio();

// The cost of a row: the exact sum of its nine amounts (an empty one counts 0), without the main
// program's cut to whole thousands.
platform::Money costoEsatto(const data::RecordView& riga);
// The caption of the cost on the card, which a refusal of the cost names.
inline const QString kDidascaliaCosto = QStringLiteral("COSTO COMPLESSIVO DELL'OPERA");
// The cost a row would have with `importo` as the amount of source `fonte`: refused, naming the cost's
// caption, beyond the largest amount of a work.
shared::Esito verificaCosto(const data::RecordView& riga, int fonte, platform::Money importo);
// CostoProgetto of the current row := costoEsatto. Refused when the row cannot be edited or the cost
// would be beyond the largest amount of a work (the row then keeps its cost).
shared::Esito CalcolaCostoProgetto(data::Query& osservatorio);
// An amount left by the user: the source's flag "si" when the amount is above 0, otherwise "no"; then
// the cost.
shared::Esito importoLasciato(data::Query& osservatorio, int fonte);

// The reference year chosen among y .. y + 2 (y the open year): Tolv_Anno, the whole cost as that
// year's commitment and 0 in the other two, "si" in the annual list exactly for y. Priorita stays.
[[nodiscard]] bool spostaCosto(data::Query& osservatorio, int anno, int annoAperto);

// The three commitments added exactly.
platform::Money totaleTriennio(const data::RecordView& riga);
// A row the articolazione grid draws in red: its commitments do not add up to its cost.
bool impegniNonTornano(const data::RecordView& riga);

// Start and end of works: the year followed by the quarter 1..4, five characters ("20271").
enum ModoTrimestre { TrimestreInizio = 1, TrimestreFine = 2 };
QString valoreTrimestre(int anno, int trimestre);
inline const QString kAvvisoListaAnnuale = QStringLiteral(
    "Per i progetti della lista annuale\n\ri lavori debbono avere inizio entro l'anno corrente");
inline const QString kAvvisoOrdineTrimestri =
    QStringLiteral("La data di fine lavori precede quella di inizio dei lavori");
// The warnings once a quarter is stored (the values stay stored whatever they say): a work of the annual
// list (Tolv_Anno = y) starting after y; an end before the start, which is judged only when both are
// there.
QStringList avvisiTrimestri(ModoTrimestre modo, const QString& trimInizio, const QString& trimFine,
                            int tolvAnno, int annoScelto, int annoAperto);

// The editor's selections of the body's observatory rows. Their statements take :vId_Ente and, but for
// the triennium, :vData_Anno (the open year).
enum class Selezione { ProgettiTriennio, ListaAnnuale, AltriAnni };
QString sqlSelezione(Selezione selezione);

// The funding sources a supply or service may name, as the list offers them. "altro" carries "99",
// the code the forms' "Altro" row counts, like a supply whose source was never chosen.
struct FonteFornitura {
    QString testo;  // Forniture.Fonte
    QString codice; // Forniture.CodFonte
};
const QList<FonteFornitura>& fontiForniture();
inline const QString kFonteNonScelta = QStringLiteral("99");

// The totals of a work that follow from the exact sum of its assets to be sold, written to its
// observatory rows (those of the body with that Id_Progetto): SpesaAlieni := somma, FinAlieni "si" when
// it is above 0, CostoProgetto := the exact sum of the stored amounts with it. Refused, naming the
// caption the clerk sees, when the sum or a cost would be beyond the largest amount of a work, and when
// the work has no observatory row. For the caller's transaction, which writes the assets.
shared::Esito scriviTotaliBeni(data::Connection& db, const QString& idEnte, int idProgetto,
                               platform::Money somma);

// "Alienazione imm." unticked and confirmed, in one transaction: the work's assets to be sold (the
// body's rows of Beni_Alienare for idProgetto) are deleted and its observatory rows store SpesaAlieni 0,
// FinAlieni "no" and the cost of their other eight stored amounts. Nothing changes on failure.
shared::Esito EliminaBeniAlienare(data::Connection& db, const QString& idEnte, int idProgetto);

} // namespace tolvschede
