/*
 * Builds the pieces of the six tab views of the list of works: tab captions, filter-box items and,
 * for a chosen item, the SQL condition, its bound values and the header caption, plus the full
 * statement and the window caption. A private table indexed by tab number holds the fixed captions
 * and items, read through scheda, which clamps the tab number. filtroVoce turns an item index into
 * a filter. On every tab but the year tab, item 0 means "Tutti i progetti" and gets the tab's
 * starting filter from filtroScheda. Every bound value uses the one name vFiltro.
 */
#include "tolvproject/lists/listaoperelogica.h"

#include "tolvproject/app/modulodati.h"
#include "tolvproject/reports/listeprogetti.h"

namespace tolvproject {

namespace {

const QString kLista = QStringLiteral("Lista dei progetti");

// The three caption strings and the fixed items of one tab; the array of them is ordered as the
// SchedaListaOpere values.
struct Scheda {
    const char* titolo;
    const char* etichetta;
    const char* intestazione; // follows "Lista dei progetti - " and precedes the item
    QList<const char*> voci;  // after "Tutti i progetti"; none for the zones and years
};

// An out-of-range tab number is clamped rather than rejected: -1 reads the funding-source tab and
// 9 reads the year tab.
const Scheda& scheda(int s) {
    static const Scheda schede[NumeroSchede] = {
        {"Fonte di finanziamento   ",
         "Fonte di finanziamento",
         "Fonte di finanziamento: ",
         {"Propria", "Provincia", "Regione", "Stato", "U.E.", "Mutuo con contributo statale",
          "Mutuo senza contributo statale", "Finanziamento privato", "Alienazione di beni"}},
        {"Settore di intervento   ",
         "Settore di intervento",
         "Settore di intervento: ",
         {"Agricoltura", "Acque e fonti d'energia", "Ambiente", "Difesa del suolo", "Edilizia",
          "Impianti produttivi", "Impianti sportivi e ricreativi", "Opere marittime", "Viabilità"}},
        {"Tipologia di opera   ",
         "Tipo di opera",
         "Tipo di opera: ",
         {"Manutenzione", "Restauro", "Recupero", "Ristrutturazione", "Ampliamento", "Completamento",
          "Opera nuova", "Demolizione"}},
        // Works costed by estimate (level 5) can be listed too.
        {"Livello di progettazione   ",
         "Livello di progettazione",
         "Livello di progettazione: ",
         {"Preliminare", "Definitiva", "Esecutiva", "Studio fattibilità", "Stima dei costi"}},
        {"Zona di intervento", "Zona di intervento", "Zona di intervento: ", {}},
        {"Anno di riferimento  ", "Anno di riferimento", "Anno di riferimento ", {}},
    };
    return schede[qBound(0, s, NumeroSchede - 1)];
}

const QString kValore = QStringLiteral("vFiltro");

} // namespace

// Item i of the funding-source box uses field i - 1 here, so "Regione" (item 3) tests
// SpesaRegione.
const QStringList& campiSpesa() {
    static const QStringList campi{QStringLiteral("SpesaProprio"),
                                   QStringLiteral("SpesaProvincia"),
                                   QStringLiteral("SpesaRegione"),
                                   QStringLiteral("SpesaStato"),
                                   QStringLiteral("SpesaCEE"),
                                   QStringLiteral("SpesaMutuoContributo"),
                                   QStringLiteral("SpesaMutuoSenzaContributo"),
                                   QStringLiteral("SpesaProjectFinancing"),
                                   QStringLiteral("SpesaAlieni")};
    return campi;
}

QString titoloScheda(int s) {
    return QString::fromUtf8(scheda(s).titolo);
}

QString etichettaFiltro(int s) {
    return QString::fromUtf8(scheda(s).etichetta);
}

// The year tab has no "Tutti i progetti" item: with anno 2024 its items are Anno 2024, Anno 2025
// and Anno 2026.
QStringList vociFiltro(int s, const QStringList& zone, int anno) {
    if (s == SchedaAnno)
        return {QStringLiteral("Anno %1").arg(anno), QStringLiteral("Anno %1").arg(anno + 1),
                QStringLiteral("Anno %1").arg(anno + 2)};
    QStringList voci{QStringLiteral("Tutti i progetti")};
    if (s == SchedaZona)
        return voci + zone;
    for (const char* v : scheda(s).voci)
        voci.append(QString::fromUtf8(v));
    return voci;
}

FiltroListaOpere filtroScheda(int s, int anno) {
    if (s == SchedaAnno)
        return {QStringLiteral(" and Progetti.\"Tolv_Anno\"= :vFiltro "), {{kValore, anno}}, kLista};
    return {QStringLiteral(" "), {}, kLista};
}

// On the year tab the item index is an offset from the open year: voce 2 with anno 2024 binds
// 2026, and the header ends in "Anno di riferimento 2026".
FiltroListaOpere filtroVoce(int s, int voce, const QString& testo, int anno) {
    if (s == SchedaAnno)
        return {QStringLiteral(" and Progetti.\"Tolv_Anno\"= :vFiltro "),
                {{kValore, anno + voce}},
                kLista + QStringLiteral(" - Anno di riferimento ") + QString::number(anno + voce)};
    // Item 0, or a negative index, lists all the tab's works with a blank condition.
    if (voce <= 0)
        return filtroScheda(s, anno);
    FiltroListaOpere f;
    f.intestazione = kLista + QStringLiteral(" - ") + QString::fromUtf8(scheda(s).intestazione) + testo;
    switch (s) {
    case SchedaFonte:
        // The field name is written into the text rather than bound, and it comes only from the
        // fixed list; an index past its end gives an empty name.
        f.condizione = QStringLiteral(" and Progetti.\"%1\">0 ").arg(campiSpesa().value(voce - 1));
        break;
    case SchedaSettore: // the sector of item i is Id_Settore i + 1, as in the sector tree
        f.condizione = QStringLiteral(" and Progetti.\"id_Settore\"= :vFiltro ");
        // Item 1 ("Agricoltura") binds 2.
        f.params.insert(kValore, voce + 1);
        break;
    case SchedaTipo:
        f.condizione = QStringLiteral(" and Progetti.\"TipoProgetto\" = :vFiltro ");
        // Type and design level bind the item index itself, so "Manutenzione" is 1 and "Esecutiva"
        // is 3.
        f.params.insert(kValore, voce);
        break;
    case SchedaLivello:
        f.condizione = QStringLiteral(" and Progetti.\"LivelloProgetto\" = :vFiltro ");
        f.params.insert(kValore, voce);
        break;
    case SchedaZona: // works without a zone are grouped under an empty name
        // IFNULL on both sides lets an empty zone text match works whose Zona is null.
        f.condizione = QStringLiteral(" and IFNULL(Progetti.\"Zona\",'') = IFNULL(:vFiltro,'') ");
        f.params.insert(kValore, testo);
        break;
    }
    return f;
}

QString sqlListaOpere(const QString& colonne, const QString& condizione) {
    // The condition is placed before ORDER BY, so it must be blank or begin with " and", as every
    // filter here does.
    return sqlOpereEnte(colonne) + condizione + QStringLiteral(" ORDER BY Progetti.\"PrioGen\"");
}

QString titoloListaOpere(const QString& ente, const QString& anno, bool annuale) {
    return ente + QStringLiteral(" - Tolv anno ") + anno +
           (annuale ? QStringLiteral(" - Lista dei progetti inseriti nel programma annuale")
                    : QStringLiteral(" - Lista dei progetti inseriti nel programma triennale"));
}

} // namespace tolvproject
