/*
 * Tests PdfPrinterSwitch and the shared default-printer helpers against a PrinterRegistry whose
 * drivers are RecordingPrinters. Each test builds its own registry with registryOf, so no test
 * sees another's default or current printer. The switch is checked as a scope guard: while it
 * lives, the registry's current printer is the PDF one if there is one, and when it is destroyed
 * the remembered printer is made the default again. Every default change is counted through the
 * defaultChanged signal. Exceptions, refused jobs, names that match nothing and names held by two
 * drivers are each taken as a separate path.
 */
#include "platform/printer.h"
#include "platform/printers.h"
#include "shared/printing/printerswitch.h"
#include "support/recordingprinter.h"
#include "support/strictwarnings.h"

#include <QSignalSpy>
#include <QTest>

using platform::PdfPrinterSwitch;
using platform::PrinterRegistry;

namespace {

// One RecordingPrinter per name, in the order given, so an index into names is also an index into
// the registry. defaultName need not be among the names: remembersOnlyAPrinterThatIsThere passes
// an empty list with an empty default.
std::unique_ptr<PrinterRegistry> registryOf(const QStringList& names, const QString& defaultName) {
    std::vector<std::shared_ptr<platform::PrinterDriver>> printers;
    for (const QString& n : names)
        printers.push_back(std::make_shared<RecordingPrinter>(n));
    return std::make_unique<PrinterRegistry>(std::move(printers), defaultName);
}

// The name the tests give the PDF printer. A registry without it is the "no PDF printer" row,
// where the job stays on the printer it was on.
const QString kPdf = QStringLiteral("doPDF v7");

} // namespace

