#pragma once

#include <QString>

namespace platform {

// Starts a program and does not wait for it: no arguments, the current working folder, its own process
// group, so it outlives this program. False when the file is missing or cannot be started.
[[nodiscard]] bool startDetached(const QString& program);
// The program is there and may be run (startDetached can still fail, a file that is no program).
bool canStart(const QString& program);

} // namespace platform
