#pragma once

#include <QString>

namespace tolvproject {

// The working fields of the printed reports that live on the archive workspace. The workspace owns one
// for the whole run (nothing resets it when a year is opened) and exposes these fields; the reports
// receive it through the page engine.
struct ReportState {
    // The number of the last page printed; a section's first page is ContaPagine + 1.
    int ContaPagine = 0;
    // Title of the current section (section covers, head of the report-text pages).
    QString TitoloSezione;
    // Sub-title: the title of a brief list, or the sub-sector under the head of the report-text pages.
    QString TitoloListaBreve;
    // Full path of the report text to print next.
    QString FileRelazione;
    // Extra SQL condition of the project forms and the budget-reference lists: empty or the annual-list test.
    QString CondizioneLista;
    int IdSettoreCorrente = 0;
    // The SubSettori row whose index mark SegnaIndice writes.
    int IdSubSettoreCorrente = 0;
    // Scope of the workspace list: 1 all the body's projects, 2 one sector, 3 one category.
    int AmbitoStampa = 0;
};

} // namespace tolvproject
