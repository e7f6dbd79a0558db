#pragma once

#include <QString>

namespace tolvproject {

// The update program delivered beside the main program (not part of the suite).
inline const QString kProgrammaAggiornamento = QStringLiteral("Zezedudiraze");

// Starts the update program when it lies in folder; a missing file or a failed start is ignored.
void avviaAggiornamento(const QString& folder);
// Deletes it; a failure (it may still be running) is ignored.
void cancellaAggiornamento(const QString& folder);

// The whole life of TolvProject: the single running copy, the update program, the splash window, the
// forms, the main window and the message loop. Returns the process's exit code.
int runTolvProject();

} // namespace tolvproject
