/*
 * One press of the work search. A new search asks for the text, remembers the current work's id
 * and starts from the first row; a continuing search starts just after the current row. The first
 * row from there whose field holds the text, compared in lower case, becomes current and the
 * search stays active. When no row is left, the list goes back to the remembered work, the count
 * is shown and the state is reset.
 */
#include "mappa/ricerca.h"

#include "data/query.h"
#include "mappa/etichette.h"
#include "platform/prompts.h"

namespace mappa {

void RicercaProgetto::cerca(data::Query& query, const QString& campo, platform::Prompts& prompts,
                            int& idProgettoSelezionato) {
    int da = 0;
    if (RicercaAttiva) {
        // A continuing search looks from the row after the last find: a match at row 3 makes the
        // next press start at 4.
        da = query.recNo() + 1;
    } else {
        // A cancelled box gives the empty default, which finds nothing.
        TestoRicerca = prompts
                           .inputText(QStringLiteral("Progetto da cercare"),
                                      QStringLiteral("Stringa nel progetto"), QString())
                           .value_or(QString());
        // The id is read before first() moves the list, so it names the row the user was on.
        idProgettoSelezionato = query.asInt(kIdProgetto);
        query.first();
        NumeroTrovati = 0;
    }
    const QString cercato = TestoRicerca.toLower();
    if (!cercato.isEmpty() && query.isOpen()) {
        const int indice = query.fieldIndex(campo);
        if (indice < 0)
            throw data::FieldError(query.name(), campo);
        // std::max keeps the start at 0 or above.
        for (int r = std::max(da, 0); r < query.rowCount(); ++r)
            if (query.valueAt(r, indice).toString().toLower().contains(cercato)) {
                (void)query.moveTo(r); // the list is cached: any of its rows is reached
                RicercaAttiva = true;
                ++NumeroTrovati;
                return;
            }
    }
    (void)query.locate(kIdProgetto, idProgettoSelezionato); // back where it began, unless that work has gone
    if (NumeroTrovati >= 1)
        prompts.showMessage(
            QStringLiteral("Ricerca terminata  \n\rSono stati trovati  %1  progetti  ").arg(NumeroTrovati));
    else
        prompts.showMessage(QStringLiteral("Nessun progetto trovato"));
    // The reset makes the next press ask for a new text.
    NumeroTrovati = 0;
    RicercaAttiva = false;
}

} // namespace mappa
