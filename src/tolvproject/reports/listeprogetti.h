#pragma once

#include "shared/printing/fulllist.h"
#include "tolvproject/reports/stampe.h"

#include <QString>
#include <QVariantMap>
#include <vector>

namespace tolvproject {

// The three priority orders the programme's works are listed in.
enum class ListaPriorita { Generale, Settore, Categoria };

// The works of the programme printed as lists: the full list (landscape, the layout shared with the
// maps' legend) and the brief list (portrait, a job of its own), the priority-list sections of the
// programme, and the entries of the workspace's "&Stampe" menu and of the list of works that print them.
// Every list reads the body's works only, through a query of its own.
class ListeProgetti {
public:
    using Opere = std::vector<shared::printing::WorkRow>;

    explicit ListeProgetti(Stampe& stampe) : m_stampe(stampe) {}

    // The SQL of a priority list, full or brief layout.
    static QString sqlListaPriorita(ListaPriorita lista, bool breve);

    // The works of `sql` (over the join of Settori, SubSettori and Progetti, or over `colonne`) with the
    // body code bound to vId_Ente, `params` by name and, when given, a dataset filter. Throws PrintFailure.
    Opere leggiOpere(const QString& sql, const QVariantMap& params = {}, const QString& filtro = {},
                     shared::printing::WorkColumns colonne = shared::printing::WorkColumns::Joined) const;

    // "SUM OF CostoProgetto" of a sum query of the catalogue (QrSomma: the body's works;
    // QrSommaListaAnnuale: its annual list). Throws PrintFailure.
    platform::Money sommaCosto(const QString& query) const;

    // --- inside a landscape job begun by the caller ---
    // A section of the programme (Stampe::PrintSezione): the index mark of its row (140, 141, 142), its
    // cover, a new page and the full list. Gives the pages printed.
    int PrintListaCompleta(ListaPriorita lista, Inizio inizio = Inizio::PaginaCorrente);
    int PrintListaPrioritaGeneraleCompleta() { return PrintListaCompleta(ListaPriorita::Generale); }
    int PrintListaprioritaSettoreCompleta() { return PrintListaCompleta(ListaPriorita::Settore); }
    int PrintListaprioritaCategoriaCompleta() { return PrintListaCompleta(ListaPriorita::Categoria); }
    // The full list of `opere` under TitoloListaBreve from the current page, closed by the total of all
    // the body's works, its pages labelled from ContaPagine + 1; ContaPagine becomes the last label.
    void PrnListaProgettiTolv(const Opere& opere);

    // The brief list of `opere` under TitoloListaBreve, as a portrait job of its own titled so: twenty
    // works a page at most, fewer when their names need the room; the pages labelled from 1; ContaPagine
    // becomes the job's page number. No work: a message and no job (false).
    bool PrnListaBreve(const Opere& opere);

    // --- menu entries (each a printout of its own; false when nothing was printed) ---
    // "Stampa completa": question, starting page number, the section in a landscape job.
    bool MnuListaCompletaClick(ListaPriorita lista);
    // "Stampa breve": question, then the brief list under the list's title.
    bool MnuListaBreveClick(ListaPriorita lista);
    // A "Stampa breve" entry: `domanda` in a Yes/No box titled "Messaggio", then the brief list of the
    // works of `sql` (the join, the body's works only) titled `titolo`.
    bool stampaBreve(const QString& domanda, const QString& sql, const QString& titolo);
    // "Lista selezionata", for the workspace's list: its scope (AmbitoStampa), the sector and sub-sector of
    // its current work, the title of its node (scope 2: the node's text; 3: parent - node), and whether
    // it is empty.
    bool Listaselezionata1Click(int ambito, int idSettore, int idSubSettore, const QString& titoloNodo,
                                bool listaVuota);

    // The list of works' prints of the works it shows (`sql` and `params` of its list, `filtro` its
    // annual-list filter), under the caption of its header.
    // "Lista breve": the brief list titled `intestazione`.
    bool stampaListaOpereBreve(const QString& sql, const QVariantMap& params, const QString& filtro,
                               const QString& intestazione);
    // "Lista completa": a landscape job titled `intestazione`: the section cover "Elenco per priorità
    // generale   " + `voce` (the item chosen in the filter box), then the full list without total;
    // ContaPagine counts the cover only.
    bool stampaListaOpereCompleta(const QString& sql, const QVariantMap& params, const QString& filtro,
                                  const QString& intestazione, const QString& voce);
    // The full list of the list of works into the running job: sub-title `intestazione`, no grand total,
    // ContaPagine left as it is.
    void PrnListaCompletaTolvAnno(const Opere& opere, const QString& intestazione);

private:
    Stampe& m_stampe;
};

// The brief list's text of a design level: "Prel.", "Def.", "Esec.", "Fatt.", "st. costi"; empty for
// any other code.
QString livelloBreve(int livello);

} // namespace tolvproject
