#pragma once

#include "data/query.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

namespace data {

// A stored value as lists and boxes show it: dates "dd/MM/yyyy", numbers with the decimal comma and
// without thousands separators, whatever the default locale would make of them; empty for null.
QString displayText(const QVariant& value);

// Shows a Query in a QTableView: one row per row of the query, the columns chosen by the form.
class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Formatter = std::function<QString(const QVariant&)>;
    struct Column {
        QString field;
        QString title;
        Formatter format; // display text; the plain value when empty
        bool editable = false;
        Qt::Alignment alignment = {}; // the view's own when not given
    };

    explicit QueryModel(Query* query, QObject* parent = nullptr);

    // Without columns every field of the query is shown, titled by its name.
    void setColumns(QList<Column> columns);
    // The background of every cell of a row (Qt::BackgroundRole), from the row's values; an invalid
    // QVariant leaves the view's own.
    void setRowBackground(std::function<QVariant(const RecordView&)> background);
    const QList<Column>& columns() const { return m_columns; }
    Query* query() const { return m_query; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int fieldOf(int column) const;

    QPointer<Query> m_query;
    QList<Column> m_columns;
    std::function<QVariant(const RecordView&)> m_background;
};

} // namespace data
