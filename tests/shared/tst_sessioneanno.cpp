#include "data/connection.h"
#include "data/query.h"
#include "shared/fieldbinder.h"
#include "shared/openyear.h"
#include "shared/sessioneanno.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

Q_DECLARE_METATYPE(shared::Risposta)
Q_DECLARE_METATYPE(QList<shared::Risposta>)

// The year's session of a program, on a real year and real windows: the year's windows closed in turn,
// a change of year that fails, and a year replaced under the program by a restore.
class TestSessioneAnno : public QObject {
    Q_OBJECT

    std::unique_ptr<TempYears> m_years;
    std::unique_ptr<shared::OpenYear> m_anno;
    ScriptedPrompts m_prompts;
    std::unique_ptr<shared::SessioneAnno> m_sessione;
    QStringList m_falliscono; // years whose steps after the database fail

    // The program's steps: the database, then (for the years named) a step that fails.
    bool apri(const QString& anno) {
        QString errore;
        if (!m_anno->openUnlessOpen(anno, &errore))
            return false;
        return !m_falliscono.contains(anno);
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_years = std::make_unique<TempYears>();
        for (int y : {2025, 2026}) {
            m_years->makeYear(y);
            QVERIFY(m_years->inspect(y)->exec(
                QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', 'Centro'), "
                               "('001', 'Borgo')")));
        }
        m_anno = std::make_unique<shared::OpenYear>(platform::Paths(m_years->root()));
        m_anno->setIdEnte(QStringLiteral("001"));
        m_prompts = ScriptedPrompts();
        m_falliscono.clear();
        m_sessione = std::make_unique<shared::SessioneAnno>(*m_anno, m_prompts);
        m_sessione->setPassiApertura([this](const QString& anno) { return apri(anno); });
        m_sessione->setRiapertura([this](const QString& anno) { return m_sessione->cambiaAnno(anno); });
        QString errore;
        QVERIFY2(m_anno->open(QStringLiteral("2026"), &errore), qPrintable(errore));
    }
    void cleanup() {
        m_sessione.reset();
        m_anno.reset();
        m_years.reset();
    }

    // The windows close in the order they joined, the shared lists after them, whatever the order of
    // joining; the first that keeps its work keeps the year, and those after it are not asked.
    void theWindowsCloseInTurn_data() {
        QTest::addColumn<QString>("resta");
        QTest::addColumn<QStringList>("chieste");
        QTest::newRow("all close") << QString() << QStringList{"card", "budget", "list"};
        QTest::newRow("the card keeps its work") << QStringLiteral("card") << QStringList{"card"};
        QTest::newRow("the list keeps its edits")
            << QStringLiteral("list") << QStringList{"card", "budget", "list"};
    }
    void theWindowsCloseInTurn() {
        QFETCH(QString, resta);
        QFETCH(QStringList, chieste);
        QStringList chiesti;
        QObject lista, scheda, bilancio;
        auto passi = [&](const QString& nome) {
            return shared::FinestraAnno{.chiudi = [&chiesti, &resta, nome] {
                chiesti << nome;
                return nome != resta;
            }};
        };
        m_sessione->registra(&lista, passi(QStringLiteral("list")), shared::SessioneAnno::Turno::Elenco);
        m_sessione->registra(&scheda, passi(QStringLiteral("card")));
        {
            QObject andata; // a window destroyed is not asked
            m_sessione->registra(&andata, passi(QStringLiteral("gone")));
        }
        m_sessione->registra(&bilancio, passi(QStringLiteral("budget")));
        QSignalSpy cambiato(m_sessione.get(), &shared::SessioneAnno::annoCambiato);

        const bool fatto = m_sessione->cambiaAnno(QStringLiteral("2025"));
        QCOMPARE(chiesti, chieste);
        QCOMPARE(fatto, resta.isEmpty());
        QCOMPARE(m_anno->year(), resta.isEmpty() ? QStringLiteral("2025") : QStringLiteral("2026"));
        QVERIFY(m_anno->isOpen());
        QCOMPARE(cambiato.size(), resta.isEmpty() ? 1 : 0);
    }

    // Windows with typed work are all asked before any acts: Annulla anywhere (the last one asked among
    // them) keeps every window as it was; otherwise the saves come first, so that a save refused keeps
    // the year and the work of the windows not acted on yet; then the others, in turn.
    void everyWindowIsAskedBeforeAnyActs_data() {
        QTest::addColumn<QList<shared::Risposta>>("risposte"); // card, editor
        QTest::addColumn<bool>("salvataggioRiesce");
        QTest::addColumn<QStringList>("fatto");
        QTest::addColumn<bool>("cambiato");
        using R = shared::Risposta;
        QTest::newRow("No, then Annulla")
            << QList<R>{R::No, R::Annulla} << true << QStringList{"ask card", "ask editor"} << false;
        QTest::newRow("Annulla first")
            << QList<R>{R::Annulla, R::No} << true << QStringList{"ask card"} << false;
        QTest::newRow("No, then Sì") << QList<R>{R::No, R::Si} << true
                                     << QStringList{"ask card", "ask editor",   "editor Si",
                                                    "card No",  "panel closes", "list closes"}
                                     << true;
        QTest::newRow("a save refused")
            << QList<R>{R::No, R::Si} << false << QStringList{"ask card", "ask editor", "editor Si"} << false;
    }
    void everyWindowIsAskedBeforeAnyActs() {
        QFETCH(QList<shared::Risposta>, risposte);
        QFETCH(bool, salvataggioRiesce);
        QFETCH(QStringList, fatto);
        QFETCH(bool, cambiato);
        QStringList fatti;
        QObject lista, scheda, pannello, editor;
        auto chiede = [&](const QString& nome, shared::Risposta risposta) {
            return shared::FinestraAnno{.domanda =
                                            [&fatti, nome, risposta] {
                                                fatti << QStringLiteral("ask ") + nome;
                                                return risposta;
                                            },
                                        .risposta =
                                            [&fatti, nome, salvataggioRiesce](shared::Risposta r) {
                                                fatti << nome + (r == shared::Risposta::Si
                                                                     ? QStringLiteral(" Si")
                                                                     : QStringLiteral(" No"));
                                                return r != shared::Risposta::Si || salvataggioRiesce;
                                            }};
        };
        auto chiude = [&fatti](const QString& nome) {
            return shared::FinestraAnno{.chiudi = [&fatti, nome] {
                fatti << nome + QStringLiteral(" closes");
                return true;
            }};
        };
        m_sessione->registra(&lista, chiude(QStringLiteral("list")), shared::SessioneAnno::Turno::Elenco);
        m_sessione->registra(&scheda, chiede(QStringLiteral("card"), risposte[0]));
        m_sessione->registra(&pannello, chiude(QStringLiteral("panel")));
        m_sessione->registra(&editor, chiede(QStringLiteral("editor"), risposte[1]));

        QCOMPARE(m_sessione->cambiaAnno(QStringLiteral("2025")), cambiato);
        QCOMPARE(fatti, fatto);
        QCOMPARE(m_anno->year(), cambiato ? QStringLiteral("2025") : QStringLiteral("2026"));
    }

    // A year whose steps after the database fail does not count as open: the year before comes back
    // through the same steps; without one, none is open.
    void aYearWhoseStepsFailIsNotOpen_data() {
        QTest::addColumn<bool>("conPrima");
        QTest::newRow("the year before comes back") << true;
        QTest::newRow("no year before") << false;
    }
    void aYearWhoseStepsFailIsNotOpen() {
        QFETCH(bool, conPrima);
        if (!conPrima)
            m_anno->close();
        m_falliscono = {QStringLiteral("2025")};
        QSignalSpy cambiato(m_sessione.get(), &shared::SessioneAnno::annoCambiato);
        QVERIFY(!m_sessione->cambiaAnno(QStringLiteral("2025")));
        QCOMPARE(m_anno->isOpen(), conPrima);
        if (conPrima)
            QCOMPARE(m_anno->year(), QStringLiteral("2026"));
        QCOMPARE(cambiato.size(), 1);
        QCOMPARE(cambiato.first().value(1).toString(), conPrima ? QStringLiteral("2026") : QString());
        QVERIFY(!m_sessione->cambioInCorso());
    }

    // The question before a window closes: Escape and the close box answer Annulla.
    void theSaveQuestionOffersAnnulla_data() {
        QTest::addColumn<QString>("gesto");
        QTest::addColumn<shared::Risposta>("risposta");
        QTest::newRow("Escape") << QStringLiteral("escape") << shared::Risposta::Annulla;
        QTest::newRow("close box") << QStringLiteral("close") << shared::Risposta::Annulla;
        QTest::newRow("Sì") << QStringLiteral("yes") << shared::Risposta::Si;
        QTest::newRow("No") << QStringLiteral("no") << shared::Risposta::No;
    }
    void theSaveQuestionOffersAnnulla() {
        QFETCH(QString, gesto);
        QFETCH(shared::Risposta, risposta);
        m_prompts.onExec = [&gesto](QDialog& d) {
            auto& box = static_cast<QMessageBox&>(d);
            d.show();
            if (gesto == u"escape")
                QTest::keyClick(&d, Qt::Key_Escape);
            else if (gesto == u"close")
                d.close();
            else
                QTest::mouseClick(box.button(gesto == u"yes" ? QMessageBox::Yes : QMessageBox::No),
                                  Qt::LeftButton);
            return d.result();
        };
        QCOMPARE(shared::chiediSalvataggio(m_prompts, nullptr, QStringLiteral("Attenzione !"),
                                           QStringLiteral("Vuoi salvare prima di uscire ? ")),
                 risposta);
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("DomandaSalvataggio"));
    }

    // The main program restores the open year: the clerk's next press is told so before anything else
    // happens, with what was typed and not saved named; the press does nothing more, nothing of the year
    // that went reaches the restored one, and the year is open again on the restored file.
    void aReplacedYearIsToldBeforeAnythingElse() {
        data::Query zone(QStringLiteral("QrZone"), data::Query::Mode::Cached);
        zone.setSql(QStringLiteral("SELECT * FROM Zone WHERE Id_Ente = :vIdEnte ORDER BY ID_Zona"));
        zone.setParam(QStringLiteral("vIdEnte"), QStringLiteral("001"));
        zone.setConnection(m_anno->connection());
        QVERIFY(zone.open());
        QWidget finestra;
        auto* modulo = new QFormLayout(&finestra);
        auto* binder = new shared::FieldBinder(zone, m_prompts, &finestra);
        auto* nome = new QLineEdit(&finestra);
        binder->bind(nome, QStringLiteral("Denominazione"));
        modulo->addRow(QStringLiteral("Zona territoriale"), nome);
        auto* salva = new QPushButton(QStringLiteral("Salva"), &finestra);
        modulo->addRow(salva);
        connect(salva, &QPushButton::clicked, &zone, [&zone] { (void)zone.applyUpdates(); });
        bool abbandonata = false;
        m_sessione->registra(
            &finestra,
            {.nonSalvato =
                 [&] {
                     return shared::valoriNonSalvati(finestra, {{&zone, QStringLiteral("Denominazione")}});
                 },
             .abbandona =
                 [&] {
                     abbandonata = true;
                     zone.close();
                 }});
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));

        // A change left in the list (the second zone), a new zone (its body code the program's), then a
        // name typed and not stored (the first zone).
        QVERIFY(zone.moveTo(1));
        QVERIFY(zone.edit() && zone.setValue(u"Denominazione", QStringLiteral("Borgo Alto")) && zone.post());
        QVERIFY(zone.append() && zone.setValue(u"Id_Ente", QStringLiteral("001")) &&
                zone.setValue(u"Denominazione", QStringLiteral("Pieve")) && zone.post());
        QVERIFY(zone.moveTo(0));
        nome->setFocus();
        nome->selectAll();
        QTest::keyClicks(nome, QStringLiteral("Centro Storico"));

        m_years->ripristina(2026);
        QVERIFY(m_years->inspect(2026)->exec(QStringLiteral("UPDATE Zone SET Denominazione = 'Ripristinata' "
                                                            "WHERE Denominazione = 'Centro'")));
        QSignalSpy riaperto(m_sessione.get(), &shared::SessioneAnno::riaperto);
        QSignalSpy cliccato(salva, &QPushButton::clicked);

        // Through the window, as the system delivers a click: the focus has not moved yet when it is seen.
        const QPoint suSalva = salva->mapTo(&finestra, salva->rect().center());
        QTest::mouseClick(finestra.windowHandle(), Qt::LeftButton, {}, suSalva);
        QCOMPARE(cliccato.size(), 0);
        QVERIFY(abbandonata);
        QCOMPARE(
            m_prompts.messages(),
            QStringList{"L'archivio dell'anno 2026 è stato sostituito da un ripristino e viene aperto di "
                        "nuovo.\n\nNon è stato salvato, e non è stato scritto nell'archivio ripristinato:\n"
                        "- Centro, Zona territoriale: Centro Storico\n"
                        "- Borgo Alto, Zona territoriale: Borgo Alto\n"
                        "- Pieve: nuova, mai salvata\n"
                        "- Pieve, Zona territoriale: Pieve"});
        QCOMPARE(riaperto.size(), 1);
        QVERIFY(m_anno->isOpen() && !m_anno->connection()->fileReplaced());
        const auto letti = m_years->inspect(2026)->scalar(
            QStringLiteral("SELECT GROUP_CONCAT(Denominazione, '|') FROM (SELECT Denominazione FROM Zone "
                           "ORDER BY ID_Zona)"));
        QCOMPARE(letti.toString(), QStringLiteral("Ripristinata|Borgo"));
        QCOMPARE(m_anno->connection()
                     ->scalar(QStringLiteral("SELECT Denominazione FROM Zone ORDER BY ID_Zona"))
                     .toString(),
                 QStringLiteral("Ripristinata"));

        // Found once: the next press is the clerk's own.
        QTest::mouseClick(finestra.windowHandle(), Qt::LeftButton, {}, suSalva);
        QCOMPARE(cliccato.size(), 1);
        QCOMPARE(m_prompts.messages().size(), 1);
    }
};

QTEST_MAIN(TestSessioneAnno)
#include "tst_sessioneanno.moc"
