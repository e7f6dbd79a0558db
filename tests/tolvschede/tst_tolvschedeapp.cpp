#include "osfixture.h"
#include "shared/getpasswd.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "support/environment.h"
#include "support/sceltaanno.h"
#include "support/scriptedprompts.h"
#include "support/sostituzionefermata.h"
#include "support/strictwarnings.h"
#include "tolvproject/installation.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/mainwindow/mainwindow.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using tolvschede::TolvSchedeApp;

// The forms program as its main window drives it: the login on the current year, the choice of a
// year, the transfer from the programme.
class TestTolvSchedeApp : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvSchedeApp> m_app;

    QStringList aperte() const {
        QStringList out;
        for (data::Query* q : m_app->DataModule1->queries())
            if (q->isOpen())
                out.append(q->name());
        return out;
    }
    void login() {
        m_prompts.onExec = [this](QDialog&) {
            m_app->frmGetPass->fldPass->setText(QStringLiteral("segreta"));
            return int(shared::TfrmGetPass::OK);
        };
        QVERIFY(m_app->FrmMain->FormShow());
        m_app->FrmMain->FormActivate();
        QVERIFY(!m_app->terminated());
    }
    void apri(const QString& anno) {
        for (QAction* a : m_app->FrmMain->anniMenu)
            if (a->text() == anno)
                a->trigger();
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_inst = std::make_unique<TestInstallation>();
        // The settings' body code in lower case, the year's in upper case.
        m_inst->writeIni(QStringLiteral("abc"), QStringLiteral("Alfa"), QStringLiteral("Comune"));
        m_inst->makeYear(2026, QStringLiteral("ABC"), QStringLiteral("SEGRETA"));
        m_inst->makeYear(2025, QStringLiteral("ABC"), QStringLiteral("VECCHIA"));
        m_prompts = ScriptedPrompts();
        m_app =
            std::make_unique<TolvSchedeApp>(m_prompts, testEnvironment(m_inst->root(), QDate(2026, 3, 9)));
    }
    void cleanup() { m_app.reset(); }

    // The login opens only the body's row of the current year.
    void loginSullAnnoCorrente() {
        QCOMPARE(m_app->FrmMain->windowTitle(), QStringLiteral("Tolv schede"));
        login();
        QCOMPARE(m_app->DataModule1->AnnoArchivio, QStringLiteral("2026"));
        QCOMPARE(aperte(), QStringList{QStringLiteral("QrEnte")});
        QCOMPARE(m_app->DataModule1->QrEnte.asString(u"Id_Ente"), QStringLiteral("ABC"));
        QCOMPARE(m_app->FrmMain->windowTitle(), QStringLiteral("   Comune di Alfa 2026"));
    }

    // A current year without its folder: the year chosen instead opens on its own password, only its
    // body's row.
    void gennaioSenzaLAnnoCorrente() {
        m_app =
            std::make_unique<TolvSchedeApp>(m_prompts, testEnvironment(m_inst->root(), QDate(2027, 1, 2)));
        accediScegliendo(*m_app->FrmMain, m_prompts, QStringLiteral("vecchia"), QStringLiteral("2025"));
        QVERIFY(!m_app->terminated());
        QCOMPARE(m_app->DataModule1->AnnoArchivio, QStringLiteral("2025"));
        QCOMPARE(aperte(), QStringList{QStringLiteral("QrEnte")});
        QCOMPARE(m_app->FrmMain->windowTitle(), QStringLiteral("   Comune di Alfa 2025"));
    }

    // A restore of the current year stopped between two steps of its swap, and this program started first
    // after it: its start finishes or undoes the swap, so the login opens the year (the old one while it
    // had not moved, the restored one once it had).
    void unaSostituzioneFermataSiCompletaAllAvvio_data() { casiSostituzioneFermata({"2025"}); }
    void unaSostituzioneFermataSiCompletaAllAvvio() {
        avvioDopoSostituzioneFermata(m_inst->root(), *m_app, *m_app->FrmMain, m_prompts,
                                     QStringLiteral("segreta"));
    }

    // A chosen year opens the data module on it; a year without its folder leaves it so.
    void sceltaDellAnno() {
        login();
        QSignalSpy aperto(m_app->FrmMain.get(), &tolvschede::TFrmMain::annoAperto);
        apri(QStringLiteral("2025"));
        QCOMPARE(aperto.size(), 1);
        QCOMPARE(m_app->annoAperto().year(), QStringLiteral("2025"));
        QCOMPARE(aperte(), QStringList({"QrEnte", "QrResponsabile", "QrZone", "QrCategorie", "QrAlieni",
                                        "QrProgettiOsservatorio", "QrForniture", "QrFornitureGroup"}));
        QCOMPARE(m_app->DataModule1->QrEnte.asString(u"Nome_Ente"), QStringLiteral("Alfa 2025"));
        apri(QStringLiteral("2028"));
        QCOMPARE(m_prompts.messages(),
                 QStringList{QStringLiteral("  Mancano i dati relativi all'anno 2028")});
        QCOMPARE(aperto.size(), 1);
        QCOMPARE(m_app->annoAperto().year(), QStringLiteral("2025"));
        QVERIFY(m_app->DataModule1->QrProgettiOsservatorio.isOpen());
    }

    // The transfer asks first; No changes nothing, Yes copies the works and the lists show them.
    void trasferimento() {
        login();
        apri(QStringLiteral("2026"));
        auto db = m_inst->years().inspect(2026);
        osfixture::inserisci(
            *db, QStringLiteral("Progetti"),
            QStringLiteral("Id_Ente='abc' Tolv_Anno=2020 CostoProgetto=3 SpesaProprio=3 FinProprio='no'"));
        const QString progetti = QStringLiteral("SELECT FinProprio, Tolv_Anno FROM Progetti");
        const QString osservatorio =
            QStringLiteral("SELECT Id_Ente, Tolv_Anno, Priorita FROM ProgettiOsservatorio");

        m_prompts.questionAnswers = {false};
        QVERIFY(!m_app->FrmMain->ConfermaTrasferisciProgetti());
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Messaggio di conferma"));
        QCOMPARE(m_prompts.shown.last().text,
                 QStringLiteral(
                     "Vuoi trasferire i progetti tolv\n\rper inserirli nelle schede dell'Osservatorio ?"));
        QCOMPARE(osfixture::righe(*db, progetti), QStringLiteral("no,2020"));
        QCOMPARE(osfixture::righe(*db, osservatorio), QString());

        m_prompts.questionAnswers = {true};
        QVERIFY(m_app->FrmMain->ConfermaTrasferisciProgetti());
        QCOMPARE(osfixture::righe(*db, progetti), QStringLiteral("si,2026"));
        QCOMPARE(osfixture::righe(*db, osservatorio), QStringLiteral("abc,2026,1"));
        QCOMPARE(m_app->DataModule1->QrProgettiOsservatorio.rowCount(), 1);
        QCOMPARE(m_app->DataModule1->QrProgetti.rowCount(), 1);
        QCOMPARE(m_prompts.messages(), QStringList());

        QVERIFY(db->exec(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON ProgettiOsservatorio "
                                        "BEGIN SELECT RAISE(ABORT, 'bloccato'); END")));
        QVERIFY(!m_app->FrmMain->TrasferisciProgetti());
        QVERIFY(m_prompts.messages().value(0).startsWith(
            QStringLiteral("Trasferimento dei progetti non riuscito")));
    }
};

QTEST_MAIN(TestTolvSchedeApp)
#include "tst_tolvschedeapp.moc"
