/*
 * Drives the program's project workspace through its slots and menu actions on a year 2026 rebuilt
 * for each test, checking list headers, print scope, deletion with priority renumbering, year
 * switching, duplication, search, and what happens when another connection holds the year. init
 * creates years 2024 to 2026, fills 2026 with body 001, the five works of kLavori and two assets
 * to sell, then builds the app on scripted prompts and opens 2026 the way schedafixture::apri
 * does. Modal forms never block: ScriptedPrompts records what was shown and answers from its
 * queues or from onExec, which rispondi sets. cleanup destroys the app before the years it opened.
 */
#include "data/connection.h"
#include "platform/clock.h"
#include "shared/codetables.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/yearmenu.h"
#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/priorities/riordinaemergenza.h"
#include "tolvproject/workspace/archivio.h"

#include "priofixture.h"
#include "support/strictwarnings.h"

#include "shared/querygrid.h"
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using tolvproject::TFrmArchivio;
using tolvproject::TolvProjectApp;

// Works of the fixture: name, sector, category, then PrioGen/PrioSet/PrioCat.
// A and C share sector 6 and category 33; B and E share sector 4 (categories 19 and 20); D is alone.
static const char* const kLavori = "A 6 33 1 1 1; B 4 19 2 1 1; C 6 33 3 2 2; D 10 74 4 1 1; E 4 20 5 2 1";

// Holds no state between tests: init and cleanup rebuild the years, the app and the ids for every
// test function and every data row.
class TestArchivio : public QObject {
    Q_OBJECT

    std::unique_ptr<TempYears> m_years;
    // Records each prompt the program shows and supplies its answers; tests refill its queues or
    // replace onExec before the action they check.
    ScriptedPrompts m_prompts;
    // Destroyed in cleanup before m_years, so the program's queries close before the year folders
    // go.
    std::unique_ptr<TolvProjectApp> m_app;
    // Ids of the works A to E as priofixture::inserisci returned them, used to locate a work in
    // QrProgetti or to filter Beni_Alienare.
    QHash<QString, int> m_ids;

    TFrmArchivio& ws() { return *m_app->FrmArchivio; }
    tolvproject::TFrmModuloDati& dm() { return *m_app->FrmModuloDati; }
    // A connection of the test's own to a year, for checks made behind the program's back; it
    // defaults to the open year 2026.
    std::shared_ptr<data::Connection> db(int year = 2026) { return m_years->inspect(year); }

