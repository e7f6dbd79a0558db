/*
 * Builds one parameterised INSERT for a table and a chosen list of its columns, checked against
 * the schema catalogue, and runs it once per row with fresh bindings. The constructor resolves the
 * table and each column, records a width limit per column and prepares the statement, keeping any
 * failure in m_error. insert refuses to run while that error is set; otherwise it normalises the
 * values, checks text lengths, binds them by position, executes, and can return the new key.
 */
#include "inserter.h"

#include "data/connection.h"
#include "data/schema.h"

namespace installer {

Inserter::Inserter(data::Connection& db, const QString& table, const QStringList& columns)
    : m_table(data::findTable(table)), m_columns(columns), m_db(db) {
    // An unknown table leaves m_query null; insert checks ok() first, so it never reaches the
    // statement.
    if (!m_table) {
        m_error = QStringLiteral("tabella sconosciuta %1").arg(table);
        return;
    }
    QStringList quoted, marks;
    for (const QString& c : columns) {
        const data::FieldDef* f = m_table->field(c);
        if (!f) {
            m_error = QStringLiteral("%1: campo sconosciuto %2").arg(table, c);
            return;
        }
        m_widths.append(f->type == data::FieldType::Text ? f->width : 0);
        quoted.append(u'"' + f->name + u'"');
        marks.append(QStringLiteral("?"));
    }
    const QString sql = QStringLiteral("INSERT INTO \"") + m_table->name + QStringLiteral("\" (") +
                        quoted.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        marks.join(QStringLiteral(", ")) + u')';
    m_query = std::make_unique<data::Statement>(db, sql);
    if (!m_query->ok())
        m_error = m_query->error();
}

bool Inserter::insert(const QVariantList& values, qint64* id) {
    if (!ok())
        return false;
    if (values.size() != m_columns.size()) {
        m_error = QStringLiteral("%1: %2 valori per %3 campi")
                      .arg(m_table->name)
                      .arg(values.size())
                      .arg(m_columns.size());
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        QVariant v = values[i];
        if (v.metaType().id() == QMetaType::QByteArray)
            v = QString::fromUtf8(v.toByteArray());
        if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
            v = QVariant(); // as the data layer stores an empty text
        // Zero widths (non-text columns) skip the check, and empty texts became null above, so
        // they never fail here. Example: width 30 and a 31-character text refuse the whole row.
        if (m_widths[i] > 0 && v.metaType().id() == QMetaType::QString && v.toString().size() > m_widths[i]) {
            m_error = QStringLiteral("%1.%2: '%3' supera %4 caratteri")
                          .arg(m_table->name, m_columns[i], v.toString(), QString::number(m_widths[i]));
            return false;
        }
        m_query->bind(i, v);
    }
    if (!m_query->exec()) {
        m_error = m_query->error();
        return false;
    }
    if (id)
        *id = m_db.lastInsertId();
    return true;
}

} // namespace installer
