/*
 * Chooses the SQL, extra parameters, print scope and heading title that the workspace list uses
 * for a sector-tree node, and builds that list's heading. Every query filters by :vId_Ente, which
 * the caller binds, and orders by PrioGen. RicercaProgetti keeps RicercaInCorso and NumeroTrovati
 * between calls, so repeated clicks on the same text walk forward through the matching works.
 */
#include "tolvproject/workspace/archiviologica.h"

#include "data/query.h"
#include "shared/querygrid.h"

namespace tolvproject {

namespace {
const QString kTutti = QStringLiteral(
    " Select * FROM Progetti  WHERE   Progetti.\"Id_Ente\"=:vId_Ente   ORDER BY  Progetti.\"PrioGen\"");
const QString kSettore = QStringLiteral(" Select * FROM Progetti  WHERE Progetti.\"Id_Settore\"=:vIdSettore    AND   "
                                        "Progetti.\"Id_Ente\"=:vId_Ente          ORDER BY  Progetti.\"PrioGen\"");
const QString kCategoria = QStringLiteral(" Select * FROM Progetti  WHERE Progetti.\"Id_SubSettore\"=:vIdSettore   "
                                          "AND   Progetti.\"Id_Ente\"=:vId_Ente       ORDER BY  Progetti.\"PrioGen\"");
} // namespace

// Has no extra parameters and an empty title, so the heading built by intestazioneLista gets no "
// - " part for the title.
SelezioneLista selezioneTutti() {
    return {kTutti, {}, 1, QString()};
}

SelezioneLista selezionePerNodo(const shared::SectorNode& node) {
    using Kind = shared::SectorNode::Kind;
    switch (node.kind) {
    case Kind::GeneralReport: return selezioneTutti();
    case Kind::Sector: return {kSettore, {{QStringLiteral("vIdSettore"), node.idSettore}}, 2, node.text};
    case Kind::SectorReport: {
        const shared::SectorNode* top = shared::sectorTreeTop(node.idSettore);
        // A sector report runs the sector query but takes its title from the top node found for
        // the sector. If no top node is found, the title is empty.
        return {kSettore, {{QStringLiteral("vIdSettore"), node.idSettore}}, 2, top ? top->text : QString()};
    }
    // The subsector id is bound under the name vIdSettore, which kCategoria compares with
    // Id_SubSettore.
    case Kind::Category: return {kCategoria, {{QStringLiteral("vIdSettore"), node.idSubSettore}}, 3, node.text};
    }
    // Reached only for a kind value outside the four listed cases.
    return selezioneTutti();
}

QString intestazioneLista(const QString& anno, const SelezioneLista& sel, int count) {
    QString text = QStringLiteral("TOLV anno ") + anno;
    if (!sel.titolo.isEmpty())
        text += QStringLiteral(" - ") + sel.titolo;
    // For example, with titolo "Strade" and count 12, the heading is "TOLV anno " + anno + " -
    // Strade - Progetti n. 12".
    return text + QStringLiteral(" - Progetti n. ") + QString::number(count);
}

RicercaProgetti::Risultato RicercaProgetti::cerca(data::Query& progetti, const QString& testo,
                                                  int& idProgettoCorrente) {
    if (testo.isEmpty())
        return {Esito::TestoVuoto};
    // Continuing a pass starts from the row after the current one. A new pass remembers the
    // current work, starts at row 0 and resets the hit count.
    int da = progetti.recNo() + 1;
    if (!RicercaInCorso) {
        idProgettoCorrente = progetti.asInt(QStringLiteral("Id_Progetto"));
        da = 0;
        NumeroTrovati = 0;
    }
    // The rows are read where they are; the list (and its grid) moves only to the work found.
    const int riga = shared::cercaRiga(progetti, u"Denominazione", da, testo.toLower(),
                                       [](const QString& s) { return s.toLower(); });
    // A negative row means no name from da onwards contains the lower-cased text.
    if (riga >= 0) {
        (void)progetti.moveTo(riga); // the list is cached: any of its rows is reached
        RicercaInCorso = true;
        ++NumeroTrovati;
        return {Esito::Trovato, NumeroTrovati};
    }
    // For example, after three hits the failing click returns Terminata with 3 and resets the
    // count. A pass that found nothing returns NessunoTrovato with 0.
    const int trovati = NumeroTrovati;
    NumeroTrovati = 0;
    // RicercaInCorso stays: back on the starting work, the next click searches on from the row after it.
    if (progetti.isOpen() && progetti.recNo() >= 0 &&
        progetti.asInt(QStringLiteral("Id_Progetto")) != idProgettoCorrente)
        (void)progetti.locate(QStringLiteral("Id_Progetto"), idProgettoCorrente); // unless it has gone
    return {trovati < 1 ? Esito::NessunoTrovato : Esito::Terminata, trovati};
}

} // namespace tolvproject
