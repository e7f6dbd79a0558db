/*
 * Exercises the printing layer. A Printer draws through the drivers held in a PrinterRegistry, and
 * face names are replaced by installed families. There is a virtual PDF printer that asks where to
 * save, a dialog that chooses the printer and paper, and a cleanup of work folders left by killed
 * jobs. Before each test, init builds a fresh registry: two RecordingPrinter drivers, Laser and
 * Ufficio, then the PDF printer at index 2, with Laser as default. A Printer therefore records
 * into m_laser unless a test chooses another. Tests drive a job with beginDoc, drawing calls and
 * newPage, then endDoc or abortDoc. ScriptedPrompts answers the save prompts from fileAnswers and
 * the dialogs through onExec, and lists in shown what was displayed.
 */
#include "platform/fonts.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printerchooser.h"
#include "platform/printers.h"
#include "platform/tempworkfolder.h"
#include "support/cartellatemporanea.h"
#include "support/pdftools.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/testfiles.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using platform::Printer;
using platform::PrinterRegistry;

class TestPrinter : public QObject {
    Q_OBJECT

    ScriptedPrompts m_prompts;
    // Kept alongside the registry so tests can read the jobs recorded by the default printer.
    std::shared_ptr<RecordingPrinter> m_laser;
    std::unique_ptr<PrinterRegistry> m_registry;

private Q_SLOTS:
    // Runs once before every test. It installs the face substitutes whose families the font checks
    // below expect.
    void initTestCase() { platform::installFontSubstitutes(); }

