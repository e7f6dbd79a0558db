/*
 * Checks tolvproject::duplicaArchivio, which builds the next year's archive from one year's
 * archive for a given body code. Each test works on throwaway year folders made by TempYears and
 * fills the source year, and sometimes an existing next year, through addWorks. It then runs the
 * copy and reads the result back through inspect. It also lists data/ to see that only the two
 * year folders remain. The cases cover how project rows are rolled forward, whole replacement of
 * an old next year, a cancelled copy, a next year locked by another connection, and recovery by
 * completaLavoriInterrotti after a copy stopped at each step of its swap.
 */
#include "data/connection.h"
#include "platform/paths.h"
#include "shared/lavoriinterrotti.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/workspace/duplica.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestDuplica : public QObject {
    Q_OBJECT

    struct Row {
        // Denominazione, which the checks use to find the row again in the copy.
        const char* name;
        // Tolv_Anno as stored in the source year.
        int anno;
        // Id_Ente; only rows matching the body passed to duplicaArchivio are expected to roll
        // forward.
        const char* ente;
    };

    // Inserts rows with CostoProgetto 90, commitments 1, 2, 3 and flag 'x', so a rolled row shows
    // itself by the cost moving into one commitment slot and the flag turning si or no. The year
    // must already exist through makeYear.
    void addWorks(int year, const QList<Row>& rows) {
        TempYears& y = *m_years;
        auto db = y.inspect(year);
        for (const Row& r : rows)
            QVERIFY(db->exec(
                QStringLiteral("INSERT INTO Progetti (Id_Ente, Denominazione, Tolv_Anno, CostoProgetto, "
                               "Impegno_Spesa_Anno1, Impegno_Spesa_Anno2, Impegno_Spesa_Anno3, "
                               "RealizazioneAnnoincorso) VALUES (:e, :n, :a, 90, 1, 2, 3, 'x')"),
                {{"e", r.ente}, {"n", r.name}, {"a", r.anno}}));
    }

    std::unique_ptr<TempYears> m_years;

