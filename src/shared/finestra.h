#pragma once

#include <initializer_list>

class QColor;
class QHBoxLayout;
class QLabel;
class QString;
class QTreeWidget;
class QPushButton;
class QWidget;

namespace shared {

// Shows a window over the whole screen: maximised where a window manager honours it, and sized to the
// screen in any case (a bare X server has none to maximise it).
void mostraATuttoSchermo(QWidget* window);
// Sizes a window, before it is shown, to the whole screen, its frame included: what mostraATuttoSchermo
// does first, for a dialog that is then shown modally.
void adattaAlloSchermo(QWidget* window);

// A label in a face and colour of its own, sized in pixels (the main windows' body and year labels).
QLabel* etichetta(QWidget* parent, const QString& name, const QColor& colour, const QString& family,
                  int pixels);

// The width that shows every item of a tree whole (its names as they are expanded now), frame and scroll bar
// included.
int larghezzaAlbero(const QTreeWidget& albero);

// The row of a record dialog's buttons, to the right in the given order. None of them is pressed by
// Enter: the boxes take it.
QHBoxLayout* rigaPulsanti(std::initializer_list<QPushButton*> pulsanti);

// The maroon heading "Programma triennale delle opere pubbliche" at the top of the main program's
// windows (the workspace, the download window).
QLabel* titoloProgramma(QWidget* parent);

} // namespace shared
