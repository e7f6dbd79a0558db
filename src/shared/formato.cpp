#include "shared/formato.h"

#include <QRegularExpression>

#include <cmath>

namespace shared {

namespace {

// Digits of |value| rounded to `decimals`, grouped by three.
QString grouped(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Half away from zero on the decimal digits, with a nudge against the binary representation of
    // values such as 2.675.
    const double rounded = std::floor(std::fabs(value) * scale + 0.5 + 1e-9) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    QString whole = digits.section(u'.', 0, 0);
    const QString frac = decimals > 0 ? digits.section(u'.', 1, 1) : QString();
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    return frac.isEmpty() ? whole : whole + u',' + frac;
}

} // namespace

QString formatN(double value, int width, int decimals) {
    QString text = grouped(value, decimals);
    const bool negative = value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (negative)
        text.prepend(u'-');
    return text.rightJustified(width, u' ');
}

QString formatMigliaia(double value) {
    if (std::llround(value) == 0)
        return QString();
    QString text = grouped(value, 0);
    return value < 0 ? u'-' + text : text;
}

} // namespace shared
