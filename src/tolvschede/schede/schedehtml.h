#pragma once

#include "platform/money.h"
#include "shared/esito.h"
#include "tolvschede/schede/cartellaschede.h"

#include <QString>

namespace data {
class Connection;
}
namespace platform {
class Paths;
}

// The five standard forms of the programme as HTML pages: a template of the program filled from the
// summaries as the last rebuild left them (RiepilogoProgetti, RiepilogoScheda1), the assets to be sold,
// the goods and services and the body's officials of the open year, with the notes of the forms.
// Amounts are printed "%12.2n" with the Italian separators, an empty amount as 0,00.
//
// 1: the resources of RiepilogoScheda1, with the goods and services added to the first year and the
//    totals by their funding source ("01" bound revenues, "02" loans, "03" private capital, "04" budget,
//    any other code "Altro").
// 2: every work, in order of year, numbered in that order; a total row under its columns.
// 2B: every asset of the year folder with the number its work has in form 2 and its value by year
//    (euro), and the year totals. Nothing is deleted.
// 3: the works of the open year, with their official (none when the official is not among the body's);
//    a total row with the first year's total of form 1 under "Importo annualità".
// 4: the goods and services with their official; a type that is neither "Servizi" nor "Forniture" shows
//    no type.
namespace tolvschede {

struct ContestoSchede {
    QString idEnte;
    int anno = 0; // the open programme year
    NoteSchede note;
};

// The filled page of a form.
shared::Risultato<QString> compilaScheda(data::Connection& db, Scheda scheda, const ContestoSchede& contesto);

// The page of a form written to Schede/tmpScheda<n>.html in Windows-1252; gives the file.
shared::Risultato<QString> ProduciScheda(data::Connection& db, const platform::Paths& paths, Scheda scheda,
                                         const ContestoSchede& contesto);

// An amount as the forms print it ("%12.2n").
QString importoScheda(platform::Money importo);

} // namespace tolvschede
