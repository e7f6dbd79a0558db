#pragma once

#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/paths.h"

namespace platform {

// What a program takes from the machine it runs on, handed to its application object at start: the
// installation's folders, today's date and the network check. Tests hand in their own.
struct Environment {
    Paths paths = Paths::ofThisProgram();
    Clock clock;
    Connectivity connectivity;
};

} // namespace platform
