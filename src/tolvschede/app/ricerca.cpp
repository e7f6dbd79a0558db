/*
 * Indexes one field of a query so that many lookups do not move its cursor. riga builds a
 * key-to-row hash on the first search after the rows change. The constructor's connections mark
 * that hash stale on a reset, a changed row, an inserted row or a removed row. valore reads
 * another field of the row riga finds.
 */
#include "tolvschede/app/ricerca.h"

#include "data/query.h"

namespace tolvschede {

// As a child object of the query, it is deleted together with that query.
Ricerca::Ricerca(data::Query& query, QString campo, bool senzaMaiuscole)
    : QObject(&query), m_query(query), m_campo(std::move(campo)), m_senzaMaiuscole(senzaMaiuscole) {
    const auto invalida = [this] { m_valido = false; };
    connect(&query, &data::Query::reset, this, invalida);
    connect(&query, &data::Query::rowChanged, this, invalida);
    connect(&query, &data::Query::rowInserted, this, invalida);
    connect(&query, &data::Query::rowRemoved, this, invalida);
}

QString Ricerca::chiave(const QVariant& v) const {
    if (v.isNull() || !v.isValid())
        return {};
    // All numeric types are turned into one text form, so Int 42 and Double 42.0 both give "42"
    // and match each other.
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    default:
        break;
    }
    const QString testo = v.toString();
    return m_senzaMaiuscole ? testo.toCaseFolded() : testo;
}

int Ricerca::riga(const QVariant& valore) const {
    if (!m_query.isOpen())
        return -1;
    const QString cercata = chiave(valore);
    if (cercata.isEmpty())
        return -1;
    if (!m_valido) {
        m_righe.clear();
        for (int r = 0; r < m_query.rowCount(); ++r) {
            const QString k = chiave(m_query.valueAt(r, m_campo));
            // Only the first row with a given key is stored, so duplicates resolve to the earliest
            // row. Empty keys are never indexed.
            if (!k.isEmpty() && !m_righe.contains(k))
                m_righe.insert(k, r);
        }
        m_valido = true;
    }
    return m_righe.value(cercata, -1);
}

QVariant Ricerca::valore(const QVariant& chiave, const QString& campo) const {
    const int r = riga(chiave);
    return r < 0 ? QVariant() : m_query.valueAt(r, campo);
}

} // namespace tolvschede