    void init() {
        // Cleared so that scripted answers and recorded prompts from one test never reach the
        // next.
        m_prompts = ScriptedPrompts();
        m_laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 300);
        // The order matters: later tests static_cast printer(2) to VirtualPdfPrinter. The selected
        // index expected in the chooser test is 0 because Laser comes first.
        std::vector<std::shared_ptr<platform::PrinterDriver>> printers{
            m_laser, std::make_shared<RecordingPrinter>(QStringLiteral("Ufficio"), 600),
            std::make_shared<platform::VirtualPdfPrinter>(m_prompts)};
        m_registry = std::make_unique<PrinterRegistry>(std::move(printers), QStringLiteral("Laser"));
    }

    void machinePrintersEndWithThePdfPrinter() {
        // This uses the machine's real printers, so only relations that hold on any machine are
        // checked: the PDF printer comes last, and the default follows the system's.
        auto machine = PrinterRegistry::forThisMachine(m_prompts);
        QCOMPARE(machine->printerNames().last(), platform::virtualPdfPrinterName());
        // The system's default printer is the program's default at start; without one, the PDF printer.
        const QString system = QPrinterInfo::defaultPrinterName();
        QCOMPARE(machine->defaultName(), system.isEmpty() ? platform::virtualPdfPrinterName() : system);
        QCOMPARE(machine->currentName(), machine->defaultName());
    }

    void textIsPlacedByTheTopLeftOfItsCell() {
        Printer printer(*m_registry);
        QVERIFY(printer.beginDoc(QStringLiteral("Prova")));
        QCOMPARE(printer.pixelsPerInchX(), 300);
        printer.setFontName(QStringLiteral("Arial"));
        printer.setFontSize(12);
        // The point given is the top-left of the text's cell, not its baseline. The recorded left
        // and top must equal 100 and 200.
        printer.textOut(100, 200, QStringLiteral("Ágile"));
        const int width = printer.textWidth(QStringLiteral("Ágile"));
        const int height = printer.textHeight(QStringLiteral("Ágile"));
        QVERIFY(printer.endDoc());

        const Drawn* t = m_laser->lastJob().pages[0].text(QStringLiteral("Ágile"));
        QVERIFY(t);
        QCOMPARE(t->left(), 100);
        QCOMPARE(t->top(), 200);
        // Measured in the font drawn, on the device drawn on: 12 pt at 300 dpi is 50 px high.
        QCOMPARE(width, qRound(t->rect.width()));
        QCOMPARE(height, qRound(t->rect.height()));
        QCOMPARE(t->font.pointSize(), 12);
        // Worked value: 12 pt is 12/72 inch, and at 300 dpi that is 50 px. A line's height
        // includes the font's extra spacing, so it must land above 50 and below 65.
        QVERIFY2(height > 50 && height < 65, qPrintable(QString::number(height)));
    }

    void canvasSettingsOutliveTheJob() {
        Printer printer(*m_registry);
        QVERIFY(printer.beginDoc(QStringLiteral("Prova")));
        printer.setFontName(QStringLiteral("Times New Roman"));
        printer.setFontSize(20);
        printer.setFontBold(true);
        printer.setPenWidth(2);
        printer.setPenColor(Qt::red);
        printer.setBrushColor(Qt::yellow);
        QVERIFY(printer.endDoc());

        // The next job sets nothing and draws with what the last one left.
        QVERIFY(printer.beginDoc(QStringLiteral("Prova")));
        printer.textOut(10, 10, QStringLiteral("eredita"));
        printer.rectangle(10, 100, 200, 300);
        QVERIFY(printer.endDoc());
        const RecordedPage& page = m_laser->lastJob().pages[0];
        const Drawn* t = page.text(QStringLiteral("eredita"));
        QVERIFY(t);
        QCOMPARE(t->family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(t->font.pointSize(), 20);
        QVERIFY(t->font.bold());
        QCOMPARE(t->pen.color(), QColor(Qt::black)); // texts take the font colour, not the pen's
        const QList<Drawn> rects = page.all(Drawn::Kind::Rect);
        QCOMPARE(rects.size(), 1);
        // rectangle takes left, top, right and bottom. (10, 100, 200, 300) is recorded as x 10, y
        // 100, width 190, height 200.
        QCOMPARE(rects[0].rect, QRectF(10, 100, 190, 200));
        QCOMPARE(rects[0].pen.width(), 2);
        QCOMPARE(rects[0].pen.color(), QColor(Qt::red));
        QCOMPARE(rects[0].brush.color(), QColor(Qt::yellow));
    }

    // A picture painted straight on the page (a chart) leaves the canvas as the reports set it.
    void paintingAPictureKeepsTheCanvas() {
        Printer printer(*m_registry);
        // The page size is empty while no job is open. For A4 at 300 dpi, 8.27 in × 300 ≈ 2480 and
        // 11.69 in × 300 ≈ 3508.
        QCOMPARE(printer.pageSize(), QSize());
        QVERIFY(printer.beginDoc(QStringLiteral("Prova")));
        QCOMPARE(printer.pageSize(), QSize(2480, 3508)); // A4 at 300 dpi
        printer.setFontName(QStringLiteral("Arial"));
        printer.setFontSize(12);
        printer.setPenWidth(2);
        printer.setPenColor(Qt::red);
        printer.textOut(10, 10, QStringLiteral("prima"));
        printer.rectangle(10, 100, 200, 300);
        // The callback draws with its own blue pen and Courier font. The checks after it show that
        // the Printer's red 2 px pen and 12 pt font are back for the later drawing: rects[1] is
        // blue, rects[2] is red again.
        QVERIFY(printer.paint([](QPainter& painter) {
            painter.setPen(QPen(Qt::blue, 9));
            painter.setFont(QFont(QStringLiteral("Courier"), 40));
            painter.drawRect(QRect(500, 500, 100, 100));
        }));
        printer.textOut(10, 400, QStringLiteral("dopo"));
        printer.rectangle(10, 500, 200, 700);
        QVERIFY(printer.endDoc());
        const RecordedPage& page = m_laser->lastJob().pages[0];
        const QList<Drawn> rects = page.all(Drawn::Kind::Rect);
        QCOMPARE(rects.size(), 3);
        QCOMPARE(rects[1].pen.color(), QColor(Qt::blue));
        QCOMPARE(rects[2].pen.color(), QColor(Qt::red));
        QCOMPARE(rects[2].pen.width(), 2);
        QCOMPARE(page.text(QStringLiteral("dopo"))->font.pointSize(), 12);
        QCOMPARE(page.text(QStringLiteral("dopo"))->family(), page.text(QStringLiteral("prima"))->family());
    }

    void jobsCountTheirPagesAndCanBeDropped() {
        Printer printer(*m_registry);
        // An orientation set before beginDoc is carried into the job the driver records.
        printer.setOrientation(QPageLayout::Landscape);
        QVERIFY(printer.beginDoc(QStringLiteral("Prova")));
        QCOMPARE(printer.title(), QStringLiteral("Prova"));
        // Pages count from 1, each newPage adds one, and endDoc sets the count back to 0.
        QCOMPARE(printer.pageNumber(), 1);
        QVERIFY(printer.newPage());
        QVERIFY(printer.newPage());
        QCOMPARE(printer.pageNumber(), 3);
        QVERIFY(printer.endDoc());
        QCOMPARE(printer.pageNumber(), 0);
        QCOMPARE(m_laser->lastJob().title, QStringLiteral("Prova"));
        QCOMPARE(m_laser->lastJob().orientation, QPageLayout::Landscape);
        QCOMPARE(m_laser->lastJob().pages.size(), 3);

        // Every job names itself: one without a title is refused, whatever the job before was called.
        for (const QString& vuoto : {QString(), QStringLiteral("   ")}) {
            QVERIFY(!printer.beginDoc(vuoto));
            QVERIFY(!printer.lastError().isEmpty());
            QVERIFY(!printer.printing());
        }
        QCOMPARE(m_laser->jobs.size(), 1);

        QVERIFY(printer.beginDoc(QStringLiteral("Dopo")));
        QCOMPARE(m_laser->lastJob().title, QStringLiteral("Dopo"));
        // Aborting clears the title and leaves the driver's job marked aborted, never finished.
        printer.abortDoc();
        QVERIFY(printer.title().isEmpty());
        QVERIFY(!printer.printing());
        QVERIFY(m_laser->lastJob().aborted);
        QVERIFY(!m_laser->lastJob().finished);
    }

    void fontsMapToInstalledFamilies_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("family");
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Liberation Serif";
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans";
        QTest::newRow("the reports' screen face") << "Ms San Serif"
                                                  << "Liberation Sans";
        QTest::newRow("condensed") << "Abadi MT Condensed Light"
                                   << "Liberation Sans Narrow";
        QTest::newRow("Courier New") << "Courier New"
                                     << "Liberation Mono";
    }
    void fontsMapToInstalledFamilies() {
        QFETCH(QString, face);
        QFETCH(QString, family);
        // The name is checked twice: as returned by substituteFamily, and as the family recorded
        // when the face is printed.
        QCOMPARE(platform::substituteFamily(face), family);
        // And so they print.
        Printer printer(*m_registry);
        QVERIFY(printer.beginDoc(QStringLiteral("Prova")));
        printer.setFontName(face);
        printer.textOut(0, 0, face);
        QVERIFY(printer.endDoc());
        QCOMPARE(m_laser->lastJob().pages[0].text(face)->family(), family);
    }

    void pdfPrinterWritesTheJobWhereTheUserSays() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Index 2 is the PDF driver placed by init. setFolder gives the folder the save prompt
        // starts in.
        auto& pdf = static_cast<platform::VirtualPdfPrinter&>(m_registry->printer(2));
        pdf.setFolder(dir.path());
        QVERIFY(m_registry->choose(platform::virtualPdfPrinterName()));
        const QString target = dir.filePath(QStringLiteral("scelto.pdf"));
        // The scripted answer differs from the offered name, so the file written must follow the
        // answer, not the title.
        m_prompts.fileAnswers = {target};

        Printer printer(*m_registry);
        printer.setOrientation(QPageLayout::Landscape);
        QVERIFY(printer.beginDoc(QStringLiteral("c123tolv2017.pdf")));
        // The PDF printer reports 600 per inch both ways, unlike Laser's 300.
        QCOMPARE(printer.pixelsPerInchX(), 600);
        QCOMPARE(printer.pixelsPerInchY(), 600);
        printer.textOut(600, 1200, QStringLiteral("Alfa"));
        QVERIFY(printer.newPage());
        QVERIFY(printer.newPage());
        QVERIFY2(printer.endDoc(), qPrintable(printer.lastError()));

        // The title is offered as the file name, in the folder last saved to.
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown[0].kind, QStringLiteral("save"));
        QCOMPARE(m_prompts.shown[0].text, dir.filePath(QStringLiteral("c123tolv2017.pdf")));
        const auto info = pdfInfo(target);
        QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("3"));
        QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("c123tolv2017.pdf"));
        // 842 x 595 points is A4 with the long side across, the landscape set before beginDoc.
        QVERIFY2(info.value(QStringLiteral("Page size")).startsWith(QLatin1String("842 x 595")),
                 qPrintable(info.value(QStringLiteral("Page size"))));
        const QList<PdfWord> words = pdfWords(target);
        QCOMPARE(words.size(), 1);
        QVERIFY(qAbs(words[0].layoutBox().left() - 600) < 1);
        QVERIFY(qAbs(words[0].layoutBox().top() - 1200) < 1);
        // Only the chosen file is left in the folder, with no copy under the offered name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("scelto.pdf")});
    }

    void cancelledSaveLeavesNoFile() {
        QTemporaryDir dir;
        auto& pdf = static_cast<platform::VirtualPdfPrinter&>(m_registry->printer(2));
        pdf.setFolder(dir.path());
        // With the PDF printer as default and no file answer scripted, the save prompt returns
        // nothing. endDoc then fails but sets no error, since a cancel is not a fault. The title
        // gets .pdf appended in the offered name.
        m_registry->makeDefault(platform::virtualPdfPrinterName());
        Printer printer(*m_registry);
        QVERIFY(printer.beginDoc(QStringLiteral("Copertina Ambiente")));
        printer.textOut(0, 0, QStringLiteral("x"));
        QVERIFY(!printer.endDoc());
        QVERIFY(printer.lastError().isEmpty()); // cancelled, nothing to report
        QCOMPARE(m_prompts.shown[0].text, dir.filePath(QStringLiteral("Copertina Ambiente.pdf")));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }

    // A job killed while it printed leaves its folder among the temporary files, and so does a Word
    // conversion: the next start removes them, recognised by their name (the programs' own mark) and a lock
    // whose program is gone. A job still printing, and folders of a person's that only look alike, stay.
    void leftoverJobsGo() {
        QTemporaryDir temp;
        // With jobs alive, the in-progress job's work folder is expected inside temp.path(), as
        // the count of exactly one folder checks.
        const CartellaTemporanea jobs(temp.path());
        QVERIFY(m_registry->choose(platform::virtualPdfPrinterName()));
        Printer printer(*m_registry);
        QVERIFY(printer.beginDoc(QStringLiteral("in corso")));
        const QStringList inCorso = QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(inCorso.size(), 1);

        QProcess finito;
        // The program is run to its end, so its process id belongs to no running process. A lock
        // naming that id, the program and this host marks a job whose program is gone.
        finito.start(QStringLiteral("true"), {});
        QVERIFY(finito.waitForStarted());
        const qint64 morto = finito.processId();
        QVERIFY(finito.waitForFinished());
        const auto in = [&](const QString& relative) { return temp.path() + u'/' + relative; };
        const QByteArray lockMorto =
            QByteArray::number(morto) + "\nTolv\n" + QSysInfo::machineHostName().toUtf8() + "\n";
        writeTestFile(in("stampa~tolv~d4E5f6/job.pdf"), "%PDF");
        writeTestFile(in("stampa~tolv~d4E5f6/job.lock"), lockMorto);
        // A conversion's profile and output, as LibreOffice leaves them.
        writeTestFile(in("word~tolv~n7P8q9/profile/user/registrymodifications.xcu"), "<xml/>");
        writeTestFile(in("word~tolv~n7P8q9/out/documento.rtf"), "{\\rtf1}");
        writeTestFile(in("word~tolv~n7P8q9/job.lock"), lockMorto);
        // A link named like a job's folder, to a folder of a person's that holds what a killed job held.
        writeTestFile(in("copia di una stampa/job.pdf"), "%PDF");
        writeTestFile(in("copia di una stampa/job.lock"), lockMorto);
        // A link named like a job's folder points at a person's folder holding the same files. The
        // link must be skipped, and those files must survive.
        QVERIFY(QFile::link(in("copia di una stampa"), in("stampa~tolv~k4L5m6")));
        // Each of these differs from the removed folders by the form of its name (another prefix,
        // an empty suffix, a dot in the suffix) or by its lock, which is missing or holds only
        // "x". All must survive.
        const QStringList restano{"Tolv-a1B2c3/job.pdf",        "Tolv-g7H8i9/job.pdf",
                                  "Tolv-g7H8i9/job.lock",       "Tolv-abc/job.pdf",
                                  "stampa~tolv~a1B2c3/job.pdf", "Tolv-j1K2l3/documento.rtf",
                                  "word~tolv~/job.lock",        "word~tolv~lettera.doc/job.lock"};
        for (const QString& f : restano)
            writeTestFile(in(f), "x");

        QStringList rimossi = platform::removeLeftoverWorkFolders(temp.path());
        // Sorted so the comparison does not depend on the order the folders were removed.
        rimossi.sort();
        QCOMPARE(rimossi, QStringList({in("stampa~tolv~d4E5f6"), in("word~tolv~n7P8q9")}));
        for (const QString& f :
             restano + QStringList{"copia di una stampa/job.pdf", "copia di una stampa/job.lock"})
            QVERIFY2(QFileInfo::exists(in(f)), qPrintable(f));
        // The live job's lock survives the cleanup. Ending the job afterwards writes the file and
        // removes its work folder.
        QVERIFY(QFileInfo::exists(in(inCorso.first() + QStringLiteral("/job.lock"))));
        printer.textOut(0, 0, QStringLiteral("x"));
        m_prompts.fileAnswers = {in("stampato.pdf")};
        QVERIFY2(printer.endDoc(), qPrintable(printer.lastError()));
        QVERIFY(QFileInfo::exists(in("stampato.pdf")));
        QVERIFY(!QFileInfo::exists(in(inCorso.first())));
    }

    void offeredFileName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("offered");
        QTest::newRow("with .pdf") << "c123tolv2017.pdf"
                                   << "c123tolv2017.pdf";
        QTest::newRow("upper case") << "Carte.PDF"
                                    << "Carte.PDF";
        QTest::newRow("without") << "Schede dei progetti lista annuale"
                                 << "Schede dei progetti lista annuale.pdf";
        // Slash and colon each become an underscore. An existing .pdf suffix is kept in any case,
        // and an empty title gives documento.pdf.
        QTest::newRow("slashes") << "Settore 1/2: prova"
                                 << "Settore 1_2_ prova.pdf";
        QTest::newRow("empty") << ""
                               << "documento.pdf";
    }
    void offeredFileName() {
        QFETCH(QString, title);
        QFETCH(QString, offered);
        QCOMPARE(platform::VirtualPdfPrinter::offeredFileName(title), offered);
    }

    void chooserMakesTheChoiceCurrent() {
        // Starting at -2, a value the dialog never reports, shows whether onExec ran at all.
        int shownSelection = -2;
        m_prompts.onExec = [&](QDialog& d) {
            auto& chooser = static_cast<platform::PrinterChooserDialog&>(d);
            shownSelection = chooser.selectedIndex();
            // onExec stands in for the dialog's modal run. The int it returns is the dialog's
            // result, and choosePrinter succeeds only on Accepted.
            return int(chooser.selectPrinter(QStringLiteral("Ufficio")) ? QDialog::Accepted
                                                                        : QDialog::Rejected);
        };
        QVERIFY(platform::choosePrinter(*m_registry, m_prompts));
        QCOMPARE(shownSelection, 0); // opened on the current printer
        QCOMPARE(m_registry->currentName(), QStringLiteral("Ufficio"));
        // Choosing changes only the current printer; the default stays Laser.
        QCOMPARE(m_registry->defaultName(), QStringLiteral("Laser")); // the default is not touched

        bool selected = false;
        // The selection succeeds inside the dialog, but the dialog is rejected, so the current
        // printer must stay Ufficio.
        m_prompts.onExec = [&selected](QDialog& d) {
            selected = static_cast<platform::PrinterChooserDialog&>(d).selectPrinter(QStringLiteral("Laser"));
            return int(QDialog::Rejected);
        };
        QVERIFY(!platform::choosePrinter(*m_registry, m_prompts));
        QVERIFY(selected);
        QCOMPARE(m_registry->currentName(), QStringLiteral("Ufficio"));
    }

    // The page set-up: paper and orientation chosen as a user does, on the printer chosen; the next jobs
    // are on that paper that way round (the PDF printer's page read back), until the set-up changes them.
    void pageSetUpGoesToTheNextJobs() {
        QTemporaryDir dir;
        auto& pdf = static_cast<platform::VirtualPdfPrinter&>(m_registry->printer(2));
        pdf.setFolder(dir.path());
        Printer printer(*m_registry);
        QStringList formati;
        m_prompts.onExec = [&](QDialog& d) {
            auto& chooser = static_cast<platform::PrinterChooserDialog&>(d);
            if (!chooser.selectPrinter(platform::virtualPdfPrinterName()))
                return int(QDialog::Rejected);
            // The controls are found by object name. If one is missing, the dialog is rejected and
            // the choosePrinter check below fails.
            auto* formato = chooser.findChild<QComboBox*>(QStringLiteral("Formato"));
            auto* orizzontale = chooser.findChild<QRadioButton*>(QStringLiteral("Orizzontale"));
            if (!formato || !orizzontale)
                return int(QDialog::Rejected);
            for (int i = 0; i < formato->count(); ++i)
                formati.append(formato->itemText(i));
            formato->setFocus();
            // The combo box gets focus first, so the typed "A3" selects that paper by keyboard
            // search, as a user would.
            QTest::keyClicks(formato, QStringLiteral("A3"));
            QTest::mouseClick(orizzontale, Qt::LeftButton);
            return int(QDialog::Accepted);
        };
        // This overload takes the Printer itself, so the accepted paper and orientation are
        // applied to it.
        QVERIFY(platform::choosePrinter(printer, m_prompts));
        QCOMPARE(formati.value(0), QStringLiteral("A4")); // the printer's usual paper first
        QCOMPARE(printer.orientation(), QPageLayout::Landscape);
        QCOMPARE(printer.paper().id(), QPageSize::A3);

        m_prompts.fileAnswers = {dir.filePath(QStringLiteral("a3.pdf"))};
        QVERIFY(printer.beginDoc(QStringLiteral("a3")));
        printer.textOut(0, 0, QStringLiteral("x"));
        QVERIFY(printer.endDoc());
        // 1191 x 842 points is A3 with the long side across, so the set-up reached the next job.
        QVERIFY2(
            pdfInfo(dir.filePath(QStringLiteral("a3.pdf")))
                .value(QStringLiteral("Page size"))
                .startsWith(QLatin1String("1191 x 842")),
            qPrintable(pdfInfo(dir.filePath(QStringLiteral("a3.pdf"))).value(QStringLiteral("Page size"))));

        // Opened again, the set-up shows what was chosen; cancelled, it changes nothing.
        QString mostrato;
        m_prompts.onExec = [&](QDialog& d) {
            auto& chooser = static_cast<platform::PrinterChooserDialog&>(d);
            mostrato =
                chooser.paper().name() + u' ' +
                (chooser.orientation() == QPageLayout::Landscape ? QStringLiteral("L") : QStringLiteral("P"));
            // Portrait is clicked and then the dialog is cancelled, so the orientation must still
            // be landscape afterwards.
            chooser.findChild<QRadioButton*>(QStringLiteral("Verticale"))->click();
            return int(QDialog::Rejected);
        };
        QVERIFY(!platform::choosePrinter(printer, m_prompts));
        QCOMPARE(mostrato, QStringLiteral("A3 L"));
        QCOMPARE(printer.orientation(), QPageLayout::Landscape);
    }
};

QTEST_MAIN(TestPrinter)
#include "tst_printer.moc"
