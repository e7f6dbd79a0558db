#include "data/query.h"
#include "editorfixture.h"
#include "osfixture.h"
#include "shared/benialieni.h"
#include "shared/ente.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/querygrid.h"
#include "shared/responsabile.h"
#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "tolvproject/installation.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/editor/forniture.h"
#include "tolvschede/editor/schede.h"
#include "tolvschede/mainwindow/mainwindow.h"
#include "tolvschede/schede/note.h"
#include "tolvschede/schede/prnschede.h"
#include "tolvschede/schede/prnschedexml.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using osfixture::righe;
using tolvschede::TFrmSchede;
using tolvschede::TolvSchedeApp;

namespace {

const QString kEnte = QStringLiteral("001");

// Catches the addresses the program hands to the desktop's viewer.
class Visore : public QObject {
    Q_OBJECT
public:
    QList<QUrl> aperti;
public Q_SLOTS:
    void apri(const QUrl& url) { aperti.append(url); }
};

} // namespace

// The observatory editor of the forms program, driven as the user drives it, on a year with three
// works of the body (Alfa and Gamma in the annual list, Beta in the next year) and one of another body.
class TestSchede : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvSchedeApp> m_app;

    TFrmSchede& ed() { return *m_app->FrmSchede; }
    data::Query& os() { return m_app->DataModule1->QrProgettiOsservatorio; }
    std::shared_ptr<data::Connection> db() { return m_inst->years().inspect(2026); }
    QString stored(const QString& sql) { return righe(*db(), sql); }
    QString opera(const QString& nome, const QString& campi) {
        return stored(QStringLiteral("SELECT %1 FROM ProgettiOsservatorio WHERE Denominazione = '%2'")
                          .arg(campi, nome));
    }
    QStringList nomi() {
        QStringList out;
        for (int r = 0; r < os().rowCount(); ++r)
            out.append(os().valueAt(r, u"Denominazione").toString());
        return out;
    }
    // A row of the projects grid picked by the user.
    void scegli(const QString& nome) {
        const int riga = int(nomi().indexOf(nome));
        QVERIFY(riga >= 0);
        ed().DBGridProgetti0->selectRow(riga);
        QTRY_COMPARE(os().asString(u"Denominazione"), nome);
    }
    static void scrivi(QLineEdit* box, const QString& testo) {
        box->clear();
        QTest::keyClicks(box, testo);
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &uscita);
    }
    QStringList domande() const {
        QStringList out;
        for (const auto& s : m_prompts.shown)
            if (s.kind == QLatin1String("question"))
                out.append(s.text);
        return out;
    }
    QString titoloGriglia(shared::QueryGrid* g) {
        return g->model()->headerData(0, Qt::Horizontal).toString();
    }
    // The code of the box of a group that the user sees ticked; 0 for none.
    static int spuntata(const QMap<int, QCheckBox*>& caselle) {
        int codice = 0;
        for (auto it = caselle.cbegin(); it != caselle.cend(); ++it)
            if (it.value()->isChecked() && !it.value()->isHidden())
                codice = it.key();
        return codice;
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_inst = editorfixture::installazione();
        auto c = db();
        const QString& comune = editorfixture::kListaAnnuale;
        osfixture::dellEnte(*c, QStringLiteral("ProgettiOsservatorio"),
                            comune +
                                "Id_Progetto=1 Denominazione='Alfa' TipoProgetto=7 LivelloProgetto=1 "
                                "SpesaProprio=10 FinProprio='si' CostoProgetto=10 Impegno_Spesa_Anno1=10",
                            kEnte);
        osfixture::dellEnte(*c, QStringLiteral("ProgettiOsservatorio"),
                            "Id_Progetto=2 Denominazione='Beta' Tolv_Anno=2027 RealizazioneAnnoincorso='no' "
                            "Priorita=2 TipoProgetto=5 SpesaRegione=20 FinRegione='si' CostoProgetto=20 "
                            "Impegno_Spesa_Anno2=20 CodAmministrazione='B-7'",
                            kEnte);
        osfixture::dellEnte(*c, QStringLiteral("ProgettiOsservatorio"),
                            comune + "Id_Progetto=3 Denominazione='Gamma' SpesaAlieni=150.5 FinAlieni='si' "
                                     "CostoProgetto=150.5 Impegno_Spesa_Anno1=150.5",
                            kEnte);
        osfixture::dellEnte(*c, QStringLiteral("ProgettiOsservatorio"),
                            comune + "Id_Progetto=9 Denominazione='Delta'", QStringLiteral("002"));
        for (const char* bene : {"Valore_Stimato=100", "Valore_Stimato=50.5", "Valore_Stimato=0"})
            osfixture::dellEnte(*c, QStringLiteral("Beni_Alienare"),
                                QStringLiteral("Id_Progetto=3 Denominazione='Bene' Anno=2026 ") + bene,
                                kEnte);
        osfixture::dellEnte(*c, QStringLiteral("Beni_Alienare"),
                            QStringLiteral("Id_Progetto=3 Valore_Stimato=1"), QStringLiteral("002"));
        osfixture::dellEnte(*c, QStringLiteral("Responsabile"),
                            QStringLiteral("Titolo='Ing.' Nome='Anna' Cognome='Rossi'"), kEnte);
        osfixture::dellEnte(*c, QStringLiteral("Responsabile"),
                            QStringLiteral("Titolo='Arch.' Nome='Bruno' Cognome='Verdi'"), kEnte);
        osfixture::dellEnte(*c, QStringLiteral("Zone"), QStringLiteral("Denominazione='Centro'"), kEnte);

        editorfixture::apri(m_app, m_prompts, *m_inst);
    }
    void cleanup() {
        m_app.reset();
        m_inst.reset();
    }

    // Opening a year shows the editor on the body's works, on its first tab, with the year's headings;
    // merely looking at a row gives it its position as its code, in the cache only.
    void aprireUnAnnoMostraLEditor() {
        QVERIFY(ed().isVisible());
        QCOMPARE(ed().PgcSchede->currentIndex(), int(TFrmSchede::SchedaProgetti));
        QCOMPARE(ed().PgcMnu->currentWidget(), ed().TlbProgetti);
        QVERIFY(ed().TlbTrasferisci->isVisible());
        QCOMPARE(ed().LblImpegno[1]->text(), QStringLiteral("importo anno 2027"));
        QCOMPARE(ed().LblRiepilogoAnno[2]->text(), QStringLiteral("impegni anno 2028"));
        QCOMPARE(titoloGriglia(ed().DBGridProgetti0), QStringLiteral("Progetti  n. 3"));
        QCOMPARE(titoloGriglia(ed().DBGridProgetti1), QStringLiteral("Progetti  n. 3"));
        QCOMPARE(nomi(), QStringList({"Alfa", "Beta", "Gamma"}));
        QCOMPARE(os().state(), data::Query::State::Edit);
        QCOMPARE(os().asString(u"CodAmministrazione"), QStringLiteral("1"));
        QCOMPARE(opera(QStringLiteral("Alfa"), QStringLiteral("CodAmministrazione")), QStringLiteral("~"));
        // Level 1 of the main program shows as this program's first level.
        QCOMPARE(spuntata(ed().ChkLivello), 1);
        QCOMPARE(ed().ChkLivello[1]->text(), QStringLiteral("Studio fattibilità"));
        QCOMPARE(spuntata(ed().ChkTipo), 7);
        // Type 5 (from the main program) ticks no box that can be seen; a code stays a code.
        scegli(QStringLiteral("Beta"));
        QCOMPARE(spuntata(ed().ChkTipo), 0);
        QCOMPARE(os().asString(u"CodAmministrazione"), QStringLiteral("B-7"));
        QVERIFY(ed().ChkPriorita[2]->isChecked());
        QCOMPARE(m_prompts.messages(), QStringList());
    }

    // The three selections: the body's rows, of the open year or of the others; the grid titles count
    // them, and a row's default code is its position in the selection.
    void selezioni_data() {
        QTest::addColumn<int>("selezione");
        QTest::addColumn<QStringList>("attese");
        QTest::addColumn<QString>("codiceUltima");
        QTest::newRow("Progetti triennio") << 0 << QStringList({"Alfa", "Beta", "Gamma"}) << "3";
        QTest::newRow("Lista annuale") << 1 << QStringList({"Alfa", "Gamma"}) << "2";
        QTest::newRow("Altri anni") << 2 << QStringList({"Beta"}) << "B-7";
    }
    void selezioni() {
        QFETCH(int, selezione);
        QFETCH(QStringList, attese);
        QFETCH(QString, codiceUltima);
        QAction* voci[] = {ed().PMnProgettiTriennio, ed().PMnListaAnnuale, ed().PMnAltriAnni};
        voci[selezione]->trigger();
        QCOMPARE(nomi(), attese);
        QCOMPARE(titoloGriglia(ed().DBGridProgetti0), QStringLiteral("Progetti  n. %1").arg(attese.size()));
        QCOMPARE(titoloGriglia(ed().DBGridProgetti1), titoloGriglia(ed().DBGridProgetti0));
        scegli(attese.last());
        QCOMPARE(os().asString(u"CodAmministrazione"), codiceUltima);
        QCOMPARE(int(ed().selezione()), selezione);
    }

    // An amount typed with its decimals is read whole when its field is left: kept exactly, or refused
    // with the caption when it is negative, has more decimals than an amount keeps or is no number; the
    // field then shows the amount the row kept, and the cost follows what is stored.
    void importoDigitato_data() {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("memorizzato");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("thousands and decimals") << "1.500,25"
                                                << "1500.25"
                                                << "";
        QTest::newRow("four decimals") << "0,0001"
                                       << "0.0001"
                                       << "";
        QTest::newRow("five decimals") << "0,00005"
                                       << "10"
                                       << "'0,00005' non è un valore valido per il campo Propria";
        QTest::newRow("negative") << "-5"
                                  << "10"
                                  << "L'importo non può essere negativo (campo Propria)";
        QTest::newRow("letter O") << "2.75O"
                                  << "10"
                                  << "'2.75O' non è un valore valido per il campo Propria";
    }
    void importoDigitato() {
        QFETCH(QString, digitato);
        QFETCH(QString, memorizzato);
        QFETCH(QString, messaggio);
        ed().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ed()));
        QLineEdit* propria = ed().EdtImporto[0];
        propria->setFocus();
        QTest::keyClick(propria, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(propria, digitato);
        QCOMPARE(os().asMoney(u"SpesaProprio"), platform::Money::fromUnits(10));
        QTest::keyClick(propria, Qt::Key_Tab);
        QCOMPARE(m_prompts.messages(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        QCOMPARE(os().asMoney(u"SpesaProprio").toString(), memorizzato);
        QCOMPARE(os().asMoney(u"CostoProgetto").toString(), memorizzato);
        ed().TlbSalvaProgetti->trigger();
        QCOMPARE(opera(QStringLiteral("Alfa"), QStringLiteral("SpesaProprio")), memorizzato);
    }

    // The main program restores the open year while "555" is typed in Alfa's "Propria" and not saved: the
    // click on "   Salva  " that follows tells the clerk, before anything else, that the year was replaced
    // and is opened again, naming the 555; the click does nothing more, nothing of the year that went
    // reaches the restored one, and the editor shows the restored year.
    void aYearRestoredUnderTheProgramIsToldFirst() {
        ed().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ed()));
        QLineEdit* propria = ed().EdtImporto[0];
        propria->setFocus();
        QTest::keyClick(propria, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(propria, QStringLiteral("555"));
        m_inst->years().ripristina(2026);
        QVERIFY(
            db()->exec(QStringLiteral("UPDATE ProgettiOsservatorio SET SpesaProprio = 12, CostoProgetto = 12 "
                                      "WHERE Denominazione = 'Alfa'")));
        const QString campi = QStringLiteral("SpesaProprio, CostoProgetto, CodAmministrazione, Id_Ente");
        const QString ripristinata = opera(QStringLiteral("Alfa"), campi);

        // As the system delivers a click: through the window, before any box is left.
        QWidget* salva = ed().TlbProgetti->widgetForAction(ed().TlbSalvaProgetti);
        QTest::mouseClick(ed().windowHandle(), Qt::LeftButton, {},
                          salva->mapTo(&ed(), salva->rect().center()));
        // The code the card gave the row on showing it is the program's: not named.
        QCOMPARE(
            m_prompts.messages(),
            QStringList{"L'archivio dell'anno 2026 è stato sostituito da un ripristino e viene aperto di "
                        "nuovo.\n\nNon è stato salvato, e non è stato scritto nell'archivio ripristinato:\n"
                        "- Alfa, Propria: 555"});
        QCOMPARE(opera(QStringLiteral("Alfa"), campi), ripristinata);
        QVERIFY(!m_app->annoAperto().connection()->fileReplaced());
        QVERIFY(ed().isVisible());
        QCOMPARE(os().asString(u"Denominazione"), QStringLiteral("Alfa"));
        QCOMPARE(os().asMoney(u"SpesaProprio"), platform::Money::fromUnits(12));
        QCOMPARE(propria->text(), QStringLiteral("12"));
    }

    // Every row looked at takes its default code, and the clerk types a new name on one of them: the
    // message of the year restored under the program names only that name, by its caption; with nothing
    // typed it says that nothing was lost.
    void aReplacedYearNamesOnlyWhatWasTyped_data() {
        QTest::addColumn<bool>("digitato");
        QTest::addColumn<QString>("perso");
        QTest::newRow("a name typed")
            << true
            << "\n\nNon è stato salvato, e non è stato scritto nell'archivio ripristinato:\n"
               "- Gamma, DENOMINAZIONE DELL'OPERA: Gamma nuova";
        QTest::newRow("only looked at") << false << "\n\nNulla di quanto era stato digitato è andato perso.";
    }
    void aReplacedYearNamesOnlyWhatWasTyped() {
        QFETCH(bool, digitato);
        QFETCH(QString, perso);
        ed().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ed()));
        QTest::keyClick(ed().DBGridProgetti0, Qt::Key_Down);
        QTest::keyClick(ed().DBGridProgetti0, Qt::Key_Down);
        QTRY_COMPARE(os().asString(u"Denominazione"), QStringLiteral("Gamma"));
        QVERIFY(os().changedRows().size() >= 2); // the codes given to the rows looked at
        if (digitato) {
            QTest::mouseClick(ed().MemoDenominazione, Qt::LeftButton);
            QTest::keyClick(ed().MemoDenominazione, Qt::Key_End);
            QTest::keyClicks(ed().MemoDenominazione, QStringLiteral(" nuova"));
        }
        m_inst->years().ripristina(2026);
        QWidget* salva = ed().TlbProgetti->widgetForAction(ed().TlbSalvaProgetti);
        QTest::mouseClick(ed().windowHandle(), Qt::LeftButton, {},
                          salva->mapTo(&ed(), salva->rect().center()));
        QCOMPARE(m_prompts.messages(),
                 QStringList{QStringLiteral("L'archivio dell'anno 2026 è stato sostituito da un ripristino e "
                                            "viene aperto di nuovo.") +
                             perso});
    }

    // The program's own change of year asks about what the clerk typed and did not save, naming the tab
    // that holds it: Sì saves it as the tab's "Salva" does, No drops it, Annulla and Escape keep the year,
    // the editor and the text typed. The codes the card gave the rows it showed ask nothing.
    void aChangeOfYearAsksAboutWhatWasTyped_data() {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("memorizzato");
        QTest::newRow("nothing typed") << ""
                                       << "2027"
                                       << "10";
        QTest::newRow("Sì") << "Sì"
                            << "2027"
                            << "555";
        QTest::newRow("No") << "No"
                            << "2027"
                            << "10";
        QTest::newRow("Annulla") << "Annulla"
                                 << "2026"
                                 << "10";
        QTest::newRow("Escape") << "Escape"
                                << "2026"
                                << "10";
    }
    void aChangeOfYearAsksAboutWhatWasTyped() {
        QFETCH(QString, risposta);
        QFETCH(QString, anno);
        QFETCH(QString, memorizzato);
        m_inst->makeYear(2027, kEnte, QStringLiteral("PROVA"));
        scegli(QStringLiteral("Gamma"));
        scegli(QStringLiteral("Alfa"));
        QLineEdit* propria = ed().EdtImporto[0];
        if (!risposta.isEmpty()) {
            ed().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&ed()));
            propria->setFocus();
            QTest::keyClick(propria, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(propria, QStringLiteral("555")); // not left yet
        }
        QStringList domande;
        m_prompts.onExec = [&](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            domande.append(box.windowTitle() + u'|' + box.text());
            if (risposta == u"Escape") {
                d.show();
                QTest::keyClick(&d, Qt::Key_Escape);
                return d.result();
            }
            return int(risposta == u"Sì"   ? QMessageBox::Yes
                       : risposta == u"No" ? QMessageBox::No
                                           : QMessageBox::Cancel);
        };
        m_app->FrmMain->PredisponeMenusubArchivio(); // as the main window's first showing builds them
        QAction* voce = nullptr;
        for (QAction* a : m_app->FrmMain->anniMenu)
            if (a->text().remove(u'&') == u"2027")
                voce = a;
        QVERIFY(voce);
        voce->trigger();

        QCOMPARE(domande, risposta.isEmpty()
                              ? QStringList()
                              : QStringList{"Attenzione !|Vuoi salvare quanto modificato in \"Progetti\" ?"});
        QCOMPARE(m_app->annoAperto().year(), anno);
        QCOMPARE(opera(QStringLiteral("Alfa"), QStringLiteral("SpesaProprio")), memorizzato);
        QVERIFY(ed().isVisible());
        if (anno == u"2026") {
            QCOMPARE(os().asString(u"Denominazione"), QStringLiteral("Alfa"));
            QCOMPARE(propria->text(), QStringLiteral("555"));
            QCOMPARE(m_prompts.messages(), QStringList());
        }
    }

    // A tab that reads the list of works again ("Forniture", "Riepilogo finanziario"), a selection of
    // "   Seleziona   " and the end of the program ("Fine", the close box) ask about what was typed on the
    // card, as the change of year does: Sì saves it through "Salva", No gives it up, Annulla and Escape
    // keep the tab that was open, the selection (or the program) with the text typed. Nothing typed:
    // nothing is asked.
    void typedWorkIsAskedAboutBeforeATabOrTheEnd_data() {
        QTest::addColumn<QString>("via");
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("memorizzato");
        QTest::addColumn<bool>("resta"); // the tab that was open, or the program, stays
        const auto riga = [](const char* nome, const char* via, const char* risposta, const char* memorizzato,
                             bool resta) {
            QTest::newRow(nome) << QString::fromUtf8(via) << QString::fromUtf8(risposta)
                                << QString::fromUtf8(memorizzato) << resta;
        };
        riga("tab, nothing typed", "Forniture", "", "10", false);
        riga("tab, Sì", "Forniture", "Sì", "555", false);
        riga("tab, No", "Forniture", "No", "10", false);
        riga("tab, Annulla", "Forniture", "Annulla", "10", true);
        riga("summary tab, Escape", "Riepilogo", "Escape", "10", true);
        riga("Lista annuale, Sì", "Lista annuale", "Sì", "555", false);
        riga("Altri anni, No", "Altri anni", "No", "10", false);
        riga("Progetti triennio, Escape", "Progetti triennio", "Escape", "10", true);
        riga("Lista annuale, Annulla", "Lista annuale", "Annulla", "10", true);
        riga("Fine, nothing typed", "Fine", "", "10", false);
        riga("Fine, Sì", "Fine", "Sì", "555", false);
        riga("Fine, Annulla", "Fine", "Annulla", "10", true);
        riga("close box, Escape", "close box", "Escape", "10", true);
        riga("close box, No", "close box", "No", "10", false);
    }
    void typedWorkIsAskedAboutBeforeATabOrTheEnd() {
        QFETCH(QString, via);
        QFETCH(QString, risposta);
        QFETCH(QString, memorizzato);
        QFETCH(bool, resta);
        scegli(QStringLiteral("Alfa"));
        ed().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ed()));
        QLineEdit* propria = ed().EdtImporto[0];
        if (!risposta.isEmpty()) {
            QTest::mouseClick(propria, Qt::LeftButton);
            QTest::keyClick(propria, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(propria, QStringLiteral("555")); // not left yet
        }
        QStringList domande;
        m_prompts.onExec = [&](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            domande.append(box.windowTitle() + u'|' + box.text());
            d.show();
            if (risposta == u"Escape")
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(box.button(risposta == u"Sì"   ? QMessageBox::Yes
                                             : risposta == u"No" ? QMessageBox::No
                                                                 : QMessageBox::Cancel),
                                  Qt::LeftButton);
            return d.result();
        };
        const std::pair<QString, QAction*> selezioni[] = {
            {QStringLiteral("Lista annuale"), ed().PMnListaAnnuale},
            {QStringLiteral("Altri anni"), ed().PMnAltriAnni},
            {QStringLiteral("Progetti triennio"), ed().PMnProgettiTriennio}};
        QAction* selezione = nullptr;
        for (const auto& [nome, voce] : selezioni)
            if (via == nome)
                selezione = voce;
        const bool scheda = via == u"Forniture" || via == u"Riepilogo" || selezione;
        if (selezione) {
            selezione->trigger();
            const QStringList attese = resta || via == u"Progetti triennio"
                                           ? QStringList{"Alfa", "Beta", "Gamma"}
                                       : via == u"Lista annuale" ? QStringList{"Alfa", "Gamma"}
                                                                 : QStringList{"Beta"};
            QCOMPARE(nomi(), attese);
        } else if (scheda) {
            QTabBar* schede = ed().PgcSchede->tabBar();
            const int indice =
                via == u"Forniture" ? TFrmSchede::SchedaForniture : TFrmSchede::SchedaRiepilogo;
            QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(indice).center());
            QCOMPARE(ed().PgcSchede->currentIndex(), resta ? int(TFrmSchede::SchedaProgetti) : indice);
        } else if (via == u"Fine") {
            m_app->FrmMain->MnuFine->trigger();
        } else {
            m_app->FrmMain->close(); // as the close box does
        }

        QCOMPARE(domande, risposta.isEmpty()
                              ? QStringList()
                              : QStringList{"Attenzione !|Vuoi salvare quanto modificato in \"Progetti\" ?"});
        QCOMPARE(opera(QStringLiteral("Alfa"), QStringLiteral("SpesaProprio")), memorizzato);
        QCOMPARE(m_app->terminated(), !scheda && !resta);
        if (resta) {
            QVERIFY(ed().isVisible());
            QCOMPARE(os().asString(u"Denominazione"), QStringLiteral("Alfa"));
            QCOMPARE(propria->text(), QStringLiteral("555"));
        }
        QCOMPARE(m_prompts.messages(), QStringList());
    }

    // Amounts typed on the card: the flag follows the amount, the cost is their exact sum; a source
    // not ticked takes no amount. "Salva" writes the row with the body code.
    void importiECosto() {
        ed().ChkFonte[2]->click(); // Regione
        QCOMPARE(os().asString(u"FinRegione"), QStringLiteral("si"));
        scrivi(ed().EdtImporto[2], QStringLiteral("20,5"));
        QCOMPARE(os().asMoney(u"CostoProgetto"), platform::Money::fromDouble(30.5));
        QCOMPARE(ed().EdtCostoProgetto->text(), QStringLiteral("30,5"));
        scrivi(ed().EdtImporto[4], QStringLiteral("0,5")); // U.E., not ticked: ticked by its amount
        QVERIFY(ed().ChkFonte[4]->isChecked());
        QCOMPARE(os().asMoney(u"CostoProgetto"), platform::Money::fromDouble(31));
        scrivi(ed().EdtImporto[4], QStringLiteral("0"));
        QVERIFY(!ed().ChkFonte[4]->isChecked());
        QCOMPARE(os().asString(u"FinCEE"), QStringLiteral("no"));

        QTest::mousePress(ed().EdtImporto[3], Qt::LeftButton); // Stato, not ticked
        QCOMPARE(m_prompts.shown.last().kind, QStringLiteral("exec"));
        QCOMPARE(m_app->FrmMessaggio->TestoMessaggio(),
                 QStringLiteral("\n\r\n\rSeleziona prima la fonte di finanziamento"));
        QVERIFY(os().isNull(u"SpesaStato"));
        QCOMPARE(opera(QStringLiteral("Alfa"), QStringLiteral("CostoProgetto")), QStringLiteral("10"));
        // Untick a source that has an amount: the amount stays until its field is clicked, and the
        // cost then loses it at once.
        ed().ChkFonte[1]->click(); // Provincia
        scrivi(ed().EdtImporto[1], QStringLiteral("7"));
        ed().ChkFonte[1]->click();
        QCOMPARE(os().asString(u"FinProvincia"), QStringLiteral("no"));
        QCOMPARE(os().asMoney(u"CostoProgetto"), platform::Money::fromDouble(37.5));
        QTest::mousePress(ed().EdtImporto[1], Qt::LeftButton);
        QVERIFY(os().isNull(u"SpesaProvincia"));
        QCOMPARE(os().asMoney(u"CostoProgetto"), platform::Money::fromDouble(30.5));
        QCOMPARE(ed().EdtCostoProgetto->text(), QStringLiteral("30,5"));

        // A type ticked is the only one; cleared, its code stays.
        ed().ChkTipo[8]->click();
        QVERIFY(!ed().ChkTipo[7]->isChecked());
        ed().ChkTipo[8]->click();
        QCOMPARE(spuntata(ed().ChkTipo), 0);
        ed().ChkLivello[4]->click();

        // A year chosen from the list moves the whole cost, and leaves the priority.
        ed().annoScelto(2027);
        QVERIFY(!ed().ChkListaAnnuale->isChecked());
        QVERIFY(ed().ChkPriorita[1]->isChecked());
        ed().TlbSalvaProgetti->trigger();
        QCOMPARE(opera(QStringLiteral("Alfa"),
                       QStringLiteral(
                           "Id_Ente, CodAmministrazione, FinRegione, SpesaRegione, FinCEE, FinProvincia, "
                           "SpesaProvincia, CostoProgetto, Tolv_Anno, Impegno_Spesa_Anno1, "
                           "Impegno_Spesa_Anno2, RealizazioneAnnoincorso, Priorita, TipoProgetto, "
                           "LivelloProgetto")),
                 QStringLiteral("001,1,si,20.5,no,no,~,30.5,2027,0,30.5,no,1,8,4"));
        QCOMPARE(m_prompts.messages(), QStringList());
    }

    // Start and end of works by quarter: the values stay stored whatever the warnings say.
    void trimestri() {
        const auto scegliTrimestre = [&](int modo, int anno, int trimestre) {
            ed().trimestreCliccato(modo);
            [&] { QVERIFY(ed().PnlTrimestre->isVisible()); }();
            [&] { QCOMPARE(ed().LstTrimestri->currentRow(), 0); }();
            ed().LstAnniTrimestre->setCurrentRow(anno - 2026);
            ed().LstTrimestri->setCurrentRow(trimestre - 1);
            ed().BtnSalvaTrimestre->click();
        };
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaArticolazione);
        scegliTrimestre(tolvschede::TrimestreInizio, 2027, 1);
        QCOMPARE(m_prompts.messages(), QStringList{tolvschede::kAvvisoListaAnnuale});
        QCOMPARE(ed().EdtTrimInizio->text(), QStringLiteral("1°  trimestre   2027"));
        scegliTrimestre(tolvschede::TrimestreFine, 2026, 4);
        QCOMPARE(m_prompts.messages().last(), tolvschede::kAvvisoOrdineTrimestri);
        QCOMPARE(os().asString(u"TrimInizio") + u' ' + os().asString(u"TrimFine"),
                 QStringLiteral("20271 20264"));
        QCOMPARE(ed().EdtTrimFine->text(), QStringLiteral("4° trimestre 2026"));

        // An end without a start has no order to judge.
        scegli(QStringLiteral("Beta"));
        m_prompts.shown.clear();
        scegliTrimestre(tolvschede::TrimestreFine, 2026, 1);
        QCOMPARE(m_prompts.messages(), QStringList());
        QCOMPARE(os().asString(u"TrimFine"), QStringLiteral("20261"));
        ed().trimestreCliccato(tolvschede::TrimestreInizio);
        ed().BtnEsciTrimestre->click();
        QVERIFY(!ed().PnlTrimestre->isVisible());
        QVERIFY(os().isNull(u"TrimInizio"));
    }

    // Private capital: ticked without an amount, the panel of modes; unticked with an amount, the
    // question. No changes nothing; Yes takes the amount and the mode away.
    void capitalePrivato() {
        const int pf = tolvschede::FonteProjectFinancing;
        ed().ChkFonte[pf]->click();
        QVERIFY(ed().PnlCapitalePrivato->isVisible());
        ed().modalitaCliccata(4);
        QCOMPARE(ed().EdtCapitalePrivato->text(), QStringLiteral("Locazione finanziaria"));
        ed().modalitaScelta(4);
        QVERIFY(!ed().PnlCapitalePrivato->isVisible());
        QCOMPARE(os().asString(u"ModCapitalePrivato"), QStringLiteral("05"));
        scrivi(ed().EdtImporto[pf], QStringLiteral("5"));
        QCOMPARE(os().asMoney(u"CostoProgetto"), platform::Money::fromUnits(15));

        m_prompts.questionAnswers = {false};
        ed().ChkFonte[pf]->click();
        QCOMPARE(domande(), QStringList{QStringLiteral("Vuoi cancellare il finaziamento privato ?")});
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Messaggio"));
        QVERIFY(ed().ChkFonte[pf]->isChecked());
        QCOMPARE(os().asString(u"FinProjectFinancing") + u' ' + os().asString(u"ModCapitalePrivato"),
                 QStringLiteral("si 05"));
        QCOMPARE(opera(QStringLiteral("Alfa"), QStringLiteral("FinProjectFinancing, SpesaProjectFinancing")),
                 QStringLiteral("~,~"));

        m_prompts.questionAnswers = {true};
        ed().ChkFonte[pf]->click();
        QVERIFY(!ed().ChkFonte[pf]->isChecked());
        QVERIFY(!ed().PnlCapitalePrivato->isVisible());
        QCOMPARE(os().asMoney(u"SpesaProjectFinancing"), platform::Money());
        QVERIFY(os().isNull(u"ModCapitalePrivato"));
        QCOMPARE(os().asMoney(u"CostoProgetto"), platform::Money::fromUnits(10));

        // Unticked without an amount: nothing is asked.
        ed().ChkFonte[pf]->click();
        ed().modalitaScelta(-1);
        ed().ChkFonte[pf]->click();
        QCOMPARE(domande().size(), 2);
        QVERIFY(!ed().PnlCapitalePrivato->isVisible());
    }

    // The asset sale unticked: No only ticks the box again; Yes removes the work's assets and writes
    // the row without them at once, while the card keeps what was typed and not saved.
    void alienazioneTolta() {
        const int al = tolvschede::FonteAlieni;
        scegli(QStringLiteral("Gamma"));
        ed().ChkFonte[0]->click();
        scrivi(ed().EdtImporto[0], QStringLiteral("7")); // not saved
        const QString beni =
            QStringLiteral("SELECT Id_Ente, Valore_Stimato FROM Beni_Alienare ORDER BY Id_Bene");
        const QString riga = QStringLiteral("FinAlieni, SpesaAlieni, SpesaProprio, CostoProgetto");

        m_prompts.questionAnswers = {false};
        ed().ChkFonte[al]->click();
        QCOMPARE(domande(),
                 QStringList{QStringLiteral("Vuoi cancellare il finaziamento dei beni da alienare ?")});
        QVERIFY(ed().ChkFonte[al]->isChecked());
        QCOMPARE(stored(beni), QStringLiteral("001,100; 001,50.5; 001,0; 002,1"));
        QCOMPARE(opera(QStringLiteral("Gamma"), riga), QStringLiteral("si,150.5,~,150.5"));
        QVERIFY(os().updatesPending());

        m_prompts.questionAnswers = {true};
        ed().ChkFonte[al]->click();
        QCOMPARE(ed().IdProgettoCorrente, 3);
        QCOMPARE(stored(beni), QStringLiteral("002,1"));
        QCOMPARE(opera(QStringLiteral("Gamma"), riga), QStringLiteral("no,0,~,0"));
        QVERIFY(!ed().ChkFonte[al]->isChecked());
        QCOMPARE(os().asMoney(u"CostoProgetto"), platform::Money::fromUnits(7));
        QCOMPARE(m_prompts.messages(), QStringList());
        ed().TlbSalvaProgetti->trigger();
        QCOMPARE(opera(QStringLiteral("Gamma"), riga), QStringLiteral("no,0,7,7"));
    }

    // The assets dialog of a work: every asset written takes the work's year; closed with a name, the
    // exact sum of the assets becomes the work's amount, and the cost follows, written.
    void beniAlieni() {
        auto c = db();
        osfixture::dellEnte(
            *c, QStringLiteral("Beni_Alienare"),
            QStringLiteral("Id_Progetto=2 Denominazione='Vecchio' Anno=2026 Valore_Stimato=100"), kEnte);
        scegli(QStringLiteral("Beta")); // scheduled in 2027
        const int al = tolvschede::FonteAlieni;
        shared::TFrmBeniAlieni& beni = *m_app->FrmBeniAlieni;
        QCOMPARE(beni.variante(), shared::TFrmBeniAlieni::Variante::Schede);

        m_prompts.onExec = [&](QDialog& d) {
            if (&d != &beni)
                return int(QDialog::Rejected);
            [&] {
                QCOMPARE(beni.windowTitle(), QStringLiteral("Beni immobili da alienare"));
                QCOMPARE(beni.LblProgetto->text(), QStringLiteral("Beta"));
                QCOMPARE(beni.EdtDenominazione->text(), QStringLiteral("Vecchio"));
                QVERIFY(beni.EdtAnno->isReadOnly());
            }();
            beni.BtnNuovo->click();
            beni.EdtDenominazione->setText(QStringLiteral("Rudere"));
            scrivi(beni.EdtValore, QStringLiteral("50,5"));
            beni.BtnChiudi->click();
            return beni.result();
        };
        QTest::mousePress(ed().EdtImporto[al], Qt::LeftButton); // not ticked: refused
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("FrmMessaggio"));
        ed().ChkFonte[al]->click();
        QTest::mousePress(ed().EdtImporto[al], Qt::LeftButton);
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("FrmBeniAlieni"));
        QCOMPARE(ed().IdProgettoCorrente, 2);
        QCOMPARE(stored(QStringLiteral("SELECT Denominazione, Anno, Valore_Stimato FROM Beni_Alienare "
                                       "WHERE Id_Progetto = 2 ORDER BY Id_Bene")),
                 QStringLiteral("Vecchio,2027,100; Rudere,2027,50.5"));
        QCOMPARE(opera(QStringLiteral("Beta"), QStringLiteral("FinAlieni, SpesaAlieni, CostoProgetto")),
                 QStringLiteral("si,150.5,170.5"));
        QCOMPARE(ed().EdtCostoProgetto->text(), QStringLiteral("170,5"));
        QVERIFY(!m_app->DataModule1->QrAlieni.isOpen());
    }

    // Closed without an asset name, by "&Chiudi" or by Esc, the assets dialog writes nothing: neither
    // the work's amount, though it no longer matches the stored assets, nor what the card holds unsaved.
    void beniAlieniChiusiSenzaNome_data() {
        QTest::addColumn<bool>("chiudi");
        QTest::newRow("Chiudi") << true;
        QTest::newRow("Esc") << false;
    }
    void beniAlieniChiusiSenzaNome() {
        QFETCH(bool, chiudi);
        QVERIFY(db()->exec(QStringLiteral("DELETE FROM Beni_Alienare WHERE Valore_Stimato = 100")));
        const QString beniSql = QStringLiteral("SELECT Id_Ente, Id_Progetto, Denominazione, Anno, "
                                               "Valore_Stimato FROM Beni_Alienare ORDER BY Id_Bene");
        const QString beniPrima = stored(beniSql);
        const QString campi = QStringLiteral("Denominazione, FinAlieni, SpesaAlieni, CostoProgetto");
        scegli(QStringLiteral("Gamma"));
        ed().MemoDenominazione->setPlainText(QStringLiteral("Gamma nuova"));
        shared::TFrmBeniAlieni& beni = *m_app->FrmBeniAlieni;
        m_prompts.onExec = [&](QDialog& d) {
            if (&d != &beni)
                return int(QDialog::Rejected);
            beni.EdtDenominazione->clear();
            if (chiudi)
                beni.BtnChiudi->click();
            else
                beni.reject();
            return beni.result();
        };
        QTest::mousePress(ed().EdtImporto[tolvschede::FonteAlieni], Qt::LeftButton);
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("FrmBeniAlieni"));
        QCOMPARE(stored(beniSql), beniPrima);
        QCOMPARE(
            stored(QStringLiteral("SELECT %1 FROM ProgettiOsservatorio WHERE Id_Progetto = 3").arg(campi)),
            QStringLiteral("Gamma,si,150.5,150.5"));
        QCOMPARE(os().asString(u"Denominazione"), QStringLiteral("Gamma nuova"));
        QVERIFY(os().updatesPending());
        QVERIFY(!m_app->DataModule1->QrAlieni.isOpen());
    }

    // The tool bar follows the tab; any tab but the articolazione selects all the rows again, so what
    // was typed and not saved is gone there once the clerk answered No. With no row every tab says so and
    // the first stays, and the card takes nothing.
    void cambioScheda() {
        ed().PMnListaAnnualeClick();
        ed().MemoDenominazione->setPlainText(QStringLiteral("Alfa nuova"));
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaArticolazione);
        QCOMPARE(ed().PgcMnu->currentWidget(), ed().TlbProgetti);
        QVERIFY(!ed().TlbTrasferisci->isVisible());
        QCOMPARE(ed().LblDenominazioneArticolazione->text(), QStringLiteral("Alfa nuova"));
        QCOMPARE(nomi().size(), 2); // the selection stays

        m_prompts.onExec = [](QDialog&) { return int(QMessageBox::No); };
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaForniture);
        QCOMPARE(m_prompts.shown.size(), 1); // the question
        QCOMPARE(ed().PgcMnu->currentWidget(), ed().TlbForniture);
        QCOMPARE(nomi(), QStringList({"Alfa", "Beta", "Gamma"}));
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaProgetti);
        QVERIFY(ed().TlbTrasferisci->isVisible());
        QCOMPARE(ed().MemoDenominazione->toPlainText(), QStringLiteral("Alfa"));
        QCOMPARE(m_prompts.messages(), QStringList());

        QVERIFY(db()->exec(QStringLiteral("DELETE FROM ProgettiOsservatorio WHERE Id_Ente = '001'")));
        ed().PMnProgettiTriennioClick();
        QVERIFY(!ed().MemoDenominazione->isEnabled()); // nothing to type a work into
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaRiepilogo);
        QCOMPARE(m_prompts.messages(), QStringList{QStringLiteral("Archivio vuoto ")});
        QCOMPARE(ed().PgcSchede->currentIndex(), int(TFrmSchede::SchedaProgetti));
        QCOMPARE(ed().PgcMnu->currentWidget(), ed().TlbProgetti);
        QCOMPARE(m_prompts.beeps, 0); // no summary was rebuilt
    }

    // The summary tab rebuilds the summaries each time it is entered; "Salva" keeps what the user adds
    // in Altro and recomputes the rest; the goods and services total is exact.
    void riepilogo() {
        auto c = db();
        osfixture::inserisci(*c, QStringLiteral("Forniture"), QStringLiteral("Importo=12.5 CodFonte='01'"));
        osfixture::inserisci(*c, QStringLiteral("Forniture"), QStringLiteral("Importo=0.25 CodFonte='99'"));
        osfixture::inserisci(*c, QStringLiteral("Forniture"), QStringLiteral("Importo=1000.1 CodFonte='99'"));
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaRiepilogo);
        QCOMPARE(ed().PgcMnu->currentWidget(), ed().TlbRiepilogo);
        QCOMPARE(m_prompts.beeps, 1);
        QCOMPARE(ed().EdtRiepilogo[QStringLiteral("Staziamenti_bilancio1")]->text(),
                 QStringLiteral("10.000"));
        QCOMPARE(ed().EdtTotaleForniture->text(), QStringLiteral("    1.012,85"));
        QVERIFY(ed().EdtRiepilogo[QStringLiteral("Capitali_privati1")]->isReadOnly());

        scrivi(ed().EdtRiepilogo[QStringLiteral("Altro2")], QStringLiteral("1234"));
        scrivi(ed().EdtRiepilogo[QStringLiteral("Staziamenti_bilancio1")], QStringLiteral("5"));
        QCOMPARE(ed().EdtRiepilogo[QStringLiteral("vSommaAnno2")]->text(), QStringLiteral("21.234"));
        ed().TlbSalvaRiepilogo->trigger();
        QCOMPARE(m_prompts.beeps, 2);
        QCOMPARE(stored(QStringLiteral("SELECT Staziamenti_bilancio1, Altro2 FROM RiepilogoScheda1")),
                 QStringLiteral("10000,1234"));
        QCOMPARE(ed().EdtRiepilogo[QStringLiteral("Staziamenti_bilancio1")]->text(),
                 QStringLiteral("10.000"));
        QCOMPARE(ed().EdtRiepilogo[QStringLiteral("vSommaTotaleTriennio")]->text(),
                 QStringLiteral("181.734"));
        QCOMPARE(m_prompts.messages(), QStringList());
    }

    // After a rebuild that fails, the summary shows nothing of the year shown before: here 2026's goods
    // and services total after a failed rebuild of 2025.
    void riepilogoDopoUnErrore() {
        osfixture::inserisci(*db(), QStringLiteral("Forniture"),
                             QStringLiteral("Importo=13346.18 CodFonte='01'"));
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaRiepilogo);
        QCOMPARE(ed().EdtTotaleForniture->text(), QStringLiteral("   13.346,18"));

        m_inst->makeYear(2025, kEnte, QStringLiteral("PROVA"));
        auto c = m_inst->years().inspect(2025);
        osfixture::dellEnte(
            *c, QStringLiteral("ProgettiOsservatorio"),
            QStringLiteral("Id_Progetto=1 Denominazione='Alfa' Tolv_Anno=2025 CostoProgetto=10 "
                           "Impegno_Spesa_Anno1=10 SpesaProprio=10"),
            kEnte);
        osfixture::inserisci(*c, QStringLiteral("Forniture"), QStringLiteral("Importo=5 CodFonte='01'"));
        QVERIFY(c->exec(QStringLiteral("CREATE TRIGGER pieno BEFORE INSERT ON RiepilogoProgetti "
                                       "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
        m_app->FrmMain->AnnoSelezionato = QStringLiteral("2025");
        QVERIFY(m_app->FrmMain->ApreAnnoSelezionato());
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaRiepilogo);
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().contains(QStringLiteral("disco pieno")));
        QCOMPARE(ed().EdtTotaleForniture->text(), QString());
        for (const QLineEdit* box : std::as_const(ed().EdtRiepilogo))
            QCOMPARE(box->text(), QString());
    }

    // What was typed on the summary and not saved is written before the forms read it, as before the
    // XML export; a failed write is shown and no form is made.
    void schedeColRiepilogoNonSalvato() {
        QVERIFY(QDir().mkpath(m_inst->path(QStringLiteral("Schede"))));
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaRiepilogo);
        scrivi(ed().EdtRiepilogo[QStringLiteral("Altro1")], QStringLiteral("4321"));
        QVERIFY(db()->exec(QStringLiteral("CREATE TRIGGER pieno BEFORE UPDATE ON RiepilogoScheda1 "
                                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
        ed().TlbMostraSchede->trigger();
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QVERIFY(m_prompts.shown.last().text.contains(QStringLiteral("disco pieno")));
        QFile pagina(m_inst->path(QStringLiteral("Schede/tmpScheda1.html")));
        QVERIFY(!pagina.exists());

        QVERIFY(db()->exec(QStringLiteral("DROP TRIGGER pieno")));
        m_app->FrmPrnSchede->TlbScheda1->click();
        QVERIFY(pagina.open(QIODevice::ReadOnly));
        const QRegularExpression altro(
            QStringLiteral("<td>Altro </td>\\s*<td align=\"right\">\\s*4\\.321,00</td>"));
        QVERIFY(altro.match(QString::fromLatin1(pagina.readAll())).hasMatch());
        QCOMPARE(stored(QStringLiteral("SELECT Altro1 FROM RiepilogoScheda1")), QStringLiteral("4321"));
    }

    // The editor's buttons open the notes, the forms and the XML file, each in a window of its own.
    void noteSchedeEXml() {
        QVERIFY(QDir().mkpath(m_inst->path(QStringLiteral("Schede"))));
        ed().TlbNoteProgetti->trigger();
        QVERIFY(m_app->FrmNote->isVisible());
        m_app->FrmNote->hide();
        ed().TlbNoteForniture->trigger();
        QVERIFY(m_app->FrmNote->isVisible());
        ed().TlbMostraSchede->trigger();
        QVERIFY(m_app->FrmPrnSchede->isVisible());
        ed().TlbXML->trigger();
        QVERIFY(m_app->FrmPrnSchedeXML->isVisible());
        // The export wrote its file.
        QCOMPARE(QDir(m_inst->path(QStringLiteral("Schede"))).entryList({QStringLiteral("pt_*.xml")}).size(),
                 1);
    }

    // A failed save is shown; the changes stay in the cache and a later save writes them.
    void salvataggioNonRiuscito() {
        QVERIFY(db()->exec(QStringLiteral("CREATE TRIGGER pieno BEFORE UPDATE ON ProgettiOsservatorio "
                                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
        ed().MemoDenominazione->setPlainText(QStringLiteral("Alfa bis"));
        QVERIFY(!ed().TlbSalvaProgettiClick());
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QVERIFY(m_prompts.shown.last().text.contains(QStringLiteral("disco pieno")));
        QVERIFY(os().updatesPending());
        QVERIFY(db()->exec(QStringLiteral("DROP TRIGGER pieno")));
        QVERIFY(ed().TlbSalvaProgettiClick());
        QCOMPARE(stored(QStringLiteral("SELECT Denominazione, CodAmministrazione FROM ProgettiOsservatorio "
                                       "WHERE Id_Progetto = 1")),
                 QStringLiteral("Alfa bis,1"));
    }

    // The choosers of the card store the official, the zone, the purpose and the category.
    void sceltePopup() {
        QTest::mousePress(ed().EdtResponsabile, Qt::LeftButton);
        QVERIFY(ed().LstResponsabili->isVisible());
        ed().responsabileCliccato(1);
        QTest::mousePress(ed().EdtZona, Qt::LeftButton);
        QVERIFY(ed().LstZone->isVisible());
        QVERIFY(!ed().LstResponsabili->isVisible());
        ed().zonaCliccata(0);
        ed().finalitaCliccata(5);
        const int categorie = m_app->DataModule1->QrCategorie.rowCount();
        QVERIFY(categorie > 1);
        ed().categoriaCliccata(1);
        const QString codice = m_app->DataModule1->QrCategorie.valueAt(1, u"Cod_Categoria").toString();
        ed().TlbSalvaProgetti->trigger();
        QCOMPARE(opera(QStringLiteral("Alfa"),
                       QStringLiteral("Responsabile, Zona, Finalita, Cod_Categoria, Categoria")),
                 QStringLiteral("Arch. Bruno Verdi,Centro,6,%1,~").arg(codice));
        QVERIFY(opera(QStringLiteral("Alfa"), QStringLiteral("Id_Responsabile")) != QStringLiteral("~"));
        QCOMPARE(ed().EdtFinalita->text(), QStringLiteral("Qualità urbana"));
        QCOMPARE(ed().EdtCategoria->text(),
                 m_app->DataModule1->QrCategorie.valueAt(1, u"Descrizione").toString());
    }

    // "Tabelle": the body's record of this program and the officials, whose list the card still
    // chooses from afterwards; the main window has "Dati comunali" too.
    void tabelle() {
        m_prompts.onExec = [&](QDialog& d) {
            if (&d == m_app->FrmResponsabile.get())
                m_app->FrmResponsabile->BtnChiudi->click();
            return d.result();
        };
        m_app->FrmMain->MnuDaticomunali->trigger();
        ed().MnuDatiComunali->trigger();
        ed().MnuFunzionari->trigger();
        QStringList aperte;
        for (const auto& s : m_prompts.shown)
            aperte.append(s.text + u':' + s.title);
        QCOMPARE(aperte, QStringList({"FrmEnte:Dati comunali", "FrmEnte:Dati comunali",
                                      "FrmResponsabile:Funzionario responsabile lavori pubblici"}));
        QCOMPARE(m_app->FrmEnte->variante(), shared::TFrmEnte::Variante::Schede);
        QVERIFY(m_app->FrmEnte->LblDenominazione);
        QCOMPARE(m_app->FrmMain->MnuTabelle->title(), QStringLiteral("Tabelle"));
        QVERIFY(m_app->DataModule1->QrResponsabile.isOpen());
        QCOMPARE(m_app->DataModule1->QrResponsabile.rowCount(), 2);
    }

    // "info ...": the information document on the maker's web server, in the desktop's viewer.
    void info() {
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaForniture);
        Visore visore;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &visore, "apri");
        ed().TlbInfo->trigger();
        QVERIFY(visore.aperti.isEmpty());
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QVERIFY(m_prompts.shown.last().text.contains(QStringLiteral("Server.ini")));

        QFile ini(m_inst->path(QStringLiteral("Server.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[SERVER]\r\nHostFtp=127.0.0.1\r\nIndirizzoWeb=http://127.0.0.1:8021/\r\n");
        ini.close();
        QVERIFY(ed().TlbInfoClick());
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(visore.aperti,
                 QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:8021/tolvbkp/vedav/infosimap.pdf"))});
    }

    // Goods and services: a new row only once the current one has a description; one "  Salva  " writes
    // every row the list holds; deleting asks first, and an empty list says so.
    void forniture() {
        tolvschede::Forniture& f = *ed().PagForniture;
        data::Query& q = m_app->DataModule1->QrForniture;
        const QString tabella = QStringLiteral("SELECT Descrizione FROM Forniture ORDER BY Id_Fornitura");
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaForniture);
        ed().TlbEliminaFornitura->trigger();
        ed().TlbNuovoFornitura->trigger();
        QCOMPARE(m_prompts.messages(),
                 QStringList({"La lista è vuota\n\rNon ci sono record da eliminare",
                              "Prima di inserire una nuova fornitura\n\rdevi compilare i campi vuoti"}));
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Messaggio"));
        QVERIFY(domande().isEmpty());
        QCOMPARE(q.rowCount(), 0);

        f.EdtDescrizione->setText(QStringLiteral("Pulizia"));
        QVERIFY(f.TlbNuovoClick());
        f.EdtDescrizione->setText(QStringLiteral("Mensa"));
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(stored(tabella), QString());
        ed().TlbSalvaForniture->trigger();
        QCOMPARE(stored(tabella), QStringLiteral("Pulizia; Mensa"));

        QVERIFY(f.TlbNuovoClick());
        QVERIFY(!f.TlbOkClick());
        QCOMPARE(m_prompts.messages().last(),
                 QStringLiteral("Prima di salvare\n\rdevi compilare i campi vuoti"));

        q.cancel();
        q.first();
        m_prompts.questionAnswers = {false, true};
        QVERIFY(!f.TlbEliminaClick());
        QVERIFY(f.TlbEliminaClick());
        QCOMPARE(domande(), QStringList(2, QStringLiteral("Vuoi eliminare il record selezionato ?")));
        QCOMPARE(stored(tabella), QStringLiteral("Mensa"));
    }

    // The sources of a supply: the code of its place in the list; "altro" the code the forms' "Altro"
    // row counts.
    void codiciFornitura_data() {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("UE/Regioni") << 0 << "Risorse acquisite mediante finanziamenti UE/Regioni,01";
        QTest::newRow("mutuo") << 1 << "Risorse acquisite mediante contrazioni di mutuo,02";
        QTest::newRow("capitali privati") << 2 << "Risorse acquisite mediante apporti di capitali privati,03";
        QTest::newRow("bilancio") << 3 << "Stanziamenti di bilancio,04";
        QTest::newRow("altro") << 4 << "altro,99";
    }
    void codiciFornitura() {
        QFETCH(int, riga);
        QFETCH(QString, atteso);
        tolvschede::Forniture& f = *ed().PagForniture;
        f.EdtDescrizione->setText(QStringLiteral("Carta"));
        QTest::mousePress(f.EdtFonte, Qt::LeftButton);
        Q_EMIT f.LstFonti->itemClicked(f.LstFonti->item(riga));
        QCOMPARE(f.EdtFonte->text(), atteso.section(u',', 0, 0));
        QVERIFY(f.TlbOkClick());
        QCOMPARE(stored(QStringLiteral("SELECT Fonte, CodFonte FROM Forniture")), atteso);
    }

    // The type and the official of a supply are chosen from their lists; a save that fails is reported
    // and the rows stay to be saved again.
    void fornitureScelteESalvataggioNonRiuscito() {
        tolvschede::Forniture& f = *ed().PagForniture;
        data::Query& q = m_app->DataModule1->QrForniture;
        f.EdtDescrizione->setText(QStringLiteral("Mensa"));
        f.tipologiaCliccata(1);
        f.responsabileCliccato(1);
        QCOMPARE(f.EdtTipologia->text(), QStringLiteral("Forniture"));
        QCOMPARE(f.EdtResponsabile->text(), QStringLiteral("Arch. Bruno Verdi"));
        QVERIFY(db()->exec(QStringLiteral("CREATE TRIGGER pieno BEFORE INSERT ON Forniture "
                                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
        QVERIFY(!f.TlbOkClick());
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().contains(QStringLiteral("disco pieno")));
        QVERIFY(q.updatesPending());
        QVERIFY(db()->exec(QStringLiteral("DROP TRIGGER pieno")));
        QVERIFY(f.TlbOkClick());
        QCOMPARE(stored(QStringLiteral("SELECT f.Descrizione, f.Tipologia, r.Cognome FROM Forniture f "
                                       "JOIN Responsabile r ON r.Id_Responsabile = f.Id_Responsabile")),
                 QStringLiteral("Mensa,Forniture,Verdi"));
    }

    // "Progetti  tolv  " asks, transfers and shows the rows it made.
    void trasferimento() {
        osfixture::dellEnte(
            *db(), QStringLiteral("Progetti"),
            QStringLiteral("Denominazione='Ponte' Tolv_Anno=2026 CostoProgetto=5 SpesaProprio=5"), kEnte);
        m_prompts.questionAnswers = {true};
        ed().TlbTrasferisci->trigger();
        QCOMPARE(m_prompts.shown.first().title, QStringLiteral("Messaggio di conferma"));
        QCOMPARE(nomi(), QStringList{QStringLiteral("Ponte")});
        QCOMPARE(titoloGriglia(ed().DBGridProgetti0), QStringLiteral("Progetti  n. 1"));
        QCOMPARE(ed().MemoDenominazione->toPlainText(), QStringLiteral("Ponte"));
        QCOMPARE(os().asString(u"CodAmministrazione"), QStringLiteral("1"));
    }

    // Closing leaves the main window in front; nothing is saved (the year opened again asks, and No
    // drops the name typed).
    void chiusura() {
        ed().MemoDenominazione->setPlainText(QStringLiteral("Alfa ter"));
        ed().BtnChiudiIntestazione->click();
        QVERIFY(!ed().isVisible());
        QCOMPARE(opera(QStringLiteral("Alfa"), QStringLiteral("Denominazione")), QStringLiteral("Alfa"));
        m_prompts.onExec = [](QDialog&) { return int(QMessageBox::No); };
        m_app->FrmMain->ApreAnnoSelezionato();
        QVERIFY(ed().isVisible());
        QCOMPARE(ed().MemoDenominazione->toPlainText(), QStringLiteral("Alfa"));
    }
};

QTEST_MAIN(TestSchede)
#include "tst_schede.moc"
