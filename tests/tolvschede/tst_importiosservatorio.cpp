#include "data/query.h"
#include "editorfixture.h"
#include "osfixture.h"
#include "shared/benialieni.h"
#include "shared/querygrid.h"
#include "shared/recordwrite.h"
#include "support/strictwarnings.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/editor/schede.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

using osfixture::righe;
using tolvschede::TFrmSchede;
using tolvschede::TolvSchedeApp;

using editorfixture::kEnte;

// The amounts of the forms program at the edge of what it holds: a work's amounts on its card and in
// its assets dialog, the summary's euro, and what the summary cannot hold, each refused with a message
// that names the caption the clerk sees.
class TestImportiOsservatorio : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvSchedeApp> m_app;
    std::function<void(shared::TFrmBeniAlieni&)> m_nelDialogo; // what the clerk does in the assets dialog

    TFrmSchede& ed() { return *m_app->FrmSchede; }
    data::Query& os() { return m_app->DataModule1->QrProgettiOsservatorio; }
    std::shared_ptr<data::Connection> db() { return m_inst->years().inspect(2026); }
    QString stored(const QString& sql) { return righe(*db(), sql); }
    void scegli(const QString& nome) {
        for (int r = 0; r < os().rowCount(); ++r)
            if (os().valueAt(r, u"Denominazione").toString() == nome)
                ed().DBGridProgetti0->selectRow(r);
        QTRY_COMPARE(os().asString(u"Denominazione"), nome);
    }
    static void digita(QLineEdit* box, const QString& testo) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, testo);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    static void spunta(QCheckBox* casella) {
        QTest::mouseClick(casella, Qt::LeftButton, {}, QPoint(6, casella->height() / 2));
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_inst = editorfixture::installazione();
        auto c = db();
        osfixture::dellEnte(*c, QStringLiteral("ProgettiOsservatorio"),
                            editorfixture::kListaAnnuale +
                                "Id_Progetto=1 Denominazione='Alfa' SpesaProprio=10 FinProprio='si' "
                                "CostoProgetto=10 Impegno_Spesa_Anno1=10",
                            kEnte);
        osfixture::dellEnte(*c, QStringLiteral("ProgettiOsservatorio"),
                            editorfixture::kListaAnnuale +
                                "Id_Progetto=3 Denominazione='Gamma' SpesaProprio=4 FinProprio='si' "
                                "SpesaAlieni=150.5 FinAlieni='si' CostoProgetto=154.5",
                            kEnte);
        for (const char* bene : {"Valore_Stimato=100", "Valore_Stimato=50.5"})
            osfixture::dellEnte(*c, QStringLiteral("Beni_Alienare"),
                                QStringLiteral("Id_Progetto=3 Denominazione='Bene' Anno=2026 ") + bene,
                                kEnte);
        c.reset();
        m_nelDialogo = {};
        editorfixture::apri(m_app, m_prompts, *m_inst);
        m_prompts.onExec = [this](QDialog& d) {
            if (&d != m_app->FrmBeniAlieni.get() || !m_nelDialogo)
                return int(QDialog::Rejected);
            d.show();
            if (!QTest::qWaitForWindowActive(&d))
                qWarning("the assets dialog did not come to the front");
            m_nelDialogo(*m_app->FrmBeniAlieni);
            if (d.isVisible())
                QTest::keyClick(&d, Qt::Key_Escape); // the clerk leaves it with Escape
            return d.result();
        };
        QVERIFY(QTest::qWaitForWindowActive(&ed()));
    }
    void cleanup() {
        m_app.reset();
        m_inst.reset();
    }

    // The card's amounts keep their decimals as typed, a point included, up to the largest amount of a
    // work, which the cost may not pass either.
    void importoDiUnOpera_data() {
        QTest::addColumn<int>("fonte");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("importo"); // what the source keeps
        QTest::addColumn<QString>("costo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("a point and decimals") << 0 << "1.25"
                                              << "1.25"
                                              << "1.25"
                                              << "";
        QTest::newRow("a work's largest") << 0 << "99.999.999"
                                          << "99999999"
                                          << "99999999"
                                          << "";
        QTest::newRow("beyond a work's largest")
            << 0 << "100.000.000"
            << "10"
            << "10"
            << "'100.000.000' supera il massimo di 99.999.999 per il campo Propria";
        QTest::newRow("the cost beyond")
            << 2 << "99.999.990,5"
            << "0"
            << "10"
            << "'100.000.000,5' supera il massimo di 99.999.999 per il campo COSTO COMPLESSIVO DELL'OPERA";
    }
    void importoDiUnOpera() {
        QFETCH(int, fonte);
        QFETCH(QString, digitato);
        QFETCH(QString, importo);
        QFETCH(QString, costo);
        QFETCH(QString, messaggio);
        if (!ed().ChkFonte[fonte]->isChecked())
            spunta(ed().ChkFonte[fonte]);
        digita(ed().EdtImporto[fonte], digitato);
        QCOMPARE(m_prompts.messages(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        QCOMPARE(os().asMoney(tolvschede::fontiOsservatorio()[fonte].importo).toString(), importo);
        QCOMPARE(os().asMoney(u"CostoProgetto").toString(), costo);
        QTest::mouseClick(ed().TlbProgetti->widgetForAction(ed().TlbSalvaProgetti), Qt::LeftButton);
        QCOMPARE(
            stored(QStringLiteral("SELECT CostoProgetto FROM ProgettiOsservatorio WHERE Id_Progetto = 1")),
            costo);
    }

    // An asset deleted in the dialog, then Escape: the work's total of its assets and its cost are
    // stored with the deletion, and the card shows them.
    void beneEliminatoPoiEsc() {
        scegli(QStringLiteral("Gamma"));
        m_nelDialogo = [&](shared::TFrmBeniAlieni& d) {
            m_prompts.questionAnswers = {true};
            QTest::mouseClick(d.BtnElimina, Qt::LeftButton); // the first, of 100
        };
        QTest::mouseClick(ed().EdtImporto[tolvschede::FonteAlieni], Qt::LeftButton);
        QCOMPARE(m_prompts.messages(), QStringList());
        QCOMPARE(stored(QStringLiteral("SELECT Valore_Stimato FROM Beni_Alienare")), QStringLiteral("50.5"));
        QCOMPARE(
            stored(QStringLiteral("SELECT FinAlieni, SpesaAlieni, CostoProgetto FROM ProgettiOsservatorio "
                                  "WHERE Id_Progetto = 3")),
            QStringLiteral("si,50.5,54.5"));
        QCOMPARE(ed().EdtImporto[tolvschede::FonteAlieni]->text(), QStringLiteral("51"));
        QCOMPARE(ed().EdtCostoProgetto->text(), QStringLiteral("54,5"));
    }

    // The assets of a work whose observatory row is gone are not written, and the clerk is told.
    void beniDiUnOperaCheNonCePiu() {
        scegli(QStringLiteral("Gamma"));
        m_nelDialogo = [&](shared::TFrmBeniAlieni& d) {
            QVERIFY(db()->exec(QStringLiteral("DELETE FROM ProgettiOsservatorio WHERE Id_Progetto = 3")));
            digita(d.EdtValore, QStringLiteral("70"));
            QTest::mouseClick(d.BtnSalva, Qt::LeftButton);
        };
        QTest::mouseClick(ed().EdtImporto[tolvschede::FonteAlieni], Qt::LeftButton);
        QCOMPARE(m_prompts.messages().value(0),
                 QStringLiteral("Salvataggio non riuscito: i dati inseriti non sono stati registrati.\n\n") +
                     shared::messaggioOperaNonInArchivio());
        QCOMPARE(stored(QStringLiteral("SELECT Valore_Stimato FROM Beni_Alienare")),
                 QStringLiteral("100; 50.5"));
    }

    // A box of the summary is named by its row and its column; its euro go up to what an amount holds,
    // and no total of the form may pass it.
    void riepilogoNominaLeCaselle_data() {
        QTest::addColumn<QString>("prima"); // Altro3 typed first
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("no number") << ""
                                   << "Altro1"
                                   << "x"
                                   << "'x' non è un valore valido per il campo Altro - impegni anno 2026";
        QTest::newRow("beyond an amount")
            << ""
            << "Mutui2"
            << "100.000.000.000"
            << "'100.000.000.000' supera il massimo di 99.999.999.999,9999 per il campo Entrate acquisite "
               "mediante contrazione di mutuo - impegni anno 2027";
        QTest::newRow("a total beyond")
            << "99.999.000.000"
            << "Altro2"
            << "1.000.000"
            << "'100.000.000.000' supera il massimo di 99.999.999.999,9999 per il campo Altro - TOTALE "
               "TRIENNIO";
    }
    void riepilogoNominaLeCaselle() {
        QFETCH(QString, prima);
        QFETCH(QString, campo);
        QFETCH(QString, digitato);
        QFETCH(QString, messaggio);
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaRiepilogo);
        if (!prima.isEmpty())
            digita(ed().EdtRiepilogo[QStringLiteral("Altro3")], prima);
        digita(ed().EdtRiepilogo[campo], digitato);
        QCOMPARE(m_prompts.messages(), QStringList{messaggio});
        QCOMPARE(m_app->DataModule1->QrScheda1.asMoney(campo), platform::Money()); // as it was
        QVERIFY(!ed().EdtRiepilogo[QStringLiteral("vSommaTotaleTriennio")]->text().isEmpty());
    }

    // In the editor too a refused value stays in its box, selected: an amount on the card, the year typed
    // on the "Articolazione finanziaria" tab. The correction lands there, another tab is not shown while it
    // waits, and "Salva" stores only what the boxes took.
    void unValoreRifiutatoSiCorreggeNellaSuaCasella() {
        scegli(QStringLiteral("Alfa"));
        QLineEdit* propria = ed().EdtImporto[0];
        digita(propria, QStringLiteral("12x"));
        QCOMPARE(m_prompts.messages(),
                 QStringList{QStringLiteral("'12x' non è un valore valido per il campo Propria")});
        QCOMPARE(QApplication::focusWidget(), propria);
        QCOMPARE(propria->selectedText(), QStringLiteral("12x"));
        QTest::keyClicks(propria, QStringLiteral("12,5"));
        QTest::keyClick(propria, Qt::Key_Tab);
        QCOMPARE(os().asMoney(u"SpesaProprio").toString(), QStringLiteral("12.5"));
        QCOMPARE(ed().EdtImporto[1]->text(), QString());

        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaArticolazione);
        QLineEdit* anno = ed().EdtAnnoArticolazione;
        digita(anno, QStringLiteral("2O27"));
        QCOMPARE(m_prompts.messages().size(), 2);
        QCOMPARE(m_prompts.messages().last(),
                 QStringLiteral("'2O27' non è un valore valido per il campo Anno riferimento"));
        QTabBar* schede = ed().PgcSchede->tabBar();
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(TFrmSchede::SchedaProgetti).center());
        QCOMPARE(ed().PgcSchede->currentIndex(), int(TFrmSchede::SchedaArticolazione));
        QCOMPARE(m_prompts.messages().size(), 3);
        QCOMPARE(QApplication::focusWidget(), anno);
        QCOMPARE(anno->selectedText(), QStringLiteral("2O27"));
        QTest::keyClicks(anno, QStringLiteral("2027"));
        QTest::keyClick(anno, Qt::Key_Tab);
        QTest::mouseClick(ed().TlbProgetti->widgetForAction(ed().TlbSalvaProgetti), Qt::LeftButton);
        QCOMPARE(m_prompts.messages().size(), 3);
        QCOMPARE(
            stored(QStringLiteral("SELECT SpesaProprio, SpesaProvincia, Tolv_Anno FROM ProgettiOsservatorio "
                                  "WHERE Id_Progetto = 1")),
            QStringLiteral("12.5,~,2027"));
        QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(TFrmSchede::SchedaProgetti).center());
        QCOMPARE(ed().PgcSchede->currentIndex(), int(TFrmSchede::SchedaProgetti));
    }

    // The work's name, as the clerk edits it: End, "Z", Tab, "Q", "Salva". Tab moved on: the name ends in
    // "Z", and nothing meant for the next box went into it.
    void tabNelNomeVaAllaCasellaSeguente() {
        scegli(QStringLiteral("Alfa"));
        QPlainTextEdit* nome = ed().MemoDenominazione;
        QTest::mouseClick(nome->viewport(), Qt::LeftButton);
        QTest::keyClick(nome, Qt::Key_End);
        QTest::keyClicks(nome, QStringLiteral("Z"));
        QTest::keyClick(nome, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != nome);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Q"));
        QTest::mouseClick(ed().TlbProgetti->widgetForAction(ed().TlbSalvaProgetti), Qt::LeftButton);
        QCOMPARE(
            stored(QStringLiteral("SELECT Denominazione FROM ProgettiOsservatorio WHERE Id_Progetto = 1")),
            QStringLiteral("AlfaZ"));
    }

    // A work that an older card let pass beyond what the summary holds in euro: entering the summary says
    // which work, rather than showing totals it cannot hold.
    void riepilogoConUnOperaTroppoGrande() {
        QVERIFY(db()->exec(QStringLiteral(
            "UPDATE ProgettiOsservatorio SET SpesaProprio = 5000000000, CostoProgetto = 5000000000 "
            "WHERE Id_Progetto = 1")));
        ed().PgcSchede->setCurrentIndex(TFrmSchede::SchedaRiepilogo);
        QCOMPARE(
            m_prompts.messages(),
            QStringList{QStringLiteral("Riepilogo finanziario non aggiornato: l'opera \"Alfa\" ha un importo "
                                       "oltre il massimo di 99.999.999 (in migliaia di euro); correggilo "
                                       "nella scheda dell'opera.")});
    }
};

QTEST_MAIN(TestImportiOsservatorio)
#include "tst_importiosservatorio.moc"
