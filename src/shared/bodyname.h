#pragma once

#include <QString>

namespace shared {

// The body's display name: kind + " di " + name ("Comune di Alfa"). With rule410 set, the body with the
// code exactly "410" reads kind + ": " + name instead; the windows and reports that apply that rule say
// so, the others (the main window's caption) pass false.
QString bodyDisplayName(const QString& kind, const QString& name, const QString& bodyCode, bool rule410);

} // namespace shared
