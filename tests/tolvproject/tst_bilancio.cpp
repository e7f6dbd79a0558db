#include "data/querymodel.h"
#include "platform/fonts.h"
#include "programmafixture.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/querygrid.h"
#include "support/strictwarnings.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/budget/bilanciologica.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/priorities/priogen.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using tolvproject::TFrmBilancio;

namespace {

const QString kDifferenti =
    QStringLiteral("   L'importo degli impegni è differente dal costo complessivo del progetto   \r\n\r\n"
                   "   Se vuoi adeguare il costo del progetto alle somme impegnate  \r\n"
                   "   modifica gli importi delle fonti di finanziamento   ");

} // namespace

// The budget articulation: the red rows, the check of the commitments and their write, the
// distribution over the years, the reference year, and what the window opens and prints.
class TestBilancio : public QObject {
    Q_OBJECT

    ProgrammaDiProva m_p;

    TFrmBilancio& finestra() { return *m_p.app->FrmBilancio; }
    // "Opera" with the given fields and "Altra" after it, the window shown on the year: the first one's id.
    int operaEAltraMostrate(const QVariantMap& campi) {
        const int id = m_p.lavoro(QStringLiteral("Opera"), campi);
        m_p.lavoro(QStringLiteral("Altra"));
        m_p.open();
        finestra().Mostra();
        return id;
    }
    data::Query& progetti() { return m_p.app->FrmModuloDati->QrProgetti; }
    // "Id: anno1,anno2,anno3 flag" of a work as stored.
    QString memorizzato(int id) {
        QVariantList r;
        if (!m_p.db()->firstRow(QStringLiteral("SELECT Impegno_Spesa_Anno1, Impegno_Spesa_Anno2, "
                                               "Impegno_Spesa_Anno3, RealizazioneAnnoincorso FROM Progetti "
                                               "WHERE Id_Progetto=:i"),
                                {{"i", id}}, &r))
            return QStringLiteral("none");
        auto n = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble());
        };
        return QStringLiteral("%1,%2,%3 %4")
            .arg(n(r.value(0)), n(r.value(1)), n(r.value(2)), r.value(3).toString());
    }
    void apri() {
        m_p.open();
        finestra().FormShow();
    }
    // The current work's commitments as if typed in the panel's boxes.
    void digita(double a1, double a2, double a3) {
        const data::Query::PartScope parte(progetti(), finestra().parte());
        for (const auto& [campo, v] :
             {std::pair{"Impegno_Spesa_Anno1", a1}, {"Impegno_Spesa_Anno2", a2}, {"Impegno_Spesa_Anno3", a3}})
            QVERIFY(progetti().setValue(QString::fromLatin1(campo), v));
    }

