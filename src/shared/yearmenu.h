#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;

namespace platform {
class Paths;
}

namespace shared {

// The choice of the programme year, the same in the three programs.

// The five year captions under "Apri progamma anno ": the current year + 2 first, the current year - 2 last.
QStringList yearItemCaptions(int currentYear);

// Fills menu with the five year items, each followed by a separator: radio items of one group, none
// ticked, tag (data) 0..4, each ticking itself when clicked. Returns the year items in order.
QList<QAction*> fillYearMenu(QMenu* menu, int currentYear);

// A menu caption without the accelerator marks the menu may have put in it ("20&21" -> "2021").
QString stripAccelerators(const QString& caption);

// True when text names a year that can be opened: four digits and an existing folder data/<text> of the
// installation. A text that names some other folder (an empty text, "DbInit") is refused.
bool yearFolderAvailable(const platform::Paths& paths, const QString& text);

// The refusal shown when yearFolderAvailable is false; the year is appended.
inline const QString kMancanoDati = QStringLiteral("  Mancano i dati relativi all'anno ");

// The year input box.
inline const QString kArchivioDaAprire = QStringLiteral("Archivio da aprire");
inline const QString kInserireAnno = QStringLiteral("inserire anno");
inline const QString kAnnoProposto = QStringLiteral("2016");

} // namespace shared
