#include "installation.h"
#include "platform/richtextview.h"
#include "priofixture.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/querygrid.h"
#include "support/environment.h"
#include "support/login.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/editor/editor.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/priorities/riordinaemergenza.h"
#include "tolvproject/priorities/riordinapriorita.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>

using tolvproject::TFrmArchivio;
using tolvproject::TolvProjectApp;

// The main program moving from one year to another while the workspace and the windows of the year are
// open: the workspace follows the year, the other windows close first (or keep the year when the user
// keeps what he typed), and no window shows one year's works under another's years.
class TestCambioAnno : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;
    QList<QMessageBox::StandardButton> m_salvataggio; // answers to the editor's question, in turn

    TFrmArchivio& ws() { return *m_app->FrmArchivio; }
    tolvproject::TFrmMain& main() { return *m_app->FrmMain; }
    tolvproject::TFrmModuloDati& dm() { return *m_app->FrmModuloDati; }

    // Every window of the year that the workspace reaches, open.
    QList<QWidget*> finestreAnno() {
        return {m_app->FrmBilancio.get(), m_app->FrmScheda.get(), m_app->FrmEditor.get(),
                m_app->FrmRiordinaPriorita.get(), m_app->FrmRiordinaEmergenza.get()};
    }
    void apriFinestreAnno() {
        ws().MnuArticolazioneFinanziaria->trigger();
        m_prompts.questionAnswers = {true};
        ws().MnuRiordinaEmergenza->trigger();
        ws().MnuRiordinaPriorita->trigger();
        // A double click on a work, then on the report of its category.
        ws().ProgettiChangeAllSettore();
        doppioClic(*ws().DBGridSubSettore,
                   ws().DBGridSubSettore->visualRect(ws().DBGridSubSettore->model()->index(0, 0)));
        QTreeWidget* albero = ws().TreeViewArchivio;
        QTreeWidgetItem* categoria = albero->topLevelItem(5)->child(1); // Edilizia scolastica
        albero->scrollToItem(categoria);
        doppioClic(*albero, albero->visualItemRect(categoria));
        for (QWidget* w : finestreAnno())
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    }
    // The year through one of the four ways of choosing it.
    void scegli(const QString& via, const QString& anno) {
        auto voce = [&anno](const QList<QAction*>& voci) {
            for (QAction* a : voci)
                if (a->text().remove(u'&') == anno)
                    return a;
            return static_cast<QAction*>(nullptr);
        };
        if (via == QLatin1String("workspace item")) {
            voce(ws().VoceAnno)->trigger();
        } else if (via == QLatin1String("workspace box")) {
            m_prompts.inputAnswers = {anno};
            ws().MnuApriProgrammaAnnoInput->trigger();
        } else if (via == QLatin1String("main item")) {
            voce(main().anniMenu)->trigger();
        } else {
            m_prompts.inputAnswers = {anno};
            main().MnuAnnoDigitato->trigger();
        }
    }

    // A user's double click: press, release, then the second press that the system reports as a
    // double click, and its release.
    static void doppioClic(QAbstractItemView& vista, const QRect& riga) {
        QWidget* v = vista.viewport();
        QTest::mousePress(v, Qt::LeftButton, {}, riga.center());
        QTest::mouseRelease(v, Qt::LeftButton, {}, riga.center());
        QTest::mouseDClick(v, Qt::LeftButton, {}, riga.center());
        QTest::mouseRelease(v, Qt::LeftButton, {}, riga.center());
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_inst = std::make_unique<TestInstallation>();
        m_inst->writeIni(QStringLiteral("001"), QStringLiteral("Alfa"), QStringLiteral("Comune"));
        m_inst->makeYear(2026, QStringLiteral("001"), QStringLiteral("SEGRETA"));
        m_inst->makeYear(2025, QStringLiteral("001"), QStringLiteral("SEGRETA"));
        priofixture::inserisci(*m_inst->years().inspect(2026),
                               QStringLiteral("A 6 33 1 1 1; B 4 19 2 1 1; C 6 33 3 2 2"));
        priofixture::inserisci(*m_inst->years().inspect(2025), QStringLiteral("Vecchia 10 74 1 1 1"));
        m_prompts = ScriptedPrompts();
        m_salvataggio.clear();
        m_app =
            std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_inst->root(), QDate(2026, 6, 1)));
        m_prompts.onExec = [this](QDialog& d) {
            if (const std::optional<int> login = rispondiLogin(d, QStringLiteral("segreta")))
                return *login;
            if (d.objectName() == u"DomandaSalvataggio" && !m_salvataggio.isEmpty())
                return int(m_salvataggio.takeFirst());
            return int(QDialog::Rejected);
        };
        QVERIFY(main().FormShow());
        main().FormActivate();
        QVERIFY(!m_app->terminated());
        scegli(QStringLiteral("main item"), QStringLiteral("2026"));
        QVERIFY(ws().isVisible());
    }
    void cleanup() {
        for (QWidget* w : finestreAnno())
            w->hide();
        m_app.reset();
    }

    // Whichever way the year is chosen, the workspace stays and shows it, the main window names it, and
    // the windows of the year left are closed; the budget window opened again is the new year's.
    void theWorkspaceFollowsAndTheYearsWindowsClose_data() {
        QTest::addColumn<QString>("via");
        for (const char* via : {"workspace item", "workspace box", "main item", "main box"})
            QTest::newRow(via) << QString::fromLatin1(via);
    }
    void theWorkspaceFollowsAndTheYearsWindowsClose() {
        QFETCH(QString, via);
        apriFinestreAnno();
        scegli(via, QStringLiteral("2025"));

        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2025"));
        QVERIFY(ws().isVisible());
        QCOMPARE(ws().windowTitle(), QStringLiteral("Tolv anno 2025 - Archivio"));
        // The list of the node selected, or the whole list, of the new year.
        const QString header = ws().LblHeaderProgetti->text();
        QVERIFY2(header.startsWith(QStringLiteral("TOLV anno 2025 - ")) &&
                     header.endsWith(QStringLiteral(" - Progetti n. %1").arg(dm().QrProgetti.rowCount())),
                 qPrintable(header));
        QCOMPARE(dm().QrProgetti.rowCount(), via.startsWith(u"main") ? 1 : 0);
        QCOMPARE(main().LblAnno->text(), QStringLiteral("anno 2025"));
        for (QWidget* w : finestreAnno())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));

        ws().MnuArticolazioneFinanziaria->trigger();
        tolvproject::TFrmBilancio& bilancio = *m_app->FrmBilancio;
        QCOMPARE(bilancio.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("importo anno 2025"));
        QCOMPARE(bilancio.LblImpegno[2]->text(), QStringLiteral("importo anno 2027"));
        QCOMPARE(bilancio.CmbAnno->itemText(0), QStringLiteral("2025"));
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("Vecchia"));
    }

    // A text that was typed and not saved: "Annulla" keeps the editor, and the year, as they were; "No"
    // lets the year change.
    void aWindowThatKeepsItsWorkKeepsTheYear() {
        apriFinestreAnno();
        m_app->FrmEditor->TXTextControl1->insertPlainText(QStringLiteral("Scuole"));
        m_salvataggio = {QMessageBox::Cancel};
        scegli(QStringLiteral("workspace item"), QStringLiteral("2025"));
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2026"));
        QCOMPARE(m_app->annoAperto().year(), QStringLiteral("2026"));
        QVERIFY(m_app->FrmEditor->isVisible());
        QCOMPARE(ws().windowTitle(), QStringLiteral("Tolv anno 2026 - Archivio"));
        QCOMPARE(dm().QrProgetti.rowCount(), 2); // the category of the text, A and C

        m_salvataggio = {QMessageBox::No};
        scegli(QStringLiteral("main item"), QStringLiteral("2025"));
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2025"));
        QVERIFY(!m_app->FrmEditor->isVisible());
        QVERIFY(ws().isVisible());
    }

    // Starting another program closes the year, and first its windows, each asking about what was typed:
    // "Annulla" keeps the year open and starts nothing.
    void anotherProgramClosesTheYearsWindowsFirst() {
        apriFinestreAnno();
        m_app->FrmEditor->TXTextControl1->insertPlainText(QStringLiteral("Scuole"));
        m_salvataggio = {QMessageBox::Cancel};
        main().MnuCartografia1->trigger();
        QVERIFY(m_app->annoAperto().isOpen());
        QVERIFY(m_app->FrmEditor->isVisible());

        m_salvataggio = {QMessageBox::No};
        main().MnuCartografia1->trigger();
        QVERIFY(!m_app->annoAperto().isOpen());
        QVERIFY(!dm().QrProgetti.isOpen());
        for (QWidget* w : finestreAnno())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // A year whose database cannot be read: the reason is shown and the workspace is back on the year it
    // showed, with its works.
    void aYearThatDoesNotOpenLeavesTheOneBefore() {
        QVERIFY(QDir().mkpath(m_inst->path(QStringLiteral("data/2024"))));
        QFile guasto(m_inst->path(QStringLiteral("data/2024/tolv.sqlite")));
        QVERIFY(guasto.open(QIODevice::WriteOnly));
        guasto.write(QByteArray(4096, 'x'));
        guasto.close();
        scegli(QStringLiteral("workspace item"), QStringLiteral("2024"));
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2026"));
        QVERIFY(ws().isVisible());
        QCOMPARE(ws().windowTitle(), QStringLiteral("Tolv anno 2026 - Archivio"));
        QCOMPARE(dm().QrProgetti.rowCount(), 3);
        QCOMPARE(main().LblAnno->text(), QStringLiteral("anno 2026"));
    }
};

QTEST_MAIN(TestCambioAnno)
#include "tst_cambioanno.moc"
