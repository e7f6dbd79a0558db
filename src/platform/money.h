#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <limits>
#include <optional>

namespace platform {

// A currency amount held exactly as a whole number of ten-thousandths, so sums compare exactly.
//
// The amounts a program takes in (typed, read from a file) must lie within the range, where every value
// also goes through a double (the tables' REAL) and back unchanged: the checked factories and operations
// refuse what they cannot hold exactly. The plain operators never wrap: a result beyond the type stops at
// its extreme.
class Money {
public:
    static constexpr qint64 Scale = 10000;
    // 99.999.999.999,9999: below 10^11, so every value times Scale stays within a double's exact integers.
    static constexpr qint64 MaxRaw = 999'999'999'999'999;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw) { return Money(raw); }
    static constexpr Money fromUnits(qint64 units) { return Money(saturated(units, Scale, Op::Multiply)); }
    // Nearest ten-thousandth; halves go away from zero. Not a finite number reads as 0, a value beyond
    // the type as its extreme.
    static Money fromDouble(double value);
    // A stored value: null or non-numeric reads as 0.
    static Money fromVariant(const QVariant& value);

    // The largest and the smallest amount of the range.
    static constexpr Money max() { return Money(MaxRaw); }
    static constexpr Money min() { return Money(-MaxRaw); }
    constexpr bool inRange() const { return m_raw >= -MaxRaw && m_raw <= MaxRaw; }

    // The amount a double holds, when it is one exactly: within the range and with at most four decimals
    // (the double nearest to them). Nothing otherwise (not a number, 1e20, 1.23456).
    [[nodiscard]] static std::optional<Money> fromDoubleExact(double value);
    // An amount typed the Italian way ("1.234,5", "-12", "0.6"), read digit by digit: nothing when it is
    // not a number, has more than four decimals (zeros aside) or lies beyond the range. Empty is nothing.
    [[nodiscard]] static std::optional<Money> fromText(const QString& text);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    QVariant toVariant() const { return toDouble(); }

    // Whole units, cut toward zero.
    constexpr Money truncated() const { return Money(m_raw / Scale * Scale); }
    // Whole units, halves to the even neighbour.
    qint64 roundedHalfEven() const;

    // Plain decimal text with '.' and the digits that are needed ("300.8", "-12", "0").
    QString toString() const;

    // Sums and products that stay within the range; nothing when they would leave it.
    [[nodiscard]] constexpr std::optional<Money> plus(Money o) const { return checked(m_raw, o.m_raw, Op::Add); }
    [[nodiscard]] constexpr std::optional<Money> minus(Money o) const {
        return checked(m_raw, o.m_raw, Op::Subtract);
    }
    [[nodiscard]] constexpr std::optional<Money> times(qint64 k) const { return checked(m_raw, k, Op::Multiply); }

    constexpr Money operator+(Money o) const { return Money(saturated(m_raw, o.m_raw, Op::Add)); }
    constexpr Money operator-(Money o) const { return Money(saturated(m_raw, o.m_raw, Op::Subtract)); }
    constexpr Money operator-() const { return Money(saturated(0, m_raw, Op::Subtract)); }
    constexpr Money operator*(qint64 k) const { return Money(saturated(m_raw, k, Op::Multiply)); }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 raw) : m_raw(raw) {}
    enum class Op { Add, Subtract, Multiply };
    // a op b; *overflow when the exact result does not fit the type, which then holds its extreme.
    static constexpr qint64 exact(qint64 a, qint64 b, Op op, bool* overflow) {
        qint64 r = 0;
        *overflow = op == Op::Add        ? __builtin_add_overflow(a, b, &r)
                    : op == Op::Subtract ? __builtin_sub_overflow(a, b, &r)
                                         : __builtin_mul_overflow(a, b, &r);
        if (*overflow) {
            const bool negative = op == Op::Multiply ? (a < 0) != (b < 0) : op == Op::Add ? a < 0 : a < b;
            r = negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        }
        return r;
    }
    static constexpr qint64 saturated(qint64 a, qint64 b, Op op) {
        bool overflow = false;
        return exact(a, b, op, &overflow);
    }
    static constexpr std::optional<Money> checked(qint64 a, qint64 b, Op op) {
        bool overflow = false;
        const Money m(exact(a, b, op, &overflow));
        if (overflow || !m.inRange())
            return std::nullopt;
        return m;
    }

    qint64 m_raw = 0;
};

} // namespace platform
