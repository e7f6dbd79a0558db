/*
 * Qt Test suite that drives the application's two statistics windows, the triennial programme and
 * the annual list, against a prepared installation. initTestCase builds the 2026 and 2025 years
 * once. init creates a fresh app per test, with a recording laser printer as default and a virtual
 * PDF printer, and opens 2026; cleanup destroys the app and deletes the PDF target. Tests trigger
 * menu actions by their text and script dialog answers through the shared ScriptedPrompts, whose
 * onExec, fileAnswers and questionAnswers decide how modal windows, file choices and questions
 * resolve. Results are read back from the charts, the sums grid, the generated PDF and chart
 * files, saved images, and the jobs recorded by the laser printer.
 */
#include "installation.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "shared/querygrid.h"
#include "statfixture.h"
#include "support/environment.h"
#include "support/pdftools.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/windowfit.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/statistics/gallery.h"
#include "tolvproject/statistics/statistiche.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QComboBox>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>

using tolvproject::GraficoStatistiche;
using tolvproject::TFrmGallery;
using tolvproject::TFrmStatistiche;
using tolvproject::TolvProjectApp;
using tolvproject::statistiche::Pagina;

namespace {

// A chart's bars as "label=value ..." (each bar is the one non-zero value of its set).
QString barre(const GraficoStatistiche* g) {
    QStringList out;
    // Each set is summed over all its positions, so a set whose one non-zero entry sits at its own
    // category still yields that value; qRound64 makes the string an integer, e.g. 40.0 gives
    // "Regione=40".
    for (const QBarSet* s : g->barre()->barSets()) {
        qreal v = 0;
        for (int i = 0; i < s->count(); ++i)
            v += s->at(i);
        out.append(s->label() + u'=' + QString::number(qRound64(v)));
    }
    return out.join(u' ');
}

} // namespace

// Fields live for the whole run, while m_app, m_prompts and m_laser are rebuilt in init, so no
// window state or recorded job reaches the next test.
class TestStatistiche : public QObject {
    Q_OBJECT

    TestInstallation m_inst;
    // Folder the virtual PDF printer writes into; it also holds pdfTarget and the title-based
    // names checked in pdf().
    QTemporaryDir m_pdfDir;
    // Replaced in init, so answers or hooks left by one test never answer another test's dialogs.
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;
    // Kept apart from the registry so tests can inspect the jobs it records.
    std::shared_ptr<RecordingPrinter> m_laser;

    tolvproject::TFrmModuloDati& dm() { return *m_app->FrmModuloDati; }
    // The triennial window; its title ends in "Programma triennale", while the FrmStatisticheai
    // window below ends in "Lista annuale".
    TFrmStatistiche& triennale() { return *m_app->FrmStatistiche; }
    TFrmStatistiche& annuale() { return *m_app->FrmStatisticheai; }

    // QVERIFY inside a helper only returns from the helper: a failure is recorded, but the calling
    // test goes on.
    void apriAnno(const QString& anno) {
        dm().AnnoArchivio = anno;
        QVERIFY(dm().Inizializza_Database());
    }

