#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace platform {

// A currency amount held exactly as a whole number of ten-thousandths, so sums compare exactly.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { return Money(raw); }
    static constexpr Money fromUnits(qint64 units) { return Money(units * Scale); }
    // Nearest ten-thousandth; halves go away from zero.
    static Money fromDouble(double value);
    // A stored value: null or non-numeric reads as 0.
    static Money fromVariant(const QVariant& value);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    QVariant toVariant() const { return toDouble(); }

    // Whole units, cut toward zero.
    constexpr Money truncated() const { return Money(m_raw / Scale * Scale); }
    // Whole units, halves to the even neighbour.
    qint64 roundedHalfEven() const;

    // Plain decimal text with '.' and the digits that are needed ("300.8", "-12", "0").
    QString toString() const;

    constexpr Money operator+(Money o) const { return Money(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return Money(m_raw - o.m_raw); }
    constexpr Money operator-() const { return Money(-m_raw); }
    constexpr Money operator*(qint64 k) const { return Money(m_raw * k); }
    Money& operator+=(Money o) {
        m_raw += o.m_raw;
        return *this;
    }
    Money& operator-=(Money o) {
        m_raw -= o.m_raw;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

} // namespace platform
