#pragma once

#include <QString>
#include <string_view>

struct sqlite3;

namespace data {

// Texts in the Italian order of the programs' lists: case and accents do not count ("Àrea industriale",
// "borgo alto", "Zona Est"); texts that differ only in those are then ordered by their code points, so two
// different texts never compare equal and GROUP BY keeps "Zona" and "zona" apart. Each text is folded
// (canonical decomposition, combining marks dropped, case folded) with Qt's Unicode tables: the result does
// not depend on the machine's locale. UTF-8 in, <0, 0 or >0 out.
int compareItalian(std::string_view a, std::string_view b);

// Registers that order on a database handle as the collation ITALIANO ("ORDER BY Denominazione COLLATE
// ITALIANO"); false and *error when SQLite refuses it.
[[nodiscard]] bool registerItalianCollation(sqlite3* db, QString* error = nullptr);

} // namespace data
