/*
 * Drives the shared record forms TFrmResponsabile, TFrmZone and TFrmEnte through ScriptedPrompts:
 * showModal hands each form to onExec, which types and clicks as a user would and returns the
 * form's result. The prompts record every message, question and file dialog shown. init gives each
 * test a new year database and two connections to it: m_db for checking and setting up rows,
 * m_dialogs for the forms' queries, so a check reads what was written to the file rather than a
 * query's cache. Triggers that raise "disco pieno" force write failures. The tests also cover
 * Italian number entry, field lengths, box captions and the coat of arms files.
 */
#include "data/connection.h"
#include "data/query.h"
#include "shared/didascalia.h"
#include "shared/ente.h"
#include "shared/querygrid.h"
#include "shared/responsabile.h"
#include "shared/stemma.h"
#include "shared/zone.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "support/testfiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using data::Query;

namespace {

// The body id every form is given. init stores a row for it ('Prova', population 100) and one for
// '999', a body the forms must neither show nor write.
const QString kEnte = QStringLiteral("001");
// The zones query filtered on the :vIdEnte parameter. zonesNeedTheirName checks that the query
// still holds exactly this text after the form has used it.
const QString kSqlZone =
    QStringLiteral("Select * FROM Zone WHERE Zone.\"Id_Ente\"=:vIdEnte ORDER BY ID_Zona");

// A click on a row of a form's grid, as the user makes it: the grid reports it after the event.
void clickRow(shared::QueryGrid* grid, int row) {
    // ClearAndSelect with Rows selects the whole row, as a mouse click does. processEvents is
    // needed because the grid reports the change only once the event loop runs, and the checks
    // that follow count on the form having moved to the row.
    grid->selectionModel()->setCurrentIndex(grid->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QCoreApplication::processEvents();
}

// Typing into a box and leaving it.
void type(QLineEdit* edit, const QString& text) {
    // QLineEdit::setText does not emit editingFinished.
    edit->setText(text);
    // So it is emitted by hand, to run the form's checks made on leaving a box, as a Tab or a
    // click elsewhere would.
    Q_EMIT edit->editingFinished();
}

// A modal form shown for real, so that keys, clicks and the focus go where they go for the user.
void mostra(QDialog& form) {
    form.show();
    // The window must be active so that key events sent later reach the widget that has the focus,
    // as they would for the user.
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// Typing as the user types: the box's text selected and replaced key by key; the box keeps the focus.
void digita(QLineEdit* box, const QString& text) {
    box->setFocus();
    // Ctrl+A then Delete clear the box through key events. The text then arrives key by key, so
    // the box's filters and length limits apply to each character, which setText would bypass.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

} // namespace

class TestRecordDialogs : public QObject {
    Q_OBJECT

    TempYears m_years;
    // Replaced in init, so scripted answers and recorded prompts never carry over from one test to
    // the next.
    ScriptedPrompts m_prompts;
    QString m_folder;
    // The checking connection. cleanup resets it, and init opens a new one on the new year.
    std::shared_ptr<data::Connection> m_db;
    std::shared_ptr<data::Connection> m_dialogs; // the other program's own
    // init increments this before use, so the first test works in year 2031 and each test function
    // or data row gets a folder of its own.
    int m_year = 2030;

    // The other programs bring their own queries; these are such queries.
    std::unique_ptr<Query> query(const QString& name, const QString& sql, Query::Mode mode) {
        // Every query the tests hand a form is built on m_dialogs, never on m_db, so the form
        // writes through a connection of its own.
        auto q = std::make_unique<Query>(name, mode);
        q->setSql(sql);
        q->setConnection(m_dialogs);
        return q;
    }
    std::unique_ptr<Query> responsabili() {
        return query(QStringLiteral("QrResponsabile"),
                     QStringLiteral("Select * FROM Responsabile WHERE Responsabile.\"Id_Ente\"=:vId_Ente"),
                     Query::Mode::Cached);
    }
    std::unique_ptr<Query> zone() { return query(QStringLiteral("QrZone"), kSqlZone, Query::Mode::Cached); }
    // The first column of the first row, read through m_db, so it shows what is stored in the
    // file.
    QVariant stored(const QString& sql) { return m_db->scalar(sql); }
    // Coat of arms files go under the Images folder of the year root. cleanup deletes the folder
    // after each test.
    QString images() const { return m_years.root() + QStringLiteral("/Images"); }
    // Adds one BEFORE trigger per operation, each aborting with 'disco pieno', so every insert,
    // update or delete on the table fails with that text. The names no_<table>_<op> let
    // allowWritesOf drop exactly these triggers.
    void failWritesOf(const QString& table) {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            QVERIFY(
                m_db->exec(QStringLiteral("CREATE TRIGGER no_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                                          "'disco pieno'); END")
                               .arg(table, QString::fromLatin1(op))));
    }
    // Drops the three triggers failWritesOf made. Called on a table without them, the DROP fails
    // and so does the QVERIFY.
    void allowWritesOf(const QString& table) {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER no_%1_%2").arg(table, QString::fromLatin1(op))));
    }

private Q_SLOTS:
    // Runs before every test function and data row: a new year folder, two connections to it,
    // fresh prompts, and the rows of bodies '999' and '001'.
    void init() {
        failOnDataWarnings();
        m_folder = m_years.makeYear(++m_year);
        m_db = m_years.inspect(m_year);
        m_dialogs = m_years.inspect(m_year);
        m_prompts = ScriptedPrompts();
        QVERIFY(m_db->exec(
            QStringLiteral("INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente, Pop_Residente) "
                           "VALUES ('999', 'Comune', 'Altro', 5), ('001', 'Comune', 'Prova', 100)")));
    }
    void cleanup() {
        // Releases the checking connection before the images are removed.
        m_db.reset();
        QDir(images()).removeRecursively();
    }

    // Officials ------------------------------------------------------------------------------------

    void officialsNeedBothNames() {
        auto q = responsabili();
        shared::TFrmResponsabile form(*q, m_prompts, [] { return kEnte; });
        m_prompts.onExec = [&](QDialog&) {
            // Only the surname is filled in. OK is refused with the first message and Nuovo with
            // the second, and the half-filled row stays the only row.
            form.EdtCognome->setText(QStringLiteral("Rossi"));
            form.BtnOK->click();
            form.BtnNuovo->click();
            // QCOMPARE returns from the function it is in when it fails. The lambda called at once
            // keeps that return inside the lambda, so onExec can still go on and return a result.
            [&] { QCOMPARE(q->rowCount(), 1); }(); // the half-filled row, no new one
            form.EdtNome->setText(QStringLiteral("Mario"));
            form.EdtCodFisc->setText(QStringLiteral("rssmra80a01h501u"));
            // Now the row is complete: Nuovo stores it with the body id from the lambda given to
            // the form, then starts an empty row.
            form.BtnNuovo->click();
            return form.result();
        };
        form.showModal();
        QCOMPARE(
            m_prompts.messages(),
            QStringList(
                {QStringLiteral("Prima di salvare\n\rdevi compilare i campi vuoti"),
                 QStringLiteral("Prima di inserire un nuovo responsabile\n\rdevi compilare i campi vuoti")}));
        // The form itself is recorded first and then each prompt in turn, so shown[1] is the first
        // message box.
        QCOMPARE(m_prompts.shown[1].title, QStringLiteral("Messaggio"));
        QCOMPARE(
            stored("SELECT Cognome || ' ' || Nome || ' ' || Id_Ente || ' ' || Cod_FISC FROM Responsabile")
                .toString(),
            QStringLiteral("Rossi Mario 001 rssmra80a01h501u"));
        // "Nuovo" started an empty row, which the form offers for typing.
        QCOMPARE(q->rowCount(), 2);
        // The row started by the second Nuovo is in Insert state with empty boxes: it is in the
        // query but not stored.
        QCOMPARE(q->state(), Query::State::Insert);
        QCOMPARE(form.EdtCognome->text(), QString());
    }

    // A click in the grid keeps a complete row being edited and drops only an empty new row.
    void gridClickKeepsTheRowBeingEdited() {
        // The '002' row is left out by the :vId_Ente filter, so the form lists two rows.
        QVERIFY(m_db->exec(
            QStringLiteral("INSERT INTO Responsabile (Id_Ente, Cognome, Nome) VALUES "
                           "('001', 'Bianchi', 'Anna'), ('001', 'Verdi', 'Luca'), ('002', 'X', 'Y')")));
        auto q = responsabili();
        shared::TFrmResponsabile form(*q, m_prompts, [] { return kEnte; });
        m_prompts.onExec = [&](QDialog&) {
            form.EdtCognome->setText(QStringLiteral("Bianco"));
            // Clicking row 1 moves off the edited row. 'Bianco' stays in row 0 of the cached query
            // without being written, and the boxes now show Verdi.
            clickRow(form.Grid, 1);
            [&] {
                QCOMPARE(q->recNo(), 1);
                QCOMPARE(form.EdtCognome->text(), QStringLiteral("Verdi"));
                QCOMPARE(q->valueAt(0, u"Cognome").toString(), QStringLiteral("Bianco"));
            }();
            form.BtnNuovo->click(); // writes the list, Bianco included, and starts an empty row
            [&] { QCOMPARE(q->rowCount(), 3); }();
            // Going back to row 0 drops only the empty new row. 3 rows become 2, and the boxes
            // show the kept 'Bianco'.
            clickRow(form.Grid, 0);
            [&] {
                QCOMPARE(q->rowCount(), 2);
                QCOMPARE(q->recNo(), 0);
                QCOMPARE(form.EdtCognome->text(), QStringLiteral("Bianco"));
            }();
            form.BtnOK->click();
            return form.result();
        };
        form.showModal();
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().join(u'|')));
        // Ordered by id: Bianchi has become Bianco and Verdi is unchanged. Restricting to '001'
        // leaves out the other body's row.
        QCOMPARE(stored("SELECT group_concat(Cognome, ',') FROM (SELECT Cognome FROM Responsabile WHERE "
                        "Id_Ente='001' "
                        "ORDER BY Id_Responsabile)")
                     .toString(),
                 QStringLiteral("Bianco,Verdi"));
    }

    void failedSaveIsShownAndTheEditsStay() {
        // Every write to Responsabile fails from here until allowWritesOf.
        failWritesOf(QStringLiteral("Responsabile"));
        auto q = responsabili();
        shared::TFrmResponsabile form(*q, m_prompts, [] { return kEnte; });
        m_prompts.onExec = [&](QDialog&) {
            form.EdtCognome->setText(QStringLiteral("Neri"));
            form.EdtNome->setText(QStringLiteral("Ugo"));
            form.BtnNuovo->click();
            [&] {
                QCOMPARE(m_prompts.messages().size(), 1);
                QVERIFY(m_prompts.messages().first().contains(QStringLiteral("disco pieno")));
                QCOMPARE(q->rowCount(), 1); // no new row after a failed save
                QCOMPARE(form.EdtCognome->text(), QStringLiteral("Neri"));
            }();
            // Writes are allowed again while the form is still open. OK then saves the kept edits
            // without a second message, as the count below shows.
            allowWritesOf(QStringLiteral("Responsabile"));
            form.BtnOK->click();
            return form.result();
        };
        form.showModal();
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(stored("SELECT Cognome || Nome || Id_Ente FROM Responsabile").toString(),
                 QStringLiteral("NeriUgo001"));
    }

    void deleteAsksAndAnEmptyListSaysSo() {
        auto q = responsabili();
        shared::TFrmResponsabile form(*q, m_prompts, [] { return kEnte; });
        m_prompts.onExec = [&](QDialog&) {
            form.BtnElimina->click();
            return form.result();
        };
        form.showModal();
        // Elimina on an empty list only shows this message: no question is asked.
        QCOMPARE(m_prompts.messages(),
                 QStringList({QStringLiteral("La lista è vuota\n\rNon ci sono record da eliminare")}));
        QCOMPARE(m_prompts.shown.size(), 2); // the message and the form: no question

        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO Responsabile (Id_Ente, Cognome, Nome) VALUES "
                                          "('001', 'Bianchi', 'Anna'), ('001', 'Verdi', 'Luca')")));
        // The prompts are replaced so that the second run's messages and shown list start empty.
        // The two answers go to the two delete questions in order: No, then Yes.
        m_prompts = ScriptedPrompts();
        m_prompts.questionAnswers = {false, true};
        m_prompts.onExec = [&](QDialog&) {
            form.BtnElimina->click();
            // The first question, about Bianchi in row 0, was answered No. Row 1, Verdi, is now
            // selected, and its deletion is confirmed.
            clickRow(form.Grid, 1);
            form.BtnElimina->click();
            return form.result();
        };
        form.showModal();
        // shown[0] is the form, so shown[1] is the first delete question.
        QCOMPARE(m_prompts.shown[1].text, QStringLiteral("Vuoi eliminare il record selezionato ?"));
        QCOMPARE(stored("SELECT group_concat(Cognome) FROM Responsabile").toString(),
                 QStringLiteral("Bianchi"));
    }

    // A refused deletion brings the record back as the table holds it, and no later save carries it
    // out; what was typed on another record is saved first and stays saved.
    void refusedDeletionBringsTheRecordBack() {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO Responsabile (Id_Ente, Cognome, Nome) VALUES "
                                          "('001', 'Bianchi', 'Anna'), ('001', 'Verdi', 'Luca')")));
        // Only deletes fail here, through a trigger with its own name, so updates such as the
        // change to Verdone can still be written.
        QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON Responsabile BEGIN "
                                          "SELECT RAISE(ABORT, 'disco pieno'); END")));
        auto q = responsabili();
        shared::TFrmResponsabile form(*q, m_prompts, [] { return kEnte; });
        m_prompts.questionAnswers = {true};
        m_prompts.onExec = [&](QDialog&) {
            clickRow(form.Grid, 1);
            form.EdtCognome->setText(QStringLiteral("Verdone"));
            // Leaving row 1 saves 'Verdone' before anything else happens on row 0.
            clickRow(form.Grid, 0);
            // The delete of Bianchi is confirmed but fails. The row comes back as stored, with
            // nothing pending, so a later save cannot carry the delete out.
            form.BtnElimina->click();
            [&] {
                QCOMPARE(m_prompts.messages().size(), 1);
                QVERIFY(m_prompts.messages().first().contains(QStringLiteral("disco pieno")));
                QCOMPARE(q->rowCount(), 2);
                QVERIFY(!q->updatesPending());
                QCOMPARE(form.EdtCognome->text(), QStringLiteral("Bianchi"));
                // Dropped while the form is open, so OK can write. Since no delete is pending, OK
                // leaves Bianchi in place.
                QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER no_delete")));
            }();
            form.BtnOK->click();
            return form.result();
        };
        form.showModal();
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(stored("SELECT group_concat(Cognome) FROM (SELECT Cognome FROM Responsabile "
                        "ORDER BY Id_Responsabile)")
                     .toString(),
                 QStringLiteral("Bianchi,Verdone"));
    }

    // The tax code is checked when its box is left; the value stays, right or wrong.
    void taxCodeIsCheckedWhenLeft() {
        auto q = responsabili();
        shared::TFrmResponsabile form(*q, m_prompts, [] { return kEnte; });
        m_prompts.onExec = [&](QDialog&) {
            type(form.EdtCognome, QStringLiteral("Rossi"));
            type(form.EdtNome, QStringLiteral("Mario"));
            // A 15-character code. Leaving the box reports the length, the text stays in the box,
            // and OK stores it as typed.
            type(form.EdtCodFisc, QStringLiteral("RSSMRA80A01H501"));
            form.BtnOK->click();
            // Chiudi after OK gives Accepted and closes the query, as the check on q shows.
            form.BtnChiudi->click();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Accepted));
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().startsWith(QStringLiteral("La lunghezza del codice fiscale")));
        QCOMPARE(stored("SELECT Cod_FISC FROM Responsabile").toString(), QStringLiteral("RSSMRA80A01H501"));
        QVERIFY(!q->isOpen());
    }

    void closingDropsWhatWasNotSaved() {
        auto q = responsabili();
        shared::TFrmResponsabile form(*q, m_prompts, [] { return kEnte; });
        m_prompts.onExec = [&](QDialog&) {
            form.EdtCognome->setText(QStringLiteral("Rossi"));
            form.EdtNome->setText(QStringLiteral("Mario"));
            // Chiudi with neither OK nor Nuovo drops the typed row, yet the result is still
            // Accepted.
            form.BtnChiudi->click();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Accepted));
        QCOMPARE(stored("SELECT COUNT(*) FROM Responsabile").toInt(), 0);
    }

    // Zones ----------------------------------------------------------------------------------------

    void zonesNeedTheirName() {
        auto q = zone();
        shared::TFrmZone form(*q, m_prompts, [] { return kEnte; });
        m_prompts.onExec = [&](QDialog&) {
            form.EdtPopResidente->setText(QStringLiteral("120"));
            // With no name, both Salva and Nuovo are refused with the same message, hence the two
            // equal messages expected below.
            form.BtnSalva->click();
            form.BtnNuovo->click();
            form.EdtDenominazione->setText(QStringLiteral("Centro storico"));
            // Typed with the decimal comma and stored as 2.5.
            form.EdtSuperficie->setText(QStringLiteral("2,5"));
            form.MemoDescrizione->setPlainText(QStringLiteral("Le vie del centro\nfino alla piazza"));
            // Nuovo stores Centro storico with body id 001 and starts a new row for Porto.
            form.BtnNuovo->click();
            form.EdtDenominazione->setText(QStringLiteral("Porto"));
            // Chiudi saves Porto as well, yet the form's result is Rejected.
            form.BtnChiudi->click();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Rejected));
        QCOMPARE(m_prompts.messages(),
                 QStringList(2, QStringLiteral("Inserisci la denominazione della zona")));
        // Porto's row has NULL population, area and description. || with NULL gives NULL, and
        // group_concat skips NULLs, so only Centro storico appears here; the next check finds
        // Porto by its name.
        QCOMPARE(
            stored("SELECT group_concat(Denominazione || '/' || Id_Ente || '/' || Pop_Residente || '/' || "
                   "Superficie || '/' || Dscrizione, '|') FROM (SELECT * FROM Zone ORDER BY ID_Zona)")
                .toString(),
            QStringLiteral("Centro storico/001/120/2.5/Le vie del centro\nfino alla piazza"));
        QCOMPARE(stored("SELECT Id_Ente FROM Zone WHERE Denominazione='Porto'").toString(), kEnte);
        QVERIFY(!q->isOpen());
        QCOMPARE(q->sql(), kSqlZone); // the data module's, as it was
    }

    // Numbers show and are typed with the decimal comma; a refused text names the caption on screen.
    void zonesSpeakItalianNumbers() {
        QVERIFY(m_db->exec(QStringLiteral(
            "INSERT INTO Zone (Id_Ente, Denominazione, Superficie, Perimetro, Pop_Residente) VALUES "
            "('001', 'Nord', 0.6, 48.3, 1200)")));
        auto q = zone();
        shared::TFrmZone form(*q, m_prompts, [] { return kEnte; });
        m_prompts.onExec = [&](QDialog&) {
            [&] {
                // The stored 0.6 and 48.3 are shown with the decimal comma. The whole number has
                // no decimals.
                QCOMPARE(form.EdtSuperficie->text(), QStringLiteral("0,6"));
                QCOMPARE(form.EdtPerimetro->text(), QStringLiteral("48,3"));
                QCOMPARE(form.EdtPopResidente->text(), QStringLiteral("1200"));
            }();
            type(form.EdtSuperficie, QStringLiteral("0,7"));
            // The points group thousands and the comma marks the decimals, so this is stored as
            // 1234.5.
            type(form.EdtPerimetro, QStringLiteral("1.234,5"));
            // Refused when the box is left, with one message naming the caption. The 125 typed
            // next replaces it.
            type(form.EdtPopResidente, QStringLiteral("12,5x"));
            type(form.EdtPopResidente, QStringLiteral("125"));
            form.BtnSalva->click();
            return form.result();
        };
        form.showModal();
        QCOMPARE(
            m_prompts.messages(),
            QStringList{QStringLiteral("'12,5x' non è un valore valido per il campo Popolazione residente")});
        QCOMPARE(stored("SELECT Superficie || '|' || Perimetro || '|' || Pop_Residente FROM Zone").toString(),
                 QStringLiteral("0.7|1234.5|125"));
    }

    // A number box reads its whole text once, when it is left: thousands grouped by points and the
    // decimal comma, the Italian way, and no decimals in a whole number. Nothing reaches the row while
    // typing; a refused text names the caption and stays in its box, and the row keeps what it had: a
    // click on "Salva" is refused the same way and writes nothing.
    void numberBoxesStoreWhatWasTyped_data() {
        // Per row: the field, what is typed, what the box shows after Tab, what is stored after
        // Salva ('-' for NULL), and the refusal message, empty when the text is taken.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("memorizzato");
        QTest::addColumn<QString>("messaggio");
        const QString pop = QStringLiteral("Pop_Residente");
        const QString sup = QStringLiteral("Superficie");
        // Builds the expected refusal from the text typed and the caption shown next to the box.
        auto rifiuto = [](const QString& testo, const QString& didascalia) {
            return QStringLiteral("'%1' non è un valore valido per il campo %2").arg(testo, didascalia);
        };
        // A letter O in place of a zero: refused, the box keeps the text, and the row keeps its
        // 1200.
        QTest::newRow("whole, letter O") << pop << "2.75O"
                                         << "2.75O"
                                         << "1200" << rifiuto("2.75O", "Popolazione residente");
        // In a whole-number box the point groups thousands, so 2.750 is 2750 and not two and three
        // quarters.
        QTest::newRow("whole, grouped") << pop << "2.750"
                                        << "2750"
                                        << "2750"
                                        << "";
        QTest::newRow("whole, one thousand five hundred") << pop << "1.500"
                                                          << "1500"
                                                          << "1500"
                                                          << "";
        QTest::newRow("whole, decimal comma") << pop << "48,3"
                                              << "48,3"
                                              << "1200" << rifiuto("48,3", "Popolazione residente");
        QTest::newRow("whole, blanks around") << pop << " 12 "
                                              << "12"
                                              << "12"
                                              << "";
        // An empty box stores NULL, which ifnull turns into '-'.
        QTest::newRow("whole, empty") << pop << ""
                                      << ""
                                      << "-"
                                      << "";
        QTest::newRow("decimal, comma") << sup << "48,3"
                                        << "48,3"
                                        << "48.3"
                                        << "";
        // In a decimal box too, the point groups thousands: 2.750 is 2750, not 2.75.
        QTest::newRow("decimal, grouped") << sup << "2.750"
                                          << "2750"
                                          << "2750"
                                          << "";
        QTest::newRow("decimal, letter O") << sup << "2.75O"
                                           << "2.75O"
                                           << "0.6" << rifiuto("2.75O", "Superficie (kmq)");
    }
    void numberBoxesStoreWhatWasTyped() {
        QFETCH(QString, campo);
        QFETCH(QString, digitato);
        QFETCH(QString, mostrato);
        QFETCH(QString, memorizzato);
        QFETCH(QString, messaggio);
        QVERIFY(
            m_db->exec(QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione, Superficie, Pop_Residente) "
                                      "VALUES ('001', 'Nord', 0.6, 1200)")));
        auto q = zone();
        shared::TFrmZone form(*q, m_prompts, [] { return kEnte; });
        // Rows name only these two fields, so anything other than Superficie is the population
        // box.
        QLineEdit* box = campo == u"Superficie" ? form.EdtSuperficie : form.EdtPopResidente;
        m_prompts.onExec = [&](QDialog&) {
            mostra(form);
            // The row's value before typing, to show that typing key by key writes nothing to the
            // row.
            const QVariant prima = q->value(campo);
            digita(box, digitato);
            [&] { QCOMPARE(q->value(campo), prima); }(); // nothing while typing
            // Tab leaves the box, which is when the box reads its whole text.
            QTest::keyClick(box, Qt::Key_Tab);
            [&] { QCOMPARE(box->text(), mostrato); }();
            QTest::mouseClick(form.BtnSalva, Qt::LeftButton);
            return form.result();
        };
        form.showModal();
        // A refused text is reported twice: once when the box is left and again by Salva, which
        // refuses the same text and writes nothing.
        const QStringList attesi = messaggio.isEmpty() ? QStringList() : QStringList{messaggio, messaggio};
        QCOMPARE(m_prompts.messages(), attesi);
        QCOMPARE(stored(QStringLiteral("SELECT ifnull(%1, '-') FROM Zone").arg(campo)).toString(),
                 memorizzato);
    }

    // The body's whole-number boxes read grouped thousands and refuse decimals, whatever comes next.
    void bodyWholeNumbers() {
        auto q = query(QStringLiteral("QrEnte"), QStringLiteral("Select * FROM Ente"), Query::Mode::Live);
        shared::TFrmEnte form(
            *q, m_prompts, [] { return kEnte; }, [this] { return images(); });
        m_prompts.onExec = [&](QDialog&) {
            mostra(form);
            // Each box gets its text and then a Tab: 1.250 gives 1250, 6.240 gives 6240, and '6,5'
            // is refused in Popolazione stagionale, whose box keeps the focus with its text
            // selected.
            for (auto [box, testo] : {std::pair{form.EdtAltitudine, QStringLiteral("1.250")},
                                      std::pair{form.EdtIdAmministrazione, QStringLiteral("6.240")},
                                      std::pair{form.EdtPopStagionale, QStringLiteral("6,5")}}) {
                digita(box, testo);
                QTest::keyClick(box, Qt::Key_Tab);
            }
            // The refused one is selected in its box: what is typed next replaces it there.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
            // The 6 typed over the selected '6,5' replaces it, and this Tab stores 6.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // No Tab after this one: the box is left only by the click on OK, and 12.000 is still
            // read as 12000.
            digita(form.EdtPopResidente, QStringLiteral("12.000"));
            QTest::mouseClick(form.BtnOK, Qt::LeftButton);
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Accepted));
        QCOMPARE(
            m_prompts.messages(),
            QStringList{QStringLiteral("'6,5' non è un valore valido per il campo Popolazione stagionale")});
        // Worked: 1250|6240|6|12000, and only the one refusal among the messages.
        QCOMPARE(
            stored("SELECT Altitudine || '|' || Id_Amministrazione || '|' || ifnull(Pop_Stagionale, '-') "
                   "|| '|' || Pop_Residente FROM Ente WHERE ID_Ente='001'")
                .toString(),
            QStringLiteral("1250|6240|6|12000"));
    }

    // A text box holds no more characters than its field, counted as the field counts them, and stops
    // before a character that would not fit whole; a line break pasted into a one-line box is a blank.
    void textBoxesKeepToTheirField() {
        auto q = responsabili();
        shared::TFrmResponsabile form(*q, m_prompts, [] { return kEnte; });
        m_prompts.onExec = [&](QDialog&) {
            mostra(form);
            // The title fills its box. The emoji sent next does not fit whole and is left out, so
            // the text stays as it was.
            digita(form.EdtTitolo, QStringLiteral("Dott.ssa'"));
            QTest::sendKeyEvent(QTest::Click, form.EdtTitolo, Qt::Key_unknown, QStringLiteral("😀"),
                                Qt::NoModifier);
            [&] { QCOMPARE(form.EdtTitolo->text(), QStringLiteral("Dott.ssa'")); }();
            // 40 characters are typed into the surname box, and 30 are kept, as the stored value
            // shows.
            digita(form.EdtCognome, QString(40, u'R'));
            // The pasted CR LF becomes a single blank in the one-line name box: 'riga Seconda'.
            QApplication::clipboard()->setText(QStringLiteral("riga\r\nSeconda"));
            digita(form.EdtNome, QString());
            QTest::keyClick(form.EdtNome, Qt::Key_V, Qt::ControlModifier);
            QTest::mouseClick(form.BtnOK, Qt::LeftButton);
            return form.result();
        };
        form.showModal();
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().join(u'|')));
        QCOMPARE(stored("SELECT Titolo || '|' || Cognome || '|' || Nome FROM Responsabile").toString(),
                 QStringLiteral("Dott.ssa'|%1|riga Seconda").arg(QString(30, u'R')));
    }

    // The caption of a box: its label, the row label of the boxes sharing a form row, or none.
    void captionsAreWhatTheUserSees() {
        QWidget window;
        auto* nome = new QLineEdit(&window);
        auto* numero = new QLineEdit(&window);
        auto* data = new QLineEdit(&window);
        auto* sciolta = new QLineEdit(&window);
        auto* outer = new QVBoxLayout(&window);
        auto* form = new QFormLayout;
        outer->addLayout(form);
        // The & of the shortcut is dropped, the run of blanks becomes one blank, and the trailing
        // blank is trimmed, giving "Nome dell'ente".
        form->addRow(QStringLiteral("&Nome   dell'ente "), nome);
        auto* riga = new QHBoxLayout;
        riga->addWidget(numero);
        riga->addWidget(data);
        // Both boxes of this row sit in one QHBoxLayout, so each takes the row's label as its
        // caption.
        form->addRow(QStringLiteral("Numero delibera / del "), riga);
        // Outside the form layout, with no label, so it has no caption.
        outer->addWidget(sciolta);
        QCOMPARE(shared::didascalia(nome), QStringLiteral("Nome dell'ente"));
        QCOMPARE(shared::didascalia(data), QStringLiteral("Numero delibera / del"));
        QCOMPARE(shared::didascalia(sciolta), QString());
        // With an empty caption the message ends after 'valore valido'.
        QCOMPARE(shared::messaggioValoreNonValido(QStringLiteral("x"), QString()),
                 QStringLiteral("'x' non è un valore valido"));
    }

    void deletingAZone() {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', 'Nord'), "
                                          "('001', 'Sud'), ('002', 'Altrove')")));
        auto q = zone();
        shared::TFrmZone form(*q, m_prompts, [] { return kEnte; });
        m_prompts.questionAnswers = {true};
        m_prompts.onExec = [&](QDialog&) {
            // Row 1 among body 001's zones is Sud ('Altrove' belongs to 002). The menu item asks,
            // the scripted Yes deletes it, and Nord and Altrove remain.
            clickRow(form.Grid, 1);
            form.MnuEliminaZona->trigger();
            form.BtnElimina->click(); // No: nothing more
            return form.result();
        };
        form.showModal();
        // shown[0] is the form, so shown[1] is the menu's question.
        QCOMPARE(m_prompts.shown[1].text, QStringLiteral("Vuoi eliminare la zona selezionata ?"));
        QCOMPARE(stored("SELECT group_concat(Denominazione) FROM Zone").toString(),
                 QStringLiteral("Nord,Altrove"));
    }

    // The cartography program keeps the zones query open for its chooser; a failed save keeps the form open.
    void mapsVariantKeepsTheListAndAFailedSaveKeepsTheForm() {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', 'Nord'), "
                                          "('002', 'Altrove')")));
        auto q = zone();
        shared::TFrmZone form(
            *q, m_prompts, [] { return kEnte; }, shared::TFrmZone::Variante::Cartografia);
        failWritesOf(QStringLiteral("Zone"));
        m_prompts.onExec = [&](QDialog&) {
            // -1 marks the form as not closed, since closing sets the result to Accepted or
            // Rejected.
            form.setResult(-1);
            form.EdtDenominazione->setText(QStringLiteral("Nord-est"));
            // Chiudi tries to save 'Nord-est'. The trigger makes the save fail, so the form stays
            // open with the typed name.
            form.BtnChiudi->click();
            [&] {
                QCOMPARE(form.result(), -1); // still open
                QCOMPARE(form.EdtDenominazione->text(), QStringLiteral("Nord-est"));
            }();
            allowWritesOf(QStringLiteral("Zone"));
            form.EdtPerimetro->setText(QStringLiteral("12"));
            form.reject(); // the close box: nothing saved
            return form.result();
        };
        form.showModal();
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().contains(QStringLiteral("disco pieno")));
        // The Cartografia variant leaves the query open after the form. Its one row is Nord, with
        // nothing pending.
        QVERIFY(q->isOpen());
        QCOMPARE(q->rowCount(), 1); // the body's zones only
        QCOMPARE(q->asString(u"Denominazione"), QStringLiteral("Nord"));
        QVERIFY(!q->updatesPending());
        QCOMPARE(stored("SELECT COUNT(*) FROM Zone WHERE Denominazione='Nord' AND Perimetro IS NULL").toInt(),
                 1);
    }

    // Body -----------------------------------------------------------------------------------------

    void bodyRowIsPostedByOk() {
        auto q = query(QStringLiteral("QrEnte"), QStringLiteral("Select * FROM Ente"), Query::Mode::Live);
        shared::TFrmEnte form(
            *q, m_prompts, [] { return kEnte; }, [this] { return images(); });
        // The main variant has the name box and lacks the denomination label and the download menu
        // item. The Schede variant has the opposite set.
        QVERIFY(form.EdtNomeEnte && !form.LblDenominazione && !form.MnuDownLoadStemma);
        m_prompts.onExec = [&](QDialog&) {
            [&] {
                QCOMPARE(form.EdtPopResidente->text(), QStringLiteral("100"));
                QCOMPARE(form.LblNomeComune->text(), QStringLiteral("Prova"));
            }();
            form.EdtNomeEnte->setText(QStringLiteral("Prova a Mare"));
            // Stored upper-cased as A12B.
            form.EdtCodIstat->setText(QStringLiteral("a12b"));
            // The check digit does not match: the first message is shown, and the number is still
            // stored.
            type(form.EdtPartitaIva, QStringLiteral("12345678904"));
            type(form.EdtPopResidente, QStringLiteral("12x")); // refused when left, and kept to correct
            [&] { QCOMPARE(form.EdtPopResidente->text(), QStringLiteral("12x")); }();
            type(form.EdtPopResidente, QStringLiteral("120"));
            type(form.EdtTerritorio, QStringLiteral("31,75"));
            form.BtnOK->click();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Accepted));
        QCOMPARE(m_prompts.messages().size(), 2);
        QCOMPARE(m_prompts.messages()[0],
                 QStringLiteral("La partita IVA non è valida: \n\ril codice di controllo non corrisponde."));
        QVERIFY(m_prompts.messages()[1].contains(QStringLiteral("12x")));
        QCOMPARE(
            stored("SELECT Nome_Ente || '|' || COD_ISTAT || '|' || COD_FISC || '|' || Territorio || '|' || "
                   "Pop_Residente FROM Ente WHERE ID_Ente='001'")
                .toString(),
            QStringLiteral("Prova a Mare|A12B|12345678904|31.75|120"));
        // The other body's row is left as init stored it.
        QCOMPARE(stored("SELECT Nome_Ente FROM Ente WHERE ID_Ente='999'").toString(),
                 QStringLiteral("Altro"));
    }

    // The forms program's body query is cached: OK also applies it. Closing without OK writes nothing,
    // and the next showing shows what is stored.
    void formsVariantAppliesItsCachedRow() {
        auto q = query(QStringLiteral("QrEnte"), QStringLiteral("SELECT * FROM Ente"), Query::Mode::Cached);
        shared::TFrmEnte form(
            *q, m_prompts, [] { return kEnte; }, [this] { return images(); },
            shared::TFrmEnte::Variante::Schede);
        QVERIFY(!form.EdtNomeEnte && form.LblDenominazione && form.MnuDownLoadStemma);
        m_prompts.onExec = [&](QDialog&) {
            form.EdtIdAmministrazione->setText(QStringLiteral("4711"));
            // Closing without OK applies nothing from the cached row: the id stays NULL in the
            // table.
            form.reject();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Rejected));
        QVERIFY(stored("SELECT Id_Amministrazione FROM Ente WHERE ID_Ente='001'").isNull());

        m_prompts.onExec = [&](QDialog&) {
            // The next showing shows what is stored: an empty id, not the 4711 dropped before.
            [&] {
                QCOMPARE(form.EdtIdAmministrazione->text(), QString());
                QCOMPARE(form.LblDenominazione->text(), QStringLiteral("Comune"));
            }();
            form.EdtIdAmministrazione->setText(QStringLiteral("4711"));
            // OK applies the cached row as well, so 4711 reaches the table and nothing is left
            // pending.
            form.BtnOK->click();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Accepted));
        QCOMPARE(stored("SELECT Id_Amministrazione FROM Ente WHERE ID_Ente='001'").toInt(), 4711);
        QVERIFY(!q->updatesPending());
    }

    // Without the body's own row the form starts one for it: another body's row is neither shown nor
    // written, and closing without OK leaves nothing behind.
    void bodyFormNeverWritesAnotherBodysRow_data() {
        QTest::addColumn<int>("variante");
        QTest::addColumn<int>("modo");
        QTest::newRow("main program, live")
            << int(shared::TFrmEnte::Variante::Principale) << int(Query::Mode::Live);
        QTest::newRow("forms program, cached")
            << int(shared::TFrmEnte::Variante::Schede) << int(Query::Mode::Cached);
    }
    void bodyFormNeverWritesAnotherBodysRow() {
        QFETCH(int, variante);
        QFETCH(int, modo);
        // Only '999', the other body, is left, so the form has no row of its own to show.
        QVERIFY(m_db->exec(QStringLiteral("DELETE FROM Ente WHERE ID_Ente = '001'")));
        auto q = query(QStringLiteral("QrEnte"), QStringLiteral("Select * FROM Ente"), Query::Mode(modo));
        shared::TFrmEnte form(
            *q, m_prompts, [] { return kEnte; }, [this] { return images(); },
            shared::TFrmEnte::Variante(variante));
        QString mostrato;
        m_prompts.onExec = [&](QDialog&) {
            mostrato = form.EdtPopResidente->text();
            type(form.EdtFax, QStringLiteral("0123"));
            form.reject();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Rejected));
        QCOMPARE(mostrato, QString()); // not the other body's 5
        // The form has started a row for 001 in the query, but it is not stored: the table still
        // has one row.
        QCOMPARE(q->rowCount(), 1);
        QCOMPARE(stored("SELECT COUNT(*) FROM Ente").toInt(), 1);

        m_prompts.onExec = [&](QDialog&) {
            type(form.EdtFax, QStringLiteral("0123"));
            form.BtnOK->click();
            return form.result();
        };
        // OK on the second showing stores 001 with its fax. 999 keeps its NULL fax and its
        // population of 5.
        QCOMPARE(form.showModal(), int(QDialog::Accepted));
        QCOMPARE(stored("SELECT Fax FROM Ente WHERE ID_Ente = '001'").toString(), QStringLiteral("0123"));
        QCOMPARE(stored("SELECT ifnull(Fax, '-') || '|' || Pop_Residente FROM Ente WHERE ID_Ente = '999'")
                     .toString(),
                 QStringLiteral("-|5"));
    }

    void failedBodyWriteKeepsTheForm() {
        auto q = query(QStringLiteral("QrEnte"), QStringLiteral("Select * FROM Ente"), Query::Mode::Live);
        shared::TFrmEnte form(
            *q, m_prompts, [] { return kEnte; }, [this] { return images(); });
        failWritesOf(QStringLiteral("Ente"));
        m_prompts.onExec = [&](QDialog&) {
            // -1 shows whether OK closed the form. It stays -1 when the write fails.
            form.setResult(-1);
            form.EdtFax->setText(QStringLiteral("0123"));
            form.BtnOK->click();
            return form.result();
        };
        QCOMPARE(form.showModal(), -1);
        // The failure is shown as an error titled 'Errore' that carries the trigger's text.
        QCOMPARE(m_prompts.shown[1].title, QStringLiteral("Errore"));
        QVERIFY(m_prompts.shown[1].text.contains(QStringLiteral("disco pieno")));
        QVERIFY(stored("SELECT Fax FROM Ente WHERE ID_Ente='001'").isNull());
        QCOMPARE(q->state(), Query::State::Browse); // the unposted edit did not outlive the form
    }

    void coatOfArmsImportWritesBothFiles() {
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.path() + QStringLiteral("/stemma nuovo.bmp");
        // A 40×50 dark red bitmap, saved under a name with a blank in it.
        QImage picture(40, 50, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        QVERIFY(picture.save(chosen, "BMP"));

        auto q = query(QStringLiteral("QrEnte"), QStringLiteral("Select * FROM Ente"), Query::Mode::Live);
        shared::TFrmEnte form(
            *q, m_prompts, [] { return kEnte; }, [this] { return images(); });
        QSignalSpy mainWindow(&form, &shared::TFrmEnte::stemmaCambiato);
        // The answer to the open-file dialog that BtnStemma shows.
        m_prompts.fileAnswers = {chosen};
        m_prompts.onExec = [&](QDialog&) {
            form.BtnStemma->click();
            return form.result();
        };
        form.showModal();
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().join(u'|')));
        QCOMPARE(m_prompts.shown[1].kind, QStringLiteral("open"));

        // The file names are stm plus the body id, in a .bmp and a .jpg version, both under
        // images().
        const QString bmp = images() + QStringLiteral("/stm001.bmp");
        const QString jpg = images() + QStringLiteral("/stm001.jpg");
        QCOMPARE(shared::percorsoStemma(images(), kEnte), bmp);
        QImageReader bmpReader(bmp);
        QCOMPARE(bmpReader.format(), QByteArray("bmp"));
        // The centre pixel keeps the colour of the chosen picture.
        QCOMPARE(bmpReader.read().pixelColor(20, 25), QColor(Qt::darkRed));
        QImageReader jpgReader(jpg);
        QCOMPARE(jpgReader.format(), QByteArray("jpeg"));
        QCOMPARE(jpgReader.size(), QSize(40, 50));
        // Emitted once, carrying the 40×50 picture for the main window.
        QCOMPARE(mainWindow.size(), 1);
        QCOMPARE(mainWindow.first().first().value<QImage>().size(), QSize(40, 50));
        QVERIFY(form.ImgStemma->pixmap().width() > 0);

        // A file that is no picture, or half a bitmap: the message, and both files as they were.
        QFile whole(chosen);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        // Half of the file's bytes: the header kept and half the pixels gone.
        const QByteArray half = whole.readAll().left(whole.size() / 2);
        for (const QByteArray& content : {QByteArray("non sono una bitmap"), half}) {
            QFile fake(elsewhere.path() + QStringLiteral("/finto.bmp"));
            QVERIFY(fake.open(QIODevice::WriteOnly | QIODevice::Truncate));
            fake.write(content);
            fake.close();
            // Both files are read before each attempt and compared after it: a refused file leaves
            // them unchanged byte for byte.
            const QByteArray bytes = readTestFile(bmp);
            const QByteArray jpeg = readTestFile(jpg);
            m_prompts = ScriptedPrompts();
            m_prompts.fileAnswers = {fake.fileName()};
            m_prompts.onExec = [&](QDialog&) {
                form.MnuInserisciStemma->trigger();
                return form.result();
            };
            form.showModal();
            QCOMPARE(m_prompts.messages().size(), 1);
            QVERIFY(m_prompts.messages().first().contains(QStringLiteral("finto.bmp")));
            QCOMPARE(readTestFile(bmp), bytes);
            QCOMPARE(readTestFile(jpg), jpeg);
            // Still the single emission from the good import.
            QCOMPARE(mainWindow.size(), 1);
        }
    }

    // The other programs show a new coat of arms in the form only, and can show the stored one again.
    void otherProgramsKeepTheirMainWindowPicture() {
        QTemporaryDir elsewhere;
        const QString chosen = elsewhere.path() + QStringLiteral("/s.bmp");
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(chosen, "BMP"));
        auto q = query(QStringLiteral("QrEnte"), QStringLiteral("Select * FROM Ente"), Query::Mode::Live);
        shared::TFrmEnte form(
            *q, m_prompts, [] { return kEnte; }, [this] { return images(); },
            shared::TFrmEnte::Variante::Cartografia);
        QSignalSpy mainWindow(&form, &shared::TFrmEnte::stemmaCambiato);
        m_prompts.onExec = [&](QDialog&) {
            form.MnuDownLoadStemma->trigger(); // nothing stored yet
            m_prompts.fileAnswers = {chosen};
            form.MnuInserisciStemma->trigger();
            form.MnuDownLoadStemma->trigger();
            return form.result();
        };
        form.showModal();
        // The only message comes from the first download, naming stm001.bmp, which did not exist
        // yet.
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().contains(QStringLiteral("stm001.bmp")));
        QVERIFY(QFile::exists(images() + QStringLiteral("/stm001.jpg")));
        // The form shows the new picture, while this variant emits no stemmaCambiato.
        QCOMPARE(form.stemma().pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(mainWindow.size(), 0);
    }
};

QTEST_MAIN(TestRecordDialogs)
#include "tst_recorddialogs.moc"