class TestPrinterSwitch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init before every test function and before every data row, so the warning check
    // is set up again for each run.
    void init() { failOnDataWarnings(); }

    // Each row gives the printers in registry order, the system default, a printer chosen for the
    // run (empty for none) and what to expect. In "from the first printer" the default is Ufficio,
    // but choosing Laser makes Laser the printer that is remembered and brought back.
    void protocol_data() {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("systemDefault");
        QTest::addColumn<QString>("chosen"); // "Imposta stampante"; empty: none
        QTest::addColumn<QString>("during"); // the printer a job begun inside the switch goes to
        QTest::addColumn<int>("switchesAtStart");
        QTest::addColumn<QString>("after"); // default and current printer after the switch

        const QStringList three{QStringLiteral("Laser"), kPdf, QStringLiteral("Ufficio")};
        QTest::newRow("from the default") << three << "Laser"
                                          << "" << kPdf << 1 << "Laser";
        QTest::newRow("from the first printer") << three << "Ufficio"
                                                << "Laser" << kPdf << 1 << "Laser";
        // A printer chosen for the run becomes the default afterwards.
        QTest::newRow("from a chosen printer") << three << "Laser"
                                               << "Ufficio" << kPdf << 1 << "Ufficio";
        // The PDF printer is already the default, so entering the switch changes nothing (0
        // signals), and the printer brought back on leaving is the PDF one itself.
        QTest::newRow("already the PDF printer") << three << "doPDF v7"
                                                 << "" << kPdf << 0 << kPdf;
        // With no kPdf among the printers, a job begun inside the switch still goes to Laser, and
        // entering emits no change.
        QTest::newRow("no PDF printer") << QStringList{"Laser", "Ufficio"} << "Laser"
                                        << ""
                                        << "Laser" << 0 << "Laser";
    }
    // before is read after choose, so a printer chosen for the run is the one the switch must
    // remember. The switch lives in its own block, so its destructor runs before the checks made
    // after it.
    void protocol() {
        QFETCH(QStringList, printers);
        QFETCH(QString, systemDefault);
        QFETCH(QString, chosen);
        QFETCH(QString, during);
        QFETCH(int, switchesAtStart);
        QFETCH(QString, after);

        auto registry = registryOf(printers, systemDefault);
        if (!chosen.isEmpty())
            QVERIFY(registry->choose(chosen));
        const QString before = registry->currentName();
        QSignalSpy changes(registry.get(), &PrinterRegistry::defaultChanged);
        {
            PdfPrinterSwitch pdf(*registry);
            // The remembered name is taken when the switch is built, and it equals the current
            // printer read just before.
            QCOMPARE(registry->remembered(), before);
            QCOMPARE(changes.size(), switchesAtStart);
            QCOMPARE(registry->currentName(), during);
        }
        // The remembered printer is made the default again, also when it already was.
        QCOMPARE(changes.size(), switchesAtStart + (printers.contains(before) ? 1 : 0));
        // Worked through "from a chosen printer": before is Ufficio, one change on entering and
        // one on leaving gives 2 signals, and Ufficio ends as both the default and the current
        // printer.
        QCOMPARE(registry->defaultName(), after);
        QCOMPARE(registry->currentName(), after);
    }

    void remembersOnlyAPrinterThatIsThere() {
        // No printer at all: the name given is empty and the one remembered before stays.
        auto empty = registryOf({}, QString());
        // Set to a non-empty value first, so the next comparison shows that GetStampanteDefault
        // writes an empty name when the registry holds no printers.
        QString name = QStringLiteral("x");
        shared::GetStampanteDefault(*empty, name);
        QCOMPARE(name, QString());
        QCOMPARE(shared::vStampanteDefault(*empty), QString());

        auto registry = registryOf({QStringLiteral("Laser"), kPdf}, QStringLiteral("Laser"));
        shared::GetStampanteDefault(*registry, name);
        QCOMPARE(name, QStringLiteral("Laser"));
        // A name that matches nothing changes nothing but makes the current printer follow the default.
        QVERIFY(registry->choose(kPdf));
        shared::SetStampanteDefault(*registry, QStringLiteral("Sparita"));
        QCOMPARE(registry->defaultName(), QStringLiteral("Laser"));
        QCOMPARE(registry->currentName(), QStringLiteral("Laser"));
        QCOMPARE(shared::vStampanteDefault(*registry), QStringLiteral("Laser"));
    }

    void equalNamesAreEachMadeDefault() {
        // kPdf is held by two drivers, at indexes 1 and 2.
        auto registry = registryOf({QStringLiteral("Laser"), kPdf, kPdf}, QStringLiteral("Laser"));
        QSignalSpy changes(registry.get(), &PrinterRegistry::defaultChanged);
        shared::SetStampanteDefault(*registry, kPdf);
        // Each driver with the name is made the default in turn. That gives two defaultChanged
        // signals, and the last one, index 2, stays the default.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(registry->defaultIndex(), 2);
    }

    void theRememberedPrinterComesBackOnEveryPath() {
        auto registry = registryOf({QStringLiteral("Laser"), kPdf}, QStringLiteral("Laser"));
        // Index 1 is the kPdf driver. The cast holds because registryOf only builds
        // RecordingPrinters. printer is bound to the registry, so its jobs go to the printer the
        // switch makes current.
        auto& pdf = static_cast<RecordingPrinter&>(registry->printer(1));
        platform::Printer printer(*registry);

        // A job that fails half-way and leaves by an exception.
        pdf.failNewPageAt = 2;
        // The switch is declared inside the try block, so the throw unwinds it before the catch
        // runs. The catch then aborts the job, and the driver records it as aborted.
        try {
            PdfPrinterSwitch toPdf(*registry);
            QVERIFY(printer.beginDoc(QStringLiteral("Prova")));
            // With failNewPageAt set to 2, this newPage fails. The failure is turned into an
            // exception, so the switch is left by unwinding rather than by reaching the end of its
            // block.
            if (!printer.newPage())
                throw std::runtime_error("printer failed");
            QFAIL("the new page should have failed");
        } catch (const std::runtime_error&) {
            printer.abortDoc();
        }
        QCOMPARE(registry->defaultName(), QStringLiteral("Laser"));
        QVERIFY(pdf.lastJob().aborted);

        // A job the printer refuses to begin.
        pdf.refuseJobs = true;
        {
            PdfPrinterSwitch toPdf(*registry);
            // refuseJobs makes beginDoc fail. The error names kPdf, which shows the refused job
            // was aimed at the printer the switch made current.
            QVERIFY(!printer.beginDoc(QStringLiteral("Prova")));
            QVERIFY(printer.lastError().contains(kPdf));
        }
        QCOMPARE(registry->defaultName(), QStringLiteral("Laser"));
        QCOMPARE(registry->currentName(), QStringLiteral("Laser"));
    }
};

QTEST_MAIN(TestPrinterSwitch)
#include "tst_printerswitch.moc"
