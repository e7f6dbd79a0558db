#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/windowfit.h"
#include "tolvproject/installation.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/schede/prnschede.h"
#include "tolvschede/schede/prnschedexml.h"

#include <QApplication>
#include <QDir>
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
        const QStringList nomi = topLevelFormNames();
        // The main window, the login, the message form, the officials, the XML file, the notes and the
        // forms.
        QCOMPARE(nomi.size(), 7);
        for (const QString& nome : nomi)
            QTest::newRow(qPrintable(nome)) << nome;
    }
    void everyWindowFits() {
        QFETCH(QString, nome);
        QWidget* finestra = topLevelForm(nome);
        QVERIFY(finestra);
        const QStringList problemi = shownFormProblems(finestra, schermo());
        QVERIFY2(problemi.isEmpty(), qPrintable(problemi.join(QStringLiteral("\n"))));
    }

    // The viewers as the editor opens them, over the whole screen with a page shown.
    void viewersFit() {
        QVERIFY(QDir().mkpath(m_inst.path(QStringLiteral("Schede"))));
        m_app->FrmPrnSchede->Mostra();
        QVERIFY(m_app->FrmPrnSchedeXML->PredisponeXML());
        for (QWidget* finestra :
             std::initializer_list<QWidget*>{m_app->FrmPrnSchede.get(), m_app->FrmPrnSchedeXML.get()}) {
            QVERIFY(finestra->isVisible());
            const QStringList problemi = windowFitProblems(finestra, schermo());
            QVERIFY2(problemi.isEmpty(), qPrintable(problemi.join(QStringLiteral("\n"))));
            finestra->hide();
        }
    }
};

TOLV_TEST_MAIN_1280(TestFinestre)
#include "tst_finestre.moc"
