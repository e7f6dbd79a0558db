#pragma once

#include "shared/esito.h"

#include <QString>
#include <functional>

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

// What goes into the table with the rows of a query, in the same transaction (the totals of a work that
// follow from its assets): refused, it takes the rows' write back with it.
using ScritturaInsieme = std::function<Esito()>;

// The record-write step (data::writeRecord) with `insieme` in its transaction: the rows and what goes
// with them are written together or not at all. False with the reason in *error; the cache then keeps
// every edit.
[[nodiscard]] bool scriviInsieme(data::Query& query, const QString& idEnte, const ScritturaInsieme& insieme,
                                 QString* error);

// The save of a record: puts the current row in edit mode unless it is editing, sets its Id_Ente when a
// body code is given, and applies the cached updates in one transaction (with what `insieme` writes). A
// failure is shown to the user and the edits stay in the cache, so nothing typed is lost and the save can
// be tried again.
[[nodiscard]] bool saveRecord(data::Query& query, platform::Prompts& prompts,
                              const QString& idEnte = QString(), const ScritturaInsieme& insieme = {});

// "Nuovo" of a record dialog once the current row is saved: a new row at the end; a failure is shown.
[[nodiscard]] bool appendRecord(data::Query& query, platform::Prompts& prompts);

// "Elimina" of a record dialog: an empty list says so; otherwise, when the user confirms `question`, the
// current row is deleted at once (eliminaRiga); a failure is shown.
[[nodiscard]] bool deleteRecord(data::Query& query, platform::Prompts& prompts, const QString& question,
                                const QString& idEnte = QString());

// The deletion of the current row, written at once; its own unsaved edits go with it. Whatever else is
// pending is saved first (as saveRecord does), so that a refused deletion is taken back alone: the row
// comes back as the table holds it and nothing typed elsewhere is lost. Each of the two writes carries
// `insieme`. False with the reason in *error.
[[nodiscard]] bool eliminaRiga(data::Query& query, const QString& idEnte, QString* error,
                               const ScritturaInsieme& insieme = {});

// Messages of the record forms, as they read.
QString messaggioListaVuota();
// The work that rows are written for (its assets) is no longer in the table.
QString messaggioOperaNonInArchivio();

} // namespace shared
