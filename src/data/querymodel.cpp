/*
 * Adapts a Query to Qt's table model so a QTableView can list, colour and edit its rows. Columns
 * come either from a list set by the form, each naming a query field, or, when that list is empty,
 * straight from the query's fields in order, and fieldOf maps a view column to a field. Query
 * signals become model resets or dataChanged. The query is held through a QPointer, so every
 * method answers empty once the query is destroyed.
 */
#include "data/querymodel.h"

#include "platform/language.h"

namespace data {

// A null gives an empty string before any type check, so a null date or number never shows as
// text. Doubles and floats go through platform::decimalText, and other types use QVariant's own
// conversion.
QString displayText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::decimalText(value.toDouble());
    default:
        return value.toString();
    }
}

QueryModel::QueryModel(Query* query, QObject* parent) : QAbstractTableModel(parent), m_query(query) {
    connect(query, &Query::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // The whole row, from the first to the last column, is repainted. Negative rows are ignored,
    // and a model with no columns has no index to report.
    connect(query, &Query::rowChanged, this, [this](int row) {
        if (row >= 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // The query has already changed when these arrive; a reset keeps views consistent.
    connect(query, &Query::rowInserted, this, [this](int) {
        beginResetModel();
        endResetModel();
    });
    connect(query, &Query::rowRemoved, this, [this](int) {
        beginResetModel();
        endResetModel();
    });
}

void QueryModel::setColumns(QList<Column> columns) {
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

void QueryModel::setRowBackground(std::function<QVariant(const RecordView&)> background) {
    beginResetModel();
    m_background = std::move(background);
    endResetModel();
}

// Returns -1 when the query is gone. With no column list, the view column is the field index
// itself. Otherwise the column's field name is looked up in the query, and value() yields an empty
// Column for a column past the end rather than reading out of range.
int QueryModel::fieldOf(int column) const {
    if (!m_query)
        return -1;
    if (m_columns.isEmpty())
        return column;
    return m_query->fieldIndex(m_columns.value(column).field);
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_query)
        return 0;
    return m_query->rowCount();
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_query)
        return 0;
    return m_columns.isEmpty() ? m_query->fieldCount() : int(m_columns.size());
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_query)
        return {};
    // The background is asked for per cell but computed from the whole record, so every cell of a
    // row gets the same colour.
    if (role == Qt::BackgroundRole)
        return m_background ? m_background(m_query->recordAt(index.row())) : QVariant();
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment a = m_columns.isEmpty() ? Qt::Alignment() : m_columns[index.column()].alignment;
        return a ? QVariant(int(a)) : QVariant();
    }
    const int f = fieldOf(index.column());
    if (f < 0)
        return {};
    const QVariant v = m_query->valueAt(index.row(), f);
    if (role == Qt::EditRole)
        return v;
    if (role != Qt::DisplayRole)
        return {};
    // A column formatter receives the raw value, null included, and decides its own text.
    if (!m_columns.isEmpty() && m_columns[index.column()].format)
        return m_columns[index.column()].format(v);
    // Text, not the value: a view would format numbers in the default locale, thousands separators in
    // years and codes included.
    return v.isNull() ? QVariant() : QVariant(displayText(v));
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !m_query)
        return false;
    const int f = fieldOf(index.column());
    // setValue takes no row, so the query is first moved to the edited row. A failed move refuses
    // the edit.
    if (f < 0 || !m_query->moveTo(index.row()))
        return false;
    return m_query->setValue(f, value);
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_query)
        return {};
    if (m_columns.isEmpty())
        return section < m_query->fieldCount() ? m_query->field(section).name : QString();
    return m_columns.value(section).title;
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A cell is editable only when there is an explicit column list, that column is marked
    // editable, and the query reports itself updatable. The all-fields view therefore stays
    // read-only.
    if (index.isValid() && !m_columns.isEmpty() && m_columns[index.column()].editable && m_query &&
        m_query->updatable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace data
