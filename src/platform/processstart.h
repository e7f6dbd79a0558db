#pragma once

#include <QString>

namespace platform {

// Starts a program and does not wait for it: no arguments, the current working folder, its own process
// group, so it outlives this program. False when the file is missing or cannot be started; the callers
// of the suite ignore that, as the shell's "open" did.
[[nodiscard]] bool startDetached(const QString& program);

} // namespace platform
