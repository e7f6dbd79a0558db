/*
 * Drives the priority windows of a TolvProjectApp, each test function on a fresh year archive: the
 * card's priority dialog, the reorder window and the emergency reorder grid. init fills body 001
 * with five works, A to E, and body 002 with one work, Z, then opens the app on that year. Dialogs
 * and message boxes go through ScriptedPrompts: a test sets onExec to act inside a modal dialog,
 * and messaggi() takes the texts shown so far and clears them, so each check sees only new
 * messages. stato() renders each body-001 work as name:PrioGen,PrioSet,PrioCat, so every change a
 * window makes is checked against the database itself.
 */
#include "data/querymodel.h"
#include "priofixture.h"
#include "shared/sessioneanno.h"
#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/priorities/priogen.h"
#include "tolvproject/priorities/priolista.h"
#include "tolvproject/priorities/riordinaemergenza.h"
#include "tolvproject/priorities/riordinapriorita.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace tolvproject;

namespace {

// Sector 2 (Agricoltura) holds A, B, C, E, in categories 2 and 3; sector 3 holds D.
const char* kLavori = "A 2 2 1 1 1; B 2 3 2 2 1; C 2 2 3 3 2; D 3 11 4 1 1; E 2 2 5 4 3";
// Each kLavori entry reads name, sector, category, PrioGen, PrioSet, PrioCat; this is the same
// five works in name:PrioGen,PrioSet,PrioCat form, compared against to show that a refused or
// dropped change wrote nothing.
const char* kStato = "A:1,1,1 B:2,2,1 C:3,3,2 D:4,1,1 E:5,4,3";

// Looks up a node by its exact text at any depth of the tree and returns the first match, or null
// when no node carries that text.
QTreeWidgetItem* nodo(QTreeWidget& albero, const QString& testo) {
    const auto items = albero.findItems(testo, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

class TestPrioFinestre : public QObject {
    Q_OBJECT

    TempYears m_years;
    // Raised by one in each init, so every test function works on a year archive of its own and
    // never sees another's changes.
    int m_year = 2040;
    // Replaced in init so answers, onExec and recorded prompts do not carry over from one test
    // into the next.
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;
    std::shared_ptr<data::Connection> m_db;
    // Work name to Id_Progetto for the body-001 works, as the fixture returns it.
    QHash<QString, int> m_ids;

    QString stato() { return priofixture::stato(*m_db, QStringLiteral("001"), m_ids); }
    QStringList messaggi() {
        QStringList out = m_prompts.messages();
        m_prompts.shown.clear();
        return out;
    }

private Q_SLOTS:
    // The year and its rows exist before the app is created and pointed at that year; if
    // Inizializza_Database fails, the test stops here.
    void init() {
        failOnDataWarnings();
        m_app.reset();
        m_db.reset();
        m_prompts = ScriptedPrompts();
        m_years.makeYear(++m_year);
        m_db = m_years.inspect(m_year);
        m_ids = priofixture::inserisci(*m_db, QString::fromLatin1(kLavori));
        // Names to search in; another body's work with the same priorities.
        QVERIFY(m_db->exec(
            QStringLiteral("UPDATE Progetti SET Denominazione = CASE Denominazione "
                           "WHEN 'A' THEN 'Strada Nuova' WHEN 'B' THEN 'Scuola' WHEN 'C' THEN 'STRADONE' "
                           "WHEN 'D' THEN 'Piazza' ELSE 'CITTÀ alta' END")));
        // Z is inserted after the renaming, so the ELSE branch above renamed only E. Z has A's
        // priorities under body 002, and the counts below (five works in general, four in sector
        // 2) show that no window lists it.
        priofixture::inserisci(*m_db, QStringLiteral("Z 2 2 1 1 1"), QStringLiteral("002"));
        m_app = std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_years.root()));
        m_app->setIdEnte(QStringLiteral("001"));
        TFrmModuloDati& dm = *m_app->FrmModuloDati;
        dm.AnnoArchivio = QString::number(m_year);
        QVERIFY(dm.Inizializza_Database());
    }
    // Same order as in init: the app is released before the connection.
    void cleanup() {
        m_app.reset();
        m_db.reset();
    }

    // The card's change of priority: captions, refusals, a sector move, and on closing (here by the
    // close box) the card's list back on the work's category with the new priorities.
    void cardDialogMovesAndGivesTheCardItsList() {
        TFrmPrio& dlg = *m_app->FrmPrio;
        const int a = m_ids["A"];
        bool ran = false;
        // Runs in place of the dialog's modal loop: Mostra below returns only after this lambda,
        // so every check on the open dialog happens in here, and ran proves it ran.
        m_prompts.onExec = [&](QDialog& d) {
            ran = true;
            const QString anno = QString::number(m_year);
            // The checks sit in an inner lambda because a failing QCOMPARE returns from the
            // function it is in; this way the dialog is still rejected and onExec still returns a
            // result when a check fails.
            [&] {
                QCOMPARE(d.windowTitle(), QStringLiteral("Tolv anno %1 - Priorità di settore").arg(anno));
                QCOMPARE(dlg.Header->text(), QStringLiteral("Cambia Priorità di settore"));
                QCOMPARE(dlg.LblNuovaPriorita->text(), QStringLiteral("Nuova priorità di settore"));
                // Sector 2 holds four body-001 works: A, B, C and E.
                QCOMPARE(dlg.QGen.rowCount(), 4);
                QCOMPARE(dlg.QGen.asInt(u"Id_Progetto"), a);

                // An empty box, then text that is not a number, then 5 and 0 outside 1..4, then 1,
                // which is A's current sector place: each is refused with its own message.
                dlg.BtnCambiaPriorita->click();
                dlg.EditPriorita->setText(QStringLiteral("x1"));
                dlg.BtnCambiaPriorita->click();
                for (const char* t : {"5", "0", "1"}) {
                    dlg.EditPriorita->setText(QString::fromLatin1(t));
                    dlg.BtnCambiaPriorita->click();
                    // After each refusal the box is emptied, ready for the next value.
                    QVERIFY(dlg.EditPriorita->text().isEmpty());
                }
                QCOMPARE(messaggi(),
                         (QStringList{QStringLiteral("Inserire la nuova Priorità"),
                                      QStringLiteral("'x1' non è un valore intero valido"),
                                      QStringLiteral("Il valore deve essere compreso fra 1 e 4"),
                                      QStringLiteral("Il valore deve essere compreso fra 1 e 4"),
                                      QStringLiteral("Inserisci una priorità diversa da quella attuale ")}));
                QCOMPARE(stato(), QString::fromLatin1(kStato));

                dlg.EditPriorita->setText(QStringLiteral("3"));
                dlg.BtnCambiaPriorita->click();
                QVERIFY(messaggi().isEmpty());
                // A passes B and C: it takes C's places, C's category place goes up by one.
                QCOMPARE(stato(), QStringLiteral("A:3,3,2 B:1,1,1 C:2,2,1 D:4,1,1 E:5,4,3"));
                // The dialog's list is reopened after the move, with the current row still on A,
                // now at sector place 3.
                QCOMPARE(dlg.QGen.asInt(u"Id_Progetto"), a);
                QCOMPARE(dlg.QGen.asInt(u"PrioSet"), 3);
                QVERIFY(dlg.EditPriorita->text().isEmpty());
            }();
            d.reject(); // the close box
            return int(QDialog::Rejected);
        };
        // The last argument, 2, is A's category: after the dialog closes, QrProgetti is open on
        // that category's list and positioned on A.
        dlg.Mostra(QStringLiteral("Settore"), a, 2);
        QVERIFY(ran);
        // The dialog's own query is closed once it goes away.
        QVERIFY(!dlg.QGen.isOpen());
        data::Query& progetti = m_app->FrmModuloDati->QrProgetti;
        QVERIFY(progetti.isOpen());
        QCOMPARE(progetti.rowCount(), 3); // category 2: A, C, E
        QCOMPARE(progetti.asInt(u"Id_Progetto"), a);
        // The card's list shows the general place A took from C in the sector move.
        QCOMPARE(progetti.asInt(u"PrioGen"), 3);
    }

    // The two scopes besides the sector: all five body-001 works in general, and A, C and E in
    // category 2.
    void cardDialogCaptions_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("righe");
        QTest::newRow("Generale") << "Generale"
                                  << " - Priorità generale"
                                  << "Cambia Priorità generale"
                                  << "Nuova priorità generale" << 5;
        QTest::newRow("Categoria") << "Categoria"
                                   << " - Priorità di categoria"
                                   << "Cambia Priorità di categoria"
                                   << "Nuova priorità di categoria" << 3;
    }

