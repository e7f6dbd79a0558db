#pragma once

#include <QString>

// Exact money arithmetic inside SQL. Amounts are stored as REAL with at most four decimals (the
// money type of the tables); read as whole ten-thousandths they add, multiply and divide without the
// errors of binary fractions, so a half is a half and rounds to the even neighbour as it should.
namespace tolvschede {

// A money column (or expression) as a whole number of ten-thousandths; an empty value counts as 0.
QString sqlDiecimillesimi(const QString& colonna);

// The integer nearest to n / d, halves to the even neighbour, for SQL integer expressions n and d
// (d not 0; either may be negative). Where n or d has left the 64-bit integers (SQLite then gives a
// floating value, past 9.2e18) the quotient is rounded in floating point, halves away from zero.
QString sqlMezzoPari(const QString& n, const QString& d);

} // namespace tolvschede
