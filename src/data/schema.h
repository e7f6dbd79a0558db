#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

// Logical types of the fields of a programme year, as the programs see them.
enum class FieldType { Text, Integer, AutoInc, Money, Number, Date, Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0; // characters of a text field; 0 = unbounded

    bool isText() const { return type == FieldType::Text || type == FieldType::Memo; }
    bool isNumeric() const {
        return type == FieldType::Integer || type == FieldType::AutoInc || type == FieldType::Money ||
               type == FieldType::Number;
    }
};

struct TableDef {
    QString name;
    QString key; // the field that identifies a row for updates and deletes
    QList<FieldDef> fields;

    const FieldDef* field(QStringView fieldName) const; // without regard to case
    bool autoIncrementKey() const;
};

// Every table of a programme year, in the order of the year's catalogue.
const QList<TableDef>& yearTables();
const TableDef* findTable(QStringView name); // without regard to case

// CREATE TABLE statement of a table (SQLite).
QString createTableSql(const TableDef& table);
// CREATE INDEX statements of a year: the body's works in general order, which every list reads.
QStringList yearIndexesSql();

} // namespace data
