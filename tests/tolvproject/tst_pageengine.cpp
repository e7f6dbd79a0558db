/*
 * Tests the Stampe page engine by running it against a temporary 2017 year database and a set of
 * RecordingPrinter drivers at different resolutions, then checking where each text, frame, rule
 * and image lands in printer units. initTestCase builds the shared data once: two bodies and a
 * coat-of-arms bitmap. init rebuilds the prompts, report state, application and engine before each
 * test, so no test sees another's jobs or page counts. Each test then either calls engine helpers
 * directly or wraps drawing in drawn, which runs a one-page landscape job and returns the recorded
 * page. The final test follows a whole job through the virtual PDF printer into a real file.
 */
#include "platform/fonts.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printerchooser.h"
#include "platform/printers.h"
#include "shared/codetables.h"
#include "shared/openyear.h"
#include "support/environment.h"
#include "support/pdftools.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/reports/stampe.h"

#include <QDir>
#include <QImage>
#include <QTest>

using platform::PdfPrinterSwitch;
using tolvproject::Stampe;

namespace {

// Expected footer for body 123; the footer and wholeJobOnThePdfPrinter tests use it, and the
// latter counts its 14 space-separated words.
const QString kFooter123 =
    QStringLiteral("Comune di Esempio - Programma triennale delle opere pubbliche - anno 2017 - 2019");
const QString kFooter410 =
    QStringLiteral("Consorzio ASI: Zona Nord - Programma triennale delle opere pubbliche - anno 2017 - 2019");

// Looks up a top-level entry of the sector tree by its visible text; an unknown text aborts the
// whole run through qFatal, so the function never returns without a node.
const shared::SectorNode& node(const QString& text) {
    for (const shared::SectorNode& n : shared::sectorTree())
        if (n.text == text)
            return n;
    qFatal("no node %s", qPrintable(text));
}

// The horizontal centre of a recorded text.
qreal centre(const Drawn& d) {
    return d.rect.left() + d.rect.width() / 2;
}

} // namespace

// Each test gets fresh m_prompts, m_state, m_app and m_engine from init, while m_years and the
// files it holds live for the whole run.
class TestPageEngine : public QObject {
    Q_OBJECT

    TempYears m_years;
    // Supplies scripted answers to dialogs and records every message shown, which the tests read
    // back through shown and messages().
    ScriptedPrompts m_prompts;
    std::unique_ptr<tolvproject::TolvProjectApp> m_app;
    // Report state shared with the engine by reference; tests set ContaPagine, TitoloSezione and
    // IdSubSettoreCorrente here and read back what the engine changed.
    tolvproject::ReportState m_state;
    std::unique_ptr<Stampe> m_engine;
    // Kept so tests can inspect the jobs sent to the 600 dpi default and the 300 dpi printer after
    // the registry owns them too.
    std::shared_ptr<RecordingPrinter> m_p600;
    std::shared_ptr<RecordingPrinter> m_p300;

    tolvproject::TFrmModuloDati& dm() { return *m_app->FrmModuloDati; }
    platform::Printer& printer() { return m_app->printer(); }

