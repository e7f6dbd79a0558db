#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

namespace data {
class Query;
}

namespace tolvschede {

// Finds a row of another query by the value of one field, without moving that query's cursor: the
// calculated fields of one dataset read the officials, the categories, the summary rows and the body's
// row this way, once per row, so the rows are indexed at the first search and the index is dropped
// whenever the query's rows change. Like a locate, it sees the rows a filter lets through and gives
// the first match.
class Ricerca : public QObject {
    Q_OBJECT
public:
    Ricerca(data::Query& query, QString campo, bool senzaMaiuscole = false);

    data::Query& query() const { return m_query; }
    // Position of the row among the visible ones; -1 when none matches, or the query is closed. An
    // empty value matches nothing.
    int riga(const QVariant& valore) const;
    // A field of the matching row; invalid when none matches.
    QVariant valore(const QVariant& chiave, const QString& campo) const;

private:
    QString chiave(const QVariant& v) const;

    data::Query& m_query;
    QString m_campo;
    bool m_senzaMaiuscole;
    mutable QHash<QString, int> m_righe;
    mutable bool m_valido = false;
};

} // namespace tolvschede
