#include "shared/recordwrite.h"

#include "data/query.h"
#include "platform/prompts.h"

namespace shared {

bool saveRecord(data::Query& query, platform::Prompts& prompts, const QString& idEnte) {
    if (data::writeRecord(query, idEnte))
        return true;
    prompts.message(platform::Prompts::Icon::Critical, QStringLiteral("Messaggio"),
                    QStringLiteral("Salvataggio non riuscito: i dati inseriti non sono stati registrati.\n\n") +
                        query.lastError());
    return false;
}

QString messaggioListaVuota() {
    return QStringLiteral("La lista è vuota\n\rNon ci sono record da eliminare");
}

bool appendRecord(data::Query& query, platform::Prompts& prompts) {
    if (!query.append()) {
        prompts.error(query.lastError());
        return false;
    }
    return true;
}

bool deleteRecord(data::Query& query, platform::Prompts& prompts, const QString& question,
                  const QString& idEnte) {
    if (!query.isOpen() || query.isEmpty()) {
        prompts.message(platform::Prompts::Icon::Information, QStringLiteral("Messaggio"),
                        messaggioListaVuota());
        return false;
    }
    if (!prompts.question(QStringLiteral("Conferma"), question))
        return false;
    if (!query.deleteRow()) {
        prompts.error(query.lastError());
        return false;
    }
    return saveRecord(query, prompts, idEnte);
}

} // namespace shared
