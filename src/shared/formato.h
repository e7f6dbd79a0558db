#pragma once

#include <QString>

namespace shared {

// Amounts as the programs show and print them, with the Italian separators ('.' for thousands, ','
// for decimals).

// The "%<width>.<decimals>n" format: thousands separators, the decimals given (halves away from zero),
// right-justified to width.
QString formatN(double value, int width, int decimals);

// The display format "#,###": thousands separators, no decimals, and nothing at all for 0.
QString formatMigliaia(double value);

} // namespace shared
