/*
 * Checks formatN, unitaIntere and formatMigliaia against literal texts. Each amount is given both
 * as an exact Money value in ten-thousandths and, where a double can hold it exactly, as a double.
 */
#include "shared/formato.h"
#include "support/strictwarnings.h"

#include <QTest>

using platform::Money;

// Amounts are shown from their exact value, rounded to the digits shown with halves away from zero,
// whether they come as an exact amount or as a double a query summed.
class TestFormato : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    void formatN_data() {
        QTest::addColumn<qint64>("raw"); // ten-thousandths
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        // 12345670050 ten-thousandths is 1234567.0050, exactly half a cent, so two decimals show
        // ,01. One ten-thousandth less shows ,00.
        QTest::newRow("a half cent rounds up") << qint64(12345670050) << 0 << 2 << "1.234.567,01";
        QTest::newRow("just under a half cent") << qint64(12345670049) << 0 << 2 << "1.234.567,00";
        QTest::newRow("negative, away from zero") << qint64(-12345670050) << 0 << 2 << "-1.234.567,01";
        // -40 ten-thousandths is -0.004, which rounds to zero and is shown without a minus sign.
        QTest::newRow("a negative that shows 0 has no sign") << qint64(-40) << 0 << 2 << "0,00";
        QTest::newRow("halves of units: 2,5") << qint64(25000) << 0 << 0 << "3";
        QTest::newRow("halves of units: -2,5") << qint64(-25000) << 0 << 0 << "-3";
        // 12344999 ten-thousandths is 1234.4999, which rounds to 1234 and is padded with blanks to
        // width 8.
        QTest::newRow("%8.0n") << qint64(12344999) << 8 << 0 << "   1.234";
        QTest::newRow("more decimals than kept") << qint64(15000) << 0 << 6 << "1,500000";
        QTest::newRow("the largest amounts")
            << std::numeric_limits<qint64>::max() << 0 << 0 << "922.337.203.685.478";
    }
    void formatN() {
        QFETCH(qint64, raw);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        QCOMPARE(shared::formatN(Money::fromRaw(raw), width, decimals), shown);
        // A sum a query gives as a double shows the same.
        if (qAbs(raw) < qint64(1) << 52)
            QCOMPARE(shared::formatN(double(raw) / Money::Scale, width, decimals), shown);
    }

    void wholeUnitsAndThousands_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("migliaia");
        // 0.4999 rounds to zero units, and the thousands format then shows an empty string rather
        // than 0.
        QTest::newRow("under a half shows nothing") << 0.4999 << qint64(0) << "";
        QTest::newRow("a half") << 999.5 << qint64(1000) << "1.000";
        QTest::newRow("negative") << -1500.5 << qint64(-1501) << "-1.501";
        // 1234567.005 cannot be held exactly in binary, but both forms still give 1234567 whole
        // units.
        QTest::newRow("binary 1234567,005") << 1234567.005 << qint64(1234567) << "1.234.567";
    }
    void wholeUnitsAndThousands() {
        QFETCH(double, value);
        QFETCH(qint64, units);
        QFETCH(QString, migliaia);
        QCOMPARE(shared::unitaIntere(Money::fromDouble(value)), units);
        QCOMPARE(shared::formatMigliaia(value), migliaia);
        QCOMPARE(shared::formatMigliaia(Money::fromDouble(value)), migliaia);
    }
};

QTEST_MAIN(TestFormato)
#include "tst_formato.moc"
