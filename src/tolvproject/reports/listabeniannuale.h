#pragma once

#include "platform/money.h"
#include "tolvproject/reports/listeprogetti.h"
#include "tolvproject/reports/stampe.h"

#include <QString>
#include <vector>

namespace tolvproject {

// An asset to be sold (Beni_Alienare) as the assets list prints it.
struct BeneAlienare {
    QString denominazione;
    QString titolo;
    QString rilevanza;
    QString anno; // the year as text; empty when not given
    platform::Money valore;
    QString sezione;
    QString foglio;
    QString particella;
    QString sub;
};

// "Sez. <sezione> - fogl. <foglio> - part. <particella> - sub. <sub>"
QString estremiCatastali(const BeneAlienare& bene);

// Two sections of the printed programme on the list grid of the project lists, each with the
// entries of the workspace's "&Stampe" menu that print it alone:
//  - the list of the body's assets to be sold (section row 145), seven to a page at most;
//  - the annual list: the body's works of the reference year's annual list (section row 143), with
//    the total cost of the annual list after the last row.
// Both read through queries of their own, so an assets dialog or a filtered window list never
// changes what they print.
class ListaBeniAnnuale {
public:
    explicit ListaBeniAnnuale(Stampe& stampe) : m_stampe(stampe), m_liste(stampe) {}

    // Every asset of the body, in the order they were entered. Throws PrintFailure.
    std::vector<BeneAlienare> leggiBeni() const;
    // The body's works of the annual list, by general priority, read from Progetti alone.
    static QString sqlListaAnnuale();
    // The SQL of the brief lists: the body's works funded by the sale of assets, or of the annual list,
    // over the join the brief list reads, by general priority.
    static QString sqlBreveBeni();
    static QString sqlBreveAnnuale();

    // --- inside a landscape job begun by the caller (the menu entry's, or the whole programme's) ---
    // The assets section from `inizio`: nothing at all when the body has no asset to sell (no index
    // mark, no cover, no page), otherwise the index mark of row 145, the cover "Lista dei beni da
    // alienare", a new page and the list. Gives the pages printed.
    int PrintListaBeniAlienareCompleta(Inizio inizio = Inizio::PaginaCorrente);
    // The pages of the assets list under TitoloListaBreve from the current page, labelled from
    // ContaPagine + 1; then ContaPagine := the last label. Gives the pages drawn.
    int PrnListaBeniDaAlienare(const std::vector<BeneAlienare>& beni);
    // The annual section from `inizio`, printed even without works: the index mark of row 143, the
    // cover "Lista annuale degli interventi", a new page and the list with its total. Gives the pages
    // printed.
    int PrintProgettiRealizzareAnnoIncorsoCompleta(Inizio inizio = Inizio::PaginaCorrente);
    // The pages of the annual list under TitoloListaBreve, labelled from ContaPagine + 1, with `totale`
    // in the slot after the last row; then ContaPagine := the last label. Gives the pages drawn.
    int PrintProgettiRealizzareAnnoIncorso(const ListeProgetti::Opere& opere, platform::Money totale);

    // --- menu entries (each a printout of its own; false when nothing was printed) ---
    // "Stampa completa": the question, the page before the first, the section in a landscape job
    // titled "Lista beni da alienare" or "Lista progetti anno in corso". A body without assets is told
    // so, and no job is begun.
    bool MnuListaBeniAlienareCompletaClick();
    bool MnuProgettiRealizzareAnnoIncorsoCompletaClick();
    // "Stampa breve": the question, then the brief list of the works funded by the sale of assets
    // ("LISTA DEI BENI DA ALIENARE") or of the annual list.
    bool MnuListabeniAlienareBreveClick();
    bool MnuProgettiRealizzareAnnoIncorsoBreveClick();

private:
    Stampe& m_stampe;
    ListeProgetti m_liste;
};

} // namespace tolvproject
