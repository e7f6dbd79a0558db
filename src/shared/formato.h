#pragma once

#include "platform/money.h"

#include <QString>

namespace shared {

// Amounts as the programs show and print them, with the Italian separators ('.' for thousands, ','
// for decimals).
//
// One rounding rule for every amount shown or printed: the amount's exact value (platform::Money, whole
// ten-thousandths) rounded to the digits shown, halves away from zero. A value that comes as a double (a
// sum a query gives) is first taken to its exact ten-thousandths, so that 1234567,005 shows as
// 1.234.567,01 and not as the binary double's 1.234.567,00.

// The "%<width>.<decimals>n" format: thousands separators, the decimals given, right-justified to width.
QString formatN(platform::Money value, int width, int decimals);
QString formatN(double value, int width, int decimals);

// The display format "#,###": thousands separators, no decimals, and nothing at all when it shows 0.
QString formatMigliaia(platform::Money value);
QString formatMigliaia(double value);

// The exact amount with the decimals it has, nothing rounded ("99.999.999", "12.345,5"): for messages
// that quote an amount or a limit.
QString formatEsatto(platform::Money value);

// The whole units an amount shows as by the rule above (the "%8.0n" digits without separators).
[[nodiscard]] qint64 unitaIntere(platform::Money value);

} // namespace shared