    void cardDialogCaptions() {
        QFETCH(QString, tipo);
        QFETCH(QString, titolo);
        QFETCH(QString, header);
        QFETCH(QString, label);
        QFETCH(int, righe);
        TFrmPrio& dlg = *m_app->FrmPrio;
        QString t, h, l;
        int n = 0;
        // Texts and row count are read inside the modal run because the dialog's query is closed
        // once it returns; BtnChiudi ends the run, and d.result() hands back what it set.
        m_prompts.onExec = [&](QDialog& d) {
            t = d.windowTitle();
            h = dlg.Header->text();
            l = dlg.LblNuovaPriorita->text();
            n = dlg.QGen.rowCount();
            dlg.BtnChiudi->click();
            return d.result();
        };
        // Opened on C with its category 2; whichever scope is shown, the card's list ends up on C.
        dlg.Mostra(tipo, m_ids["C"], 2);
        QCOMPARE(t, QStringLiteral("Tolv anno %1").arg(m_year) + titolo);
        QCOMPARE(h, header);
        QCOMPARE(l, label);
        QCOMPARE(n, righe);
        QVERIFY(!dlg.QGen.isOpen());
        QCOMPARE(m_app->FrmModuloDati->QrProgetti.asInt(u"Id_Progetto"), m_ids["C"]);
    }

