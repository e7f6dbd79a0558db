#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace platform {
class Paths;
}

namespace installer {

// A town plan of our own drawing for a zone map: blocks of houses between streets, a main road, a river,
// a park, a north arrow and a legend with a scale bar. The same seed gives the same plan.
QImage zoneMapPicture(QSize size, quint32 seed);

// The demo zones that have a map, Carte/mp<ID_Zona>.jpg: the first two zones of the demo body.
QList<int> demoZoneMaps();
inline constexpr int DemoMapWidth = 1400;
inline constexpr int DemoMapHeight = 1000;

// Writes the demo zones' maps into Carte/ of an installation; a map already there (maybe the user's own)
// stays as it is.
[[nodiscard]] bool writeDemoZoneMaps(const platform::Paths& paths, QString* error,
                                     QStringList* log = nullptr);

} // namespace installer
