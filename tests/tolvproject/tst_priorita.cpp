/*
 * Checks Priorita, the priority logic under the windows, directly on a year archive, with no
 * widgets. Each test calls anno() for a fresh year holding its body-001 works and one body-002
 * work, Z, and reads the rows back through stato() or lavori(). violazione() states the rules
 * every ordering must meet, and the table-driven and random tests apply it after moves, removals
 * and renumberings. Alongside it they check that Z is never touched and that refusals and failures
 * leave no change and no open transaction.
 */
#include "priofixture.h"
#include "support/environment.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/priorities/priorita.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using tolvproject::AmbitoPriorita;
using tolvproject::EsitoPriorita;
using tolvproject::Priorita;
using Stato = EsitoPriorita::Stato;

// Lets AmbitoPriorita serve as a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(AmbitoPriorita)

namespace {

// Five works of body 001: sector 2 holds A, B, C, E (categories 2 and 3), sector 3 holds D.
const char* kBase = "A 2 2 1 1 1; B 2 3 2 2 1; C 2 2 3 3 2; D 3 11 4 1 1; E 2 2 5 4 3";
// kBase as name:PrioGen,PrioSet,PrioCat, compared against to show that a refusal or failure
// changed nothing.
const char* kBaseStato = "A:1,1,1 B:2,2,1 C:3,3,2 D:4,1,1 E:5,4,3";

// One body-001 row as lavori() reads it: id, sector, category, then the general, sector and
// category places.
struct Lavoro {
    int id, se, ca, g, s, c;
};

} // namespace

class TestPriorita : public QObject {
    Q_OBJECT

    TempYears m_years;
    // Raised by anno(), so each call works on a year archive of its own.
    int m_year = 2100;
    std::shared_ptr<data::Connection> m_db;
    QHash<QString, int> m_ids;

    // A fresh year with the given works of body 001 and one work of body 002 that nothing may touch.
    void anno(const QString& lavori) {
        m_db.reset();
        m_years.makeYear(++m_year);
        m_db = m_years.inspect(m_year);
        // Z goes in first, with places 1,1,1 in sector 2 and category 2, so any change that
        // reached body 002 would show in altroEnteIntatto.
        priofixture::inserisci(*m_db, QStringLiteral("Z 2 2 1 1 1"), QStringLiteral("002"));
        m_ids = priofixture::inserisci(*m_db, lavori);
    }
    // A new Priorita on the shared connection for body 001 at each call; only the random test
    // keeps one across steps.
    Priorita prio() { return Priorita(m_db, QStringLiteral("001")); }
    QString stato() { return priofixture::stato(*m_db); }
    void altroEnteIntatto() {
        QCOMPARE(priofixture::stato(*m_db, QStringLiteral("002")), QStringLiteral("Z:1,1,1"));
    }

    // Body-001 rows in PrioGen order; an unreadable table ends the whole run with qFatal, not just
    // one test.
    QList<Lavoro> lavori() {
        QVector<QVariantList> rows;
        if (!m_db->rows(
                QStringLiteral(
                    "SELECT Id_Progetto, Id_Settore, Id_SubSettore, PrioGen, PrioSet, PrioCat FROM Progetti "
                    "WHERE Id_Ente = '001' ORDER BY PrioGen"),
                {}, &rows))
            qFatal("Progetti unreadable");
        QList<Lavoro> out;
        for (const QVariantList& r : rows)
            out.append({r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toInt(), r[5].toInt()});
        return out;
    }

