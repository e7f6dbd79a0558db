#pragma once

#include "platform/richtextcontrol.h"
#include "tolvproject/reports/stampe.h"

#include <QString>
#include <functional>

namespace tolvproject {

// Two text pages side by side on a landscape sheet: the geometry of the left and of the right page, in
// twips. Only the page width and the left margin differ, so the lines break alike on both halves.
struct DuePagine {
    platform::PageGeometry sinistra;
    platform::PageGeometry destra;
};

// The report texts of the printed programme: text 6604 x 7654 twips, 680 between the two pages.
extern const DuePagine PagineProgramma;
// The editor's own print: text 6804 x 8000 twips, 680 between the two pages.
extern const DuePagine PagineEditor;

// Sheets for a text of `pagine` pages: two pages to a sheet.
inline int fogliPerPagine(int pagine) {
    return pagine / 2 + pagine % 2;
}

// What a report text is drawn in when its file names no face: Times New Roman 12, as the editor offers
// it for a new text.
void carattereBase(platform::RichTextControl& testo);

// Prints the text two pages to a sheet, the first sheet on the job's current page: for each sheet
// `cornice` is drawn first, then page 2i - 1 on the left and page 2i on the right (each only when it
// exists); a new page of the job before each further sheet. Returns the sheets printed. The text keeps
// the geometry of its last page drawn. Throws PrintFailure when the printer fails.
int stampaFogli(Stampe& stampe, platform::RichTextControl& testo, const DuePagine& pagine,
                const std::function<void()>& cornice);

// The report texts of the printed programme, inside a job that the caller runs. The hidden control
// MetaTextControl lays each text out; the caller owns this object for as long as its printout lasts
// (it holds nothing of a window, so a printout running off the window's thread may make its own).
//
// Before PrnRelLoad the caller sets, in the engine's state, FileRelazione (the text's file),
// IdSubSettoreCorrente (the section whose index mark is written), TitoloSezione and TitoloListaBreve
// (head title and sub-title of the pages), and has a landscape job running.
class StampaRelazioni {
public:
    explicit StampaRelazioni(Stampe& stampe);

    platform::RichTextControl MetaTextControl;

    // Prints the text of FileRelazione from a new page of the job in progress (from the current page,
    // still blank, when `inizio` says so): marks the index (ContaPagine + 1 into the section's Indice),
    // then its sheets. A missing file or a text without characters prints nothing, marks nothing and
    // leaves ContaPagine as it was. Returns the sheets printed (0 for none); ContaPagine has counted them.
    // Throws PrintFailure when no job is running, when the file cannot be read, and when the printer or
    // the index write fails.
    int PrnRelLoad(Inizio inizio = Inizio::NuovaPagina);
    // The geometry of a left-hand page of the printed programme.
    void SetTextDimensions();
    // The sheets of the loaded text from the job's current page, each framed with TitoloSezione,
    // TitoloListaBreve, the footer and "pagina " with the sheet's number after ContaPagine, which then
    // counts them: the label the index mark of the first sheet names. Returns the sheets printed.
    int PrnRel();

private:
    Stampe& m_stampe;
};

// The editor's "Stampa": the text in one landscape job of its own on the current printer, two pages to
// a sheet, framed with the name of the report `idRelazione` (its row of SubSettori), the footer and
// "pagina " with the job's page number. The text gets the editing geometry back afterwards, whatever
// happened. True when the job was printed; a failure is shown in the standard error box.
bool stampaTestoEditor(Stampe& stampe, platform::RichTextControl& testo, int idRelazione);

} // namespace tolvproject
