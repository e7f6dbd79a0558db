/*
 * Qt Test cases for platform::Money, a fixed-point amount whose raw() counts ten-thousandths of a
 * unit, so 1,5 reads as 15000. They cover parsing typed text with Italian or plain separators,
 * exact and unchecked conversion from doubles, checked arithmetic that refuses to leave the range,
 * and operators that stop at the qint64 extremes. The last cases cover rounding to whole units and
 * plain text output.
 */
#include "platform/money.h"

#include <QtTest>
#include <cmath>
#include <limits>

using platform::Money;

namespace {
// The raw extremes of the storage type; saturating operations stop here, far beyond MaxRaw.
constexpr qint64 kTop = std::numeric_limits<qint64>::max();
constexpr qint64 kBottom = std::numeric_limits<qint64>::min();
} // namespace

class TestMoney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What a clerk types is read digit by digit: the range, four decimals, the Italian separators.
    void typedAmounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("top of the range") << "99.999.999.999,9999" << true << Money::MaxRaw;
        QTest::newRow("bottom of the range") << "-99999999999,9999" << true << -Money::MaxRaw;
        // A twelve-digit whole part is refused even though its raw value, 1e15, would still fit in
        // qint64.
        QTest::newRow("one past the top") << "100.000.000.000" << false << 0LL;
        QTest::newRow("far past the top") << "100000000000000000000" << false << 0LL;
        // Zeros before the first significant digit are not counted against the digit limit.
        QTest::newRow("leading zeros do not count") << "000000000001,5" << true << 15000LL;
        QTest::newRow("fifth decimal") << "0,00005" << false << 0LL;
        QTest::newRow("trailing zeros do not count") << "1,50000" << true << 15000LL;
        QTest::newRow("negative zero") << "-0" << true << 0LL;
        // With three digits after it the dot groups thousands; with two, as in 2.75 below, it is
        // the decimal point.
        QTest::newRow("grouped thousands") << "1.500" << true << 15000000LL;
        QTest::newRow("decimal point") << "2.75" << true << 27500LL;
        QTest::newRow("blanks around") << " 12 " << true << 120000LL;
        // Letters are refused even when they look like digits.
        QTest::newRow("letter O for zero") << "2.75O" << false << 0LL;
        QTest::newRow("exponent") << "1e5" << false << 0LL;
        QTest::newRow("sign alone") << "-" << false << 0LL;
        QTest::newRow("empty") << "" << false << 0LL;
    }
    void typedAmounts() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(qlonglong, raw);
        const std::optional<Money> m = Money::fromText(text);
        QCOMPARE(m.has_value(), accepted);
        if (accepted)
            QCOMPARE(m->raw(), raw);
    }

    // A double becomes an amount only when the amount holds it exactly.
    void exactDoubles_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qlonglong>("raw");
        QTest::newRow("a tenth") << 0.1 << true << 1000LL;
        QTest::newRow("four decimals") << 0.1235 << true << 1235LL;
        QTest::newRow("top of the range") << 99999999999.9999 << true << Money::MaxRaw;
        QTest::newRow("negative zero") << -0.0 << true << 0LL;
        // A fifth decimal cannot be stored, so the conversion refuses rather than rounding.
        QTest::newRow("five decimals") << 1.23456 << false << 0LL;
        QTest::newRow("past the range") << 100000000000.0 << false << 0LL;
        QTest::newRow("1e20") << 1e20 << false << 0LL;
        // Infinity and NaN are refused like values out of range.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false << 0LL;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << 0LL;
    }
    void exactDoubles() {
        QFETCH(double, value);
        QFETCH(bool, accepted);
        QFETCH(qlonglong, raw);
        const std::optional<Money> m = Money::fromDoubleExact(value);
        QCOMPARE(m.has_value(), accepted);
        if (accepted) {
            QCOMPARE(m->raw(), raw);
            // Acceptance means the amount holds the double exactly, so converting back gives the
            // same double.
            QCOMPARE(m->toDouble(), value); // and back, unchanged
        }
    }

    // The unchecked reading of a stored value: a value beyond the type stops at its extreme, with its sign.
    void hugeStoredValuesKeepTheirSign() {
        // 1e20 is past the range as raw, so the unchecked reading stops at kTop, and a negative
        // value stops at kBottom.
        QCOMPARE(Money::fromDouble(1e20).raw(), kTop);
        QCOMPARE(Money::fromDouble(-1e20).raw(), kBottom);
        // 9.3e14 units times 10000 is 9.3e18 raw, past kTop of about 9.22e18.
        QCOMPARE(Money::fromVariant(QVariant(9.3e14)).raw(), kTop);
        // Negative zero reads as the default zero amount and prints without a sign.
        QCOMPARE(Money::fromDouble(-0.0), Money());
        QCOMPARE(Money::fromDouble(-0.0).toString(), QStringLiteral("0"));
        QCOMPARE(Money::fromDouble(1234.5).toString(), QStringLiteral("1234.5"));
    }

    // Checked sums and products refuse to leave the range; the operators never wrap.
    void sumsNearTheLimit() {
        const Money one = Money::fromRaw(1);
        QCOMPARE(Money::max().plus(Money()), Money::max());
        // plus yields an empty result as soon as the sum would pass max(), even by one raw step.
        QVERIFY(!Money::max().plus(one));
        QVERIFY(!Money::min().minus(one));
        // max plus min is zero, so min() is max() negated.
        QCOMPARE(Money::max().plus(Money::min()), Money());
        QCOMPARE(Money::max().minus(Money::max()), Money());
        QVERIFY(!Money::max().times(2));
        QVERIFY(!Money::fromRaw(kTop).plus(one));
        QCOMPARE(Money::fromUnits(7).times(-3), Money::fromUnits(-21));
        QCOMPARE(Money::fromUnits(-7).times(0), Money());

        // Unlike plus, + is not limited to max(); it stops at kTop, far beyond MaxRaw.
        QCOMPARE((Money::fromRaw(kTop) + one).raw(), kTop);
        QCOMPARE((Money::fromRaw(kBottom) - one).raw(), kBottom);
        // Negating kBottom has no qint64 result, so it yields kTop.
        QCOMPARE((-Money::fromRaw(kBottom)).raw(), kTop);
        // kTop / 2 times 3 is about 1.5 kTop and clamps to kTop; times -3 clamps to kBottom.
        QCOMPARE((Money::fromRaw(kTop / 2) * 3).raw(), kTop);
        QCOMPARE((Money::fromRaw(kTop / 2) * -3).raw(), kBottom);
        // fromUnits(kTop) would need kTop times 10000 raw, so it clamps too.
        QCOMPARE(Money::fromUnits(kTop).raw(), kTop);
        Money sum;
        sum += Money::fromRaw(kTop);
        sum += Money::fromRaw(kTop);
        QCOMPARE(sum.raw(), kTop);
        // Two commitments far too large and one that matches the cost: the total is not the cost.
        const Money total = Money::fromDouble(1e20) + Money::fromDouble(1e20) + Money::fromUnits(90);
        // Saturation keeps the sum at kTop rather than wrapping round to a value near 90.
        QVERIFY(total != Money::fromUnits(90));
        QVERIFY(total > Money());
    }

    // Whole units: cut toward zero, or halves to the even neighbour.
    void wholeUnits_data() {
        QTest::addColumn<qlonglong>("raw");
        QTest::addColumn<qlonglong>("cut");
        QTest::addColumn<qlonglong>("even");
        QTest::newRow("2.5") << 25000LL << 2LL << 2LL;
        QTest::newRow("3.5") << 35000LL << 3LL << 4LL;
        QTest::newRow("-2.5") << -25000LL << -2LL << -2LL;
        QTest::newRow("-3.5") << -35000LL << -3LL << -4LL;
        QTest::newRow("just under a half") << 24999LL << 2LL << 2LL;
        QTest::newRow("just over a half") << 25001LL << 2LL << 3LL;
        // MaxRaw is 99999999999.9999: cutting drops the decimals, and rounding goes up to
        // 100000000000 whole units.
        QTest::newRow("top") << Money::MaxRaw << 99999999999LL << 100000000000LL;
    }
    void wholeUnits() {
        QFETCH(qlonglong, raw);
        QFETCH(qlonglong, cut);
        QFETCH(qlonglong, even);
        QCOMPARE(Money::fromRaw(raw).truncated(), Money::fromUnits(cut));
        // roundedHalfEven returns a plain count of units, compared with the integer column
        // directly.
        QCOMPARE(Money::fromRaw(raw).roundedHalfEven(), even);
    }

    void plainText() {
        // toString uses a dot, no grouping and no trailing zeros: -3008000 raw prints as -300.8.
        QCOMPARE(Money::max().toString(), QStringLiteral("99999999999.9999"));
        QCOMPARE(Money::fromRaw(-3008000).toString(), QStringLiteral("-300.8"));
        // kBottom has no positive counterpart and prints with all four decimals.
        QCOMPARE(Money::fromRaw(kBottom).toString(), QStringLiteral("-922337203685477.5808"));
    }
};

QTEST_MAIN(TestMoney)
#include "tst_money.moc"
