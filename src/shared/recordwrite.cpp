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

} // namespace shared
