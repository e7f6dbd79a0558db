/*
 * Checks the project sheets that PrnSchedaCheck prints, and the workspace entries and card button
 * that lead to it. Before each test, init builds a temporary 2026 year with two bodies and an app
 * whose printers are recording drivers at 600 dpi. Each test inserts works through lavoro, runs a
 * landscape job and reads back what was drawn: ticks, texts and rules from the recorded pages, or
 * words from a real PDF file. The helpers in the anonymous namespace reduce a page to short
 * strings such as "tipo:1660" or "1,2 griglia pagina 6", which are compared with the expected
 * ones. Works get general priorities 1, 2, 3… in the order they are inserted, because m_prio
 * restarts at 0 for each test.
 */
#include "data/connection.h"
#include "data/query.h"
#include "platform/fonts.h"
#include "platform/longtask.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "shared/codetables.h"
#include "support/environment.h"
#include "support/pdftools.h"
#include "support/recordingpresenter.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/reports/schedecheck.h"
#include "tolvproject/reports/stampe.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QDir>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using tolvproject::InizioSchede;
using tolvproject::SelezioneSchede;

namespace {

// Layout units are device pixels on the 600-dpi printer of these tests.
constexpr int kFondoSuperiore = 2780;
// Lowest y a work's name may reach in the upper and the lower block. The two differ by 4270 - 2780
// = 1490, the same shift as between the two blocks of a sheet.
constexpr int kFondoInferiore = 4270;

// An amount or a number as the forms print them.
bool numero(const QString& t) {
    // Matches optional leading spaces, an optional minus sign, then only digits and dots. So "
    // 1.234" and "2.000.000" match, while "Zona:" or "1a" do not. It is static, so it is compiled
    // once.
    static const QRegularExpression re(QStringLiteral("^ *-?[0-9.]+$"));
    return re.match(t).hasMatch();
}

// Only a line whose x and y both change counts as a stroke of a tick, so the horizontal and
// vertical rules of the grid are never taken for one.
bool diagonale(const Drawn& d) {
    return d.kind == Drawn::Kind::Line && d.line.x1() != d.line.x2() && d.line.y1() != d.line.y2();
}

// The ticks of a page in drawing order, as "column:top". Each must be a cross over exactly the corners
// of a box drawn before it (a box drawn after would cover it); what is not is listed in *difetti.
QString spunte(const RecordedPage& page, QStringList* difetti) {
    QStringList out;
    for (int i = 0; i < page.items.size(); ++i) {
        const Drawn& d = page.items[i];
        // A tick starts at its downward stroke (y1 <= y2). The upward stroke is checked below as
        // that stroke's partner, so each cross is counted once.
        if (!diagonale(d) || d.line.y1() > d.line.y2())
            continue;
        const QRectF r = d.rect;
        // The partner must be the very next item, must cover the same rect and must run upward.
        // Two strokes with any other item between them are reported as a defect.
        const bool croce = i + 1 < page.items.size() && diagonale(page.items[i + 1]) &&
                           page.items[i + 1].rect == r &&
                           page.items[i + 1].line.y1() > page.items[i + 1].line.y2();
        // Only items drawn before the stroke are searched for a Rect with the same bounds, so a
        // box painted over the tick afterwards does not count.
        bool casella = false;
        for (int k = 0; k < i; ++k)
            casella |= page.items[k].kind == Drawn::Kind::Rect && page.items[k].rect == r;
        // A faulty tick is still listed in the output, so the expected string can match. The fault
        // shows up only through *difetti, which the caller checks on its own.
        if (!croce || !casella)
            difetti->append(QStringLiteral("tick at %1,%2").arg(r.left()).arg(r.top()));
        // Tops 2950 and 4440 are the strip rows of the upper and lower block, 1490 apart. There,
        // left >= 6400 is the conformity box and anything else is the current-year box. Every
        // other tick is classed by its left edge: below 2910 is tipo, below 3620 is livello, and
        // the rest is fonte. For example, a tick at left 3000 and top 1767 gives "livello:1767".
        const int top = qRound(r.top());
        QString colonna;
        if (top == 2950 || top == 4440)
            colonna = r.left() >= 6400 ? QStringLiteral("conformita") : QStringLiteral("anno");
        else if (r.left() < 2910)
            colonna = QStringLiteral("tipo");
        else if (r.left() < 3620)
            colonna = QStringLiteral("livello");
        else
            colonna = QStringLiteral("fonte");
        // The top is rounded, so a rect at 1766.6 still reads as 1767.
        out.append(QStringLiteral("%1:%2").arg(colonna).arg(top));
    }
    // Items keep their drawing order, and a page with no ticks gives an empty string.
    return out.join(u' ');
}

// Texts drawn at a place, as "text@left,top".
QStringList testiIn(const RecordedPage& page, const QRectF& zona) {
    QStringList out;
    // Only the top-left corner has to lie in the zone, so a text that starts inside and runs out
    // of it is still listed.
    for (const Drawn& d : page.items)
        if (d.kind == Drawn::Kind::Text && zona.contains(d.rect.topLeft()))
            out.append(QStringLiteral("%1@%2,%3").arg(d.text).arg(d.left()).arg(d.top()));
    return out;
}

// The record numbers of a page ("N." column) and whether the lower grid is drawn.
QString foglio(const RecordedPage& page) {
    QStringList numeri;
    // Record numbers sit left of x 750, at top 2140 in the upper block and 3630 in the lower one
    // (again 1490 apart).
    for (const Drawn& d : page.items)
        if (d.kind == Drawn::Kind::Text && d.left() < 750 && (d.top() == 2140 || d.top() == 3630))
            numeri.append(d.text);
    bool grigliaInferiore = false;
    // The lower grid is recognised by a single rule, the horizontal line from 750 to 6640 at y
    // 4270. That is kFondoInferiore, the bottom of the lower block.
    for (const Drawn& d : page.all(Drawn::Kind::Line))
        grigliaInferiore |= d.line == QLineF(750, 4270, 6640, 4270);
    QString etichetta;
    // If several texts start with "pagina ", the last one drawn wins. A page with none leaves the
    // label empty.
    for (const Drawn& d : page.items)
        if (d.kind == Drawn::Kind::Text && d.text.startsWith(QStringLiteral("pagina ")))
            etichetta = d.text;
    // For records 1 and 2 with the lower grid and "pagina 6", this gives "1,2 griglia pagina 6".
    // One record without the grid gives "1 pagina 6". A blank page gives " ", which pagineDi
    // trims.
    return numeri.join(u',') + (grigliaInferiore ? QStringLiteral(" griglia ") : QStringLiteral(" ")) +
           etichetta;
}

// Because each page is trimmed, a blank first page becomes an empty field. So a blank page
// followed by one sheet reads " | 1 pagina 6".
QString pagineDi(const QList<RecordedPage>& pages) {
    QStringList out;
    for (const RecordedPage& p : pages)
        out.append(foglio(p).trimmed());
    return out.join(QStringLiteral(" | "));
}

} // namespace

