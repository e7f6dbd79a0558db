/*
 * Drives the program's table forms and the official panel through a full TolvProjectApp, checking
 * the rows they write by reading the database directly. Each test gets a year of its own with an
 * Ente row for body "001" and four officials. Three of them belong to "001", and one of those has
 * no tax code. The fourth belongs to "002". The app is then built on ScriptedPrompts, whose onExec
 * lambda performs the clerk's actions while a form is modal, and whose record lists the messages
 * and dialogs shown. Assertions compare those messages and the stored row, so a form's refusal,
 * its focus and what it writes are all checked against the database.
 */
#include "data/connection.h"
#include "shared/ente.h"
#include "shared/querygrid.h"
#include "shared/responsabile.h"
#include "shared/zone.h"
#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/records/consiglieri.h"
#include "tolvproject/records/responsabiletolv.h"
#include "tolvproject/records/ufficio.h"
#include "tolvproject/workspace/archivio.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tolvproject;

class TestTabelle : public QObject {
    Q_OBJECT

    TempYears m_years;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;
    std::shared_ptr<data::Connection> m_db;
    // Incremented before use, so the first test works in 2041 and each later test in a year never
    // used before; no test can see another's rows.
    int m_year = 2040;

    // Reads one value over the inspection connection rather than the app's queries, so a check
    // sees what was written to the file, not what a form still holds.
    QVariant stored(const QString& sql) { return m_db->scalar(sql); }
    TFrmModuloDati& dm() { return *m_app->FrmModuloDati; }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_years.makeYear(++m_year);
        m_db = m_years.inspect(m_year);
        // Inserted before the app exists, so the app's initialization finds the body and its
        // officials already there.
        QVERIFY(m_db->exec(QStringLiteral(
            "INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente) VALUES ('001', 'Comune', 'Prova')")));
        QVERIFY(m_db->exec(
            QStringLiteral("INSERT INTO Responsabile (Id_Ente, Titolo, Nome, Cognome, Cod_FISC) VALUES "
                           "('001', 'Ing.', 'Mario', 'Rossi', 'RSSMRA80A01H501U'), ('001', 'Arch.', 'Anna', "
                           "'Bianchi', NULL), "
                           "('001', 'Geom.', 'Luca', 'Verdi', 'VRDLCU70B02F205X'), ('002', 'Dott.', 'Ugo', "
                           "'Neri', 'NRIGU')")));
        // Cleared on each run so that messages and an onExec script left by the previous test do
        // not leak into this one.
        m_prompts = ScriptedPrompts();
        m_app = std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_years.root()));
        m_app->setIdEnte(QStringLiteral("001"));
        dm().AnnoArchivio = QString::number(m_year);
        QVERIFY(dm().Inizializza_Database());
    }
    // The app is released before the inspection connection.
    void cleanup() {
        m_app.reset();
        m_db.reset();
    }

    void formsAreCreatedWithTheProgram() {
        QCOMPARE(m_app->FrmEnte->variante(), shared::TFrmEnte::Variante::Principale);
        QCOMPARE(m_app->FrmZone->variante(), shared::TFrmZone::Variante::Principale);
        QCOMPARE(m_app->FrmConsiglieri->objectName(), QStringLiteral("FrmConsiglieri"));
        QCOMPARE(m_app->FrmUfficio->windowTitle(), QStringLiteral("Dati Ufficio comunale TOLV"));
        QCOMPARE(m_app->FrmResponsabile->windowTitle(),
                 QStringLiteral("Funzionario responsabile lavori pubblici"));
    }

    // The match is exact and case-sensitive: "assessore" in lower case is no role and gives -1.
    // The other roles fall into three groups, 0, 1 and 2.
    void roleGivesParametro_data() {
        QTest::addColumn<QString>("ruolo");
        QTest::addColumn<int>("parametro");
        QTest::newRow("Sindaco") << "Sindaco" << 0;
        QTest::newRow("Presidente Provincia") << "Presidente Provincia" << 0;
        QTest::newRow("Assessore") << "Assessore" << 0;
        QTest::newRow("Presidente Consiglio") << "Presidente Consiglio" << 1;
        QTest::newRow("Consigliere") << "Consigliere" << 1;
        QTest::newRow("Altro") << "Altro" << 2;
        QTest::newRow("not a role") << "assessore" << -1;
    }
    void roleGivesParametro() {
        QFETCH(QString, ruolo);
        QTEST(ParametroRuolo(ruolo), "parametro");
    }

    // A role picked in the list sets Qualifica and Parametro; names are required; closing keeps the list.
    void councillorsTakeTheirRole() {
        // Emits the list's itemClicked for the role's item as if it had been clicked;
        // findItems(...).first() assumes the role is in the list.
        TFrmConsiglieri& form = *m_app->FrmConsiglieri;
        auto pick = [&](const QString& role) {
            Q_EMIT form.LstRuoli->itemClicked(form.LstRuoli->findItems(role, Qt::MatchExactly).first());
        };
        m_prompts.onExec = [&](QDialog&) {
            form.EdtCognome->setText(QStringLiteral("Gialli"));
            // With only the surname filled, this click is refused with the one message checked
            // below, and no row is posted.
            form.BtnNuovo->click();
            form.EdtNome->setText(QStringLiteral("Paola"));
            pick(QStringLiteral("Assessore"));
            // With both names and a role, this click posts Gialli and starts a blank record.
            form.BtnNuovo->click();
            form.EdtCognome->setText(QStringLiteral("Blu"));
            form.EdtNome->setText(QStringLiteral("Piero"));
            pick(QStringLiteral("Presidente Consiglio"));
            // A second pick replaces the first, so Blu is saved as Altro with Parametro 2, not as
            // Presidente Consiglio.
            pick(QStringLiteral("Altro"));
            form.BtnSalva->click();
            form.BtnChiudiBarra->click();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Accepted));
        QCOMPARE(m_prompts.messages(),
                 QStringList({QStringLiteral(
                     "Prima di inserire una nuova persona\n\rdevi compilare i campi vuoti")}));
        // Rows are read in Id_Responsabile order, so the two persons appear in the order they were
        // entered. Id_Ente comes from the app's body, not from the form.
        QCOMPARE(
            stored(
                "SELECT group_concat(Cognome || ':' || Qualifica || ':' || Parametro || ':' || Id_Ente, ',') "
                "FROM (SELECT * FROM Consiglieri ORDER BY Id_Responsabile)")
                .toString(),
            QStringLiteral("Gialli:Assessore:0:001,Blu:Altro:2:001"));
        QVERIFY(dm().QrConsiglieri.isOpen());
    }

    void panelSaysWhenThereAreNoOfficials() {
        m_app->setIdEnte(QStringLiteral("003"));
        // Body "003" has no official, since the four in init belong to "001" and "002".
        TPnlResponsabile panel(*m_app);
        QVERIFY(!panel.Apri());
        QCOMPARE(m_prompts.messages(),
                 QStringList({QStringLiteral("La lista dei funzionari responsabili è vuota \n\r")}));
        QVERIFY(panel.isHidden());
    }

    // Choosing an official writes his tax code into Ente at once and sets the workspace label; an official
    // without a tax code is refused, because nothing could find him again.
    void choosingTheProgrammeOfficial() {
        TPnlResponsabile panel(*m_app);
        QSignalSpy label(&panel, &TPnlResponsabile::etichettaCambiata);
        QVERIFY(panel.Apri());
        QVERIFY(!panel.isHidden());
        // Only the three officials of "001" are listed; Neri of "002" is left out.
        QCOMPARE(panel.DBGridResponsabile->model()->rowCount(), 3);

        // Row 0 is Rossi. Choosing him writes Resp_Cod_FISC at once and asks nothing, and the
        // label changes, emitting one signal.
        QVERIFY(panel.Scegli(0));
        QVERIFY(m_prompts.shown.isEmpty()); // no question asked
        QCOMPARE(stored("SELECT Resp_Cod_FISC FROM Ente").toString(), QStringLiteral("RSSMRA80A01H501U"));
        QCOMPARE(panel.etichetta(), QStringLiteral("Dirigente responsabile Tolv: Ing. Mario Rossi"));
        QCOMPARE(label.size(), 1);

        // Row 1 is Bianchi, whose tax code is NULL. The refusal leaves Ente, the label and the
        // signal count as they were.
        QVERIFY(!panel.Scegli(1));
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().contains(QStringLiteral("codice fiscale")));
        QCOMPARE(stored("SELECT Resp_Cod_FISC FROM Ente").toString(), QStringLiteral("RSSMRA80A01H501U"));
        QCOMPARE(panel.etichetta(), QStringLiteral("Dirigente responsabile Tolv: Ing. Mario Rossi"));
        QCOMPARE(label.size(), 1);

        // An arrow key released on the grid chooses the official it moved to.
        panel.DBGridResponsabile->setCurrentIndex(panel.DBGridResponsabile->model()->index(1, 1));
        QTest::keyClick(panel.DBGridResponsabile, Qt::Key_Down);
        QCOMPARE(stored("SELECT Resp_Cod_FISC FROM Ente").toString(), QStringLiteral("VRDLCU70B02F205X"));
        QCOMPARE(label.last().first().toString(),
                 QStringLiteral("Dirigente responsabile Tolv: Geom. Luca Verdi"));

        // Closing hides the panel and closes the officials' query.
        panel.BtnChiudi->click();
        QVERIFY(panel.isHidden());
        QVERIFY(!dm().QrResponsabile.isOpen());
    }

    // The workspace rebuilds its label from Resp_Cod_FISC each time it is shown, as after a restart.
    void labelRebuiltFromTheBodyRow_data() {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("etichetta");
        // An empty code is stored as NULL. The rebuilt label pads each part with spaces, unlike
        // the label Scegli produces. A code of another body, or one that matches nobody, gives an
        // empty label.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("found") << "VRDLCU70B02F205X"
                               << "Dirigente responsabile Tolv:  Geom.  Luca  Verdi  ";
        QTest::newRow("found without regard to case") << "vrdlcu70b02f205x"
                                                      << "Dirigente responsabile Tolv:  Geom.  Luca  Verdi  ";
        QTest::newRow("another body's official") << "NRIGU"
                                                 << "";
        QTest::newRow("no such official") << "XXXXXX00X00X000X"
                                          << "";
    }
    void labelRebuiltFromTheBodyRow() {
        QFETCH(QString, codice);
        QVERIFY(m_db->exec(QStringLiteral("UPDATE Ente SET Resp_Cod_FISC = :c"),
                           {{"c", codice.isEmpty() ? QVariant() : QVariant(codice)}}));
        // Re-initialized so the data module reads the Ente row just updated.
        QVERIFY(dm().Inizializza_Database());
        // Opened beforehand so the check below can tell whether AggiornaEtichetta closed it.
        dm().QrResponsabile.setParam(QStringLiteral("vId_Ente"), QStringLiteral("001"));
        QVERIFY(dm().QrResponsabile.open());
        TPnlResponsabile panel(*m_app);
        QTEST(panel.AggiornaEtichetta(), "etichetta");
        // The officials are read only when there is a code to look for, and closed after.
        QCOMPARE(dm().QrResponsabile.isOpen(), codice.isEmpty());
    }

    // The office form shows the official from the label without its prefix, whichever layout it has.
    void officeFormShowsTheOfficialAndPostsItsRow() {
        // The prefix "Dirigente responsabile Tolv:" is dropped together with exactly one following
        // space. With single spacing that leaves "Ing. Mario Rossi"; with the padded layout,
        // "Tolv:  Ing." leaves " Ing." with one leading space. An empty label stays empty.
        QCOMPARE(
            TFrmUfficio::responsabileUfficio(QStringLiteral("Dirigente responsabile Tolv: Ing. Mario Rossi")),
            QStringLiteral("Ing. Mario Rossi"));
        QCOMPARE(TFrmUfficio::responsabileUfficio(
                     QStringLiteral("Dirigente responsabile Tolv:  Ing.  Mario  Rossi  ")),
                 QStringLiteral(" Ing.  Mario  Rossi  "));
        QCOMPARE(TFrmUfficio::responsabileUfficio(QString()), QString());

        QVERIFY(m_db->exec(QStringLiteral("UPDATE Ente SET Resp_Cod_FISC='RSSMRA80A01H501U'")));
        QVERIFY(dm().Inizializza_Database());
        // The form is reached from the workspace, which rebuilds its label each time it is shown.
        m_app->FrmArchivio->PnlResponsabile->AggiornaEtichetta();
        TFrmUfficio& form = *m_app->FrmUfficio;
        m_prompts.onExec = [&](QDialog&) {
            // A result of -1 marks the form as not yet finished, so the check after OK can tell
            // that OK did not close it.
            form.setResult(-1);
            // QCOMPARE returns from the enclosing function on failure, which a lambda that returns
            // int cannot do; an inner void lambda holds it instead.
            [&] { QCOMPARE(form.LblResponsabileUfficio->text(), QStringLiteral(" Ing.  Mario  Rossi  ")); }();
            form.EdtEmail->setText(QStringLiteral("Ufficio.Tecnico@Prova.IT"));
            form.EdtDataPubblicazione->setText(QStringLiteral("15/03/2041"));
            form.EdtNumeroProvvedimento->setText(QStringLiteral("12"));
            form.BtnOK->click();
            [&] { QCOMPARE(form.result(), -1); }(); // stays open
            form.BtnChiudi->click();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Accepted));
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().join(u'|')));
        // The email is stored in lower case, the date as 2041-03-15 from 15/03/2041, and the
        // number as a real, 12.0.
        QCOMPARE(stored("SELECT Email || '|' || DataPubblicazione || '|' || Numero_Provvedimento FROM Ente")
                     .toString(),
                 QStringLiteral("ufficio.tecnico@prova.it|2041-03-15|12.0"));

        // With the workspace's label at hand, the form takes it as it stands.
        form.testoLblResponsabile = [] {
            return QStringLiteral("Dirigente responsabile Tolv: Arch. Anna Bianchi");
        };
        // The dialog is rejected straight away; only the label set on showing is checked.
        m_prompts.onExec = [&](QDialog&) { return int(QDialog::Rejected); };
        form.showModal();
        QCOMPARE(form.LblResponsabileUfficio->text(), QStringLiteral("Arch. Anna Bianchi"));
    }

    // A value the box refuses stays in that box, selected and with the focus: what the clerk types next
    // corrects it there, and the next box and the row are left as they were until it is accepted.
    void refusedValueIsCorrectedInItsBox_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("corretto");
        // A field left untouched stays NULL, which IFNULL shows as '-'.
        QTest::addColumn<QString>("memorizzato"); // the box's field, and the next box's, as stored
        QTest::newRow("Approvazione Tolv, a date")
            << "Approvazione Tolv"
            << "31/02/2026"
            << "'31/02/2026' non è un valore valido per il campo Data di pubblicazione"
            << "20/11/2026"
            << "2026-11-20|-";
        // "6.3OO" uses the letter O in place of zeros, so it is refused. "6.300" is accepted with
        // its dot as a thousands separator and stored as 6300.
        QTest::newRow("Dati comunali, a whole number")
            << "Dati comunali"
            << "6.3OO"
            << "'6.3OO' non è un valore valido per il campo Popolazione residente"
            << "6.300"
            << "6300|-";
    }
    void refusedValueIsCorrectedInItsBox() {
        QFETCH(QString, menu);
        QFETCH(QString, digitato);
        QFETCH(QString, messaggio);
        QFETCH(QString, corretto);
        QFETCH(QString, memorizzato);
        const bool ufficio = menu == u"Approvazione Tolv";
        // The menu text chooses the form, the box that is typed into, the box after it, the OK
        // button and the two fields to read back.
        QDialog* form = ufficio ? static_cast<QDialog*>(m_app->FrmUfficio.get()) : m_app->FrmEnte.get();
        QLineEdit* casella =
            ufficio ? m_app->FrmUfficio->EdtDataPubblicazione : m_app->FrmEnte->EdtPopResidente;
        QLineEdit* prossima =
            ufficio ? m_app->FrmUfficio->EdtTipoProvvedimento : m_app->FrmEnte->EdtTerritorio;
        QPushButton* ok = ufficio ? m_app->FrmUfficio->BtnOK : m_app->FrmEnte->BtnOK;
        const QString campi =
            ufficio ? QStringLiteral("IFNULL(DataPubblicazione, '-') || '|' || "
                                     "IFNULL(Tipo_Provvedimento, '-')")
                    : QStringLiteral("IFNULL(Pop_Residente, '-') || '|' || IFNULL(Territorio, '-')");
        m_prompts.onExec = [&](QDialog&) {
            form->setResult(-1);
            // The form is shown for real and waited on until active, because focus and Tab
            // handling need an active window.
            form->show();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(form));
                casella->setFocus();
                QTest::keyClicks(casella, digitato);
                // Tab tries to leave the box; the refusal keeps the focus there and selects the
                // whole refused text.
                QTest::keyClick(casella, Qt::Key_Tab);
                QCOMPARE(m_prompts.messages(), QStringList{messaggio});
                QCOMPARE(QApplication::focusWidget(), casella);
                QCOMPARE(casella->selectedText(), digitato);
                QCOMPARE(prossima->text(), QString());
                // The correction replaces the refused text in its own box.
                QTest::keyClicks(QApplication::focusWidget(), corretto);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), prossima);
                QCOMPARE(prossima->text(), QString());
            }();
            QTest::mouseClick(ok, Qt::LeftButton);
            form->close();
            return form->result();
        };
        // Triggers the entry of the workspace's "Tabelle" menu whose text is the row's menu, which
        // opens the form modally.
        for (QAction* voce : m_app->FrmArchivio->menuBar()->actions())
            if (voce->menu() && voce->text() == u"Tabelle")
                for (QAction* scelta : voce->menu()->actions())
                    if (scelta->text() == menu)
                        scelta->trigger();
        // A first entry of kind "exec" shows the form opened before any message; only the single
        // refusal is ever shown.
        QCOMPARE(m_prompts.shown.first().kind, QStringLiteral("exec"));
        QCOMPARE(m_prompts.messages(), QStringList{messaggio});
        QCOMPARE(stored(QStringLiteral("SELECT %1 FROM Ente WHERE ID_Ente = '001'").arg(campi)).toString(),
                 memorizzato);
    }

    // "OK" with a refused value in its box, by the keyboard or by the mouse: the message again, the form
    // stays open with the text where it was, and nothing of the row is written, the boxes it took
    // included. Closed, the form drops it, and the body's row is posted by others as before.
    void okWithARefusedValueWritesNothing() {
        TFrmUfficio& form = *m_app->FrmUfficio;
        const QString messaggio =
            QStringLiteral("'31/02/2026' non è un valore valido per il campo Data di pubblicazione");
        m_prompts.onExec = [&](QDialog&) {
            form.setResult(-1);
            form.show();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(&form));
                form.EdtTipoProvvedimento->setFocus();
                QTest::keyClicks(form.EdtTipoProvvedimento, QStringLiteral("Delibera di giunta"));
                form.EdtDataPubblicazione->setFocus();
                QTest::keyClicks(form.EdtDataPubblicazione, QStringLiteral("31/02/2026"));
                QTest::keyClick(form.EdtDataPubblicazione, Qt::Key_Tab);
                // Alt+O presses OK through its mnemonic. The result is checked with QTRY_COMPARE,
                // which waits until the count reaches 2.
                QTest::keyClick(&form, Qt::Key_O, Qt::AltModifier); // "   &OK    "
                QTRY_COMPARE(m_prompts.messages().size(), 2);
                QTest::mouseClick(form.BtnOK, Qt::LeftButton);
                // The Tab, the Alt+O and the mouse click each give the message once, three times
                // in all.
                QCOMPARE(m_prompts.messages(), QStringList(3, messaggio));
                QCOMPARE(form.result(), -1);
                QCOMPARE(QApplication::focusWidget(), form.EdtDataPubblicazione);
                QCOMPARE(form.EdtDataPubblicazione->text(), QStringLiteral("31/02/2026"));
                // Another wrong date and Enter: refused once, and the form's default button is not pressed.
                QTest::keyClicks(form.EdtDataPubblicazione, QStringLiteral("32/02/2026"));
                QTest::keyClick(form.EdtDataPubblicazione, Qt::Key_Return);
                QCOMPARE(m_prompts.messages().mid(3),
                         QStringList{QStringLiteral(
                             "'32/02/2026' non è un valore valido per il campo Data di pubblicazione")});
                QCOMPARE(form.result(), -1);
                // Tipo_Provvedimento, typed before the date, has not been written either.
                QVERIFY(stored("SELECT Tipo_Provvedimento FROM Ente").isNull());
            }();
            // Escape closes the form and drops its edits: neither field is stored, and the date
            // box is empty afterwards.
            QTest::keyClick(&form, Qt::Key_Escape);
            return form.result();
        };
        m_app->FrmArchivio->MnuApprovazione->trigger();
        QVERIFY(!form.isVisible());
        QVERIFY(stored("SELECT IFNULL(Tipo_Provvedimento, DataPubblicazione) FROM Ente").isNull());
        QCOMPARE(form.EdtDataPubblicazione->text(), QString());
        TPnlResponsabile& pannello = *m_app->FrmArchivio->PnlResponsabile;
        // The panel still posts the body's row through the data module after the form was dropped,
        // with no new message.
        QVERIFY(pannello.Apri());
        QVERIFY(pannello.Scegli(0));
        QCOMPARE(m_prompts.messages().size(), 4);
        QCOMPARE(stored("SELECT Resp_Cod_FISC FROM Ente").toString(), QStringLiteral("RSSMRA80A01H501U"));
    }

    // A year whose only body row is another body's: the form writes a row of the body's own.
    void officeFormNeverWritesAnotherBodysRow() {
        // Moves the only Ente row to body "999"; re-initializing then leaves the app's body "001"
        // without a row of its own.
        QVERIFY(m_db->exec(QStringLiteral("UPDATE Ente SET ID_Ente = '999'")));
        QVERIFY(dm().Inizializza_Database());
        TFrmUfficio& form = *m_app->FrmUfficio;
        m_prompts.onExec = [&](QDialog&) {
            form.EdtEmail->setText(QStringLiteral("ufficio@prova.it"));
            form.BtnOK->click();
            form.BtnChiudi->click();
            return form.result();
        };
        QCOMPARE(form.showModal(), int(QDialog::Accepted));
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().join(u'|')));
        // The email goes to a row for "001", and the row of "999" is left with a NULL email.
        QCOMPARE(stored("SELECT Email FROM Ente WHERE ID_Ente = '001'").toString(),
                 QStringLiteral("ufficio@prova.it"));
        QVERIFY(stored("SELECT Email FROM Ente WHERE ID_Ente = '999'").isNull());
    }
};

// Runs on a full QApplication, since the forms are widgets.
QTEST_MAIN(TestTabelle)
#include "tst_tabelle.moc"