    // The path every file prompt answers with in the PDF tests; cleanup deletes it so each data
    // row starts without it.
    QString pdfTarget() const { return m_pdfDir.filePath(QStringLiteral("statistiche.pdf")); }

private Q_SLOTS:
    // Runs once before all tests: body 001 goes in the ini, then the two years are built.
    void initTestCase() {
        m_inst.writeIni(QStringLiteral("001"), QStringLiteral("Valfiorita"), QStringLiteral("Comune"));
        // The body's row comes after another body's, so that it has to be found.
        m_inst.makeYear(2026, QStringLiteral("000"), QStringLiteral("X"));
        // Body 001's row is inserted after the year's own 000 row, then the statistics fixture
        // whose sums the charts are checked against.
        auto db = m_inst.years().inspect(2026);
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente) "
                                        "VALUES ('001', 'Comune', 'Valfiorita')")));
        statfixture::inserisci(*db);
        // A year whose programme has no work in the annual list.
        m_inst.makeYear(2025, QStringLiteral("001"), QStringLiteral("X"));
        // Its 'no' in RealizazioneAnnoincorso is what keeps this one work out of the annual list.
        QVERIFY(m_inst.years().inspect(2025)->exec(
            QStringLiteral("INSERT INTO Progetti (Id_Ente, Denominazione, Id_Settore, "
                           "RealizazioneAnnoincorso, SpesaProprio, "
                           "CostoProgetto) VALUES ('001', 'Fuori lista', 2, 'no', 50, 50)")));
    }

    void init() {
        failOnDataWarnings();
        m_prompts = ScriptedPrompts();
        // A new app over the fresh prompts object and an environment rooted at the test
        // installation.
        m_app = std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_inst.root()));
        m_app->setIdEnte(QStringLiteral("001"));
        m_laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"));
        auto pdf = std::make_shared<platform::VirtualPdfPrinter>(m_prompts);
        pdf->setFolder(m_pdfDir.path());
        // Laser is listed first and named default; the PDF tests check that it is the default
        // again after the PDF printer was used.
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{m_laser, pdf}, QStringLiteral("Laser")));
        // Every test starts on 2026, so tests wanting 2025 must reopen it themselves, as
        // listaAnnualeVuota does.
        apriAnno(QStringLiteral("2026"));
    }
    void cleanup() {
        // The app goes first, then the PDF target, so the next PDF check starts from an absent
        // file.
        m_app.reset();
        QFile::remove(pdfTarget());
    }

    // Titles, headers, the funding and zone bars, and the funding-source filter on the sector
    // page, which is dropped on leaving that page.
    void paginaEScelta() {
        TFrmStatistiche& w = triennale();
        QVERIFY(w.apri());
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Comune di Valfiorita - Tolv anno 2026 - Programma triennale"));
        QCOMPARE(w.LblHeader->text(),
                 QStringLiteral("Programma triennale - Statistiche per fonte di finanziamento"));
        // The funding-source choice belongs only to the sector page.
        QVERIFY(w.ComboBox1->isHidden());
        // The nine funding sets in their fixed order, zeros included; they total 250, like the
        // zone and sector charts.
        QCOMPARE(barre(w.grafico(Pagina::Fonte)),
                 QStringLiteral("Propria=100 Provincia=0 Regione=40 Stato=60 U.E.=30 Mutuo con contr=0 "
                                "Mutuo senza contr=0 Finanziamenti privati=0 Alienazione di beni=20"));
        // The third set, Regione, is drawn in pure blue.
        QCOMPARE(w.grafico(Pagina::Fonte)->barre()->barSets()[2]->brush().color(), QColor(0, 0, 255));
        // 100 of the total 250 is 40 %, shown after the description in the default style.
        QCOMPARE(w.grafico(Pagina::Fonte)->etichette().value(0), QStringLiteral("Propria 40 %"));
        // The first zone has an empty name, so its set's label is empty and the string starts with
        // "=".
        QCOMPARE(barre(w.grafico(Pagina::Zona)), QStringLiteral("=30 Centro=220"));

        w.PageControl1->setCurrentIndex(int(Pagina::Settore));
        QCOMPARE(w.LblHeader->text(),
                 QStringLiteral("Progremma triennale - Statistiche per settore di intervento"));
        QVERIFY(!w.ComboBox1->isHidden());
        // Index 3 is Regione: index 0 is the whole cost, followed by Propria, Provincia and
        // Regione, as the keyboard test below confirms.
        w.ComboBox1Change(3);
        QCOMPARE(barre(w.grafico(Pagina::Settore)), QStringLiteral("Agricoltura=40 Edilizia=0"));
        QCOMPARE(w.LblHeader->text(),
                 QStringLiteral("Progremma triennale - Statistiche - Fonte di finanziamento: Regione"));

        // Another page and back: the choice starts again from the cost.
        w.PageControl1->setCurrentIndex(int(Pagina::Comparazione));
        // The legend menu is hidden on the comparison page and shown again on the sector page.
        QVERIFY(!w.MnuLegenda->menuAction()->isVisible());
        // The comparison sets total 170 + 80 = 250, the same whole as the other charts.
        QCOMPARE(barre(w.grafico(Pagina::Comparazione)), QStringLiteral("2=170 1=80"));
        w.PageControl1->setCurrentIndex(int(Pagina::Settore));
        QVERIFY(w.MnuLegenda->menuAction()->isVisible());
        // Back on the sector page the combo box is at index 0 again, so the chart once more sums
        // the cost, 220 + 30.
        QCOMPARE(w.ComboBox1->currentIndex(), 0);
        QCOMPARE(barre(w.grafico(Pagina::Settore)), QStringLiteral("Agricoltura=220 Edilizia=30"));
    }

    // The grid beside the chart sums the value chosen in the list below it, as the chart does.
    void laGrigliaSegueIlValoreScelto() {
        TFrmStatistiche& w = triennale();
        QVERIFY(w.apri());
        // Keyboard input below needs a visible, exposed window.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.PageControl1->setCurrentIndex(int(Pagina::Settore));
        // Found by object name, since the test reaches no field that holds the grid.
        const auto* griglia = w.findChild<shared::QueryGrid*>(QStringLiteral("Griglia_settore"));
        QVERIFY(griglia);
        // Reads column 0 as the name and column 1 as the sum, row by row.
        auto somme = [griglia] {
            QStringList out;
            const QAbstractItemModel* m = griglia->model();
            for (int r = 0; r < m->rowCount(); ++r)
                out.append(m->index(r, 0).data().toString() + u'=' + m->index(r, 1).data().toString());
            return out.join(u' ');
        };
        QCOMPARE(somme(), QStringLiteral("Agricoltura=220 Edilizia=30"));

        // "Regione", chosen with the keyboard from "Tutti i finanziamenti".
        w.ComboBox1->setFocus();
        // Three Down presses from "Tutti i finanziamenti" reach Regione through the combo box's
        // own signals, not by calling ComboBox1Change.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w.ComboBox1, Qt::Key_Down);
        QCOMPARE(w.ComboBox1->currentText(), QStringLiteral("Regione"));
        QCOMPARE(barre(w.grafico(Pagina::Settore)), QStringLiteral("Agricoltura=40 Edilizia=0"));
        // Where the chart draws 0, the grid shows an empty sum for Edilizia.
        QCOMPARE(somme(), QStringLiteral("Agricoltura=40 Edilizia="));
        QCOMPARE(griglia->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Somma"));

        // Another page and back: the grid sums the cost again, with the chart.
        w.PageControl1->setCurrentIndex(int(Pagina::Tipo));
        w.PageControl1->setCurrentIndex(int(Pagina::Settore));
        QCOMPARE(somme(), QStringLiteral("Agricoltura=220 Edilizia=30"));
        w.hide();
    }

    // No work in the annual list: empty charts with zero sums, and pies with nothing to divide.
    void listaAnnualeVuota() {
        // The year is reopened before the annual window opens, so it reads the 2025 data.
        apriAnno(QStringLiteral("2025"));
        TFrmStatistiche& w = annuale();
        QVERIFY(w.apri());
        QCOMPARE(w.windowTitle(), QStringLiteral("Comune di Alfa 2025 - Tolv anno 2025 - Lista annuale"));
        // The nine funding sets stay present, all at zero, so the chart keeps its shape.
        QCOMPARE(barre(w.grafico(Pagina::Fonte)),
                 QStringLiteral("Propria=0 Provincia=0 Regione=0 Stato=0 U.E.=0 Mutuo con contr=0 "
                                "Mutuo senza contr=0 Finanziamenti privati=0 Alienazione di beni=0"));
        // A zero total gives "0 %" rather than a division by zero.
        QCOMPARE(w.grafico(Pagina::Fonte)->etichette().value(0), QStringLiteral("Propria 0 %"));
        // Every page after the first has no sets at all.
        for (Pagina p : tolvproject::statistiche::pagine().mid(1))
            QVERIFY(w.grafico(p)->barre()->barSets().isEmpty());
        // With every value zero, the vertical axis still needs a finite, positive maximum to draw
        // a range.
        auto* asse =
            qobject_cast<QValueAxis*>(w.grafico(Pagina::Fonte)->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(asse && std::isfinite(asse->max()) && asse->max() > 0);
        // Switching to pies must also cope with nothing to divide: no slices and a zero sum.
        w.cambiaOpzioni([](auto& o) { o.torta = true; });
        QCOMPARE(w.grafico(Pagina::Fonte)->torta()->count(), 0);
        QCOMPARE(w.grafico(Pagina::Fonte)->torta()->sum(), 0.0);
    }

    // The options act on all six charts at once, from the menu bar and from the pop-up menus alike.
    void opzioniSuTuttiIGrafici() {
        TFrmStatistiche& w = triennale();
        QVERIFY(w.apri());
        // True only when the test holds for every page's chart; it stops at the first one that
        // fails.
        auto tutti = [&](const std::function<bool(GraficoStatistiche*)>& vale) {
            for (Pagina p : tolvproject::statistiche::pagine())
                if (!vale(w.grafico(p)))
                    return false;
            return true;
        };
        // The menu-bar action changes the labels to the percentage alone, and the pop-up twin and
        // the other style follow its check state.
        w.azione(QStringLiteral("Percento"))->trigger();
        QCOMPARE(w.grafico(Pagina::Fonte)->etichette().value(0), QStringLiteral("40 %"));
        QVERIFY(w.azione(QStringLiteral("popup/Percento"))->isChecked());
        QVERIFY(!w.azione(QStringLiteral("Descrizione + Percento"))->isChecked());

        // Labels are turned off from the pop-up, and the menu-bar twin "Etichetthe" shows the same
        // unchecked state.
        w.azione(QStringLiteral("popup/Etichette"))->trigger();
        QVERIFY(tutti([](GraficoStatistiche* g) { return g->etichette().isEmpty(); }));
        QVERIFY(!w.azione(QStringLiteral("Etichetthe"))->isChecked());

        // The legend's pop-up, in its order, each entry placing the legend where it says.
        QStringList voci;
        // The pop-up's entries in menu order, with the texts exactly as shown.
        for (const QAction* a : w.PopupLegenda->actions())
            voci << a->text();
        QCOMPARE(voci, QStringList({"Leggenda", "Legenda a destra", "Legende a sinistra", "Legenda in alto",
                                    "Legenda in basso"}));
        // A different order from the menu, so each step moves the legend to a side other than
        // where it stood.
        const std::pair<const char*, Qt::Alignment> posizioni[] = {{"Legenda in alto", Qt::AlignTop},
                                                                   {"Legenda a destra", Qt::AlignRight},
                                                                   {"Legenda in basso", Qt::AlignBottom},
                                                                   {"Legende a sinistra", Qt::AlignLeft}};
        // Where the legend stands against the plot (laid out on the screen).
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // True when the legend lies wholly on the named side of the plot area; any other alignment
        // is tested as below.
        auto dalla = [](GraficoStatistiche* g, Qt::Alignment a) {
            const QRectF l = g->rettangoloLegenda();
            const QRectF p = g->chart()->plotArea();
            switch (a) {
            case Qt::AlignTop:
                return l.bottom() <= p.top();
            case Qt::AlignRight:
                return l.left() >= p.right();
            case Qt::AlignLeft:
                return l.right() <= p.left();
            default:
                return l.top() >= p.bottom();
            }
        };
        for (const auto& [voce, allineamento] : posizioni) {
            w.azione(QStringLiteral("popup/") + QString::fromUtf8(voce))->trigger();
            // Retries until layout catches up, since the legend may move after the trigger
            // returns.
            QTRY_VERIFY2(dalla(w.grafico(Pagina::Fonte), allineamento), voce);
            // The placement reaches every chart's options, not only the one on show.
            QVERIFY2(tutti([a = allineamento](GraficoStatistiche* g) {
                         return g->opzioni().posizioneLegenda == a;
                     }),
                     voce);
        }
        // The last step chose the left, so the menu-bar twin is checked.
        QVERIFY(w.azione(QStringLiteral("Legenda a sinistra"))->isChecked());
        // The legend is toggled off, which leaves an empty legend rectangle on every chart.
        w.azione(QStringLiteral("Legenda"))->trigger();
        QVERIFY(tutti([](GraficoStatistiche* g) { return g->rettangoloLegenda().isEmpty(); }));

        w.azione(QStringLiteral("Titolo grafico"))->trigger();
        QVERIFY(tutti([](GraficoStatistiche* g) { return g->chart()->title().isEmpty(); }));

        // "Label Stile": the axes, and the names under the bars only on the comparison.
        w.azione(QStringLiteral("popup/Label Stile"))->trigger();
        QVERIFY(tutti([](GraficoStatistiche* g) {
            const auto* x = g->chart()->axes(Qt::Horizontal).value(0);
            return x->isVisible() && x->labelsVisible() == (g->pagina() == Pagina::Comparazione);
        }));

        // Zoom hides the header and checks the menu action.
        w.MnuZoomClick();
        QVERIFY(w.LblHeader->isHidden());
        QVERIFY(w.azione(QStringLiteral("Zoom"))->isChecked());
        w.hide();
    }

    // Many long names and large values in a small chart: every legend entry whole in what is drawn, and
    // the marks that have no room left out rather than drawn over one another, the largest value's kept.
    void legendaInteraEtichetteSenzaSovrapporsi_data() {
        // Each row runs once with bars and once with a pie.
        QTest::addColumn<bool>("torta");
        QTest::newRow("bars") << false;
        QTest::newRow("pie") << true;
    }
    void legendaInteraEtichetteSenzaSovrapporsi() {
        QFETCH(bool, torta);
        tolvproject::statistiche::DatiGrafico dati;
        // Forty long names with values 1000000 + 37·i², so the largest is the last, 1000000 +
        // 37·39² = 1056277.
        for (int i = 0; i < 40; ++i)
            dati.punti.append({QStringLiteral("Mutuo con contributo della zona %1").arg(i + 1),
                               1000000.0 + 37 * i * i, tolvproject::statistiche::colorePunto(i)});
        // A standalone chart at a fixed 700×500, so room for marks is the same on every run.
        GraficoStatistiche g(Pagina::Zona);
        g.resize(700, 500);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        tolvproject::statistiche::OpzioniGrafici opzioni;
        opzioni.torta = torta;
        opzioni.stile = tolvproject::statistiche::StileEtichette::DescrizioneValore;
        // Options are applied before the data is set, so the marks are laid out in the chosen
        // style.
        g.applica(opzioni);
        g.imposta(dati);

        // Maps each shown point's index to the rectangle of its mark; points whose marks were
        // dropped are absent.
        const QMap<int, QRectF> mostrate = g.etichetteMostrate();
        // Forty bars leave each mark a column narrower than its value: none is drawn over another.
        QVERIFY(mostrate.contains(int(dati.punti.size()) - 1));
        QVERIFY(mostrate.size() < dati.punti.size()); // not all of them fit
        const QList<QRectF> riquadri = mostrate.values();
        // Every pair of shown marks is compared; the message names the two that overlap.
        for (int a = 0; a < riquadri.size(); ++a)
            for (int b = a + 1; b < riquadri.size(); ++b)
                QVERIFY2(!riquadri[a].intersects(riquadri[b]),
                         qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));

        // What is drawn: the legend names each point in full, beside the plot, within the chart.
        const QString svg = QString::fromUtf8(g.svg(QSizeF(700, 500)));
        // Each name must appear whole as one text node between '>' and '<'.
        for (const auto& p : std::as_const(dati.punti))
            QVERIFY2(svg.contains(u'>' + p.etichetta + u'<'), qPrintable(p.etichetta));
        // No ellipsis anywhere: no legend entry was cut short.
        QVERIFY(!svg.contains(QStringLiteral("…")));
        // The legend sits inside the chart and below the plot.
        QVERIFY(QRectF(QPointF(0, 0), g.chart()->size()).contains(g.rettangoloLegenda()));
        QVERIFY(g.rettangoloLegenda().top() >= g.chart()->plotArea().bottom());
    }

    // Marks of long zone names stay each within its bar's column, on more lines, and reach over no other
    // bar; a word the column cannot hold is broken.
    void etichetteNellaColonna() {
        tolvproject::statistiche::DatiGrafico dati;
        const QString lunghi[] = {QStringLiteral("Zona artigianale e industriale di località Piano Grande"),
                                  QStringLiteral("Centro storico e borgo antico del capoluogo"),
                                  QStringLiteral("Frazioni montane di San Rocco e Valle Oscura"),
                                  QStringLiteral("Zonaindustrialeconsortiledellavallealtadelfiume")};
        // Values alternate 100 and 1000, so short bars stand beside tall ones; the fourth name is
        // a single word too long for any column.
        for (int i = 0; i < 4; ++i)
            dati.punti.append({lunghi[i], 100.0 + 900 * (i % 2), tolvproject::statistiche::colorePunto(i)});
        GraficoStatistiche g(Pagina::Zona);
        g.resize(700, 500);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        tolvproject::statistiche::OpzioniGrafici opzioni;
        opzioni.stile = tolvproject::statistiche::StileEtichette::DescrizionePercento;
        g.applica(opzioni);
        g.imposta(dati);

        const QMap<int, QRectF> mostrate = g.etichetteMostrate();
        // Four bars leave room for all four marks.
        QCOMPARE(mostrate.keys(), QList<int>({0, 1, 2, 3}));
        for (auto it = mostrate.cbegin(); it != mostrate.cend(); ++it) {
            // Each mark must stay horizontally within its own bar's column.
            const QRectF colonna = g.colonnaBarra(it.key());
            QVERIFY2(it->left() >= colonna.left() && it->right() <= colonna.right(),
                     qPrintable(lunghi[it.key()]));
            for (int j = 0; j < dati.punti.size(); ++j)
                QVERIFY(j == it.key() || !it->intersects(g.rettangoloBarra(j).adjusted(0, -1000, 0, 0)));
        }
        // The marks read as they are, whatever their lines.
        QVERIFY(g.etichette().value(0).startsWith(lunghi[0] + u' '));
    }

    // The pop-up menu depends on where the chart is clicked.
    void menuSecondoLaZona() {
        TFrmStatistiche& w = triennale();
        QVERIFY(w.apri());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GraficoStatistiche* g = w.grafico(Pagina::Fonte);
        // Turns chart coordinates into view coordinates through the scene, the space zonaIn takes.
        auto vista = [g](const QPointF& nelGrafico) {
            return g->mapFromScene(g->chart()->mapToScene(nelGrafico));
        };
        // The centre of bar 0, Propria at 100, is on the series.
        QCOMPARE(g->zonaIn(vista(g->rettangoloBarra(0).center())), GraficoStatistiche::Zona::Serie);
        QCOMPARE(g->zonaIn(vista(g->rettangoloLegenda().center())), GraficoStatistiche::Zona::Legenda);
        // The view's top-left corner falls on the background.
        QCOMPARE(g->zonaIn(QPoint(3, 3)), GraficoStatistiche::Zona::Sfondo);
        // An empty bar is no target.
        QCOMPARE(g->zonaIn(vista(g->rettangoloBarra(1).center() - QPointF(0, 20))),
                 GraficoStatistiche::Zona::Sfondo);
        w.hide();
    }

    void galleria_data() {
        QTest::addColumn<bool>("daAnnuale");
        QTest::addColumn<int>("origine");
        // The gallery records its origin: 1 when opened from the triennial window, 0 from the
        // annual one.
        QTest::newRow("triennale") << false << 1;
        QTest::newRow("annuale") << true << 0;
    }
    void galleria() {
        QFETCH(bool, daAnnuale);
        QFETCH(int, origine);
        TFrmStatistiche& w = daAnnuale ? annuale() : triennale();
        TFrmStatistiche& altra = daAnnuale ? triennale() : annuale();
        QVERIFY(w.apri());
        TFrmGallery& galleria = *m_app->FrmGallery;
        QString anteprima;
        // Answers only the gallery: it reads the bars preview while the dialog is open, picks the
        // pie and accepts; any other dialog is rejected.
        m_prompts.onExec = [&](QDialog& d) {
            if (&d != &galleria)
                return int(QDialog::Rejected);
            anteprima = barre(galleria.anteprima(TFrmGallery::Stile::Barre));
            galleria.scegli(TFrmGallery::Stile::Torta);
            return int(QDialog::Accepted);
        };
        // The gallery previews this window's sector chart, and the pie choice reaches only this
        // window, not the other.
        w.azione(QStringLiteral(" Gallery"))->trigger();
        QCOMPARE(galleria.OrigineGalleria, origine);
        QCOMPARE(anteprima, barre(w.grafico(Pagina::Settore)));
        QVERIFY(w.opzioni().torta);
        QVERIFY(!altra.opzioni().torta);
        // The funding pie: the nine points in their order and colours.
        const QList<QPieSlice*> fette = w.grafico(Pagina::Fonte)->torta()->slices();
        // The funding pie has nine slices, coloured like the sources from fonti() in the same
        // order.
        QCOMPARE(fette.size(), 9);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(fette[i]->brush().color(), tolvproject::statistiche::fonti()[i].colore);
        // The pie panel shows once the pie is chosen; its rotation reaches every page's pie.
        QVERIFY(!w.PnlTorta->isHidden());
        w.EdtRotazione->setValue(90);
        w.EdtEsplosione->setValue(20);
        for (Pagina p : tolvproject::statistiche::pagine())
            QCOMPARE(w.grafico(p)->torta()->pieStartAngle(), 90.0);
        // Explosion singles out the largest slice, Propria at 100, and leaves Regione at 40 whole.
        QVERIFY(fette[0]->isExploded()); // "Propria", the largest
        QVERIFY(!fette[2]->isExploded());

        // This session accepts any dialog and picks gradient bars, which turns the pie off and
        // hides its panel again.
        m_prompts.onExec = [&](QDialog&) {
            galleria.scegli(TFrmGallery::Stile::BarreGradiente);
            return int(QDialog::Accepted);
        };
        w.MnuGalleriaClick();
        QVERIFY(!w.opzioni().torta);
        QVERIFY(w.opzioni().barreGradiente);
        // The gradient reaches the first set of the type chart too, not only the page on show.
        QCOMPARE(w.grafico(Pagina::Tipo)->barre()->barSets()[0]->brush().style(), Qt::LinearGradientPattern);
        QVERIFY(w.PnlTorta->isHidden());
    }

    void chiusura_data() {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<bool>("tutto");
        // tutto tells whether the zone query is closed as well; the texts are the action texts
        // exactly as written, spaces included.
        QTest::newRow("Chiudi") << "Chiudi" << true;
        QTest::newRow("Chiudi statistiche annuali") << "Chiudi statistiche annuali" << true;
        QTest::newRow("Statistiche triennali") << "Statistiche triennali   " << false;
        QTest::newRow("tool bar") << " Chiudi" << false;
    }
    void chiusura() {
        QFETCH(QString, voce);
        QFETCH(bool, tutto);
        // The zone query is opened for body 001 beforehand, so the test can see whether closing
        // the statistics closes it.
        dm().QrZone.setParam(QStringLiteral("vIdEnte"), QStringLiteral("001"));
        QVERIFY(dm().QrZone.open());
        // The entry lives in the annual window only when the triennial one has no action with that
        // text.
        const bool daAnnuale = annuale().azione(voce) && !triennale().azione(voce);
        // When the triennial window runs, it either opens the annual window or triggers the entry
        // directly; the annual window triggers the entry itself. Both hooks return Rejected, which
        // ends exec.
        m_prompts.onExec = [&](QDialog& d) {
            if (&d == &triennale())
                (daAnnuale ? triennale().azione(QStringLiteral("Statistiche lista annuale"))
                           : triennale().azione(voce))
                    ->trigger();
            else if (&d == &annuale())
                annuale().azione(voce)->trigger();
            return int(QDialog::Rejected);
        };
        // Mostra runs the triennial window through the prompts, so the hooks above decide how it
        // closes.
        triennale().Mostra();
        // However the window closed, every page query of both windows is closed.
        for (Pagina p : tolvproject::statistiche::pagine()) {
            QVERIFY(!triennale().query(p).isOpen());
            QVERIFY(!annuale().query(p).isOpen());
        }
        // Only the full closes also close the zone query.
        QCOMPARE(dm().QrZone.isOpen(), !tutto);
        // Whatever closed the statistics, the body's row is open for the reports that follow.
        QVERIFY(dm().QrEnte.isOpen());
        QCOMPARE(dm().QrEnte.asString(QStringLiteral("Id_Ente")), QStringLiteral("001"));
        // After a full close the projects query is open again with three rows.
        if (tutto) {
            QVERIFY(dm().QrProgetti.isOpen());
            QCOMPARE(dm().QrProgetti.rowCount(), 3);
        }
    }

    void pdf_data() {
        QTest::addColumn<bool>("annuale");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("ultimaRiga");
        // Each row names the PDF title and the last line expected on the cover page.
        QTest::newRow("triennale") << false << "c001Statistiche2026"
                                   << "Triennio di riferimento 2026 - 2028";
        QTest::newRow("annuale") << true << "c001Statistiche_Lista_Annuale2026"
                                 << "Lista annuale - anno 2026";
    }
    void pdf() {
        QFETCH(bool, annuale);
        QFETCH(QString, titolo);
        QFETCH(QString, ultimaRiga);
        // The folder of the charts is made when missing.
        QVERIFY(QDir(m_inst.path(QStringLiteral("BackUp"))).removeRecursively());
        TFrmStatistiche& w = annuale ? this->annuale() : triennale();
        QVERIFY(w.apri());
        m_prompts.fileAnswers = {pdfTarget()};
        QVERIFY(w.MnuPdfClick());
        // The last prompt shows the title-based name in the PDF folder, while the file goes to
        // pdfTarget, the scripted answer.
        QCOMPARE(m_prompts.shown.last().text, m_pdfDir.filePath(titolo + QStringLiteral(".pdf")));
        // The PDF printer was used only for this job; Laser is the default again.
        QCOMPARE(m_app->printers().defaultName(), QStringLiteral("Laser"));

        const auto info = pdfInfo(pdfTarget());
        QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("6"));
        QCOMPARE(info.value(QStringLiteral("Title")), titolo);
        QMap<int, QStringList> parole;
        // Words are grouped by page, so each page's text can be checked on its own.
        for (const PdfWord& p : pdfWords(pdfTarget()))
            parole[p.page].append(p.text);
        auto pagina = [&](int n) { return parole.value(n).join(u' '); };
        QVERIFY(pagina(1).contains(QStringLiteral("STATISTICHE")));
        QVERIFY(pagina(1).contains(QStringLiteral("Comune di Valfiorita")));
        QVERIFY2(pagina(1).contains(ultimaRiga), qPrintable(pagina(1)));
        // Pages 2 to 6 are drawn from the files of the charts of the first five pages.
        for (Pagina p : tolvproject::statistiche::pagine().mid(0, 5)) {
            QFile file(m_app->paths().statisticsChart(tolvproject::statistiche::nomeFileGrafico(p)));
            QVERIFY2(QSvgRenderer(file.fileName()).isValid(), qPrintable(file.fileName()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(file.readAll())
                        .contains(u'>' + tolvproject::statistiche::titoloGrafico(p) + u'<'));
        }
        // The comparison chart has no file.
        QVERIFY(!QFile::exists(m_app->paths().statisticsChart(QStringLiteral("comparazione"))));
    }

    // A chart that cannot be written stops the PDF: the job is dropped, the reason shown, the default
    // printer given back.
    void pdfConGraficoNonScrivibile_data() {
        QTest::addColumn<QString>("ostacolo");
        QTest::addColumn<bool>("cartella");
        // Either a file stands where the chart folder should be, or a folder stands where
        // settore.svg should be.
        QTest::newRow("a file in place of the folder") << "BackUp/statistiche" << false;
        QTest::newRow("a folder in place of a chart") << "BackUp/statistiche/settore.svg" << true;
    }
    void pdfConGraficoNonScrivibile() {
        QFETCH(QString, ostacolo);
        QFETCH(bool, cartella);
        // A fresh, empty BackUp holds only the obstacle.
        QVERIFY(QDir(m_inst.path(QStringLiteral("BackUp"))).removeRecursively());
        QVERIFY(QDir().mkpath(m_inst.path(QStringLiteral("BackUp"))));
        if (cartella) {
            QVERIFY(QDir().mkpath(m_inst.path(ostacolo)));
        } else {
            QFile f(m_inst.path(ostacolo));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        TFrmStatistiche& w = triennale();
        QVERIFY(w.apri());
        m_prompts.fileAnswers = {pdfTarget()};
        // The click reports failure, and the error message names the blocking path.
        QVERIFY(!w.MnuPdfClick());
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QVERIFY2(m_prompts.shown.last().text.contains(m_inst.path(ostacolo)),
                 qPrintable(m_prompts.shown.last().text));
        // No PDF is left behind, no print job is still open, and both the default and the current
        // printer are Laser again.
        QVERIFY(!QFile::exists(pdfTarget()));
        QVERIFY(!m_app->printer().printing());
        QCOMPARE(m_app->printers().defaultName(), QStringLiteral("Laser"));
        QCOMPARE(m_app->printers().currentName(), QStringLiteral("Laser"));
        // The obstacle is removed either way: rmpath for the folder, remove for the file.
        QVERIFY(QDir().rmpath(m_inst.path(ostacolo)) || QFile::remove(m_inst.path(ostacolo)));
    }

    // "Stampa grafico" in the annual window prints the annual chart of its current page, alone on a
    // landscape page, after asking.
    void stampaGraficoAnnuale() {
        TFrmStatistiche& w = annuale();
        QVERIFY(w.apri());
        // The sector page is shown, so its chart is the one printed.
        w.PageControl1->setCurrentIndex(int(Pagina::Settore));
        // With no scripted answer the question is declined, and nothing reaches the printer.
        QVERIFY(!w.MnuStampaGraficoClick());
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("Vuoi stampare il grafico ?"));
        QVERIFY(m_laser->jobs.isEmpty());

        m_prompts.questionAnswers = {true};
        // The toolbar entry goes through the same question; this time it is answered yes.
        w.azione(QStringLiteral(" Stampa   "))->trigger();
        QCOMPARE(m_laser->jobs.size(), 1);
        const RecordedJob& job = m_laser->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QCOMPARE(job.pages.size(), 1);
        const QString testo = job.pages[0].texts().join(u'|');
        QVERIFY(testo.contains(QStringLiteral("Statistiche per settore di intervento")));
        // 140 of 170 in the annual list (the whole programme would give 220 of 250).
        QVERIFY2(testo.contains(QStringLiteral("Agricoltura 82,35 %")), qPrintable(testo));
        // The landscape layout is used for the job alone; the app's printer goes back to portrait.
        QCOMPARE(m_app->printer().orientation(), QPageLayout::Portrait);

        // Printing the screen sends a second job holding a single image.
        QVERIFY(w.MnuStampaSchermoClick());
        QCOMPARE(m_laser->jobs.size(), 2);
        QCOMPARE(m_laser->lastJob().pages[0].all(Drawn::Kind::Image).size(), 1);
    }

    void salvataggi() {
        TFrmStatistiche& w = triennale();
        QVERIFY(w.apri());
        // The bitmap takes the chart's size on screen, so the window must be exposed.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTemporaryDir dir;
        // Cancelled: nothing written.
        QVERIFY(!w.MnuSalvaBitmapClick());
        QVERIFY(QDir(dir.path()).isEmpty());
        // The extension is added; the bitmap has the chart's size on the screen.
        m_prompts.fileAnswers = {dir.filePath(QStringLiteral("grafico"))};
        QVERIFY(w.MnuSalvaBitmapClick());
        const QImage immagine(dir.filePath(QStringLiteral("grafico.bmp")));
        // The funding chart is on the current page, since no page was chosen.
        QCOMPARE(immagine.size(), w.grafico(Pagina::Fonte)->size());
        m_prompts.fileAnswers = {dir.filePath(QStringLiteral("grafico.svg"))};
        QVERIFY(w.MnuSalvaMetafileClick());
        QVERIFY(QSvgRenderer(dir.filePath(QStringLiteral("grafico.svg"))).isValid());
        // A folder that does not exist: the reason is shown.
        m_prompts.fileAnswers = {dir.filePath(QStringLiteral("manca/grafico.svg"))};
        QVERIFY(!w.MnuSalvaMetafileClick());
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        w.hide();
    }

    // Both windows show the list of works, modally.
    void mostraListaProgetti() {
        // The same check runs for both windows: one modal exec of FrmListaOpere and no other
        // prompt.
        for (tolvproject::TFrmStatistiche* w : {m_app->FrmStatistiche.get(), m_app->FrmStatisticheai.get()}) {
            QVERIFY(w->apri());
            m_prompts.shown.clear();
            w->azione(QStringLiteral("Mostra lista progetti"))->trigger();
            QCOMPARE(m_prompts.shown.size(), 1);
            QCOMPARE(m_prompts.shown.last().kind, QStringLiteral("exec"));
            QCOMPARE(m_prompts.shown.last().text, QStringLiteral("FrmListaOpere"));
        }
    }

    void dalloSpazioDiLavoro() {
        // The workspace's charts menu runs the triennial window modally.
        m_app->FrmArchivio->MnuGrafici->trigger();
        QCOMPARE(m_prompts.shown.last().kind, QStringLiteral("exec"));
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("FrmStatistiche"));
        // Body 003 has no rows in any year, so the same menu shows "Archivio vuoto" instead.
        m_app->setIdEnte(QStringLiteral("003"));
        m_app->FrmArchivio->MnuGrafici->trigger();
        QCOMPARE(m_prompts.messages().last(), QStringLiteral("Archivio vuoto"));
    }
};

TOLV_TEST_MAIN_1280(TestStatistiche)
#include "tst_statistiche.moc"
