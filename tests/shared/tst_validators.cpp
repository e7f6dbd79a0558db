/*
 * Checks the two Italian tax-code validators and the Controlla wrappers around them. Each
 * validator returns a message, which is empty when the value passes or is empty. Each wrapper
 * shows that same message in a box through the scripted prompts and returns it. Every data row
 * pairs an input with the exact message expected, so the constants below are compared word for
 * word.
 */
#include "shared/validators.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"

#include <QTest>

namespace {

// Verbatim copies of the messages; the rows compare them character for character, so any change to
// a text must be made here too.
const QString kIvaLength =
    QStringLiteral("La lunghezza della partita IVA non è corretta: \n\rla partita IVA deve "
                   "essere lunga esattamente 11 caratteri.");
const QString kIvaChars =
    QStringLiteral("La partita IVA contiene dei caratteri non ammessi: \n\rla partita IVA "
                   "dovrebbe contenere solo cifre.");
const QString kIvaCheck =
    QStringLiteral("La partita IVA non è valida: \n\ril codice di controllo non corrisponde.");
const QString kCfLength =
    QStringLiteral("La lunghezza del codice fiscale non è corretta: \n\ril codice fiscale "
                   "deve essere lungo esattamente 16 caratteri.");
const QString kCfChars =
    QStringLiteral("Il codice fiscale contiene dei caratteri non validi: \n\ri soli caratteri "
                   "validi sono le lettere e le cifre.");
const QString kCfCheck =
    QStringLiteral("Il codice fiscale non è corretto: \n\ril codice di controllo non corrisponde.");

} // namespace

class TestValidators : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    void partitaIva_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Under the usual check-digit rule, the first ten digits give 1+3+5+7+9 = 25 from the odd
        // places. The doubled even places give 4+8+(12-9)+(16-9)+0 = 22. That makes s = 47, so the
        // check digit is 10 - 7 = 3.
        QTest::newRow("valid, s = 47") << "12345678903"
                                       << "";
        QTest::newRow("valid, doubles of 9 or more") << "00743110157"
                                                     << "";
        // All zeros give s = 0, so the rule's last step must wrap 10 to 0 for this row to pass.
        QTest::newRow("valid, check digit 0") << "00000000000"
                                              << "";
        QTest::newRow("wrong check digit") << "12345678904" << kIvaCheck;
        QTest::newRow("ten digits") << "1234567890" << kIvaLength;
        QTest::newRow("twelve digits") << "123456789031" << kIvaLength;
        QTest::newRow("ten digits and a letter") << "1234567890A" << kIvaChars;
        QTest::newRow("lower-case letter") << "1234567890a" << kIvaChars;
        QTest::newRow("blank inside") << "12345 78903" << kIvaChars;
        // An Arabic-Indic digit counts as a digit to Unicode, yet the row expects it refused: only
        // ASCII 0-9 pass.
        QTest::newRow("non-ASCII digit") << QStringLiteral("1234567890٣") << kIvaChars;
        // An empty value yields no message, so an unfilled field is not flagged.
        QTest::newRow("empty") << ""
                               << "";
    }
    void partitaIva() {
        QFETCH(QString, text);
        // QTEST fetches the message column itself and compares it with the returned text.
        QTEST(shared::messaggioPartitaIva(text), "message");
    }

    void codiceFiscale_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid") << "RSSMRA80A01H501U"
                               << "";
        QTest::newRow("valid, other") << "MRTMTT25D09F205Z"
                                      << "";
        // Lower and mixed case pass and fail alike, so the check letter is compared without regard
        // to case.
        QTest::newRow("valid in lower case") << "rssmra80a01h501u"
                                             << "";
        QTest::newRow("valid in mixed case") << "RssMra80a01H501u"
                                             << "";
        QTest::newRow("wrong check letter") << "RSSMRA80A01H501V" << kCfCheck;
        QTest::newRow("wrong check letter, lower case") << "rssmra80a01h501v" << kCfCheck;
        QTest::newRow("15 characters") << "RSSMRA80A01H501" << kCfLength;
        QTest::newRow("17 characters") << "RSSMRA80A01H501UX" << kCfLength;
        QTest::newRow("a blank") << "RSSMRA80A01 501U" << kCfChars;
        QTest::newRow("a dash") << "RSSMRA80-01H501U" << kCfChars;
        // An accented capital is a letter to Unicode but is refused: only unaccented letters and
        // digits pass.
        QTest::newRow("accented letter") << QStringLiteral("RSSMRÀ80A01H501U") << kCfChars;
        QTest::newRow("empty") << ""
                               << "";
    }
    void codiceFiscale() {
        QFETCH(QString, text);
        QTEST(shared::messaggioCodiceFiscale(text), "message");
    }

    // The checks inform in a plain box and never change the value; a passing or empty value says nothing.
    void checksShowTheirMessageOnly() {
        ScriptedPrompts prompts;
        QCOMPARE(shared::ControllaPartitaIva(QStringLiteral("12345678903"), prompts), QString());
        QCOMPARE(shared::ControllaCodiceFiscale(QString(), prompts), QString());
        QVERIFY(prompts.shown.isEmpty());
        QCOMPARE(shared::ControllaPartitaIva(QStringLiteral("1234567890"), prompts), kIvaLength);
        QCOMPARE(shared::ControllaCodiceFiscale(QStringLiteral("RSSMRA80A01H501V"), prompts), kCfCheck);
        QCOMPARE(prompts.messages(), QStringList({kIvaLength, kCfCheck}));
        // The box's title is the application name, not a caption chosen per check.
        QCOMPARE(prompts.shown[0].title, QCoreApplication::applicationName());
    }
};

QTEST_GUILESS_MAIN(TestValidators)
#include "tst_validators.moc"
