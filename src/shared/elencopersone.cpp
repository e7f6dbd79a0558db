/*
 * Implements the record actions of a list of people on one shared query. Salva and Nuovo first
 * move any typed text not yet stored into the query (prendiDigitato), then require both names,
 * then write through saveRecord. Nuovo appends a row only after that write succeeds. Every step
 * stops at the first failure, so the query keeps its edits for another try.
 */
#include "shared/elencopersone.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/querygrid.h"
#include "shared/recordwrite.h"
#include "shared/rifiuto.h"

namespace shared {

namespace {

const QString kTitolo = QStringLiteral("Messaggio");

} // namespace

ElencoPersone::ElencoPersone(data::Query& query, platform::Prompts& prompts, std::function<QString()> idEnte,
                             QString messaggioNuovo)
    : m_query(query), m_prompts(prompts), m_idEnte(std::move(idEnte)),
      m_messaggioNuovo(std::move(messaggioNuovo)) {}

bool ElencoPersone::nomiCompilati() const {
    // A closed query, or one with no current row (recNo below 0), counts as unfilled, so Salva and
    // Nuovo refuse.
    if (!m_query.isOpen() || m_query.recNo() < 0)
        return false;
    // trimmed() means a name made only of blanks counts as missing.
    return !m_query.asString(QStringLiteral("Cognome")).trimmed().isEmpty() &&
           !m_query.asString(QStringLiteral("Nome")).trimmed().isEmpty();
}

bool ElencoPersone::Apply() {
    // Without an idEnte callback an empty body code is passed on.
    return saveRecord(m_query, m_prompts, m_idEnte ? m_idEnte() : QString());
}

bool ElencoPersone::Salva() {
    // The names as typed, also in a box not left yet.
    if (!prendiDigitato(m_query, m_prompts))
        return false;
    if (!nomiCompilati()) {
        m_prompts.message(platform::Prompts::Icon::Information, kTitolo,
                          QStringLiteral("Prima di salvare\n\rdevi compilare i campi vuoti"));
        return false;
    }
    return Apply();
}

bool ElencoPersone::Nuovo() {
    if (!prendiDigitato(m_query, m_prompts))
        return false;
    if (!nomiCompilati()) {
        m_prompts.message(platform::Prompts::Icon::Information, kTitolo, m_messaggioNuovo);
        return false;
    }
    // The new row waits until what was typed is safely written.
    return Apply() && appendRecord(m_query, m_prompts);
}

bool ElencoPersone::Elimina() {
    return deleteRecord(m_query, m_prompts, QStringLiteral("Vuoi eliminare il record selezionato ?"),
                        m_idEnte ? m_idEnte() : QString());
}

void ElencoPersone::rigaScelta(int row) {
    spostaSuRiga(m_query, row);
}

} // namespace shared
