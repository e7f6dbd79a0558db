#pragma once

#include <QString>
#include <optional>

class QApplication;

namespace platform {

// Qt's own Italian texts for the standard dialogs ("Sì", "Annulla", the file dialog) and the Italian
// locale as every widget's default. False when Qt's Italian catalogue could not be loaded (its Debian
// package is missing); the locale is set all the same.
[[nodiscard]] bool useItalianLanguage(QApplication& application);

// A number as a box or a list shows it: decimal comma, no thousands separators, only the digits needed
// ("0,6", "48,3", "-12"). Independent of the default locale, so data and tests read the same.
QString decimalText(double value);

// The parts of a number typed the Italian way, digits only: ',' before the decimals, '.' between
// thousands in groups of three ("1.234,5"; "1.500" as an amount box shows 1500). Without a comma, a point
// that does not group thousands is the decimal point ("0.6", "48.3", "0.500"), as users and older data
// typed it. Blanks around the number are ignored; a sign may lead. No exponent, no blanks inside.
struct TypedNumber {
    bool negative = false;
    QString whole;        // may be empty (",5")
    QString fraction;     // the digits after the decimal mark, as typed
    bool decimalMark = false; // a comma, or a point that is not a thousands separator
};
[[nodiscard]] std::optional<TypedNumber> readTypedNumber(const QString& text);

// A number typed the Italian way (above). Nothing when the text is not a finite number.
[[nodiscard]] std::optional<double> readDecimal(const QString& text);

// A whole number typed the Italian way ("6.240" = 6240, " 12 " = 12); nothing for a decimal mark ("6,5"),
// for anything that is not a number and for a value beyond a 32-bit integer, the programs' integer fields.
[[nodiscard]] std::optional<int> readInteger(const QString& text);

} // namespace platform