    // The printers of the test; `pdf` is the printer named "doPDF v7".
    void usePrinters(std::shared_ptr<platform::PrinterDriver> pdf = {}) {
        // The name "Laser" matches the registry's default below, so a fresh setup prints at 600
        // dpi, where engine units and printer units coincide.
        m_p600 = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 600);
        m_p300 = std::make_shared<RecordingPrinter>(QStringLiteral("Laser 300"), 300);
        std::vector<std::shared_ptr<platform::PrinterDriver>> printers{m_p600, m_p300};
        // Extra printers with uneven resolutions, including one with different horizontal and
        // vertical dpi, for the scale test.
        for (auto [name, x, y] :
             {std::tuple{"P1200", 1200, 1200}, {"P301", 301, 301}, {"P1000x500", 1000, 500}})
            printers.push_back(std::make_shared<RecordingPrinter>(QString::fromLatin1(name), x, y));
        if (pdf)
            printers.push_back(pdf);
        // Replacing the registry also replaces the printer the engine draws on, so the engine is
        // rebuilt right after and bound to the new printer, the open year, m_state and m_prompts.
        m_app->setPrinters(
            std::make_unique<platform::PrinterRegistry>(std::move(printers), QStringLiteral("Laser")));
        m_engine = std::make_unique<Stampe>(m_app->printer(), m_app->annoAperto(), m_state, m_prompts);
    }

    // Switches the current body and reinitialises the data module for it; footers and covers read
    // the body's name from this.
    void openBody(const QString& idEnte) {
        m_app->setIdEnte(idEnte);
        QVERIFY(dm().Inizializza_Database());
    }

    // Reads SubSettori.Indice straight from the year's database, so it sees what SegnaIndice
    // committed rather than any cursor's cached value.
    QVariant indice(int idSubSettore) {
        return m_years.inspect(2017)->scalar(
            QStringLiteral("SELECT Indice FROM SubSettori WHERE Id_subSettore=:i"), {{"i", idSubSettore}});
    }

    // Draws in a job of its own on the current printer and gives back its one page.
    RecordedPage drawn(const std::function<void()>& draw) {
        // QVERIFY inside the lambda only returns from the lambda, so a failed endJob would go
        // unnoticed here; the run result and the prompt messages catch a job that failed.
        const bool ok = m_engine->run([&] {
            m_engine->beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            m_engine->CalcolaPrnParametro();
            draw();
            QVERIFY(m_engine->endJob());
        });
        if (!ok)
            qFatal("the job failed: %s", qPrintable(m_prompts.messages().join(u'|')));
        // The cast assumes the current printer is a RecordingPrinter, so drawn is used only while
        // one of those is chosen. value(0) yields an empty page if the job recorded none.
        auto* current = static_cast<RecordingPrinter*>(m_app->printers().current());
        return current->lastJob().pages.value(0);
    }

