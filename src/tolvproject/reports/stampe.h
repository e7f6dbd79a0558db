#pragma once

#include "shared/printing/pageengine.h"
#include "tolvproject/reports/reportstate.h"

#include "shared/esito.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace platform {
class Printer;
class Prompts;
} // namespace platform

namespace shared {
class OpenYear;
struct SectorNode;
} // namespace shared

namespace tolvproject {

using shared::printing::PrintFailure;

// How a heading names the body: the programme's rule (": " for the body "410") or always " di ".
enum class NomeEnte { Programma, SempreDi };

// The heading of the open year: the body's display name from its Ente row, the year, the body's coat of
// arms when there is one. Throws PrintFailure when no year is open or the row cannot be read.
shared::printing::Heading intestazioneAnno(const shared::OpenYear& year, NomeEnte nome = NomeEnte::Programma);

// Index marks held back until a printout has succeeded: the page of each section, by its SubSettori row.
using SegniIndice = std::map<int, int>;

// Where a section of the programme begins in the running job.
enum class Inizio {
    PaginaCorrente, // on the page the job stands on
    NuovaPagina,    // a new page first, only when the section prints something
};

// A section of the printed programme: its index mark, its cover, a new page and its list.
struct Sezione {
    // The SubSettori row whose Indice is marked and whose name becomes TitoloListaBreve; 0 for neither.
    int idSezione = 0;
    // TitoloSezione, the title of the cover.
    QString copertina;
    // The list's pages from the page after the cover, under TitoloListaBreve.
    std::function<void()> pagine;
};

// A menu entry that prints one section in a landscape job of its own.
struct VoceSezione {
    // Before anything else; false ends the entry (it has said why).
    std::function<bool()> verifica;
    // Asked in a Yes/No box titled "Messaggio"; any answer but Yes ends the entry.
    QString domanda;
    // Once the question had its Yes, before the page number is asked; false ends the entry (it has said
    // why).
    std::function<bool()> controllo;
    // Whether the page before the first is asked ("Numerazione da riportare nella prima pagina").
    bool numerazione = true;
    // The job's title, the name the PDF printer offers for the file.
    QString titoloLavoro;
    // The section, inside the job.
    std::function<void()> sezione;
};

// The page engine of the main program's printed programme: the shared engine, headed by the open year's
// body row (": " in place of " di " for the body "410"), with the programme's page counter and index
// marks, and the entries of the workspace's "&Stampe" menu. Every printed report of the main program
// draws through one and reads its rows through queries of its own on the open year.
//
// Only a page printed counts: a job the engine begins holds its index marks back and writes them once it
// has reached the printer (the PDF saved where the user said); a job dropped, failed or cancelled at the
// save dialog writes none and gives back the report state, the page counter with it, as the job found it.
class Stampe : public shared::printing::PageEngine {
public:
    Stampe(platform::Printer& printer, shared::OpenYear& year, ReportState& state,
           platform::Prompts& prompts);

    shared::OpenYear& annoAperto() const { return m_year; }
    ReportState& state() const { return m_state; }

    // The heading of the open year: the body's display name from its Ente row, the year, the body's
    // coat of arms. Read again before every printout; throws PrintFailure when no year is open.
    shared::printing::Heading intestazione() const;

    // --- page counter and index marks ---
    // Writes ContaPagine + 1 into Indice of the SubSettori row IdSubSettoreCorrente: into the marks the
    // running job holds back, or into those a printout gathers; at once only outside a job. Without that
    // row nothing is written and false is returned; a failed write throws PrintFailure.
    bool SegnaIndice();
    // While `segni` is set, SegnaIndice gathers its marks there and leaves the table alone (nullptr: it
    // marks as before). For pages drawn into a job another engine began: the printout writes them with
    // scriviSegni once that job has succeeded.
    void raccogliSegni(SegniIndice* segni) { m_segni = segni; }
    // The marks being gathered or held back by the running job; nullptr when SegnaIndice writes at once.
    const SegniIndice* segniRaccolti() const;
    // Writes gathered marks in one transaction; with `nuovoIndice` every other section's Indice becomes 0
    // first, so that the index lists these sections alone. On failure nothing is written.
    shared::Esito scriviSegni(const SegniIndice& segni, bool nuovoIndice);
    // The starting page of a print begun from a menu: an input box titled "Numerazione pagine da
    // stampare" with `prompt` and "0"; a cancelled box counts as "0". The whole number read becomes
    // ContaPagine; any other answer shows the conversion error and gives false (nothing is to be printed).
    bool askPageNumbering(const QString& prompt);
    // The same box for a print that keeps its own numbering: the number read, or nothing after the
    // conversion error was shown. ContaPagine does not change.
    std::optional<int> chiediNumerazione(const QString& prompt);

    // The section cover titled TitoloSezione; adds 1 to ContaPagine.
    void PrnCopertinaSettore();
    using PageEngine::PrnCopertinaSettore;

    // --- sections and their menu entries ---
    // The Denominazione of a SubSettori row (the sections' names as the index prints them).
    QString nomeSezione(int idSubSettore) const;
    // A section inside the running landscape job, from `inizio`: IdSubSettoreCorrente := its row and
    // the index mark (ContaPagine + 1, the cover's page), the cover, TitoloListaBreve := the row's name,
    // a new page and the list. Gives the pages printed, the cover's included. Throws PrintFailure.
    int PrintSezione(const Sezione& sezione, Inizio inizio = Inizio::PaginaCorrente);
    // The check, the question, the starting page number, then the section in a landscape job of its
    // own. True when the job was printed.
    bool stampaVoce(const VoceSezione& voce);

    // --- entries of the workspace's "&Stampe" menu ---
    // "Stampa copertina del programma": one landscape page with the programme cover.
    bool printProgrammeCover();
    // "Stampa copertina settore" for the node selected in the workspace tree (nullptr: none). Only a
    // sector prints; anything else shows "Seleziona il settore desiderato".
    bool printSectorCover(const shared::SectorNode* selected);

protected:
    void prepare() override;
    void jobBegun() override;
    void jobEnded(bool delivered) override;

private:
    shared::OpenYear& m_year;
    ReportState& m_state;
    SegniIndice* m_segni = nullptr;
    // While a job this engine began runs: the report state as it found it, and its marks held back.
    std::optional<ReportState> m_statoPrimaDelLavoro;
    SegniIndice m_segniDelLavoro;
};

} // namespace tolvproject
