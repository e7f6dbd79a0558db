/*
 * Turns amounts into the Italian display text of formato.h. Money values are rounded on their
 * exact raw ten-thousandths in arrotondato, then split into grouped whole digits and decimal
 * digits by grouped. Each public function then adds the sign, and puts a minus only when the shown
 * digits are not all zero. Doubles that pass nelCampoEsatto go through Money::fromDouble first.
 * Larger finite doubles use groupedDouble on the double itself, and non-finite ones show as blanks
 * or as empty text.
 */
#include "shared/formato.h"

#include <algorithm>
#include <cmath>

namespace shared {

namespace {

constexpr int kDecimaliEsatti = 4; // platform::Money::Scale is 10^4

// |value| rounded to `decimals` digits, halves away from zero: the number of units of 10^-decimals (for
// decimals up to 4; more decimals show zeros after the exact ones).
quint64 arrotondato(platform::Money value, int decimals) {
    const qint64 raw = value.raw();
    // The magnitude is taken in unsigned arithmetic, so the most negative raw value still has one.
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    quint64 divisore = 1;
    for (int i = std::max(0, decimals); i < kDecimaliEsatti; ++i)
        divisore *= 10;
    const quint64 resto = magnitude % divisore;
    // resto >= divisore - resto is the same as resto * 2 >= divisore, so a half or more rounds up.
    // Example: raw 12345050 (1234,5050) at 2 decimals gives divisore 100 and resto 50; 50 >= 50,
    // so the result is 123450 + 1 = 123451.
    return magnitude / divisore + (resto >= divisore - resto ? 1 : 0);
}

// The digits of |value| rounded to `decimals`, grouped by three; *zero when they are all 0.
QString grouped(platform::Money value, int decimals, bool* zero) {
    decimals = std::max(0, decimals);
    const int esatti = std::min(decimals, kDecimaliEsatti);
    const quint64 unita = arrotondato(value, decimals);
    quint64 scala = 1;
    for (int i = 0; i < esatti; ++i)
        scala *= 10;
    QString whole = QString::number(unita / scala);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    if (zero)
        *zero = unita == 0;
    if (decimals == 0)
        return whole;
    const QString frac =
        QString::number(unita % scala).rightJustified(esatti, u'0') + QString(decimals - esatti, u'0');
    return whole + u',' + frac;
}

// Doubles beyond the exact range (about 9 * 10^14) are shown by the same rule on the double itself.
bool nelCampoEsatto(double value) {
    // 9 * 10^14 times Money::Scale stays under the qint64 limit of about 9.22 * 10^18.
    return std::isfinite(value) && std::fabs(value) < 9.0e14;
}

QString groupedDouble(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::floor(std::fabs(value) * scale + 0.5) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    QString whole = digits.section(u'.', 0, 0);
    const QString frac = decimals > 0 ? digits.section(u'.', 1, 1) : QString();
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    return frac.isEmpty() ? whole : whole + u',' + frac;
}

} // namespace

QString formatN(platform::Money value, int width, int decimals) {
    bool zero = true;
    QString text = grouped(value, decimals, &zero);
    // The check is made on the rounded digits: raw -40 (-0,004) at 2 decimals rounds to 0, so it
    // shows "0,00" and not "-0,00".
    if (value.raw() < 0 && !zero)
        text.prepend(u'-');
    return text.rightJustified(width, u' ');
}

QString formatN(double value, int width, int decimals) {
    if (nelCampoEsatto(value))
        return formatN(platform::Money::fromDouble(value), width, decimals);
    if (!std::isfinite(value))
        return QString().rightJustified(width, u' ');
    QString text = groupedDouble(value, std::max(0, decimals));
    if (value < 0)
        text.prepend(u'-');
    return text.rightJustified(width, u' ');
}

QString formatEsatto(platform::Money value) {
    int decimali = 0;
    // Counts the decimals by shifting the remainder one digit at a time. Raw 123455000 has
    // remainder 5000, then 0, so it has one decimal and shows as "12.345,5".
    for (qint64 resto = value.raw() % platform::Money::Scale; resto != 0;
         resto = resto * 10 % platform::Money::Scale)
        ++decimali;
    return formatN(value, 0, decimali);
}

QString formatMigliaia(platform::Money value) {
    bool zero = true;
    const QString text = grouped(value, 0, &zero);
    // An amount that rounds to 0 in whole units is empty text, as the "#,###" format shows it.
    if (zero)
        return QString();
    return value.raw() < 0 ? u'-' + text : text;
}

QString formatMigliaia(double value) {
    if (nelCampoEsatto(value))
        return formatMigliaia(platform::Money::fromDouble(value));
    if (!std::isfinite(value))
        return QString();
    const QString text = groupedDouble(value, 0);
    return value < 0 ? u'-' + text : text;
}

qint64 unitaIntere(platform::Money value) {
    const qint64 unita = qint64(arrotondato(value, 0));
    // The value is rounded on its magnitude and then signed, so -2,5 gives -3 and 2,5 gives 3.
    return value.raw() < 0 ? -unita : unita;
}

} // namespace shared
