#pragma once

#include "mappa/ricerca.h"

#include <QMainWindow>
#include <QPoint>

class QAction;
class QLabel;
class QToolBar;

namespace data {
class Query;
}
namespace shared {
class QueryGrid;
}

namespace mappa {

class MappaApp;
class VistaMappa;

// What the viewer and the label editor share: a zone map with the labels of a list of works, the
// coordinates under the pointer and of the work picked, the name of the list's current work, and the
// list's grid.
class FinestraMappa : public QMainWindow {
    Q_OBJECT
public:
    QPoint Click; // the map point of the last press
    int IdProgettoSelezionato = 0;
    RicercaProgetto Ricerca;

    VistaMappa* CartoImage = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QLabel* LblCoordinateCartesiane = nullptr;
    QLabel* LblCoordinateProgetto = nullptr;
    QLabel* LblProgetto = nullptr; // the current work's name

    // The pointer over the map.
    virtual void mappaMossa(QPoint punto);
    // A grid click: the row becomes current, its label's coordinates are shown and the map scrolls to
    // 50 pixels above and left of it.
    void grigliaCliccata(int riga);

protected:
    FinestraMappa(MappaApp& app, const QString& nome);

    // The list of works the window shows and the field of their names.
    virtual data::Query& elenco() const = 0;
    virtual QString campoNome() const = 0;

    // A tool-bar button: a picture of the main window's ImageList2, the hint as its text.
    QAction* strumento(int icona, const QString& suggerimento);
    // The list's grid: clicks, picks and the current work's name.
    void collegaGriglia(shared::QueryGrid* griglia);
    void coordinateProgetto(int x, int y);
    // The work whose label is under the last press becomes the list's current row and its coordinates are
    // shown; otherwise " Nessun progetto selezionato " and X = 0, Y = 0.
    bool localizzaEtichettaPremuta();

    MappaApp& m_app;

private:
    void mostraNomeProgetto();
};

} // namespace mappa
