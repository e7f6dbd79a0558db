#pragma once

namespace mappa {

// The whole life of MappaProject: the forms, the main window and the message loop. Returns the process's
// exit code.
int runMappaProject();

} // namespace mappa
