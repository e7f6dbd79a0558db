#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace shared {

// The notice a program shows while a statement waits for another program that holds the open year:
// a small window that says so, and the wait cursor. `anno` gives the year to name.
std::function<void(bool waiting)> avvisoAttesaArchivio(std::function<QString()> anno);

// The text of that notice.
QString testoAttesaArchivio(const QString& anno);

} // namespace shared
