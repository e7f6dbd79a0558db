/*
 * Drives the tolvproject work card (TFrmScheda) through Qt Test against a temporary 2026 year
 * holding five complete works, and checks what each action leaves in the app's query and in the
 * Progetti and Beni_Alienare tables. init builds the year, the application and a scripted prompt
 * handler before each test, and cleanup destroys them, so every test starts from the same five
 * rows. Helpers open the card as the workspace or the report editor would, type into boxes with
 * real key events, and read back stored values, priority orders and the questions asked. Triggers
 * created in SQL make writes fail, so the tests can check that a failed save or deletion leaves
 * the table as it was.
 */
#include "data/connection.h"
#include "platform/clock.h"
#include "shared/benialieni.h"
#include "shared/codetables.h"
#include "shared/formato.h"
#include "shared/messaggio.h"
#include "shared/querygrid.h"
#include "support/environment.h"
#include "support/scriptedprompts.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/priorities/priogen.h"
#include "tolvproject/workspace/archivio.h"

#include "priofixture.h"
#include "schedafixture.h"
#include "support/strictwarnings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using tolvproject::TFrmScheda;
using tolvproject::TolvProjectApp;
using Modalita = tolvproject::TFrmScheda::Modalita;
using platform::Money;

// Name, sector, category, PrioGen/PrioSet/PrioCat. A and C share category 33; B and E sector 4; D is
// alone in category 74 of sector 10. Every work is complete: type 7, level 1, 1000 of own funds.
static const char* const kLavori = "A 6 33 1 1 1; B 4 19 2 1 1; C 6 33 3 2 2; D 10 74 4 1 1; E 4 20 5 2 1";
// Expected result of ordini() on the untouched year: each work's PrioGen, PrioSet and PrioCat
// after its name, the same places kLavori gives. Tests that must leave the priorities alone
// compare against it; others expect entries appended or renumbered. For example, after deleting D,
// E moves from PrioGen 5 to 4.
static const char* const kOrdini = "A:1,1,1 B:2,1,1 C:3,2,2 D:4,1,1 E:5,2,1";

// Each private slot is one Qt Test case, and init and cleanup run around every one, so a test may
// change rows, triggers and answers without affecting the next.
class TestScheda : public QObject {
    Q_OBJECT

    std::unique_ptr<TempYears> m_years;
    // Records every prompt the app shows in shown and answers plain questions from
    // questionAnswers. Its onExec, set in init, also decides the result of every modal dialog.
    ScriptedPrompts m_prompts;
    // Built in init after the year exists and reset in cleanup before it, so the app never
    // outlives the years it was built on.
    std::unique_ptr<TolvProjectApp> m_app;
    // Maps each work's name from kLavori to the Id_Progetto the fixture gave it. Works created
    // during a test are not in it.
    QHash<QString, int> m_ids;
    QList<bool> m_si;                      // answers of the message form's questions
    std::function<int(QDialog&)> m_modale; // any other modal form

