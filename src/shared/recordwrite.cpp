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
    QString error;
    if (eliminaRiga(query, idEnte, &error))
        return true;
    prompts.error(QStringLiteral("Eliminazione non riuscita: il record è rimasto com'era.\n\n") + error);
    return false;
}

bool eliminaRiga(data::Query& query, const QString& idEnte, QString* error) {
    auto fallita = [&] {
        *error = query.lastError();
        return false;
    };
    if (query.state() == data::Query::State::Edit)
        query.cancel();
    const bool nellaTabella = query.state() != data::Query::State::Insert && query.recNo() >= 0 &&
                              query.rowChange(query.recNo()) != data::Query::RowChange::Inserted;
    if (!nellaTabella)
        return query.deleteRow() || fallita(); // never written: there is only the list's row to drop
    if (query.updatesPending() && !data::writeRecord(query, idEnte))
        return fallita();
    if (!query.deleteRow())
        return fallita();
    if (query.applyUpdates())
        return true;
    fallita();
    query.cancelUpdates(); // the deletion was all that was pending
    return false;
}

} // namespace shared
