#pragma once

#include <QString>

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

// The save of a record: puts the current row in edit mode unless it is editing, sets its Id_Ente when a
// body code is given, and applies the cached updates in one transaction. A failure is shown to the user
// and the edits stay in the cache, so nothing typed is lost and the save can be tried again.
[[nodiscard]] bool saveRecord(data::Query& query, platform::Prompts& prompts,
                              const QString& idEnte = QString());

// "Nuovo" of a record dialog once the current row is saved: a new row at the end; a failure is shown.
[[nodiscard]] bool appendRecord(data::Query& query, platform::Prompts& prompts);

// "Elimina" of a record dialog: an empty list says so; otherwise, when the user confirms `question`, the
// current row is deleted at once (eliminaRiga); a failure is shown.
[[nodiscard]] bool deleteRecord(data::Query& query, platform::Prompts& prompts, const QString& question,
                                const QString& idEnte = QString());

// The deletion of the current row, written at once; its own unsaved edits go with it. Whatever else is
// pending is saved first (as saveRecord does), so that a refused deletion is taken back alone: the row
// comes back as the table holds it and nothing typed elsewhere is lost. False with the reason in *error.
[[nodiscard]] bool eliminaRiga(data::Query& query, const QString& idEnte, QString* error);

// Messages of the record forms, as they read.
QString messaggioListaVuota();

} // namespace shared
