#pragma once

#include "tolvproject/priorities/priorita.h"

#include <QString>
#include <optional>

class QLabel;
class QLayout;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace data {
class Query;
}

namespace tolvproject {

class TolvProjectApp;

// What the three priority windows share: their lists, grid, sector tree and messages, and the calls
// the workspace and the card make into the priorities.

// The SQL of a priority list in a scope: the columns of QGen, the body's works (of one sector or
// category), in general order.
QString sqlListaPriorita(AmbitoPriorita ambito);

// (Re)loads a window's own list on the open year, in the session of the data module's queries.
// idSettore and idSubSettore are used by the sector and category scopes.
[[nodiscard]] bool caricaListaPriorita(TolvProjectApp& app, data::Query& lista, AmbitoPriorita ambito,
                                       int idSettore, int idSubSettore, QString* error);

// The bold, framed title line over a priority list.
QLabel* intestazionePriorita(QWidget* padre);

// The layout of a priority window on contenitore: the title line, the list taking the height, the row
// of boxes and buttons.
void impaginaPriorita(QWidget* contenitore, QLabel* header, QWidget* lista, QLayout* pulsanti);

// The grid of a priority list: the columns "Priorità gen.", "Priorità set.", "Priorità cat.",
// "Progetto ", "Importo", its current row kept together with the list's. With prioritaModificabili the
// three priorities are typed into the cells and the column titles take clicks; otherwise the grid
// picks whole rows and edits nothing.
QTableView* grigliaPriorita(QWidget* padre, data::Query& lista, bool prioritaModificabili);

// The sector tree of the priority windows, headed "Settori": "Tolv" for the whole programme, then the
// nine sectors with their categories (without the report nodes of the workspace's tree).
QTreeWidget* alberoSettori(QWidget* padre);
struct NodoSettori {
    AmbitoPriorita ambito = AmbitoPriorita::Generale;
    int id = 0; // Id_Settore of a sector node, Id_SubSettore of a category
};
NodoSettori nodoSettori(const QTreeWidgetItem& item);

// Lower case of the letters A to Z only, as the name search compares.
QString minuscoleAZ(const QString& testo);

// The number typed in a new-priority box. An empty box gets "Inserire la nuova Priorità", a text that
// is not a whole number the number conversion's error box; nothing in either case.
std::optional<int> prioritaDigitata(TolvProjectApp& app, const QString& testo);

// A move typed in a window, handed to the service: a refusal ("Il valore deve essere compreso fra 1 e
// ", "Inserisci una priorità diversa da quella attuale ") or a failure is shown; true when the work
// moved, and then the open priority windows reload.
[[nodiscard]] bool spostaPriorita(TolvProjectApp& app, AmbitoPriorita ambito, int idProgetto, int nuova);

// The priority service over the open year, on the connection of the data module's queries, so that it
// shares their transactions.
shared::Risultato<Priorita> prioritaAnnoAperto(TolvProjectApp& app);

// The removal of a work by the workspace or the card: out of the three orders, its row and its assets
// to be sold deleted, in one transaction. A failure is shown and nothing is changed (false). The open
// priority windows reload.
[[nodiscard]] bool eliminaProgetto(TolvProjectApp& app, int idProgetto);

// The priorities have changed (a work written, moved or removed): the open priority windows reload
// their lists.
void prioritaCambiate(TolvProjectApp& app);

} // namespace tolvproject
