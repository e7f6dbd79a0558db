/*
 * Helpers for the editor's choosers: a filter that runs an action when the mouse is pressed on a
 * field, the placing of a hidden list below or above that field inside the list's parent, a
 * minimum height from the rows, and the building of hidden lists from fixed items or from one
 * field of a query.
 */
#include "tolvschede/editor/scelte.h"

#include "data/querymodel.h"

#include <QEvent>
#include <QListView>
#include <QListWidget>

namespace tolvschede {

namespace {

// Child of the watched field, so it is destroyed with it; `alClic` keeps no pointer to it.
class FiltroClic : public QObject {
public:
    FiltroClic(QWidget* campo, std::function<void()> azione) : QObject(campo), m_azione(std::move(azione)) {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            m_azione();
        // The base filter returns false, so the press still reaches the field after the action.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_azione;
};

} // namespace

void alClic(QWidget* campo, std::function<void()> azione) {
    new FiltroClic(campo, std::move(azione));
}

void mostraSotto(QWidget* scelta, QWidget* campo, int altezza, int larghezza) {
    QWidget* contenitore = scelta->parentWidget();
    const QRect area = contenitore->rect();
    const QPoint angolo = campo->mapTo(contenitore, QPoint(0, 0));
    const int l = qMin(larghezza > 0 ? larghezza : campo->width(), area.width());
    const int h = qMin(altezza, area.height());
    int y = angolo.y() + campo->height();
    // No room below: the list goes above the field, but never above the container's top edge.
    if (y + h > area.bottom())
        y = qMax(0, angolo.y() - h);
    const int x = qBound(0, angolo.x(), qMax(0, area.width() - l));
    scelta->setGeometry(x, y, l, h);
    scelta->raise();
    scelta->show();
}

int altezzaScelta(const QAbstractItemView* lista, int pixel, int righe) {
    // With rows 18 pixels high, 5 rows and a 1-pixel frame: 18*5+2+4 = 96, so asking for 80 gives
    // 96.
    return qMax(pixel, lista->sizeHintForRow(0) * righe + 2 * lista->frameWidth() + 4);
}

QListWidget* listaScelta(QWidget* parent, const QStringList& voci) {
    auto* lista = new QListWidget(parent);
    lista->addItems(voci);
    // Scrolled by items, the list counts one item too many against its height and shows a scroll bar
    // while every item is in view.
    lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lista->hide();
    return lista;
}

QListView* listaQuery(QWidget* parent, data::Query& query, const QString& campo) {
    auto* lista = new QListView(parent);
    auto* modello = new data::QueryModel(&query, lista);
    modello->setColumns({{campo, campo, {}, false}});
    lista->setModel(modello);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->hide();
    return lista;
}

} // namespace tolvschede
