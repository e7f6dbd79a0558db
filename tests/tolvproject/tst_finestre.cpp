#include "installation.h"
#include "priofixture.h"
#include "shared/finestra.h"
#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/windowfit.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/lists/listaopere.h"
#include "tolvproject/workspace/archivio.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

using tolvproject::TolvProjectApp;

// Every window of the main program, shown as the program shows it, fits a 1280 x 1024 screen: its
// frame and every visible control end on the screen.
class TestFinestre : public QObject {
    Q_OBJECT

    TestInstallation m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;

    QRect schermo() const { return QGuiApplication::primaryScreen()->geometry(); }

    void verifica(QWidget* finestra) {
        QApplication::processEvents();
        const QStringList problemi = windowFitProblems(finestra, schermo());
        QVERIFY2(problemi.isEmpty(), qPrintable(problemi.join(QStringLiteral("\n"))));
    }

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    void initTestCase() {
        QCOMPARE(schermo().size(), QSize(1280, 1024));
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

    void everyWindowFits_data() {
        QTest::addColumn<QString>("nome");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w))
                QTest::newRow(qPrintable(w->objectName().isEmpty()
                                             ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName()))
                    << w->objectName();
    }
    void everyWindowFits() {
        QFETCH(QString, nome);
        QWidget* finestra = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == nome && (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w)))
                finestra = w;
        QVERIFY(finestra);
        if (qobject_cast<QMainWindow*>(finestra))
            shared::mostraATuttoSchermo(finestra);
        else
            finestra->show();
        verifica(finestra);
        // On a 1024 x 768 screen the layouts shrink it to fit, scrolling where they must.
        const QSize minima = finestra->minimumSizeHint().expandedTo(finestra->minimumSize());
        QVERIFY2(minima.width() <= 1024 && minima.height() <= 768,
                 qPrintable(QStringLiteral("%1x%2").arg(minima.width()).arg(minima.height())));
        finestra->hide();
    }

    // The card as the workspace opens it, on a work with the longest name.
    void theCardOfAWork() {
        m_app->FrmArchivio->ProgettiChangeAllSettore();
        m_app->FrmModuloDati->QrProgetti.first();
        m_app->FrmScheda->Mostra(tolvproject::TFrmScheda::Modalita::Completa);
        verifica(m_app->FrmScheda.get());
        m_app->FrmScheda->hide();
    }

    // The budget articulation as the workspace opens it, on the works with the longest names.
    void theBudgetWindow() {
        m_app->FrmArchivio->MnuArticolazioneFinanziariaClick();
        QVERIFY(m_app->FrmBilancio->isVisible());
        verifica(m_app->FrmBilancio.get());
        m_app->FrmBilancio->hide();
    }

    // The list of works over the whole screen, on the year tab (its grid has the most columns).
    void theListOfWorks() {
        m_app->FrmArchivio->ProgettiChangeAllSettore();
        tolvproject::TFrmListaOpere& lista = *m_app->FrmListaOpere;
        lista.FormShow();
        lista.PgcLista->setCurrentIndex(5);
        shared::mostraATuttoSchermo(&lista);
        verifica(&lista);
        lista.PgcLista->setCurrentIndex(4);
        verifica(&lista);
        lista.hide();
    }
};

TOLV_TEST_MAIN_1280(TestFinestre)
#include "tst_finestre.moc"
