#pragma once

#include <QString>

namespace platform {

// Milestones of a program's life on standard error, only when the environment variable TOLV_TRACE is set
// (the start-up benchmark and the tests of the single running copy read them). Silent otherwise.
void trace(const QString& what);
bool tracing();

} // namespace platform
