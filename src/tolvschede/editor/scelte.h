#pragma once

#include <QStringList>
#include <functional>

class QAbstractItemView;
class QListView;
class QListWidget;
class QWidget;

namespace data {
class Query;
}

// The choosers of the observatory editor: lists hidden until their field is clicked, then shown over
// the other controls next to the field.
namespace tolvschede {

// Runs `azione` when the user presses the mouse on `campo` (its click opens its chooser).
void alClic(QWidget* campo, std::function<void()> azione);

// Shows a chooser just below `campo` (above it when the window has no room below), inside the window,
// `altezza` pixels high and `larghezza` wide (the field's width when 0), in front of the other controls.
void mostraSotto(QWidget* scelta, QWidget* campo, int altezza, int larghezza = 0);

// The height of a chooser: `pixel`, or more when its first `righe` items need more.
int altezzaScelta(const QAbstractItemView* lista, int pixel, int righe);

// A hidden list of fixed items, child of `parent`.
QListWidget* listaScelta(QWidget* parent, const QStringList& voci);
// A hidden list of one field of a query, child of `parent`.
QListView* listaQuery(QWidget* parent, data::Query& query, const QString& campo);

} // namespace tolvschede
