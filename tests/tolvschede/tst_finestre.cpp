#include "shared/finestra.h"
#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/windowfit.h"
#include "tolvproject/installation.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

using tolvschede::TolvSchedeApp;

// Every window of the forms program, shown as the program shows it, fits a 1280 x 1024 screen: its
// frame and every visible control end on the screen.
class TestFinestre : public QObject {
    Q_OBJECT

    TestInstallation m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvSchedeApp> m_app;

    QRect schermo() const { return QGuiApplication::primaryScreen()->geometry(); }

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    void initTestCase() {
        QCOMPARE(schermo().size(), QSize(1280, 1024));
        m_inst.writeIni(QStringLiteral("001"), QStringLiteral("Valfiorita"), QStringLiteral("Comune"));
        m_inst.makeYear(2026, QStringLiteral("001"), QStringLiteral("PROVA"));
        m_app = std::make_unique<TolvSchedeApp>(m_prompts, testEnvironment(m_inst.root(), QDate(2026, 6, 1)));
        m_app->setIdEnte(QStringLiteral("001"));
        m_app->DataModule1->AnnoArchivio = QStringLiteral("2026");
        QVERIFY(m_app->DataModule1->Inizializza_Database());
    }
    void cleanupTestCase() { m_app.reset(); }

    void everyWindowFits_data() {
        QTest::addColumn<QString>("nome");
        int finestre = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w)) {
                ++finestre;
                QTest::newRow(qPrintable(w->objectName().isEmpty()
                                             ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName()))
                    << w->objectName();
            }
        // The main window, the login, the message form and the officials.
        QCOMPARE(finestre, 4);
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
        QApplication::processEvents();
        const QStringList problemi = windowFitProblems(finestra, schermo());
        QVERIFY2(problemi.isEmpty(), qPrintable(problemi.join(QStringLiteral("\n"))));
        // On a 1024 x 768 screen the layouts shrink it to fit, scrolling where they must.
        const QSize minima = finestra->minimumSizeHint().expandedTo(finestra->minimumSize());
        QVERIFY2(minima.width() <= 1024 && minima.height() <= 768,
                 qPrintable(QStringLiteral("%1x%2").arg(minima.width()).arg(minima.height())));
        finestra->hide();
    }
};

TOLV_TEST_MAIN_1280(TestFinestre)
#include "tst_finestre.moc"
