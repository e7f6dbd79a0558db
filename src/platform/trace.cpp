/*
 * Writes milestones to standard error only when TOLV_TRACE is set and non-empty, read once and
 * kept for the process's life.
 */
#include "platform/trace.h"

#include <cstdio>

namespace platform {

bool tracing() {
    static const bool on = !qEnvironmentVariableIsEmpty("TOLV_TRACE");
    return on;
}

void trace(const QString& what) {
    if (!tracing())
        return;
    std::fprintf(stderr, "tolv-trace: %s\n", what.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace platform
