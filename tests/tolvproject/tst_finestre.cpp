#include "installation.h"
#include "platform/printerchooser.h"
#include "platform/richtextdialogs.h"
#include "priofixture.h"
#include "shared/finestra.h"
#include "shared/sceltaanno.h"
#include "support/environment.h"
#include "support/etichettaente.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/windowfit.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/lists/listaopere.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/mainwindow/splash.h"
#include "tolvproject/statistics/gallery.h"
#include "tolvproject/statistics/statistiche.h"
#include "tolvproject/workspace/archivio.h"

#include <QApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using tolvproject::TolvProjectApp;

// Every window of the main program, shown as the program shows it, fits a 1280 x 1024 screen: its
// frame and every visible control end on the screen.
class TestFinestre : public QObject {
    Q_OBJECT

    TestInstallation m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    void initTestCase() {
        QCOMPARE(testScreen().size(), QSize(1280, 1024));
        m_inst.writeIni(QStringLiteral("001"), QStringLiteral("Valfiorita"), QStringLiteral("Comune"));
        m_inst.makeYear(2026, QStringLiteral("001"), QStringLiteral("PROVA"));
        auto db = m_inst.years().inspect(2026);
        priofixture::inserisci(*db, QStringLiteral("A 2 2 1 1 1; B 2 2 2 2 2; C 6 33 3 1 1"));
        // Names as long as the fields allow, where a layout would grow with them.
        QVERIFY(
            db->exec(QStringLiteral("UPDATE Progetti SET Denominazione = :n, Zona = :z, Responsabile = :r"),
                     {{"n", QString(250, u'M')}, {"z", QString(60, u'W')}, {"r", QString(60, u'W')}}));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', :z)"),
                         {{"z", QString(60, u'W')}}));
        m_app =
            std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_inst.root(), QDate(2026, 6, 1)));
        m_app->setIdEnte(QStringLiteral("001"));
        m_app->FrmModuloDati->AnnoArchivio = QStringLiteral("2026");
        QVERIFY(m_app->FrmModuloDati->Inizializza_Database());
    }

    // The body's name on the main window, as the login leaves it: whole, no picture painted over it.
    void theBodysNameShowsWhole() {
        verificaEtichettaEnte(*m_app->FrmMain, m_prompts, QStringLiteral("prova"),
                              QStringLiteral("Comune di Valfiorita"));
    }

    void everyWindowFits_data() { addFormRows(topLevelFormNames()); }
    void everyWindowFits() {
        QFETCH(QString, nome);
        verifyFormFits(nome);
    }

    // The card as the workspace opens it, on a work with the longest name.
    void theCardOfAWork() {
        m_app->FrmArchivio->ProgettiChangeAllSettore();
        m_app->FrmModuloDati->QrProgetti.first();
        m_app->FrmScheda->Mostra(tolvproject::TFrmScheda::Modalita::Completa);
        verifyWindowFits(m_app->FrmScheda.get());
        m_app->FrmScheda->hide();
    }

    // The budget articulation as the workspace opens it, on the works with the longest names.
    void theBudgetWindow() {
        m_app->FrmArchivio->MnuArticolazioneFinanziariaClick();
        QVERIFY(m_app->FrmBilancio->isVisible());
        verifyWindowFits(m_app->FrmBilancio.get());
        m_app->FrmBilancio->hide();
    }

    // The list of works over the whole screen, on the year tab (its grid has the most columns).
    void theListOfWorks() {
        m_app->FrmArchivio->ProgettiChangeAllSettore();
        tolvproject::TFrmListaOpere& lista = *m_app->FrmListaOpere;
        lista.FormShow();
        lista.PgcLista->setCurrentIndex(5);
        shared::mostraATuttoSchermo(&lista);
        verifyWindowFits(&lista);
        lista.PgcLista->setCurrentIndex(4);
        verifyWindowFits(&lista);
        lista.hide();
    }

    // The statistics with their charts and panels filled (the zone as long as the field allows), on
    // every page, and the gallery with its previews.
    void theStatistics() {
        for (tolvproject::TFrmStatistiche* w : {m_app->FrmStatistiche.get(), m_app->FrmStatisticheai.get()}) {
            QVERIFY(w->apri());
            w->show();
            for (int pagina = 0; pagina < w->PageControl1->count(); ++pagina) {
                w->PageControl1->setCurrentIndex(pagina);
                verifyWindowFits(w);
            }
            m_prompts.onExec = [this](QDialog& d) {
                d.show();
                verifyWindowFits(&d);
                d.hide();
                return int(QDialog::Accepted);
            };
            w->MnuGalleriaClick();
            m_prompts.onExec = {};
            w->hide();
        }
    }

    // The windows made only when asked for: the printer chooser, the editor's font, paragraph and
    // find-and-replace dialogs, the login's choice of a year, and the splash.
    void theWindowsMadeOnDemand() {
        QStringList visti, problemi;
        m_prompts.onExec = [&](QDialog& d) {
            visti << d.objectName();
            problemi << shownFormProblems(&d, testScreen());
            return int(QDialog::Rejected);
        };
        QTextEdit testo;
        QVERIFY(!platform::choosePrinter(m_app->printers(), m_prompts));
        QVERIFY(!platform::choosePrinter(m_app->printer(), m_prompts)); // with paper and orientation
        QVERIFY(!platform::chooseFont(testo, m_prompts));
        QVERIFY(!platform::editParagraphs(testo, m_prompts));
        QVERIFY(!shared::scegliAnno(m_prompts, QStringLiteral("L'archivio dell'anno 2026 non si apre"),
                                    QStringLiteral("Il file ") + QString(150, u'x') +
                                        QStringLiteral(" non è un archivio. ").repeated(8),
                                    {QStringLiteral("2025"), QStringLiteral("2024")}));
        m_prompts.onExec = {};
        QCOMPARE(visti.size(), 5);
        QVERIFY2(problemi.isEmpty(), qPrintable(problemi.join(QStringLiteral("\n"))));

        platform::FindReplaceDialog cerca(testo, m_prompts);
        cerca.showFor(platform::FindReplaceDialog::Replace);
        verifyWindowFits(&cerca);
        cerca.hide();
        tolvproject::TSplashForm splash;
        splash.show();
        verifyWindowFits(&splash);
    }
};

TOLV_TEST_MAIN_1280(TestFinestre)
#include "tst_finestre.moc"