private Q_SLOTS:
    // QtTest runs this before every test function, so each one starts from a new set of year
    // folders.
    void init() {
        failOnDataWarnings();
        m_years = std::make_unique<TempYears>();
    }

    // Expected 2017 state of each row inserted below. Rows of body 001 with year 2016 to 2018 move
    // up one year, and the slot at the new year's distance from 2017 takes the cost. For example,
    // b goes to 2018, so slot 2 becomes 90 and its flag no. A row landing on 2017 is flagged si.
    // Rows outside that window, or of body 002, keep their year, flag and commitments.
    void rollOfTheCopiedYear_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("anno");
        QTest::addColumn<QString>("annuale");
        QTest::addColumn<QList<double>>("impegni");
        QTest::newRow("first year") << "a" << 2017 << "si" << QList<double>{90, 2, 3};
        QTest::newRow("second year") << "b" << 2018 << "no" << QList<double>{1, 90, 3};
        QTest::newRow("third year") << "c" << 2019 << "no" << QList<double>{1, 2, 90};
        QTest::newRow("before") << "d" << 2015 << "x" << QList<double>{1, 2, 3};
        QTest::newRow("after") << "e" << 2020 << "x" << QList<double>{1, 2, 3};
        QTest::newRow("other body") << "f" << 2016 << "x" << QList<double>{1, 2, 3};
    }
    void rollOfTheCopiedYear() {
        m_years->makeYear(2016);
        addWorks(2016, {{"a", 2016, "001"},
                        {"b", 2017, "001"},
                        {"c", 2018, "001"},
                        {"d", 2015, "001"},
                        {"e", 2020, "001"},
                        {"f", 2016, "002"}});
        // A file under Testo, checked after the copy to show that the year's files come along with
        // the database.
        QDir().mkpath(m_years->yearFolder(2016) + QStringLiteral("/Testo"));
        QFile rel(m_years->yearFolder(2016) + QStringLiteral("/Testo/Rel139.RTF"));
        QVERIFY(rel.open(QIODevice::WriteOnly));
        rel.write("{\\rtf1 ciao}");
        rel.close();

        {
            const shared::Esito esito =
                tolvproject::duplicaArchivio(platform::Paths(m_years->root()), 2016, QStringLiteral("001"));
            // On failure the copy's own error text is printed.
            QVERIFY2(esito.ok(), qPrintable(esito.errore()));
        }
        QVERIFY(QFile::exists(m_years->yearFolder(2017) + QStringLiteral("/Testo/Rel139.RTF")));

        QFETCH(QString, name);
        QFETCH(int, anno);
        QFETCH(QString, annuale);
        QFETCH(QList<double>, impegni);
        auto db = m_years->inspect(2017);
        const QVariantMap k{{"n", name}};
        QCOMPARE(db->scalar("SELECT Tolv_Anno FROM Progetti WHERE Denominazione=:n", k).toInt(), anno);
        QCOMPARE(
            db->scalar("SELECT RealizazioneAnnoincorso FROM Progetti WHERE Denominazione=:n", k).toString(),
            annuale);
        QCOMPARE(db->scalar("SELECT Impegno_Spesa_Anno1 FROM Progetti WHERE Denominazione=:n", k).toDouble(),
                 impegni[0]);
        QCOMPARE(db->scalar("SELECT Impegno_Spesa_Anno2 FROM Progetti WHERE Denominazione=:n", k).toDouble(),
                 impegni[1]);
        QCOMPARE(db->scalar("SELECT Impegno_Spesa_Anno3 FROM Progetti WHERE Denominazione=:n", k).toDouble(),
                 impegni[2]);
        // The source year is untouched.
        QCOMPARE(
            m_years->inspect(2016)->scalar("SELECT Tolv_Anno FROM Progetti WHERE Denominazione='a'").toInt(),
            2016);
    }

    // An existing 2017 with its own row and an extra file must be swapped out whole, not merged:
    // afterwards it has one row, the stray file is gone, and no leftover folder sits beside the
    // two years.
    void theOldNextYearIsReplacedWhole() {
        m_years->makeYear(2016);
        m_years->makeYear(2017);
        addWorks(2016, {{"nuovo", 2016, "001"}});
        addWorks(2017, {{"vecchio", 2017, "001"}});
        QFile stray(m_years->yearFolder(2017) + QStringLiteral("/solo-nel-vecchio.txt"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();
        {
            const shared::Esito esito =
                tolvproject::duplicaArchivio(platform::Paths(m_years->root()), 2016, QStringLiteral("001"));
            QVERIFY2(esito.ok(), qPrintable(esito.errore()));
        }
        auto db = m_years->inspect(2017);
        QCOMPARE(db->scalar("SELECT COUNT(*) FROM Progetti").toInt(), 1);
        QCOMPARE(db->scalar("SELECT Denominazione FROM Progetti").toString(), QStringLiteral("nuovo"));
        QVERIFY(!QFile::exists(m_years->yearFolder(2017) + QStringLiteral("/solo-nel-vecchio.txt")));
        // Hidden is included so that a leftover dot-folder from the swap would also fail the
        // comparison.
        const QStringList left = QDir(m_years->root() + QStringLiteral("/data"))
                                     .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, QStringList({"2016", "2017"}));
    }

    // A progress callback that returns false cancels the copy. The error must be reported, and the
    // old 2017 row must still be readable afterwards.
    void aFailedCopyKeepsTheOldNextYear() {
        m_years->makeYear(2016);
        m_years->makeYear(2017);
        addWorks(2016, {{"nuovo", 2016, "001"}});
        addWorks(2017, {{"vecchio", 2017, "001"}});
        QDir().mkpath(m_years->yearFolder(2016) + QStringLiteral("/Testo"));
        QFile f(m_years->yearFolder(2016) + QStringLiteral("/Testo/Rel1.RTF"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The copy breaks off half-way (a full disk, a cancelled progress window...).
        const shared::Esito esito =
            tolvproject::duplicaArchivio(platform::Paths(m_years->root()), 2016, QStringLiteral("001"),
                                         [](int, int, const QString&) { return false; });
        QVERIFY(!esito.ok());
        QVERIFY(!esito.errore().isEmpty());
        QCOMPARE(m_years->inspect(2017)->scalar("SELECT Denominazione FROM Progetti").toString(),
                 QStringLiteral("vecchio"));
        const QStringList left = QDir(m_years->root() + QStringLiteral("/data"))
                                     .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, QStringList({"2016", "2017"}));
    }

    // Another program writing into the next year (inside its transaction) keeps it, whether it holds it
    // when the copy begins or takes it while the year is being copied: nothing is moved, the copy says why
    // ("in uso": refused at the swap itself in the second case), and that program's work reaches its file.
    void aNextYearInUseIsNotReplaced_data() {
        QTest::addColumn<bool>("duranteLaCopia");
        QTest::newRow("held when the copy begins") << false;
        QTest::newRow("taken while the year is copied") << true;
    }
    void aNextYearInUseIsNotReplaced() {
        QFETCH(bool, duranteLaCopia);
        m_years->makeYear(2016);
        m_years->makeYear(2017);
        addWorks(2016, {{"nuovo", 2016, "001"}});
        addWorks(2017, {{"vecchio", 2017, "001"}});
        std::shared_ptr<data::Connection> altro;
        // Opens 2017 on a second connection, takes an exclusive lock and writes under it; the lock
        // stays held while duplicaArchivio runs.
        const auto prendi = [&] {
            altro = m_years->inspect(2017);
            (void)altro->exec(QStringLiteral("BEGIN EXCLUSIVE")); // checked below, by what it wrote
            (void)altro->exec(QStringLiteral("UPDATE Progetti SET Denominazione = 'scritto da un altro'"));
        };
        // Without duranteLaCopia the lock is held before the copy starts. Otherwise the progress
        // callback takes it on its first call, while the year is being copied.
        if (!duranteLaCopia)
            prendi();
        const shared::Esito esito = tolvproject::duplicaArchivio(
            platform::Paths(m_years->root()), 2016, QStringLiteral("001"), [&](int, int, const QString&) {
                if (!altro)
                    prendi();
                return true;
            });
        // Confirms the lock was really taken in both cases, including the one where the progress
        // callback takes it.
        QVERIFY(altro);
        QCOMPARE(
            esito.errore(),
            QStringLiteral("L'archivio dell'anno 2017 è in uso da un altro programma: chiudilo e riprova"));
        // The other connection's transaction must still commit after the copy has given up, and
        // its change is then what 2017 holds.
        QVERIFY(altro->exec(QStringLiteral("COMMIT")));
        altro.reset();
        QCOMPARE(m_years->inspect(2017)->scalar("SELECT Denominazione FROM Progetti").toString(),
                 QStringLiteral("scritto da un altro"));
        const QStringList left = QDir(m_years->root() + QStringLiteral("/data"))
                                     .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, QStringList({"2016", "2017"}));
    }

    // A copy stopped between any two steps of its swap, as a kill or a power cut would stop it: the next
    // start gives data/2017 back, the old next year before it was moved and the rolled copy after, and
    // leaves nothing else in data/.
    void aCopyStoppedAtEachStepIsPutRightAtTheNextStart() {
        // ferma picks the step at which the step hook stops the swap. With 4 the hook is never
        // called with that number, so the copy completes, as the check on fermata confirms; the
        // hook therefore sees steps 1 to 3.
        const QStringList attesi{"vecchio", "nuovo", "nuovo", "nuovo"}; // stopped after step 1, 2, 3; done
        for (int ferma = 1; ferma <= attesi.size(); ++ferma) {
            // A fresh set of years for each round, since a finished or stopped copy has already
            // changed data/.
            m_years = std::make_unique<TempYears>();
            m_years->makeYear(2016);
            m_years->makeYear(2017);
            addWorks(2016, {{"nuovo", 2016, "001"}});
            addWorks(2017, {{"vecchio", 2017, "001"}});
            const platform::Paths paths(m_years->root());
            bool fermata = false;
            const shared::Esito esito =
                tolvproject::duplicaArchivio(paths, 2016, QStringLiteral("001"), {}, [&](int passo) {
                    fermata = passo == ferma;
                    return !fermata;
                });
            // A stop counts as a failure; only the round that is never stopped succeeds.
            QCOMPARE(esito.ok(), !fermata);
            QCOMPARE(fermata, ferma < attesi.size());
            // What the start of each program does first.
            QCOMPARE(shared::completaLavoriInterrotti(paths, m_years->root()).avvisi, QStringList());
            const QStringList left = QDir(m_years->root() + QStringLiteral("/data"))
                                         .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
            // Whatever the stopping point, recovery leaves exactly the two year folders.
            QCOMPARE(left, QStringList({"2016", "2017"}));
            // Trace: ferma 1 gives vecchio, so the old year is still in place; ferma 2 and 3 give
            // nuovo, so the swap is finished from where it stopped.
            QCOMPARE(m_years->inspect(2017)->scalar("SELECT Denominazione FROM Progetti").toString(),
                     attesi[ferma - 1]);
        }
    }
};

QTEST_GUILESS_MAIN(TestDuplica)
#include "tst_duplica.moc"
