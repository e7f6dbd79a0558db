/*
 * Holds what the map viewer and the label editor share. The constructor builds the tool bar, the
 * map view and three text labels, and pointer moves over the map fill in the cartesian
 * coordinates. Subclasses supply the list of works through elenco and campoNome and add buttons
 * with strumento. Once they hand their grid to collegaGriglia, grid clicks and the list's row
 * changes keep the picked work, its coordinates and its name in step.
 */
#include "mappa/finestramappa.h"

#include "data/query.h"
#include "mappa/etichette.h"
#include "mappa/mainwindow.h"
#include "mappa/mappaapp.h"
#include "mappa/vistamappa.h"
#include "platform/prompts.h"
#include "shared/querygrid.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>

namespace mappa {

FinestraMappa::FinestraMappa(MappaApp& app, const QString& nome) : QMainWindow(nullptr), m_app(app) {
    setObjectName(nome);
    ToolBar1 = addToolBar(QStringLiteral("Strumenti"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    CartoImage = new VistaMappa(this);
    LblCoordinateCartesiane = new QLabel(this);
    LblCoordinateProgetto = new QLabel(this);
    LblProgetto = new QLabel(this);
    LblProgetto->setWordWrap(true);
    LblProgetto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long name wraps, or is cut where it cannot: it never widens the window.
    LblProgetto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The slot is virtual, so a subclass's override, such as the label editor's magnifier update,
    // runs on each move.
    connect(CartoImage, &VistaMappa::mosso, this, &FinestraMappa::mappaMossa);
}

QAction* FinestraMappa::strumento(int icona, const QString& suggerimento) {
    QAction* a = ToolBar1->addAction(m_app.FrmMain->ImageList2.value(icona), suggerimento);
    a->setToolTip(suggerimento);
    return a;
}

// The pick lambda holds a reference to the grid's query, so the query must outlive this
// connection; a failed move is ignored.
void FinestraMappa::collegaGriglia(shared::QueryGrid* griglia) {
    data::Query& q = griglia->query();
    connect(griglia, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { grigliaCliccata(index.row()); });
    // The lists are cached: any of their rows is reached.
    connect(griglia, &shared::QueryGrid::rowPicked, this, [&q](int row) { (void)q.moveTo(row); });
    connect(&q, &data::Query::currentChanged, this, &FinestraMappa::mostraNomeProgetto);
    connect(&q, &data::Query::reset, this, &FinestraMappa::mostraNomeProgetto);
}

void FinestraMappa::mostraNomeProgetto() {
    const data::Query& q = elenco();
    // The name is blank while the list is closed or has no current row.
    LblProgetto->setText(q.isOpen() && q.recNo() >= 0 ? q.asString(campoNome()) : QString());
}

void FinestraMappa::mappaMossa(QPoint punto) {
    LblCoordinateCartesiane->setText(
        QStringLiteral("Coordinate cartesiane    X = %1,     Y = %2").arg(punto.x()).arg(punto.y()));
}

void FinestraMappa::coordinateProgetto(int x, int y) {
    LblCoordinateProgetto->setText(
        QStringLiteral("Coordinate di progetto    X = %1,     Y = %2").arg(x).arg(y));
}

bool FinestraMappa::localizzaEtichettaPremuta() {
    data::Query& q = elenco();
    // Only the labels drawn on this map, the topmost first.
    IdProgettoSelezionato = etichettaColpita(CartoImage->etichette(), Click);
    // A zero id means no label was hit, and the list is not searched; locate makes the found work
    // the list's current row.
    if (IdProgettoSelezionato != 0 && q.locate(kIdProgetto, IdProgettoSelezionato)) {
        coordinateProgetto(q.asInt(kGeoX), q.asInt(kGeoY));
        return true;
    }
    m_app.prompts().showMessage(QStringLiteral(" Nessun progetto selezionato "));
    coordinateProgetto(0, 0);
    return false;
}

void FinestraMappa::grigliaCliccata(int riga) {
    data::Query& q = elenco();
    if (!q.moveTo(riga))
        return;
    IdProgettoSelezionato = q.asInt(kIdProgetto);
    const int x = q.asInt(kGeoX);
    const int y = q.asInt(kGeoY);
    coordinateProgetto(x, y);
    // A label at (300, 200) scrolls the map to (250, 150).
    CartoImage->scorriA(QPoint(x - 50, y - 50));
}

} // namespace mappa