// Each slot runs against fresh data, because init rebuilds the year, the prompts, the app and both
// printers, and cleanup tears them down.
class TestSchede : public QObject {
    Q_OBJECT

    std::unique_ptr<TempYears> m_years;
    // Tests queue answers in questionAnswers, inputAnswers and fileAnswers, and read every prompt
    // shown from shown. init resets it by assignment, so the object keeps the same address for the
    // whole run.
    ScriptedPrompts m_prompts;
    std::unique_ptr<tolvproject::TolvProjectApp> m_app;
    std::shared_ptr<RecordingPrinter> m_laser;
    std::shared_ptr<RecordingPrinter> m_pdf;
    // Incremented by lavoro, so works inserted without an explicit PrioGen get 1, 2, 3… in
    // insertion order.
    int m_prio = 0;
    // Used only for measuring text, so that widths come out in the same 600-dpi device pixels as
    // the recorded rects.
    RecordingPaintDevice m_misura{600, 600, true};

    tolvproject::TFrmArchivio& ws() { return *m_app->FrmArchivio; }
    tolvproject::Stampe& stampe() { return ws().stampe(); }
    // Connection to the 2026 year. lavoro inserts through it, and tests update rows through it.
    std::shared_ptr<data::Connection> db() { return m_years->inspect(2026); }

    // A work of the body "001" in "Edilizia scolastica" (sector 6, category 33), last in general
    // priority, with no box ticked and nothing funded, then the fields given.
    void lavoro(const QString& nome, const QVariantMap& campi = {}) {
        // The defaults go in first, and campi is merged after them. QVariantMap::insert replaces
        // existing keys, so any field a test passes overrides its default.
        QVariantMap v{{"Id_Ente", "001"},
                      {"Id_Settore", 6},
                      {"Id_SubSettore", 33},
                      {"Denominazione", nome},
                      {"TipoProgetto", 0},
                      {"LivelloProgetto", 0},
                      {"PrioGen", ++m_prio},
                      {"PrioSet", 1},
                      {"PrioCat", 1},
                      {"CostoProgetto", 0},
                      {"RealizazioneAnnoincorso", "no"},
                      {"ConformitaUrbanistica", "no"}};
        // Every funding flag starts as "no", so no source box is ticked unless a test sets one.
        for (const char* f :
             {"FinProprio", "FinProvincia", "FinRegione", "FinStato", "FinCEE", "FinMutuoContributo",
              "FinMutuoSenzaContributo", "FinProjectFinancing", "FinAlieni"})
            v.insert(QString::fromLatin1(f), QStringLiteral("no"));
        for (auto it = campi.cbegin(); it != campi.cend(); ++it)
            v.insert(it.key(), it.value());
        // Column names and ":name" placeholders are built from the same map iteration, so each
        // value binds to its own column by name.
        QStringList nomi, segnaposti;
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            nomi.append(it.key());
            segnaposti.append(u':' + it.key());
        }
        QString error;
        // A failed insert ends the whole run with the driver's error, since no test could go on
        // without its data.
        if (!db()->exec(QStringLiteral("INSERT INTO Progetti (%1) VALUES (%2)")
                            .arg(nomi.join(u','), segnaposti.join(u',')),
                        v, &error))
            qFatal("insert: %s", qPrintable(error));
    }

    // PrnSchedaCheck in a landscape job of its own on the laser printer; the job's pages.
    QList<RecordedPage> schede(const SelezioneSchede& selezione = {},
                               InizioSchede inizio = InizioSchede::PaginaCorrente, int* fogli = nullptr) {
        // n stays -1 if the lambda is left before PrnSchedaCheck returns, and that -1 is what the
        // caller's fogli would then receive.
        int n = -1;
        // If run returns false, the run ends with every message the prompts recorded, which hold
        // the reason the app showed.
        if (!stampe().run([&] {
                stampe().beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
                n = tolvproject::PrnSchedaCheck(stampe(), selezione, inizio);
                // QVERIFY inside the lambda records the failure but returns only from the lambda.
                QVERIFY(stampe().endJob());
            }))
            qFatal("the job failed: %s", qPrintable(m_prompts.messages().join(u'|')));
        if (fogli)
            *fogli = n;
        // The laser printer is the default set in init, so its last job is the one just run.
        return m_laser->lastJob().pages;
    }

    // Width of a text in the font it was drawn with, on the 600-dpi printer.
    qreal larghezza(const Drawn& d, const QString& testo) {
        // Measuring on m_misura gives widths in the printer's 600-dpi pixels, so they can be added
        // to the recorded rect coordinates.
        return QFontMetricsF(d.font, &m_misura).horizontalAdvance(testo);
    }

    // Looks the action up by object name among the workspace's children. It gives null when no
    // action has that name.
    QAction* voce(const char* nome) { return ws().findChild<QAction*>(QString::fromLatin1(nome)); }

