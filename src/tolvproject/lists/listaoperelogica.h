#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tolvproject {

// The six views of the list of works, in the order of its tabs.
enum SchedaListaOpere { SchedaFonte, SchedaSettore, SchedaTipo, SchedaLivello, SchedaZona, SchedaAnno };
constexpr int NumeroSchede = 6;

// A filter of the list: the condition appended to its statement (CondizioneFiltro), the values bound in
// it, and the caption of the header panel that names the list.
struct FiltroListaOpere {
    QString condizione;
    QVariantMap params;
    QString intestazione;
};

// The amount fields of the nine funding sources, in the order of the filter box's items.
const QStringList& campiSpesa();

// The tab's caption and the label of its filter box.
QString titoloScheda(int scheda);
QString etichettaFiltro(int scheda);
// The items of the filter box of a tab: the zone tab lists `zone`, the year tab the open year `anno`
// and the two after it.
QStringList vociFiltro(int scheda, const QStringList& zone, int anno);

// The filter of the item `voce` (from 0; `testo` its text) of the tab's box.
FiltroListaOpere filtroVoce(int scheda, int voce, const QString& testo, int anno);
// The filter a tab starts with: the open year on the year tab, nothing on the others.
FiltroListaOpere filtroScheda(int scheda, int anno);

// The list's statement: the body's works (vId_Ente) joined with their sector and sub-sector, the
// `colonne` selected, the condition appended, in order of general priority.
QString sqlListaOpere(const QString& colonne, const QString& condizione);

// The window's caption: "<kind> di <name> - Tolv anno <year> - Lista dei progetti inseriti nel
// programma triennale" (or "annuale" while the annual-list switch is on).
QString titoloListaOpere(const QString& ente, const QString& anno, bool annuale);

} // namespace tolvproject
