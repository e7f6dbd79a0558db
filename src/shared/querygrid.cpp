/*
 * Keeps a read-only table view in step with a query and turns the user's row picks into a deferred
 * signal. The query's currentChanged and the model's reset both run followQuery. followQuery moves
 * the selection with m_following set, so the selection handler does not take that move for a pick.
 * Free helpers search rows without moving the query, recognise the movement keys, and move a query
 * to a picked row after dropping an untouched new row.
 */
#include "shared/querygrid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace shared {

QueryGrid::QueryGrid(data::Query& query, QList<data::QueryModel::Column> columns, QWidget* parent)
    : QTableView(parent), m_query(query), m_model(new data::QueryModel(&query, this)) {
    m_model->setColumns(std::move(columns));
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);

    connect(&query, &data::Query::currentChanged, this, &QueryGrid::followQuery);
    connect(m_model, &QAbstractItemModel::modelReset, this, &QueryGrid::followQuery);
    // Only the user's picks are reported, and after the event: the form may change the query's rows in
    // answer, which resets the model, and that must not happen inside the selection model's own signal.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Selections made by followQuery are not picks, and an invalid index comes from a
                // cleared selection.
                if (m_following || !current.isValid())
                    return;
                const int row = current.row();
                QMetaObject::invokeMethod(
                    this,
                    [this, row] {
                        // By the time the queued call runs, another pick or followQuery may have
                        // moved the selection; a row that is no longer current is not reported.
                        if (currentIndex().row() == row)
                            Q_EMIT rowPicked(row);
                    },
                    Qt::QueuedConnection);
            });
}

void QueryGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT doubleClickedAnywhere();
}

void QueryGrid::followQuery() {
    m_following = true;
    // A closed query gives -1, and any row outside 0..rowCount-1 clears the selection instead.
    const int row = m_query.isOpen() ? m_query.recNo() : -1;
    if (row >= 0 && row < m_model->rowCount())
        selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clear();
    m_following = false;
}

void QueryGrid::keyReleaseEvent(QKeyEvent* event) {
    QTableView::keyReleaseEvent(event);
    Q_EMIT keyReleased(event->key());
}

int cercaRiga(const data::Query& query, QStringView campo, int da, const QString& cercato,
              QString (*piega)(const QString&)) {
    if (!query.isOpen())
        return -1;
    const int colonna = query.fieldIndex(campo);
    if (colonna < 0)
        throw data::FieldError(query.name(), campo.toString());
    // A negative start is taken as 0, and each row is read with valueAt so the query's current row
    // never changes.
    for (int riga = qMax(0, da); riga < query.rowCount(); ++riga)
        if (piega(query.valueAt(riga, colonna).toString()).contains(cercato))
            return riga;
    return -1;
}

bool tastoDiSpostamento(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

bool rigaAggiuntaVuota(const data::Query& query) {
    if (query.state() != data::Query::State::Insert)
        return false;
    for (int i = 0; i < query.fieldCount(); ++i)
        if (!query.field(i).calculated && !query.value(i).isNull())
            return false;
    return true;
}

bool spostaSuRiga(data::Query& query, int row) {
    if (!query.isOpen() || row == query.recNo())
        return false;
    // The code counts the rows after the dropped one as shifting up by one. With the empty new row
    // at 3, a pick of row 5 moves to 4. A pick of the empty row itself leaves nothing to move to.
    if (rigaAggiuntaVuota(query)) {
        const int dropped = query.recNo();
        query.cancel();
        if (row > dropped)
            --row;
        else if (row == dropped)
            return false;
    }
    return query.moveTo(row);
}

} // namespace shared