    // The rules of the three orders: each scope numbered 1..n once, and listed by PrioGen each sector
    // and category ascends in its own priority.
    static QString violazione(const QList<Lavoro>& ls) {
        // General rule: the i-th work by PrioGen must hold i + 1, which catches gaps, repeats and
        // a start other than 1.
        for (int i = 0; i < ls.size(); ++i)
            if (ls[i].g != i + 1)
                return QStringLiteral("PrioGen %1 at general place %2").arg(ls[i].g).arg(i + 1);
        QHash<int, int> set, cat;
        // Walking in general order, each work's sector and category place must be one more than
        // the number of works of the same sector or category already met. In kBase, sector 2 meets
        // A, B, C, E and expects 1, 2, 3, 4; D, alone in sector 3, expects 1.
        for (const Lavoro& l : ls) {
            if (l.s != ++set[l.se])
                return QStringLiteral("work %1: PrioSet %2, expected %3").arg(l.id).arg(l.s).arg(set[l.se]);
            if (l.c != ++cat[l.ca])
                return QStringLiteral("work %1: PrioCat %2, expected %3").arg(l.id).arg(l.c).arg(cat[l.ca]);
        }
        // An empty string means every rule holds.
        return {};
    }

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    // The last year's connection is released once the run ends.
    void cleanupTestCase() { m_db.reset(); }

    void moves_data() {
        QTest::addColumn<QString>("lavori");
        QTest::addColumn<AmbitoPriorita>("ambito");
        QTest::addColumn<QString>("chi");
        QTest::addColumn<int>("nuova");
        QTest::addColumn<QString>("atteso");

        // Every work has a sector and category of its own, so a general move changes PrioGen only.
        const QString cinque =
            QStringLiteral("A 2 2 1 1 1; B 3 11 2 1 1; C 4 19 3 1 1; D 5 29 4 1 1; E 6 33 5 1 1");
        // B leaves place 2 for 4, and C and D step up to 2 and 3.
        QTest::newRow("general B to 4")
            << cinque << AmbitoPriorita::Generale << "B" << 4 << "A:1,1,1 B:4,1,1 C:2,1,1 D:3,1,1 E:5,1,1";
        QTest::newRow("general D to 1")
            << cinque << AmbitoPriorita::Generale << "D" << 1 << "A:2,1,1 B:3,1,1 C:4,1,1 D:1,1,1 E:5,1,1";

        // Sector 4 holds A (3,1), B (5,2), C (9,3); A and C share category 19.
        const QString settore = QStringLiteral("P 2 2 1 1 1; Q 2 2 2 2 2; A 4 19 3 1 1; R 6 33 4 1 1; "
                                               "B 4 20 5 2 1; S 2 3 6 3 1; T 6 33 7 2 2; U 10 74 8 1 1; "
                                               "C 4 19 9 3 2");
        const QString fuori = QStringLiteral("P:1,1,1 Q:2,2,2 R:4,1,1 S:6,3,1 T:7,2,2 U:8,1,1");
        // A goes to sector place 3: the general places 3, 5, 9 held by sector 4 rotate, so A gets
        // C's 9 and B and C each move up. A and C swap their places in category 19, B, alone in
        // 20, stays 1, and no other work moves.
        QTest::newRow("sector rotation down")
            << settore << AmbitoPriorita::Settore << "A" << 3 << "A:9,3,2 B:3,1,1 C:5,2,1 " + fuori;
        QTest::newRow("sector rotation up")
            << settore << AmbitoPriorita::Settore << "C" << 1 << "A:5,2,2 B:9,3,1 C:3,1,1 " + fuori;

        // P passes Q, S and T of its sector (Q and S also of its category) and R of another sector.
        const QString prima = QStringLiteral("P 2 2 1 1 1; Q 2 2 2 2 2; R 3 11 3 1 1; S 2 2 4 3 3; "
                                             "T 2 3 5 4 1; U 4 19 6 1 1");
        const QString dopo = QStringLiteral("P 2 2 5 4 3; Q 2 2 1 1 1; R 3 11 2 1 1; S 2 2 3 2 2; "
                                            "T 2 3 4 3 1; U 4 19 6 1 1");
        // P goes to general 5 past Q, R, S and T, which each step up one. In sector 2, Q, S and T
        // step up and P becomes 4; in category 2, Q and S step up and P becomes 3; R changes only
        // its general place.
        QTest::newRow("general past sector and category mates")
            << prima << AmbitoPriorita::Generale << "P" << 5
            << "P:5,4,3 Q:1,1,1 R:2,1,1 S:3,2,2 T:4,3,1 U:6,1,1";
        // dopo is the result of the row above; moving P back to 1 restores prima.
        QTest::newRow("and back") << dopo << AmbitoPriorita::Generale << "P" << 1
                                  << "P:1,1,1 Q:2,2,2 R:3,1,1 S:4,3,3 T:5,4,1 U:6,1,1";

        // Category 2 holds A (1,1,1), B (3,3,2), C (5,4,3): the whole triple turns.
        const QString categoria =
            QStringLiteral("A 2 2 1 1 1; X 2 3 2 2 1; B 2 2 3 3 2; Y 5 29 4 1 1; C 2 2 5 4 3");
        // In a category move the works' whole triples rotate: A takes C's 5,4,3, B takes A's 1,1,1
        // and C takes B's 3,3,2, while X and Y, outside the category, keep theirs.
        QTest::newRow("category rotation down") << categoria << AmbitoPriorita::Categoria << "A" << 3
                                                << "A:5,4,3 B:1,1,1 C:3,3,2 X:2,2,1 Y:4,1,1";
        // Moving C to category place 2 swaps triples with B only; A stays.
        QTest::newRow("category rotation up") << categoria << AmbitoPriorita::Categoria << "C" << 2
                                              << "A:1,1,1 B:5,4,3 C:3,3,2 X:2,2,1 Y:4,1,1";
    }