private Q_SLOTS:
    // Runs once, before any test.
    void initTestCase() { platform::installFontSubstitutes(); }

    void init() {
        failOnDataWarnings();
        m_years = std::make_unique<TempYears>();
        m_years->makeYear(2026);
        // Body "002" is never made current (setIdEnte picks "001"). Works given to it therefore
        // stand for records that must be left out.
        QVERIFY(db()->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente) VALUES "
                                          "('001', 'Comune', 'Prova'), ('002', 'Comune', 'Altro')")));
        m_prio = 0;
        m_prompts = ScriptedPrompts();
        // The app is built after the year exists and the prompts are reset, with an environment
        // rooted at the temporary years.
        m_app = std::make_unique<tolvproject::TolvProjectApp>(m_prompts, testEnvironment(m_years->root()));
        // Two recording drivers at 600 dpi. The second carries the virtual PDF printer's name, so
        // output routed to the PDF printer lands in m_pdf. "Laser" is the default.
        m_laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 600);
        m_pdf = std::make_shared<RecordingPrinter>(platform::virtualPdfPrinterName(), 600);
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{m_laser, m_pdf}, QStringLiteral("Laser")));
        m_app->setIdEnte(QStringLiteral("001"));
        // The archive year must be set before Inizializza_Database, which is verified to succeed.
        m_app->FrmModuloDati->AnnoArchivio = QStringLiteral("2026");
        QVERIFY(m_app->FrmModuloDati->Inizializza_Database());
    }

    void cleanup() {
        // The app is destroyed before the temporary years it was opened over.
        m_app.reset();
        m_years.reset();
    }

    // Each row places the tested work in the upper or lower block and gives its TipoProgetto,
    // LivelloProgetto and other fields. Tipo rows go down 120 per code from 1660 for code 1, so
    // code 8 is at 2500. Livello rows go down 187 per code, with code 4 first at 1767, then 1, 2
    // and 3, and 5 at 2515. The lower block adds 1490 to all of these. Tipo 0 and 9, and livello 0
    // and 6, tick nothing.
    void ticks_data() {
        QTest::addColumn<bool>("inferiore");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("livello");
        QTest::addColumn<QVariantMap>("altri");
        QTest::addColumn<QString>("attese");
        const QVariantMap nessuno;
        QTest::newRow("upper, codes 0") << false << 0 << 0 << nessuno << "";
        QTest::newRow("upper, 1 and 4: the first rows")
            << false << 1 << 4 << nessuno << "tipo:1660 livello:1767";
        QTest::newRow("upper, 8 and 1") << false << 8 << 1 << nessuno << "tipo:2500 livello:1954";
        QTest::newRow("upper, 9 and 6: none") << false << 9 << 6 << nessuno << "";
        QTest::newRow("lower, 6 and 5") << true << 6 << 5 << nessuno << "tipo:3750 livello:4005";
        QTest::newRow("lower, 3 and 2") << true << 3 << 2 << nessuno << "tipo:3390 livello:3631";
        QTest::newRow("lower, 9 and 3") << true << 9 << 3 << nessuno << "livello:3818";
        QTest::newRow("lower, 0 and 0") << true << 0 << 0 << nessuno << "";
        QTest::newRow("upper, 2 and 2") << false << 2 << 2 << nessuno << "tipo:1780 livello:2141";
        QTest::newRow("upper, 4 and 3") << false << 4 << 3 << nessuno << "tipo:2020 livello:2328";
        QTest::newRow("lower, 5 and 4") << true << 5 << 4 << nessuno << "tipo:3630 livello:3257";
        QTest::newRow("lower, 7 and 1") << true << 7 << 1 << nessuno << "tipo:3870 livello:3444";
        // Only the exact lowercase "si" ticks, so "SI" and "Si" leave their boxes empty. The nine
        // sources step 120 from FinProprio at 1660 to FinAlieni at 2620, and the current-year box
        // sits on the strip row 2950.
        QTest::newRow("upper, flags only when exactly si") << false << 0 << 0
                                                           << QVariantMap{{"FinProprio", "si"},
                                                                          {"FinRegione", "SI"},
                                                                          {"FinAlieni", "si"},
                                                                          {"RealizazioneAnnoincorso", "si"},
                                                                          {"ConformitaUrbanistica", "Si"}}
                                                           << "fonte:1660 fonte:2620 anno:2950";
        // In the lower block, FinStato, FinCEE and FinMutuoSenzaContributo are the upper rows
        // 2020, 2140 and 2380 plus 1490. "Si" for FinProjectFinancing ticks nothing, and
        // conformity goes to the lower strip row, 4440.
        QTest::newRow("lower, flags") << true << 0 << 0
                                      << QVariantMap{{"FinStato", "si"},
                                                     {"FinCEE", "si"},
                                                     {"FinMutuoSenzaContributo", "si"},
                                                     {"FinProjectFinancing", "Si"},
                                                     {"ConformitaUrbanistica", "si"}}
                                      << "fonte:3510 fonte:3630 fonte:3870 conformita:4440";
    }
    void ticks() {
        QFETCH(bool, inferiore);
        QFETCH(int, tipo);
        QFETCH(int, livello);
        QFETCH(QVariantMap, altri);
        QFETCH(QString, attese);
        QVariantMap campi = altri;
        campi.insert(QStringLiteral("TipoProgetto"), tipo);
        campi.insert(QStringLiteral("LivelloProgetto"), livello);
        // The other work of the sheet ticks nothing.
        if (inferiore)
            lavoro(QStringLiteral("Altra"));
        lavoro(QStringLiteral("Provata"), campi);
        if (!inferiore)
            lavoro(QStringLiteral("Altra"));
        const QList<RecordedPage> pages = schede();
        // Two works fill exactly one sheet.
        QCOMPARE(pages.size(), 1);
        QStringList difetti;
        // The ticks are compared first, then the defects. A wrongly placed box fails with its
        // coordinates rather than with a bare mismatch.
        QCOMPARE(spunte(pages[0], &difetti), attese);
        QVERIFY2(difetti.isEmpty(), qPrintable(difetti.join(u'\n')));
    }

    // The counter starts at 5 in every row. One or two works print one sheet labelled 6. Three
    // need two sheets, 6 and 7, with only the third work on the second. NuovaPagina puts an
    // unlabelled blank page first without spending a number. With no works there is no page at
    // all, and the counter stays at 5.
    void sheets_data() {
        QTest::addColumn<int>("lavori");
        QTest::addColumn<InizioSchede>("inizio");
        QTest::addColumn<int>("fogli");
        QTest::addColumn<QString>("pagine");
        QTest::addColumn<int>("contaPagine");
        const auto corrente = InizioSchede::PaginaCorrente;
        const auto nuova = InizioSchede::NuovaPagina;
        // The counter ends on the last label, whatever page of the job that is.
        QTest::newRow("none") << 0 << corrente << 0 << "" << 5;
        QTest::newRow("none: no new page either") << 0 << nuova << 0 << "" << 5;
        QTest::newRow("one: no lower grid") << 1 << corrente << 1 << "1 pagina 6" << 6;
        QTest::newRow("two") << 2 << corrente << 1 << "1,2 griglia pagina 6" << 6;
        QTest::newRow("three: the third alone")
            << 3 << corrente << 2 << "1,2 griglia pagina 6 | 3 pagina 7" << 7;
        QTest::newRow("one on a new page") << 1 << nuova << 1 << " | 1 pagina 6" << 6;
    }
    void sheets() {
        QFETCH(int, lavori);
        QFETCH(InizioSchede, inizio);
        QFETCH(int, fogli);
        QFETCH(QString, pagine);
        QFETCH(int, contaPagine);
        for (int i = 0; i < lavori; ++i)
            lavoro(QStringLiteral("Opera %1").arg(i + 1));
        // Set before the job, so the first label is 5 + 1 = 6.
        ws().Stampa.ContaPagine = 5;
        int stampati = -1;
        const QList<RecordedPage> job = schede({}, inizio, &stampati);
        QCOMPARE(stampati, fogli);
        QCOMPARE(pagineDi(job), pagine);
        QCOMPARE(ws().Stampa.ContaPagine, contaPagine);
        if (lavori == 3) {
            // The lower block of the last sheet is empty: neither its grid nor its texts.
            QVERIFY(testiIn(job[1], QRectF(QPointF(500, 3100), QPointF(6640, 4560))).isEmpty());
            QVERIFY(job[1].text(QStringLiteral("Opera 3")));
        }
    }

    // Scuola and Asilo are category 33 of body 001. Strada is category 74, and the last work
    // belongs to body 002, so neither may print.
    void aSubSectorsFormsFollowWhatTheJobPrinted() {
        lavoro(QStringLiteral("Scuola"));
        lavoro(QStringLiteral("Strada"), {{"Id_Settore", 10}, {"Id_SubSettore", 74}});
        lavoro(QStringLiteral("Asilo"));
        lavoro(QStringLiteral("Scuola di un altro ente"), {{"Id_Ente", "002"}});
        ws().Stampa.ContaPagine = 3;
        int fogli = -1;
        QVERIFY(stampe().run([&] {
            stampe().beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            // The cover is page 1 of the same job, and the counter is raised by hand from 3 to 4.
            // NuovaPagina then starts the sheets on page 2 labelled 5, and the counter ends at 5.
            // The cover shows up in pagineDi as an empty field because it carries no "pagina "
            // text.
            stampe().PrnCopertina();
            ++ws().Stampa.ContaPagine;
            fogli = tolvproject::PrnSchedaCheck(stampe(), {{}, 0, 33}, InizioSchede::NuovaPagina);
            QVERIFY(stampe().endJob());
        }));
        QCOMPARE(fogli, 1);
        const QList<RecordedPage> job = m_laser->lastJob().pages;
        QCOMPARE(pagineDi(job), QStringLiteral(" | 1,2 griglia pagina 5"));
        QVERIFY(job[1].text(QStringLiteral("Scuola")) && job[1].text(QStringLiteral("Asilo")));
        QVERIFY(!job[1].text(QStringLiteral("Strada")));
        QVERIFY(!job[1].text(QStringLiteral("Scuola di un altro ente")));
        QCOMPARE(ws().Stampa.ContaPagine, 5);
    }

    void amountsChaptersAndPriorities() {
        // SpesaProvincia 0, SpesaRegione 0.4 and SpesaAlieni -5 are expected to print no amount.
        // CodFinProprio 0 prints no chapter, and CodFinProvincia 123 does. PrioSet 0 is still
        // expected as a priority.
        lavoro(QStringLiteral("Opera"), {{"SpesaProprio", 1234},
                                         {"SpesaProvincia", 0},
                                         {"SpesaRegione", 0.4},
                                         {"SpesaStato", 2000000},
                                         {"SpesaAlieni", -5},
                                         {"CostoProgetto", 0},
                                         {"CodFinProprio", 0},
                                         {"CodFinProvincia", 123},
                                         {"PrioGen", 1},
                                         {"PrioSet", 0},
                                         {"PrioCat", 12}});
        lavoro(QStringLiteral("Seconda"), {{"SpesaCEE", 7}, {"CostoProgetto", 7}, {"PrioGen", 2}});
        const QList<RecordedPage> pages = schede();
        const RecordedPage& page = pages[0];

        // Amounts above 0 and the total, always; "%8.0n" placed by the plain number's width.
        QStringList importi;
        for (const Drawn& d : page.items) {
            // Keeps number-shaped texts right of x 5750 within both blocks (tops 1580 to 4560).
            // That is the amounts column.
            if (d.kind != Drawn::Kind::Text || d.left() < 5750 || d.top() < 1580 || d.top() >= 4560 ||
                !numero(d.text))
                continue;
            // The plain number without thousand dots and padding, e.g. "2.000.000" becomes
            // "2000000".
            const QString semplice = QString(d.text).remove(u'.').trimmed();
            // The amount is placed so that its plain number would end at x 6350 in the upper
            // block, or 6300 from top 3070 on. For "   1.234", left plus the width of "1234" must
            // be within 1 pixel of 6350.
            const int riferimento = d.top() < 3070 ? 6350 : 6300;
            QVERIFY2(qAbs(d.rect.left() + larghezza(d, semplice) - riferimento) <= 1, qPrintable(d.text));
            importi.append(QStringLiteral("%1@%2").arg(d.text).arg(d.top()));
        }
        // Rows read: Proprio at 1670 and Stato at 2030 for the first work, its total 0 at 2810,
        // the second work's CEE 7 at 3640 and its total 7 at 4300. The total is always printed,
        // even when it is 0.
        QCOMPARE(importi.join(u'|'),
                 QStringLiteral("   1.234@1670|2.000.000@2030|       0@2810|       7@3640|       7@4300"));

        // Chapters above 0; priorities always, 0 included.
        QStringList numeri;
        // Takes texts starting with a digit between x 3620 and 5750 in the upper block only. That
        // covers the priority and chapter columns.
        for (const Drawn& d : page.items)
            if (d.kind == Drawn::Kind::Text && d.top() < 3070 && d.left() > 3620 && d.left() < 5750 &&
                d.text.at(0).isDigit())
                numeri.append(QStringLiteral("%1@%2").arg(d.text).arg(d.top()));
        // The priorities Gen 1, Set 0 and Cat 12 sit at 1777, 1964 and 2151, 187 apart. Chapter
        // 123 of the Provincia source sits at 1790.
        QCOMPARE(numeri.join(u'|'), QStringLiteral("1@1777|0@1964|12@2151|123@1790"));
    }

    void theLowerBlockIsTheUpperOneLower() {
        const QVariantMap campi{{"PrioGen", 1},
                                {"TipoProgetto", 2},
                                {"LivelloProgetto", 3},
                                {"PrioSet", 4},
                                {"PrioCat", 5},
                                {"FinProprio", "si"},
                                {"SpesaProprio", 300},
                                {"CodFinProprio", 1201},
                                {"FinMutuoContributo", "si"},
                                {"SpesaMutuoContributo", 45},
                                {"CostoProgetto", 345},
                                {"Zona", "Centro storico"},
                                {"Responsabile", "Ing. Mario Rossi"},
                                {"RealizazioneAnnoincorso", "si"},
                                {"ConformitaUrbanistica", "si"}};
        // Two identical works, so the blocks can differ only by their position.
        lavoro(QStringLiteral("Scuola media"), campi);
        lavoro(QStringLiteral("Scuola media"), campi);
        const RecordedPage page = schede().value(0);

        // What the blocks draw, the lower moved up by 1490; the places where the blocks differ apart.
        auto blocco = [&](int alto, int basso, int scarto) {
            QStringList out;
            for (const Drawn& d : page.items) {
                if (d.top() < alto || d.top() >= basso || (d.kind == Drawn::Kind::Line && !diagonale(d)))
                    continue;
                if (d.kind == Drawn::Kind::Rect && d.rect.height() > 200)
                    continue; // the sheet's frame
                QString cosa = d.kind == Drawn::Kind::Text ? d.text : QStringLiteral("[]");
                int x = d.left();
                if (d.kind == Drawn::Kind::Text && numero(d.text))
                    x += d.left() >= 5750 && scarto ? 50 : 0; // the lower amounts end 50 further left
                if (d.kind == Drawn::Kind::Text &&
                    (d.left() < 750 || d.text == QStringLiteral("Scuola media") ||
                     d.text == QStringLiteral("Totale progetto") ||
                     d.text.trimmed() == QStringLiteral("345")))
                    continue;
                out.append(QStringLiteral("%1@%2,%3").arg(cosa).arg(x).arg(d.top() - scarto));
            }
            out.sort();
            return out;
        };
        const QStringList superiore = blocco(1580, 3070, 0);
        // More than 60 items, so that two empty or nearly empty lists cannot pass the comparison.
        QVERIFY(superiore.size() > 60);
        QCOMPARE(blocco(3070, 4560, 1490), superiore);

        auto at = [&](const QString& testo, int top) {
            for (const Drawn& d : page.items)
                if (d.kind == Drawn::Kind::Text && d.text == testo && d.top() == top)
                    return &d;
            return static_cast<const Drawn*>(nullptr);
        };
        // The record number is centred on x 625 in the upper block but starts at x 620 in the
        // lower one, so the two are checked differently.
        const Drawn* uno = at(QStringLiteral("1"), 2140);
        QVERIFY(uno && qAbs(uno->rect.center().x() - 625) <= 1);
        const Drawn* due = at(QStringLiteral("2"), 3630);
        QVERIFY(due && due->left() == 620);
        // The name moves 1470 (1680 to 3150), the total label 1480 (2810 to 4290) and the total
        // amount 1490. Zone and official appear on the lower strip row, 4440.
        QVERIFY(at(QStringLiteral("Scuola media"), 1680) && at(QStringLiteral("Scuola media"), 3150));
        QVERIFY(at(QStringLiteral("Totale progetto"), 2810) && at(QStringLiteral("Totale progetto"), 4290));
        QVERIFY(at(QStringLiteral("     345"), 2810) && at(QStringLiteral("     345"), 4300));
        QVERIFY(at(QStringLiteral("Zona:"), 2950) && at(QStringLiteral("Centro storico"), 4440));
        QVERIFY(at(QStringLiteral("Funzionario resp.: Ing. Mario Rossi"), 4440));
    }

    void theHeadingNamesTheUpperWork() {
        lavoro(QStringLiteral("Strada"), {{"Id_Settore", 10}, {"Id_SubSettore", 74}});
        lavoro(QStringLiteral("Scuola"));
        const RecordedPage page = schede().value(0);
        // The heading band holds just two texts, the sector and category of the upper work. Strada
        // was inserted first, so the lower work's "Edilizia scolastica" must not appear.
        QCOMPARE(testiIn(page, QRectF(QPointF(500, 800), QPointF(6640, 1140))).size(), 2);
        const Drawn* settore = page.text(QStringLiteral("Viabilità"));
        QVERIFY(settore);
        // The sector starts at x 600, and the category on the same row ends at x 6490.
        QCOMPARE(settore->left(), 600);
        QCOMPARE(settore->top(), 910);
        const Drawn* sub = page.text(QStringLiteral("Viabilità interna"));
        QVERIFY(sub);
        QCOMPARE(sub->top(), 910);
        QVERIFY(qAbs(sub->rect.right() - 6490) <= 1);
        QVERIFY(!page.text(QStringLiteral("Edilizia scolastica")));
        QVERIFY(page.text(QStringLiteral("PROSPETTO DELLE OPERE PROGRAMMATE")));
    }

    // Ten words fit at 8 points. A hundred fit only at 7 or 6. With 450, even 6 points cannot hold
    // them, and the name is cut with "…".
    void aLongNameStaysInItsBlock_data() {
        QTest::addColumn<bool>("inferiore");
        QTest::addColumn<int>("parole");
        QTest::addColumn<QString>("esito");
        QTest::newRow("fits") << false << 10 << "intero";
        QTest::newRow("smaller, upper") << false << 100 << "ridotto";
        QTest::newRow("smaller, lower") << true << 100 << "ridotto";
        QTest::newRow("cut, upper") << false << 450 << "tagliato";
        QTest::newRow("cut, lower") << true << 450 << "tagliato";
    }
    void aLongNameStaysInItsBlock() {
        QFETCH(bool, inferiore);
        QFETCH(int, parole);
        QFETCH(QString, esito);
        QStringList p;
        // Words "lavori0" to "lavori9" repeat, so any cut can be checked as a prefix of the full
        // name.
        for (int i = 0; i < parole; ++i)
            p.append(QStringLiteral("lavori%1").arg(i % 10));
        const QString nome = p.join(u' ');
        if (inferiore)
            lavoro(QStringLiteral("Breve"));
        lavoro(nome); // longer than the field takes on the card: brought over from older data
        if (!inferiore)
            lavoro(QStringLiteral("Breve"));
        const RecordedPage page = schede().value(0);

        // The name's first line is at top 1680 (upper) or 3150 (lower), and no line may pass 2780
        // or 4270.
        const int alto = inferiore ? 3150 : 1680;
        const int fondo = inferiore ? kFondoInferiore : kFondoSuperiore;
        QList<const Drawn*> righe;
        // Name lines are texts at x 800 from the name's top (10 pixels of slack) downward. "Zona:"
        // and the other work's "Breve" also start at x 800, so they are excluded.
        for (const Drawn& d : page.items)
            if (d.kind == Drawn::Kind::Text && d.left() == 800 && d.top() >= alto - 10 &&
                d.text != QLatin1String("Zona:") && d.text != QLatin1String("Breve"))
                righe.append(&d);
        QVERIFY(!righe.isEmpty());
        QCOMPARE(righe.first()->top(), alto);
        QStringList testi;
        for (const Drawn* r : righe) {
            QVERIFY2(r->rect.bottom() <= fondo,
                     qPrintable(QStringLiteral("%1 below %2").arg(r->rect.bottom()).arg(fondo)));
            // Each line must end within 1250 pixels of its left edge, and all lines share the
            // first line's point size.
            QVERIFY(r->rect.right() <= 800 + 1250);
            QCOMPARE(r->font.pointSize(), righe.first()->font.pointSize());
            testi.append(r->text);
        }
        const int corpo = righe.first()->font.pointSize();
        if (esito == QLatin1String("intero")) {
            QCOMPARE(corpo, 8);
            QCOMPARE(testi.join(u' '), nome);
        } else if (esito == QLatin1String("ridotto")) {
            QVERIFY(corpo == 6 || corpo == 7);
            QCOMPARE(testi.join(u' '), nome);
        } else {
            QCOMPARE(corpo, 6);
            // Joining the lines with single spaces and dropping the "…" must give a prefix of the
            // name. So lines break only at spaces.
            QVERIFY(testi.last().endsWith(QStringLiteral("…")));
            QString stampato = testi.join(u' ');
            stampato.chop(1);
            QVERIFY(nome.startsWith(stampato));
        }
        // The next texts are back in the block's size.
        QCOMPARE(page.text(QStringLiteral("Manutenzione"))->font.pointSize(), 8);
    }

    // The strip under a work: a zone or an official too long for its room keeps to it (wrapped, then
    // smaller, then cut), read back from the PDF: nothing runs into the next label.
    void theStripKeepsToItsRoom_data() {
        QTest::addColumn<bool>("inferiore");
        QTest::addColumn<QString>("zona");
        QTest::addColumn<QString>("responsabile");
        const QString zona50 = QStringLiteral("Quartiere Vecchio Borgo della Madonna del Carmine A");
        QTest::newRow("a zone of 50 characters, upper")
            << false << zona50 << QStringLiteral("Ing. Mario Rossi");
        QTest::newRow("a zone of 50 characters, lower")
            << true << zona50 << QStringLiteral("Ing. Mario Rossi");
        QTest::newRow("a zone of one word of 50 characters")
            << false << QStringLiteral("Z").repeated(50) << QStringLiteral("Ing. Mario Rossi");
        QTest::newRow("a long official")
            << false << QStringLiteral("Centro")
            << QStringLiteral("Dott. Ing. Massimiliano Bartolomeo Alessandro Della Valle Santangelo "
                              "Castelfranco Montebello");
    }
    void theStripKeepsToItsRoom() {
        QFETCH(bool, inferiore);
        QFETCH(QString, zona);
        QFETCH(QString, responsabile);
        lavoro(QStringLiteral("Prima"), {{"Zona", zona}, {"Responsabile", responsabile}});
        lavoro(QStringLiteral("Seconda"), {{"Zona", zona}, {"Responsabile", responsabile}});
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("schede.pdf"));
        // Only a real virtual PDF printer that asks m_prompts where to save is installed, so the
        // menu entry writes an actual file, which is then read back.
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{
                std::make_shared<platform::VirtualPdfPrinter>(m_prompts)},
            platform::virtualPdfPrinterName()));
        // The confirmation is answered yes and the save dialog answers with file.
        m_prompts.questionAnswers = {true};
        m_prompts.fileAnswers = {file};
        voce("Schedeprogrammatriennale")->trigger();
        QVERIFY2(QFileInfo::exists(file), qPrintable(m_prompts.messages().join(u'|')));

        // The block's strip below the row of the total, down to the block's bottom rule.
        const int d = inferiore ? 1490 : 0;
        const int alto = 2890 + d;
        const int fondo = 3070 + d;
        QList<PdfWord> striscia;
        for (const PdfWord& w : pdfWords(file)) {
            const QRectF b = w.layoutBox();
            // Only words on page 1 and with a top inside the strip are kept.
            if (w.page == 1 && b.top() >= alto && b.top() < fondo)
                striscia.append(w);
        }
        auto parola = [&](const QString& t) -> const PdfWord* {
            for (const PdfWord& w : striscia)
                if (w.text == t)
                    return &w;
            return nullptr;
        };
        // These labels bound the two fields. The zone runs from the end of "Zona:" to "Progetto",
        // and the official from "Funzionario" to "Conformità".
        const PdfWord* progetto = parola(QStringLiteral("Progetto"));
        const PdfWord* funzionario = parola(QStringLiteral("Funzionario"));
        const PdfWord* conformita = parola(QStringLiteral("Conformità"));
        QVERIFY(progetto && funzionario && conformita);
        // The words printed from `da` up to the next label at `a`: none reaches into it or below the strip.
        auto tra = [&](qreal da, qreal a) {
            QStringList testo;
            for (const PdfWord& w : striscia) {
                const QRectF b = w.layoutBox();
                if (b.left() < da || b.left() >= a)
                    continue;
                // A word that runs into the next label, or more than 2 points below the strip, is
                // wrapped in <> so the check fails and shows which word.
                testo.append(b.right() < a && b.bottom() <= fondo + 2 ? w.text
                                                                      : QStringLiteral("<%1>").arg(w.text));
            }
            return testo;
        };
        const PdfWord* etichettaZona = parola(QStringLiteral("Zona:"));
        QVERIFY(etichettaZona);
        const QStringList zonaStampata =
            tra(etichettaZona->layoutBox().right(), progetto->layoutBox().left());
        const QStringList responsabileStampato =
            tra(funzionario->layoutBox().left(), conformita->layoutBox().left());
        // Whole, or cut with "…" when even the smallest size cannot hold it.
        auto intero = [](const QStringList& stampato, const QString& atteso) {
            // The PDF's words are joined without spaces, so the expected text drops its spaces
            // too. A cut text passes when everything before "…" is a prefix of it, so "Z"×50 cut
            // to "ZZZ…" passes.
            const QString t = stampato.join(QString());
            QString senza = atteso;
            senza.remove(u' ');
            return t == senza || (t.endsWith(QStringLiteral("…")) && senza.startsWith(t.chopped(1)));
        };
        QVERIFY2(intero(zonaStampata, zona), qPrintable(zonaStampata.join(u' ')));
        QVERIFY2(intero(responsabileStampato, QStringLiteral("Funzionario resp.: ") + responsabile),
                 qPrintable(responsabileStampato.join(u' ')));
    }

    void workspaceEntries() {
        lavoro(QStringLiteral("Annuale uno"), {{"RealizazioneAnnoincorso", "si"}});
        lavoro(QStringLiteral("Triennale"));
        lavoro(QStringLiteral("Annuale due"), {{"RealizazioneAnnoincorso", "si"}});
        lavoro(QStringLiteral("Annuale tre"), {{"RealizazioneAnnoincorso", "si"}});
        lavoro(QStringLiteral("Annuale di un altro ente"),
               {{"Id_Ente", "002"}, {"RealizazioneAnnoincorso", "si"}});
        QAction* annuale = voce("MnuSchedelistaannuale");
        QAction* triennale = voce("Schedeprogrammatriennale");
        QVERIFY(annuale && triennale);
        QCOMPARE(annuale->text(), QStringLiteral("Schede lista annuale"));
        QCOMPARE(triennale->text(), QStringLiteral("Schede programma triennale"));

        // Not confirmed: nothing.
        annuale->trigger();
        QVERIFY(m_laser->jobs.isEmpty());
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Messaggio"));
        QCOMPARE(m_prompts.shown.last().text,
                 QStringLiteral("Vuoi stampare le schede della lista annuale ?"));

        ws().Stampa.ContaPagine = 40;
        m_prompts.questionAnswers = {true};
        annuale->trigger();
        // The annual list's condition is compared character for character, including its trailing
        // spaces.
        QCOMPARE(ws().Stampa.CondizioneLista,
                 QStringLiteral(" AND Progetti.\"RealizazioneAnnoincorso\"='si'     "));
        QCOMPARE(m_laser->jobs.size(), 1);
        const RecordedJob& a = m_laser->lastJob();
        QVERIFY(a.finished);
        QCOMPARE(a.title, QStringLiteral("Schede dei progetti lista annuale"));
        QCOMPARE(a.orientation, QPageLayout::Landscape);
        // Three annual works of body 001 need two sheets, labelled 41 and 42 from the counter at
        // 40.
        QCOMPARE(pagineDi(a.pages), QStringLiteral("1,2 griglia pagina 41 | 3 pagina 42"));
        QVERIFY(a.pages[0].text(QStringLiteral("Annuale uno")) &&
                a.pages[0].text(QStringLiteral("Annuale due")));
        QVERIFY(a.pages[1].text(QStringLiteral("Annuale tre")));
        // The counter is the last label printed: the next forms go on from it.
        QCOMPARE(ws().Stampa.ContaPagine, 42);

        m_prompts.questionAnswers = {true};
        // The triennial entry clears the condition and prints all four works of body 001. Its
        // labels, 43 and 44, follow on from the annual job.
        triennale->trigger();
        QVERIFY(m_prompts.shown.last().text.contains(QStringLiteral("programma triennale")));
        QCOMPARE(ws().Stampa.CondizioneLista, QString());
        const RecordedJob& t = m_laser->lastJob();
        QCOMPARE(t.title, QStringLiteral("Schede dei progetti programma triennale"));
        QCOMPARE(pagineDi(t.pages), QStringLiteral("1,2 griglia pagina 43 | 3,4 griglia pagina 44"));
        QVERIFY(t.pages[0].text(QStringLiteral("Triennale")));
        for (const RecordedJob* j : {&a, &t})
            for (const RecordedPage& p : j->pages)
                QVERIFY(!p.text(QStringLiteral("Annuale di un altro ente")));

        // Nothing to print: a message and no job.
        QVERIFY(db()->exec(
            QStringLiteral("UPDATE Progetti SET RealizazioneAnnoincorso='no' WHERE Id_Ente='001'")));
        m_prompts.questionAnswers = {true};
        annuale->trigger();
        QCOMPARE(m_laser->jobs.size(), 2);
        QCOMPARE(m_prompts.messages().last(), QStringLiteral("Non ci sono schede da stamapre"));
    }

    // ambito 1, 2 and 3 print the body, the sector or the category of the card's work. risposta
    // answers "Ultima pagina stampata", and nullopt means the default answer. The labels then
    // start at 1 for nullopt and for "0", and at 8 for "7". "sette" stops before any job.
    void cardPrint_data() {
        QTest::addColumn<int>("ambito");
        QTest::addColumn<std::optional<QString>>("risposta");
        QTest::addColumn<QString>("pagine"); // empty: no job
        QTest::addColumn<QStringList>("opere");
        const std::optional<QString> annullata;
        QTest::newRow("the body, the default answer") << 1 << annullata << "1,2 griglia pagina 1 | 3 pagina 2"
                                                      << QStringList{"Scuola", "Strada", "Asilo"};
        QTest::newRow("the sector, from 7") << 2 << std::optional<QString>(QStringLiteral("7"))
                                            << "1,2 griglia pagina 8" << QStringList{"Scuola", "Asilo"};
        QTest::newRow("the category")
            << 3 << std::optional<QString>(QStringLiteral("0")) << "1 pagina 1" << QStringList{"Scuola"};
        QTest::newRow("not a number")
            << 1 << std::optional<QString>(QStringLiteral("sette")) << "" << QStringList{};
    }
    void cardPrint() {
        QFETCH(int, ambito);
        QFETCH(std::optional<QString>, risposta);
        QFETCH(QString, pagine);
        QFETCH(QStringList, opere);
        lavoro(QStringLiteral("Scuola"));
        lavoro(QStringLiteral("Strada"), {{"Id_Settore", 10}, {"Id_SubSettore", 74}});
        lavoro(QStringLiteral("Asilo"), {{"Id_SubSettore", 34}});
        lavoro(QStringLiteral("Scuola di un altro ente"), {{"Id_Ente", "002"}});
        ws().ProgettiChangeAllSettore();
        ws().AmbitoStampa = ambito;
        ws().Stampa.ContaPagine = 40;
        data::Query& lista = m_app->FrmModuloDati->QrProgetti;
        // The current work is Scuola (sector 6, category 33). Scope 2 then takes Scuola and Asilo
        // (sector 6), and scope 3 takes only Scuola.
        QVERIFY(lista.locate(u"Denominazione", QStringLiteral("Scuola")));

        tolvproject::TFrmScheda& card = *m_app->FrmScheda;
        QCOMPARE(card.Schede1->text(), QStringLiteral("Schede selezionate"));
        // The first click has no answer queued, so it is declined and returns false.
        QVERIFY(!card.Schede1Click()); // not confirmed
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Attenzione !"));
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("Vuoi stampare le schede selezionate ? "));

        m_prompts.questionAnswers = {true};
        m_prompts.inputAnswers = {risposta};
        // The click returns true only when a job was printed.
        QCOMPARE(card.Schede1Click(), !pagine.isEmpty());
        QCOMPARE(m_prompts.shown.last().kind,
                 pagine.isEmpty() ? QStringLiteral("message") : QStringLiteral("input"));
        // The card prints to the PDF printer. The laser gets nothing, the counter stays at 40, and
        // Laser is still the default afterwards.
        QVERIFY(m_laser->jobs.isEmpty());
        QCOMPARE(ws().Stampa.ContaPagine, 40);
        QCOMPARE(m_app->printers().defaultName(), QStringLiteral("Laser"));
        if (pagine.isEmpty()) {
            QVERIFY(m_pdf->jobs.isEmpty());
            QCOMPARE(m_prompts.messages().last(), QStringLiteral("'sette' non è un valore intero valido"));
            return;
        }
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Numerazione pagine da stampare"));
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("Ultima pagina stampata"));
        QCOMPARE(m_pdf->jobs.size(), 1);
        const RecordedJob& job = m_pdf->lastJob();
        QCOMPARE(job.title, QStringLiteral("Schede_Tolv_2026.pdf"));
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QCOMPARE(pagineDi(job.pages), pagine);
        QStringList stampate;
        // The order of stampate follows this list of names, not page order. So opere must list the
        // works in the same order.
        for (const char* o : {"Scuola", "Strada", "Asilo", "Scuola di un altro ente"})
            for (const RecordedPage& p : job.pages)
                if (p.text(QString::fromUtf8(o)))
                    stampate.append(QString::fromUtf8(o));
        QCOMPARE(stampate, opere);
    }

    // The card's forms and "Schede programma triennale" ask where the PDF goes before anything is drawn,
    // then draw the sheets off the window's thread with a progress dialog: the window's thread shows the
    // sheets counted while they are drawn, and Annulla there, like Annulla in the save dialog, prints
    // nothing, says nothing and leaves the counter as it was.
    void formsAskWhereFirstThenDrawOffTheWindow_data() {
        // Three endings for each entry point: printed, cancelled in the save dialog, and cancelled
        // from the progress dialog.
        QTest::addColumn<bool>("scheda"); // the card's print, else the workspace's entry
        QTest::addColumn<QString>("fine");
        for (bool scheda : {true, false})
            for (const char* fine : {"printed", "cancelled at the save dialog", "Annulla while drawing"})
                QTest::addRow("%s, %s", scheda ? "card" : "workspace", fine)
                    << scheda << QString::fromLatin1(fine);
    }
    void formsAskWhereFirstThenDrawOffTheWindow() {
        QFETCH(bool, scheda);
        QFETCH(QString, fine);
        const bool stampata = fine == QLatin1String("printed");
        const bool annulla = fine.startsWith(QLatin1String("Annulla"));
        // Enough sheets for Annulla to find the drawing under way.
        for (int i = 0; i < (annulla ? 60 : 3); ++i)
            lavoro(QStringLiteral("Opera %1").arg(i + 1));
        // The card's default stays Laser. The workspace's default becomes the virtual PDF printer,
        // so both ways end in a PDF.
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{
                m_laser, std::make_shared<platform::VirtualPdfPrinter>(m_prompts)},
            scheda ? QStringLiteral("Laser") : platform::virtualPdfPrinterName()));
        QVERIFY(ws().ProgettiChangeAllSettore());
        ws().Stampa.ContaPagine = 40;
        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("schede.pdf"));
        m_prompts.questionAnswers = {true};
        m_prompts.inputAnswers = {QStringLiteral("7")};
        // A nullopt file answer is the Annulla of the save dialog.
        m_prompts.fileAnswers = {fine.startsWith(QLatin1String("cancelled")) ? std::nullopt
                                                                             : std::optional(file)};

        RecordingPresenter dialogo;
        QString primaDelDialogo;
        // Records the kind of the prompt shown last when the progress dialog opens. It must be
        // "save", which shows the file was asked for before drawing began.
        dialogo.onOpen = [&] { primaDelDialogo = m_prompts.shown.last().kind; };
        if (annulla)
            dialogo.onUpdate = [](const platform::ProgressState&, const std::function<void()>& annulla) {
                annulla();
            };
        platform::LongTask lavoro(dialogo);
        // A zero delay makes the dialog open at once, so opened counts 1 even for a short job.
        lavoro.setShowDelay(std::chrono::milliseconds(0));
        const bool fatto = scheda ? tolvproject::StampaSchede(stampe(), {}, lavoro)
                                  : tolvproject::SchedeprogrammatriennaleClick(stampe(), lavoro);

        QCOMPARE(fatto, stampata);
        QStringList mostrati;
        for (const ScriptedPrompts::Shown& m : m_prompts.shown)
            mostrati.append(m.kind);
        // The card asks for the page number and then the file. The workspace asks its question and
        // then the file. No other prompt, and no message, may follow.
        QCOMPARE(mostrati.join(u' '),
                 scheda ? QStringLiteral("input save") : QStringLiteral("question save"));
        QCOMPARE(dialogo.opened, fine.startsWith(QLatin1String("cancelled")) ? 0 : 1);
        QVERIFY(m_laser->jobs.isEmpty());
        if (!stampata) {
            // Cancelling either way leaves the folder without a file and the counter unchanged.
            QVERIFY(QDir(cartella.path()).isEmpty());
            QCOMPARE(ws().Stampa.ContaPagine, 40);
            return;
        }
        QCOMPARE(primaDelDialogo, QStringLiteral("save"));
        QCOMPARE(dialogo.title, QStringLiteral("Stampa delle schede"));
        // Three works give two sheets, so the progress runs up to 2.
        QCOMPARE(dialogo.states.last().maximum, 2);
        QCOMPARE(dialogo.values().last(), 2);
        QCOMPARE(pdfInfo(file).value(QStringLiteral("Pages")), QStringLiteral("2"));
        QStringList etichette;
        const QList<PdfWord> parole = pdfWords(file);
        // Each label is read as the word that follows "pagina" in the PDF.
        for (qsizetype i = 0; i + 1 < parole.size(); ++i)
            if (parole[i].text == QLatin1String("pagina"))
                etichette.append(parole[i + 1].text);
        // The card from the page answered, the workspace's entry on from the counter, which counts them.
        QCOMPARE(etichette, scheda ? QStringList({"8", "9"}) : QStringList({"41", "42"}));
        QCOMPARE(ws().Stampa.ContaPagine, scheda ? 40 : 42);
    }

    void cardWithNothingToPrint() {
        lavoro(QStringLiteral("Scuola"));
        data::Query& lista = m_app->FrmModuloDati->QrProgetti;
        // The card's list is empty.
        ws().selezionaNodo(shared::sectorTreeLeaf(81)->position);
        QVERIFY(lista.isOpen() && lista.isEmpty());
        m_prompts.questionAnswers = {true};
        QVERIFY(!m_app->FrmScheda->Schede1Click());
        QCOMPARE(m_prompts.messages().last(), QStringLiteral("Non ci sono schede da stamapre"));
        // The list holds a work not yet written: its category has none to print.
        ws().AmbitoStampa = 3;
        QVERIFY(lista.append());
        QVERIFY(lista.setValue(u"Id_SubSettore", 81));
        m_prompts.questionAnswers = {true};
        QVERIFY(!m_app->FrmScheda->Schede1Click());
        // The second attempt adds exactly one more message, and no printer receives a job.
        QCOMPARE(m_prompts.messages().size(), 2);
        QVERIFY(m_pdf->jobs.isEmpty() && m_laser->jobs.isEmpty());
    }
};

// Builds the application and runs every private slot in order, with init and cleanup around each.
// The moc include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestSchede)
#include "tst_schede.moc"
