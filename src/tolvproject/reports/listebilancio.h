#pragma once

#include "platform/money.h"
#include "tolvproject/reports/stampe.h"

#include <QString>
#include <array>
#include <vector>

namespace tolvproject {

// A work as the budget-reference lists print it.
struct RigaBilancio {
    QString denominazione;
    std::array<platform::Money, 3> impegni; // the commitments of the years y, y + 1, y + 2
    platform::Money costo;
    QString rifBilancio;
};

// The four sums of the rows: the three years' commitments and the cost, in that order.
std::array<platform::Money, 4> sommeBilancio(const std::vector<RigaBilancio>& righe);

// The budget-reference lists, seven works a landscape page at most on the list grid of the project
// lists, each work with its commitments in the three years of the programme:
//  - the filled list ("Bilancio compilato"): the commitments, the cost and the budget reference of
//    each work, closed by the sums of the rows printed; a section of the programme (row 144);
//  - the blank list ("Bilancio vuoto"): number, name and cost, the rest left to be filled in by hand;
//    a cover but no index mark, its pages numbered from 1.
// Each covers the whole programme (CondizioneLista empty) or the annual list (CondizioneLista the
// annual-list condition). They read the body's works through a query of their own.
class ListeBilancio {
public:
    explicit ListeBilancio(Stampe& stampe) : m_stampe(stampe) {}

    // The body's works with CondizioneLista, by general priority. Throws PrintFailure.
    std::vector<RigaBilancio> leggiRighe() const;

    // --- inside a landscape job begun by the caller ---
    // The filled list's section from `inizio`: nothing when the works of CondizioneLista are none;
    // otherwise the index mark of row 144, the cover " Articolazione finanziaria della lista annuale", a
    // new page and the list. Gives the pages printed.
    int ListaRiferimentoBilancioCompilato(Inizio inizio = Inizio::PaginaCorrente);
    // The pages of the filled list under TitoloListaBreve, labelled from ContaPagine + 1, closed by the
    // sums of the rows; then ContaPagine := the last label. Gives the pages drawn.
    int PrnListaBilancioCompilato(const std::vector<RigaBilancio>& righe);
    // The pages of the blank list, labelled from 1, without amounts in the total row. ContaPagine stays.
    int PrnListaBilancioVuoto(const std::vector<RigaBilancio>& righe);

    // --- the entries (workspace's "&Stampe" > "Lista riferimento bilancio" and the budget window) ---
    // CondizioneLista set for the whole programme or the annual list; no work: "Archivio vuoto";
    // the question; the filled list asks the page before the first. Each in a landscape job of its own.
    // True when a job was printed.
    bool ListaBilancioCompilato(bool listaAnnuale);
    bool ListaBilancioVuoto(bool listaAnnuale);

private:
    int sezioneCompilata(const std::vector<RigaBilancio>& righe, Inizio inizio);
    bool voce(bool listaAnnuale, bool compilata);

    Stampe& m_stampe;
};

} // namespace tolvproject