private Q_SLOTS:
    void initTestCase() { platform::installFontSubstitutes(); }
    void init() {
        failOnDataWarnings();
        m_p.make();
    }
    void cleanup() { m_p.close(); }

    // Every cell of a work whose commitments do not add up exactly to its cost is red.
    void redRows_data() {
        QTest::addColumn<QVariantList>("impegni");
        QTest::addColumn<double>("costo");
        QTest::addColumn<bool>("rossa");
        QTest::newRow("100 + 20 + 0 = 120") << QVariantList{100, 20, 0} << 120.0 << false;
        QTest::newRow("100 + 10 + 0 != 120") << QVariantList{100, 10, 0} << 120.0 << true;
        QTest::newRow("none, cost 120") << QVariantList{{}, {}, {}} << 120.0 << true;
        QTest::newRow("none, cost 0") << QVariantList{{}, {}, {}} << 0.0 << false;
        QTest::newRow("0.7 + 0.2 + 0.1 = 1") << QVariantList{0.7, 0.2, 0.1} << 1.0 << false;
        QTest::newRow("0.1 + 0.2 = 0.3") << QVariantList{0.1, 0.2, {}} << 0.3 << false;
        QTest::newRow("all in the third year") << QVariantList{{}, {}, 75} << 75.0 << false;
        QTest::newRow("one ten-thousandth short") << QVariantList{0.9999, {}, {}} << 1.0 << true;
    }
    void redRows() {
        QFETCH(QVariantList, impegni);
        QFETCH(double, costo);
        QFETCH(bool, rossa);
        m_p.lavoro(QStringLiteral("Opera"), {{"Impegno_Spesa_Anno1", impegni[0]},
                                             {"Impegno_Spesa_Anno2", impegni[1]},
                                             {"Impegno_Spesa_Anno3", impegni[2]},
                                             {"CostoProgetto", costo}});
        m_p.lavoro(QStringLiteral("Giusta"), {{"Impegno_Spesa_Anno1", 5}, {"CostoProgetto", 5}});
        apri();
        const data::QueryModel& model = *finestra().DBGrid1->queryModel();
        QCOMPARE(model.rowCount(), 2);
        for (int c = 0; c < model.columnCount(); ++c) {
            QCOMPARE(model.index(0, c).data(Qt::BackgroundRole),
                     rossa ? QVariant(QColor(255, 0, 0)) : QVariant());
            QCOMPARE(model.index(1, c).data(Qt::BackgroundRole), QVariant());
        }
        QCOMPARE(tolvproject::impegniDifferenti(progetti().record()), rossa);
    }

    // Each work's whole cost into the commitment of its reference year, the annual flag following it.
    void distribution_data() {
        QTest::addColumn<QVariant>("anno");
        QTest::addColumn<QString>("dopo");
        QTest::newRow("y") << QVariant(2026) << "300,0,0 si";
        QTest::newRow("y + 1") << QVariant(2027) << "0,300,0 no";
        QTest::newRow("y + 2") << QVariant(2028) << "0,0,300 no";
        QTest::newRow("y - 1") << QVariant(2025) << "0,0,0 si";
        QTest::newRow("y + 3") << QVariant(2029) << "0,0,0 si";
        QTest::newRow("none") << QVariant() << "0,0,0 si";
    }
    void distribution() {
        QFETCH(QVariant, anno);
        QFETCH(QString, dopo);
        // The flag starts "si" and the commitments stale, so what the distribution leaves shows.
        const int id = m_p.lavoro(QStringLiteral("Opera"), {{"Tolv_Anno", anno},
                                                            {"RealizazioneAnnoincorso", "si"},
                                                            {"Impegno_Spesa_Anno1", 40},
                                                            {"Impegno_Spesa_Anno2", 50},
                                                            {"CostoProgetto", 300}});
        const int altra = m_p.lavoro(QStringLiteral("Altra"), {{"Tolv_Anno", 2027}, {"CostoProgetto", 10}});
        apri();
        progetti().last();
        QVERIFY(finestra().Risorseperanno1Click());
        QCOMPARE(memorizzato(id), dopo);
        QCOMPARE(memorizzato(altra), QStringLiteral("0,10,0 no"));
        QCOMPARE(progetti().recNo(), 0);
        QVERIFY(!progetti().updatesPending());
    }

    // After "Lista annuale" the distribution touches the annual list's works only.
    void distributionOfTheLoadedListOnly() {
        const int annuale =
            m_p.lavoro(QStringLiteral("Annuale"),
                       {{"Tolv_Anno", 2027}, {"RealizazioneAnnoincorso", "si"}, {"CostoProgetto", 80}});
        const int triennale =
            m_p.lavoro(QStringLiteral("Triennale"), {{"Tolv_Anno", 2026}, {"CostoProgetto", 90}});
        apri();
        QVERIFY(finestra().ListaAnnualeOpen());
        QCOMPARE(progetti().rowCount(), 1);
        QVERIFY(finestra().Risorseperanno1Click());
        QCOMPARE(memorizzato(annuale), QStringLiteral("0,80,0 no"));
        QCOMPARE(memorizzato(triennale), QStringLiteral("-,-,- no"));
    }

    // Leaving the panel: wrong commitments are refused, and stay typed for the clerk to correct, nothing
    // written; right ones are written; a work without changes and without commitments is not checked,
    // although it is red.
    void leavingThePanel() {
        const int id = m_p.lavoro(QStringLiteral("Opera"), {{"Impegno_Spesa_Anno1", 100},
                                                            {"Impegno_Spesa_Anno2", 20},
                                                            {"Impegno_Spesa_Anno3", 0},
                                                            {"CostoProgetto", 120}});
        const int vuota = m_p.lavoro(QStringLiteral("Da distribuire"), {{"CostoProgetto", 50}});
        apri();
        TFrmBilancio& f = finestra();

        digita(100, 10, 0);
        f.PnlRisorseExit();
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(m_p.prompts.shown[0].title, QStringLiteral("Attenzione !"));
        QCOMPARE(m_p.prompts.shown[0].text, kDifferenti);
        QVERIFY(progetti().updatesPending(f.parte()));
        QCOMPARE(progetti().asDouble(u"Impegno_Spesa_Anno2"), 10.0);
        QCOMPARE(f.EdtImpegno[1]->text(), QStringLiteral("10"));
        QCOMPARE(memorizzato(id), QStringLiteral("100,20,0 no"));

        digita(60, 50, 10);
        f.PnlRisorseExit();
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(memorizzato(id), QStringLiteral("60,50,10 no"));
        QCOMPARE(f.EdtTotale->text(), QStringLiteral("     120"));

        QVERIFY(progetti().locate(u"Id_Progetto", vuota));
        f.PnlRisorseExit();
        QCOMPARE(m_p.prompts.shown.size(), 1);
        // " Salva  " checks it all the same.
        QVERIFY(!f.BtnSalvaClick());
        QCOMPARE(m_p.prompts.shown.size(), 2);
        QCOMPARE(m_p.prompts.shown[1].text, kDifferenti);
    }

    // What the user does: typing in the boxes, then the focus going to the grid or the buttons; moving
    // among the panel's boxes checks nothing.
    void typingThenLeavingThePanel() {
        const int id = m_p.lavoro(QStringLiteral("Opera"), {{"CostoProgetto", 120}});
        m_p.open();
        TFrmBilancio& f = finestra();
        f.Mostra();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.EdtImpegno[0]->setFocus();
        QTest::keyClicks(f.EdtImpegno[0], QStringLiteral("100"));
        QVERIFY(progetti().isNull(u"Impegno_Spesa_Anno1")); // nothing reaches the row while typing
        f.DBGrid1->setFocus();
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(m_p.prompts.shown[0].text, kDifferenti);
        // Kept, for the clerk to go on in the panel.
        QCOMPARE(progetti().asDouble(u"Impegno_Spesa_Anno1"), 100.0);
        QCOMPARE(f.EdtTotale->text(), QStringLiteral("     100"));
        QVERIFY(f.EdtImpegno[0]->hasFocus());
        QCOMPARE(memorizzato(id), QStringLiteral("-,-,- no"));

        f.EdtImpegno[0]->setFocus();
        QTest::keyClicks(f.EdtImpegno[0], QStringLiteral("100"));
        f.EdtImpegno[2]->setFocus();
        QTest::keyClicks(f.EdtImpegno[2], QStringLiteral("20"));
        QCOMPARE(f.EdtTotale->text(), QStringLiteral("     100")); // the first box was left
        QCOMPARE(m_p.prompts.shown.size(), 1);
        f.BtnSalva->setFocus();
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(memorizzato(id), QStringLiteral("100,-,20 no"));
        f.hide();
    }

    // Commitments typed as the user types them, then "Salva": a number the amount cannot hold, or a
    // negative one, is refused with its caption when its box is left, and stays there selected until the
    // clerk clears it; only what the boxes took is checked against the cost (leaving the panel: refused,
    // the click on " Salva  " does nothing more), so no sum can come out right by wrapping.
    void commitmentsOutOfRangeOrNegative_data() {
        QTest::addColumn<QStringList>("digitati");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<QString>("dopo");
        const QString enorme = QStringLiteral("100000000000000000000");
        QTest::newRow("too large twice") << QStringList{enorme, enorme, QStringLiteral("90")}
                                         << QStringList{QStringLiteral("'%1' supera il massimo di 99.999.999 "
                                                                       "per il campo importo anno 2026")
                                                            .arg(enorme),
                                                        QStringLiteral("'%1' supera il massimo di 99.999.999 "
                                                                       "per il campo importo anno 2027")
                                                            .arg(enorme)}
                                         << "-,-,90 no";
        QTest::newRow("negative") << QStringList{QStringLiteral("-10"), QStringLiteral("100"), QString()}
                                  << QStringList{QStringLiteral(
                                                     "L'importo non può essere negativo (campo importo anno "
                                                     "2026)"),
                                                 kDifferenti}
                                  << "-,-,- no";
        QTest::newRow("grouped thousands")
            << QStringList{QStringLiteral("1.000"), QStringLiteral("0,5"), QStringLiteral("-0")}
            << QStringList{kDifferenti} << "-,-,- no";
        QTest::newRow("as the cost") << QStringList{QStringLiteral("89,5"), QStringLiteral("0,5"), QString()}
                                     << QStringList{} << "89.5,0.5,- no";
    }
    void commitmentsOutOfRangeOrNegative() {
        QFETCH(QStringList, digitati);
        QFETCH(QStringList, messaggi);
        QFETCH(QString, dopo);
        const int id = m_p.lavoro(QStringLiteral("Opera"), {{"CostoProgetto", 90}});
        m_p.open();
        TFrmBilancio& f = finestra();
        f.Mostra();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        for (int a = 0; a < 3; ++a) {
            if (digitati[a].isEmpty())
                continue;
            f.EdtImpegno[a]->setFocus();
            QTest::keyClicks(f.EdtImpegno[a], digitati[a]);
            QTest::keyClick(f.EdtImpegno[a], Qt::Key_Tab);
            if (f.EdtImpegno[a]->hasFocus()) {
                QCOMPARE(f.EdtImpegno[a]->selectedText(), digitati[a]);
                QTest::keyClick(f.EdtImpegno[a], Qt::Key_Delete);
                QTest::keyClick(f.EdtImpegno[a], Qt::Key_Tab);
            }
        }
        QTest::mouseClick(f.BtnSalva, Qt::LeftButton);
        QStringList shown;
        for (const auto& m : m_p.prompts.shown)
            shown << m.text;
        QCOMPARE(shown, messaggi);
        QCOMPARE(memorizzato(id), dopo);
        f.hide();
    }

    // A commitment refused in its box is typed and not saved: closing the window asks about it; Annulla
    // keeps the window and the text in the box, No closes it and nothing is written.
    void closingAsksAboutARefusedCommitment() {
        const int id = m_p.lavoro(QStringLiteral("Opera"), {{"CostoProgetto", 90}});
        m_p.open();
        TFrmBilancio& f = finestra();
        f.Mostra();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QLineEdit* impegno = f.EdtImpegno[0];
        impegno->setFocus();
        QTest::keyClicks(impegno, QStringLiteral("-5"));
        QTest::keyClick(impegno, Qt::Key_Tab);
        QCOMPARE(m_p.prompts.messages().size(), 1);
        QList<QMessageBox::StandardButton> risposte{QMessageBox::Cancel, QMessageBox::No};
        m_p.prompts.onExec = [&](QDialog& d) {
            return d.objectName() == u"DomandaSalvataggio" ? int(risposte.takeFirst())
                                                           : int(QDialog::Rejected);
        };
        f.close();
        QVERIFY(f.isVisible());
        QCOMPARE(impegno->text(), QStringLiteral("-5"));
        f.close();
        QVERIFY(!f.isVisible());
        QVERIFY(risposte.isEmpty());
        QCOMPARE(m_p.prompts.messages().size(), 1);
        QCOMPARE(memorizzato(id), QStringLiteral("-,-,- no"));
    }

    // Commitments the check refuses stay where the clerk typed them, shown in the panel and the grid with
    // their total, the focus back in the panel; the click on another work that left the panel does
    // nothing more. Corrected there, " Salva  " writes them.
    void aRefusedCheckKeepsTheTypedCommitments() {
        const int id = operaEAltraMostrate({{"CostoProgetto", 120}});
        TFrmBilancio& f = finestra();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        for (auto [a, testo] : {std::pair{0, "100"}, std::pair{1, "10"}}) {
            QTest::mouseClick(f.EdtImpegno[a], Qt::LeftButton);
            QTest::keyClicks(f.EdtImpegno[a], QString::fromLatin1(testo));
        }
        const data::QueryModel& griglia = *f.DBGrid1->queryModel();
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {},
                          f.DBGrid1->visualRect(griglia.index(1, 0)).center());
        QCoreApplication::processEvents();
        QCOMPARE(m_p.prompts.messages(), QStringList{kDifferenti});
        QCOMPARE(progetti().recNo(), 0);
        QVERIFY(f.EdtImpegno[0]->hasFocus());
        QCOMPARE(f.EdtImpegno[1]->text(), QStringLiteral("10"));
        QCOMPARE(f.EdtTotale->text(), QStringLiteral("     110"));
        QCOMPARE(griglia.index(0, 2).data().toString(), QStringLiteral("10"));
        QCOMPARE(memorizzato(id), QStringLiteral("-,-,- no"));

        QTest::mouseClick(f.EdtImpegno[1], Qt::LeftButton);
        QTest::keyClick(f.EdtImpegno[1], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.EdtImpegno[1], QStringLiteral("20"));
        QTest::mouseClick(f.BtnSalva, Qt::LeftButton);
        QCOMPARE(m_p.prompts.messages().size(), 1);
        QCOMPARE(memorizzato(id), QStringLiteral("100,20,- no"));
        QVERIFY(!progetti().updatesPending());
        f.hide();
    }

    // The card moves the list the two windows share while commitments typed in the panel wait: " Salva  "
    // on the work the list moved to checks those too, and refuses them on their own work, writing nothing.
    void aSaveChecksEveryWorkTypedFor() {
        const int id = operaEAltraMostrate({{"CostoProgetto", 120}});
        TFrmBilancio& f = finestra();
        f.DBGrid1DblClick();
        tolvproject::TFrmScheda& scheda = *m_p.app->FrmScheda;
        QVERIFY(scheda.isVisible());
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.EdtImpegno[0], Qt::LeftButton);
        QTest::keyClicks(f.EdtImpegno[0], QStringLiteral("100"));

        scheda.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&scheda));
        QTest::mouseClick(scheda.DBGrid1->viewport(), Qt::LeftButton, {},
                          scheda.DBGrid1->visualRect(scheda.DBGrid1->model()->index(1, 0)).center());
        QCoreApplication::processEvents();
        QCOMPARE(progetti().recNo(), 1);
        QVERIFY(m_p.prompts.messages().isEmpty());

        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.BtnSalva, Qt::LeftButton);
        QCOMPARE(m_p.prompts.messages(), QStringList{kDifferenti});
        QCOMPARE(progetti().recNo(), 0);
        QCOMPARE(f.EdtImpegno[0]->text(), QStringLiteral("100"));
        QCOMPARE(memorizzato(id), QStringLiteral("-,-,- no"));
        QVERIFY(progetti().updatesPending(f.parte()));
        scheda.hide();
        f.hide();
    }

    // A text refused in a box of the card waits there, the card's to correct: the budget's " Salva  "
    // writes the commitments typed in its own boxes all the same, without the card's message or focus;
    // and the reverse.
    void eachSaveTakesOnlyItsOwnBoxes() {
        const int id = m_p.lavoro(QStringLiteral("Opera"), {{"TipoProgetto", 1},
                                                            {"LivelloProgetto", 1},
                                                            {"FinProprio", "si"},
                                                            {"SpesaProprio", 10},
                                                            {"CostoProgetto", 10}});
        const auto proprio = [&] {
            return m_p.db()
                ->scalar(QStringLiteral("SELECT SpesaProprio FROM Progetti WHERE Id_Progetto = :i"),
                         {{"i", id}})
                .toDouble();
        };
        m_p.open();
        TFrmBilancio& f = finestra();
        f.Mostra();
        f.DBGrid1DblClick();
        tolvproject::TFrmScheda& scheda = *m_p.app->FrmScheda;
        QVERIFY(QTest::qWaitForWindowActive(&scheda));
        QLineEdit* propria = scheda.EdtImporto[0];
        QTest::mouseClick(propria, Qt::LeftButton);
        QTest::keyClick(propria, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(propria, QStringLiteral("1.25"));
        QTest::keyClick(propria, Qt::Key_Tab);
        QCOMPARE(m_p.prompts.messages().size(), 1);

        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.EdtImpegno[0], Qt::LeftButton);
        QTest::keyClicks(f.EdtImpegno[0], QStringLiteral("10"));
        QTest::mouseClick(f.BtnSalva, Qt::LeftButton);
        QCOMPARE(m_p.prompts.messages().size(), 1);
        QCOMPARE(memorizzato(id), QStringLiteral("10,-,- no"));
        QCOMPARE(propria->text(), QStringLiteral("1.25"));
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == &f);

        QTest::mouseClick(f.EdtImpegno[1], Qt::LeftButton);
        QTest::keyClicks(f.EdtImpegno[1], QStringLiteral("-5"));
        QTest::keyClick(f.EdtImpegno[1], Qt::Key_Tab);
        QCOMPARE(m_p.prompts.messages().size(), 2);
        scheda.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&scheda));
        QTest::mouseClick(propria, Qt::LeftButton);
        QTest::keyClick(propria, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(propria, QStringLiteral("20"));
        scheda.MnuSalvaProgetto->trigger();
        QCOMPARE(m_p.prompts.messages().size(), 2);
        QCOMPARE(proprio(), 20.0);
        QCOMPARE(f.EdtImpegno[1]->text(), QStringLiteral("-5"));
        QCOMPARE(memorizzato(id), QStringLiteral("10,-,- no"));
        scheda.hide();
        f.hide();
    }

    // Decimal commitments that add up to the cost pass the check, exactly.
    void decimalCommitmentsPass() {
        const int id = m_p.lavoro(QStringLiteral("Opera"), {{"CostoProgetto", 1}});
        apri();
        digita(0.7, 0.2, 0.1);
        QVERIFY(finestra().BtnSalvaClick());
        QVERIFY(m_p.prompts.shown.isEmpty());
        QCOMPARE(memorizzato(id), QStringLiteral("0.7,0.2,0.1 no"));
    }

    // A write that fails is told, and the typed commitments stay to be saved again.
    void saveFailureIsReported() {
        m_p.lavoro(QStringLiteral("Opera"), {{"CostoProgetto", 30}});
        QVERIFY(m_p.db()->exec(QStringLiteral("CREATE TRIGGER blocco BEFORE UPDATE ON Progetti "
                                              "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END")));
        apri();
        digita(10, 10, 10);
        QVERIFY(!finestra().BtnSalvaClick());
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(m_p.prompts.shown[0].title, QStringLiteral("Errore"));
        QVERIFY(m_p.prompts.shown[0].text.contains(QStringLiteral("archivio bloccato")));
        QVERIFY(progetti().updatesPending());
        QCOMPARE(progetti().asDouble(u"Impegno_Spesa_Anno3"), 10.0);

        // Likewise the distribution's write.
        m_p.prompts.shown.clear();
        QVERIFY(!finestra().Risorseperanno1Click());
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(m_p.prompts.shown[0].title, QStringLiteral("Errore"));
    }

    // The distribution writes what was typed, then distributes, in one transaction: when its own update is
    // refused after the typed commitments were written, they go back with it, the table holds what it held
    // before, the refusal is told, and the grid still shows what the clerk typed, to be saved.
    void aRefusedDistributionKeepsWhatWasTyped() {
        const int id = m_p.lavoro(QStringLiteral("Opera"),
                                  {{"Tolv_Anno", 2026}, {"Impegno_Spesa_Anno1", 40}, {"CostoProgetto", 300}});
        // The distribution sets the annual flag; what was typed does not.
        QVERIFY(m_p.db()->exec(QStringLiteral("CREATE TRIGGER distribuzione BEFORE UPDATE OF "
                                              "RealizazioneAnnoincorso ON Progetti "
                                              "BEGIN SELECT RAISE(ABORT, 'distribuzione rifiutata'); END")));
        const QString prima = memorizzato(id);
        m_p.open();
        TFrmBilancio& f = finestra();
        f.Mostra();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        for (auto [a, testo] : {std::pair{0, "100"}, std::pair{1, "200"}}) {
            QTest::mouseClick(f.EdtImpegno[a], Qt::LeftButton);
            QTest::keyClick(f.EdtImpegno[a], Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f.EdtImpegno[a], QString::fromLatin1(testo));
        }
        f.Risorseperanno1->trigger();
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QVERIFY2(m_p.prompts.shown[0].text.contains(QStringLiteral("distribuzione rifiutata")),
                 qPrintable(m_p.prompts.shown[0].text));
        QCOMPARE(memorizzato(id), prima);
        QVERIFY(progetti().updatesPending());
        const data::QueryModel& griglia = *f.DBGrid1->queryModel();
        QCOMPARE(griglia.index(0, 1).data().toString(), QStringLiteral("100"));
        QCOMPARE(griglia.index(0, 2).data().toString(), QStringLiteral("200"));
        QCOMPARE(f.EdtTotale->text(), QStringLiteral("     300"));

        // Still the clerk's to save: " Salva  " writes it, checked against the cost.
        QVERIFY(m_p.db()->exec(QStringLiteral("DROP TRIGGER distribuzione")));
        QTest::mouseClick(f.BtnSalva, Qt::LeftButton);
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(memorizzato(id), QStringLiteral("100,200,- no"));
        QVERIFY(!progetti().updatesPending());
        f.hide();
    }

    // The list is read again by "Lista annuale" and by the distribution: what the card typed on it and
    // did not save goes only when the clerk agrees to drop it; otherwise nothing is done.
    void aReloadAsksBeforeItDropsTheCardsWork_data() {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<bool>("abbandona");
        for (const char* azione : {"annual list", "distribution"})
            for (bool abbandona : {false, true})
                QTest::addRow("%s, %s", azione, abbandona ? "Sì" : "No")
                    << QString::fromLatin1(azione) << abbandona;
    }
    void aReloadAsksBeforeItDropsTheCardsWork() {
        QFETCH(QString, azione);
        QFETCH(bool, abbandona);
        const int id =
            m_p.lavoro(QStringLiteral("Opera"),
                       {{"Tolv_Anno", 2026}, {"RealizazioneAnnoincorso", "si"}, {"CostoProgetto", 300}});
        m_p.lavoro(QStringLiteral("Altra"), {{"Tolv_Anno", 2027}, {"CostoProgetto", 10}});
        apri();
        QVERIFY(progetti().setValue(u"Denominazione", QStringLiteral("Opera della scheda"))); // the card's
        m_p.prompts.onExec = [abbandona](QDialog& d) {
            return qobject_cast<shared::TFrmMessaggio*>(&d) && abbandona ? int(shared::TFrmMessaggio::Si)
                                                                         : int(QDialog::Rejected);
        };
        (azione == u"distribution" ? finestra().Risorseperanno1 : finestra().MnuListaAnnuale)->trigger();
        QCOMPARE(m_p.app->FrmMessaggio->TestoMessaggio(),
                 QStringLiteral(
                     "\n\r\n\rCi sono modifiche al progetto non ancora salvate.\n\rVuoi abbandonarle ?"));
        QCOMPARE(progetti().updatesPending(), !abbandona);
        QCOMPARE(progetti().rowCount(), abbandona && azione == u"annual list" ? 1 : 2);
        QCOMPARE(memorizzato(id), abbandona && azione == u"distribution" ? QStringLiteral("300,0,0 si")
                                                                         : QStringLiteral("-,-,- si"));
        QCOMPARE(m_p.db()
                     ->scalar(QStringLiteral("SELECT Denominazione FROM Progetti WHERE Id_Progetto = :i"),
                              {{"i", id}})
                     .toString(),
                 QStringLiteral("Opera"));
    }

    // "Seleziona" reads the list again: commitments typed here and not saved are asked about first, as at
    // closing. Sì writes them through the check (refused, they stay with the list as it was), No drops
    // them, Annulla and Escape keep them and the list.
    void aSelectionAsksAboutTheCommitmentsTypedHere_data() {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("dopo");
        QTest::addColumn<int>("righe");
        QTest::newRow("Sì") << "Sì"
                            << "300"
                            << "300,-,- si" << 1;
        QTest::newRow("Sì, refused") << "Sì"
                                     << "30"
                                     << "-,-,- si" << 2;
        QTest::newRow("No") << "No"
                            << "300"
                            << "-,-,- si" << 1;
        QTest::newRow("Escape") << "Escape"
                                << "300"
                                << "-,-,- si" << 2;
    }
    void aSelectionAsksAboutTheCommitmentsTypedHere() {
        QFETCH(QString, risposta);
        QFETCH(QString, digitato);
        QFETCH(QString, dopo);
        QFETCH(int, righe);
        const int id = operaEAltraMostrate({{"RealizazioneAnnoincorso", "si"}, {"CostoProgetto", 300}});
        TFrmBilancio& f = finestra();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.EdtImpegno[0], Qt::LeftButton);
        QTest::keyClicks(f.EdtImpegno[0], digitato); // not left yet
        QStringList domande;
        m_p.prompts.onExec = [&](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            domande.append(box.text());
            d.show();
            if (risposta == u"Escape")
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(box.button(risposta == u"Sì" ? QMessageBox::Yes : QMessageBox::No),
                                  Qt::LeftButton);
            return d.result();
        };
        f.MnuListaAnnuale->trigger();
        QCOMPARE(domande, QStringList{QStringLiteral(
                              "Vuoi salvare gli impegni modificati in \"Risorse finanziarie\" ?")});
        QCOMPARE(memorizzato(id), dopo);
        QCOMPARE(progetti().rowCount(), righe);
        QCOMPARE(progetti().updatesPending(f.parte()), righe == 2);
        if (righe == 2)
            QCOMPARE(f.EdtImpegno[0]->text(), digitato);
        QCOMPARE(m_p.prompts.messages(), digitato == u"30" ? QStringList{kDifferenti} : QStringList());
        f.hide();
    }

    // The change-of-priority dialog the card opens reads the list the windows share again as it closes:
    // commitments typed in the budget window and not saved (a text its box refused too) go only if the
    // clerk agrees; kept, the list stays as it is.
    void thePriorityDialogAsksBeforeItDropsTheBudgetsWork_data() {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<bool>("abbandona");
        QTest::newRow("kept") << "10" << false;
        QTest::newRow("given up") << "10" << true;
        QTest::newRow("refused, kept") << "-5" << false;
    }
    void thePriorityDialogAsksBeforeItDropsTheBudgetsWork() {
        QFETCH(QString, digitato);
        QFETCH(bool, abbandona);
        const int id = m_p.lavoro(QStringLiteral("Opera"),
                                  {{"TipoProgetto", 1}, {"LivelloProgetto", 1}, {"CostoProgetto", 10}});
        m_p.open();
        TFrmBilancio& f = finestra();
        f.Mostra();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.EdtImpegno[0], Qt::LeftButton);
        QTest::keyClicks(f.EdtImpegno[0], digitato); // not left yet
        tolvproject::TFrmScheda& scheda = *m_p.app->FrmScheda;
        scheda.Mostra(tolvproject::TFrmScheda::Modalita::Completa);
        QVERIFY(QTest::qWaitForWindowActive(&scheda));
        QStringList domande;
        m_p.prompts.onExec = [&](QDialog& d) {
            if (&d == m_p.app->FrmPrio.get()) {
                d.show();
                QTest::mouseClick(m_p.app->FrmPrio->BtnChiudi, Qt::LeftButton);
                return d.result();
            }
            if (auto* m = qobject_cast<shared::TFrmMessaggio*>(&d)) {
                domande.append(m->TestoMessaggio());
                return abbandona ? int(shared::TFrmMessaggio::Si) : int(QDialog::Rejected);
            }
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(scheda.EdtPrioGen, Qt::LeftButton);
        QCOMPARE(domande,
                 QStringList{QStringLiteral(
                     "\n\r\n\rCi sono modifiche al progetto non ancora salvate.\n\rVuoi abbandonarle ?")});
        QVERIFY(!m_p.app->FrmPrio->isVisible());
        QCOMPARE(progetti().updatesPending(f.parte()), !abbandona && digitato == u"10");
        QCOMPARE(f.EdtImpegno[0]->text(), abbandona ? QString() : digitato);
        QCOMPARE(memorizzato(id), QStringLiteral("-,-,- no"));
        scheda.hide();
        f.hide();
    }

    // With the year held by another program the distribution is refused with one message and nothing of
    // it stays: the grid shows what the table holds (kept as it was when the year cannot even be read),
    // and a later " Salva  " writes only what was typed afterwards. Done, it writes every listed work
    // without walking the grid.
    void distributionRefusedLeavesNothingPending_data() {
        QTest::addColumn<QString>("presa");
        QTest::newRow("writing") << QStringLiteral("BEGIN IMMEDIATE");
        QTest::newRow("held whole") << QStringLiteral("BEGIN EXCLUSIVE");
    }
    void distributionRefusedLeavesNothingPending() {
        QFETCH(QString, presa);
        const int opera = m_p.lavoro(QStringLiteral("Opera"), {{"Tolv_Anno", 2026},
                                                               {"Impegno_Spesa_Anno1", 40},
                                                               {"Impegno_Spesa_Anno2", 50},
                                                               {"CostoProgetto", 300}});
        for (int i = 0; i < 20; ++i)
            m_p.lavoro(QStringLiteral("Lavoro %1").arg(i), {{"Tolv_Anno", 2027}, {"CostoProgetto", 5}});
        const int altra = m_p.lavoro(QStringLiteral("Altra"), {{"Tolv_Anno", 2027}, {"CostoProgetto", 10}});
        m_p.open();
        TFrmBilancio& f = finestra();
        f.Mostra();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        m_p.app->annoAperto().connection()->setBusyTimeout(20);
        {
            auto altroProgramma = m_p.db();
            QVERIFY(altroProgramma->exec(presa));
            f.Risorseperanno1->trigger();
            QVERIFY(altroProgramma->exec(QStringLiteral("ROLLBACK")));
        }
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(m_p.prompts.shown[0].title, QStringLiteral("Errore"));
        QVERIFY2(m_p.prompts.shown[0].text.startsWith(
                     QStringLiteral("L'archivio dell'anno 2026 è occupato da un altro programma")),
                 qPrintable(m_p.prompts.shown[0].text));
        QCOMPARE(m_p.prompts.shown[0].text.count(QStringLiteral("occupato")), 1); // said once
        QCOMPARE(progetti().rowCount(), 22);
        QVERIFY(!progetti().updatesPending());
        QCOMPARE(progetti().asDouble(u"Impegno_Spesa_Anno1"), 40.0);
        QCOMPARE(f.DBGrid1->queryModel()->index(0, 1).data().toString(), QStringLiteral("40"));

        QVERIFY(progetti().locate(u"Id_Progetto", altra));
        f.EdtImpegno[1]->setFocus();
        QTest::keyClicks(f.EdtImpegno[1], QStringLiteral("10"));
        QTest::mouseClick(f.BtnSalva, Qt::LeftButton);
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(memorizzato(altra), QStringLiteral("-,10,- no"));
        QCOMPARE(memorizzato(opera), QStringLiteral("40,50,- no"));

        QSignalSpy spostamenti(&progetti(), &data::Query::currentChanged);
        f.Risorseperanno1->trigger();
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(memorizzato(opera), QStringLiteral("300,0,0 si"));
        QCOMPARE(memorizzato(altra), QStringLiteral("0,10,0 no"));
        QCOMPARE(progetti().recNo(), 0);
        QCOMPARE(progetti().asDouble(u"Impegno_Spesa_Anno1"), 300.0);
        QCOMPARE(spostamenti.count(), 1);
        f.hide();
    }

    // The reference year is one of the programme's three and sets the annual flag as the card does; a
    // year outside them is shown as stored.
    void referenceYear() {
        const int id =
            m_p.lavoro(QStringLiteral("Opera"), {{"Tolv_Anno", 2024}, {"RealizazioneAnnoincorso", "si"}});
        apri();
        QComboBox* anno = finestra().CmbAnno;
        QCOMPARE(anno->count(), 3);
        QCOMPARE(anno->itemText(0), QStringLiteral("2026"));
        QCOMPARE(anno->itemText(2), QStringLiteral("2028"));
        QCOMPARE(anno->currentIndex(), -1);
        QCOMPARE(anno->placeholderText(), QStringLiteral("2024"));

        finestra().annoScelto(2027);
        QCOMPARE(progetti().asInt(u"Tolv_Anno"), 2027);
        QCOMPARE(progetti().asString(u"RealizazioneAnnoincorso"), QStringLiteral("no"));
        QCOMPARE(anno->currentText(), QStringLiteral("2027"));
        finestra().annoScelto(2026);
        QCOMPARE(progetti().asString(u"RealizazioneAnnoincorso"), QStringLiteral("si"));
        digita(0, 0, 0);
        QVERIFY(progetti().setValue(u"CostoProgetto", 0));
        QVERIFY(finestra().BtnSalvaClick());
        QCOMPARE(
            m_p.db()
                ->scalar(QStringLiteral("SELECT Tolv_Anno FROM Progetti WHERE Id_Progetto=:i"), {{"i", id}})
                .toInt(),
            2026);
    }

    // Showing: the years' titles, the whole list of the body by priority, the total of the first work.
    void showing() {
        m_p.lavoro(QStringLiteral("Prima"), {{"Impegno_Spesa_Anno1", 950}, {"CostoProgetto", 950}});
        m_p.lavoro(QStringLiteral("Seconda"), {{"Impegno_Spesa_Anno2", 1234567},
                                               {"CostoProgetto", 1234567},
                                               {"RealizazioneAnnoincorso", "si"}});
        m_p.lavoro(QStringLiteral("Di un altro ente"), {{"Id_Ente", "002"}});
        apri();
        TFrmBilancio& f = finestra();
        QCOMPARE(f.windowTitle(), QStringLiteral("Risorse finanziarie"));
        const data::QueryModel& model = *f.DBGrid1->queryModel();
        const QStringList titoli{"Progetti", "importo anno 2026", "importo anno 2027", "importo anno 2028",
                                 "Costo progetto"};
        for (int c = 0; c < titoli.size(); ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), titoli[c]);
        QCOMPARE(f.LblImpegno[2]->text(), QStringLiteral("importo anno 2028"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Seconda"));
        QCOMPARE(f.EdtTotale->text(), QStringLiteral("     950"));
        QVERIFY(progetti().moveTo(1));
        f.ImpostaParametri();
        QCOMPARE(f.EdtTotale->text(), QStringLiteral("1.234.567"));
        QVERIFY(f.ListaAnnualeOpen());
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(f.TuttoIlProgrammaClick());
        QCOMPARE(model.rowCount(), 2);
    }

    // The workspace opens the window on every work of the body, or says there are none; a double
    // click on the grid shows the card to look at the work; the window's prints are the workspace's.
    void openingCardAndPrints() {
        m_p.open();
        tolvproject::TFrmArchivio& ws = *m_p.app->FrmArchivio;
        QCOMPARE(qobject_cast<QMenu*>(ws.MnuArticolazioneFinanziaria->parent())->title(),
                 QStringLiteral("Quadro investimenti "));
        QStringList barra;
        for (QAction* a : ws.menuBar()->actions())
            barra.append(a->text());
        QCOMPARE(barra.indexOf(QStringLiteral("Quadro investimenti ")),
                 barra.indexOf(QStringLiteral("&Stampe")) - 1);
        ws.MnuArticolazioneFinanziaria->trigger();
        QCOMPARE(m_p.prompts.messages(), QStringList{QStringLiteral("Archivio vuoto")});
        QVERIFY(!finestra().isVisible());

        const int id = m_p.lavoro(QStringLiteral("Opera"), {{"CostoProgetto", 10}});
        ws.MnuArticolazioneFinanziaria->trigger();
        QVERIFY(finestra().isVisible());
        QCOMPARE(progetti().rowCount(), 1);

        finestra().DBGrid1DblClick();
        tolvproject::TFrmScheda& scheda = *m_p.app->FrmScheda;
        QVERIFY(scheda.isVisible());
        QCOMPARE(scheda.modalita(), tolvproject::TFrmScheda::Modalita::Consultazione);
        QCOMPARE(ws.IdProgettoCorrente, id);
        scheda.hide();

        // An annual list without works: the card is refused, the filled list says "Archivio vuoto".
        QVERIFY(finestra().ListaAnnualeOpen());
        finestra().DBGrid1DblClick();
        QCOMPARE(m_p.app->FrmMessaggio->TestoMessaggio(),
                 QStringLiteral("\n\r\n\rNon è stato selezionato alcun progetto"));
        QVERIFY(!scheda.isVisible());
        QVERIFY(!finestra().Risorseperanno1Click());
        QVERIFY(!finestra().BtnSalvaClick());
        m_p.prompts.shown.clear();
        finestra().MnuBilamncioListaannuale->trigger();
        QCOMPARE(m_p.prompts.messages(), QStringList{QStringLiteral("Archivio vuoto")});
        QCOMPARE(ws.Stampa.CondizioneLista.isEmpty(), false);
        m_p.prompts.shown.clear();
        finestra().MnuVuotaInteroprogramma->trigger();
        QCOMPARE(m_p.prompts.shown.size(), 1);
        QCOMPARE(m_p.prompts.shown[0].text,
                 QStringLiteral("Vuoi stampare la lista con i riferimenti di bilancio ?"));
        QVERIFY(ws.Stampa.CondizioneLista.isEmpty());
        QVERIFY(m_p.laser->jobs.isEmpty());
    }
};

QTEST_MAIN(TestBilancio)
#include "tst_bilancio.moc"