    void moves() {
        QFETCH(QString, lavori);
        QFETCH(AmbitoPriorita, ambito);
        QFETCH(QString, chi);
        QFETCH(int, nuova);
        QFETCH(QString, atteso);
        anno(lavori);
        // modifica applies the general, sector or category move chosen by the scope; afterwards
        // the rules must hold and Z must be intact.
        const EsitoPriorita e = prio().modifica(ambito, m_ids.value(chi), nuova);
        QVERIFY2(e.fatto(), qPrintable(e.errore));
        QCOMPARE(stato(), atteso);
        QCOMPARE(violazione(this->lavori()), QString());
        altroEnteIntatto();
    }

    void refusalsChangeNothing_data() {
        QTest::addColumn<AmbitoPriorita>("ambito");
        QTest::addColumn<QString>("chi");
        QTest::addColumn<int>("nuova");
        QTest::addColumn<int>("stato");
        QTest::addColumn<int>("conteggio");
        // conteggio is the size of the scope in every outcome: 5 works in general, 4 in sector 2,
        // 3 in category 2, and 1 in D's category 11.
        QTest::newRow("general 0") << AmbitoPriorita::Generale << "C" << 0 << int(Stato::FuoriIntervallo)
                                   << 5;
        QTest::newRow("general N+1") << AmbitoPriorita::Generale << "C" << 6 << int(Stato::FuoriIntervallo)
                                     << 5;
        QTest::newRow("general same") << AmbitoPriorita::Generale << "C" << 3 << int(Stato::Uguale) << 5;
        QTest::newRow("sector n+1") << AmbitoPriorita::Settore << "A" << 5 << int(Stato::FuoriIntervallo)
                                    << 4;
        // E is already fourth in sector 2, and C already second in category 2.
        QTest::newRow("sector same") << AmbitoPriorita::Settore << "E" << 4 << int(Stato::Uguale) << 4;
        QTest::newRow("category n+1")
            << AmbitoPriorita::Categoria << "A" << 4 << int(Stato::FuoriIntervallo) << 3;
        QTest::newRow("category 0") << AmbitoPriorita::Categoria << "D" << 0 << int(Stato::FuoriIntervallo)
                                    << 1;
        QTest::newRow("category same") << AmbitoPriorita::Categoria << "C" << 2 << int(Stato::Uguale) << 3;
    }

