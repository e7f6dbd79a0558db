#pragma once

#include <QtGlobal>
#include <functional>

namespace platform {

// Called while bytes are written, read or sent: (bytes done, bytes in all; 0 while unknown). Returning
// false asks the work to stop; it then removes what it made and fails.
using ByteProgress = std::function<bool(qint64 done, qint64 total)>;

} // namespace platform
