/*
 * Table-driven test of shared::bodyDisplayName and bodyDisplayNameDi. Each row gives kind, name,
 * code and the expected label, and both functions are checked on it. init calls failOnDataWarnings
 * before every test function.
 */
#include "shared/bodyname.h"
#include "support/strictwarnings.h"

#include <QTest>

class TestBodyName : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    // The main window's body label: ": " for the body code exactly "410", " di " otherwise; empty keys
    // leave their part empty.
    void label_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("410") << "Comune"
                             << "Alfa"
                             << "410"
                             << "Comune: Alfa";
        QTest::newRow("other code") << "Comune"
                                    << "Alfa"
                                    << "411"
                                    << "Comune di Alfa";
        // The code is compared as it stands, untrimmed, so a trailing blank makes it differ from
        // "410".
        QTest::newRow("410 with a blank is another code") << "Comune"
                                                          << "Alfa"
                                                          << "410 "
                                                          << "Comune di Alfa";
        QTest::newRow("empty name") << "Comune"
                                    << ""
                                    << "001"
                                    << "Comune di ";
        QTest::newRow("empty kind") << ""
                                    << "Alfa"
                                    << "001"
                                    << " di Alfa";
        // With all three empty, only the separator is left.
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << " di ";
    }
    void label() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(shared::bodyDisplayName(kind, name, code), shown);
        // bodyDisplayNameDi takes no code and joins with " di " on every row, including "410" and
        // the empty ones.
        QCOMPARE(shared::bodyDisplayNameDi(kind, name), kind + QStringLiteral(" di ") + name);
    }
};

QTEST_MAIN(TestBodyName)
#include "tst_bodyname.moc"