    void refusalsChangeNothing() {
        QFETCH(AmbitoPriorita, ambito);
        QFETCH(QString, chi);
        QFETCH(int, nuova);
        QFETCH(int, stato);
        QFETCH(int, conteggio);
        anno(QString::fromLatin1(kBase));
        const EsitoPriorita e = prio().modifica(ambito, m_ids.value(chi), nuova);
        QCOMPARE(int(e.stato), stato);
        QCOMPARE(e.conteggio, conteggio);
        QCOMPARE(this->stato(), QString::fromLatin1(kBaseStato));
        // A refusal leaves no transaction open on the connection.
        QCOMPARE(m_db->transactionDepth(), 0);
    }

    void removal_data() {
        QTest::addColumn<QString>("chi");
        QTest::addColumn<QString>("atteso");
        // Followers move up in general order, and in sector and category order where they share them.
        QTest::newRow("first") << "A"
                               << "B:1,1,1 C:2,2,1 D:3,1,1 E:4,3,2";
        // Removing C moves D and E up in general; only E also steps up in sector 2 and category 2,
        // since A and B stand before C.
        QTest::newRow("middle") << "C"
                                << "A:1,1,1 B:2,2,1 D:3,1,1 E:4,3,2";
        QTest::newRow("last renumbers nothing") << "E"
                                                << "A:1,1,1 B:2,2,1 C:3,3,2 D:4,1,1";
    }