    // The message form answers Si (6) or No (7); any other modal form is cancelled.
    void rispondi(QList<bool> si) {
        // The list is captured by value and the lambda is mutable, so each yes/no question takes
        // the next answer; once the list is empty, every further question is rejected like any
        // other modal form.
        m_prompts.onExec = [this, si](QDialog& d) mutable {
            // Only the message form counts, and only while it asks a yes/no question; a plain
            // notice from the same form falls through to Rejected.
            if (&d == m_app->FrmMessaggio.get() && m_app->FrmMessaggio->DomandaSiNo() && !si.isEmpty())
                return int(si.takeFirst() ? shared::TFrmMessaggio::Si : shared::TFrmMessaggio::No);
            return int(QDialog::Rejected);
        };
    }
    // Walks shown from the newest entry back and returns the text of the most recent "message"; an
    // empty string when no message was shown.
    QString ultimoTesto() const {
        for (auto it = m_prompts.shown.crbegin(); it != m_prompts.shown.crend(); ++it)
            if (it->kind == QLatin1String("message"))
                return it->text;
        return {};
    }

private Q_SLOTS:
    // Runs before every test function and each data row, so every case starts from the same five
    // works and two assets.
    void init() {
        failOnDataWarnings();
        m_years = std::make_unique<TempYears>();
        // Three consecutive years let the year menu open the current year and the two before it,
        // while 2027 stays missing.
        for (int y : {2024, 2025, 2026})
            m_years->makeYear(y);
        auto c = db();
        QVERIFY(c->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Nome_Ente) VALUES ('001', 'Prova')")));
        // A and C share sector and category, so deleting one changes the other's sector and
        // category priorities too.
        m_ids = priofixture::inserisci(*c, QString::fromLatin1(kLavori));
        // One asset on A and one on C, so a deletion can be seen to take exactly the deleted
        // work's asset and no other.
        QVERIFY(c->exec(
            QStringLiteral("INSERT INTO Beni_Alienare (Id_Ente, Id_Progetto, Denominazione, Valore_Stimato) "
                           "VALUES ('001', :a, 'casa di A', 10), ('001', :c, 'casa di C', 20)"),
            {{"a", m_ids["A"]}, {"c", m_ids["C"]}}));
        // The test lets go of its connection before the program opens the same year.
        c.reset();
        m_prompts.shown.clear();
        // The clock is fixed at 1 June 2026, so 2026 is the current year the year menu and its
        // Duplica rules are judged against.
        m_app =
            std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_years->root(), QDate(2026, 6, 1)));
        m_app->setIdEnte(QStringLiteral("001"));
        dm().AnnoArchivio = QStringLiteral("2026");
        // Every test needs the year open: a failure here stops the test before its body runs.
        QVERIFY(dm().Inizializza_Database());
    }
    // App first, then the years, so the program's connections close before the temporary folders
    // are removed.
    void cleanup() {
        m_app.reset();
        m_years.reset();
    }

    // Opening through the main window shows the workspace on the whole list: five works, print
    // scope 1, and Duplica offered from 2026 to the year after.
    void theMainWindowsYearShowsTheWholeList() {
        m_app->FrmMain->AnnoSelezionato = QStringLiteral("2026");
        QVERIFY(m_app->FrmMain->ApreAnnoSelezionato());
        QVERIFY(ws().isVisible());
        QCOMPARE(ws().LblHeaderProgetti->text(), QStringLiteral("TOLV anno 2026 - Progetti n. 5"));
        QCOMPARE(ws().AmbitoStampa, 1);
        QCOMPARE(ws().windowTitle(), QStringLiteral("Tolv anno 2026 - Archivio"));
        QVERIFY(ws().MnuDuplica->isEnabled());
        QCOMPARE(ws().MnuDuplica->text(), QStringLiteral("Duplica archivio anno 2026 su 2027"));
    }

    // Each row pairs a tree position with the print scope and header it gives: 1 the whole list, 2
    // a sector, 3 a category. Sector 4 holds B and E, so both its top node and its report leaf
    // count 2; leaf 19 holds only B.
    void treeNodesChooseTheList_data() {
        QTest::addColumn<int>("posizione");
        QTest::addColumn<int>("ambito");
        QTest::addColumn<QString>("header");
        QTest::newRow("Settore Ambiente")
            << shared::sectorTreeTop(4)->position << 2 << "TOLV anno 2026 - Settore Ambiente - Progetti n. 2";
        QTest::newRow("its report leaf") << shared::sectorTreeLeaf(18)->position << 2
                                         << "TOLV anno 2026 - Settore Ambiente - Progetti n. 2";
        QTest::newRow("Depuratori") << shared::sectorTreeLeaf(19)->position << 3
                                    << "TOLV anno 2026 - Depuratori - Progetti n. 1";
        // Position 0 is the general report node, which lists all five works.
        QTest::newRow("general report") << 0 << 1 << "TOLV anno 2026 - Progetti n. 5";
    }
    void treeNodesChooseTheList() {
        QFETCH(int, posizione);
        QFETCH(int, ambito);
        QFETCH(QString, header);
        ws().selezionaNodo(posizione);
        QCOMPARE(ws().AmbitoStampa, ambito);
        QCOMPARE(ws().LblHeaderProgetti->text(), header);
    }

    // dopo lists each remaining work as name:PrioGen,PrioSet,PrioCat. Deleting A (gen 1, sector 6,
    // category 33) lowers every later PrioGen by one and takes C's sector and category priorities
    // from 2 to 1; deleting E, the last, changes nothing else; deleting B lowers E's sector
    // priority but not its category one, since category 20 is E's alone.
    void deletionRenumbersAndTakesTheAssets_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<int>("beni");
        QTest::newRow("first, with a sector- and category-mate") << "A"
                                                                 << "B:1,1,1 C:2,1,1 D:3,1,1 E:4,2,1" << 1;
        QTest::newRow("last") << "E"
                              << "A:1,1,1 B:2,1,1 C:3,2,2 D:4,1,1" << 2;
        QTest::newRow("sector-mate only") << "B"
                                          << "A:1,1,1 C:2,2,2 D:3,1,1 E:4,1,1" << 2;
        // C holds the second asset, so its deletion leaves 1 of the 2; deleting A leaves C's,
        // hence 1 in the first row too.
        QTest::newRow("category-mate, with assets") << "C"
                                                    << "A:1,1,1 B:2,1,1 D:3,1,1 E:4,2,1" << 1;
    }
    void deletionRenumbersAndTakesTheAssets() {
        QFETCH(QString, nome);
        QFETCH(QString, dopo);
        QFETCH(int, beni);
        // The whole list is loaded first, so locate can reach any of the five works.
        ws().ProgettiChangeAllSettore();
        QVERIFY(dm().QrProgetti.locate(u"Id_Progetto", m_ids[nome]));
        // One Yes answers the deletion's confirmation.
        rispondi({true});
        ws().MnuEliminaProgettoClick();
        QCOMPARE(priofixture::stato(*db()), dopo);
        QCOMPARE(db()->scalar(QStringLiteral("SELECT COUNT(*) FROM Beni_Alienare")).toInt(), beni);
        // Whatever row was deleted, none of its assets remains.
        QCOMPARE(db()->scalar(QStringLiteral("SELECT COUNT(*) FROM Beni_Alienare WHERE Id_Progetto=:p"),
                              {{"p", m_ids[nome]}})
                     .toInt(),
                 0);
        QCOMPARE(dm().QrProgetti.rowCount(), 4); // the list was reloaded
    }

    // A No keeps all five works; a category without works then refuses the deletion with a message
    // of its own.
    void deletionAskedNoOrOnAnEmptyList() {
        ws().ProgettiChangeAllSettore();
        rispondi({false});
        ws().MnuEliminaProgettoClick();
        QCOMPARE(db()->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti")).toInt(), 5);
        ws().selezionaNodo(shared::sectorTreeLeaf(81)->position); // a category without works
        ws().MnuEliminaProgettoClick();
        QCOMPARE(m_app->FrmMessaggio->TestoMessaggio(),
                 QStringLiteral("\n\r\n\rNon ci sono progetti da eliminere"));
    }

    // An unsaved edit survives a No to the discard question when the tree would change the list; a
    // Yes on the next reload drops it, and the row shows A's stored name again.
    void unsavedEditsAreNotThrownAwayWithoutAsking() {
        ws().ProgettiChangeAllSettore();
        QVERIFY(dm().QrProgetti.setValue(u"Denominazione", QStringLiteral("nome non salvato")));
        rispondi({false});
        // Changing node would reload QrProgetti; after the No, the edit and all five rows are
        // still there.
        ws().selezionaNodo(shared::sectorTreeTop(4)->position);
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("nome non salvato"));
        QCOMPARE(dm().QrProgetti.rowCount(), 5);
        rispondi({true});
        ws().ProgettiChangeAllSettore();
        // The Yes discarded the edit rather than saving it: nothing pending, and the name is A
        // again.
        QVERIFY(!dm().QrProgetti.updatesPending());
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("A"));
    }

    // With the clock in 2026, 2024 opens but cannot be duplicated while 2025 and 2026 can; 2027
    // has no folder, so the open year stays 2026 and its Duplica entry stays enabled.
    void yearsOfTheWorkspaceAndItsDuplicaEntry_data() {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<bool>("aperto");
        QTest::addColumn<bool>("duplica");
        QTest::newRow("current - 2") << "2024" << true << false;
        QTest::newRow("current - 1") << "2025" << true << true;
        QTest::newRow("current") << "2026" << true << true;
        QTest::newRow("missing year") << "2027" << false << true;
    }
    void yearsOfTheWorkspaceAndItsDuplicaEntry() {
        QFETCH(QString, anno);
        QFETCH(bool, aperto);
        QFETCH(bool, duplica);
        // The workspace is on 2026 before each entry is triggered, so aperto false means 2026 must
        // still be open afterwards.
        QVERIFY(ws().ApriAnno(QStringLiteral("2026")));
        // Cleared so that ultimoTesto sees only what the year entry showed.
        m_prompts.shown.clear();
        QAction* voce = nullptr;
        // Picks the entry whose text, with its & accelerators stripped, equals the year; no match
        // leaves voce null and fails the check below.
        for (QAction* a : ws().VoceAnno)
            if (shared::stripAccelerators(a->text()) == anno)
                voce = a;
        QVERIFY(voce);
        voce->trigger();
        QCOMPARE(dm().AnnoArchivio, aperto ? anno : QStringLiteral("2026"));
        QCOMPARE(ws().MnuDuplica->isEnabled(), duplica);
        // A missing year says so in a message; an opened year also becomes the main window's
        // selected year.
        if (!aperto)
            QCOMPARE(ultimoTesto(), QStringLiteral("  Mancano i dati relativi all'anno 2027"));
        else
            QCOMPARE(m_app->FrmMain->AnnoSelezionato, anno);
    }

    void cancelledYearInputOpensNothing() {
        // nullopt answers the year input box as a cancel; the open year must not change.
        m_prompts.inputAnswers = {std::nullopt};
        ws().MnuApriProgrammaAnnoClick();
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2026"));
    }

    // A No leaves no 2027 folder; a Yes copies the five works into 2027 while 2026 stays the open
    // year.
    void duplicationFromTheMenu() {
        QVERIFY(ws().ApriAnno(QStringLiteral("2026")));
        rispondi({false});
        ws().MnuDuplicaClick();
        QVERIFY(!QDir(m_years->yearFolder(2027)).exists());
        rispondi({true});
        ws().MnuDuplicaClick();
        QCOMPARE(ultimoTesto(), QStringLiteral("Copia effettuata correttamente"));
        QCOMPARE(db(2027)->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti")).toInt(), 5);
        QCOMPARE(dm().AnnoArchivio, QStringLiteral("2026")); // the open year does not change
    }

    // Empty text and a text no name matches each give their own message; then "c", matched without
    // regard to case only by C, stops on C, and the following click ends the search reporting one
    // hit.
    void searchMessages() {
        ws().ProgettiChangeAllSettore();
        ws().BtnCercaClick();
        QCOMPARE(ultimoTesto(), QStringLiteral("Il testo da cercare non è stato indicato"));
        ws().EditCerca->setText(QStringLiteral("zzz"));
        ws().BtnCercaClick();
        QCOMPARE(ultimoTesto(), QStringLiteral("Nessun progetto trovato"));
        ws().EditCerca->setText(QStringLiteral("c"));
        // Tells the search the text is new, so the next click starts a fresh search instead of
        // going on with the last one.
        ws().Ricerca.testoCambiato();
        ws().BtnCercaClick();
        QCOMPARE(dm().QrProgetti.asString(u"Denominazione"), QStringLiteral("C"));
        ws().BtnCercaClick();
        QCOMPARE(ultimoTesto(), QStringLiteral("Ricerca terminata  \n\rSono stati trovati  1  progetti  "));
    }

    // As the user searches: typing in the box and clicking "Cerca Progetto     ". The list (and its grid)
    // moves once, to the work found, and once back at the end; a search without a hit does not move it.
    void searchMovesTheListOnlyToTheWorkFound() {
        // Shown and exposed so that real mouse and key events reach EditCerca and BtnCerca.
        ws().ProgettiChangeAllSettore();
        ws().show();
        QVERIFY(QTest::qWaitForWindowExposed(&ws()));
        data::Query& progetti = dm().QrProgetti;
        // The search starts from B, row 1, so the return to the start can be seen.
        QVERIFY(progetti.locate(u"Id_Progetto", m_ids["B"]));
        // Counts every move of the query's current row, one per emission of currentChanged.
        QSignalSpy spostamenti(&progetti, &data::Query::currentChanged);
        QTest::keyClicks(ws().EditCerca, QStringLiteral("e"));
        QTest::mouseClick(ws().BtnCerca, Qt::LeftButton);
        QCOMPARE(progetti.asString(u"Denominazione"), QStringLiteral("E"));
        // E is the fifth work, row 4, so the grid followed the query to the hit.
        QCOMPARE(ws().DBGridSubSettore->currentIndex().row(), 4);
        QCOMPARE(spostamenti.count(), 1);

        QTest::mouseClick(ws().BtnCerca, Qt::LeftButton);
        QCOMPARE(ultimoTesto(), QStringLiteral("Ricerca terminata  \n\rSono stati trovati  1  progetti  "));
        QCOMPARE(progetti.asString(u"Denominazione"), QStringLiteral("B"));
        QCOMPARE(spostamenti.count(), 2);

        // The keys add to the "e" already typed, so the box reads "ezz", which no name contains.
        QTest::keyClicks(ws().EditCerca, QStringLiteral("zz"));
        QTest::mouseClick(ws().BtnCerca, Qt::LeftButton);
        QCOMPARE(ultimoTesto(), QStringLiteral("Nessun progetto trovato"));
        QCOMPARE(progetti.asString(u"Denominazione"), QStringLiteral("B"));
        // No hit: the current row stays on B and no further move is counted.
        QCOMPARE(spostamenti.count(), 2);
    }

    // CostoProgetto 1234 shows as "1.234.000 euro", the stored figure times a thousand with dots
    // between the thousands. A's sector 6 and category 33 give Edilizia and Edilizia scolastica;
    // type 7 and level 4 give their names.
    void infoProgetto() {
        ws().ProgettiChangeAllSettore();
        QVERIFY(db()->exec(
            QStringLiteral("UPDATE Progetti SET CostoProgetto=1234, TipoProgetto=7, LivelloProgetto=4")));
        // Reloaded so the list sees the update made behind it.
        ws().ProgettiChangeAllSettore();
        ws().MnuInfoProgettoClick();
        const QString t = ultimoTesto();
        QVERIFY2(t.startsWith(QStringLiteral(
                     "Progetto\r\nA\r\n\r\nCosto dell'opera:  1.234.000  euro\r\n\r\nEdilizia\r\n"
                     "Categoria:  Edilizia scolastica\r\n")),
                 qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Tipologia di intervento:  Opera nuova\r\n")));
        QVERIFY(t.contains(QStringLiteral("Livello di progettazione:  Studio fattibilità\r\n")));
    }

    void menusReachTheirWindows() {
        QStringList eseguiti;
        // Records each modal form run, by object name or else class name, and cancels it.
        m_prompts.onExec = [&](QDialog& d) {
            eseguiti.append(d.objectName().isEmpty() ? QString::fromLatin1(d.metaObject()->className())
                                                     : d.objectName());
            return int(QDialog::Rejected);
        };
        for (QAction* a : {ws().MnuZone, ws().MnuFunzionari, ws().MnuDatiComunali, ws().MnuConsiglieri,
                           ws().MnuApprovazione})
            a->trigger();
        // Five forms were run for the five entries; the count alone does not tell them apart.
        QCOMPARE(eseguiti.size(), 5);

        // With no works left, the reordering stops at "Archivio vuoto".
        QVERIFY(db()->exec(QStringLiteral("DELETE FROM Progetti")));
        ws().MnuRiordinaPriorita->trigger();
        QCOMPARE(ultimoTesto(), QStringLiteral("Archivio vuoto"));
    }

    // A year another program holds: each print and each reload of the workspace says so once, and the
    // list of works and its header stay as they were (no "Archivio vuoto", no emptied list). A print that
    // asks first says so once asked, and before the page number when it reads its rows first.
    void heldYearLeavesTheListAsItWas_data() {
        // si is how many questions get a Yes, risposte the answers to input boxes, mostrati the
        // kinds of prompt in the order shown. Prints that ask first show the question, any input
        // box, then the single message about the held year; the others show only that message.
        // "Depuratori" is no menu entry: it selects tree leaf 19 instead.
        QTest::addColumn<QString>("voce");
        QTest::addColumn<int>("si");               // questions answered Yes
        QTest::addColumn<QStringList>("risposte"); // input boxes
        QTest::addColumn<QString>("mostrati");     // the kinds of what was shown, in order
        QTest::newRow("whole programme") << "Tutto il programma" << 1 << QStringList() << "question message";
        QTest::newRow("selected list") << "Lista selezionata" << 1 << QStringList() << "question message";
        QTest::newRow("priority list")
            << "Lista priorità generale" << 1 << QStringList{"0"} << "question input message";
        QTest::newRow("annual list") << "Lista annuale" << 1 << QStringList{"0"} << "question input message";
        QTest::newRow("assets list") << "Lista beni da alienare" << 1 << QStringList{"0"}
                                     << "question message";
        QTest::newRow("budget list") << "Bilancio compilato" << 0 << QStringList() << "message";
        QTest::newRow("last index") << "Stampa ultimo indice" << 0 << QStringList() << "message";
        QTest::newRow("budget window") << "Articolazione finanziaria" << 0 << QStringList() << "message";
        QTest::newRow("charts") << "Grafici" << 0 << QStringList() << "message";
        QTest::newRow("list of works") << "Lista dei progetti" << 0 << QStringList() << "message";
        QTest::newRow("priorities") << "Riordina priorità" << 0 << QStringList() << "message";
        QTest::newRow("tree node") << "Depuratori" << 0 << QStringList() << "message";
    }
    void heldYearLeavesTheListAsItWas() {
        QFETCH(QString, voce);
        QFETCH(int, si);
        QFETCH(QStringList, risposte);
        QFETCH(QString, mostrati);
        // voci.value gives nullptr for a name not in the map, which sends "Depuratori" to the tree
        // branch below.
        const QHash<QString, QAction*> voci{
            {QStringLiteral("Tutto il programma"), ws().MnuTuttoilprogramma},
            {QStringLiteral("Lista selezionata"), ws().Listaselezionata1},
            {QStringLiteral("Lista priorità generale"), ws().MnuListaPrioritaGeneraleCompleta},
            {QStringLiteral("Lista annuale"), ws().MnuProgettiRealizzareAnnoIncorsoCompleta},
            {QStringLiteral("Lista beni da alienare"), ws().MnuListabeniAlienareCompleta},
            {QStringLiteral("Bilancio compilato"), ws().MnuBilancioInteroprogramma},
            {QStringLiteral("Stampa ultimo indice"), ws().Stampaultimoindice1},
            {QStringLiteral("Articolazione finanziaria"), ws().MnuArticolazioneFinanziaria},
            {QStringLiteral("Grafici"), ws().MnuGrafici},
            {QStringLiteral("Lista dei progetti"), ws().MnuListaProgetti},
            {QStringLiteral("Riordina priorità"), ws().MnuRiordinaPriorita}};
        QVERIFY(ws().ProgettiChangeAllSettore());
        const QString header = ws().LblHeaderProgetti->text();
        QCOMPARE(header, QStringLiteral("TOLV anno 2026 - Progetti n. 5"));
        m_prompts.shown.clear();
        // si copies of true: none or one Yes.
        m_prompts.questionAnswers = QList<bool>(si, true);
        for (const QString& r : risposte)
            m_prompts.inputAnswers.append(r);
        // A 20 ms busy timeout makes the program's reads give up on the lock almost at once
        // instead of waiting.
        m_app->annoAperto().connection()->setBusyTimeout(20);

        auto altroProgramma = db();
        // The test's own connection takes an exclusive lock, as another program would, and holds
        // it for the whole action.
        QVERIFY(altroProgramma->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        if (QAction* azione = voci.value(voce))
            azione->trigger();
        else
            ws().selezionaNodo(shared::sectorTreeLeaf(19)->position);
        // The lock is released only after the action has finished.
        QVERIFY(altroProgramma->exec(QStringLiteral("ROLLBACK")));

        QStringList generi;
        for (const ScriptedPrompts::Shown& m : m_prompts.shown)
            generi.append(m.kind);
        QCOMPARE(generi.join(u' '), mostrati);
        const QStringList messaggi = m_prompts.messages();
        // Exactly one message: the held year is reported once, however many reads fail.
        QCOMPARE(messaggi.size(), 1);
        QVERIFY2(messaggi[0].startsWith(
                     QStringLiteral("L'archivio dell'anno 2026 è occupato da un altro programma")),
                 qPrintable(messaggi[0]));
        // Header, query and grid keep the five rows they had before the lock.
        QCOMPARE(ws().LblHeaderProgetti->text(), header);
        QVERIFY(dm().QrProgetti.isOpen());
        QCOMPARE(dm().QrProgetti.rowCount(), 5);
        QCOMPARE(ws().DBGridSubSettore->model()->rowCount(), 5);
    }

    // A No to the emergency warning leaves the reordering form closed.
    void emergencyAsksFirst() {
        m_prompts.questionAnswers = {false};
        ws().MnuRiordinaEmergenza->trigger();
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Attenzione !"));
        QVERIFY(m_prompts.shown.last().text.startsWith(
            QStringLiteral("Questa è una procedura di emergenza. \r\n")));
        QVERIFY(!m_app->FrmRiordinaEmergenza->isVisible());
    }

    // Leaving the workspace hides it and closes the year's list queries, while QrEnte stays open
    // on the body's row.
    void leavingClosesTheQueriesAndKeepsTheBody() {
        ws().show();
        // QrZone is opened by hand so its closing on exit can be seen.
        dm().QrZone.setParam(QStringLiteral("vIdEnte"), QStringLiteral("001"));
        QVERIFY(dm().QrZone.open());
        ws().MnuEsciClick();
        QVERIFY(!ws().isVisible());
        QVERIFY(!dm().QrZone.isOpen());
        QVERIFY(!dm().QrProgetti.isOpen());
        QVERIFY(dm().QrEnte.isOpen());
        QCOMPARE(dm().QrEnte.asString(u"Nome_Ente"), QStringLiteral("Prova"));
    }
};

QTEST_MAIN(TestArchivio)
#include "tst_archivio.moc"
