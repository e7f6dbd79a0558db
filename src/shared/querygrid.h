#pragma once

#include "data/querymodel.h"

#include <QTableView>

namespace shared {

// A read-only grid of some fields of a query, whose highlighted row follows the query's current row.
// When the user picks another row (mouse or keys) the grid does not move the query itself: it reports
// the row through rowPicked, after the event that picked it, and the form decides what to do with the
// row being edited before it moves the query.
class QueryGrid : public QTableView {
    Q_OBJECT
public:
    QueryGrid(data::Query& query, QList<data::QueryModel::Column> columns, QWidget* parent = nullptr);

    data::Query& query() const { return m_query; }
    data::QueryModel* queryModel() const { return m_model; }

Q_SIGNALS:
    void rowPicked(int row);
    void keyReleased(int key);
    // A double click anywhere on the grid, on its rows or below them.
    void doubleClickedAnywhere();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void followQuery();

    data::Query& m_query;
    data::QueryModel* m_model;
    bool m_following = false;
};

// The keys that, released on a grid, count as moving along it: up, down, page up, page down, left, right.
bool tastoDiSpostamento(int key);

// True when the current row is a new row in which nothing has been typed yet.
bool rigaAggiuntaVuota(const data::Query& query);

// A search by text over a grid's rows: the first row from `da` on whose field, put through `piega`,
// contains `cercato` (put through it already); -1 when none does. The rows are read without moving the
// query, so the grid that follows it moves once, to the row found.
int cercaRiga(const data::Query& query, QStringView campo, int da, const QString& cercato,
              QString (*piega)(const QString&));

// Moves a record form's query to a row picked in its grid. A new row in which nothing was typed is
// dropped first; any other row being edited is kept (posted to the query's cache), never thrown away.
bool spostaSuRiga(data::Query& query, int row);

} // namespace shared
