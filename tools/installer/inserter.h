#pragma once

#include "data/connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace data {
struct TableDef;
} // namespace data

namespace installer {

// One prepared INSERT for many rows, as the tool writes thousands of them. Texts longer than the
// catalogue's width are refused, not cut: a demo that does not fit the tables is a fault of the tool.
class Inserter {
public:
    Inserter(data::Connection& db, const QString& table, const QStringList& columns);

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    // Values in the order of the columns; const char* texts are UTF-8. The new row's key in *id.
    [[nodiscard]] bool insert(const QVariantList& values, qint64* id = nullptr);

private:
    const data::TableDef* m_table = nullptr;
    QStringList m_columns;
    QList<int> m_widths;
    data::Connection& m_db;
    std::unique_ptr<data::Statement> m_query;
    QString m_error;
};

} // namespace installer