    void removal() {
        QFETCH(QString, chi);
        QFETCH(QString, atteso);
        anno(QString::fromLatin1(kBase));
        const int id = m_ids.value(chi);
        // altro is a work that stays: B when A is removed, otherwise A.
        const int altro = m_ids.value(chi == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A"));
        const QString bene =
            QStringLiteral("INSERT INTO Beni_Alienare (Id_Ente, Id_Progetto, Denominazione) VALUES "
                           "(:e, :p, 'bene')");
        // Two assets of the removed work, one of the staying work, and one of body 002 under the
        // same Id_Progetto: only the first two may go.
        QVERIFY(m_db->exec(bene, {{"e", "001"}, {"p", id}}));
        QVERIFY(m_db->exec(bene, {{"e", "001"}, {"p", id}}));
        QVERIFY(m_db->exec(bene, {{"e", "001"}, {"p", altro}}));
        QVERIFY(m_db->exec(bene, {{"e", "002"}, {"p", id}})); // another body's row with the same number

        const EsitoPriorita e = prio().eliminaProgetto(id);
        QVERIFY2(e.fatto(), qPrintable(e.errore));
        QCOMPARE(stato(), atteso);
        const auto beni = [&](const char* ente, int p) {
            return m_db
                ->scalar(
                    QStringLiteral("SELECT COUNT(*) FROM Beni_Alienare WHERE Id_Ente=:e AND Id_Progetto=:p"),
                    {{"e", ente}, {"p", p}})
                .toInt();
        };
        QCOMPARE(beni("001", id), 0);
        QCOMPARE(beni("001", altro), 1);
        QCOMPARE(beni("002", id), 1);
        altroEnteIntatto();

        // A work that is not (or no longer) there: nothing renumbered, nothing deleted.
        QCOMPARE(prio().DeleteLastQGen(id).stato, Stato::NonTrovato);
        QCOMPARE(prio().DeleteLastQGen(0).stato, Stato::NonTrovato);
        QCOMPARE(stato(), atteso);
    }

    void removalIsOneTransaction() {
        anno(QString::fromLatin1(kBase));
        // The assets cannot be deleted: the renumbering and the deletion of the row go back as well.
        QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON Beni_Alienare "
                                          "BEGIN SELECT RAISE(ABORT, 'bene bloccato'); END")));
        // A has an asset, so its removal has to delete one, and the trigger aborts it.
        QVERIFY(
            m_db->exec(QStringLiteral("INSERT INTO Beni_Alienare (Id_Ente, Id_Progetto) VALUES ('001', :p)"),
                       {{"p", m_ids["A"]}}));
        const EsitoPriorita e = prio().eliminaProgetto(m_ids["A"]);
        QCOMPARE(e.stato, Stato::Errore);
        QVERIFY2(e.errore.contains(QLatin1String("bene bloccato")), qPrintable(e.errore));
        QCOMPARE(stato(), QString::fromLatin1(kBaseStato));
        // The failed removal leaves no transaction open either.
        QCOMPARE(m_db->transactionDepth(), 0);
        QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER blocca")));

        // Inside a caller's transaction the removal is part of it: the caller's rollback undoes it.
        {
            // outer is never committed: leaving the block rolls it back, and the removal done
            // inside goes with it.
            data::Transaction outer(*m_db);
            QVERIFY(outer.ok());
            QVERIFY(prio().eliminaProgetto(m_ids["A"]).fatto());
            QCOMPARE(stato(), QStringLiteral("B:1,1,1 C:2,2,1 D:3,1,1 E:4,3,2"));
        }
        QCOMPARE(stato(), QString::fromLatin1(kBaseStato));
    }

    void newWorkComesLast() {
        anno(QString::fromLatin1(kBase));
        // nuovo gives the places a new work would take, one past the end of each list: 5 + 1 in
        // general, 4 + 1 in sector 2 and 3 + 1 in category 2.
        auto n = prio().nuovo(2, 2);
        QVERIFY(n.ok());
        QCOMPARE(n->PrioGen, 6);
        QCOMPARE(n->PrioSet, 5);
        QCOMPARE(n->PrioCat, 4);
        // PrioGen is 6 again, so the call above wrote nothing; sector 3 holds D, giving 2, and
        // category 12 is empty, giving 1.
        n = prio().nuovo(3, 12);
        QVERIFY(n.ok());
        QCOMPARE(n->PrioGen, 6);
        QCOMPARE(n->PrioSet, 2);
        QCOMPARE(n->PrioCat, 1);
    }

    void emergencyRenumbering() {
        // Gaps, repeated values and holes in every order; A and B share PrioGen 5 (A was written first).
        anno(QStringLiteral("A 2 2 5 9 9; B 2 3 5 1 7; C 3 11 2 0 0; D 2 2 9 3 3; F 2 2 12 12 12"));
        // General order comes from PrioGen: C 1, A 2 and B 3 (both held 5), D 4, F 5. Sector and
        // category places follow that new order, not their old values: sector 2 meets A, B, D, F
        // and gives 1 to 4, category 2 meets A, D, F and gives 1 to 3, and B alone in category 3
        // and C alone in sector 3 each get 1.
        shared::Esito esito = prio().RiordinaTutte();
        QVERIFY2(esito.ok(), qPrintable(esito.errore()));
        QCOMPARE(stato(), QStringLiteral("A:2,1,1 B:3,2,1 C:1,1,1 D:4,3,2 F:5,4,3"));
        QCOMPARE(violazione(lavori()), QString());
        altroEnteIntatto();

        // One scope in the order a window lists it: D, A first, the unlisted B and F after them.
        esito = prio().rinumeraAmbito(AmbitoPriorita::Settore, 2, {m_ids["D"], m_ids["A"], 999999});
        QVERIFY2(esito.ok(), qPrintable(esito.errore()));
        // Sector 2 becomes D 1, A 2, B 3, F 4; 999999 names no work and is skipped, and no general
        // or category place changes.
        QCOMPARE(stato(), QStringLiteral("A:2,2,1 B:3,3,1 C:1,1,1 D:4,1,2 F:5,4,3"));
        QVERIFY(prio().rinumeraAmbito(AmbitoPriorita::Generale, 0, {}).ok()); // already in order
        QCOMPARE(stato(), QStringLiteral("A:2,2,1 B:3,3,1 C:1,1,1 D:4,1,2 F:5,4,3"));
        // Category 2 holds A, D and F: listing F alone puts it first, with A and D after it,
        // giving F 1, A 2, D 3.
        QVERIFY(prio().rinumeraAmbito(AmbitoPriorita::Categoria, 2, {m_ids["F"]}).ok());
        QCOMPARE(stato(), QStringLiteral("A:2,2,2 B:3,3,1 C:1,1,1 D:4,1,3 F:5,4,1"));
    }

    void emergencyRenumberingIsOneTransaction() {
        anno(QStringLiteral("A 2 2 5 9 9; B 2 3 5 1 7; C 3 11 2 0 0"));
        // PrioCat updates of C, the work in category 11, abort; whatever the renumbering has
        // already written goes back with it.
        QVERIFY(m_db->exec(
            QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE OF PrioCat ON Progetti "
                           "WHEN NEW.Id_SubSettore = 11 BEGIN SELECT RAISE(ABORT, 'bloccato'); END")));
        const shared::Esito esito = prio().RiordinaTutte();
        QVERIFY(!esito.ok());
        QVERIFY2(esito.errore().contains(QLatin1String("bloccato")), qPrintable(esito.errore()));
        // Every row keeps its input values, gaps and repeats included.
        QCOMPARE(stato(), QStringLiteral("A:5,9,9 B:5,1,7 C:2,0,0"));
    }

    void movesOnAListWithGaps() {
        // Works are passed by their place in the list; a move cannot run past its end.
        anno(QStringLiteral("A 2 2 1 1 1; B 2 2 2 2 2; C 2 2 2 3 3"));
        // B and C share PrioGen 2, with C listed after B at place 3, so the move only writes 3
        // into C's PrioGen and leaves every other work as it was.
        QVERIFY(prio().ModifyPrioGen(m_ids["C"], 3).fatto()); // already last: nothing to pass
        QCOMPARE(stato(), QStringLiteral("A:1,1,1 B:2,2,2 C:3,3,3"));
        anno(QStringLiteral("A 2 2 5 1 1; B 2 2 6 2 2; C 2 2 7 3 3"));
        // B gets PrioGen 1 with sector and category place 1, and A, the only work passed, takes
        // B's old 6,2,2; nothing holds 5.
        QVERIFY(prio().ModifyPrioGen(m_ids["B"], 1).fatto()); // 5 places up, only A before it
        QCOMPARE(stato(), QStringLiteral("A:6,2,2 B:1,1,1 C:7,3,3"));

        // A work without a general priority stands first in every list, and is numbered first.
        anno(QStringLiteral("A 2 2 1 1 1; B 2 2 2 2 2; C 2 2 3 3 3"));
        QVERIFY(m_db->exec(QStringLiteral("UPDATE Progetti SET PrioGen = NULL WHERE Id_Progetto = :id"),
                           {{"id", m_ids["C"]}}));
        // With C first for lacking a PrioGen, A stands at place 2, and moving it to 3 passes only
        // B. B takes A's 1,1,1, A gets 3 with B's old sector and category places 2,2, and C keeps
        // no PrioGen.
        QVERIFY(prio().ModifyPrioGen(m_ids["A"], 3).fatto()); // only B is after it
        QCOMPARE(stato(), QStringLiteral("A:3,2,2 B:1,1,1 C:,3,3"));
        // Renumbering counts C first: C gets 1,1,1, then B, then A.
        QVERIFY(prio().RiordinaTutte().ok());
        QCOMPARE(stato(), QStringLiteral("A:3,3,3 B:2,2,2 C:1,1,1"));
    }

    // Adds, moves and removals at random; after each step the three orders obey their rules, a move puts
    // the work where it was asked to go, and a sector or category move leaves every other work alone.
    void randomSequenceKeepsTheRules() {
        // No body-001 work at the start; the fixed seed makes the 400 steps the same on every run.
        anno(QString());
        QRandomGenerator rng(20260107);
        // The sector and category pairs that adds draw from; sectors 2, 3, 6 and 10 hold more than
        // one category, so the sector and category scopes differ.
        const QList<std::pair<int, int>> categorie = {{2, 2},  {2, 3},  {2, 8},  {3, 11},  {3, 16},
                                                      {4, 19}, {6, 33}, {6, 45}, {10, 74}, {10, 81}};
        Priorita p = prio();
        int mosse = 0;
        for (int step = 0; step < 400; ++step) {
            QList<Lavoro> prima = lavori();
            // Under three works only adds happen; otherwise draws 0 to 3 add (four in ten), 4 to 8
            // move and 9 removes.
            const int azione = prima.size() < 3 ? 0 : int(rng.bounded(10));
            QString cosa;
            if (azione < 4) {
                const auto [se, ca] = categorie[rng.bounded(int(categorie.size()))];
                const auto n = p.nuovo(se, ca);
                QVERIFY(n.ok());
                // nuovo writes nothing, so the row is inserted here with the places it returned.
                QVERIFY(m_db->exec(
                    QStringLiteral("INSERT INTO Progetti (Id_Ente, Id_Settore, Id_SubSettore, PrioGen, "
                                   "PrioSet, PrioCat) VALUES ('001', :s, :c, :g, :ps, :pc)"),
                    {{"s", se}, {"c", ca}, {"g", n->PrioGen}, {"ps", n->PrioSet}, {"pc", n->PrioCat}}));
                cosa = QStringLiteral("add");
            } else if (azione < 9) {
                const Lavoro w = prima[rng.bounded(int(prima.size()))];
                // One of the three scope values 0, 1, 2.
                const auto ambito = AmbitoPriorita(rng.bounded(3));
                const int n =
                    ambito == AmbitoPriorita::Generale
                        ? int(prima.size())
                        : int(std::count_if(prima.begin(), prima.end(), [&](const Lavoro& l) {
                              return ambito == AmbitoPriorita::Settore ? l.se == w.se : l.ca == w.ca;
                          }));
                // n is the size of the chosen scope; the target is drawn from 0 to n + 1 so that
                // both refused ends come up.
                const int t = int(rng.bounded(n + 2)); // 0 and n + 1 are refused
                const EsitoPriorita e = p.modifica(ambito, w.id, t);
                cosa = QStringLiteral("move %1 scope %2 to %3").arg(w.id).arg(int(ambito)).arg(t);
                // The scope's size is reported whatever the outcome.
                QCOMPARE(e.conteggio, n);
                if (t < 1 || t > n) {
                    QCOMPARE(e.stato, Stato::FuoriIntervallo);
                } else if (t == (ambito == AmbitoPriorita::Generale  ? w.g
                                 : ambito == AmbitoPriorita::Settore ? w.s
                                                                     : w.c)) {
                    QCOMPARE(e.stato, Stato::Uguale);
                } else {
                    QVERIFY2(e.fatto(), qPrintable(e.errore));
                    ++mosse;
                    const QList<Lavoro> dopo = lavori();
                    // The moved work must hold the target in the chosen scope; in a sector or
                    // category move, any work outside that sector or category must keep all three
                    // places from before.
                    for (const Lavoro& l : dopo) {
                        if (l.id == w.id)
                            QCOMPARE(ambito == AmbitoPriorita::Generale  ? l.g
                                     : ambito == AmbitoPriorita::Settore ? l.s
                                                                         : l.c,
                                     t);
                        const bool fuori = ambito == AmbitoPriorita::Settore     ? l.se != w.se
                                           : ambito == AmbitoPriorita::Categoria ? l.ca != w.ca
                                                                                 : false;
                        if (fuori) {
                            const auto was = std::find_if(prima.begin(), prima.end(),
                                                          [&](const Lavoro& x) { return x.id == l.id; });
                            QVERIFY(was->g == l.g && was->s == l.s && was->c == l.c);
                        }
                    }
                }
            } else {
                const Lavoro w = prima[rng.bounded(int(prima.size()))];
                QVERIFY(p.eliminaProgetto(w.id).fatto());
                cosa = QStringLiteral("remove %1").arg(w.id);
            }
            const QString v = violazione(lavori());
            QVERIFY2(v.isEmpty(), qPrintable(QStringLiteral("step %1 (%2): %3").arg(step).arg(cosa, v)));
        }
        // Enough moves must actually have been made, not merely refused.
        QVERIFY(mosse > 100);
        altroEnteIntatto();
    }
};

// No widgets here: QTEST_GUILESS_MAIN runs the tests under a QCoreApplication.
QTEST_GUILESS_MAIN(TestPriorita)
#include "tst_priorita.moc"
