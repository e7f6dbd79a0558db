/*
 * Checks the program's application object: numbers come out Italian, and an exception thrown from
 * an event handler goes to its defect report while the event loop keeps running. main builds that
 * object before the tests, because the second test casts the running application instance to it.
 */
#include "platform/application.h"

#include <QLocale>
#include <QTest>
#include <QTimer>
#include <stdexcept>

// The programs' application object: Italian numbers, and a defect in an event handler is told, not fatal.
class TestApplication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void speaksItalian() { QCOMPARE(QLocale().toString(0.5), QStringLiteral("0,5")); }

    void aThrowingHandlerIsReportedAndTheProgramGoesOn() {
        auto* app = static_cast<platform::Application*>(QCoreApplication::instance());
        QStringList told;
        app->setDefectReport([&told](const QString& text) { told.append(text); });
        QTimer::singleShot(0, [] { throw std::logic_error("QrProgetti: il campo Xyz non esiste"); });
        bool after = false;
        // This later timer firing shows the event loop went on after the throw.
        QTimer::singleShot(5, [&after] { after = true; });
        QTRY_VERIFY(after);
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].endsWith(QStringLiteral("QrProgetti: il campo Xyz non esiste")));
        // Clears the report hook.
        app->setDefectReport({});
    }
};

int main(int argc, char* argv[]) {
    platform::Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
