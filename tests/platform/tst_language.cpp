/*
 * Checks platform::useItalianLanguage and the decimal helpers. The first test installs Italian on
 * the running application and reads texts from a real QMessageBox and a non-native QFileDialog.
 * The number tests check that decimalText writes a decimal comma and that readDecimal reads it
 * back. They also check that readDecimal accepts Italian thousands grouping while refusing
 * ambiguous forms, and that readInteger takes grouped whole numbers that fit in 32 bits.
 */
#include "platform/language.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// Drops the '&' that marks a keyboard shortcut, so the comparison holds whichever letter the
// translation underlines.
QString withoutMnemonic(QString text) {
    return text.remove(u'&');
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Before the call the standard dialogs speak English; after it, Italian from Qt's own catalogue.
    void standardDialogsSpeakItalian() {
        // Checked before the call, so the Italian text seen afterwards proves the call installed
        // the translation and it was not already loaded.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
        QVERIFY(platform::useItalianLanguage(*qApp));
        // The comma decimal point shows that the call also changes the default QLocale, not only
        // the translations.
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));

        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(withoutMnemonic(box.button(QMessageBox::Yes)->text()), QStringLiteral("Sì"));
        QCOMPARE(withoutMnemonic(box.button(QMessageBox::No)->text()), QStringLiteral("No"));
        QCOMPARE(withoutMnemonic(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Annulla"));

        QFileDialog files;
        // Qt's own dialog is forced so that its child widgets exist and can be found by object
        // name.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text(), QStringLiteral("Cerca in:"));
        auto* buttons = files.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        QCOMPARE(withoutMnemonic(buttons->button(QDialogButtonBox::Save)->text()), QStringLiteral("Salva"));
        // Checked through translate() because the overwrite question only appears when a file
        // would actually be replaced.
        QVERIFY(!QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                     .contains(QStringLiteral("replace")));
    }

    // The rows expect a comma, no thousands separators, no trailing zeros, no exponent even for
    // tiny values, and negative zero shown as 0.
    void numbersShowWithTheDecimalComma_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << 0.6 << "0,6";
        QTest::newRow("no separators for thousands") << 1234567.25 << "1234567,25";
        QTest::newRow("whole") << -12.0 << "-12";
        QTest::newRow("no exponent") << 1e-7 << "0,0000001";
        QTest::newRow("negative zero") << -0.0 << "0";
    }
    void numbersShowWithTheDecimalComma() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(platform::decimalText(value), text);
        // value_or(-1) turns a refused text into a value that fails the comparison, instead of
        // crashing on an empty optional.
        QCOMPARE(platform::readDecimal(text).value_or(-1), value); // read back as shown
    }

    // A single point is read as thousands only when the digits after it come in threes after a
    // nonzero lead. With a comma present, the points must be valid groups. Exponents, infinity,
    // letters and English grouping are all refused.
    void typedNumbersAreReadTheItalianWay_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << " 0,6 " << true << 0.6;
        QTest::newRow("point without comma") << "48.3" << true << 48.3;
        // As an amount box shows a whole number: read back as it was, not as 1.5.
        QTest::newRow("thousands as shown") << "1.500" << true << 1500.0;
        QTest::newRow("millions as shown") << "-12.345.678" << true << -12345678.0;
        QTest::newRow("not grouped in threes") << "1.50" << true << 1.5;
        // A leading 0 cannot start a grouped number, so 0.500 is read as one half rather than as
        // five hundred.
        QTest::newRow("leading zero is a decimal") << "0.500" << true << 0.5;
        QTest::newRow("thousands with comma") << "1.234,5" << true << 1234.5;
        // The point groups only one digit before the comma, so it is neither a thousands mark nor
        // a decimal mark, and the text is refused.
        QTest::newRow("point then comma misplaced") << "1.2,5" << false << 0.0;
        QTest::newRow("English thousands") << "1,234.5" << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("words") << "12x" << false << 0.0;
        QTest::newRow("infinite") << "inf" << false << 0.0;
        QTest::newRow("exponent") << "1e5" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
    }
    void typedNumbersAreReadTheItalianWay() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        const std::optional<double> read = platform::readDecimal(text);
        QCOMPARE(read.has_value(), accepted);
        if (accepted)
            QCOMPARE(*read, value);
    }

    // Whole numbers: grouped thousands are read, a decimal mark or a value past 32 bits is refused.
    void typedIntegers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("value");
        QTest::newRow("grouped") << "6.240" << true << 6240;
        QTest::newRow("blanks around") << " 12 " << true << 12;
        QTest::newRow("signed") << "-1.500" << true << -1500;
        // 2147483647 is the largest int, accepted even when grouped; the next row is one above it
        // and is refused.
        QTest::newRow("largest") << "2.147.483.647" << true << 2147483647;
        QTest::newRow("past 32 bits") << "2147483648" << false << 0;
        QTest::newRow("decimal comma") << "6,5" << false << 0;
        QTest::newRow("decimal point") << "2.75" << false << 0;
        // The capital letter O in place of a zero is refused, not read as a digit.
        QTest::newRow("letter") << "2.75O" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
    }
    void typedIntegers() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(int, value);
        // A refused text gives an empty optional, so accepted and has_value must agree.
        const std::optional<int> read = platform::readInteger(text);
        QCOMPARE(read.has_value(), accepted);
        if (accepted)
            QCOMPARE(*read, value);
    }
};

// QTEST_MAIN creates a QApplication, which the message box and file dialog in the first test need.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
