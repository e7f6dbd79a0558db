#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Paths;
}

namespace tolvproject {

// The update program delivered beside the main program (not part of the suite).
inline const QString kProgrammaAggiornamento = QStringLiteral("Zezedudiraze");

// Starts the update program when it lies in folder; a missing file or a failed start is ignored.
void avviaAggiornamento(const QString& folder);
// Deletes it; a failure (it may still be running) is ignored.
void cancellaAggiornamento(const QString& folder);

// What the main program does at its start, before its windows, for work a kill stopped half-way: the
// temporary files and folders of its backups and downloads in BackUp/ removed; nothing else. (Only this
// program writes there, one copy at a time. A year's or the maps' replacement and the PDF printer's jobs
// are put right by the first show of the main window, as in the other programs.) Returns what was removed.
QStringList puliziaAllAvvio(const platform::Paths& paths);

// The whole life of TolvProject: the single running copy, the update program, the splash window, the
// forms, the main window and the message loop. Returns the process's exit code.
int runTolvProject();

} // namespace tolvproject
