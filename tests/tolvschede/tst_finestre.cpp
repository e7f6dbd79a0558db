#include "osfixture.h"
#include "shared/benialieni.h"
#include "shared/querygrid.h"
#include "support/environment.h"
#include "support/etichettaente.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/windowfit.h"
#include "tolvproject/installation.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/editor/forniture.h"
#include "tolvschede/editor/schede.h"
#include "tolvschede/mainwindow/mainwindow.h"
#include "tolvschede/schede/prnschede.h"
#include "tolvschede/schede/prnschedexml.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using tolvschede::TolvSchedeApp;

// Every window of the forms program, shown as the program shows it, fits a 1280 x 1024 screen: its
// frame and every visible control end on the screen.
class TestFinestre : public QObject {
    Q_OBJECT

    TestInstallation m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvSchedeApp> m_app;

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    void initTestCase() {
        QCOMPARE(testScreen().size(), QSize(1280, 1024));
        m_inst.writeIni(QStringLiteral("001"), QStringLiteral("Valfiorita"), QStringLiteral("Comune"));
        m_inst.makeYear(2026, QStringLiteral("001"), QStringLiteral("PROVA"));
        {
            // Works with long names and every chooser filled, as the editor shows them.
            auto db = m_inst.years().inspect(2026);
            const QString lungo =
                QString(QStringLiteral("Lavori di ristrutturazione e adeguamento ")).repeated(6);
            for (int i = 0; i < 40; ++i)
                osfixture::dellEnte(
                    *db, QStringLiteral("ProgettiOsservatorio"),
                    QStringLiteral("Id_Progetto=%1 Tolv_Anno=2026 TipoProgetto=7 SpesaProprio=10 "
                                   "CostoProgetto=10 FinProprio='si' Impegno_Spesa_Anno1=4")
                        .arg(i + 1),
                    QStringLiteral("001"));
            QVERIFY(db->exec(QStringLiteral("UPDATE ProgettiOsservatorio SET Denominazione = :n"),
                             {{"n", lungo}}));
            for (int i = 0; i < 12; ++i) {
                osfixture::dellEnte(
                    *db, QStringLiteral("Responsabile"),
                    QStringLiteral("Titolo='Ing.' Nome='Maria_Teresa' Cognome='Bianchi_%1'").arg(i),
                    QStringLiteral("001"));
                osfixture::dellEnte(*db, QStringLiteral("Zone"),
                                    QStringLiteral("Denominazione='Zona_%1'").arg(i), QStringLiteral("001"));
                osfixture::inserisci(
                    *db, QStringLiteral("Forniture"),
                    QStringLiteral("Descrizione='Servizio_di_manutenzione_%1' Importo=12.5").arg(i));
            }
        }
        m_app = std::make_unique<TolvSchedeApp>(m_prompts, testEnvironment(m_inst.root(), QDate(2026, 6, 1)));
        m_app->setIdEnte(QStringLiteral("001"));
        m_app->DataModule1->AnnoArchivio = QStringLiteral("2026");
        QVERIFY(m_app->DataModule1->Inizializza_Database());
    }
    void cleanupTestCase() { m_app.reset(); }

    // The body's name on the main window, as the login leaves it: whole, no picture painted over it.
    void theBodysNameShowsWhole() {
        verificaEtichettaEnte(*m_app->FrmMain, m_prompts, QStringLiteral("prova"),
                              QStringLiteral("Comune di Alfa 2026"));
    }

    void everyWindowFits_data() {
        const QStringList nomi = topLevelFormNames();
        // The main window, the login, the message form, the editor, the assets, the body, the officials,
        // the XML file, the notes and the forms.
        QCOMPARE(nomi.size(), 10);
        addFormRows(nomi);
    }
    void everyWindowFits() {
        QFETCH(QString, nome);
        verifyFormFits(nome);
    }

    // The viewers as the editor opens them, over the whole screen with a page shown.
    void viewersFit() {
        QVERIFY(QDir().mkpath(m_inst.path(QStringLiteral("Schede"))));
        m_app->FrmPrnSchede->Mostra();
        QVERIFY(m_app->FrmPrnSchedeXML->PredisponeXML());
        for (QWidget* finestra :
             std::initializer_list<QWidget*>{m_app->FrmPrnSchede.get(), m_app->FrmPrnSchedeXML.get()}) {
            QVERIFY(finestra->isVisible());
            verifyWindowFits(finestra);
            finestra->hide();
        }
    }

