#include "mappa/carte.h"
#include "mappa/cartografia.h"
#include "mappa/lblprogetti.h"
#include "mappa/mainwindow.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "mappa/wbmappe.h"
#include "mappafixture.h"
#include "platform/pictureview.h"
#include "shared/finestra.h"
#include "support/environment.h"
#include "support/etichettaente.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/windowfit.h"
#include "tolvproject/installation.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

using mappa::MappaApp;

// Every window of the cartography program, shown as the program shows it, fits a 1280 x 1024 screen:
// its frame and every visible control end on the screen.
class TestFinestre : public QObject {
    Q_OBJECT

    TestInstallation m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<MappaApp> m_app;
    int m_zona = 0;

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    void initTestCase() {
        QCOMPARE(testScreen().size(), QSize(1280, 1024));
        m_inst.writeIni(QStringLiteral("001"), QStringLiteral("Valfiorita"), QStringLiteral("Comune"));
        m_inst.makeYear(2026, QStringLiteral("001"), QStringLiteral("PROVA"));
        auto db = m_inst.years().inspect(2026);
        // Names as long as the fields allow, where a layout would grow with them.
        const QString zona(50, u'W');
        m_zona = mappafixture::zona(*db, zona);
        mappafixture::lavori(*db, QStringLiteral("A|%1|1|100,100; B|%1|2|0,0; C|%1|123|2000,1500").arg(zona));
        QVERIFY(db->exec(QStringLiteral("UPDATE Progetti SET Denominazione = :n, Responsabile = :r"),
                         {{"n", QString(255, u'M')}, {"r", QString(30, u'W')}}));
        mappafixture::scriviMappa(m_inst.path(QStringLiteral("Carte/mp%1.jpg").arg(m_zona)),
                                  QSize(2400, 1800));
        m_app = std::make_unique<MappaApp>(m_prompts, testEnvironment(m_inst.root(), QDate(2026, 6, 1)));
        m_app->setIdEnte(QStringLiteral("001"));
        m_app->FrmModuloDati->AnnoArchivio = QStringLiteral("2026");
        QVERIFY(m_app->FrmModuloDati->Inizializza_Database());
    }

    // The body's name on the main window, as the login leaves it: whole, no picture painted over it.
    void theBodysNameShowsWhole() {
        verificaEtichettaEnte(*m_app->FrmMain, m_prompts, QStringLiteral("prova"),
                              QStringLiteral("Comune di Alfa 2026"));
    }

    void everyWindowFits_data() { addFormRows(topLevelFormNames()); }
    void everyWindowFits() {
        QFETCH(QString, nome);
        verifyFormFits(nome);
    }

    // The viewer and the label editor on a map larger than the screen, with the details of a work.
    void theViewerAndTheEditorWithAMapOpen() {
        mappa::TFrmCartografia& vista = *m_app->FrmCartografia;
        shared::mostraATuttoSchermo(&vista);
        QVERIFY(m_app->FrmModuloDati->QrZone.locate(QStringLiteral("ID_Zona"), m_zona));
        QVERIFY(m_app->FrmCarte->ApriFileClick());
        vista.TlbInfoClick();
        vista.MostraInfo();
        verifyWindowFits(&vista);
        vista.TlbOrigineClick();
        verifyWindowFits(&vista);
        vista.MnuCreaCollegamentoClick();
        verifyWindowFits(m_app->FrmLblProgetti.get());
        m_app->FrmLblProgetti->hide();
        vista.hide();
    }

    // The page of new maps on a picture larger than the screen, zoomed in.
    void thePageOfNewMapsWithAPicture() {
        mappa::TFrmWbMappe& pagina = *m_app->FrmWbMappe;
        QVERIFY(pagina.mostra(m_inst.path(QStringLiteral("Carte/mp%1.jpg").arg(m_zona))));
        pagina.WbMappa->setZoom(3.0);
        verifyWindowFits(&pagina);
        pagina.hide();
    }
};

TOLV_TEST_MAIN_1280(TestFinestre)
#include "tst_finestre.moc"
