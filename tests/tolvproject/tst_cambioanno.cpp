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
#include <QCheckBox>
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
#include <QToolBar>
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
    // Answers to the save question by the window that asks it (QMessageBox::Escape: the Escape key),
    // and the windows that asked, in turn.
    QHash<QString, QMessageBox::StandardButton> m_perFinestra;
    QStringList m_chieste;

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
    // Work A complete, whose cost of 2,380 its own funding makes: the card can save it.
    void operaACompleta() {
        QVERIFY(m_inst->years().inspect(2026)->exec(
            QStringLiteral("UPDATE Progetti SET TipoProgetto = 1, LivelloProgetto = 1, FinProprio = 'si', "
                           "SpesaProprio = 2380, CostoProgetto = 2380 WHERE Denominazione = 'A'")));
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
        if (passo == u"main Fine" || passo == u"main close box") {
            if (passo == u"main Fine")
                main().MnuFine->trigger();
            else
                main().close(); // as the close box does
            return m_app->terminated();
        }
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

    // Commitments typed in the budget window on work A and not saved, and the card on the same list:
    // opened from the workspace's grid, or in full (from the report text of a category, before the budget
    // window, which reads the list again).
    void bilancioDigitatoESchedaAperta(bool completa) {
        operaACompleta();
        if (completa) {
            apri(QStringLiteral("editor"));
            m_app->FrmEditor->MnuMostraProgetti->trigger();
            QVERIFY(m_app->FrmScheda->isVisible());
        }
        apri(QStringLiteral("budget"));
        QLineEdit* impegno = m_app->FrmBilancio->EdtImpegno[0];
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("A"));
        QTest::mouseClick(impegno, Qt::LeftButton);
        QTest::keyClicks(impegno, QStringLiteral("2380"));
        if (completa) {
            m_app->FrmScheda->activateWindow();
        } else {
            QTableView* griglia = ws().DBGridSubSettore;
            doppioClic(*griglia, griglia->visualRect(griglia->model()->index(0, 0)));
        }
        QVERIFY(QTest::qWaitForWindowActive(m_app->FrmScheda.get()));
    }
    // The budget's commitments on A, still pending in the list after what the card did, with the budget
    // window, and not written.
    void ilBilancioTieneIlSuo() {
        tolvproject::TFrmBilancio& bilancio = *m_app->FrmBilancio;
        QVERIFY(bilancio.isVisible());
        QVERIFY(dm().QrProgetti.updatesPending(bilancio.parte()));
        const data::Query& lista = dm().QrProgetti;
        int riga = 0;
        while (riga < lista.rowCount() && !lista.valueAt(riga, u"Denominazione").toString().startsWith(u'A'))
            ++riga;
        QCOMPARE(lista.valueAt(riga, u"Impegno_Spesa_Anno1").toDouble(), 2380.0);
        QVERIFY(m_inst->years()
                    .inspect(2026)
                    ->scalar(QStringLiteral("SELECT Impegno_Spesa_Anno1 FROM Progetti WHERE Denominazione "
                                            "LIKE 'A%'"))
                    .isNull());
    }
    static void premi(QToolBar* barra, QAction* azione) {
        QTest::mouseClick(barra->widgetForAction(azione), Qt::LeftButton);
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
        m_perFinestra.clear();
        m_chieste.clear();
        m_app =
            std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_inst->root(), QDate(2026, 6, 1)));
        m_prompts.onExec = [this](QDialog& d) {
            if (const std::optional<int> login = rispondiLogin(d, QStringLiteral("segreta")))
                return *login;
            const QString chiede = d.parentWidget() ? d.parentWidget()->window()->objectName() : QString();
            if (d.objectName() == u"DomandaSalvataggio")
                m_chieste << chiede;
            if (d.objectName() == u"DomandaSalvataggio" && m_perFinestra.contains(chiede)) {
                auto& box = static_cast<QMessageBox&>(d);
                d.show();
                if (m_perFinestra.value(chiede) == QMessageBox::Escape)
                    QTest::keyClick(&d, Qt::Key_Escape);
                else
                    QTest::mouseClick(box.button(m_perFinestra.value(chiede)), Qt::LeftButton);
                return d.result();
            }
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
    // workspace, ending the program), a window with what the clerk typed asks Sì, No or Annulla: Escape is
    // Annulla, and the program, the year, the window and the text typed stay, nothing written (not even
    // the year that "Fine" remembers for the next start).
    void escapeKeepsTheYearTheWindowAndTheText_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("step");
        for (const char* finestra : {"card", "budget", "editor", "emergency"})
            for (const char* passo : {"workspace year", "main year", "Collegamenti", "restore",
                                      "workspace Chiudi", "main Fine", "main close box"})
                QTest::addRow("%s, %s", finestra, passo)
                    << QString::fromLatin1(finestra) << QString::fromLatin1(passo);
    }
    void escapeKeepsTheYearTheWindowAndTheText() {
        QFETCH(QString, window);
        QFETCH(QString, step);
        const QString prima = archivio();
        const QByteArray impostazioni = m_inst->ini();
        apri(window);
        digita(window);
        const QString testo = digitato(window);
        QVERIFY(!testo.isEmpty());
        m_escape = true;
        QVERIFY(!passo(step));
        QVERIFY(!m_app->terminated());
        QCOMPARE(m_inst->ini(), impostazioni);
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

    // "Fine" ends the program once every window of the year has been asked about what was typed in it,
    // and only then remembers the open year for the next start. Nothing typed: nothing is asked. Sì saves
    // each window's work through its own check: the card's name, the budget's commitments only at the cost;
    // a save refused keeps the program, its windows and what was typed.
    void fineAsksEveryWindowBeforeTheProgramEnds_data() {
        QTest::addColumn<QString>("impegno"); // typed in the budget window, with the card's name
        QTest::addColumn<bool>("termina");
        QTest::addColumn<QString>("memorizzato"); // name: first commitment
        QTest::newRow("nothing typed") << "" << true << "A:-";
        QTest::newRow("Sì to both") << "2380" << true << "A bis:2380";
        QTest::newRow("Sì to both, commitments not at the cost") << "5" << false << "A bis:-";
    }
    void fineAsksEveryWindowBeforeTheProgramEnds() {
        QFETCH(QString, impegno);
        QFETCH(bool, termina);
        QFETCH(QString, memorizzato);
        operaACompleta();
        apri(QStringLiteral("budget"));
        tolvproject::TFrmBilancio& bilancio = *m_app->FrmBilancio;
        if (!impegno.isEmpty()) {
            QTest::mouseClick(bilancio.EdtImpegno[0], Qt::LeftButton);
            QTest::keyClicks(bilancio.EdtImpegno[0], impegno);
        }
        QTableView* griglia = ws().DBGridSubSettore;
        doppioClic(*griglia, griglia->visualRect(griglia->model()->index(0, 0)));
        QVERIFY(m_app->FrmScheda->isVisible());
        if (!impegno.isEmpty())
            digita(QStringLiteral("card"));
        m_perFinestra = {{QStringLiteral("FrmScheda"), QMessageBox::Yes},
                         {QStringLiteral("FrmBilancio"), QMessageBox::Yes}};
        m_inst->writeIni(QStringLiteral("001"), QStringLiteral("Alfa"), QStringLiteral("Comune"));
        const QByteArray impostazioni = m_inst->ini();

        main().MnuFine->trigger();

        m_chieste.sort();
        QCOMPARE(m_chieste, impegno.isEmpty() ? QStringList() : (QStringList{"FrmBilancio", "FrmScheda"}));
        QCOMPARE(m_app->terminated(), termina);
        QCOMPARE(m_inst->ini().contains("Datanno=2026"), termina);
        if (!termina)
            QCOMPARE(m_inst->ini(), impostazioni);
        QCOMPARE(
            m_inst->years()
                .inspect(2026)
                ->scalar(QStringLiteral("SELECT Denominazione || ':' || IFNULL(Impegno_Spesa_Anno1, '-') "
                                        "FROM Progetti WHERE Id_Progetto = (SELECT MIN(Id_Progetto) FROM "
                                        "Progetti)"))
                .toString()
                .replace(QStringLiteral(".0"), QString()),
            memorizzato);
        QCOMPARE(bilancio.isVisible(), !termina); // refused by its check
    }

    // A new work started on the card and left without a name: the card closed with No removes it, and
    // the list shows the table again without dropping what the budget window typed on it.
    void aNamelessWorkGivenUpLeavesTheBudgetsWork() {
        bilancioDigitatoESchedaAperta(true);
        tolvproject::TFrmScheda& scheda = *m_app->FrmScheda;
        const int prima =
            m_inst->years().inspect(2026)->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti")).toInt();
        premi(scheda.ToolBar1, scheda.TlbNuovo);
        QVERIFY(scheda.NuovoInCorso);
        QCOMPARE(
            m_inst->years().inspect(2026)->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti")).toInt(),
            prima + 1);
        m_prompts.questionAnswers = {false};
        premi(scheda.ToolBar1, scheda.TlbChiudi);
        QVERIFY(!scheda.isVisible());
        QCOMPARE(m_prompts.messages(), QStringList());
        QCOMPARE(
            m_inst->years().inspect(2026)->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti")).toInt(),
            prima);
        QCOMPARE(dm().QrProgetti.rowCount(), prima);
        ilBilancioTieneIlSuo();
    }

    // The final commit of the card's save refused by the database (another program reading the year):
    // the reason is told, the card keeps its typed name to be saved again, and the list keeps the budget
    // window's typed commitments.
    void aRefusedCommitKeepsBothWindowsWork() {
        bilancioDigitatoESchedaAperta(false);
        tolvproject::TFrmScheda& scheda = *m_app->FrmScheda;
        digita(QStringLiteral("card"));
        m_app->annoAperto().connection()->setBusyTimeout(20);
        {
            auto lettore = m_inst->years().inspect(2026);
            QVERIFY(lettore->exec(QStringLiteral("BEGIN")));
            QVERIFY(lettore->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti")).toInt() > 0);
            m_prompts.questionAnswers = {true};
            premi(scheda.ToolBar1, scheda.TlbChiudi); // "Sì": the save, flags and all
            QVERIFY(lettore->exec(QStringLiteral("ROLLBACK")));
        }
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY2(m_prompts.messages().first().startsWith(QStringLiteral("Salvataggio non riuscito")),
                 qPrintable(m_prompts.messages().first()));
        QVERIFY(scheda.isVisible());
        QCOMPARE(scheda.MemoDenominazione->toPlainText(), QStringLiteral("A bis"));
        QCOMPARE(m_inst->years()
                     .inspect(2026)
                     ->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE "
                                             "Denominazione = 'A'"))
                     .toInt(),
                 1);
        m_prompts.questionAnswers = {true};
        premi(scheda.ToolBar1, scheda.TlbChiudi);
        QVERIFY(!scheda.isVisible());
        QCOMPARE(m_prompts.messages().size(), 1);
        ilBilancioTieneIlSuo();
        QCOMPARE(m_inst->years()
                     .inspect(2026)
                     ->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE "
                                             "Denominazione = 'A bis'"))
                     .toInt(),
                 1);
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
        // Refused, the typed commitment waits in the window for the clerk to correct; closing asks again,
        // "No" drops it, and the window opens again on the year with nothing pending behind it.
        if (!cambiato) {
            QVERIFY(dm().QrProgetti.updatesPending());
            m_salvataggio = {QMessageBox::No};
            bilancio.close();
            QVERIFY(m_salvataggio.isEmpty());
            QVERIFY(!bilancio.isVisible());
            QVERIFY(!dm().QrProgetti.updatesPending());
            ws().MnuArticolazioneFinanziaria->trigger();
            QVERIFY(bilancio.isVisible());
        }
    }

    // Every window with typed work is asked before any acts: "No" on the card, then Escape on the editor
    // keeps the year, both windows and what was typed in each.
    void annullaAtTheLastQuestionKeepsEveryWindow() {
        const QString prima = archivio();
        apri(QStringLiteral("editor"));
        digita(QStringLiteral("editor"));
        apri(QStringLiteral("card"));
        digita(QStringLiteral("card"));
        const QString nome = digitato(QStringLiteral("card"));
        const QString testo = digitato(QStringLiteral("editor"));
        m_perFinestra = {{QStringLiteral("FrmScheda"), QMessageBox::No},
                         {QStringLiteral("FrmEditor"), QMessageBox::Escape}};
        scegli(QStringLiteral("main item"), QStringLiteral("2025"));

        m_chieste.sort();
        QCOMPARE(m_chieste, (QStringList{"FrmEditor", "FrmScheda"}));
        QCOMPARE(m_app->annoAperto().year(), QStringLiteral("2026"));
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2026"));
        QVERIFY(m_app->FrmScheda->isVisible());
        QVERIFY(m_app->FrmEditor->isVisible());
        QCOMPARE(digitato(QStringLiteral("card")), nome);
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), nome); // still to be saved
        QCOMPARE(digitato(QStringLiteral("editor")), testo);
        QCOMPARE(archivio(), prima);
        QVERIFY(!QFile::exists(m_inst->path(QStringLiteral("data/2026/Testo/Rel33.RTF"))));
    }

    // The card and the budget window on one work of the list they share, each with typed work: a change
    // of year asks each about its own. The card saves only its name, the budget only its commitments and
    // only through its check against the cost; "No" drops only the work of the window that said it.
    void twoWindowsOnOneListAreAskedEachAboutItsOwn_data() {
        QTest::addColumn<QStringList>("impegni"); // typed in the first two years' boxes
        QTest::addColumn<QMessageBox::StandardButton>("scheda");
        QTest::addColumn<QMessageBox::StandardButton>("bilancio");
        QTest::addColumn<QString>("memorizzato"); // name: commitment 1, commitment 2
        QTest::addColumn<bool>("cambiato");
        QTest::newRow("Sì to both, commitments above the cost")
            << QStringList{"100", "2380"} << QMessageBox::Yes << QMessageBox::Yes << "A bis:-,-" << false;
        QTest::newRow("No to the card, Sì to commitments at the cost")
            << QStringList{"", "2380"} << QMessageBox::No << QMessageBox::Yes << "A:-,2380" << true;
        QTest::newRow("Sì to the card, No to the budget")
            << QStringList{"100", "2380"} << QMessageBox::Yes << QMessageBox::No << "A bis:-,-" << true;
    }
    void twoWindowsOnOneListAreAskedEachAboutItsOwn() {
        QFETCH(QStringList, impegni);
        QFETCH(QMessageBox::StandardButton, scheda);
        QFETCH(QMessageBox::StandardButton, bilancio);
        QFETCH(QString, memorizzato);
        QFETCH(bool, cambiato);
        operaACompleta();
        apri(QStringLiteral("budget"));
        tolvproject::TFrmBilancio& finestraBilancio = *m_app->FrmBilancio;
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("A"));
        for (int a = 0; a < 2; ++a) {
            if (impegni[a].isEmpty())
                continue;
            QTest::mouseClick(finestraBilancio.EdtImpegno[a], Qt::LeftButton);
            QTest::keyClicks(finestraBilancio.EdtImpegno[a], impegni[a]);
        }
        // The card, from the workspace's grid, on the same work of the same list; its name typed.
        QTableView* griglia = ws().DBGridSubSettore;
        doppioClic(*griglia, griglia->visualRect(griglia->model()->index(0, 0)));
        QVERIFY(m_app->FrmScheda->isVisible());
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("A"));
        digita(QStringLiteral("card"));

        m_perFinestra = {{QStringLiteral("FrmScheda"), scheda}, {QStringLiteral("FrmBilancio"), bilancio}};
        scegli(QStringLiteral("main item"), QStringLiteral("2025"));

        m_chieste.sort();
        QCOMPARE(m_chieste, (QStringList{"FrmBilancio", "FrmScheda"}));
        const QString operaA =
            m_inst->years()
                .inspect(2026)
                ->scalar(
                    QStringLiteral("SELECT Denominazione || ':' || IFNULL(Impegno_Spesa_Anno1, '-') || ',' "
                                   "|| IFNULL(Impegno_Spesa_Anno2, '-') FROM Progetti WHERE Id_Progetto = "
                                   "(SELECT MIN(Id_Progetto) FROM Progetti)"))
                .toString()
                .replace(QStringLiteral(".0"), QString());
        QCOMPARE(operaA, memorizzato);
        QCOMPARE(m_app->annoAperto().year(), cambiato ? QStringLiteral("2025") : QStringLiteral("2026"));
        // Refused by its check, the budget window stays, and the year with it; the card saved and closed.
        QCOMPARE(finestraBilancio.isVisible(), !cambiato);
        QVERIFY(!m_app->FrmScheda->isVisible());
        if (!cambiato)
            QVERIFY(std::any_of(m_prompts.shown.cbegin(), m_prompts.shown.cend(), [](const auto& m) {
                return m.text.contains(QStringLiteral("L'importo degli impegni è differente"));
            }));
    }

    // The card closed with No over an amount its box refused gives the refused text up with the rest of
    // its work: nothing of it is left to refuse what the budget window then saves on the same list.
    void aCardClosedWithNoLeavesNoRefusalBehind() {
        operaACompleta();
        apri(QStringLiteral("budget"));
        apri(QStringLiteral("card"));
        tolvproject::TFrmScheda& scheda = *m_app->FrmScheda;
        QVERIFY(QTest::qWaitForWindowActive(&scheda));
        QLineEdit* propria = scheda.EdtImporto[0];
        QTest::mouseClick(propria, Qt::LeftButton);
        QTest::keyClick(propria, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(propria, QStringLiteral("-5"));
        QTest::keyClick(propria, Qt::Key_Tab);
        QCOMPARE(m_prompts.messages().size(), 1);
        m_prompts.questionAnswers = {false};
        scheda.TlbChiudi->trigger();
        QVERIFY(!scheda.isVisible());

        tolvproject::TFrmBilancio& bilancio = *m_app->FrmBilancio;
        bilancio.activateWindow();
        QTest::mouseClick(bilancio.EdtImpegno[0], Qt::LeftButton);
        QTest::keyClicks(bilancio.EdtImpegno[0], QStringLiteral("2380"));
        QTest::mouseClick(bilancio.BtnSalva, Qt::LeftButton);
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(
            m_inst->years()
                .inspect(2026)
                ->scalar(QStringLiteral("SELECT Impegno_Spesa_Anno1 || '|' || SpesaProprio FROM Progetti "
                                        "WHERE Denominazione = 'A'"))
                .toString(),
            QStringLiteral("2380.0|2380.0"));
    }

    // The year replaced under the program (a restore by another copy of the folder) while the card is
    // open: the clerk's next press tells him, naming by their captions the values he typed and that are
    // not in the archive; not the cost the card worked out, nor the amounts it set to 0. When he typed
    // nothing, it says that nothing was lost.
    void aReplacedYearNamesOnlyWhatWasTyped_data() {
        QTest::addColumn<bool>("digitato");
        QTest::addColumn<QString>("perso");
        QTest::newRow("typed")
            << true
            << "\n\nNon è stato salvato, e non è stato scritto nell'archivio ripristinato:\n"
               "- A, DENOMINAZIONE DELL'OPERA: A bis\n- A, Regione: si\n- A, Regione: 350";
        QTest::newRow("only looked at") << false << "\n\nNulla di quanto era stato digitato è andato perso.";
    }
    void aReplacedYearNamesOnlyWhatWasTyped() {
        QFETCH(bool, digitato);
        QFETCH(QString, perso);
        operaACompleta();
        apri(QStringLiteral("card"));
        tolvproject::TFrmScheda& scheda = *m_app->FrmScheda;
        QVERIFY(QTest::qWaitForWindowActive(&scheda));
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("A"));
        if (digitato) {
            QCheckBox* regione = scheda.ChkFonte[2];
            QTest::mouseClick(regione, Qt::LeftButton, {}, QPoint(8, regione->height() / 2)); // its box
            QTest::mouseClick(scheda.EdtImporto[2], Qt::LeftButton);
            QTest::keyClicks(scheda.EdtImporto[2], QStringLiteral("350"));
            QTest::keyClick(scheda.EdtImporto[2], Qt::Key_Tab);
            QCOMPARE(dm().QrProgetti.asDouble(u"CostoProgetto"), 2730.0); // worked out by the card
            digita(QStringLiteral("card"));
        } else {
            // Another work looked at, and back.
            QTableView* griglia = scheda.DBGrid1;
            QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {},
                              griglia->visualRect(griglia->model()->index(1, 0)).center());
            QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {},
                              griglia->visualRect(griglia->model()->index(0, 0)).center());
            QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("A"));
        }
        m_inst->years().ripristina(2026);
        m_prompts.shown.clear();
        QWidget* salva = scheda.ToolBar1->widgetForAction(scheda.TlbSalva);
        QTest::mouseClick(scheda.windowHandle(), Qt::LeftButton, {},
                          salva->mapTo(&scheda, salva->rect().center()));
        QCOMPARE(m_prompts.messages(),
                 QStringList{QStringLiteral("L'archivio dell'anno 2026 è stato sostituito da un ripristino e "
                                            "viene aperto di nuovo.") +
                             perso});
        QVERIFY(!m_app->annoAperto().connection()->fileReplaced());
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