    // The tree of the priority windows: "Tolv", then the nine sectors with their categories and the
    // ids the workspace gives the same nodes.
    void sectorTreeIds() {
        QTreeWidget& albero = *m_app->FrmRiordinaPriorita->TreeView1;
        QCOMPARE(albero.topLevelItemCount(), 10);
        QCOMPARE(albero.topLevelItem(0)->text(0), QStringLiteral("Tolv"));
        // The root node stands for the whole list and has no children.
        QCOMPARE(albero.topLevelItem(0)->childCount(), 0);
        // Each entry holds the node text, the sector id, and the first and last category id. A
        // sector's categories carry consecutive ids, so it has last - first + 1 children: for
        // Agricoltura, 8 - 2 + 1 = 7.
        const QList<std::tuple<QString, int, int, int>> atteso = {
            {"Settore Agricoltura", 2, 2, 8},
            {"Settore Acque e fonti di energie", 3, 11, 16},
            {"Settore Ambiente", 4, 19, 26},
            {"Settore Difesa del suolo", 5, 29, 30},
            {"Settore Edilizia", 6, 33, 45},
            {"Settore impianti produttivi", 7, 48, 54},
            {"Settore Impianti sportivi e ricreativi", 8, 57, 66},
            {"Settore opere marittime", 9, 69, 71},
            {"Settore viabilità", 10, 74, 81},
        };
        int foglie = 0;
        for (int i = 0; i < atteso.size(); ++i) {
            const auto& [testo, settore, da, a] = atteso[i];
            // Sectors start at the second top-level node, right after Tolv.
            QTreeWidgetItem* s = albero.topLevelItem(i + 1);
            QCOMPARE(s->text(0), testo);
            QCOMPARE(nodoSettori(*s).ambito, AmbitoPriorita::Settore);
            QCOMPARE(nodoSettori(*s).id, settore);
            QCOMPARE(s->childCount(), a - da + 1);
            for (int c = 0; c < s->childCount(); ++c) {
                QCOMPARE(nodoSettori(*s->child(c)).ambito, AmbitoPriorita::Categoria);
                QCOMPARE(nodoSettori(*s->child(c)).id, da + c);
            }
            foglie += s->childCount();
        }
        // 7 + 6 + 8 + 2 + 13 + 7 + 10 + 3 + 8 category nodes across the nine sectors.
        QCOMPARE(foglie, 64);
    }

    // Both reorder windows show every category name whole.
    void sectorTreeShowsWholeNames() {
        for (tolvproject::FinestraPriorita* w :
             {static_cast<tolvproject::FinestraPriorita*>(m_app->FrmRiordinaPriorita.get()),
              static_cast<tolvproject::FinestraPriorita*>(m_app->FrmRiordinaEmergenza.get())}) {
            // Mostra followed by processEvents lets the window lay out and size its tree before
            // any text is measured.
            w->Mostra();
            QApplication::processEvents();
            QTreeWidget& albero = *w->TreeView1;
            // The iterator visits every node at every depth, sectors and categories alike.
            for (QTreeWidgetItemIterator it(&albero); *it; ++it) {
                const QRect testo = albero.visualItemRect(*it);
                // A name is whole when its left edge plus its text's width in the tree's font fits
                // in the viewport; a failure names the node that does not fit.
                QVERIFY2(testo.left() + albero.fontMetrics().horizontalAdvance((*it)->text(0)) <=
                             albero.viewport()->width(),
                         qPrintable((*it)->text(0)));
            }
            w->hide();
        }
    }