private Q_SLOTS:
    void initTestCase() {
        // Installs font substitutes, which is how "Ms San Serif" requested by the tests comes out
        // as Liberation Sans in the recorded fonts.
        platform::installFontSubstitutes();
        m_years.makeYear(2017);
        auto db = m_years.inspect(2017);
        // Body 123 and body 410 differ in name and in having an arms file, which the footer and
        // cover tests compare.
        QVERIFY(
            db->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente) VALUES "
                                    "('123', 'Comune', 'Esempio'), ('410', 'Consorzio ASI', 'Zona Nord')")));
        // The coat of arms as it came from Windows, in other case than the program asks for.
        QVERIFY(QDir(m_years.root()).mkpath(QStringLiteral("Images")));
        // A 40 x 52 red image; programmeCover checks that this size reaches the printer unchanged.
        QImage arms(40, 52, QImage::Format_RGB32);
        arms.fill(Qt::red);
        QVERIFY(arms.save(m_years.root() + QStringLiteral("/Images/STM123.bmp"), "BMP"));
    }

    void init() {
        // Runs before each test, so any data warning raised while the fresh app opens the year
        // also fails that test.
        failOnDataWarnings();
        m_prompts = ScriptedPrompts();
        m_state = {};
        // A new app per test also gets the freshly reset prompts, so earlier answers and shown
        // messages never leak into the next test.
        m_app = std::make_unique<tolvproject::TolvProjectApp>(m_prompts, testEnvironment(m_years.root()));
        dm().AnnoArchivio = QStringLiteral("2017");
        openBody(QStringLiteral("123"));
        // SubSettori must be open for segnaIndiceWritesTheNamedRowOnly to move its cursor with
        // locate.
        QVERIFY(dm().QrSubSettori.open());
        // Called last because the engine it builds needs the app and the data module already set
        // up.
        usePrinters();
    }

    // The rows fit scala = dpi * 100 / 600 truncated and X(n) = n * scala / 100 truncated: for
    // 1000 x 500 dpi, scalaX is 166 (from 166.67) and X(4599) is 7634 (from 7634.34).
    void scale_data() {
        QTest::addColumn<QString>("printerName");
        QTest::addColumn<int>("scalaX");
        QTest::addColumn<int>("scalaY");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("xn");
        QTest::addColumn<int>("yn");
        QTest::newRow("600 dpi") << "Laser" << 100 << 100 << 6640 << 6640 << 6640;
        // At 300 dpi the scale is 50, and 6641 * 50 / 100 = 3320.5 is cut to 3320, not rounded.
        QTest::newRow("300 dpi halves, truncating") << "Laser 300" << 50 << 50 << 6641 << 3320 << 3320;
        QTest::newRow("1200 dpi") << "P1200" << 200 << 200 << 4600 << 9200 << 9200;
        // 301 dpi still gives scale 50, since 30100 / 600 = 50.17 truncates; 4599 then maps to
        // 2299.
        QTest::newRow("301 dpi") << "P301" << 50 << 50 << 4599 << 2299 << 2299;
        QTest::newRow("1000 x 500 dpi") << "P1000x500" << 166 << 83 << 4599 << 7634 << 3817;
    }
    void scale() {
        QFETCH(QString, printerName);
        QFETCH(int, scalaX);
        QFETCH(int, scalaY);
        QFETCH(int, n);
        QFETCH(int, xn);
        QFETCH(int, yn);
        // Choosing a printer alone does not rescale the engine; CalcolaPrnParametro must run after
        // the choice for ScalaX, ScalaY, X and Y to follow it.
        QVERIFY(m_app->printers().choose(printerName));
        m_engine->CalcolaPrnParametro();
        QCOMPARE(m_engine->ScalaX(), scalaX);
        QCOMPARE(m_engine->ScalaY(), scalaY);
        QCOMPARE(m_engine->X(n), xn);
        QCOMPARE(m_engine->Y(n), yn);
    }

    // On the 300 dpi printer every engine coordinate is halved, so 500 and 4600 land at 250 and
    // 2300.
    void textsArePlacedCentredAndRightAligned() {
        QVERIFY(m_app->printers().choose(QStringLiteral("Laser 300")));
        const QString wide(120, u'W');
        const RecordedPage page = drawn([&] {
            printer().setFontName(QStringLiteral("Ms San Serif"));
            printer().setFontSize(12);
            m_engine->textAt(500, 4600, QStringLiteral("in alto a sinistra"));
            // The title's box spans 500 to 6660 in engine units, which is 250 to 1790 on the page,
            // so its centre is 250 + 3080 / 2 = 1790. Its top at 400 becomes 200.
            m_engine->textCentred(500, 6160, 400, QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"));
            // Box from 3580 wide 3080, halved to 1790 wide 1540, so the centre is 2560.
            m_engine->textCentred(3580, 3080, 1900, wide);
            m_engine->textRight(6640, 4600, QStringLiteral("pagina 12"));
        });
        const Drawn* topLeft = page.text(QStringLiteral("in alto a sinistra"));
        QCOMPARE(topLeft->left(), 250);
        QCOMPARE(topLeft->top(), 2300);

        const Drawn* title = page.text(QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"));
        QCOMPARE(title->top(), 200);
        QVERIFY(qAbs(centre(*title) - (250 + 3080 / 2)) <= 1);

        // Wider than its box: still centred on it, so it starts left of the box.
        const Drawn* tooWide = page.text(wide);
        QVERIFY(tooWide->rect.width() > 1540);
        QVERIFY(tooWide->left() < 1790);
        QVERIFY(qAbs(centre(*tooWide) - (1790 + 1540 / 2)) <= 1);

        const Drawn* label = page.text(QStringLiteral("pagina 12"));
        // textRight puts the text's right edge on the given x: 6640 halved is 3320.
        QVERIFY2(qAbs(label->rect.right() - 3320) <= 1, qPrintable(QString::number(label->rect.right())));
    }

    void footer_data() {
        QTest::addColumn<QString>("idEnte");
        QTest::addColumn<QString>("text");
        QTest::newRow("di") << "123" << kFooter123;
        QTest::newRow("body 410") << "410" << kFooter410;
    }
    void footer() {
        QFETCH(QString, idEnte);
        QFETCH(QString, text);
        // Each row switches body before drawing, so the footer text is rebuilt from that body's
        // Ente row.
        openBody(idEnte);
        const RecordedPage page = drawn([&] {
            printer().setFontName(QStringLiteral("Ms San Serif"));
            m_engine->footer();
            m_engine->pageLabel(7);
        });
        QCOMPARE(m_engine->footerText(), text);
        const Drawn* footer = page.text(text);
        QVERIFY(footer);
        QCOMPARE(footer->left(), 500);
        QCOMPARE(footer->top(), 4600);
        // The footer sets its own 9 point size, whatever size the canvas had, while the family
        // still comes through the substituted "Ms San Serif".
        QCOMPARE(footer->font.pointSize(), 9);
        QCOMPARE(footer->family(), QStringLiteral("Liberation Sans"));
        const Drawn* label = page.text(QStringLiteral("pagina 7"));
        QCOMPARE(label->top(), 4600);
        // The page label is right-aligned on 6640 on the same line as the footer.
        QVERIFY(qAbs(label->rect.right() - 6640) <= 1);
    }

    void programmeCover_data() {
        QTest::addColumn<QString>("idEnte");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("arms");
        QTest::newRow("with arms") << "123"
                                   << "Comune di Esempio" << true;
        QTest::newRow("body 410, no arms file") << "410"
                                                << "Consorzio ASI: Zona Nord" << false;
    }
    void programmeCover() {
        QFETCH(QString, idEnte);
        QFETCH(QString, name);
        QFETCH(bool, arms);
        openBody(idEnte);
        // The programme cover leaves ContaPagine as it was, unlike the sector cover, which adds
        // one.
        m_state.ContaPagine = 5;
        printer().setFontBold(true); // the cover sets no style: it keeps the canvas's
        const RecordedPage page = drawn([&] { m_engine->PrnCopertina(); });

        QCOMPARE(m_state.ContaPagine, 5);
        const QList<Drawn> frames = page.all(Drawn::Kind::Path);
        // Two nested frames 50 units apart on every side.
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames[0].rect, QRectF(QPointF(450, 200), QPointF(6600, 4560)));
        QCOMPARE(frames[1].rect, QRectF(QPointF(500, 250), QPointF(6550, 4510)));
        const QList<Drawn> images = page.all(Drawn::Kind::Image);
        QCOMPARE(images.size(), arms ? 1 : 0);
        if (arms) {
            // The arms are drawn in a 500 x 650 box whose centre, 3330 + 250, is the page centre
            // 3580; body 410 has no arms file and gets no image and no error.
            QCOMPARE(images[0].rect, QRectF(QPointF(3330, 400), QPointF(3830, 1050)));
            QCOMPARE(images[0].imageSize, QSize(40, 52));
        }

        struct Line {
            QString text;
            int top;
            QString family;
            int points;
        };
        const QList<Line> lines{
            {name, 1050, QStringLiteral("Liberation Serif"), 20},
            {QStringLiteral("Programma triennale delle opere pubbliche"), 2100,
             QStringLiteral("Liberation Serif"), 30},
            {QStringLiteral("anno 2017"), 2500, QStringLiteral("Liberation Sans"), 10},
            {QStringLiteral("Triennio di riferimento 2017 - 2019"), 4300, QStringLiteral("Liberation Sans"),
             10},
        };
        // Exactly these four texts appear; nothing else is written on the cover.
        QCOMPARE(page.texts().size(), lines.size());
        for (const Line& l : lines) {
            const Drawn* t = page.text(l.text);
            QVERIFY2(t, qPrintable(l.text));
            QCOMPARE(t->top(), l.top);
            QCOMPARE(t->family(), l.family);
            QCOMPARE(t->font.pointSize(), l.points);
            // Bold is the canvas's style set before the job, which every cover line keeps.
            QVERIFY(t->font.bold());
            // 3580 is the centre of the 500..6660 text area, the same centre as the titles above.
            QVERIFY2(qAbs(centre(*t) - 3580) <= 1, qPrintable(l.text));
        }
    }

    void sectorCoversCountTheirPages() {
        // ContaPagine starts at 4 and the sector cover adds one to it.
        m_state.ContaPagine = 4;
        m_state.TitoloSezione = QStringLiteral("Elenco per priorità generale");
        const RecordedPage page = drawn([&] { m_engine->PrnCopertinaSettore(); });
        QCOMPARE(m_state.ContaPagine, 5);

        // The frame covers the right half of the page, from 3580 to 6600, so its texts centre on
        // 3580 + 1540 = 5120.
        QCOMPARE(page.all(Drawn::Kind::Path)[0].rect, QRectF(QPointF(3580, 700), QPointF(6600, 3300)));
        // White boxes blank the frame's sides, then black rules cut it into three bands.
        const QList<Drawn> blanks = page.all(Drawn::Kind::Rect);
        QCOMPARE(blanks.size(), 2);
        // Each blank runs from 3500 to 6700, past both frame sides, and from one unit below a rule
        // to one unit above the next, so it wipes the frame's sides between the rules without
        // touching them.
        QCOMPARE(blanks[0].rect, QRectF(QPointF(3500, 1201), QPointF(6700, 1299)));
        QCOMPARE(blanks[1].rect, QRectF(QPointF(3500, 2701), QPointF(6700, 2799)));
        for (const Drawn& b : blanks)
            QCOMPARE(b.pen.color(), QColor(Qt::white));
        const QList<Drawn> rules = page.all(Drawn::Kind::Line);
        QCOMPARE(rules.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(rules[i].line,
                     QLineF(3580, QList{1200, 1300, 2700, 2800}[i], 6600, QList{1200, 1300, 2700, 2800}[i]));
            QCOMPARE(rules[i].pen.color(), QColor(Qt::black));
        }
        struct Line {
            QString text;
            int top;
            int points;
        };
        for (const Line& l : QList<Line>{{QStringLiteral("Comune di Esempio"), 900, 12},
                                         {m_state.TitoloSezione, 1900, 14},
                                         {QStringLiteral("Triennio di riferimento 2017 - 2019"), 3000, 10}}) {
            const Drawn* t = page.text(l.text);
            QVERIFY2(t, qPrintable(l.text));
            QCOMPARE(t->top(), l.top);
            QCOMPARE(t->font.pointSize(), l.points);
            QCOMPARE(t->family(), QStringLiteral("Liberation Sans"));
            // All three lines are centred in the right-hand band at 5120, whatever their length.
            QVERIFY(qAbs(centre(*t) - (3580 + 1540)) <= 1);
        }

        // A second cover in a row adds one more; a title wider than the band starts left of it.
        m_state.TitoloSezione =
            QStringLiteral("Articolazione finanziaria della lista annuale dei lavori pubblici");
        const RecordedPage second = drawn([&] { m_engine->PrnCopertinaSettore(); });
        // The count keeps rising from the state left by the first cover: 5 becomes 6.
        QCOMPARE(m_state.ContaPagine, 6);
        const Drawn* wide = second.text(m_state.TitoloSezione);
        QVERIFY(wide->left() < 3580);
        QVERIFY(qAbs(centre(*wide) - (3580 + 1540)) <= 1);
    }

    // The index written is ContaPagine + 1: with 7 pages counted, section 140 gets 8.
    void segnaIndiceWritesTheNamedRowOnly() {
        m_state.ContaPagine = 7;
        m_state.IdSubSettoreCorrente = 140;
        QVERIFY(m_engine->SegnaIndice());
        QCOMPARE(indice(140).toInt(), 8);

        // A missing row writes nothing, although the cursor stands on another section.
        QVERIFY(dm().QrSubSettori.locate(u"Id_SubSettore", 18));
        m_state.ContaPagine = 20;
        m_state.IdSubSettoreCorrente = 999;
        // Id 999 matches no row, so SegnaIndice returns false and writes nowhere, not even on row
        // 18 where the cursor stands; only row 140 keeps a non-zero index.
        QVERIFY(!m_engine->SegnaIndice());
        QCOMPARE(indice(18).toInt(), 0);
        QCOMPARE(indice(140).toInt(), 8);
        QCOMPARE(m_years.inspect(2017)
                     ->scalar(QStringLiteral("SELECT COUNT(*) FROM SubSettori WHERE Indice>0"))
                     .toInt(),
                 1);

        // A closed year is a failure of the printout.
        m_app->annoAperto().close();
        m_state.IdSubSettoreCorrente = 18;
        // Inside run, the failure on the closed year surfaces as a false result and an "Errore"
        // prompt, and row 18 stays at 0.
        QVERIFY(!m_engine->run([&] { m_engine->SegnaIndice(); }));
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QCOMPARE(indice(18).toInt(), 0);
    }

    // The answers cover surrounding blanks, a minus sign, '.' as thousands separator and cancel; a
    // decimal comma, an empty string and words are refused.
    void pageNumbering_data() {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("contaPagine");
        QTest::newRow("a number") << std::optional<QString>(QStringLiteral("12")) << true << 12;
        QTest::newRow("blanks around") << std::optional<QString>(QStringLiteral("  7 ")) << true << 7;
        QTest::newRow("negative") << std::optional<QString>(QStringLiteral("-3")) << true << -3;
        QTest::newRow("grouped thousands") << std::optional<QString>(QStringLiteral("1.200")) << true << 1200;
        // Cancelling is accepted and sets numbering to 0 rather than leaving the old count.
        QTest::newRow("cancelled is 0") << std::optional<QString>() << true << 0;
        QTest::newRow("decimal comma") << std::optional<QString>(QStringLiteral("6,5")) << false << 99;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false << 99;
        QTest::newRow("text") << std::optional<QString>(QStringLiteral("dieci")) << false << 99;
    }
    void pageNumbering() {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, accepted);
        QFETCH(int, contaPagine);
        // 99 marks the old value: a refused answer must leave it untouched.
        m_state.ContaPagine = 99;
        m_prompts.inputAnswers = {answer};
        QCOMPARE(m_engine->askPageNumbering(QStringLiteral("Numerazione da riportare nella prima pagina")),
                 accepted);
        QCOMPARE(m_state.ContaPagine, contaPagine);
        QCOMPARE(m_prompts.shown[0].title, QStringLiteral("Numerazione pagine da stampare"));
        QCOMPARE(m_prompts.shown[0].text, QStringLiteral("Numerazione da riportare nella prima pagina"));
        // Only a refused answer shows an error message, which quotes the text as typed.
        if (!accepted)
            QCOMPARE(m_prompts.messages().value(0),
                     QStringLiteral("'%1' non è un valore intero valido").arg(*answer));
    }

    // Each of the four nodes, null included, is refused with one "Messaggio" prompt and no job
    // reaches the printer.
    void menuEntries() {
        // Only a sector prints a sector cover.
        for (const shared::SectorNode* n :
             {static_cast<const shared::SectorNode*>(nullptr), &node("Relazione generale"),
              &node("Depuratori"), &shared::sectorTree()[2]}) {
            m_prompts.shown.clear();
            QVERIFY(!m_engine->printSectorCover(n));
            QCOMPARE(m_prompts.shown.size(), 1);
            QCOMPARE(m_prompts.shown[0].title, QStringLiteral("Messaggio"));
            QCOMPARE(m_prompts.shown[0].text, QStringLiteral("Seleziona il settore desiderato"));
        }
        QVERIFY(m_p600->jobs.isEmpty());

        m_state.ContaPagine = 3;
        // A sector cover takes the node's text as section title, adds one page, and prints as its
        // own finished one-page landscape job.
        QVERIFY(m_engine->printSectorCover(&node("Settore Ambiente")));
        QCOMPARE(m_state.TitoloSezione, QStringLiteral("Settore Ambiente"));
        QCOMPARE(m_state.ContaPagine, 4);
        QVERIFY(m_engine->printProgrammeCover());
        // The programme cover job that follows leaves the page count at 4.
        QCOMPARE(m_state.ContaPagine, 4);
        QCOMPARE(m_p600->jobs.size(), 2);
        for (const auto& job : m_p600->jobs) {
            QVERIFY(job->finished);
            QCOMPARE(job->orientation, QPageLayout::Landscape);
            QCOMPARE(job->pages.size(), 1);
        }
        QVERIFY(m_p600->jobs[0]->pages[0].text(QStringLiteral("Settore Ambiente")));
        QVERIFY(m_p600->jobs[1]->pages[0].text(QStringLiteral("Programma triennale delle opere pubbliche")));
        // Each cover's job carries its own name, not the one of the job before.
        QCOMPARE(m_p600->jobs[0]->title, QStringLiteral("Copertina Settore Ambiente"));
        // Job titles are set per cover; the programme cover's title comes from the open year.
        QCOMPARE(m_p600->jobs[1]->title, QStringLiteral("Tolv 2017"));

        // "Imposta stampante": the chosen printer takes the next jobs, scaled for it.
        m_prompts.onExec = [](QDialog& d) {
            const bool found =
                static_cast<platform::PrinterChooserDialog&>(d).selectPrinter(QStringLiteral("Laser 300"));
            return int(found ? QDialog::Accepted : QDialog::Rejected);
        };
        // Accepting the dialog rescales the engine at once: ScalaX becomes 50, and the next cover
        // goes to the 300 dpi printer.
        QVERIFY(m_engine->setUpPrinter());
        QCOMPARE(m_engine->ScalaX(), 50);
        QVERIFY(m_engine->printProgrammeCover());
        QCOMPARE(m_p300->jobs.size(), 1);
        m_prompts.onExec = {};
        // Without a scripted choice the dialog is rejected: setUpPrinter returns false and the
        // earlier choice stays.
        QVERIFY(!m_engine->setUpPrinter());
        QCOMPARE(m_app->printers().currentName(), QStringLiteral("Laser 300"));
    }

    // The registered PDF printer is a recording one that fails on its second new page, the newPage
    // between the two covers.
    void pdfSwitchComesBackAfterAFailure() {
        auto failing = std::make_shared<RecordingPrinter>(platform::virtualPdfPrinterName());
        failing->failNewPageAt = 2;
        usePrinters(failing);
        {
            // The switch lasts only for this block; its end must restore the default and current
            // printer even after the failure.
            PdfPrinterSwitch pdf(m_app->printers());
            QVERIFY(!m_engine->run([&] {
                m_engine->beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
                m_engine->PrnCopertina();
                m_engine->newPage();
                m_engine->PrnCopertinaSettore();
                QVERIFY(m_engine->endJob());
            }));
        }
        // The failed job is aborted rather than finished, the printer no longer reports printing,
        // and the error prompt says the printout stopped.
        QVERIFY(failing->lastJob().aborted);
        QVERIFY(!printer().printing());
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QVERIFY(m_prompts.shown.last().text.contains(QStringLiteral("si è fermata")));
        QCOMPARE(m_app->printers().defaultName(), QStringLiteral("Laser"));
        QCOMPARE(m_app->printers().currentName(), QStringLiteral("Laser"));
    }

    void wholeJobOnThePdfPrinter() {
        QTemporaryDir dir;
        // A real virtual PDF printer writing into a temporary folder; the scripted file answer
        // decides where the file is saved.
        auto pdf = std::make_shared<platform::VirtualPdfPrinter>(m_prompts);
        pdf->setFolder(dir.path());
        usePrinters(pdf);
        const QString target = dir.filePath(QStringLiteral("programma.pdf"));
        // The save prompt offers the folder joined with the job title, but the file is written to
        // this answer.
        m_prompts.fileAnswers = {target};
        m_state.TitoloSezione = QStringLiteral("Elenco per priorità generale");
        {
            PdfPrinterSwitch toPdf(m_app->printers());
            QVERIFY(m_engine->run([&] {
                m_engine->beginJob(QPageLayout::Landscape, QStringLiteral("c123tolv2017.pdf"));
                m_engine->PrnCopertina();
                m_engine->newPage();
                m_engine->PrnCopertinaSettore();
                m_engine->newPage();
                printer().setFontName(QStringLiteral("Ms San Serif"));
                // After the two covers the canvas is rescaled before the body page is drawn.
                m_engine->CalcolaPrnParametro();
                m_engine->headBox();
                printer().setFontSize(12);
                m_engine->textCentred(500, 6160, 400, QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"));
                m_engine->box(500, 1100, 6640, 4550);
                m_engine->footer();
                // pageNumber is the printer's own page count, 3 here, so the label reads "pagina
                // 3".
                m_engine->pageLabel(printer().pageNumber());
                QVERIFY(m_engine->endJob());
            }));
        }
        QCOMPARE(m_app->printers().defaultName(), QStringLiteral("Laser"));
        QCOMPARE(m_prompts.shown.last().kind, QStringLiteral("save"));
        QCOMPARE(m_prompts.shown.last().text, dir.filePath(QStringLiteral("c123tolv2017.pdf")));

        const auto info = pdfInfo(target);
        QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("3"));
        QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("c123tolv2017.pdf"));
        // A4 in landscape is 842 x 595 points, so the job's orientation reached the PDF.
        QCOMPARE(info.value(QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)")); // landscape

        // Where the layout says, within a unit or two (1/600 inch).
        const QList<PdfWord> words = pdfWords(target);
        auto near = [](qreal have, qreal want) { return qAbs(have - want) <= 2; };
        // Finds count consecutive words starting with first on a page and checks the line's top
        // and, when given, its left edge, centre or right edge, each within 2 layout units.
        auto check = [&](int page, const QString& first, int count, qreal top, std::optional<qreal> left,
                         std::optional<qreal> middle, std::optional<qreal> right) {
            const QList<PdfWord> line = pdfLine(words, page, first, count);
            QVERIFY2(line.size() == count, qPrintable(first));
            const qreal l = line.first().layoutBox().left(), r = line.last().layoutBox().right();
            QVERIFY2(near(line.first().layoutBox().top(), top),
                     qPrintable(QStringLiteral("%1 top %2").arg(first).arg(line.first().layoutBox().top())));
            if (left)
                QVERIFY2(near(l, *left), qPrintable(QStringLiteral("%1 left %2").arg(first).arg(l)));
            if (middle)
                QVERIFY2(near((l + r) / 2, *middle),
                         qPrintable(QStringLiteral("%1 centre %2").arg(first).arg((l + r) / 2)));
            if (right)
                QVERIFY2(near(r, *right), qPrintable(QStringLiteral("%1 right %2").arg(first).arg(r)));
        };
        // Page 1 texts centre on 3580, the page-centre line of the programme cover.
        check(1, QStringLiteral("Programma"), 5, 2100, {}, 3580, {});
        check(1, QStringLiteral("Triennio"), 6, 4300, {}, 3580, {});
        // On page 2 the section title centres on 5120, the middle of the sector cover's band.
        check(2, QStringLiteral("Elenco"), 4, 1900, {}, 5120, {});
        check(3, QStringLiteral("ELENCO"), 4, 400, {}, 3580, {});
        // The footer's 14 words start at x 500 on the 4600 line, and the page label ends at 6640
        // on the same line.
        check(3, QStringLiteral("Comune"), 14, 4600, 500, {}, {});
        check(3, QStringLiteral("pagina"), 2, 4600, {}, {}, 6640);
    }
};

// Generates main, which runs every private slot of the class as a test, the _data slots feeding
// their rows.
QTEST_MAIN(TestPageEngine)
#include "tst_pageengine.moc"
