#pragma once

#include "shared/codetables.h"

#include <QString>
#include <QVariantMap>

namespace data {
class Query;
}

namespace tolvproject {

// What the workspace's list shows for a node of the sector tree.
struct SelezioneLista {
    QString sql;
    QVariantMap params; // besides vId_Ente
    int ambito = 1;     // AmbitoStampa: 1 all the body's works, 2 one sector, 3 one category
    QString titolo;     // the node text that heads the list; empty for all the works
};

SelezioneLista selezionePerNodo(const shared::SectorNode& node);
// The list of all the body's works, as ProgettiChangeAllSettore loads it.
SelezioneLista selezioneTutti();
// "TOLV anno " + year + [" - " + titolo] + " - Progetti n. " + count
QString intestazioneLista(const QString& anno, const SelezioneLista& sel, int count);

// The search by name of the workspace: each click stops on the next work whose name contains the text
// (without regard to case); at the end of the list it reports and returns to where it began.
class RicercaProgetti {
public:
    enum class Esito { TestoVuoto, Trovato, NessunoTrovato, Terminata };
    struct Risultato {
        Esito esito;
        int trovati = 0; // hits of the pass that just ended (Terminata)
    };

    bool RicercaInCorso = false;
    int NumeroTrovati = 0;

    // Typing in the search box starts a new search.
    void testoCambiato() { RicercaInCorso = false; }
    // `idProgettoCorrente` is the work where the search began; it is set at the start of a pass.
    Risultato cerca(data::Query& progetti, const QString& testo, int& idProgettoCorrente);
};

} // namespace tolvproject
