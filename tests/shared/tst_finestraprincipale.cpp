/*
 * Drives the shared main window through a minimal program built on Programma, covering the
 * settings check, the login that opens the current year, the fallback to other years, and the year
 * menu. The window subclass records the year it starts from and the years the menu asks to open.
 * ScriptedPrompts answers every dialog through a callback each test sets, and records the messages
 * shown. Each test gets a fresh installation with body code 410 and years 2026 and 2025, each year
 * with its own password. It also gets a fresh program whose environment date makes 2026 the
 * current year.
 */
#include "shared/finestraprincipale.h"
#include "shared/getpasswd.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/programma.h"
#include "support/environment.h"
#include "support/sceltaanno.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "tolvproject/installation.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// A program of the suite reduced to its main window: the login opens the year, a chosen year is noted.
class Finestra;
// Owns the window and the two dialogs the window asks for. The window reaches them through a
// reference back to this object.
class ProgrammaProva : public shared::Programma {
public:
    ProgrammaProva(platform::Prompts& prompts, platform::Environment env);
    ~ProgrammaProva() override;
    std::unique_ptr<Finestra> FrmMain;
    std::unique_ptr<shared::TfrmGetPass> frmGetPass;
    std::unique_ptr<shared::TFrmMessaggio> FrmMessaggio;
    QStringList aperti; // years opened from the menu

protected:
    QWidget* finestraPrincipale() const override;
};

class Finestra : public shared::FinestraPrincipale {
public:
    explicit Finestra(ProgrammaProva& p)
        : FinestraPrincipale(p, {QStringLiteral("Prova"), QStringLiteral("Apri archivio anno "),
                                 QStringLiteral("Apri archivio anno . . . ")}),
          m_p(p) {}
    QString annoDiPartenza;

protected:
    // Keeps the starting year so tests can check it against the current year set by the
    // environment's date.
    void annoIniziale(const QString& anno) override { annoDiPartenza = anno; }
    bool apriPerLogin(const QString& anno) override {
        QString error;
        // The login's open goes through the program's own open year, so a missing folder, a
        // missing table or a lock all show as a failed open. The error text is dropped.
        return m_p.annoAperto().open(anno, &error);
    }
    bool apriAnno(const QString& anno) override {
        // Menu choices are only recorded and always reported as a success; no year is actually
        // opened here.
        m_p.aperti.append(anno);
        return true;
    }
    shared::TfrmGetPass& dialogoLogin() override { return *m_p.frmGetPass; }
    shared::TFrmMessaggio& moduloMessaggi() override { return *m_p.FrmMessaggio; }

private:
    ProgrammaProva& m_p;
};

ProgrammaProva::ProgrammaProva(platform::Prompts& prompts, platform::Environment env)
    : Programma(prompts, std::move(env)) {
    FrmMain = std::make_unique<Finestra>(*this);
    frmGetPass = std::make_unique<shared::TfrmGetPass>(QIcon());
    FrmMessaggio = std::make_unique<shared::TFrmMessaggio>();
}

ProgrammaProva::~ProgrammaProva() {
    // The window is released first because it holds a reference to this program. chiudiAnno runs
    // after it.
    FrmMain.reset();
    chiudiAnno();
}

QWidget* ProgrammaProva::finestraPrincipale() const {
    return FrmMain.get();
}

} // namespace

