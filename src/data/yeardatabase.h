#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

class Connection;

// Makes the database file of a year folder: every table of the catalogue, plus the lookup rows that
// come with the data (Settori, SubSettori, Categorie and the single RiepilogoScheda1 row).
// Fails when the file already exists.
[[nodiscard]] bool createYearDatabase(const QString& folder, QString* error);

// A full check of a database: every page, and every index against its table (a quick check does not
// compare them). False with *error, in Italian and naming no file, when anything is wrong or the check
// cannot run.
[[nodiscard]] bool checkIntegrity(Connection& connection, QString* error = nullptr);

// Whether a folder is a year as the programs keep one: a real folder (not a link) holding its database
// file. What a killed swap left moved aside is removed only when the year folder is sound in this sense.
bool isYearFolder(const QString& folder);

// Fills the lookup tables of an open, empty year database from the lookup files.
[[nodiscard]] bool loadLookupData(Connection& connection, QString* error);

// The rows of one lookup file (":/lookup/<table>.tsv"): first line the field names, tab-separated,
// an empty value is null, lines starting with '#' are comments.
struct LookupRows {
    QStringList fields;
    QList<QStringList> rows;
};
[[nodiscard]] LookupRows readLookupFile(const QString& table, QString* error);

} // namespace data
