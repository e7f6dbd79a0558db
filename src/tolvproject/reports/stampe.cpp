/*
 * Implements the programme's page engine: its heading, its page counter and index marks, its
 * sections and its menu entries. SegnaIndice sends each mark to one of three places: marks
 * gathered through raccogliSegni, marks the running job holds back between jobBegun and jobEnded,
 * or straight into SubSettori when neither applies. jobBegun snapshots the report state. jobEnded
 * restores that snapshot when the job was not delivered, and otherwise writes the held marks
 * through scriviSegni in one transaction. stampaVoce and the menu entries draw only between
 * beginJob and endJob inside run, so every counter change and mark falls within that snapshot.
 */
#include "tolvproject/reports/stampe.h"

#include "data/connection.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "shared/bodyname.h"
#include "shared/codetables.h"
#include "shared/openyear.h"
#include "shared/printing/intestazione.h"
#include "shared/valoredigitato.h"

#include <QFileInfo>
#include <optional>
#include <utility>

namespace tolvproject {

Stampe::Stampe(platform::Printer& printer, shared::OpenYear& year, ReportState& state,
               platform::Prompts& prompts)
    : PageEngine(printer, prompts), m_year(year), m_state(state) {}

shared::printing::Heading intestazioneAnno(const shared::OpenYear& year, NomeEnte nome) {
    // Programma passes false to the shared heading, so only SempreDi forces " di ".
    return shared::printing::intestazioneAnno(year, nome == NomeEnte::SempreDi);
}

shared::printing::Heading Stampe::intestazione() const {
    return intestazioneAnno(m_year);
}

void Stampe::prepare() {
    // Runs before each printout, so the Ente row is read again every time.
    setHeading(intestazione());
}

// --- page counter and index marks --------------------------------------------------------------------

const SegniIndice* Stampe::segniRaccolti() const {
    if (m_segni)
        return m_segni;
    // The snapshot doubles as the flag for being inside a job this engine began; gathered marks
    // take precedence over it.
    return m_statoPrimaDelLavoro ? &m_segniDelLavoro : nullptr;
}

bool Stampe::SegnaIndice() {
    if (!m_year.isOpen())
        throw PrintFailure(QStringLiteral("L'archivio dell'anno non è aperto"));
    // These values serve only the direct UPDATE below; the held-back path binds the id on its own.
    const QVariantMap valori{{QStringLiteral("n"), m_state.ContaPagine + 1},
                             {QStringLiteral("id"), m_state.IdSubSettoreCorrente}};
    QString error;
    if (SegniIndice* segni = m_segni ? m_segni : m_statoPrimaDelLavoro ? &m_segniDelLavoro : nullptr) {
        const QVariant righe = m_year.connection()->scalar(
            QStringLiteral("SELECT COUNT(*) FROM SubSettori WHERE Id_SubSettore = :id"),
            {{QStringLiteral("id"), m_state.IdSubSettoreCorrente}}, &error);
        if (!error.isEmpty())
            throw PrintFailure(error);
        // A held-back mark checks that the row exists, so the result matches the direct write: a
        // missing id 7 gives false and adds no entry.
        if (righe.toInt() == 0)
            return false;
        (*segni)[m_state.IdSubSettoreCorrente] = m_state.ContaPagine + 1;
        return true;
    }
    int written = 0;
    if (!m_year.connection()->exec(
            QStringLiteral("UPDATE SubSettori SET Indice = :n WHERE Id_SubSettore = :id"), valori, &error,
            &written))
        throw PrintFailure(error);
    // The count of rows written, 0 for an unknown id, is the only sign that the row was missing.
    return written > 0;
}

shared::Esito Stampe::scriviSegni(const SegniIndice& segni, bool nuovoIndice) {
    if (!m_year.isOpen())
        return shared::Esito::fallito(QStringLiteral("L'archivio dell'anno non è aperto"));
    data::Connection& db = *m_year.connection();
    data::Transaction transazione(db);
    if (!transazione.ok())
        return shared::Esito::fallito(transazione.error());
    QString error;
    // Zeroing happens inside the same transaction, before any mark is written.
    if (nuovoIndice && !db.exec(QStringLiteral("UPDATE SubSettori SET Indice = 0"), {}, &error))
        return shared::Esito::fallito(error);
    // One statement is rebound for each pair; the map yields the pairs in ascending id order.
    data::Statement segna(db, QStringLiteral("UPDATE SubSettori SET Indice = :n WHERE Id_SubSettore = :id"));
    for (const auto& [id, pagina] : segni) {
        segna.bind(QStringLiteral("n"), pagina);
        segna.bind(QStringLiteral("id"), id);
        if (!segna.exec())
            return shared::Esito::fallito(segna.error());
    }
    if (!transazione.commit())
        return shared::Esito::fallito(transazione.error());
    return {};
}

void Stampe::jobBegun() {
    m_statoPrimaDelLavoro = m_state;
    m_segniDelLavoro.clear();
}

void Stampe::jobEnded(bool delivered) {
    // Requires a preceding jobBegun, whose snapshot is read here.
    const ReportState prima = *m_statoPrimaDelLavoro;
    // The held marks are taken and emptied before anything can throw, so the next job starts with
    // none.
    const SegniIndice segni = std::exchange(m_segniDelLavoro, {});
    m_statoPrimaDelLavoro.reset();
    if (!delivered) {
        // Example: ContaPagine 12 at begin and 15 after drawing goes back to 12.
        m_state = prima;
        return;
    }
    // With no marks, no transaction is opened.
    if (segni.empty())
        return;
    // The pages are printed: the counter stays on them even when the index cannot take their marks.
    const shared::Esito scritto = scriviSegni(segni, false);
    if (!scritto.ok())
        throw PrintFailure(QStringLiteral("La stampa è stata eseguita, ma le sue pagine non sono state "
                                          "registrate nell'indice.\n\n") +
                           scritto.errore());
}

std::optional<int> Stampe::chiediNumerazione(const QString& prompt) {
    // The dialog's default and a cancelled box both become "0".
    const QString answer =
        prompts()
            .inputText(QStringLiteral("Numerazione pagine da stampare"), prompt, QStringLiteral("0"))
            .value_or(QStringLiteral("0"));
    return shared::interoRisposto(answer, prompts());
}

bool Stampe::askPageNumbering(const QString& prompt) {
    const std::optional<int> number = chiediNumerazione(prompt);
    if (!number)
        return false;
    m_state.ContaPagine = *number;
    return true;
}

void Stampe::PrnCopertinaSettore() {
    PageEngine::PrnCopertinaSettore(m_state.TitoloSezione);
    // The cover counts as one page of the numbering.
    ++m_state.ContaPagine;
}

// --- sections ----------------------------------------------------------------------------------------

QString Stampe::nomeSezione(int idSubSettore) const {
    QString error;
    const QVariant nome = m_year.connection()->scalar(
        QStringLiteral("SELECT Denominazione FROM SubSettori WHERE Id_SubSettore = :id"),
        {{QStringLiteral("id"), idSubSettore}}, &error);
    if (!error.isEmpty())
        throw PrintFailure(error);
    return nome.toString();
}

int Stampe::PrintSezione(const Sezione& sezione, Inizio inizio) {
    if (inizio == Inizio::NuovaPagina)
        newPage();
    // Read after the optional newPage, so the count starts on the cover's own page.
    const int prima = printer().pageNumber();
    if (sezione.idSezione > 0) {
        m_state.IdSubSettoreCorrente = sezione.idSezione;
        // The result is ignored: a section whose row is missing still prints, just without a mark.
        SegnaIndice();
    }
    m_state.TitoloSezione = sezione.copertina;
    PrnCopertinaSettore();
    // With idSezione 0, TitoloListaBreve keeps the value it already had.
    if (sezione.idSezione > 0)
        m_state.TitoloListaBreve = nomeSezione(sezione.idSezione);
    newPage();
    sezione.pagine();
    // Example: cover on page 3 and list ending on page 5 gives 5 - 3 + 1 = 3.
    return printer().pageNumber() - prima + 1;
}

bool Stampe::stampaVoce(const VoceSezione& voce) {
    if (voce.verifica && !voce.verifica())
        return false;
    if (!prompts().question(QStringLiteral("Messaggio"), voce.domanda))
        return false;
    if (voce.controllo && !voce.controllo())
        return false;
    std::optional<int> primaPagina;
    if (voce.numerazione) {
        // Asked before the job begins, so a rejected answer prints nothing and leaves ContaPagine
        // alone.
        primaPagina = chiediNumerazione(QStringLiteral("Numerazione da riportare nella prima pagina"));
        if (!primaPagina)
            return false;
    }
    bool consegnato = false;
    // The number answered counts only for a job that is printed: it is set inside the job.
    const bool riuscito = run([&] {
        beginJob(QPageLayout::Landscape, voce.titoloLavoro);
        // Set after beginJob, so the snapshot holds the old counter and an undelivered job
        // restores it.
        if (primaPagina)
            m_state.ContaPagine = *primaPagina;
        voce.sezione();
        consegnato = endJob(); // false: cancelled at the PDF printer's save dialog, quietly
    });
    return riuscito && consegnato;
}

// --- menu entries ------------------------------------------------------------------------------------

bool Stampe::printProgrammeCover() {
    return run([this] {
        beginJob(QPageLayout::Landscape, coverJobTitle());
        PrnCopertina();
        (void)endJob(); // a job cancelled at the PDF printer's save dialog ends quietly
    });
}

bool Stampe::printSectorCover(const shared::SectorNode* selected) {
    // Only a node of kind Sector passes; null and any other kind get the message.
    if (!selected || selected->kind != shared::SectorNode::Kind::Sector) {
        prompts().message(platform::Prompts::Icon::None, QStringLiteral("Messaggio"),
                          QStringLiteral("Seleziona il settore desiderato"));
        return false;
    }
    return run([this, selected] {
        beginJob(QPageLayout::Landscape, sectorCoverJobTitle(selected->text));
        m_state.TitoloSezione = selected->text;
        PrnCopertinaSettore();
        (void)endJob(); // a job cancelled at the PDF printer's save dialog ends quietly
    });
}

} // namespace tolvproject
