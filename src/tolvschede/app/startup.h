#pragma once

namespace tolvschede {

// The whole life of TolvSchedeProject: the forms, the main window and the message loop. Returns the
// process's exit code.
int runTolvSchedeProject();

} // namespace tolvschede