    // The card and the workspace are the app's own forms, so helpers and tests share their state,
    // such as the workspace's current ids.
    TFrmScheda& card() { return *m_app->FrmScheda; }
    tolvproject::TFrmArchivio& ws() { return *m_app->FrmArchivio; }
    // QrProgetti is the query the card edits: its values and pending edits are what the app holds
    // before any save.
    data::Query& progetti() { return m_app->FrmModuloDati->QrProgetti; }
    // A connection to the 2026 year, used to check what actually reached the tables rather than
    // what the app's queries hold.
    std::shared_ptr<data::Connection> db() { return m_years->inspect(2026); }
    // campo is pasted into the SQL as text, so it can be an expression such as a concatenation or
    // COUNT(*). Only the name is bound.
    QVariant stored(const QString& nome, const QString& campo) {
        return db()->scalar(QStringLiteral("SELECT %1 FROM Progetti WHERE Denominazione = :n").arg(campo),
                            {{"n", nome}});
    }
    // An asset to be sold of a work, with its estimated value.
    void bene(const QString& lavoro, const QString& denominazione, int valore) {
        // Inserts straight into the table, without the assets dialog, with the same Id_Ente '001'
        // the other inserts use.
        QVERIFY(db()->exec(
            QStringLiteral("INSERT INTO Beni_Alienare (Id_Ente, Id_Progetto, Denominazione, Valore_Stimato) "
                           "VALUES ('001', :p, :d, :v)"),
            {{"p", m_ids[lavoro]}, {"d", denominazione}, {"v", valore}}));
    }
    // tabella is concatenated, not bound, so only fixed table names from the tests belong here.
    int conta(const QString& tabella) {
        return db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabella).toInt();
    }
    // Every stored value of every work, to tell that nothing was written.
    QString tabella() {
        QVector<QVariantList> rows;
        QString error;
        // A failed read or an empty table stops the whole run with qFatal instead of failing one
        // check. Two empty snapshots would compare equal whatever had been written.
        if (!db()->rows(QStringLiteral("SELECT * FROM Progetti ORDER BY Id_Progetto"), {}, &rows, &error))
            qFatal("Progetti: %s", qPrintable(error));
        if (rows.isEmpty())
            qFatal("Progetti is empty: the comparison would prove nothing");
        QStringList righe;
        // One line per row, with values joined by '|' and rows in Id_Progetto order. A snapshot
        // taken before an action can then be compared with one taken after it as a single string.
        for (const QVariantList& row : rows) {
            QStringList r;
            for (const QVariant& v : row)
                r.append(v.toString());
            righe.append(r.join(u'|'));
        }
        return righe.join(u'\n');
    }
    // Gives the priority places in kOrdini's form, so expected orders are written as strings like
    // "A:1,1,1 B:2,1,1".
    QString ordini() { return priofixture::stato(*db()); }
    // Keeps only prompts of kind "question", in the order shown, and leaves out plain messages.
    // shown is cleared in init, so the list covers the whole test unless the test clears it
    // itself.
    QStringList domande() const {
        QStringList out;
        for (const auto& s : m_prompts.shown)
            if (s.kind == QLatin1String("question"))
                out.append(s.text);
        return out;
    }
    // The message form keeps its last text after it is closed, so a test can read the last notice
    // or question after the action that showed it.
    QString testoModulo() const { return m_app->FrmMessaggio->TestoMessaggio(); }

    // The workspace's list on all works, the card opened on one of them by a double click.
    void consulta(const QString& nome) { schedafixture::consulta(*m_app, m_ids[nome]); }
    // The card on a category, as the report editor opens it.
    void categoria(int idSubSettore) {
        // The workspace is put on the category's tree node, and its current sector, category code
        // and heading are set as the report editor leaves them. Mostra reads these to build the
        // list and the title, e.g. "Settore Edilizia - Edilizia scolastica" for category 33.
        const shared::SectorNode* foglia = shared::sectorTreeLeaf(idSubSettore);
        ws().selezionaNodo(foglia->position);
        ws().IdSettoreCorrente = foglia->idSettore;
        ws().IdSubSettoreCorrente = idSubSettore;
        ws().CodCategoriaCorrente =
            db()->scalar(QStringLiteral("SELECT Cod_Categoria FROM SubSettori WHERE Id_subSettore = :c"),
                         {{"c", idSubSettore}})
                .toString();
        ws().IntestazioneSettoreCategoria =
            shared::sectorTreeTop(foglia->idSettore)->text + QStringLiteral(" - ") + foglia->text;
        // Completa mode, unlike the Consultazione mode consulta ends in, allows new works and
        // deletions. On a category with no works it starts a new, unwritten one, as categoria(81)
        // shows.
        card().Mostra(Modalita::Completa);
    }
    void scrivi(QLineEdit* box, const QString& testo) {
        // keyClicks types as a user would, so the box's own handling runs on each key. The
        // FocusOut event is sent directly, so the box's leave handling runs without moving focus
        // elsewhere, and the caller can check the row right after.
        box->clear();
        QTest::keyClicks(box, testo);
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &uscita);
    }
    // The card on B, its own funds typed anew with real keys and left with Tab; their box.
    QLineEdit* propriaDiB(const QString& testo) {
        consulta(QStringLiteral("B"));
        // A card that is not active yet only warns, because the key events below are sent to the
        // box itself. The amount is left with Tab, which runs the leave check and moves focus on
        // unless the amount is refused.
        if (!QTest::qWaitForWindowActive(&card()))
            qWarning("the card did not come to the front");
        QLineEdit* propria = card().EdtImporto[0];
        propria->setFocus();
        // Ctrl+A selects the old text, so the typed text replaces it instead of joining it.
        QTest::keyClick(propria, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(propria, testo);
        QTest::keyClick(propria, Qt::Key_Tab);
        return propria;
    }
    // The work's name typed anew in its box.
    void rinomina(const QString& nome) {
        // selectAll and then typing replace the whole name, as a clerk retyping it would, and mark
        // the row as edited.
        card().MemoDenominazione->setFocus();
        card().MemoDenominazione->selectAll();
        QTest::keyClicks(card().MemoDenominazione, nome);
    }
    // A complete new work on the card's current row.
    void completa(const QString& nome) {
        // Fills the four things saveRefusesAnIncompleteWork shows a save requires: a name, type 7,
        // level 1, and a cost from 500 of own funds with the own-funds source ticked.
        card().MemoDenominazione->setPlainText(nome);
        card().ChkTipo[7]->click();
        card().ChkLivello[1]->click();
        card().ChkFonte[0]->click();
        // The amount goes through scrivi so the leave handling stores it and recomputes the cost.
        scrivi(card().EdtImporto[0], QStringLiteral("500"));
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_years = std::make_unique<TempYears>();
        // A fresh temporary year per test, filled with the five works of kLavori. The returned ids
        // replace those of the previous test.
        m_ids = schedafixture::annoDiProva(*m_years, QString::fromLatin1(kLavori));
        // Leftover answers and prompts are cleared before the app is built, so no answer from an
        // earlier test is taken by a question asked during startup.
        m_si.clear();
        m_modale = {};
        m_prompts.shown.clear();
        m_prompts.questionAnswers.clear();
        // The environment roots the app in the temporary years and fixes today's date inside 2026,
        // so 2026 is the current year that the titles and the annual flag rely on.
        m_app =
            std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_years->root(), QDate(2026, 6, 1)));
        // Every modal dialog comes here. The message form's yes/no questions take the next m_si
        // answer, and get No once m_si is empty. Its notices are just acknowledged with OK. Any
        // other dialog goes to m_modale, or is rejected when none is set, as happens to the zones
        // dialog.
        m_prompts.onExec = [this](QDialog& d) {
            if (&d == m_app->FrmMessaggio.get()) {
                if (m_app->FrmMessaggio->DomandaSiNo())
                    return int(!m_si.isEmpty() && m_si.takeFirst() ? shared::TFrmMessaggio::Si
                                                                   : shared::TFrmMessaggio::No);
                return int(shared::TFrmMessaggio::OK);
            }
            return m_modale ? m_modale(d) : int(QDialog::Rejected);
        };
        // onExec is set before apri, so any dialog shown while the app opens is already answered.
        schedafixture::apri(*m_app);
    }
    void cleanup() {
        // The app goes first, then the temporary years: the reverse of the order init builds them
        // in.
        m_app.reset();
        m_years.reset();
    }

    // Each row gives the amounts, the whole parts calcolaCosto must keep, and the expected cost.
    // Truncation is toward zero: -2.5 gives -2 and -0.9999 gives 0, so the negatives row costs -2
    // + 5 + 0 = 3. Null amounts count as 0.
    void costTruncatesEachAmount_data() {
        QTest::addColumn<QVariantList>("importi");
        QTest::addColumn<QVariantList>("tagliati");
        QTest::addColumn<double>("costo");
        QTest::newRow("fractions") << QVariantList{1234.9, 10.6, 20.7} << QVariantList{1234, 10, 20}
                                   << 1264.0;
        QTest::newRow("negatives") << QVariantList{-2.5, 5, -0.9999} << QVariantList{-2, 5, 0} << 3.0;
        QTest::newRow("empty") << QVariantList{QVariant(), QVariant()} << QVariantList{0, 0} << 0.0;
        // 1 through 8 add up to 36, and 300 more gives 336.
        QTest::newRow("all nine") << QVariantList{1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 300.8}
                                  << QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 300} << 336.0;
    }
    void costTruncatesEachAmount() {
        QFETCH(QVariantList, importi);
        QFETCH(QVariantList, tagliati);
        QFETCH(double, costo);
        // Slots beyond the row's list stay invalid QVariants, and tagliati.value(i, 0) expects 0
        // for each of them.
        std::array<QVariant, tolvproject::NumeroFonti> in;
        for (int i = 0; i < importi.size(); ++i)
            in[i] = importi[i];
        const tolvproject::CostoCalcolato c = tolvproject::calcolaCosto(in);
        for (int i = 0; i < tolvproject::NumeroFonti; ++i)
            QCOMPARE(c.importi[i].toDouble(), tagliati.value(i, 0).toDouble());
        QCOMPARE(c.costo.toDouble(), costo);
    }

    // B already has own funds ticked from kLavori, and ticking source 2 opens its box. 1234,9 and
    // 20,7 are cut to 1234 and 20, so the cost is 1254, shown as "1.254" with Italian grouping.
    void amountBoxesCutAndSumOnTheCard() {
        consulta(QStringLiteral("B"));
        card().ChkFonte[2]->click();
        scrivi(card().EdtImporto[0], QStringLiteral("1234,9"));
        scrivi(card().EdtImporto[2], QStringLiteral("20,7"));
        QCOMPARE(progetti().asDouble(u"SpesaProprio"), 1234.0);
        QCOMPARE(progetti().asDouble(u"SpesaRegione"), 20.0);
        QCOMPARE(progetti().asDouble(u"CostoProgetto"), 1254.0);
        QCOMPARE(card().EdtCostoProgetto->text(), QStringLiteral("1.254"));
        QCOMPARE(card().EdtImporto[0]->text(), QStringLiteral("1.234"));
        // The point is read as a thousands separator and the comma as the decimal mark, so 2.345,6
        // is 2345.6 and is kept as 2345.
        scrivi(card().EdtImporto[0], QStringLiteral("2.345,6")); // typed the Italian way
        QCOMPARE(progetti().asDouble(u"SpesaProprio"), 2345.0);

        // A refused amount is named by the caption beside its box.
        card().ChkFonte[1]->click();
        // shown is cleared so messages() holds only the refusal that follows.
        m_prompts.shown.clear();
        scrivi(card().EdtImporto[1], QStringLiteral("12x"));
        QCOMPARE(m_prompts.messages(),
                 QStringList{QStringLiteral("'12x' non è un valore valido per il campo Provincia")});

        // A click in the amount of a source not ticked clears it and asks for the source first.
        QTest::mouseClick(card().EdtImporto[3], Qt::LeftButton);
        // Box 3 belongs to a source B has not ticked. The click raises the message form and
        // SpesaStato stays null.
        QCOMPARE(testoModulo(), QStringLiteral("\n\r\n\rSeleziona prima la fonte di finanziamento"));
        QVERIFY(progetti().isNull(u"SpesaStato"));
    }

    // An amount typed on the card is read whole when its box is left: stored as typed (cut to whole
    // thousands, as the card keeps them) and the cost recomputed from it, or refused with the caption
    // beside the box, which keeps the text selected and the focus while the row keeps its amount. Nothing
    // reaches the row while typing.
    void amountTypedIsWhatIsStored_data() {
        // Each row gives the typed text, the amount expected on the row afterwards, and the
        // expected message, empty when the amount is accepted.
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<double>("memorizzato");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("letter O") << "2.75O" << 100.0
                                  << "'2.75O' non è un valore valido per il campo Propria";
        QTest::newRow("grouped thousands") << "2.750" << 2750.0 << "";
        QTest::newRow("decimal comma") << "48,3" << 48.0 << "";
        QTest::newRow("one thousand five hundred") << "1.500" << 1500.0 << "";
        QTest::newRow("blanks around") << " 12 " << 12.0 << "";
        QTest::newRow("empty") << "" << 0.0 << "";
        // A negative amount is refused with its own message, and the row keeps the 100 set by the
        // test.
        QTest::newRow("negative") << "-5" << 100.0 << "L'importo non può essere negativo (campo Propria)";
        // A point before one or two digits is as often the clerk's 1.250 as 1,25: the box, which keeps
        // whole thousands, asks for the comma rather than keeping 1.
        QTest::newRow("point and two digits")
            << "1.25" << 100.0
            << "'1.25' non è un valore valido per il campo Propria: per i decimali usa la virgola (1,25)";
        QTest::newRow("point and one digit")
            << "12.5" << 100.0
            << "'12.5' non è un valore valido per il campo Propria: per i decimali usa la virgola (12,5)";
        // With the decimal comma, 1,25 is 1.25 and is kept as 1.
        QTest::newRow("comma and two digits") << "1,25" << 1.0 << "";
        // The largest amount of a work is what the forms program still holds in euro.
        QTest::newRow("a work's largest") << "99.999.999" << 99999999.0 << "";
        // One more than the largest is refused with the largest named in the message. The 21-digit
        // row checks that a value far beyond any whole amount is refused the same way.
        QTest::newRow("beyond a work's largest")
            << "100.000.000" << 100.0 << "'100.000.000' supera il massimo di 99.999.999 per il campo Propria";
        QTest::newRow("beyond what an amount holds")
            << "100000000000000000000" << 100.0
            << "'100000000000000000000' supera il massimo di 99.999.999 per il campo Propria";
    }
    void amountTypedIsWhatIsStored() {
        QFETCH(QString, digitato);
        QFETCH(double, memorizzato);
        QFETCH(QString, messaggio);
        // B starts at 100 of own funds and a cost of 100. Every refused row therefore expects 100
        // to stay in both fields, and every accepted one expects the cost to equal the amount,
        // since B has no other source.
        QVERIFY(db()->exec(
            QStringLiteral(
                "UPDATE Progetti SET SpesaProprio = 100, CostoProgetto = 100 WHERE Id_Progetto = :i"),
            {{"i", m_ids["B"]}}));
        consulta(QStringLiteral("B"));
        QVERIFY(QTest::qWaitForWindowActive(&card()));
        QLineEdit* propria = card().EdtImporto[0];
        propria->setFocus();
        QTest::keyClick(propria, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A and then Delete empty the box first, so the "empty" row really leaves it empty
        // before Tab.
        QTest::keyClick(propria, Qt::Key_Delete);
        QTest::keyClicks(propria, digitato);
        // Checked after typing and before Tab: the row may change only when the box is left.
        QCOMPARE(progetti().asDouble(u"SpesaProprio"), 100.0);
        QTest::keyClick(propria, Qt::Key_Tab);
        QCOMPARE(m_prompts.messages(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
        QCOMPARE(progetti().asDouble(u"SpesaProprio"), memorizzato);
        QCOMPARE(progetti().asDouble(u"CostoProgetto"), memorizzato);
        // An accepted amount is reformatted when the box is left. A refused one keeps the focus,
        // with the whole typed text selected.
        if (messaggio.isEmpty()) {
            QCOMPARE(propria->text(), shared::formatMigliaia(memorizzato)); // "#,###" once left
        } else {
            QVERIFY(propria->hasFocus());
            QCOMPARE(propria->selectedText(), digitato);
        }
    }

    // A refused amount stays in its box, selected: the correction typed next lands there, never in the
    // next box, and only it reaches the row and the table.
    void refusedAmountIsCorrectedInItsBox() {
        // "1.25" is refused on Tab, so the focus stays in the own-funds box with the text
        // selected, and the row keeps B's 1000.
        QLineEdit* propria = propriaDiB(QStringLiteral("1.25"));
        QCOMPARE(
            m_prompts.messages(),
            QStringList{QStringLiteral(
                "'1.25' non è un valore valido per il campo Propria: per i decimali usa la virgola (1,25)")});
        QCOMPARE(QApplication::focusWidget(), propria);
        QCOMPARE(propria->selectedText(), QStringLiteral("1.25"));
        QCOMPARE(progetti().asDouble(u"SpesaProprio"), 1000.0);
        // Keys go to whatever has focus. Had the focus moved on, the correction would land in the
        // next box, and the checks below would see it there.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1.250"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != propria);
        QCOMPARE(propria->text(), QStringLiteral("1.250"));
        QCOMPARE(card().EdtImporto[1]->text(), QString());
        // The save adds no message, so the count stays at the one refusal. The provincial amount
        // stays 0 and the cost is the 1250 alone.
        card().TlbSalva->trigger();
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("SpesaProprio || '|' || SpesaProvincia || '|' || "
                                                            "CostoProgetto"))
                     .toString(),
                 QStringLiteral("1250.0|0.0|1250.0"));
    }

    // A refused amount is typed and not saved: closing the card asks about it. Yes saves nothing and the
    // card stays with the text in its box; No closes the card, and the table is as it was.
    void closingAsksAboutARefusedAmount_data() {
        QTest::addColumn<bool>("si");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void closingAsksAboutARefusedAmount() {
        QFETCH(bool, si);
        // The snapshot is taken before the card opens. The refused -5 never reaches the row, so
        // either answer must leave the table identical.
        const QString prima = tabella();
        QLineEdit* propria = propriaDiB(QStringLiteral("-5"));
        // The close question is answered from questionAnswers. Yes tries to save, meets the
        // refused amount again and repeats its message, which makes two messages. No shows it only
        // once, from the Tab.
        m_prompts.questionAnswers = {si};
        card().TlbChiudi->trigger();
        QCOMPARE(domande(), QStringList{QStringLiteral("Vuoi salvare prima di uscire ? ")});
        QCOMPARE(
            m_prompts.messages(),
            QStringList(si ? 2 : 1, QStringLiteral("L'importo non può essere negativo (campo Propria)")));
        QCOMPARE(card().isVisible(), si);
        if (si) {
            QCOMPARE(QApplication::focusWidget(), propria);
            QCOMPARE(propria->text(), QStringLiteral("-5"));
        }
        QCOMPARE(tabella(), prima);
    }

    // In the name Tab and Shift+Tab move between the boxes as in a one-line box: no tab character goes
    // into the name, and what was meant for the next box goes there; a tab pasted is a blank.
    void tabMovesOnFromTheName() {
        consulta(QStringLiteral("B"));
        QVERIFY(QTest::qWaitForWindowActive(&card()));
        QPlainTextEdit* nome = card().MemoDenominazione;
        nome->setFocus();
        // End and then Z append to "B", giving "BZ". The Tab must move the focus instead of
        // inserting a tab, so the Q typed next lands in the following box.
        QTest::keyClick(nome, Qt::Key_End);
        QTest::keyClicks(nome, QStringLiteral("Z"));
        QTest::keyClick(nome, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != nome);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Q"));
        QCOMPARE(nome->toPlainText(), QStringLiteral("BZ"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), nome);
        QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A has selected the name, so the paste replaces it. Each tab becomes one blank, the
        // trailing one included, and the saved name keeps that trailing blank.
        QApplication::clipboard()->setText(QStringLiteral("Scuola\tmedia\t"));
        QTest::keyClick(nome, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(nome->toPlainText(), QStringLiteral("Scuola media "));
        card().TlbSalva->trigger();
        QCOMPARE(db()->scalar(QStringLiteral("SELECT Denominazione FROM Progetti WHERE Id_Progetto = :i"),
                              {{"i", m_ids["B"]}})
                     .toString(),
                 QStringLiteral("Scuola media "));
    }

    // The work's name holds what its field holds, 255 characters; each line break pasted into it is one
    // blank. What the box shows is what is saved.
    void nameKeepsToItsField() {
        consulta(QStringLiteral("B"));
        QVERIFY(QTest::qWaitForWindowActive(&card()));
        QPlainTextEdit* nome = card().MemoDenominazione;
        nome->setFocus();
        QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
        // \r\n counts as one line break and becomes a single blank, so "riga Seconda " is 13
        // characters, and only 242 of the 300 x fit in 255.
        QApplication::clipboard()->setText(QStringLiteral("riga\r\nSeconda ") + QString(300, u'x'));
        QTest::keyClick(nome, Qt::Key_V, Qt::ControlModifier);
        const QString atteso = QStringLiteral("riga Seconda ") + QString(242, u'x');
        QCOMPARE(nome->toPlainText(), atteso);
        // At 255 characters, any further key typed is dropped.
        QTest::keyClick(nome, Qt::Key_Y); // nothing more goes in
        QCOMPARE(nome->toPlainText(), atteso);
        card().TlbSalva->trigger();
        QCOMPARE(db()->scalar(QStringLiteral("SELECT Denominazione FROM Progetti WHERE Id_Progetto = :i"),
                              {{"i", m_ids["B"]}})
                     .toString(),
                 atteso);
    }

    // A name that reaches the field's end on an emoji keeps all of it or none of it: never half of its
    // pair, which no file or form could show.
    void nameNeverKeepsHalfAnEmoji_data() {
        QTest::addColumn<int>("prima");
        QTest::addColumn<QString>("atteso");
        // The emoji takes two UTF-16 code units. With 254 x only one place is left, so the emoji
        // is dropped whole. With 253 both units fit, and the name is exactly 255.
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("one place left") << 254 << QString(254, u'x');
        QTest::newRow("two places left") << 253 << QString(253, u'x') + emoji;
    }
    void nameNeverKeepsHalfAnEmoji() {
        QFETCH(int, prima);
        QFETCH(QString, atteso);
        consulta(QStringLiteral("B"));
        QVERIFY(QTest::qWaitForWindowActive(&card()));
        QPlainTextEdit* nome = card().MemoDenominazione;
        nome->setFocus();
        QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QString(prima, u'x'));
        QTest::keyClick(nome, Qt::Key_V, Qt::ControlModifier);
        // The emoji is sent as the event's text, since no key code stands for it.
        QTest::sendKeyEvent(QTest::Click, nome, Qt::Key_unknown, QStringLiteral("\U0001F600"),
                            Qt::NoModifier);
        QCOMPARE(nome->toPlainText(), atteso);
        card().TlbSalva->trigger();
        // The saved name is looked up by the exact expected text, so a name holding half an emoji
        // would not match B.
        QCOMPARE(stored(atteso, QStringLiteral("Id_Progetto")).toInt(), m_ids["B"]);
    }

    void workspaceOpensTheCardToLookAtAWork() {
        consulta(QStringLiteral("C"));
        // In Consultazione the new and delete actions and the three priority boxes are disabled.
        // The card still loads C's fields and sets the workspace's current work, sector 6 and
        // category 33.
        QCOMPARE(card().modalita(), Modalita::Consultazione);
        for (QAction* a :
             {card().TlbNuovo, card().MnuNuovoprogetto, card().TlbElimina, card().MnuEliminaprogetto})
            QVERIFY(!a->isEnabled());
        for (QLineEdit* e : {card().EdtPrioGen, card().EdtPrioSet, card().EdtPrioCat})
            QVERIFY(!e->isEnabled());
        QCOMPARE(ws().IdProgettoCorrente, m_ids["C"]);
        QCOMPARE(ws().IdSettoreCorrente, 6);
        QCOMPARE(ws().IdSubSettoreCorrente, 33);
        QCOMPARE(card().MemoDenominazione->toPlainText(), QStringLiteral("C"));
        QCOMPARE(card().EdtPrioCat->text(), QStringLiteral("2"));
        QVERIFY(card().ChkTipo[7]->isChecked());
        QVERIFY(card().ChkFonte[0]->isChecked() && !card().ChkFonte[1]->isChecked());
        // The title names the year and counts the 5 listed works.
        QCOMPARE(
            card().windowTitle(),
            QStringLiteral(
                "Tolv anno 2026 - Scheda di consultazione - Selezionati: TOLV anno 2026 - Progetti n. 5"));
        // MnuChiudiClick returns true when the card has closed. Nothing was edited, so no question
        // is asked.
        QVERIFY(card().MnuChiudiClick());
        QVERIFY(!card().isVisible());

        // A double click on an empty list says so and opens nothing.
        ws().selezionaNodo(shared::sectorTreeLeaf(81)->position);
        // Category 81 holds no works, so the double click on its empty grid shows the notice
        // instead of opening the card.
        ws().show();
        QTest::mouseDClick(ws().DBGridSubSettore->viewport(), Qt::LeftButton);
        QCOMPARE(testoModulo(), QStringLiteral("\n\r\n\rNon è stato selezionato alcun progetto"));
        QVERIFY(!card().isVisible());
    }

    void newThenCloseNoLeavesTheOrders() {
        // In category 33 the new work is written at once, so the table has 6 rows. It takes the
        // next places: PrioGen 6 after the five works, PrioSet 3 after A and C in sector 6, and
        // PrioCat 3 after A and C in category 33, with Id still empty.
        categoria(33);
        QCOMPARE(card().windowTitle(),
                 QStringLiteral("Tolv anno 2026 - Settore Edilizia - Edilizia scolastica"));
        QVERIFY(card().MnuNuovoprogettoClick());
        QCOMPARE(conta(QStringLiteral("Progetti")), 6);
        const int nuovo = ws().IdProgettoCorrente;
        QCOMPARE(
            db()->scalar(QStringLiteral(
                             "SELECT PrioGen || ',' || PrioSet || ',' || PrioCat || ',' || IFNULL(Id, '') "
                             "FROM Progetti WHERE Id_Progetto = :p"),
                         {{"p", nuovo}})
                .toString(),
            QStringLiteral("6,3,3,"));
        // The card's grid is disabled while the new work is being entered.
        QVERIFY(!card().DBGrid1->isEnabled());

        // The new work moved to the first place, then the card closed without saving it.
        m_modale = [this](QDialog& d) {
            if (&d == m_app->FrmPrio.get()) {
                m_app->FrmPrio->EditPriorita->setText(QStringLiteral("1"));
                m_app->FrmPrio->CambiaPriorita();
            }
            return int(QDialog::Rejected);
        };
        // The click opens FrmPrio modally. m_modale types 1 and applies it before rejecting, and
        // the next check shows the change is written to the table at once.
        QTest::mouseClick(card().EdtPrioGen, Qt::LeftButton);
        QCOMPARE(m_app->FrmPrio->ambito(), tolvproject::AmbitoPriorita::Generale);
        QCOMPARE(db()->scalar(QStringLiteral("SELECT PrioGen FROM Progetti WHERE Id_Progetto = :p"),
                              {{"p", nuovo}})
                     .toInt(),
                 1);

        // No to the save question removes the unwritten work and undoes its move, giving 5 rows
        // and the orders of kOrdini again.
        m_prompts.questionAnswers = {false};
        QVERIFY(card().MnuChiudiClick());
        QCOMPARE(domande(), QStringList{QStringLiteral("Vuoi salvare prima di uscire ? ")});
        QCOMPARE(conta(QStringLiteral("Progetti")), 5);
        QCOMPARE(ordini(), QString::fromLatin1(kOrdini));
        QVERIFY(!card().isVisible());
        QVERIFY(!card().NuovoInCorso);
    }

    void saveRefusesAnIncompleteWork_data() {
        QTest::addColumn<QString>("mancante");
        QTest::newRow("name") << "name";
        QTest::newRow("type") << "type";
        QTest::newRow("level") << "level";
        QTest::newRow("cost") << "cost";
    }
    void saveRefusesAnIncompleteWork() {
        QFETCH(QString, mancante);
        // D's type is cleared in the table before the snapshot, so the "type" row opens D. The
        // other rows open B and clear one field each.
        QVERIFY(db()->exec(QStringLiteral("UPDATE Progetti SET TipoProgetto = 0 WHERE Denominazione = 'D'")));
        const QString prima = tabella();
        consulta(mancante == QLatin1String("type") ? QStringLiteral("D") : QStringLiteral("B"));
        if (mancante == QLatin1String("name"))
            card().MemoDenominazione->setPlainText(QString());
        else if (mancante == QLatin1String("level"))
            QVERIFY(progetti().setValue(u"LivelloProgetto", 0));
        else if (mancante == QLatin1String("cost"))
            scrivi(card().EdtImporto[0], QStringLiteral("0"));
        else
            card().ChkConformita->click(); // a change beside the missing type
        // The save returns false, shows the incomplete notice and writes nothing. The edits stay
        // pending in the query for the clerk to finish.
        QVERIFY(!card().MnuSalvaProgettoClick());
        QCOMPARE(testoModulo(),
                 QStringLiteral("\n\r\n\rProgetto non completo\n\rCi sono altri campi da compilare"));
        QCOMPARE(tabella(), prima);
        QVERIFY(progetti().updatesPending());
    }

    void referenceYearSetsTheAnnualFlag_data() {
        QTest::addColumn<int>("anno");
        QTest::addColumn<QString>("flag");
        QTest::newRow("y") << 2026 << "si";
        QTest::newRow("y+1") << 2027 << "no";
        QTest::newRow("y+2") << 2028 << "no";
    }
    void referenceYearSetsTheAnnualFlag() {
        QFETCH(int, anno);
        QFETCH(QString, flag);
        // Every work gets 2027 and the flag 'no', so the save must set both from the chosen year.
        // Only 2026, the environment's year, gives 'si'.
        QVERIFY(db()->exec(
            QStringLiteral("UPDATE Progetti SET Tolv_Anno = 2027, RealizazioneAnnoincorso = 'no'")));
        consulta(QStringLiteral("B"));
        // The year list starts at 2026, and its third entry is 2028.
        QCOMPARE(card().LstAnni->item(0)->text(), QStringLiteral("2026"));
        QCOMPARE(card().LstAnni->item(2)->text(), QStringLiteral("2028"));
        card().annoScelto(anno);
        QVERIFY(card().MnuSalvaProgettoClick());
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("Tolv_Anno")).toInt(), anno);
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("RealizazioneAnnoincorso")).toString(), flag);
        QCOMPARE(card().ChkListaAnnuale->isChecked(), flag == QLatin1String("si"));
    }

    void untickingTheAnnualListClearsTheCommitments() {
        // Commitments and a budget reference are set on every work. Only B's may be cleared, and A
        // keeps its 600.
        QVERIFY(db()->exec(
            QStringLiteral("UPDATE Progetti SET Impegno_Spesa_Anno1 = 600, Impegno_Spesa_Anno2 = 300, "
                           "Impegno_Spesa_Anno3 = 100, Rif_Bilancio = 'cap. 2110'")));
        consulta(QStringLiteral("B"));
        QVERIFY(card().ChkListaAnnuale->isChecked());
        // Unticking clears B's three commitments and Rif_Bilancio on the row. Ticking again sets
        // the flag back to 'si' without restoring them.
        card().ChkListaAnnuale->click();
        card().ChkListaAnnuale->click(); // ticking again writes only the flag
        QVERIFY(card().MnuSalvaProgettoClick());
        QCOMPARE(db()->scalar(QStringLiteral(
                                  "SELECT RealizazioneAnnoincorso || ',' || Impegno_Spesa_Anno1 || ',' || "
                                  "Impegno_Spesa_Anno2 || ',' || Impegno_Spesa_Anno3 || ',' || "
                                  "IFNULL(Rif_Bilancio, '') FROM Progetti WHERE Denominazione = 'B'"))
                     .toString(),
                 QStringLiteral("si,0.0,0.0,0.0,"));
        QCOMPARE(stored(QStringLiteral("A"), QStringLiteral("Impegno_Spesa_Anno1")).toDouble(), 600.0);
    }

    void untickingTheAssetSource_data() {
        QTest::addColumn<bool>("si");
        QTest::addColumn<bool>("rifiutata");
        QTest::newRow("Yes") << true << false;
        QTest::newRow("No") << false << false;
        QTest::newRow("Yes, the deletion refused") << true << true;
    }
    void untickingTheAssetSource() {
        QFETCH(bool, si);
        QFETCH(bool, rifiutata);
        // B gets the asset source with 30, a cost of 1000 own + 30 = 1030, and two assets of 10
        // and 20. A's villa must survive any deletion, so one asset row remains afterwards.
        QVERIFY(db()->exec(
            QStringLiteral("UPDATE Progetti SET FinAlieni = 'si', SpesaAlieni = 30, CostoProgetto = 1030 "
                           "WHERE Denominazione = 'B'")));
        bene(QStringLiteral("B"), QStringLiteral("casa"), 10);
        bene(QStringLiteral("B"), QStringLiteral("terreno"), 20);
        bene(QStringLiteral("A"), QStringLiteral("villa"), 5);
        // The trigger makes every deletion from Beni_Alienare fail with its text, which the shown
        // message must contain.
        if (rifiutata)
            QVERIFY(db()->exec(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON Beni_Alienare BEGIN "
                                              "SELECT RAISE(ABORT, 'disco protetto'); END")));
        consulta(QStringLiteral("B"));
        m_prompts.questionAnswers = {si};
        // Unticking the asset source asks before deleting B's assets, and the answer comes from
        // questionAnswers.
        card().ChkFonte[tolvproject::FonteAlieni]->click();
        QCOMPARE(domande(),
                 QStringList{QStringLiteral("Vuoi cancellare il finaziamento dei beni da alienare ?")});
        QCOMPARE(m_prompts.messages().size(), rifiutata ? 1 : 0);
        if (rifiutata)
            QVERIFY(m_prompts.messages().constFirst().contains(QStringLiteral("disco protetto")));
        // A refused deletion leaves the work and its assets as they were.
        const bool eliminati = si && !rifiutata;
        // The assets go only when the answer is Yes and the deletion succeeds. Otherwise the
        // source stays ticked and all three asset rows remain.
        QCOMPARE(card().ChkFonte[tolvproject::FonteAlieni]->isChecked(), !eliminati);
        QCOMPARE(conta(QStringLiteral("Beni_Alienare")), eliminati ? 1 : 3);
        // The stored amount, flag and cost go with the assets at once, so the row always adds up, even
        // when the card is then closed without saving.
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("SpesaAlieni")).toDouble(),
                 eliminati ? 0.0 : 30.0);
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("FinAlieni")).toString(),
                 eliminati ? QStringLiteral("no") : QStringLiteral("si"));
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("CostoProgetto")).toDouble(),
                 eliminati ? 1000.0 : 1030.0);
        QCOMPARE(progetti().asDouble(u"SpesaAlieni"), eliminati ? 0.0 : 30.0);
        QCOMPARE(progetti().asString(u"FinAlieni"), eliminati ? QStringLiteral("no") : QStringLiteral("si"));
        // A save afterwards leaves the same values, so the cost written when the source was
        // unticked stays as it is.
        QVERIFY(card().MnuSalvaProgettoClick());
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("CostoProgetto")).toDouble(),
                 eliminati ? 1000.0 : 1030.0);
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("FinAlieni")).toString(),
                 eliminati ? QStringLiteral("no") : QStringLiteral("si"));
        QCOMPARE(conta(QStringLiteral("Beni_Alienare")), eliminati ? 1 : 3);
    }

    void assetsMakeAnExactSumAndTheCostCountsItsWholePart() {
        // Only the flag is set: B has no assets and no asset amount yet.
        QVERIFY(db()->exec(QStringLiteral("UPDATE Progetti SET FinAlieni = 'si' WHERE Denominazione = 'B'")));
        consulta(QStringLiteral("B"));
        shared::TFrmBeniAlieni& beni = *m_app->FrmBeniAlieni;
        QString caption;
        // The dialog is filled while it is modal: two assets of 100,4 and 200,4, the second in
        // year 2027, and then it is closed. Its caption shows the work's name.
        m_modale = [&](QDialog& d) {
            if (&d != &beni)
                return int(QDialog::Rejected);
            caption = beni.LblProgetto->text();
            beni.EdtDenominazione->setText(QStringLiteral("casa"));
            scrivi(beni.EdtValore, QStringLiteral("100,4"));
            beni.Nuovo();
            beni.EdtDenominazione->setText(QStringLiteral("terreno"));
            scrivi(beni.EdtValore, QStringLiteral("200,4"));
            beni.annoScelto(2027);
            beni.Chiudi();
            return beni.result();
        };
        // A click in the asset source's amount box opens the assets dialog instead of editing the
        // amount.
        QTest::mouseClick(card().EdtImporto[tolvproject::FonteAlieni], Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("B"));
        QCOMPARE(conta(QStringLiteral("Beni_Alienare")), 2);
        QCOMPARE(
            db()->scalar(QStringLiteral("SELECT Anno FROM Beni_Alienare WHERE Denominazione = 'terreno'"))
                .toInt(),
            2027);
        // The table keeps the exact sum 100,4 + 200,4 = 300,8, compared as Money. The row's amount
        // and the cost take only its whole part: 300, and 1000 + 300 = 1300.
        QCOMPARE(Money::fromVariant(stored(QStringLiteral("B"), QStringLiteral("SpesaAlieni"))),
                 Money::fromRaw(3008000));
        QCOMPARE(progetti().asDouble(u"SpesaAlieni"), 300.0);
        QCOMPARE(progetti().asDouble(u"CostoProgetto"), 1300.0);
        QVERIFY(card().MnuSalvaProgettoClick());
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("CostoProgetto")).toDouble(), 1300.0);
    }

    void closingTheAssetsDialogAnyWayRecomputesTheWorksAmount_data() {
        QTest::addColumn<bool>("boxDiChiusura");
        QTest::newRow("Chiudi on the new empty asset") << false;
        QTest::newRow("the window's close box") << true;
    }
    void closingTheAssetsDialogAnyWayRecomputesTheWorksAmount() {
        QFETCH(bool, boxDiChiusura);
        // B starts with one asset, casa, worth 50, and an asset amount of 50.
        QVERIFY(db()->exec(QStringLiteral(
            "UPDATE Progetti SET FinAlieni = 'si', SpesaAlieni = 50 WHERE Denominazione = 'B'")));
        bene(QStringLiteral("B"), QStringLiteral("casa"), 50);
        consulta(QStringLiteral("B"));
        shared::TFrmBeniAlieni& beni = *m_app->FrmBeniAlieni;
        QString scelto;
        m_modale = [&](QDialog& d) {
            if (&d != &beni)
                return int(QDialog::Rejected);
            beni.Nuovo(); // writes "casa" as it is and starts a new asset
            beni.EdtDenominazione->setText(QStringLiteral("bosco"));
            scrivi(beni.EdtValore, QStringLiteral("25"));
            beni.Nuovo();
            scrivi(beni.EdtValore, QStringLiteral("7")); // a value without a name is never written,
            Q_EMIT beni.Grid->rowPicked(0);              // not even when another asset is picked and saved
            // Picking row 0 brings casa back into the boxes and drops the unnamed asset worth 7.
            scelto = beni.EdtDenominazione->text();
            if (boxDiChiusura)
                beni.reject();
            else
                beni.Chiudi();
            return beni.result();
        };
        // importoCliccato opens the dialog as the click on the box does. Either way of closing
        // recomputes the amount from the two stored assets, 50 + 25 = 75, and leaves the assets
        // query closed.
        card().importoCliccato(tolvproject::FonteAlieni);
        QCOMPARE(scelto, QStringLiteral("casa"));
        QCOMPARE(conta(QStringLiteral("Beni_Alienare")), 2);
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("SpesaAlieni")).toDouble(), 75.0);
        QVERIFY(!m_app->FrmModuloDati->QrAlieni.isOpen());
    }

    void assetsDialogRefusals() {
        QVERIFY(db()->exec(QStringLiteral("UPDATE Progetti SET FinAlieni = 'si' WHERE Denominazione = 'B'")));
        bene(QStringLiteral("B"), QStringLiteral("casa"), 50);
        consulta(QStringLiteral("B"));
        shared::TFrmBeniAlieni& beni = *m_app->FrmBeniAlieni;
        QStringList messaggi;
        m_modale = [&](QDialog& d) {
            if (&d != &beni)
                return int(QDialog::Rejected);
            // A refused deletion leaves the asset listed and stored, and nothing of it pending.
            [&] {
                // QVERIFY and QCOMPARE return from the enclosing function on failure, which must
                // then return void. The immediately called lambdas give them such a function
                // inside this handler, which returns int.
                QVERIFY(db()->exec(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON Beni_Alienare "
                                                  "BEGIN SELECT RAISE(ABORT, 'disco protetto'); END")));
            }();
            // Yes to the deletion question, which the trigger then refuses.
            m_prompts.questionAnswers = {true};
            beni.Elimina();
            [&] {
                QCOMPARE(m_prompts.messages().size(), 1);
                QVERIFY(m_prompts.messages().constFirst().startsWith(
                    QStringLiteral("Eliminazione non riuscita: il bene è rimasto com'era.")));
                QCOMPARE(m_app->FrmModuloDati->QrAlieni.rowCount(), 1);
                QVERIFY(!m_app->FrmModuloDati->QrAlieni.updatesPending());
                QVERIFY(db()->exec(QStringLiteral("DROP TRIGGER blocca")));
            }();
            // shown is cleared so domande() and messaggi cover only what follows. The first
            // Elimina deletes casa, the second finds the list empty, and Salva and Nuovo are
            // refused because no name was given.
            m_prompts.shown.clear();
            m_prompts.questionAnswers = {true};
            beni.Elimina(); // the only asset
            beni.Elimina();
            beni.Salva();
            beni.Nuovo();
            messaggi = m_prompts.messages();
            return int(QDialog::Rejected);
        };
        // No assets are left, so B's asset amount is recomputed to 0.
        card().importoCliccato(tolvproject::FonteAlieni);
        QCOMPARE(messaggi,
                 (QStringList{QStringLiteral("La lista è vuota\n\rNon ci sono record da eliminare"),
                              QStringLiteral("Inserisci la denominazione dell'immobile"),
                              QStringLiteral("Inserisci la denominazione dell'immobile da alienare")}));
        // Only the deletion asked after shown was cleared is listed. The Elimina on the empty list
        // asks nothing.
        QCOMPARE(domande(), QStringList{QStringLiteral("Vuoi eliminare ik record selezionato ?")});
        QCOMPARE(conta(QStringLiteral("Beni_Alienare")), 0);
        QCOMPARE(stored(QStringLiteral("B"), QStringLiteral("SpesaAlieni")).toDouble(), 0.0);
    }

    void closeNoNeverDeletesAnExistingWork() {
        consulta(QStringLiteral("A"));
        // A's name is emptied, so A is incomplete. No must discard the edit and never remove A,
        // unlike a new, unwritten work.
        card().MemoDenominazione->setPlainText(QString());
        m_prompts.questionAnswers = {false};
        QVERIFY(card().MnuChiudiClick());
        QCOMPARE(conta(QStringLiteral("Progetti")), 5);
        QCOMPARE(ordini(), QString::fromLatin1(kOrdini));
        QVERIFY(!progetti().updatesPending());
        QCOMPARE(progetti().asString(u"Denominazione"), QStringLiteral("A"));
    }

    void closeYesOnAnIncompleteWorkKeepsTheCardOpen() {
        categoria(81); // no works: the card starts a new one, not written
        QVERIFY(card().NuovoInCorso);
        card().MemoDenominazione->setPlainText(QStringLiteral("Rotatoria"));
        // Yes tries the save, which refuses the incomplete work. The close returns false, and the
        // card stays open with the unsaved name.
        m_prompts.questionAnswers = {true};
        QVERIFY(!card().MnuChiudiClick());
        QVERIFY(card().isVisible());
        QCOMPARE(testoModulo(),
                 QStringLiteral("\n\r\n\rProgetto non completo\n\rCi sono altri campi da compilare"));
        QCOMPARE(conta(QStringLiteral("Progetti")), 5);
        QCOMPARE(progetti().asString(u"Denominazione"), QStringLiteral("Rotatoria"));

        // No discards the unwritten work, and nothing was ever added to the table.
        m_prompts.questionAnswers = {false};
        QVERIFY(card().MnuChiudiClick());
        QVERIFY(!card().isVisible());
        QCOMPARE(conta(QStringLiteral("Progetti")), 5);
    }

    void everyEditedRowCountsAsAPendingChange() {
        consulta(QStringLiteral("A"));
        // The edit stays pending on A after the current row moves to B, so the close still asks.
        card().MemoDenominazione->setPlainText(QStringLiteral("A rinominato"));
        QVERIFY(progetti().locate(u"Id_Progetto", m_ids["B"])); // B is current and untouched
        m_prompts.questionAnswers = {false};
        QVERIFY(card().MnuChiudiClick());
        QCOMPARE(domande(), QStringList{QStringLiteral("Vuoi salvare prima di uscire ? ")});
        // One row still named A shows that the No discarded the rename.
        QCOMPARE(stored(QStringLiteral("A"), QStringLiteral("COUNT(*)")).toInt(), 1);

        // And a save checks every edited row, not only the current one.
        consulta(QStringLiteral("A"));
        card().MemoDenominazione->setPlainText(QString());
        QVERIFY(progetti().locate(u"Id_Progetto", m_ids["B"]));
        // The save checks A even though B is current. It fails on A's empty name and moves the
        // current row back to A.
        QVERIFY(!card().MnuSalvaProgettoClick());
        QCOMPARE(progetti().asInt(u"Id_Progetto"), m_ids["A"]);
        QCOMPARE(stored(QStringLiteral("A"), QStringLiteral("COUNT(*)")).toInt(), 1);
    }

    void newWorksTakeTheirPlacesWhenWritten() {
        categoria(81);
        // In the empty category 81 the card starts a new work. It shows PrioGen 6 after the five
        // works, PrioSet 2 after D in sector 10, and PrioCat 1 as the first of its category.
        QCOMPARE(card().EdtPrioGen->text(), QStringLiteral("6"));
        QCOMPARE(card().EdtPrioSet->text(), QStringLiteral("2"));
        QCOMPARE(card().EdtPrioCat->text(), QStringLiteral("1"));
        // A second new work is refused while one is being entered.
        QVERIFY(!card().MnuNuovoprogettoClick());
        QCOMPARE(m_prompts.messages().last(), QStringLiteral("Stai già inserendo un nuovo progetto"));
        // Meanwhile another work of the same sector reaches the table.
        priofixture::inserisci(*db(), QStringLiteral("F 10 75 6 2 1"));
        completa(QStringLiteral("G"));
        // The places are taken when the work is written, not from the numbers shown. F was
        // inserted meanwhile at 6,2,1, so G gets PrioGen 7 and PrioSet 3.
        QVERIFY(card().MnuSalvaProgettoClick());
        QCOMPARE(ordini(), QString::fromLatin1(kOrdini) + QStringLiteral(" F:6,2,1 G:7,3,1"));
        QVERIFY(!card().NuovoInCorso);
        // The saved Categoria must equal the stored Cod_Categoria.
        QCOMPARE(stored(QStringLiteral("G"), QStringLiteral("Categoria")).toString(),
                 stored(QStringLiteral("G"), QStringLiteral("Cod_Categoria")).toString());
    }

    void deletingTheOnlyWorkOfACategoryThenNew() {
        // D is the only work in category 74, and m_si confirms the deletion. E moves from PrioGen
        // 5 to 4, and the emptied card starts a new work that shows PrioGen 5.
        categoria(74);
        m_si = {true};
        QVERIFY(card().MnuEliminaprogettoClick());
        QCOMPARE(ordini(), QStringLiteral("A:1,1,1 B:2,1,1 C:3,2,2 E:4,2,1"));
        // After the only row is deleted, the query is empty or holds just the fresh unwritten row.
        QVERIFY(progetti().isEmpty() || progetti().rowChange(0) == data::Query::RowChange::Inserted);
        QCOMPARE(card().EdtPrioGen->text(), QStringLiteral("5"));
        QVERIFY(!card().MnuNuovoprogettoClick()); // the fresh work is the new one
        completa(QStringLiteral("H"));
        QVERIFY(card().MnuSalvaProgettoClick());
        QCOMPARE(ordini(), QStringLiteral("A:1,1,1 B:2,1,1 C:3,2,2 E:4,2,1 H:5,1,1"));
    }

    void deletingOneOfSeveral() {
        // An asset of A with no value, so deleting A must remove it as well.
        QVERIFY(db()->exec(
            QStringLiteral(
                "INSERT INTO Beni_Alienare (Id_Ente, Id_Progetto, Denominazione) VALUES ('001', :a, 'x')"),
            {{"a", m_ids["A"]}}));
        categoria(33);
        QVERIFY(progetti().locate(u"Id_Progetto", m_ids["A"]));
        m_si = {true};
        QVERIFY(card().MnuEliminaprogettoClick());
        // Deleting A renumbers the rest. B rises to 1, and C becomes 2,1,1 as it is now first in
        // sector 6 and in category 33. D and E each move up one place.
        QCOMPARE(ordini(), QStringLiteral("B:1,1,1 C:2,1,1 D:3,1,1 E:4,2,1"));
        QCOMPARE(conta(QStringLiteral("Beni_Alienare")), 0);
        // The list keeps C alone, no new work is started, and the grid is usable again.
        QCOMPARE(progetti().rowCount(), 1);
        QVERIFY(!card().NuovoInCorso);
        QVERIFY(card().DBGrid1->isEnabled());
    }

    // The deletion reads the list again: commitments typed on another work of it in the budget window
    // go only when the clerk agrees to drop them, and otherwise nothing is deleted.
    void deletingAsksBeforeItDropsTheBudgetsWork_data() {
        QTest::addColumn<bool>("abbandona");
        QTest::newRow("No") << false;
        QTest::newRow("Sì") << true;
    }
    void deletingAsksBeforeItDropsTheBudgetsWork() {
        QFETCH(bool, abbandona);
        categoria(33);
        QVERIFY(progetti().locate(u"Id_Progetto", m_ids["C"]));
        {
            // While the scope lasts, values are set through the budget window's part of the query.
            // The commitment on C therefore counts as a pending budget edit, not a card edit.
            const data::Query::PartScope bilancio(progetti(), m_app->FrmBilancio->parte());
            QVERIFY(progetti().setValue(u"Impegno_Spesa_Anno1", 7));
        }
        QVERIFY(progetti().locate(u"Id_Progetto", m_ids["A"]));
        // The first answer confirms deleting A; the second answers whether to drop the pending
        // budget change. With No nothing is deleted and C's commitment stays pending. With Yes, A
        // is deleted and the change is dropped.
        m_si = {true, abbandona};
        QCOMPARE(card().MnuEliminaprogettoClick(), abbandona);
        QVERIFY(m_si.isEmpty());
        QCOMPARE(m_app->FrmMessaggio->TestoMessaggio(),
                 QStringLiteral(
                     "\n\r\n\rCi sono modifiche al progetto non ancora salvate.\n\rVuoi abbandonarle ?"));
        QCOMPARE(conta(QStringLiteral("Progetti")), abbandona ? 4 : 5);
        QCOMPARE(progetti().updatesPending(m_app->FrmBilancio->parte()), !abbandona);
    }

    // "Salva" writes what was typed and leaves every flag as it is; "Chiudi" > "Sì" makes the flags of
    // every listed work follow its amounts, in the save's own transaction, without walking the list.
    void flagsFollowTheAmountsWhenClosingWithYes() {
        // A's own-funds flag is set to 'no' though it has 1000 of own funds. C and D get FinStato
        // 'si' with no state amount.
        QVERIFY(
            db()->exec(QStringLiteral("UPDATE Progetti SET FinProprio = 'no' WHERE Denominazione = 'A'")));
        // Ticked and without an amount yet: C is listed with A, D is not.
        QVERIFY(db()->exec(
            QStringLiteral("UPDATE Progetti SET FinStato = 'si' WHERE Denominazione IN ('C', 'D')")));
        categoria(33);
        QCOMPARE(progetti().asString(u"Denominazione"), QStringLiteral("A"));
        // Counts currentChanged on the query. A save or close that walked through the listed works
        // would move the current row each time.
        QSignalSpy spostamenti(&progetti(), &data::Query::currentChanged);
        card().ChkConformita->click();
        // A plain save writes the change but leaves A's flag at 'no' and C's at 'si', without
        // moving the current row.
        card().TlbSalva->trigger();
        QCOMPARE(
            stored(QStringLiteral("A"), QStringLiteral("FinProprio || ConformitaUrbanistica")).toString(),
            QStringLiteral("nono"));
        QCOMPARE(stored(QStringLiteral("C"), QStringLiteral("FinStato")).toString(), QStringLiteral("si"));
        QCOMPARE(spostamenti.count(), 0);

        // A failure anywhere in the close writes nothing, the save included; the card stays with what
        // was typed.
        rinomina(QStringLiteral("A rinominato"));
        // The trigger fails only updates of FinStato, so the save of the name alone could succeed.
        // With Yes, the whole close must still write nothing.
        QVERIFY(db()->exec(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE OF FinStato ON Progetti "
                                          "BEGIN SELECT RAISE(ABORT, 'disco protetto'); END")));
        const QString prima = tabella();
        m_prompts.questionAnswers = {true};
        card().TlbChiudi->trigger();
        QVERIFY(card().isVisible());
        QVERIFY(m_prompts.messages().last().contains(QStringLiteral("disco protetto")));
        QCOMPARE(tabella(), prima);
        QCOMPARE(card().MemoDenominazione->toPlainText(), QStringLiteral("A rinominato"));
        QVERIFY(progetti().updatesPending());

        // With the trigger gone, Yes closes the card. A gets FinProprio 'si' from its amount, and
        // C loses FinStato having no amount. D keeps 'si', as it is not listed in category 33.
        QVERIFY(db()->exec(QStringLiteral("DROP TRIGGER blocca")));
        spostamenti.clear();
        m_prompts.questionAnswers = {true};
        card().TlbChiudi->trigger();
        QVERIFY(!card().isVisible());
        QCOMPARE(stored(QStringLiteral("A rinominato"), QStringLiteral("FinProprio")).toString(),
                 QStringLiteral("si"));
        QCOMPARE(stored(QStringLiteral("C"), QStringLiteral("FinStato")).toString(), QStringLiteral("no"));
        QCOMPARE(stored(QStringLiteral("D"), QStringLiteral("FinStato")).toString(), QStringLiteral("si"));
        // The list shows the flags as stored, still on the work.
        QCOMPARE(progetti().asString(u"FinProprio"), QStringLiteral("si"));
        QCOMPARE(progetti().asString(u"Denominazione"), QStringLiteral("A rinominato"));
        QVERIFY(!progetti().updatesPending());
        // At most one move of the current row, never one per listed work.
        QVERIFY(spostamenti.count() <= 1);
    }

    void aFailedSaveIsShownAndTheEditsStay() {
        consulta(QStringLiteral("B"));
        // The trigger fails every update of Progetti, so both the save and the Yes of the close
        // fail with its text, and the card keeps the edit.
        QVERIFY(db()->exec(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE ON Progetti BEGIN "
                                          "SELECT RAISE(ABORT, 'disco protetto'); END")));
        card().MemoDenominazione->setPlainText(QStringLiteral("B nuovo nome"));
        QVERIFY(!card().MnuSalvaProgettoClick());
        QVERIFY(m_prompts.messages().last().contains(QStringLiteral("disco protetto")));
        QVERIFY(progetti().updatesPending());
        QCOMPARE(progetti().asString(u"Denominazione"), QStringLiteral("B nuovo nome"));
        m_prompts.questionAnswers = {true};
        QVERIFY(!card().MnuChiudiClick()); // the save fails again: the card stays
        QVERIFY(card().isVisible());

        QVERIFY(db()->exec(QStringLiteral("DROP TRIGGER blocca")));
        QVERIFY(card().MnuSalvaProgettoClick());
        QCOMPARE(
            db()->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE Denominazione = 'B nuovo nome'"))
                .toInt(),
            1);
    }

    void aCardOpenedFromAModalWindowIsUsable() {
        ws().ProgettiChangeAllSettore();
        QDialog lista;
        QWidget* inCima = nullptr;
        bool chiusa = false;
        // The timer fires inside lista.exec()'s event loop, so the card is shown while another
        // modal dialog runs. It must become the active modal widget to be usable there, and then
        // close.
        QTimer::singleShot(0, &lista, [&] {
            card().Mostra(Modalita::Consultazione);
            inCima = QApplication::activeModalWidget();
            chiusa = card().MnuChiudiClick();
            lista.reject();
        });
        lista.exec();
        QCOMPARE(inCima, static_cast<QWidget*>(&card()));
        QVERIFY(chiusa);
        // Shown again outside any modal dialog, the card is non-modal.
        card().Mostra(Modalita::Consultazione);
        QCOMPARE(card().windowModality(), Qt::NonModal);
    }

    // The card's zone list is in the Italian order of the names, also after the zones dialog was used.
    void theZoneListKeepsItsOrderAfterTheZonesDialog() {
        // The names differ in case and in an accent, so a plain code-point sort would order them
        // differently from the Italian order expected.
        QVERIFY(db()->exec(QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', 'zeta'), "
                                          "('001', 'Àrea'), ('001', 'Marina'), ('001', 'borgo')")));
        auto zone = [this] {
            QStringList nomi;
            const QAbstractItemModel* m = card().LstZone->model();
            for (int r = 0; r < m->rowCount(); ++r)
                nomi << m->index(r, 0).data().toString();
            return nomi;
        };
        const QStringList ordinate{"Àrea", "borgo", "Marina", "zeta"};
        consulta(QStringLiteral("B"));
        QCOMPARE(zone(), ordinate);
        QVERIFY(card().MnuChiudiClick());
        // The zones dialog is opened and rejected by init's default handler. The list must keep
        // its order when the card opens again.
        ws().MnuZone->trigger();
        consulta(QStringLiteral("B"));
        QCOMPARE(zone(), ordinate);
    }

    void pickListsAndPrivateCapital() {
        QVERIFY(db()->exec(QStringLiteral(
            "INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', 'Marina'), ('001', 'Borgo')")));
        QVERIFY(db()->exec(
            QStringLiteral("INSERT INTO Responsabile (Id_Ente, Titolo, Nome, Cognome) "
                           "VALUES ('001', 'Ing.', 'Massimiliano', 'Dell''Acquaviva Santangelo')")));
        consulta(QStringLiteral("B"));
        // With the zones in name order, Borgo comes first.
        card().zonaScelta(0); // the zones in name order
        card().responsabileScelto(0);
        QCOMPARE(progetti().asString(u"Zona"), QStringLiteral("Borgo"));
        // The manager's title, first name and surname are joined with blanks and cut to 30
        // characters, the length of the expected text.
        QCOMPARE(progetti().asString(u"Responsabile"), QStringLiteral("Ing. Massimiliano Dell'Acquavi"));

        // Ticking project financing shows the private capital panel.
        card().ChkFonte[tolvproject::FonteProjectFinancing]->click();
        QVERIFY(card().PnlCapitalePrivato->isVisible());
        // Clicking choice 1 shows its text. Choosing it stores the code "02" and hides the panel.
        card().modalitaCliccata(1);
        QCOMPARE(card().EdtCapitalePrivato->text(), QStringLiteral("Concessione di costruzione e gestione"));
        card().modalitaScelta(1);
        QCOMPARE(progetti().asString(u"ModCapitalePrivato"), QStringLiteral("02"));
        QVERIFY(!card().PnlCapitalePrivato->isVisible());
        scrivi(card().EdtImporto[tolvproject::FonteProjectFinancing], QStringLiteral("40"));
        // With an amount entered, releasing the panel leaves it hidden.
        card().capitalePrivatoRilasciato(); // with an amount the panel stays hidden
        QVERIFY(!card().PnlCapitalePrivato->isVisible());
        QVERIFY(card().MnuSalvaProgettoClick());
        // Stored: the flag 'si', the mode '02', and a cost of 1000 + 40 = 1040.
        QCOMPARE(stored(QStringLiteral("B"),
                        QStringLiteral("FinProjectFinancing || ModCapitalePrivato || CostoProgetto"))
                     .toString(),
                 QStringLiteral("si021040.0"));
    }
};

// QTEST_MAIN builds the application object and runs every private slot of TestScheda. The moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestScheda)
#include "tst_scheda.moc"