    // The reorder window starts in the general scope with all five works. Clicking tree nodes
    // changes the scope, and each move goes through the current row and EditPriorita.
    void reorderWindowScopesAndMoves() {
        TFrmRiordinaPriorita& w = *m_app->FrmRiordinaPriorita;
        w.Mostra();
        QCOMPARE(w.windowTitle(), QStringLiteral("Tolv anno %1 - Riordina la priorità ").arg(m_year));
        QCOMPARE(w.Header->text(), QStringLiteral("Cambia la priorità generale"));
        QCOMPARE(w.QGen.rowCount(), 5);

        // Sector 4 has no works, so the list is empty, and a change is refused with a message and
        // the box cleared.
        Q_EMIT w.TreeView1->itemClicked(nodo(*w.TreeView1, QStringLiteral("Settore Ambiente")), 0);
        QCOMPARE(w.Header->text(), QStringLiteral("Cambia la priorità nel Settore Ambiente"));
        QCOMPARE(w.ambito(), AmbitoPriorita::Settore);
        QCOMPARE(w.IdSettoreScelto(), 4);
        QCOMPARE(w.QGen.rowCount(), 0);
        w.EditPriorita->setText(QStringLiteral("1"));
        w.BtnCambiaPriorita->click();
        QCOMPARE(messaggi(), QStringList{QStringLiteral(" Progetti non selezionati ")});
        QVERIFY(w.EditPriorita->text().isEmpty());

        // Category 2 holds A, C and E.
        Q_EMIT w.TreeView1->itemClicked(nodo(*w.TreeView1, QStringLiteral("Opere di bonifica")), 0);
        QCOMPARE(w.Header->text(), QStringLiteral("Cambia la priorità nella categoria Opere di bonifica"));
        QCOMPARE(w.IdSubSettoreScelto(), 2);
        QCOMPARE(w.QGen.rowCount(), 3);
        // The current row moves: C (category place 2) to 3.
        QVERIFY(w.QGen.locate(u"Id_Progetto", m_ids["C"]));
        // With the box empty, the move is refused before anything is written.
        w.BtnCambiaPriorita->click();
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Inserire la nuova Priorità")});
        w.EditPriorita->setText(QStringLiteral("3"));
        w.BtnCambiaPriorita->click();
        // C and E are neighbours in category 2, so they swap all three places: C gets E's 5,4,3
        // and E gets C's 3,3,2.
        QCOMPARE(stato(), QStringLiteral("A:1,1,1 B:2,2,1 C:5,4,3 D:4,1,1 E:3,3,2"));
        QCOMPARE(w.QGen.asInt(u"Id_Progetto"), m_ids["C"]);
        // The list is reordered after the move: C is now the third row, and the current row
        // followed it.
        QCOMPARE(w.QGen.valueAt(2, u"Id_Progetto").toInt(), m_ids["C"]);

        // The Tolv node brings back the general scope.
        Q_EMIT w.TreeView1->itemClicked(w.TreeView1->topLevelItem(0), 0);
        QCOMPARE(w.ambito(), AmbitoPriorita::Generale);
        QVERIFY(w.QGen.locate(u"Id_Progetto", m_ids["D"]));
        w.EditPriorita->setText(QStringLiteral("1"));
        w.BtnCambiaPriorita->click();
        // D moves from general place 4 to 1 in the list A, B, E, D, C. A, B and E each step down
        // by one, in general order only, because D shares neither sector nor category with them.
        QCOMPARE(stato(), QStringLiteral("A:2,1,1 B:3,2,1 C:5,4,3 D:1,1,1 E:4,3,2"));

        // The close box does what "   Chiudi" does.
        w.close();
        QVERIFY(!w.isVisible());
        // Closing also releases the window's query.
        QVERIFY(!w.QGen.isOpen());
    }

    void reorderWindowSearch() {
        TFrmRiordinaPriorita& w = *m_app->FrmRiordinaPriorita;
        w.Mostra();
        // With no text there is only a message, and the current row does not move.
        w.BtnCerca->click();
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Il testo da cercare non è stato indicato")});

        QVERIFY(w.QGen.locate(u"Id_Progetto", m_ids["B"])); // where the search starts
        w.EditCerca->setText(QStringLiteral("strad"));
        w.BtnCerca->click();
        // The match is case-blind on the name for A to Z: 'strad' matches 'Strada Nuova', and A is
        // found first even though B, after it in the list, was current.
        QCOMPARE(w.QGen.asInt(u"Id_Progetto"), m_ids["A"]);
        QCOMPARE(w.DBMemo1->toPlainText(), QStringLiteral("Strada Nuova"));
        // The menu entry continues the same search: the next match is C, 'STRADONE'.
        w.MnuCerca->trigger();
        QCOMPARE(w.QGen.asInt(u"Id_Progetto"), m_ids["C"]);
        QVERIFY(messaggi().isEmpty());
        w.BtnCerca->click();
        // With no further match, the search reports how many works it found and puts the current
        // row back on B, where it started.
        QCOMPARE(messaggi(),
                 QStringList{QStringLiteral("Ricerca terminata  \n\rSono stati trovati  2  progetti  ")});
        QCOMPARE(w.QGen.asInt(u"Id_Progetto"), m_ids["B"]);

        // Only A to Z are lowered: "CITTÀ" is not found as "città".
        w.EditCerca->setText(QStringLiteral("città"));
        w.BtnCerca->click();
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Nessun progetto trovato")});
        // A search that finds nothing leaves the current row where it was.
        QCOMPARE(w.QGen.asInt(u"Id_Progetto"), m_ids["B"]);
        w.EditCerca->setText(QStringLiteral("cittÀ"));
        w.BtnCerca->click();
        // The typed À matches the À that lowering left in the name, so E is found.
        QCOMPARE(w.QGen.asInt(u"Id_Progetto"), m_ids["E"]);
        // The menu's close also closes the window's query.
        w.MnuChiudi->trigger();
        QVERIFY(!w.QGen.isOpen());
    }

