#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Paths;
}

namespace shared {

// What the three programs do at their start, before anything reads a year, for work a kill or a power cut
// stopped half-way: a replacement of a year (a restore, a duplication) or of Carte/ stopped between two
// steps is finished or undone, so that whichever program starts first finds the year there, and the work
// folders done with go (a backup's snapshot of a year among them). One program at a time: a folder another
// program is working in is left to a later start. The work folders in `cartellaTemporanea` (the PDF
// printer's jobs, the Word converter's) whose program is gone (killed while it printed or converted: the
// three programs print) go too; one of a program still running stays.
struct LavoriInterrotti {
    QStringList rimossi; // the work folders removed, the temporary ones included
    // What a work folder kept, because the folder it belongs to is missing or not sound, holds: one text per
    // folder, saying where it is, for the clerk.
    QStringList avvisi;
};
LavoriInterrotti completaLavoriInterrotti(const platform::Paths& paths, const QString& cartellaTemporanea);

} // namespace shared
