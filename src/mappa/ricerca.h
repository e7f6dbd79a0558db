#pragma once

#include <QString>

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace mappa {

// "Cerca progetto" of the viewer and of the label editor: the first press asks for a text and finds the
// first work whose name holds it (without regard to case), each next press the following one; at the end
// of the list the count is told and the list goes back to the row where the search began.
class RicercaProgetto {
public:
    QString TestoRicerca;
    bool RicercaAttiva = false;
    int NumeroTrovati = 0;

    // One press on `query`, matching the field `campo`. `idProgettoSelezionato` is the window's: it keeps
    // the row where a new search begins, and the list goes back to it at the end. An empty text matches
    // nothing.
    void cerca(data::Query& query, const QString& campo, platform::Prompts& prompts,
               int& idProgettoSelezionato);
};

} // namespace mappa
