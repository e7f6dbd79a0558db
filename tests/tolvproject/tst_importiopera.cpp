#include "data/connection.h"
#include "shared/benialieni.h"
#include "shared/messaggio.h"
#include "shared/recordwrite.h"
#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "tolvproject/card/scheda.h"

#include "schedafixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using tolvproject::TFrmScheda;
using tolvproject::TolvProjectApp;

// The amounts of a work at the edge of what a work holds, on the card and in its assets dialog: what is
// refused says so with the caption the clerk sees, and the assets and the work's totals are stored
// together or not at all.
class TestImportiOpera : public QObject {
    Q_OBJECT

    std::unique_ptr<TempYears> m_years;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;
    QHash<QString, int> m_ids;
    std::function<void(shared::TFrmBeniAlieni&)> m_nelDialogo; // what the clerk does in the assets dialog

    TFrmScheda& card() { return *m_app->FrmScheda; }
    data::Query& progetti() { return m_app->FrmModuloDati->QrProgetti; }
    shared::TFrmBeniAlieni& beni() { return *m_app->FrmBeniAlieni; }
    std::shared_ptr<data::Connection> db() { return m_years->inspect(2026); }
    // What the table holds of work B: "SpesaProprio SpesaAlieni CostoProgetto | the assets' values".
    QString memorizzato() {
        auto c = db();
        const QString opera =
            c->scalar(QStringLiteral("SELECT SpesaProprio || ' ' || SpesaAlieni || ' ' || CostoProgetto "
                                     "FROM Progetti WHERE Id_Progetto = :p"),
                      {{"p", m_ids["B"]}})
                .toString();
        const QString beni =
            c->scalar(QStringLiteral("SELECT GROUP_CONCAT(Valore_Stimato, ' ') FROM "
                                     "(SELECT Valore_Stimato FROM Beni_Alienare ORDER BY Id_Bene)"))
                .toString();
        return opera + QStringLiteral(" | ") + beni;
    }
    void lavoroB(double proprio, double alieni) {
        QVERIFY(db()->exec(
            QStringLiteral("UPDATE Progetti SET FinProprio = 'si', SpesaProprio = :a, FinAlieni = "
                           "'si', SpesaAlieni = :b, CostoProgetto = :a + :b WHERE Id_Progetto = :p"),
            {{"a", proprio}, {"b", alieni}, {"p", m_ids["B"]}}));
    }
    void bene(const QString& nome, double valore) {
        QVERIFY(db()->exec(
            QStringLiteral("INSERT INTO Beni_Alienare (Id_Ente, Id_Progetto, Denominazione, Valore_Stimato) "
                           "VALUES ('001', :p, :d, :v)"),
            {{"p", m_ids["B"]}, {"d", nome}, {"v", valore}}));
    }
    // The card on work B, as the workspace's double click opens it.
    void consulta() {
        schedafixture::consulta(*m_app, m_ids["B"]);
        QVERIFY(QTest::qWaitForWindowActive(&card()));
    }
    static void digita(QLineEdit* box, const QString& testo) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, testo);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // An asset typed in the dialog: its name and its value.
    void scriviBene(const QString& nome, const QString& valore) {
        digita(beni().EdtDenominazione, nome);
        digita(beni().EdtValore, valore);
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_years = std::make_unique<TempYears>();
        m_ids = schedafixture::annoDiProva(*m_years, QStringLiteral("A 6 33 1 1 1; B 4 19 2 1 1"));
        m_prompts.shown.clear();
        m_prompts.questionAnswers.clear();
        m_nelDialogo = {};
        m_app =
            std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_years->root(), QDate(2026, 6, 1)));
        m_prompts.onExec = [this](QDialog& d) {
            if (&d == m_app->FrmMessaggio.get())
                return int(shared::TFrmMessaggio::OK);
            if (&d != &beni() || !m_nelDialogo)
                return int(QDialog::Rejected);
            beni().show();
            if (!QTest::qWaitForWindowActive(&beni()))
                qWarning("the assets dialog did not come to the front");
            m_nelDialogo(beni());
            if (beni().isVisible())
                QTest::keyClick(&beni(), Qt::Key_Escape); // the clerk leaves it with Escape
            return beni().result();
        };
        schedafixture::apri(*m_app);
    }
    void cleanup() {
        m_app.reset();
        m_years.reset();
    }

    // An amount that would take the cost beyond a work's largest is refused in its own box, naming the
    // cost; the work keeps what it had, and the save writes that.
    void anAmountThatTakesTheCostBeyondAWorksLargest() {
        lavoroB(99'999'000, 0);
        consulta();
        QCheckBox* provincia = card().ChkFonte[1];
        QTest::mouseClick(provincia, Qt::LeftButton, {}, QPoint(6, provincia->height() / 2)); // its tick box
        digita(card().EdtImporto[1], QStringLiteral("1.000"));
        QCOMPARE(
            m_prompts.messages(),
            QStringList{QStringLiteral(
                "'100.000.000' supera il massimo di 99.999.999 per il campo COSTO COMPLESSIVO DELL'OPERA")});
        QCOMPARE(progetti().asDouble(u"SpesaProvincia"), 0.0);
        QCOMPARE(card().EdtCostoProgetto->text(), QStringLiteral("99.999.000"));
        digita(card().EdtImporto[1], QStringLiteral("999"));
        QCOMPARE(m_prompts.messages().size(), 1);
        card().MnuSalvaProgetto->trigger();
        QCOMPARE(db()->scalar(QStringLiteral("SELECT CostoProgetto FROM Progetti WHERE Id_Progetto = :p"),
                              {{"p", m_ids["B"]}})
                     .toDouble(),
                 99'999'999.0);
    }

    // A write of the assets that would take the work's total of its assets, or its cost, beyond a work's
    // largest writes nothing: the asset typed stays in the dialog, the stored assets and the work's
    // totals stay as they were and agree.
    void assetsBeyondAWorksLargestAreNotWritten_data() {
        QTest::addColumn<double>("proprio");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("dopo");
        QTest::newRow("the assets' total") << 1000.0
                                           << "'110.000.000' supera il massimo di 99.999.999 per il campo "
                                              "Alienazione imm."
                                           << "1000.0 60000000.0 60001000.0 | 60000000.0";
        QTest::newRow("the cost") << 39'000'000.0
                                  << "'110.000.000' supera il massimo di 99.999.999 per il campo COSTO "
                                     "COMPLESSIVO DELL'OPERA"
                                  << "39000000.0 60000000.0 99000000.0 | 60000000.0";
    }
    void assetsBeyondAWorksLargestAreNotWritten() {
        QFETCH(double, proprio);
        QFETCH(QString, messaggio);
        QFETCH(QString, dopo);
        lavoroB(proprio, 0);
        consulta();
        QString rimasto;
        m_nelDialogo = [&](shared::TFrmBeniAlieni& d) {
            scriviBene(QStringLiteral("casa"), QStringLiteral("60.000.000"));
            QTest::mouseClick(d.BtnNuovo, Qt::LeftButton);
            const qint64 cinquanta = proprio > 1000 ? 11'000'000 : 50'000'000;
            scriviBene(QStringLiteral("terreno"), QString::number(cinquanta));
            QTest::mouseClick(d.BtnSalva, Qt::LeftButton);
            rimasto = d.EdtDenominazione->text() + u' ' + d.EdtValore->text();
        };
        QTest::mouseClick(card().EdtImporto[tolvproject::FonteAlieni], Qt::LeftButton);
        QCOMPARE(m_prompts.messages(),
                 QStringList{QStringLiteral("Salvataggio non riuscito: i dati inseriti non sono stati "
                                            "registrati.\n\n") +
                             messaggio});
        QCOMPARE(rimasto, proprio > 1000 ? QStringLiteral("terreno 11.000.000")
                                         : QStringLiteral("terreno 50.000.000"));
        QCOMPARE(memorizzato(), dopo);
        // The card shows the work's amount as stored; its cost follows.
        QCOMPARE(progetti().asDouble(u"SpesaAlieni"), 60'000'000.0);
        QCOMPARE(progetti().asDouble(u"CostoProgetto"), proprio + 60'000'000.0);
    }

    // Assets of a work that another program deleted meanwhile are not written, and the clerk is told.
    void assetsOfAWorkNoLongerStored() {
        lavoroB(1000, 0);
        consulta();
        m_nelDialogo = [&](shared::TFrmBeniAlieni& d) {
            QVERIFY(db()->exec(QStringLiteral("DELETE FROM Progetti WHERE Id_Progetto = :p"),
                               {{"p", m_ids["B"]}}));
            scriviBene(QStringLiteral("casa"), QStringLiteral("10"));
            QTest::mouseClick(d.BtnSalva, Qt::LeftButton);
        };
        QTest::mouseClick(card().EdtImporto[tolvproject::FonteAlieni], Qt::LeftButton);
        QCOMPARE(m_prompts.messages().value(0),
                 QStringLiteral("Salvataggio non riuscito: i dati inseriti non sono stati registrati.\n\n") +
                     shared::messaggioOperaNonInArchivio());
        QCOMPARE(db()->scalar(QStringLiteral("SELECT COUNT(*) FROM Beni_Alienare")).toInt(), 0);
    }

    // An asset deleted, and the dialog left with Escape: the work's total of its assets and its cost are
    // stored with the deletion, and agree with the assets left, whatever the card then does.
    void aDeletionWritesTheWorksTotals() {
        lavoroB(1000, 30);
        bene(QStringLiteral("casa"), 10);
        bene(QStringLiteral("terreno"), 20.5);
        consulta();
        m_nelDialogo = [&](shared::TFrmBeniAlieni& d) {
            m_prompts.questionAnswers = {true};
            QTest::mouseClick(d.BtnElimina, Qt::LeftButton); // the first asset
        };
        QTest::mouseClick(card().EdtImporto[tolvproject::FonteAlieni], Qt::LeftButton);
        QCOMPARE(m_prompts.messages(), QStringList());
        QCOMPARE(memorizzato(), QStringLiteral("1000.0 20.5 1020.0 | 20.5"));
        m_prompts.questionAnswers = {false};
        card().MnuChiudi->trigger(); // "Vuoi salvare prima di uscire ?" No
        QVERIFY(!card().isVisible());
        QCOMPARE(memorizzato(), QStringLiteral("1000.0 20.5 1020.0 | 20.5"));
    }
};

QTEST_MAIN(TestImportiOpera)
#include "tst_importiopera.moc"
