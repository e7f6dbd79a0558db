#pragma once

#include "tolvproject/reports/relazioni.h"
#include "tolvproject/reports/stampe.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace platform {
class LongTask;
class Progress;
} // namespace platform

namespace shared {
class OpenYear;
struct SectorNode;
} // namespace shared

namespace tolvproject {

// A row of SubSettori as the printed programme names it.
struct RigaSezione {
    int idSettore = 0;
    QString nome;    // the row's Denominazione: the sub-title of its pages, its line in the index
    QString settore; // the sector's Denominazione: the title of its cover and pages, its index heading
};
// Every row of SubSettori that has its sector, by Id_SubSettore. Throws PrintFailure.
using RigheSezioni = std::map<int, RigaSezione>;
RigheSezioni leggiSezioni(const shared::OpenYear& anno);

// A line of the index.
struct VoceIndice {
    int idSubSettore = 0;
    int idSettore = 0;
    QString settore;
    QString nome;
    int pagina = 0;
};
// The index of `segni`, in page order; marks of no known row, or of no page, are left out.
std::vector<VoceIndice> vociIndice(const RigheSezioni& righe, const SegniIndice& segni);
// The marks of the last printed programme, as SubSettori keeps them. Throws PrintFailure.
SegniIndice segniRegistrati(const shared::OpenYear& anno);

// The whole programme's job title, which the PDF printer offers as the file name: "c<body>tolv<year>.pdf".
QString titoloProgramma(const shared::OpenYear& anno);
// Shown, instead of a job, for a selection that has nothing to print.
extern const QString kSelezioneVuota;

// The printed programme as one walk over the sector tree: the whole programme (every leaf, each with its
// sector's cover on the sector's report node) and the selection (the leaves of the node chosen in the
// workspace, covers only for a sector with something in it). A leaf prints its report text and the body's
// project forms of its sub-sector. Each section begins on a new page only when something has already been
// drawn in the job, so a job never begins with a blank page; every page's label is the counter's next
// value, so a section's index mark is the label of its first page.
//
// The walk draws through `stampe` into the job its caller has begun, reading through queries of its own on
// the engine's open year; it touches no window, so the whole programme can run off the window's thread on
// an engine of its own. With `avanzamento`, the whole programme tells its progress there and stops at the
// next section once cancelling is asked (it throws, and the caller drops the job).
class StampaProgramma {
public:
    explicit StampaProgramma(Stampe& stampe, platform::Progress* avanzamento = nullptr);

    // --- inside a landscape job begun by the caller ---
    // The whole programme from the job's first page: cover, presentation, every leaf of the tree, the
    // three priority lists, the assets to be sold, the annual list, the index of the sections printed and
    // the certificate of publication. The index lists the marks the engine is gathering (those of the
    // table when it is not).
    void programmaCompleto();
    // One leaf as the whole programme prints it: its sector's cover on the sector's report node, then
    // its text and its forms.
    void StampaTolv(const shared::SectorNode& foglia);
    // A node chosen in the workspace: the general report's text (titled "Relazione generale"); the
    // leaves of a sector, with the sector's cover when the sector has works of the body or a report text;
    // or one leaf without cover.
    void StampaSelezione(const shared::SectorNode& nodo);
    // The index pages "Indice Generale": each sector's name in bold above its sections, each section
    // with its page; as many entries to a page as fit above the body box's bottom. Labelled on from
    // ContaPagine, which then counts them. Gives the pages printed (one, framed, for no entry).
    int PrintIndice(const std::vector<VoceIndice>& voci);
    // The certificate of publication on the current page: no footer, no label, ContaPagine unchanged.
    void PrnCertificatodipubblicazione();

    // Whether the walk has drawn anything yet.
    bool disegnato() const { return m_disegnato; }

private:
    enum class Copertina { Sempre, SeHaContenuto, Mai };

    Inizio inizio() const { return m_disegnato ? Inizio::NuovaPagina : Inizio::PaginaCorrente; }
    void passo(const QString& etichetta);
    const RigheSezioni& righe();
    void presentazione(const QString& titolo);
    void foglia(const shared::SectorNode& nodo, Copertina copertina);
    bool settoreHaOpere(int idSettore) const;

    Stampe& m_stampe;
    platform::Progress* m_avanzamento;
    StampaRelazioni m_relazioni;
    std::optional<RigheSezioni> m_righe;
    bool m_disegnato = false;
};

// --- entries of the workspace's "&Stampe" menu (false when nothing was printed) ---

// "&Tutto il programma", once the caller has asked and found works of the body: one landscape job on the
// PDF printer (the default printer switched for it and given back on every path) titled
// titoloProgramma(). The pages are drawn through `lavoro` on a worker with its own connection to the
// year, which the window's thread waits for with a progress dialog; the job begins and ends on the
// window's thread. Only a programme that reached the printer replaces the index marks of the last one
// (in one transaction); failed or cancelled, the job is dropped and the marks and the report state stay
// as they were.
bool stampaTuttoIlProgramma(Stampe& stampe, platform::LongTask& lavoro);
// "&Soltanto la selezione" for the node selected in the workspace (nullptr: none): the question, the
// last page printed, then a landscape job titled after the node on the current printer. Its marks are
// written once the job has reached the printer. Nothing to print: kSelezioneVuota and no job.
bool stampaSelezione(Stampe& stampe, const shared::SectorNode* nodo);
// "Stampa ultimo indice": the index of the marks of the last printed programme, in a landscape job,
// labelled on from ContaPagine as the last printout left it.
bool stampaUltimoIndice(Stampe& stampe);
// "Stampa certificato di pubblicazione": the certificate alone, in a landscape job titled so.
bool stampaCertificato(Stampe& stampe);

} // namespace tolvproject
