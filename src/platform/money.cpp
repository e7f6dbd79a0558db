/*
 * Converts amounts held as whole ten-thousandths to and from doubles, stored variants and typed
 * text, and rounds and prints them. fromDouble does the rounding and clamping that fromVariant and
 * fromDoubleExact build on. fromText works only on the digit strings that readTypedNumber splits
 * out, so no double takes part in reading typed text.
 */
#include "platform/money.h"

#include "platform/language.h"

#include <cmath>

namespace platform {

Money Money::fromDouble(double value) {
    if (!std::isfinite(value))
        return Money();
    const double scaled = std::round(value * Scale); // halves away from zero
    // 2^63 is a double; anything at or past it would not convert.
    if (scaled >= 9223372036854775808.0)
        return Money(std::numeric_limits<qint64>::max());
    if (scaled < -9223372036854775808.0)
        return Money(std::numeric_limits<qint64>::min());
    return Money(qint64(scaled));
}

Money Money::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return Money();
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? fromDouble(d) : Money();
}

std::optional<Money> Money::fromDoubleExact(double value) {
    if (!std::isfinite(value) || std::fabs(value) * Scale > double(MaxRaw) + 0.5)
        return std::nullopt;
    const Money m = fromDouble(value);
    // 1.23456 rounds to 12346 ten-thousandths, whose double 1.2346 differs from the input, so it
    // is refused.
    if (!m.inRange() || m.toDouble() != value)
        return std::nullopt;
    return m;
}

std::optional<Money> Money::fromText(const QString& text) {
    const std::optional<TypedNumber> n = readTypedNumber(text);
    if (!n)
        return std::nullopt;
    QString whole = n->whole;
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    QString fraction = n->fraction;
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    // Eleven whole digits at most, four decimals: the range.
    if (whole.size() > 11 || fraction.size() > 4)
        return std::nullopt;
    const qint64 units = whole.isEmpty() ? 0 : whole.toLongLong();
    const qint64 tenThousandths = fraction.isEmpty() ? 0 : fraction.leftJustified(4, u'0').toLongLong();
    const qint64 raw = units * Scale + tenThousandths;
    return Money(n->negative ? -raw : raw);
}

qint64 Money::roundedHalfEven() const {
    qint64 whole = m_raw / Scale;
    const qint64 rest = m_raw % Scale; // same sign as m_raw
    const qint64 twice = 2 * (rest < 0 ? -rest : rest);
    // 2.5 (raw 25000) has whole 2 and twice equal to Scale; 2 is even, so it stays 2. -3.5 (raw
    // -35000) has whole -3, which is odd, so it becomes -4.
    if (twice > Scale || (twice == Scale && (whole % 2 != 0)))
        whole += (m_raw < 0 ? -1 : 1);
    return whole;
}

QString Money::toString() const {
    const bool negative = m_raw < 0;
    // Negates m_raw+1 and then adds one, so the smallest qint64 gets its magnitude without
    // overflowing.
    const quint64 magnitude = negative ? quint64(-(m_raw + 1)) + 1 : quint64(m_raw);
    QString text = QString::number(magnitude / Scale);
    quint64 frac = magnitude % Scale;
    if (frac != 0) {
        // Raw 5 gives frac 5, padded to "0005" and printed as "0.0005". Raw 3008000 gives "8000",
        // trimmed to "300.8".
        QString digits = QString::number(frac).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

} // namespace platform
