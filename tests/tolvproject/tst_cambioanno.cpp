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
#include "tolvproject/backup/backupmenu.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/editor/editor.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/priorities/riordinaemergenza.h"
#include "tolvproject/priorities/riordinapriorita.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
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
    QList<QMessageBox::StandardButton> m_salvataggio; // answers to the save question, in turn
    bool m_escape = false;                            // the save question answered with the Escape key
    QList<int> m_domande;                             // answers to the message form's questions, in turn

    TFrmArchivio& ws() { return *m_app->FrmArchivio; }
    tolvproject::TFrmMain& main() { return *m_app->FrmMain; }
    tolvproject::TFrmModuloDati& dm() { return *m_app->FrmModuloDati; }

    // Every window of the year that the workspace reaches, open.
    QList<QWidget*> finestreAnno() {
        return {m_app->FrmBilancio.get(), m_app->FrmScheda.get(), m_app->FrmEditor.get(),
                m_app->FrmRiordinaPriorita.get(), m_app->FrmRiordinaEmergenza.get()};
    }
    void apriFinestreAnno() {
        apri(QStringLiteral("budget"));
        apri(QStringLiteral("emergency"));
        ws().MnuRiordinaPriorita->trigger();
        apri(QStringLiteral("card"));
        apri(QStringLiteral("editor"));
        for (QWidget* w : finestreAnno())
            QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    }
    // One window of the year, open.
    void apri(const QString& nome) {
        if (nome == u"budget") {
            ws().MnuArticolazioneFinanziaria->trigger();
        } else if (nome == u"emergency") {
            m_prompts.questionAnswers = {true};
            ws().MnuRiordinaEmergenza->trigger();
        } else if (nome == u"card") {
            ws().ProgettiChangeAllSettore();
            doppioClic(*ws().DBGridSubSettore,
                       ws().DBGridSubSettore->visualRect(ws().DBGridSubSettore->model()->index(0, 0)));
        } else {
            QTreeWidget* albero = ws().TreeViewArchivio;
            QTreeWidgetItem* categoria = albero->topLevelItem(5)->child(1); // Edilizia scolastica
            albero->scrollToItem(categoria);
            doppioClic(*albero, albero->visualItemRect(categoria));
        }
        QVERIFY2(finestra(nome)->isVisible(), qPrintable(nome));
    }
    QWidget* finestra(const QString& nome) {
        return nome == u"budget"      ? static_cast<QWidget*>(m_app->FrmBilancio.get())
               : nome == u"emergency" ? static_cast<QWidget*>(m_app->FrmRiordinaEmergenza.get())
               : nome == u"card"      ? static_cast<QWidget*>(m_app->FrmScheda.get())
                                      : static_cast<QWidget*>(m_app->FrmEditor.get());
    }
    // What the clerk types into a window, with real keys; and what the window shows of it.
    void digita(const QString& nome) {
        if (nome == u"budget") {
            QLineEdit* impegno = m_app->FrmBilancio->EdtImpegno[0];
            impegno->setFocus();
            QTest::keyClicks(impegno, QStringLiteral("5"));
        } else if (nome == u"emergency") {
            QTableView* griglia = m_app->FrmRiordinaEmergenza->DBGrid1;
            griglia->setFocus();
            griglia->setCurrentIndex(griglia->model()->index(0, 0));
            QTest::keyClicks(griglia, QStringLiteral("3")); // any key starts editing the cell
            QWidget* casella = nullptr;
            for (QWidget* w : griglia->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->isVisible())
                    casella = w;
            QVERIFY(casella);
            QTest::keyClick(casella, Qt::Key_Return);
            QTRY_VERIFY(m_app->FrmRiordinaEmergenza->QGen
                            .updatesPending()); // the cell is written once the key is done
        } else if (nome == u"card") {
            QPlainTextEdit* nome = m_app->FrmScheda->MemoDenominazione;
            nome->setFocus();
            QTest::keyClick(nome, Qt::Key_End);
            QTest::keyClicks(nome, QStringLiteral(" bis"));
        } else {
            QTest::keyClicks(m_app->FrmEditor->TXTextControl1, QStringLiteral("Scuole"));
        }
    }
    QString digitato(const QString& nome) {
        if (nome == u"budget")
            return m_app->FrmBilancio->EdtImpegno[0]->text();
        if (nome == u"emergency")
            return m_app->FrmRiordinaEmergenza->QGen.asString(u"PrioGen");
        if (nome == u"card")
            return m_app->FrmScheda->MemoDenominazione->toPlainText();
        return m_app->FrmEditor->Documento.document()->toPlainText();
    }
    // The works as stored, their names, priorities and commitments.
    QString archivio() {
        return m_inst->years()
            .inspect(2026)
            ->scalar(QStringLiteral("SELECT GROUP_CONCAT(Denominazione || ':' || PrioGen || ':' || "
                                    "IFNULL(Impegno_Spesa_Anno1, '-'), ' ') FROM Progetti"))
            .toString();
    }
    // A program beside this one that Collegamenti can start.
    void programmaEseguibile(const QString& nome) {
        QFile file(m_inst->path(nome));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nexit 0\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // One of the program's steps that close the year's windows.
    bool passo(const QString& passo) {
        if (passo == u"workspace year" || passo == u"main year") {
            scegli(passo == u"main year" ? QStringLiteral("main item") : QStringLiteral("workspace item"),
                   QStringLiteral("2025"));
            return dm().AnnoArchivio == u"2025";
        }
        if (passo == u"Collegamenti") {
            programmaEseguibile(QStringLiteral("MappaProject"));
            main().MnuCartografia1->trigger();
            return !m_app->annoAperto().isOpen();
        }
        if (passo == u"restore")
            return tolvproject::TBackupArchivio::RipristinaAnno(
                *m_app, &main(), m_inst->path(QStringLiteral("BackUp/c001tolv2026.zip")),
                QStringLiteral("2026"), false);
        QTest::mouseClick(ws().BtnChiudi, Qt::LeftButton);
        return !ws().isVisible();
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
        m_escape = false;
        m_domande.clear();
        m_app =
            std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_inst->root(), QDate(2026, 6, 1)));
        m_prompts.onExec = [this](QDialog& d) {
            if (const std::optional<int> login = rispondiLogin(d, QStringLiteral("segreta")))
                return *login;
            if (d.objectName() == u"DomandaSalvataggio" && m_escape) {
                d.show();
                QTest::keyClick(&d, Qt::Key_Escape);
                return d.result();
            }
            if (d.objectName() == u"DomandaSalvataggio" && !m_salvataggio.isEmpty())
                return int(m_salvataggio.takeFirst());
            if (qobject_cast<shared::TFrmMessaggio*>(&d) && !m_domande.isEmpty())
                return m_domande.takeFirst();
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
        programmaEseguibile(QStringLiteral("MappaProject"));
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

    // Wherever the program closes the year's windows (another year, Collegamenti, a restore, leaving the
    // workspace), a window with what the clerk typed asks Sì, No or Annulla: Escape is Annulla, and the
    // year, the window and the text typed stay, nothing written.
    void escapeKeepsTheYearTheWindowAndTheText_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("step");
        for (const char* finestra : {"card", "budget", "editor", "emergency"})
            for (const char* passo :
                 {"workspace year", "main year", "Collegamenti", "restore", "workspace Chiudi"})
                QTest::addRow("%s, %s", finestra, passo)
                    << QString::fromLatin1(finestra) << QString::fromLatin1(passo);
    }
    void escapeKeepsTheYearTheWindowAndTheText() {
        QFETCH(QString, window);
        QFETCH(QString, step);
        const QString prima = archivio();
        apri(window);
        digita(window);
        const QString testo = digitato(window);
        QVERIFY(!testo.isEmpty());
        m_escape = true;
        QVERIFY(!passo(step));
        QVERIFY(std::any_of(m_prompts.shown.cbegin(), m_prompts.shown.cend(),
                            [](const ScriptedPrompts::Shown& s) { return s.text == u"DomandaSalvataggio"; }));
        QVERIFY(m_app->annoAperto().isOpen());
        QCOMPARE(m_app->annoAperto().year(), QStringLiteral("2026"));
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2026"));
        QVERIFY(finestra(window)->isVisible());
        QVERIFY(ws().isVisible());
        QCOMPARE(digitato(window), testo);
        QCOMPARE(archivio(), prima);
        QVERIFY(!QFile::exists(m_inst->path(QStringLiteral("data/2026/Testo/Rel33.RTF"))));
    }

    // The budget window asks before the year's windows close: Sì saves through its check of the
    // commitments against the cost (refused, the window and the year stay), No drops what was typed.
    void theBudgetWindowAsksBeforeItCloses_data() {
        QTest::addColumn<QString>("impegno");
        QTest::addColumn<QMessageBox::StandardButton>("risposta");
        QTest::addColumn<bool>("cambiato");
        QTest::addColumn<QString>("scritto");
        QTest::newRow("Sì, the cost") << "1000" << QMessageBox::Yes << true << "1000";
        QTest::newRow("Sì, not the cost") << "5" << QMessageBox::Yes << false << "-";
        QTest::newRow("No") << "1000" << QMessageBox::No << true << "-";
    }
    void theBudgetWindowAsksBeforeItCloses() {
        QFETCH(QString, impegno);
        QFETCH(QMessageBox::StandardButton, risposta);
        QFETCH(bool, cambiato);
        QFETCH(QString, scritto);
        apri(QStringLiteral("budget"));
        tolvproject::TFrmBilancio& bilancio = *m_app->FrmBilancio;
        const QString opera = dm().QrProgetti.asString(u"Denominazione");
        bilancio.EdtImpegno[0]->setFocus();
        QTest::keyClicks(bilancio.EdtImpegno[0], impegno);
        m_salvataggio = {risposta};
        scegli(QStringLiteral("main item"), QStringLiteral("2025"));

        QVERIFY(m_salvataggio.isEmpty());
        QCOMPARE(m_app->annoAperto().year(), cambiato ? QStringLiteral("2025") : QStringLiteral("2026"));
        QCOMPARE(bilancio.isVisible(), !cambiato);
        QCOMPARE(m_inst->years()
                     .inspect(2026)
                     ->scalar(QStringLiteral("SELECT IFNULL(Impegno_Spesa_Anno1, '-') FROM Progetti WHERE "
                                             "Denominazione = :n"),
                              {{QStringLiteral("n"), opera}})
                     .toString(),
                 scritto);
        // Kept, the window opens again on the year: nothing is left pending behind it.
        if (!cambiato) {
            QVERIFY(!dm().QrProgetti.updatesPending());
            bilancio.close();
            ws().MnuArticolazioneFinanziaria->trigger();
            QVERIFY(bilancio.isVisible());
        }
    }

    // Leaving the workspace closes the card first, asking: "No" drops the typed name and both go.
    void leavingTheWorkspaceClosesTheCardFirst() {
        const QString prima = archivio();
        apri(QStringLiteral("card"));
        digita(QStringLiteral("card"));
        m_salvataggio = {QMessageBox::No};
        QTest::mouseClick(ws().BtnChiudi, Qt::LeftButton);
        QVERIFY(m_salvataggio.isEmpty());
        QVERIFY(!m_app->FrmScheda->isVisible());
        QVERIFY(!ws().isVisible());
        QCOMPARE(archivio(), prima);
    }

    // "No" to dropping what the list holds, on a click in the tree: the tree goes back to the node whose
    // list is shown.
    void theTreeStaysOnTheListShownWhenTheEditsAreKept() {
        QTreeWidget* albero = ws().TreeViewArchivio;
        ws().selezionaNodo(0); // "Relazione generale": all the works
        QTreeWidgetItem* primo = albero->currentItem();
        const QString intestazione = ws().LblHeaderProgetti->text();
        QVERIFY(dm().QrProgetti.edit() &&
                dm().QrProgetti.setValue(u"Denominazione", QStringLiteral("Nuovo")) &&
                dm().QrProgetti.post());
        QTreeWidgetItem* altro = albero->topLevelItem(5)->child(1);
        albero->scrollToItem(altro);
        m_domande = {shared::TFrmMessaggio::No};
        QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, albero->visualItemRect(altro).center());
        QVERIFY(m_domande.isEmpty());
        QTRY_COMPARE(albero->currentItem(), primo);
        QVERIFY(albero->selectedItems() == QList<QTreeWidgetItem*>{primo});
        QCOMPARE(ws().LblHeaderProgetti->text(), intestazione);
        QVERIFY(dm().QrProgetti.updatesPending());
    }

    // A year whose database opens but whose workspace tables cannot be read (its zones are gone) is not
    // open either, whichever window chose it: one message, and the year before is back with its works.
    void aYearWhoseWorkspaceStepsFailLeavesTheOneBefore_data() {
        QTest::addColumn<QString>("via");
        for (const char* via : {"workspace item", "main item"})
            QTest::newRow(via) << QString::fromLatin1(via);
    }
    void aYearWhoseWorkspaceStepsFailLeavesTheOneBefore() {
        QFETCH(QString, via);
        m_inst->makeYear(2024, QStringLiteral("001"), QStringLiteral("SEGRETA"));
        priofixture::inserisci(*m_inst->years().inspect(2024), QStringLiteral("Nuova 6 33 1 1 1"));
        QVERIFY(m_inst->years().inspect(2024)->exec(QStringLiteral("DROP TABLE Zone")));
        expectSqlFault(QStringLiteral("no such table: Zone"));
        scegli(via, QStringLiteral("2024"));
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_app->annoAperto().year(), QStringLiteral("2026"));
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2026"));
        QVERIFY(ws().isVisible());
        QCOMPARE(ws().windowTitle(), QStringLiteral("Tolv anno 2026 - Archivio"));
        QVERIFY(ws().LblHeaderProgetti->text().startsWith(QStringLiteral("TOLV anno 2026")));
        QCOMPARE(dm().QrProgetti.rowCount(), 3);
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("A"));
        QCOMPARE(main().LblAnno->text(), QStringLiteral("anno 2026"));
    }

    // A year whose steps after the database fail (its budget table is gone) does not count as open.
    void aYearWhoseStepsFailIsNotOpen() {
        m_inst->makeYear(2024, QStringLiteral("001"), QStringLiteral("SEGRETA"));
        QVERIFY(m_inst->years().inspect(2024)->exec(QStringLiteral("DROP TABLE Bilancio")));
        programmaEseguibile(QStringLiteral("TolvSchedeProject"));
        main().MnuSchedeosservatorio1->trigger();
        QVERIFY(!m_app->annoAperto().isOpen()); // the year closes
        expectSqlFault(QStringLiteral("no such table: Bilancio"));
        scegli(QStringLiteral("main item"), QStringLiteral("2024"));
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(!m_app->annoAperto().isOpen());
        QVERIFY(!ws().isVisible());
    }
};

QTEST_MAIN(TestCambioAnno)
#include "tst_cambioanno.moc"
