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
bool saveRecord(data::Query& query, platform::Prompts& prompts, const QString& idEnte = QString());

} // namespace shared