    // The editor on a year with works, each tab in turn, with its choosers open next to their fields.
    void theEditorWithData() {
        tolvschede::TFrmSchede& ed = *m_app->FrmSchede;
        ed.Mostra();
        QApplication::processEvents();
        const auto verifica = [&](const QString& dove) { verifyWindowFits(&ed, dove); };
        verifica(QStringLiteral("Progetti"));
        const std::pair<QLineEdit*, QWidget*> scelte[] = {{ed.EdtResponsabile, ed.LstResponsabili},
                                                          {ed.EdtAnnoRiferimento, ed.LstAnni},
                                                          {ed.EdtZona, ed.LstZone},
                                                          {ed.EdtFinalita, ed.LstFinalita},
                                                          {ed.EdtCategoria, ed.LstCategorie}};
        for (const auto& [campo, scelta] : scelte) {
            QTest::mouseClick(campo, Qt::LeftButton);
            QVERIFY(scelta->isVisible());
            verifica(scelta->metaObject()->className());
        }
        ed.ChkFonte[tolvschede::FonteProjectFinancing]->click();
        QVERIFY(ed.PnlCapitalePrivato->isVisible());
        verifica(QStringLiteral("capital mode"));
        // What was ticked is given up when a tab reads the works again.
        m_prompts.onExec = [](QDialog& d) {
            return d.objectName() == u"DomandaSalvataggio" ? int(QMessageBox::No) : int(QDialog::Rejected);
        };
        for (int scheda = 1; scheda < ed.PgcSchede->count(); ++scheda) {
            ed.PgcSchede->setCurrentIndex(scheda);
            QCOMPARE(ed.PgcSchede->currentIndex(), scheda);
            verifica(ed.PgcSchede->tabText(scheda));
            if (scheda == tolvschede::TFrmSchede::SchedaArticolazione) {
                QTest::mouseClick(ed.EdtTrimFine, Qt::LeftButton);
                QVERIFY(ed.PnlTrimestre->isVisible());
                verifica(QStringLiteral("quarters"));
            }
        }
        QCOMPARE(m_prompts.messages(), QStringList());
        ed.hide();
    }

    // The choosers show what they hold and leave in view what the user reads beside them: the quarter
    // panel has its field's width and covers neither quarter field; the funding sources' five items need
    // no scroll bar; an asset's name of fifty characters shows whole in its box.
    void sceltePosate() {
        tolvschede::TFrmSchede& ed = *m_app->FrmSchede;
        ed.Mostra();
        ed.PgcSchede->setCurrentIndex(tolvschede::TFrmSchede::SchedaArticolazione);
        const auto dove = [&](const QWidget* w) { return QRect(w->mapTo(&ed, QPoint(0, 0)), w->size()); };
        const std::pair<QLineEdit*, QLineEdit*> campi[] = {{ed.EdtTrimInizio, ed.EdtTrimFine},
                                                           {ed.EdtTrimFine, ed.EdtTrimInizio}};
        for (const auto& [cliccato, altro] : campi) {
            QTest::mouseClick(cliccato, Qt::LeftButton);
            QVERIFY(ed.PnlTrimestre->isVisible());
            QCOMPARE(ed.PnlTrimestre->width(), cliccato->width());
            QVERIFY(!dove(ed.PnlTrimestre).intersects(dove(altro)));
            for (const QListWidget* lista : ed.PnlTrimestre->findChildren<QListWidget*>())
                QVERIFY(lista->visualItemRect(lista->item(0)).width() >=
                        lista->fontMetrics().horizontalAdvance(QStringLiteral("4°  trimestre")));
        }

        ed.PgcSchede->setCurrentIndex(tolvschede::TFrmSchede::SchedaForniture);
        tolvschede::Forniture& forniture = *ed.PagForniture;
        QTest::mouseClick(forniture.EdtFonte, Qt::LeftButton);
        QVERIFY(forniture.LstFonti->isVisible());
        QCOMPARE(forniture.LstFonti->count(), 5);
        QVERIFY(!forniture.LstFonti->verticalScrollBar()->isVisible());
        QVERIFY(!forniture.LstFonti->horizontalScrollBar()->isVisible());
        ed.hide();

        shared::TFrmBeniAlieni& beni = *m_app->FrmBeniAlieni;
        beni.show();
        const QString nome = QStringLiteral("Ex scuola elementare di via Giuseppe Garibaldi, 12");
        QCOMPARE(nome.size(), 50);
        QVERIFY(beni.EdtDenominazione->fontMetrics().horizontalAdvance(nome) <=
                beni.EdtDenominazione->width() - 8);
        QVERIFY(beni.Grid->viewport()->width() >= beni.EdtDenominazione->width() * 2 / 3);
        beni.hide();
    }
};

TOLV_TEST_MAIN_1280(TestFinestre)
#include "tst_finestre.moc"
