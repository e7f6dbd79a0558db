/*
 * Writes and deletes a query's rows together with whatever extra write the caller attaches, all in
 * one database transaction. scriviInsieme is the core: with no extra write it defers to
 * data::writeRecord. Otherwise it posts the current row, stamps Id_Ente, writes the cached
 * updates, runs the extra write and commits, confirming the cache only after the commit.
 * saveRecord and deleteRecord wrap it with the user's messages. eliminaRiga orders a deletion so
 * that pending edits are saved first and a refused deletion can be taken back alone.
 */
#include "shared/recordwrite.h"

#include "data/connection.h"
#include "data/query.h"
#include "platform/prompts.h"
#include "shared/rifiuto.h"

namespace shared {

bool scriviInsieme(data::Query& query, const QString& idEnte, const ScritturaInsieme& insieme,
                   QString* error) {
    if (!insieme) {
        if (data::writeRecord(query, idEnte))
            return true;
        *error = query.lastError();
        return false;
    }
    const std::shared_ptr<data::Connection> db = query.connection();
    if (!query.isOpen() || !db) {
        *error = QStringLiteral("L'archivio dell'anno non è aperto");
        return false;
    }
    // The cache takes the rows as written only once what goes with them is committed too.
    data::Transaction tx(*db);
    if (!tx.ok()) {
        *error = tx.error();
        return false;
    }
    // The row is posted to the cache, then a browsing, non-empty query goes back into edit mode so
    // that Id_Ente can be set; an empty browsing query stays as it is.
    if (!query.updateRecord() ||
        (query.state() == data::Query::State::Browse && !query.isEmpty() && !query.edit())) {
        *error = query.lastError();
        return false;
    }
    // An empty idEnte leaves Id_Ente untouched, and a query still browsing here has no row to
    // stamp.
    if ((!idEnte.isEmpty() && query.state() != data::Query::State::Browse &&
         !query.setValue(QStringLiteral("Id_Ente"), idEnte)) ||
        !query.writeUpdates()) {
        *error = query.lastError();
        return false;
    }
    if (const Esito fatto = insieme(); !fatto.ok()) {
        *error = fatto.errore();
        return false;
    }
    if (!tx.commit()) {
        *error = tx.error();
        return false;
    }
    // This is reached only after the commit, so on any earlier return the cache still holds every
    // edit.
    query.confirmUpdates();
    return true;
}

bool saveRecord(data::Query& query, platform::Prompts& prompts, const QString& idEnte,
                const ScritturaInsieme& insieme) {
    // A text a box refuses is told as such, and stays in its box.
    if (!prendiDigitato(query, prompts))
        return false;
    QString error;
    if (scriviInsieme(query, idEnte, insieme, &error))
        return true;
    prompts.message(
        platform::Prompts::Icon::Critical, QStringLiteral("Messaggio"),
        QStringLiteral("Salvataggio non riuscito: i dati inseriti non sono stati registrati.\n\n") + error);
    return false;
}

QString messaggioListaVuota() {
    return QStringLiteral("La lista è vuota\n\rNon ci sono record da eliminare");
}

QString messaggioOperaNonInArchivio() {
    return QStringLiteral("L'opera cui sono collegati i beni non è più in archivio: è stata eliminata da un "
                          "altro utente o da un altro programma.");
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

bool eliminaRiga(data::Query& query, const QString& idEnte, QString* error, const ScritturaInsieme& insieme) {
    auto fallita = [&] {
        *error = query.lastError();
        return false;
    };
    // The row's own edits are dropped rather than written, since the row goes anyway.
    if (query.state() == data::Query::State::Edit)
        query.cancel();
    // A row being inserted, one the cache marks Inserted, or no current row at all (recNo -1)
    // counts as not in the table.
    const bool nellaTabella = query.state() != data::Query::State::Insert && query.recNo() >= 0 &&
                              query.rowChange(query.recNo()) != data::Query::RowChange::Inserted;
    if (!nellaTabella)
        return query.deleteRow() || fallita(); // never written: there is only the list's row to drop
    // Other pending updates are written first, so the second write below carries the deletion
    // alone.
    if (query.updatesPending() && !scriviInsieme(query, idEnte, insieme, error))
        return false;
    if (!query.deleteRow())
        return fallita();
    // No body code here: a deleted row has nothing to stamp.
    if (scriviInsieme(query, QString(), insieme, error))
        return true;
    query.cancelUpdates(); // the deletion was all that was pending
    return false;
}

} // namespace shared
