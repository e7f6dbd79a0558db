#include "shared/elencopersone.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/querygrid.h"
#include "shared/recordwrite.h"

namespace shared {

namespace {

const QString kTitolo = QStringLiteral("Messaggio");

} // namespace

QString messaggioListaVuota() {
    return QStringLiteral("La lista è vuota\n\rNon ci sono record da eliminare");
}

ElencoPersone::ElencoPersone(data::Query& query, platform::Prompts& prompts, std::function<QString()> idEnte,
                             QString messaggioNuovo)
    : m_query(query), m_prompts(prompts), m_idEnte(std::move(idEnte)),
      m_messaggioNuovo(std::move(messaggioNuovo)) {}

bool ElencoPersone::nomiCompilati() const {
    if (!m_query.isOpen() || m_query.recNo() < 0)
        return false;
    return !m_query.asString(QStringLiteral("Cognome")).trimmed().isEmpty() &&
           !m_query.asString(QStringLiteral("Nome")).trimmed().isEmpty();
}

bool ElencoPersone::Apply() {
    return saveRecord(m_query, m_prompts, m_idEnte ? m_idEnte() : QString());
}

bool ElencoPersone::Salva() {
    if (!nomiCompilati()) {
        m_prompts.message(platform::Prompts::Icon::Information, kTitolo,
                          QStringLiteral("Prima di salvare\n\rdevi compilare i campi vuoti"));
        return false;
    }
    return Apply();
}

bool ElencoPersone::Nuovo() {
    if (!nomiCompilati()) {
        m_prompts.message(platform::Prompts::Icon::Information, kTitolo, m_messaggioNuovo);
        return false;
    }
    // The new row waits until what was typed is safely written.
    if (!Apply())
        return false;
    if (!m_query.append()) {
        m_prompts.error(m_query.lastError());
        return false;
    }
    return true;
}

bool ElencoPersone::Elimina() {
    if (!m_query.isOpen() || m_query.isEmpty()) {
        m_prompts.message(platform::Prompts::Icon::Information, kTitolo, messaggioListaVuota());
        return false;
    }
    if (!m_prompts.question(QStringLiteral("Conferma"),
                            QStringLiteral("Vuoi eliminare il record selezionato ?")))
        return false;
    if (!m_query.deleteRow()) {
        m_prompts.error(m_query.lastError());
        return false;
    }
    return Apply();
}

void ElencoPersone::rigaScelta(int row) {
    spostaSuRiga(m_query, row);
}

} // namespace shared
