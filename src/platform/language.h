#pragma once

#include <QString>
#include <optional>

class QApplication;

namespace platform {

// Qt's own Italian texts for the standard dialogs ("Sì", "Annulla", the file dialog) and the Italian
// locale as every widget's default. False when Qt's Italian catalogue could not be loaded (its Debian
// package is missing); the locale is set all the same.
bool useItalianLanguage(QApplication& application);

// A number as a box or a list shows it: decimal comma, no thousands separators, only the digits needed
// ("0,6", "48,3", "-12"). Independent of the default locale, so data and tests read the same.
QString decimalText(double value);

// A number typed the Italian way: ',' before the decimals, '.' between thousands ("0,6", "1.234,5",
// "1.500" as an amount box shows 1500). Otherwise a point is the decimal point ("0.6", "48.3"), as users
// and older data typed it. Nothing when the text is not a finite number.
std::optional<double> readDecimal(const QString& text);

} // namespace platform