// The main window of the forms and cartography programs: settings, login, year menu.
class TestFinestraPrincipale : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    // Answers each dialog through its onExec callback and keeps the messages and dialogs shown,
    // which the tests compare.
    ScriptedPrompts m_prompts;
    std::unique_ptr<ProgrammaProva> m_app;
    // Holds the text of each message form seen, followed by its code, in the order they were
    // shown.
    QStringList m_avvisi;

    // The login answered with `digitata` (nothing: closed), the message form with OK.
    void login(const std::optional<QString>& digitata) {
        // One callback serves every dialog. Message forms are noted and answered OK, and any other
        // dialog is treated as the password prompt.
        m_prompts.onExec = [this, digitata](QDialog& d) {
            if (auto* m = qobject_cast<shared::TFrmMessaggio*>(&d)) {
                // Text and code are joined so a test can match the end of the string. For example,
                // a closed prompt ends in "termina." followed by 99.
                m_avvisi << m->TestoMessaggio() + QString::number(m->CodiceMessaggio());
                return int(shared::TFrmMessaggio::OK);
            }
            if (!digitata)
                return int(shared::TfrmGetPass::Annulla);
            m_app->frmGetPass->fldPass->setText(*digitata);
            return int(shared::TfrmGetPass::OK);
        };
        // FormShow reads the settings and gives false when the program ends there. FormActivate
        // then runs the login.
        QVERIFY(m_app->FrmMain->FormShow());
        m_app->FrmMain->FormActivate();
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_inst = std::make_unique<TestInstallation>();
        // Sets up two years under body code 410, each with its own password. The password of one
        // year does not open the other.
        m_inst->writeIni(QStringLiteral("410"), QStringLiteral("Alfa"), QStringLiteral("Consorzio"));
        m_inst->makeYear(2026, QStringLiteral("410"), QStringLiteral("SEGRETA"));
        m_inst->makeYear(2025, QStringLiteral("410"), QStringLiteral("VECCHIA"));
        // Prompts and program are rebuilt for each test, so scripted answers and counts never
        // carry over from one test to the next.
        m_prompts = ScriptedPrompts();
        m_avvisi.clear();
        m_app =
            std::make_unique<ProgrammaProva>(m_prompts, testEnvironment(m_inst->root(), QDate(2026, 3, 9)));
    }
    // The program is released after each test, before the next init replaces the installation it
    // reads.
    void cleanup() { m_app.reset(); }

    void settingsFileMissingEndsTheProgram() {
        QFile::remove(m_inst->path(QStringLiteral("Tolv.ini")));
        // A missing settings file makes FormShow fail and shows one message. The program then ends
        // with exit code 0.
        QVERIFY(!m_app->FrmMain->FormShow());
        QCOMPARE(m_prompts.messages(), QStringList{QStringLiteral("Manca il file di configurazione ")});
        QVERIFY(m_app->terminated());
        QCOMPARE(m_app->exitCode(), 0);
    }

    // The body code becomes part of the names of backups, pictures and exports: anything but letters and
    // digits ends the program at start, as a missing settings file does, and reaches no path.
    void bodyCodeIsLettersAndDigits_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("valido");
        QTest::newRow("digits") << "410" << true;
        QTest::newRow("letters and digits") << "A1b" << true;
        QTest::newRow("a path") << "../../../../altrove/x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a blank") << "0 1" << false;
        QTest::newRow("a separator") << "001/" << false;
        QTest::newRow("a drive") << "c:x" << false;
        // Longer than the names built from it allow (the longest is a backup while it is written).
        QTest::newRow("300 letters") << QString(300, u'a') << false;
        // The length limit is the boundary: a code of exactly that length passes, and one letter
        // more is refused.
        QTest::newRow("the longest the names allow")
            << QString(shared::kLunghezzaMassimaCodiceEnte, u'b') << true;
        QTest::newRow("one letter more") << QString(shared::kLunghezzaMassimaCodiceEnte + 1, u'c') << false;
    }
    void bodyCodeIsLettersAndDigits() {
        QFETCH(QString, codice);
        QFETCH(bool, valido);
        // The settings file is rewritten before FormShow, which is where the code is read and
        // checked.
        m_inst->writeIni(codice, QStringLiteral("Alfa"), QStringLiteral("Consorzio"));
        QCOMPARE(m_app->FrmMain->FormShow(), valido);
        QCOMPARE(m_app->terminated(), !valido);
        if (valido) {
            QCOMPARE(m_app->IdEnte(), codice);
            QVERIFY(m_prompts.messages().isEmpty());
        } else {
            QCOMPARE(m_prompts.messages(), QStringList{QStringLiteral("Codice ente non valido in Tolv.ini")});
            QCOMPARE(m_app->exitCode(), 0);
            // A refused code is never stored, so IdEnte stays empty.
            QVERIFY(m_app->IdEnte().isEmpty());
        }
    }

    void login_data() {
        QTest::addColumn<std::optional<QString>>("digitata");
        QTest::addColumn<bool>("prosegue");
        QTest::addColumn<QString>("avviso");
        // Typed in lowercase against the stored SEGRETA, this row shows that the password check
        // ignores case.
        QTest::newRow("right, any case")
            << std::optional<QString>(QStringLiteral("segreta")) << true << QString();
        // The password of 2025 does not open 2026, and the resulting message ends in code 2.
        QTest::newRow("wrong") << std::optional<QString>(QStringLiteral("vecchia")) << false
                               << QStringLiteral("2");
        // Closing the prompt ends the program, and the message text is followed by code 99.
        QTest::newRow("closed") << std::optional<QString>() << false
                                << QStringLiteral("\n\rPassword non inserita: il programma termina.99");
    }
    void login() {
        QFETCH(std::optional<QString>, digitata);
        QFETCH(bool, prosegue);
        QFETCH(QString, avviso);
        login(digitata);
        // The starting year is 2026 in every case, because the date fixes it before any password
        // is asked.
        QCOMPARE(m_app->FrmMain->annoDiPartenza, QStringLiteral("2026"));
        QCOMPARE(m_app->IdEnte(), QStringLiteral("410"));
        QCOMPARE(m_app->terminated(), !prosegue);
        if (prosegue) {
            // The body's row of the current year names the window, always with " di ".
            QCOMPARE(m_app->FrmMain->windowTitle(), QStringLiteral("   Comune di Alfa 2026"));
            QVERIFY(!m_app->FrmMain->LblNome_Ente->isHidden());
            QVERIFY(m_avvisi.isEmpty());
        } else {
            QVERIFY2(m_avvisi.value(0).endsWith(avviso), qPrintable(m_avvisi.value(0)));
        }
        // Number of dialogs shown so far, used to prove that a second activation shows none.
        const auto mostrati = m_prompts.shown.size();
        m_app->FrmMain->FormActivate(); // later activations ask nothing
        QCOMPARE(m_prompts.shown.size(), mostrati);
    }

    // A current year that cannot be opened offers the years there are, the most recent first; the password
    // is checked against the chosen year's body row. A choice given up, or no year to offer, ends the
    // program with the reason.
    void aCurrentYearThatCannotBeOpenedOffersTheOthers_data() {
        QTest::addColumn<QString>("guasto");     // what is wrong with 2026
        QTest::addColumn<QStringList>("scelte"); // the years chosen, in turn; "" gives up
        QTest::addColumn<QString>("digitata");
        QTest::addColumn<QStringList>("offerti"); // the first line and the years of each offer
        QTest::addColumn<QString>("aperto");      // the year open at the end; empty: the program ended
        QTest::addColumn<QString>("avviso");

        // This is the reason shown when the 2026 folder is missing. Each offer line adds the years
        // listed after it.
        const QString manca = QStringLiteral("Mancano i dati relativi all'anno 2026");
        QTest::newRow("folder missing") << "cartella" << QStringList{"2025"} << "vecchia"
                                        << QStringList{manca + " 2025 2024 2023"} << "2025"
                                        << "";
        // The 2026 password does not open 2025, because the check uses the chosen year's body row.
        // The program ends with message 2.
        QTest::newRow("the password of the year left")
            << "cartella" << QStringList{"2025"} << "segreta" << QStringList{manca + " 2025 2024 2023"} << ""
            << "2";
        // Here the 2026 folder is kept but its Ente table is gone, which gives a different reason
        // with the same years offered.
        QTest::newRow("no body table")
            << "tabella" << QStringList{"2024"} << "antica"
            << QStringList{"Nell'archivio dell'anno 2026 mancano i dati dell'ente 2025 2024 2023"} << "2024"
            << "";
        // Year 2023 has no body row, so choosing it leads to a second offer without 2023. Year
        // 2024 is then chosen and opened.
        QTest::newRow("the chosen year is no good either")
            << "cartella" << QStringList{"2023", "2024"} << "antica"
            << QStringList{manca + " 2025 2024 2023",
                           "Nell'archivio dell'anno 2023 mancano i dati dell'ente 2025 2024"}
            << "2024"
            << "";
        // An empty choice gives up, which ends the program with the first reason and code 99.
        QTest::newRow("given up") << "cartella" << QStringList{""} << "vecchia"
                                  << QStringList{manca + " 2025 2024 2023"} << ""
                                  << "\n\rMancano i dati relativi all'anno 2026: il programma termina.99";
        // With every other year removed there is nothing to offer. No choice is shown and the
        // program ends at once.
        QTest::newRow("no other year")
            << "solo" << QStringList{} << "vecchia" << QStringList{} << ""
            << "\n\rMancano i dati relativi all'anno 2026: il programma termina.99";
    }
    void aCurrentYearThatCannotBeOpenedOffersTheOthers() {
        QFETCH(QString, guasto);
        QFETCH(QStringList, scelte);
        QFETCH(QString, digitata);
        QFETCH(QStringList, offerti);
        QFETCH(QString, aperto);
        QFETCH(QString, avviso);
        // Around the years, what is not one: a copy kept by a restore, the template, a folder without its
        // database.
        m_inst->makeYear(2024, QStringLiteral("410"), QStringLiteral("ANTICA"));
        m_inst->makeYear(2023, QStringLiteral("410"), QStringLiteral("ANTICA"));
        // Emptying Ente in 2023 leaves a year whose database has no body row to check a password
        // against.
        QVERIFY(m_inst->years().inspect(2023)->exec(QStringLiteral("DELETE FROM Ente")));
        for (const char* cartella : {"data/2022", "data/2025_copia", "data/DbInit"})
            QVERIFY(QDir().mkpath(m_inst->path(QString::fromLatin1(cartella))));
        // "tabella" keeps the 2026 folder but drops its body table. Every other case removes the
        // folder, and "solo" also removes every other year.
        if (guasto == QLatin1String("tabella")) {
            QVERIFY(m_inst->years().inspect(2026)->exec(QStringLiteral("DROP TABLE Ente")));
        } else {
            QVERIFY(QDir(m_inst->path(QStringLiteral("data/2026"))).removeRecursively());
            if (guasto == QLatin1String("solo"))
                for (const char* cartella : {"data/2025", "data/2024", "data/2023"})
                    QVERIFY(QDir(m_inst->path(QString::fromLatin1(cartella))).removeRecursively());
        }

        QStringList visti;
        m_prompts.onExec = [&](QDialog& d) {
            if (auto* m = qobject_cast<shared::TFrmMessaggio*>(&d)) {
                m_avvisi << m->TestoMessaggio() + QString::number(m->CodiceMessaggio());
                return int(shared::TFrmMessaggio::OK);
            }
            if (auto* scelta = qobject_cast<shared::TFrmSceltaAnno*>(&d)) {
                // Each offer is recorded as its reason followed by the listed years, joined by
                // blanks, to compare with the expected lines.
                QStringList offerta{scelta->LblMotivo->text()};
                for (int i = 0; i < scelta->LstAnni->count(); ++i)
                    offerta << scelta->LstAnni->item(i)->text();
                visti << offerta.join(u' ');
                // Each offer takes the next scripted choice. Once the list runs out, an empty
                // choice gives up.
                return *rispondiSceltaAnno(d, scelte.isEmpty() ? QString() : scelte.takeFirst());
            }
            // Any other dialog is the password prompt. It gets the same text every time it
            // appears, including after a second offer.
            m_app->frmGetPass->fldPass->setText(digitata);
            return int(shared::TfrmGetPass::OK);
        };
        QVERIFY(m_app->FrmMain->FormShow());
        m_app->FrmMain->FormActivate();

        QCOMPARE(visti, offerti);
        QCOMPARE(m_app->terminated(), aperto.isEmpty());
        if (aperto.isEmpty()) {
            QVERIFY2(m_avvisi.value(0).endsWith(avviso), qPrintable(m_avvisi.value(0)));
            // A wrong password ends with exit code 0, and any other ending gives 1.
            QCOMPARE(m_app->exitCode(), avviso == QLatin1String("2") ? 0 : 1);
        } else {
            QVERIFY(m_avvisi.isEmpty());
            QCOMPARE(m_app->annoAperto().year(), aperto);
            QCOMPARE(m_app->FrmMain->windowTitle(), QStringLiteral("   Comune di Alfa ") + aperto);
        }
    }

    // A current year that another program holds: the login waits as any statement does, then offers the
    // other years rather than ending.
    void aCurrentYearHeldByAnotherProgram() {
        // A second connection holds an exclusive transaction on 2026, so the login's open of that
        // year cannot go ahead.
        auto altro = m_inst->years().inspect(2026);
        QVERIFY(altro->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QString offerta;
        m_prompts.onExec = [&](QDialog& d) {
            if (auto* scelta = qobject_cast<shared::TFrmSceltaAnno*>(&d)) {
                offerta = scelta->LblMotivo->text();
                scelta->BtnApri->click(); // the most recent year is selected
                // The dialog's own result after the click is returned, as it would be without
                // scripting.
                return scelta->result();
            }
            if (qobject_cast<shared::TFrmMessaggio*>(&d))
                return int(shared::TFrmMessaggio::OK);
            m_app->frmGetPass->fldPass->setText(QStringLiteral("vecchia"));
            return int(shared::TfrmGetPass::OK);
        };
        QVERIFY(m_app->FrmMain->FormShow());
        m_app->FrmMain->FormActivate();
        // Only the start of the reason is checked: the failed open followed by the cause, the lock
        // held by another program.
        QVERIFY2(
            offerta.startsWith(QStringLiteral("L'archivio dell'anno 2026 non si apre.\nL'archivio dell'anno "
                                              "2026 è occupato da un altro programma")),
            qPrintable(offerta));
        QVERIFY(!m_app->terminated());
        QCOMPARE(m_app->annoAperto().year(), QStringLiteral("2025"));
        // The lock is released before the test ends.
        QVERIFY(altro->exec(QStringLiteral("ROLLBACK")));
    }

    void yearMenuAndInputBox() {
        login(QStringLiteral("segreta"));
        QStringList voci;
        for (QAction* a : m_app->FrmMain->anniMenu)
            voci << a->text();
        // The menu runs from two years after 2026 to two before, most recent first, whether or not
        // a year has a folder.
        QCOMPARE(voci, QStringList({"2028", "2027", "2026", "2025", "2024"}));
        // Index 3 is 2025, which has a folder and so reaches apriAnno.
        m_app->FrmMain->anniMenu[3]->trigger();
        m_app->FrmMain->anniMenu[0]->trigger(); // no folder
        // Answers for the three input-box uses, in turn: cancelled, an existing year, and text
        // that is not a year.
        m_prompts.inputAnswers = {std::nullopt, QStringLiteral("2026"), QStringLiteral("xx")};
        m_app->FrmMain->MnuAnnoDigitato->trigger(); // cancelled: nothing
        m_app->FrmMain->MnuAnnoDigitato->trigger();
        m_app->FrmMain->MnuAnnoDigitato->trigger();
        // Only 2025 and 2026 reached apriAnno. Year 2028 and "xx" were refused with the
        // missing-data message.
        QCOMPARE(m_app->aperti, QStringList({"2025", "2026"}));
        QCOMPARE(m_prompts.messages(),
                 QStringList({QStringLiteral("  Mancano i dati relativi all'anno 2028"),
                              QStringLiteral("  Mancano i dati relativi all'anno xx")}));
    }
};

QTEST_MAIN(TestFinestraPrincipale)
#include "tst_finestraprincipale.moc"