    // Each window has its own list: the card's dialog in the general scope does not change what the
    // reorder window lists, and a removal elsewhere reloads the open windows.
    void windowsKeepTheirOwnListsAndReload() {
        TFrmRiordinaPriorita& w = *m_app->FrmRiordinaPriorita;
        w.Mostra();
        Q_EMIT w.TreeView1->itemClicked(nodo(*w.TreeView1, QStringLiteral("Settore Agricoltura")), 0);
        QCOMPARE(w.QGen.rowCount(), 4);
        // The current row is B; it has to survive the reload that the card's change causes.
        QVERIFY(w.QGen.locate(u"Id_Progetto", m_ids["B"]));

        m_prompts.onExec = [&](QDialog& d) {
            m_app->FrmPrio->EditPriorita->setText(QStringLiteral("5"));
            m_app->FrmPrio->BtnCambiaPriorita->click();
            d.reject();
            return int(QDialog::Rejected);
        };
        // In the general scope, the card moves D from 4 to 5. E steps up to 4, and neither changes
        // its sector or category place, since they share neither.
        m_app->FrmPrio->Mostra(QStringLiteral("Generale"), m_ids["D"], 11);
        QCOMPARE(stato(), QStringLiteral("A:1,1,1 B:2,2,1 C:3,3,2 D:5,1,1 E:4,4,3"));
        // Still the sector's list, reloaded, on the same work; a move there turns the sector only.
        QCOMPARE(w.QGen.rowCount(), 4);
        QCOMPARE(w.QGen.asInt(u"Id_Progetto"), m_ids["B"]);
        w.EditPriorita->setText(QStringLiteral("4"));
        // B goes from sector place 2 to 4, passing C and E: both step up one in sector and in
        // general order, B takes E's general place 4, and D at 5 is untouched. Category places
        // stay, as B is alone in category 3.
        w.BtnCambiaPriorita->click();
        QCOMPARE(stato(), QStringLiteral("A:1,1,1 B:4,4,1 C:2,2,2 D:5,1,1 E:3,3,3"));

        // Removing A moves up every work after it. C, E, B and D become general 1 to 4, and C and
        // E also step up in sector 2 and category 2. The open reorder window reloads to three
        // rows.
        QVERIFY(eliminaProgetto(*m_app, m_ids["A"]));
        QCOMPARE(w.QGen.rowCount(), 3);
        QCOMPARE(stato(), QStringLiteral("B:3,3,1 C:1,1,1 D:4,1,1 E:2,2,2"));

        // A removal that fails is shown and changes nothing.
        QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON Progetti "
                                          "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END")));
        // Cleared directly so that the count below holds only what the failed removal shows.
        m_prompts.shown.clear();
        QVERIFY(!eliminaProgetto(*m_app, m_ids["C"]));
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown[0].title, QStringLiteral("Errore"));
        // One error box, titled Errore, carrying the database's message.
        QVERIFY(m_prompts.shown[0].text.contains(QLatin1String("archivio bloccato")));
        QCOMPARE(stato(), QStringLiteral("B:3,3,1 C:1,1,1 D:4,1,1 E:2,2,2"));
        w.close();
    }

    // Priority cells are edited in place and written only by Salva. A click on a column title
    // renumbers the current scope in the order shown, and closing drops unsaved edits.
    void emergencyGridTitlesAndSave() {
        // A list with gaps and a repeated PrioGen (C and D share 7).
        QVERIFY(m_db->exec(QStringLiteral(
            "UPDATE Progetti SET PrioGen = PrioGen * 2 + 1, PrioSet = 9 WHERE Id_Ente = '001'")));
        QVERIFY(m_db->exec(QStringLiteral("UPDATE Progetti SET PrioGen = 7 WHERE Id_Progetto = :id"),
                           {{"id", m_ids["D"]}}));
        TFrmRiordinaEmergenza& w = *m_app->FrmRiordinaEmergenza;
        w.Mostra();
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Tolv anno %1 - Riordina la priorità in emergenza ").arg(m_year));
        QCOMPARE(w.Header->text(), QStringLiteral("Cambia la priorità generale"));
        QAbstractItemModel* m = w.DBGrid1->model();
        // Column 0 is the general priority and column 3 the work's name; only priority cells are
        // editable.
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Priorità gen."));
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Progetto "));
        QVERIFY(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!(m->flags(m->index(0, 3)) & Qt::ItemIsEditable));

        // Typed values wait for "      Salva ".
        QVERIFY(m->setData(m->index(0, 1), 1));
        QCOMPARE(stato(), QStringLiteral("A:3,9,1 B:5,9,1 C:7,9,2 D:7,9,1 E:11,9,3"));
        w.BtnSalva->click();
        QCOMPARE(stato(), QStringLiteral("A:3,1,1 B:5,9,1 C:7,9,2 D:7,9,1 E:11,9,3"));

        // A title renumbers the scope's priority in list order; typed values are saved with it.
        QVERIFY(m->setData(m->index(1, 2), 8));
        // Clicking the name's title still renumbers the general scope. A to E become 1 to 5, with
        // C ahead of D where they shared 7, and B's pending 8 is saved with them. The current cell
        // moves to column 0, the general priority.
        Q_EMIT w.DBGrid1->horizontalHeader()->sectionClicked(3);
        QVERIFY(messaggi().isEmpty());
        QCOMPARE(stato(), QStringLiteral("A:1,1,1 B:2,9,8 C:3,9,2 D:4,9,1 E:5,9,3"));
        QCOMPARE(w.DBGrid1->currentIndex().column(), 0);

        Q_EMIT w.TreeView1->itemClicked(nodo(*w.TreeView1, QStringLiteral("Settore Agricoltura")), 0);
        QCOMPARE(w.Header->text(), QStringLiteral("Cambia la priorità nel settore Settore Agricoltura"));
        QCOMPARE(w.QGen.rowCount(), 4);
        // In the sector scope a title click renumbers PrioSet: A, B, C and E of sector 2 get 1 to
        // 4, D in sector 3 keeps its 9, and the current cell moves to column 1.
        Q_EMIT w.DBGrid1->horizontalHeader()->sectionClicked(0);
        QCOMPARE(stato(), QStringLiteral("A:1,1,1 B:2,2,8 C:3,3,2 D:4,9,1 E:5,4,3"));
        QCOMPARE(w.DBGrid1->currentIndex().column(), 1);

        Q_EMIT w.TreeView1->itemClicked(nodo(*w.TreeView1, QStringLiteral("Opere irrigue")), 0);
        QCOMPARE(w.Header->text(), QStringLiteral("Cambia la priorità nella categoria Opere irrigue"));
        // Only B changes: its category place 8 becomes 1.
        Q_EMIT w.DBGrid1->horizontalHeader()->sectionClicked(4);
        QCOMPARE(stato(), QStringLiteral("A:1,1,1 B:2,2,1 C:3,3,2 D:4,9,1 E:5,4,3"));

        // The close box drops what was typed and not saved.
        QVERIFY(m->setData(m->index(0, 0), 4));
        w.close();
        QVERIFY(!w.QGen.isOpen());
        QCOMPARE(stato(), QStringLiteral("A:1,1,1 B:2,2,1 C:3,3,2 D:4,9,1 E:5,4,3"));
    }

    // A priority cell takes a place of its list: a whole number from 1 to the number of works in the
    // scope, read as the boxes read one. Anything else is refused with a message that names the column;
    // the text stays in the cell, selected, for the correction, and "Salva" writes nothing meanwhile.
    void emergencyCellsTakeOnlyPlacesOfTheirList_data() {
        QTest::addColumn<QString>("ambito"); // the node clicked in the tree; none for the whole list
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("corretto"); // the works once " 2 " is typed in place of the refused text
        // The data rows name this column in their messages; all rows but the last edit it.
        const QString gen = QStringLiteral("Priorità gen.");
        auto nonValido = [&](const QString& testo) {
            return QStringLiteral("'%1' non è un valore valido per il campo %2").arg(testo, gen);
        };
        const QString fuori =
            QStringLiteral("Il valore deve essere compreso fra 1 e 5 (campo Priorità gen.)");
        // Once ' 2 ' is saved on A in the general scope, A and B both hold PrioGen 2: saving a
        // cell does not renumber the other works.
        const QString generale = QStringLiteral("A:2,1,1 B:2,2,1 C:3,3,2 D:4,1,1 E:5,4,3");
        QTest::newRow("letters") << "" << 0 << "abc" << nonValido(QStringLiteral("abc")) << generale;
        // '2,5' is refused as not a valid value rather than as out of range.
        QTest::newRow("decimals") << "" << 0 << "2,5" << nonValido(QStringLiteral("2,5")) << generale;
        QTest::newRow("empty") << "" << 0 << "" << nonValido(QString()) << generale;
        // Negative and zero values are numbers, so they get the range message rather than the
        // invalid-value one.
        QTest::newRow("negative") << "" << 0 << "-5" << fuori << generale;
        QTest::newRow("zero") << "" << 0 << "0" << fuori << generale;
        QTest::newRow("past the list") << "" << 0 << "6" << fuori << generale;
        // A number beyond int range is still reported as outside 1 to 5.
        QTest::newRow("past any number") << "" << 0 << "99999999999" << fuori << generale;
        // Sector 2 holds four works, so its range ends at 4, and the message names the sector
        // column.
        QTest::newRow("past the sector") << "Settore Agricoltura" << 1 << "5"
                                         << "Il valore deve essere compreso fra 1 e 4 (campo Priorità set.)"
                                         << "A:1,2,1 B:2,2,1 C:3,3,2 D:4,1,1 E:5,4,3";
    }
    void emergencyCellsTakeOnlyPlacesOfTheirList() {
        QFETCH(QString, ambito);
        QFETCH(int, colonna);
        QFETCH(QString, digitato);
        QFETCH(QString, messaggio);
        QFETCH(QString, corretto);
        TFrmRiordinaEmergenza& w = *m_app->FrmRiordinaEmergenza;
        w.Mostra();
        // Keys and focus go to the active window, so the test waits for it before clicking and
        // typing.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (!ambito.isEmpty()) {
            QTreeWidgetItem* n = nodo(*w.TreeView1, ambito);
            // A real mouse click on the node, scrolled into view, so the tree's own click handling
            // changes the scope.
            w.TreeView1->scrollToItem(n);
            QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {},
                              w.TreeView1->visualItemRect(n).center());
            QCOMPARE(w.QGen.rowCount(), 4);
        }
        QTableView* griglia = w.DBGrid1;
        griglia->setFocus();
        griglia->setCurrentIndex(griglia->model()->index(0, colonna));
        // F2 opens the cell's editor, which takes focus; Ctrl+A and Delete clear it before the
        // text is typed.
        QTest::keyClick(griglia, Qt::Key_F2);
        auto* cella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cella);
        QTest::keyClick(cella, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cella, Qt::Key_Delete);
        QTest::keyClicks(cella, digitato);
        // Return commits: the refusal shows its message, keeps focus in the editor and leaves the
        // typed text selected.
        QTest::keyClick(cella, Qt::Key_Return);
        QCOMPARE(messaggi(), QStringList{messaggio});
        QCOMPARE(QApplication::focusWidget(), cella);
        QCOMPARE(cella->selectedText(), digitato);

        // Salva repeats the refusal and goes back to the cell; nothing is queued, and the archive
        // keeps kStato.
        QTest::mouseClick(w.BtnSalva, Qt::LeftButton);
        QCOMPARE(messaggi(), QStringList{messaggio});
        QCOMPARE(QApplication::focusWidget(), cella);
        QVERIFY(!w.QGen.updatesPending());
        QCOMPARE(stato(), QString::fromLatin1(kStato));

        // The selected text is replaced by ' 2 ', whose spaces are accepted.
        QTest::keyClicks(cella, QStringLiteral(" 2 "));
        QTest::keyClick(cella, Qt::Key_Return);
        QTest::mouseClick(w.BtnSalva, Qt::LeftButton);
        QVERIFY(messaggi().isEmpty());
        QCOMPARE(stato(), corretto);
        w.close();
    }

    // A priority refused in its cell is typed and not saved: the change of year asks about the window,
    // naming it by its title; Annulla keeps the window and the cell's text, No closes it writing nothing.
    void emergencyAsksAboutARefusedPriority() {
        TFrmRiordinaEmergenza& w = *m_app->FrmRiordinaEmergenza;
        w.Mostra();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableView* griglia = w.DBGrid1;
        griglia->setFocus();
        // Row 1 is B; typing 9 opens its general-priority cell, and 9 is beyond the five works.
        griglia->setCurrentIndex(griglia->model()->index(1, 0));
        QTest::keyClicks(griglia, QStringLiteral("9"));
        auto* cella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cella);
        // Tab tries to leave the cell, so the refusal message is shown once.
        QTest::keyClick(cella, Qt::Key_Tab);
        QCOMPARE(messaggi().size(), 1);
        QStringList domande;
        QList<QMessageBox::StandardButton> risposte{QMessageBox::Cancel, QMessageBox::No};
        // Each question box hands back the next scripted answer, Annulla first and then No; the
        // texts are kept to check that the window is named by its title.
        m_prompts.onExec = [&](QDialog& d) {
            auto* domanda = qobject_cast<QMessageBox*>(&d);
            domande.append(domanda ? domanda->text() : d.objectName());
            return int(risposte.takeFirst());
        };
        // Annulla stops the closing: the window stays, with the refused 9 still in its cell.
        QVERIFY(!m_app->sessione().chiudiFinestre());
        QVERIFY(w.isVisible());
        QCOMPARE(cella->text(), QStringLiteral("9"));
        // No closes the window without writing anything.
        QVERIFY(m_app->sessione().chiudiFinestre());
        QVERIFY(!w.isVisible());
        QCOMPARE(domande,
                 QStringList(2, QStringLiteral("Vuoi salvare le priorità modificate in \"Tolv anno %1 - "
                                               "Riordina la priorità in emergenza\" ?")
                                    .arg(m_year)));
        QVERIFY(messaggi().isEmpty());
        QCOMPARE(stato(), QString::fromLatin1(kStato));
    }

    void emergencyRenumberAll() {
        QVERIFY(
            m_db->exec(QStringLiteral("UPDATE Progetti SET PrioGen = PrioGen * 3, PrioSet = 0, PrioCat = 7 "
                                      "WHERE Id_Ente = '001'")));
        // Every body-001 work now has a general place from 3 to 15 in steps of 3, sector place 0
        // and category place 7.
        const QString rotto = QStringLiteral("A:3,0,7 B:6,0,7 C:9,0,7 D:12,0,7 E:15,0,7");
        TFrmRiordinaEmergenza& w = *m_app->FrmRiordinaEmergenza;
        w.Mostra();
        Q_EMIT w.TreeView1->itemClicked(nodo(*w.TreeView1, QStringLiteral("Settore Agricoltura")), 0);

        // "No": nothing renumbered, and the header does not claim otherwise.
        w.BtnRiordinaTutte->click();
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(m_prompts.shown[0].title, QStringLiteral("Messaggio"));
        QCOMPARE(m_prompts.shown[0].text, QStringLiteral("Vuoi cambiare le tre priorità in emergenza ?"));
        QCOMPARE(stato(), rotto);
        // Even when declined, the click has put the window back in the general scope, with all
        // five works listed.
        QCOMPARE(w.Header->text(), QStringLiteral("Cambia la priorità generale"));
        QVERIFY(w.TreeView1->isEnabled());
        QCOMPARE(w.ambito(), AmbitoPriorita::Generale);
        QCOMPARE(w.QGen.rowCount(), 5);

        // A failure goes back whole and is reported.
        QVERIFY(m_db->exec(
            QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE ON Progetti WHEN NEW.Id_Settore = 3 "
                           "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END")));
        m_prompts.shown.clear();
        m_prompts.questionAnswers = {true};
        w.BtnRiordinaTutte->click();
        // The question and then the error box are shown; every row keeps rotto, and the header
        // reports nothing.
        QCOMPARE(m_prompts.shown.size(), 2);
        QCOMPARE(m_prompts.shown[1].title, QStringLiteral("Errore"));
        QCOMPARE(stato(), rotto);
        QCOMPARE(w.Header->text(), QStringLiteral("Cambia la priorità generale"));
        QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER blocca")));

        m_prompts.shown.clear();
        m_prompts.questionAnswers = {true};
        w.BtnRiordinaTutte->click();
        QCOMPARE(m_prompts.shown.size(), 1);
        // Answered yes, general places 3, 6, 9, 12, 15 become 1 to 5; sector 2's A, B, C, E get 1
        // to 4 and D gets 1; category 2's A, C, E get 1 to 3, and B and D each get 1: kStato
        // again.
        QCOMPARE(stato(), QString::fromLatin1(kStato));
        QCOMPARE(w.Header->text(), QStringLiteral("Riordinamento effettuato correttamente"));
        QVERIFY(w.TreeView1->isEnabled());
        QCOMPARE(w.QGen.rowCount(), 5);
        // Z of body 002 keeps its places.
        QCOMPARE(priofixture::stato(*m_db, QStringLiteral("002")), QStringLiteral("Z:1,1,1"));
        w.MnuChiudi->trigger();
        QVERIFY(!w.isVisible());
    }
};

// With QApplication included, QTEST_MAIN runs the tests under a QApplication, which the windows
// need.
QTEST_MAIN(TestPrioFinestre)
#include "tst_priofinestre.moc"
