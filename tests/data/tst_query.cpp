/*
 * Exercises data::Query, a named row set with parameters over a year's SQLite connection, in its
 * Live, Cached and ReadOnly modes, and data::QueryModel on top of it. Each slot gets a year of its
 * own with three works: two of body 001 and one of 002. progetti() builds the usual query over
 * body 001, ordered by PrioGen. The slots follow the cached edit buffer through apply, write,
 * confirm and cancel, including inside a caller's transaction, and the bookkeeping of parts and of
 * user or program values. They also cover how values are fitted to field types, the updatingRecord
 * signal through which boxes store or refuse typed text, filters over rows already read, misspelt
 * field names thrown as data::FieldError, and SQL faults that warn through expectSqlFault.
 */
#include "data/connection.h"
#include "data/query.h"
#include "data/querymodel.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"

#include <QSignalSpy>
#include <QTest>
#include <utility>

using data::Query;

namespace {

// The works' names of a query's visible rows, read three ways that must agree: by position, by walking
// forward and by walking back.
QString visibleNames(Query& q) {
    // The three readings must agree. When they do not, the result shows all three, so the failing
    // QCOMPARE reveals which walk went wrong.
    QStringList byPosition, forward, backward;
    for (int r = 0; r < q.rowCount(); ++r)
        byPosition.append(q.valueAt(r, u"Denominazione").toString());
    for (q.first(); !q.eof(); q.next())
        forward.append(q.asString(u"Denominazione"));
    // Walking back from last() to bof() and prepending gives the rows in forward order again,
    // ready to compare.
    for (q.last(); !q.bof(); q.prior())
        backward.prepend(q.asString(u"Denominazione"));
    if (forward != byPosition || backward != byPosition)
        return QStringLiteral("positions %1 / forward %2 / back %3")
            .arg(byPosition.join(u'|'), forward.join(u'|'), backward.join(u'|'));
    return byPosition.join(u'|');
}

} // namespace

class TestQuery : public QObject {
    Q_OBJECT

    TempYears m_years;
    // init() raises the year before it makes one, so the first slot uses 2001 and no slot sees
    // another's files.
    int m_year = 2000;
    std::shared_ptr<data::Connection> m_db;

    // QVERIFY inside a void helper only returns from the helper, so a failed insert still fails
    // the slot but lets its remaining lines run.
    void addWork(const QString& ente, const QString& name, int prio, double cost) {
        QVERIFY(
            m_db->exec(QStringLiteral("INSERT INTO Progetti (Id_Ente, Denominazione, PrioGen, CostoProgetto) "
                                      "VALUES (:e, :n, :p, :c)"),
                       {{"e", ente}, {"n", name}, {"p", prio}, {"c", cost}}));
    }
    QVariant stored(const QString& sql, const QVariantMap& params = {}) { return m_db->scalar(sql, params); }

    // Body 001 in general order, for the filters: name, annual list, sector, year (0 = null).
    void addFilterWorks() {
        // Gives the first work of init() the values of the annual list, sector 1 and the year
        // 2024, so it passes the filters along with the rows added below.
        QVERIFY(m_db->exec(QStringLiteral("UPDATE Progetti SET RealizazioneAnnoincorso='si', Id_Settore=1, "
                                          "Tolv_Anno=2024 WHERE Denominazione='Strada comunale'")));
        // "Scuola media" (priority 2) keeps nulls everywhere.
        const struct {
            const char* name;
            const char* annual;
            int sector;
            int year;
        } works[] = {{"Piazza", "no", 2, 2025},
                     {"Ponte", "si", 2, 2025},
                     {"Parco", "SI", 1, 2024},
                     {"Via dell'Orto", "no", 3, 2026}};
        // The new works continue the priorities after the two of init(): Piazza 3, Ponte 4, Parco
        // 5, Via dell'Orto 6.
        int prio = 3;
        for (const auto& w : works)
            QVERIFY(m_db->exec(
                QStringLiteral(
                    "INSERT INTO Progetti (Id_Ente, Denominazione, PrioGen, RealizazioneAnnoincorso, "
                    "Id_Settore, Tolv_Anno) VALUES ('001', :n, :p, :a, :s, :y)"),
                {{"n", w.name}, {"p", prio++}, {"a", w.annual}, {"s", w.sector}, {"y", w.year}}));
    }

    // The body's works, on the test's connection or on another one (another program).
    std::unique_ptr<Query> progetti(Query::Mode mode, std::shared_ptr<data::Connection> db = {}) {
        // The name "QrProgetti" is the one that field errors and filter errors quote.
        auto q = std::make_unique<Query>(QStringLiteral("QrProgetti"), mode);
        q->setSql(QStringLiteral(
            "Select * FROM Progetti WHERE Progetti.\"Id_Ente\"=:vId_Ente ORDER BY Progetti.\"PrioGen\""));
        // With no connection given, the query runs on the slot's own; a second inspect()
        // connection stands for another program.
        q->setConnection(db ? db : m_db);
        // Body 001 only, so the work of 002 is never among the rows, though the table-wide counts
        // include it.
        q->setParam(QStringLiteral("vId_Ente"), QStringLiteral("001"));
        return q;
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        ++m_year;
        m_years.makeYear(m_year);
        m_db = m_years.inspect(m_year);
        // Three rows in the table, two of them visible to progetti(): Strada comunale (priority 1,
        // cost 100) and Scuola media (priority 2, cost 250).
        addWork("001", "Strada comunale", 1, 100);
        addWork("001", "Scuola media", 2, 250);
        addWork("002", "Altro ente", 1, 10);
    }
    // Drops the connection before the next slot opens another year.
    void cleanup() { m_db.reset(); }

    // An edit of row 0, an appended row and the deletion of Scuola media stay in the cache. The
    // file keeps its three rows until applyUpdates(), which turns them into Strada rifatta, Altro
    // ente and Nuova piazza.
    void cachedEditsReachTheFileOnlyOnApply() {
        auto q = progetti(Query::Mode::Cached);
        QVERIFY2(q->open(), qPrintable(q->lastError()));
        QCOMPARE(q->rowCount(), 2);
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Strada rifatta")));
        QVERIFY(q->post());
        QVERIFY(q->append());
        QVERIFY(q->setValue(u"Id_Ente", QStringLiteral("001")));
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Nuova piazza")));
        QVERIFY(q->post());
        // The appended row was posted at index 2, so index 1 is still Scuola media, and that is
        // the row deleted.
        QVERIFY(q->moveTo(1));
        QVERIFY(q->deleteRow());
        QVERIFY(q->updatesPending());

        QCOMPARE(stored("SELECT Denominazione FROM Progetti WHERE PrioGen=1 AND Id_Ente='001'").toString(),
                 QStringLiteral("Strada comunale"));
        QCOMPARE(stored("SELECT COUNT(*) FROM Progetti").toInt(), 3);

        QVERIFY2(q->applyUpdates(), qPrintable(q->lastError()));
        QVERIFY(!q->updatesPending());
        QCOMPARE(stored("SELECT Denominazione FROM Progetti WHERE PrioGen=1 AND Id_Ente='001'").toString(),
                 QStringLiteral("Strada rifatta"));
        QCOMPARE(stored("SELECT COUNT(*) FROM Progetti WHERE Denominazione='Scuola media'").toInt(), 0);
        // The insert gives back its key, in the row and in lastInsertKey().
        const qlonglong key = q->lastInsertKey().toLongLong();
        QVERIFY(key > 0);
        QVERIFY(q->locate(u"Denominazione", QStringLiteral("Nuova piazza")));
        QCOMPARE(q->value(u"Id_Progetto").toLongLong(), key);
        QCOMPARE(stored("SELECT Denominazione FROM Progetti WHERE Id_Progetto=:k", {{"k", key}}).toString(),
                 QStringLiteral("Nuova piazza"));
    }

    // The trigger aborts only the insert of "guasto", after the update of row 0 has already run in
    // the same apply.
    void failedApplyRollsBackAndKeepsTheCache() {
        QVERIFY(m_db->exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON Progetti WHEN NEW.Denominazione = 'guasto' "
            "BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END")));
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QVERIFY(q->setValue(u"CostoProgetto", 999));
        QVERIFY(q->post());
        QVERIFY(q->append());
        QVERIFY(q->setValue(u"Id_Ente", QStringLiteral("001")));
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("guasto")));

        // The appended row is still in the edit buffer and goes out with the apply; the count of
        // one "guasto" row after the second apply shows it.
        QVERIFY(!q->applyUpdates());
        QVERIFY(q->lastError().contains(QStringLiteral("scrittura rifiutata")));
        // Nothing half-written: the update that ran before the failing insert was rolled back.
        QCOMPARE(stored("SELECT CostoProgetto FROM Progetti WHERE PrioGen=1 AND Id_Ente='001'").toDouble(),
                 100.0);
        QCOMPARE(stored("SELECT COUNT(*) FROM Progetti").toInt(), 3);
        // The cache still holds both edits, and the insert has no key yet.
        QVERIFY(q->updatesPending());
        QCOMPARE(q->rowCount(), 3);
        QVERIFY(q->valueAt(2, u"Id_Progetto").isNull());
        QCOMPARE(q->valueAt(0, u"CostoProgetto").toDouble(), 999.0);

        // With the trigger gone, the same untouched cache applies in full: the cost of 999 and the
        // new row.
        QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER refuse")));
        QVERIFY2(q->applyUpdates(), qPrintable(q->lastError()));
        QCOMPARE(stored("SELECT CostoProgetto FROM Progetti WHERE PrioGen=1 AND Id_Ente='001'").toDouble(),
                 999.0);
        QCOMPARE(stored("SELECT COUNT(*) FROM Progetti WHERE Denominazione='guasto'").toInt(), 1);
    }

    // A write that goes with another in the caller's transaction: rolled back there, the cache still
    // holds every edit and the new row has no key; committed, the cache is the table's.
    void writeUpdatesTakesEffectOnlyWithTheCallersCommit() {
        // Here the Transaction belongs to the caller. writeUpdates() only writes inside it, and
        // whether the rows stay depends on the caller's commit.
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QVERIFY(q->setValue(u"CostoProgetto", 999));
        QVERIFY(q->append());
        QVERIFY(q->setValue(u"Id_Ente", QStringLiteral("001")));
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Piazza")));
        {
            data::Transaction tx(*m_db);
            QVERIFY2(q->writeUpdates(), qPrintable(q->lastError()));
            QCOMPARE(stored("SELECT COUNT(*) FROM Progetti").toInt(), 4);
        } // the caller's other write failed: rolled back
        QCOMPARE(stored("SELECT COUNT(*) FROM Progetti").toInt(), 3);
        QVERIFY(q->updatesPending());
        // After the rollback, row 0 is still marked Modified and the new row still has no key, so
        // a second write repeats both.
        QCOMPARE(q->rowChange(0), Query::RowChange::Modified);
        QVERIFY(q->valueAt(2, u"Id_Progetto").isNull());

        data::Transaction tx(*m_db);
        QVERIFY2(q->writeUpdates(), qPrintable(q->lastError()));
        QVERIFY(tx.commit());
        // confirmUpdates() comes only after a successful commit. It marks the cache as written and
        // fills in the key that the insert received.
        q->confirmUpdates();
        QVERIFY(!q->updatesPending());
        QCOMPARE(q->valueAt(2, u"Id_Progetto").toLongLong(),
                 stored("SELECT Id_Progetto FROM Progetti WHERE Denominazione = 'Piazza'").toLongLong());
        QCOMPARE(stored("SELECT CostoProgetto FROM Progetti WHERE PrioGen=1 AND Id_Ente='001'").toDouble(),
                 999.0);
    }

    // Two connections on the same year each edit different columns of row 0. b applies first and a
    // second, and both sets of values survive. So a's apply writes only the column it changed:
    // writing the whole row would have put back b's old GeoX and GeoY.
    void twoProgramsEditingOtherColumnsBothSurvive() {
        auto a = progetti(Query::Mode::Cached, m_years.inspect(m_year));
        auto b = progetti(Query::Mode::Cached, m_years.inspect(m_year));
        QVERIFY(a->open());
        QVERIFY(b->open());
        QVERIFY(a->connection() != b->connection());
        QVERIFY(a->setValue(u"Denominazione", QStringLiteral("Nome da A")));
        QVERIFY(b->setValue(u"GeoX", 120));
        QVERIFY(b->setValue(u"GeoY", 80));
        QVERIFY(b->applyUpdates());
        QVERIFY(a->applyUpdates());
        QVERIFY(b->refresh());
        QCOMPARE(b->asString(u"Denominazione"), QStringLiteral("Nome da A"));
        QCOMPARE(b->asInt(u"GeoX"), 120);
        QCOMPARE(b->asInt(u"GeoY"), 80);
    }

    // Removing the row with the highest key and inserting again must still give a larger key, so a
    // key once given is never handed out again.
    void keysAreNeverReused() {
        auto q = progetti(Query::Mode::Live);
        QVERIFY(q->open());
        QVERIFY(q->append());
        QVERIFY(q->setValue(u"Id_Ente", QStringLiteral("001")));
        QVERIFY(q->post());
        const qlonglong first = q->lastInsertKey().toLongLong();
        QCOMPARE(stored("SELECT MAX(Id_Progetto) FROM Progetti").toLongLong(), first);
        QVERIFY(q->deleteRow()); // the highest key goes
        QVERIFY(q->append());
        QVERIFY(q->setValue(u"Id_Ente", QStringLiteral("001")));
        QVERIFY(q->post());
        QVERIFY(q->lastInsertKey().toLongLong() > first);
    }

    // The row vanishes under a Live query. The post then fails with an error and the query stays
    // in Edit, so the typed value is not lost.
    void liveUpdateOfARowDeletedElsewhereIsAnError() {
        auto q = progetti(Query::Mode::Live);
        QVERIFY(q->open());
        QVERIFY(m_db->exec(QStringLiteral("DELETE FROM Progetti WHERE PrioGen=1")));
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("x")));
        QVERIFY(!q->post());
        QVERIFY(!q->lastError().isEmpty());
        QCOMPARE(q->state(), Query::State::Edit); // the user's edit is still there
    }

    // Id_Ente holds three characters, so "00123" becomes "001". Money takes a decimal comma and
    // keeps four decimals: 1.234567 gives 1.2346. It refuses 1e20 but takes 99999999999.9999, the
    // top of its range. Text for an integer column is trimmed, and words are refused.
    void valuesFitTheirFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("text cut to width") << "Id_Ente" << QVariant("00123") << QVariant("001") << true;
        QTest::newRow("empty text is null") << "Zona" << QVariant("") << QVariant() << true;
        QTest::newRow("integer from text") << "PrioGen" << QVariant(" 7 ") << QVariant(7LL) << true;
        QTest::newRow("integer refuses words") << "PrioGen" << QVariant("sette") << QVariant() << false;
        QTest::newRow("money with comma") << "SpesaStato" << QVariant("12,5") << QVariant(12.5) << true;
        QTest::newRow("money keeps 4 decimals")
            << "SpesaStato" << QVariant(1.234567) << QVariant(1.2346) << true;
        // Cut before a character that would not fit whole, never between the halves of a pair.
        QTest::newRow("text cut before a pair")
            << "Id_Ente" << QVariant(QStringLiteral("00😀")) << QVariant("00") << true;
        QTest::newRow("money beyond what it holds") << "SpesaStato" << QVariant(1e20) << QVariant() << false;
        QTest::newRow("money at the top of the range")
            << "SpesaStato" << QVariant(99999999999.9999) << QVariant(99999999999.9999) << true;
    }
    void valuesFitTheirFields() {
        QFETCH(QString, field);
        QFETCH(QVariant, input);
        QFETCH(QVariant, expected);
        QFETCH(bool, accepted);
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        // setValue() reports whether the value fitted. A refused value leaves nothing to compare,
        // so only accepted ones are read back.
        QCOMPARE(q->setValue(field, input), accepted);
        if (accepted) {
            QCOMPARE(q->value(field).isNull(), expected.isNull());
            if (!expected.isNull())
                QCOMPARE(q->value(field).toString(), expected.toString());
        }
    }

    // Before a row is left or written, the query asks its boxes for what they hold and not stored yet:
    // what they store then goes with that row. A box storing into an empty query starts its row without
    // being asked again.
    void boxesAreAskedBeforeARowIsLeftOrWritten() {
        // The handler stands for a box: when asked, it stores its typed text once, and
        // std::exchange empties it so a second question stores nothing.
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QString typed = QStringLiteral("Nord");
        int asked = 0;
        connect(q.get(), &Query::updatingRecord, this, [&] {
            ++asked;
            if (!typed.isEmpty())
                QVERIFY(q->setValue(u"Zona", std::exchange(typed, QString())));
        });
        // Leaving row 0 asks the box first, so "Nord" lands on row 0 and not on row 1.
        q->next();
        QCOMPARE(q->valueAt(0, u"Zona").toString(), QStringLiteral("Nord"));
        typed = QStringLiteral("Sud");
        // At apply time row 1 is current, so "Sud" is asked for and stored there before anything
        // is written.
        QVERIFY(q->applyUpdates());
        QCOMPARE(stored("SELECT group_concat(Zona, ',') FROM (SELECT Zona FROM Progetti WHERE Id_Ente='001' "
                        "ORDER BY PrioGen)")
                     .toString(),
                 QStringLiteral("Nord,Sud"));

        // With no rows left, setValue() starts a new row by itself without asking the box (asked
        // stays 0). The post then asks once and takes "Est".
        QVERIFY(m_db->exec(QStringLiteral("DELETE FROM Progetti")));
        QVERIFY(q->refresh());
        asked = 0;
        typed = QStringLiteral("Est");
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Nuova")));
        QCOMPARE(asked, 0);
        QCOMPARE(q->rowCount(), 1);
        QVERIFY(q->post());
        QCOMPARE(asked, 1);
        QCOMPARE(q->asString(u"Zona"), QStringLiteral("Est"));
    }

    // A box that refuses what was typed in it stops the write or the move that asked: the reason is the
    // query's error, the row stays where it is, and nothing is written until the box takes its text.
    void aBoxRefusalStopsTheWriteAndTheMove() {
        // While rifiuto holds text, the handler refuses whatever the query asks for. Once it is
        // cleared, the handler stores the corrected name instead.
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QString rifiuto = QStringLiteral("'2O' non è un valore valido per il campo Zona");
        connect(q.get(), &Query::updatingRecord, this, [&] {
            if (rifiuto.isEmpty()) {
                QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Scuola")));
                return;
            }
            QVERIFY(q->refuseTyped(rifiuto));
            QVERIFY(!q->refuseTyped(QStringLiteral("un altro"))); // the first refusal is the one told
        });
        const QString prima = stored("SELECT group_concat(Denominazione) FROM Progetti").toString();
        // updateRecord() asks the boxes and fails on the refusal. lastError() then carries the
        // box's text word for word.
        QVERIFY(!q->updateRecord());
        QCOMPARE(q->lastError(), rifiuto);
        // next() is stopped the same way and leaves the position at 0, which the recNo() checks
        // after moveTo() and locate() also confirm.
        q->next();
        QVERIFY(!q->moveTo(1));
        QCOMPARE(q->recNo(), 0);
        QVERIFY(!q->locate(u"Denominazione", QStringLiteral("Scuola media")));
        QCOMPARE(q->recNo(), 0);
        // Entering Edit asks no box and succeeds; every write path after it fails on the same
        // refusal.
        QVERIFY(q->edit());
        QVERIFY(!q->post());
        QVERIFY(!q->applyUpdates());
        QVERIFY(!data::writeRecord(*q));
        QCOMPARE(q->lastError(), rifiuto);
        // The table is exactly as before the first refusal.
        QCOMPARE(stored("SELECT group_concat(Denominazione) FROM Progetti").toString(), prima);
        QVERIFY(!q->refuseTyped(rifiuto)); // not asked: nothing to refuse

        rifiuto.clear(); // corrected
        // The handler now stores "Scuola" on row 0, and the apply writes it.
        QVERIFY(q->applyUpdates());
        QCOMPARE(stored("SELECT COUNT(*) FROM Progetti WHERE Denominazione = 'Scuola'").toInt(), 1);
    }

    // A date typed as dd/MM/yyyy is stored as ISO text ("2025-12-31"). It reads back as a QDate
    // and shows again in the typed form.
    void datesAreStoredAsIsoText() {
        Query ente(QStringLiteral("QrEnte"), Query::Mode::Live);
        ente.setSql(QStringLiteral("Select * FROM Ente"));
        ente.setConnection(m_db);
        QVERIFY(ente.open());
        QVERIFY(ente.append());
        QVERIFY(ente.setValue(u"ID_Ente", QStringLiteral("001")));
        QVERIFY(ente.setValue(u"Data_Approvazione", QStringLiteral("31/12/2025")));
        QVERIFY(ente.post());
        QCOMPARE(stored("SELECT Data_Approvazione FROM Ente").toString(), QStringLiteral("2025-12-31"));
        QVERIFY(ente.refresh());
        QCOMPARE(ente.asDate(u"Data_Approvazione"), QDate(2025, 12, 31));
        QCOMPARE(ente.asString(u"Data_Approvazione"), QStringLiteral("31/12/2025"));
    }

    // Values match with case by default, and a failed locate leaves the position where it was. The
    // third argument ignores case, and field names match in any case either way.
    void locateWithAndWithoutCase() {
        auto q = progetti(Query::Mode::ReadOnly);
        QVERIFY(q->open());
        QVERIFY(!q->locate(u"Denominazione", QStringLiteral("SCUOLA MEDIA")));
        QCOMPARE(q->recNo(), 0);
        QVERIFY(q->locate(u"denominazione", QStringLiteral("SCUOLA MEDIA"), true));
        QCOMPARE(q->recNo(), 1);
        QVERIFY(q->locate(u"PrioGen", 1));
        QCOMPARE(q->recNo(), 0);
    }

    // A SUM has no row of a table behind it, so the query is not updatable even in Cached mode.
    // The sum covers every body: 100 + 250 + 10 = 360.
    void readOnlyAndAggregateQueriesRefuseEdits() {
        Query sums(QStringLiteral("QrSomma"), Query::Mode::Cached);
        sums.setSql(QStringLiteral("SELECT SUM(CostoProgetto) AS \"SUM OF CostoProgetto\" FROM Progetti"));
        sums.setConnection(m_db);
        QVERIFY(sums.open());
        QVERIFY(!sums.updatable());
        QVERIFY(!sums.setValue(u"SUM OF CostoProgetto", 1));
        QCOMPARE(sums.asDouble(u"SUM OF CostoProgetto"), 360.0);
    }

    // SELECT * over three tables repeats column names. Each repeat takes a suffix in the order of
    // the FROM list: Denominazione from Settori, Denominazione_1 from SubSettori and
    // Denominazione_2 from Progetti.
    void joinedColumnsAreNumberedAsTheReportsExpect() {
        QVERIFY(m_db->exec(QStringLiteral("UPDATE Progetti SET Id_Settore=2, Id_SubSettore=2")));
        QVERIFY(m_db->exec(QStringLiteral("INSERT OR REPLACE INTO SubSettori (Id_subSettore, Id_settore, "
                                          "Denominazione) VALUES (2, 2, 'Opere di bonifica')")));
        Query q(QStringLiteral("QPrnProgetti"));
        q.setSql(QStringLiteral(
            "SELECT * FROM Settori, SubSettori, Progetti WHERE Settori.\"Id_Settore\"="
            "SubSettori.\"Id_Settore\" and SubSettori.\"Id_SubSettore\"=Progetti.\"Id_SubSettore\" "
            "AND Progetti.\"Id_Ente\"=:vId_Ente ORDER BY Progetti.\"PrioGen\""));
        q.setConnection(m_db);
        q.setParam(QStringLiteral("vId_Ente"), QStringLiteral("001"));
        QVERIFY2(q.open(), qPrintable(q.lastError()));
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(q.asString(u"Denominazione"), QStringLiteral("Agricoltura"));
        QCOMPARE(q.asString(u"Denominazione_1"), QStringLiteral("Opere di bonifica"));
        QCOMPARE(q.asString(u"Denominazione_2"), QStringLiteral("Strada comunale"));
        QVERIFY(q.fieldIndex(u"Id_Settore_2") >= 0);
        // The field keeps the Money type of Progetti.CostoProgetto through the join.
        QCOMPARE(q.field(q.fieldIndex(u"CostoProgetto")).def.type, data::FieldType::Money);
    }

    // rowChange() reports what an apply would do with a row, even while the change is only in the
    // edit buffer.
    void rowChangeTellsWhatAnApplyWouldWrite() {
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QVERIFY(q->edit());
        QCOMPARE(q->rowChange(0), Query::RowChange::None); // editing without a change
        QVERIFY(q->setValue(u"CostoProgetto", 120));
        QCOMPARE(q->rowChange(0), Query::RowChange::Modified); // still in the edit buffer
        QVERIFY(q->append());
        QCOMPARE(q->rowChange(2), Query::RowChange::Inserted);
        QCOMPARE(q->rowChange(1), Query::RowChange::None);
        // Leaving the new row posts it to the cache, where it stays Inserted until the apply.
        QVERIFY(q->moveTo(1)); // the new row is posted to the cache
        QCOMPARE(q->rowChange(2), Query::RowChange::Inserted);
        QVERIFY(q->applyUpdates());
        for (int r = 0; r < q->rowCount(); ++r)
            QCOMPARE(q->rowChange(r), Query::RowChange::None);
    }

    // Cancelling undoes the posted edit and the deletion, and drops the appended row, so the two
    // rows are back as they were read.
    void cancelUpdatesRestoresTheRows() {
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("cambiato")));
        QVERIFY(q->post());
        q->last();
        QVERIFY(q->deleteRow());
        QVERIFY(q->append());
        QVERIFY(q->post());
        q->cancelUpdates();
        QVERIFY(!q->updatesPending());
        QCOMPARE(q->rowCount(), 2);
        QCOMPARE(q->valueAt(0, u"Denominazione").toString(), QStringLiteral("Strada comunale"));
        QCOMPARE(q->valueAt(1, u"Denominazione").toString(), QStringLiteral("Scuola media"));
    }

    // Two windows on one list: the budget's part and the list's own (part 0). Each write or drop takes
    // only its own part's changes, the other part's stay in the cache as they were, and a value set by
    // both belongs to the last that set it.
    void eachPartWritesAndDropsOnlyItsOwn_data() {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<QString>("memorizzato");
        QTest::addColumn<QString>("inCache");
        QTest::addColumn<bool>("restaBilancio");
        QTest::addColumn<bool>("restaElenco");
        const QString prima = QStringLiteral("Strada comunale:100|Scuola media:250");
        const QString tutto = QStringLiteral("Strada nuova:120|Scuola nuova:300|Piazza:-");
        QTest::newRow("budget writes") << "apply budget"
                                       << "Strada comunale:120|Scuola media:300" << tutto << false << true;
        QTest::newRow("list writes") << "apply list"
                                     << "Strada nuova:100|Scuola nuova:250|Piazza:-" << tutto << true
                                     << false;
        QTest::newRow("budget drops")
            << "cancel budget" << prima << "Strada nuova:100|Scuola nuova:250|Piazza:-" << false << true;
        QTest::newRow("list drops") << "cancel list" << prima << "Strada comunale:120|Scuola media:300"
                                    << true << false;
    }
    void eachPartWritesAndDropsOnlyItsOwn() {
        QFETCH(QString, azione);
        QFETCH(QString, memorizzato);
        QFETCH(QString, inCache);
        QFETCH(bool, restaBilancio);
        QFETCH(bool, restaElenco);
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        // A new part is never 0, the list's own part, and two calls never give the same id.
        const Query::Part bilancio = Query::newPart();
        QVERIFY(bilancio != 0 && bilancio != Query::newPart());
        auto elenco = [](Query& q) {
            QStringList righe;
            for (int r = 0; r < q.rowCount(); ++r)
                righe << q.valueAt(r, u"Denominazione").toString() + u':' +
                             (q.valueAt(r, u"CostoProgetto").isNull()
                                  ? QStringLiteral("-")
                                  : QString::number(q.valueAt(r, u"CostoProgetto").toDouble()));
            return righe.join(u'|');
        };
        QVERIFY(q->moveTo(1));
        {
            // While parte is alive, every setValue() is counted for the budget's part.
            const Query::PartScope parte(*q, bilancio);
            QVERIFY(q->setValue(u"CostoProgetto", 300));
            QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Scuola B")));
        }
        // The budget also set this name, but the list sets it last, so it becomes the list's, and
        // the budget keeps only its cost on row 1.
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Scuola nuova"))); // now the list's
        QVERIFY(q->append() && q->setValue(u"Id_Ente", QStringLiteral("001")) &&
                q->setValue(u"Denominazione", QStringLiteral("Piazza")) && q->setValue(u"PrioGen", 3));
        q->first();
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Strada nuova")));
        {
            const Query::PartScope parte(*q, bilancio);
            QVERIFY(q->setValue(u"CostoProgetto", 120)); // left in the edit buffer
        }
        // Row 0 has only the budget's cost and row 1 only the list's name. The new row 2 belongs
        // to the list alone, so the budget's changed rows are 0 and 1 and the list's are 0, 1 and
        // 2.
        QCOMPARE(q->changedFields(0, bilancio), QStringList{QStringLiteral("CostoProgetto")});
        QCOMPARE(q->changedFields(1, 0), QStringList{QStringLiteral("Denominazione")});
        QCOMPARE(q->rowChange(2, bilancio), Query::RowChange::None);
        QCOMPARE(q->changedRows(bilancio), (QList<int>{0, 1}));
        QCOMPARE(q->changedRows(0), (QList<int>{0, 1, 2}));

        const Query::Part parte = azione.endsWith(u"budget") ? bilancio : 0;
        if (azione.startsWith(u"apply"))
            QVERIFY2(q->applyUpdates(parte), qPrintable(q->lastError()));
        else
            q->cancelUpdates(parte);
        // IFNULL over a real column prints 120 as "120.0", so ".0" is removed before the
        // comparison.
        QCOMPARE(stored("SELECT GROUP_CONCAT(Denominazione || ':' || IFNULL(CostoProgetto, '-'), '|') FROM "
                        "(SELECT * FROM Progetti WHERE Id_Ente = '001' ORDER BY PrioGen)")
                     .toString()
                     .replace(QStringLiteral(".0"), QString()),
                 memorizzato);
        QCOMPARE(elenco(*q), inCache);
        QCOMPARE(q->updatesPending(bilancio), restaBilancio);
        QCOMPARE(q->updatesPending(0), restaElenco);
        QCOMPARE(q->updatesPending(), restaBilancio || restaElenco);

        // What the other part keeps is written whole by its own write.
        QVERIFY2(q->applyUpdates(), qPrintable(q->lastError()));
        QVERIFY(!q->updatesPending());
        QCOMPARE(stored("SELECT GROUP_CONCAT(Denominazione || ':' || IFNULL(CostoProgetto, '-'), '|') FROM "
                        "(SELECT * FROM Progetti WHERE Id_Ente = '001' ORDER BY PrioGen)")
                     .toString()
                     .replace(QStringLiteral(".0"), QString()),
                 inCache);
    }

    // Values the program sets are not the user's; a value the user changed stays his when the program
    // sets it again, and a default the user then changes becomes his.
    void whatTheUserChangedIsToldFromWhatTheProgramSet() {
        // SpesaProprio is set by the user, then set again by the program. CostoProgetto is set
        // only by the program, and Zona by the program and then by the user.
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QVERIFY(q->setValue(u"SpesaProprio", 1.5));
        {
            const Query::ProgramScope programma(*q);
            QVERIFY(q->setValue(u"SpesaProprio", 1));
            QVERIFY(q->setValue(u"CostoProgetto", 1));
            QVERIFY(q->setValue(u"Zona", QStringLiteral("Centro")));
        }
        QVERIFY(q->setValue(u"Zona", QStringLiteral("Borgo")));
        QVERIFY(q->post());
        // All three count as changed, whoever set them; only setByUser() tells them apart.
        QCOMPARE(q->changedFields(0), (QStringList{"SpesaProprio", "CostoProgetto", "Zona"}));
        QVERIFY(q->setByUser(0, u"SpesaProprio"));
        QVERIFY(!q->setByUser(0, u"CostoProgetto"));
        QVERIFY(q->setByUser(0, u"Zona"));
        QVERIFY(q->applyUpdates());
        {
            const Query::ProgramScope programma(*q);
            // Once the user's value has been written, the program's new value no longer counts as
            // the user's.
            QVERIFY(q->setValue(u"SpesaProprio", 2)); // the program's, once the user's was written
        }
        QVERIFY(!q->setByUser(0, u"SpesaProprio"));
    }

    // The calculated text is cut to its width of 5: "2abcdef" becomes "2abcd". It is worked out
    // again from the row after PrioGen becomes 21, giving "42abc", and it cannot be set.
    void calculatedFieldsFollowTheRow() {
        auto q = progetti(Query::Mode::Cached);
        q->addCalculatedField(
            QStringLiteral("vDoppio"), data::FieldType::Text, 5,
            [](const data::RecordView& r) { return QString::number(r.asInt(u"PrioGen") * 2) + "abcdef"; });
        QVERIFY(q->open());
        QCOMPARE(q->asString(u"vDoppio"), QStringLiteral("2abcd"));
        QVERIFY(q->setValue(u"PrioGen", 21));
        QCOMPARE(q->asString(u"vDoppio"), QStringLiteral("42abc"));
        QVERIFY(!q->setValue(u"vDoppio", QStringLiteral("x")));
    }

    // The model shows the query live. setData() on row 1 moves the query's current row there, an
    // append adds a model row, and cancel() takes it away again.
    void modelShowsTheQuery() {
        auto q = progetti(Query::Mode::Cached);
        data::QueryModel model(q.get());
        model.setColumns({{QStringLiteral("Denominazione"), QStringLiteral("Progetti"), {}, true}});
        QVERIFY(q->open());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Progetti"));
        QVERIFY(model.setData(model.index(1, 0), QStringLiteral("Scuola elementare")));
        QCOMPARE(q->recNo(), 1);
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("Scuola elementare"));
        QVERIFY(q->append());
        QCOMPARE(model.rowCount(), 3);
        q->cancel();
        QCOMPARE(model.rowCount(), 2);
    }

    // A condition is name = value terms joined by AND. Names match in any case and spacing, text
    // matches with its case ('SI' finds only Parco), 2024.0 equals the integer 2024, and a doubled
    // quote stands for one quote.
    void filterHidesTheRowsThatDoNotPass_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("visible");
        const QString all = QStringLiteral("Strada comunale|Scuola media|Piazza|Ponte|Parco|Via dell'Orto");
        QTest::newRow("none") << "" << all;
        QTest::newRow("annual list") << "RealizazioneAnnoincorso='si'"
                                     << "Strada comunale|Ponte";
        QTest::newRow("name any case, blanks") << "  realizazioneANNOincorso =  'si' "
                                               << "Strada comunale|Ponte";
        QTest::newRow("text exact case") << "RealizazioneAnnoincorso='SI'"
                                         << "Parco";
        QTest::newRow("sector") << "id_Settore=2"
                                << "Piazza|Ponte";
        QTest::newRow("year") << "Tolv_Anno = 2024"
                              << "Strada comunale|Parco";
        QTest::newRow("number as number") << "Tolv_Anno=2024.0"
                                          << "Strada comunale|Parco";
        QTest::newRow("two terms") << "Id_Settore=2 and RealizazioneAnnoincorso='si'"
                                   << "Ponte";
        QTest::newRow("quote in text") << "Denominazione='Via dell''Orto'"
                                       << "Via dell'Orto";
        QTest::newRow("nothing passes") << "id_Settore=9"
                                        << "";
    }
    void filterHidesTheRowsThatDoNotPass() {
        QFETCH(QString, condition);
        QFETCH(QString, visible);
        addFilterWorks();
        auto q = progetti(Query::Mode::ReadOnly);
        data::QueryModel model(q.get());
        model.setColumns({{QStringLiteral("Denominazione"), QStringLiteral("Progetti"), {}, false}});
        QVERIFY(q->open());
        const QStringList everyName = visibleNames(*q).split(u'|');
        // setFilter() resets the query once, however many rows it hides or shows.
        QSignalSpy resets(q.get(), &Query::reset);
        QVERIFY2(q->setFilter(condition), qPrintable(q->lastError()));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(q->filter(), condition);

        const QStringList expected = visible.isEmpty() ? QStringList() : visible.split(u'|');
        QCOMPARE(visibleNames(*q), visible);
        QCOMPARE(q->rowCount(), expected.size());
        QCOMPARE(q->isEmpty(), expected.isEmpty());
        QCOMPARE(model.rowCount(), expected.size());
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(model.data(model.index(r, 0)).toString(), expected[r]);
        // locate finds the visible rows at their visible positions and never a hidden one.
        q->first();
        // Every name read before the filter is looked up in turn: a visible one is found at its
        // visible position, and a hidden one fails and leaves the position unchanged.
        for (const QString& name : everyName) {
            const int at = expected.indexOf(name);
            const int before = q->recNo();
            QCOMPARE(q->locate(u"Denominazione", name), at >= 0);
            QCOMPARE(q->recNo(), at >= 0 ? at : before);
        }
        // When nothing passes, the position is -1 with both eof() and bof() true, and reading a
        // known field gives an invalid value.
        if (expected.isEmpty()) {
            QCOMPARE(q->recNo(), -1);
            QVERIFY(q->eof() && q->bof());
            QVERIFY(!q->value(u"Denominazione").isValid());
        }
    }

    // Each row is a condition that cannot be read and a part of the error it must give; no
    // condition reaches the data.
    void unreadableFilterIsRefusedAndTheOldOneStays_data() {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown field") << "Zonx='a'"
                                       << "QrProgetti: il campo Zonx non esiste";
        QTest::newRow("no equals") << "Zona 'a'"
                                   << "manca '=' dopo Zona";
        QTest::newRow("open text") << "Zona='abc"
                                   << "testo non chiuso";
        QTest::newRow("OR") << "Zona='a' OR Zona='b'"
                            << "atteso AND";
        QTest::newRow("no value") << "Zona="
                                  << "manca il valore di Zona";
        QTest::newRow("no name") << "=3"
                                 << "manca il nome";
        QTest::newRow("AND without term") << "Tolv_Anno=1 AND"
                                          << "manca il nome";
    }
    void unreadableFilterIsRefusedAndTheOldOneStays() {
        QFETCH(QString, condition);
        QFETCH(QString, reason);
        auto q = progetti(Query::Mode::ReadOnly);
        QVERIFY(q->open());
        QVERIFY(q->setFilter(QStringLiteral("PrioGen=2")));
        // The refused condition leaves "PrioGen=2" in force, still showing only Scuola media.
        QVERIFY(!q->setFilter(condition));
        QVERIFY2(q->lastError().contains(reason), qPrintable(q->lastError()));
        QCOMPARE(q->filter(), QStringLiteral("PrioGen=2"));
        QCOMPARE(visibleNames(*q), QStringLiteral("Scuola media"));
    }

    // The filter belongs to the query, not to one opening: it waits while the query is closed,
    // lasts through refresh(), new SQL, close and open, and goes only when it is set to empty.
    void filterLastsUntilRemoved() {
        addFilterWorks();
        auto q = progetti(Query::Mode::Cached);
        // Set on a closed query, it applies when the query opens.
        QVERIFY(q->setFilter(QStringLiteral("RealizazioneAnnoincorso='si'")));
        QVERIFY(q->open());
        QCOMPARE(visibleNames(*q), QStringLiteral("Strada comunale|Ponte"));
        q->last();
        QVERIFY(q->refresh());
        QCOMPARE(q->asString(u"Denominazione"), QStringLiteral("Ponte")); // back on the same row
        QCOMPARE(visibleNames(*q), QStringLiteral("Strada comunale|Ponte"));
        // Another text and another body: the filter still holds.
        q->setSql(QStringLiteral("SELECT * FROM Progetti ORDER BY PrioGen DESC"));
        QVERIFY(m_db->exec(
            QStringLiteral("UPDATE Progetti SET RealizazioneAnnoincorso='si' WHERE Id_Ente='002'")));
        QVERIFY(q->open());
        // Ordered by PrioGen DESC over every body, the rows that pass are Ponte (4) and the two
        // works of priority 1.
        QCOMPARE(visibleNames(*q), QStringLiteral("Ponte|Strada comunale|Altro ente"));

        QSignalSpy resets(q.get(), &Query::reset);
        QVERIFY(q->setFilter(QString()));
        QCOMPARE(resets.size(), 1);
        // Unfiltered, the table's seven works show: the two of init() for 001, the one of 002 and
        // the four added.
        QCOMPARE(q->rowCount(), 7);
        q->close();
        QVERIFY(q->open());
        QCOMPARE(q->rowCount(), 7);

        // A filter over a field the new text lacks: the open fails and says which.
        QVERIFY(q->setFilter(QStringLiteral("Tolv_Anno=2024")));
        // The new SQL has no Tolv_Anno, so the filter that is kept cannot be applied and the open
        // fails.
        q->setSql(QStringLiteral("SELECT Id_Progetto, Denominazione FROM Progetti"));
        QVERIFY(!q->open());
        QCOMPARE(q->lastError(), QStringLiteral("QrProgetti: il campo Tolv_Anno non esiste"));
    }

    // The visible rows are Strada comunale and Ponte; the edits here also touch rows the filter
    // hides.
    void editsUnderAFilter() {
        addFilterWorks();
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QVERIFY(q->setFilter(QStringLiteral("RealizazioneAnnoincorso='si'")));
        QSignalSpy removed(q.get(), &Query::rowRemoved);

        // A posted row that no longer passes leaves; next() lands on the row that followed it.
        q->first();
        QVERIFY(q->setValue(u"RealizazioneAnnoincorso", QStringLiteral("no")));
        QCOMPARE(q->rowCount(), 2); // still there while it is edited
        // Leaving the row posts it. It no longer passes, so rowRemoved reports visible row 0, and
        // the current row becomes Ponte, which has moved up to position 0.
        q->next();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.at(0).at(0).toInt(), 0);
        QCOMPARE(q->recNo(), 0);
        QCOMPARE(q->asString(u"Denominazione"), QStringLiteral("Ponte"));
        QVERIFY(!q->eof());

        // A new row shows while it is edited and leaves when posted if it does not pass.
        QVERIFY(q->append());
        QVERIFY(q->setValue(u"Id_Ente", QStringLiteral("001")));
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Fontana")));
        QCOMPARE(q->rowCount(), 2);
        QCOMPARE(q->recNo(), 1);
        QVERIFY(q->post());
        QCOMPARE(visibleNames(*q), QStringLiteral("Ponte"));
        QCOMPARE(q->recNo(), 0);

        // Deleting the visible row hits that row, not the one at its position among all rows.
        QVERIFY(q->deleteRow());
        QVERIFY(q->isEmpty());
        QCOMPARE(q->recNo(), -1);

        // The hidden pending edit and insert are written with the delete.
        QVERIFY2(q->applyUpdates(), qPrintable(q->lastError()));
        QCOMPARE(stored("SELECT RealizazioneAnnoincorso FROM Progetti WHERE Denominazione='Strada comunale'")
                     .toString(),
                 QStringLiteral("no"));
        QCOMPARE(stored("SELECT COUNT(*) FROM Progetti WHERE Denominazione='Fontana'").toInt(), 1);
        QCOMPARE(stored("SELECT COUNT(*) FROM Progetti WHERE Denominazione='Ponte'").toInt(), 0);
        QCOMPARE(stored("SELECT COUNT(*) FROM Progetti").toInt(), 7);
        QVERIFY(q->setFilter(QString()));
        QCOMPARE(visibleNames(*q),
                 QStringLiteral("Strada comunale|Scuola media|Piazza|Parco|Via dell'Orto|Fontana"));
    }

    // Both changes are made under the filter: a deletion, and an edit that then hides its row.
    // cancelUpdates() must bring both rows back and show them in their places.
    void cancelledEditsComeBackUnderTheFilter() {
        addFilterWorks();
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QVERIFY(q->setFilter(QStringLiteral("RealizazioneAnnoincorso='si'")));
        QVERIFY(q->deleteRow()); // the first visible row, with hidden rows after it
        QCOMPARE(visibleNames(*q), QStringLiteral("Ponte"));
        QVERIFY(q->setValue(u"RealizazioneAnnoincorso", QStringLiteral("no")));
        q->prior(); // Ponte leaves
        QVERIFY(q->isEmpty());
        QVERIFY(q->bof());
        q->cancelUpdates();
        QVERIFY(!q->updatesPending());
        QCOMPARE(visibleNames(*q), QStringLiteral("Strada comunale|Ponte"));
    }

    // A name the query lacks is a fault of the program, so reading, locating or setting by it
    // throws data::FieldError and never passes as a null or "not found". On a closed query every
    // name reads as null instead.
    void misspeltFieldIsAnErrorTheCallerSees() {
        auto q = progetti(Query::Mode::Cached);
        // Closed: nothing to read, no error.
        QVERIFY(!q->value(u"Denominazion").isValid());
        QVERIFY(q->open());
        try {
            (void)q->asString(u"Denominazion");
            QFAIL("no error for a field the query lacks");
        } catch (const data::FieldError& e) {
            QCOMPARE(e.queryName(), QStringLiteral("QrProgetti"));
            QCOMPARE(e.fieldName(), QStringLiteral("Denominazion"));
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("QrProgetti: il campo Denominazion non esiste"));
        }
        QVERIFY_THROWS_EXCEPTION(data::FieldError, q->isNull(u"Zonx"));
        QVERIFY_THROWS_EXCEPTION(data::FieldError, q->valueAt(1, u"Zonx"));
        QVERIFY_THROWS_EXCEPTION(data::FieldError, q->record().asMoney(u"Zonx"));
        // Field names are matched without regard to case.
        QCOMPARE(q->asString(u"denominazione"), QStringLiteral("Strada comunale")); // case does not matter

        QString error;
        // requireFields() checks several names at once and reports the first missing one ("Zonx",
        // not "Abc").
        QVERIFY(q->requireFields({QStringLiteral("Denominazione"), QStringLiteral("priogen")}, &error));
        QVERIFY(error.isEmpty());
        QVERIFY(!q->requireFields(
            {QStringLiteral("Denominazione"), QStringLiteral("Zonx"), QStringLiteral("Abc")}, &error));
        QCOMPARE(error, QStringLiteral("QrProgetti: il campo Zonx non esiste"));

        // Locating or setting by a misspelt name is the same error, not "not found" or a refused value.
        QVERIFY_THROWS_EXCEPTION(data::FieldError, (void)q->locate(u"Zonx", QStringLiteral("a")));
        QVERIFY_THROWS_EXCEPTION(data::FieldError, (void)q->setValue(u"Zonx", QStringLiteral("a")));
        // The throwing setValue() leaves no trace: the state stays Browse and nothing is pending.
        QCOMPARE(q->state(), Query::State::Browse);
        QVERIFY(!q->updatesPending());

        // An open query with no row still knows its fields: a known name reads as null, a misspelt one
        // is the same error as on a row.
        QVERIFY(q->setFilter(QStringLiteral("PrioGen=99")));
        QVERIFY(!q->value(u"Denominazione").isValid());
        QVERIFY(q->isNull(u"PrioGen"));
        QVERIFY(!q->valueAt(0, u"Denominazione").isValid());
        QVERIFY_THROWS_EXCEPTION(data::FieldError, q->value(u"Zonx"));
        QVERIFY_THROWS_EXCEPTION(data::FieldError, q->valueAt(0, u"Zonx"));
        QVERIFY_THROWS_EXCEPTION(data::FieldError, (void)q->locate(u"Zonx", 1));
        QVERIFY(!q->locate(u"PrioGen", 1));

        // Closed: every name reads as null, and nothing is found or set.
        q->close();
        QVERIFY(!q->value(u"Zonx").isValid());
        QVERIFY(!q->locate(u"Zonx", 1));
        QVERIFY(!q->setValue(u"Zonx", 1));
        QVERIFY(!q->setValue(u"Denominazione", QStringLiteral("x")));
        // The index is still valid after close() because the fields are kept, yet the closed query
        // refuses the value.
        QVERIFY(
            !q->setValue(q->fieldIndex(u"Denominazione"), QStringLiteral("x"))); // fields outlive the rows
        QVERIFY(!q->requireFields({QStringLiteral("Denominazione")}, &error));
    }

    // The calculated field reads a name the query lacks, so reading any value on the row throws.
    // The second read throws the same way, so the first throw did not leave the row half changed.
    void calculatedFieldOverAMissingFieldThrowsAndLeavesTheRowIntact() {
        auto q = progetti(Query::Mode::Cached);
        q->addCalculatedField(QStringLiteral("vRotto"), data::FieldType::Integer, 0,
                              [](const data::RecordView& r) { return r.asInt(u"PrioGenn"); });
        QVERIFY(q->open());
        QVERIFY_THROWS_EXCEPTION(data::FieldError, q->value(u"Denominazione"));
        QVERIFY_THROWS_EXCEPTION(data::FieldError, q->value(u"Denominazione"));
    }

    // SQL that SQLite cannot prepare is a fault of the program: the caller gets the error and a warning
    // makes the running test fail, unless the test declares it. A failure of the data (a constraint) is
    // only the caller's error.
    void faultySqlWarnsAndFailsTheTest_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        QTest::newRow("column") << "SELECT Denominazion FROM Progetti"
                                << "no such column: Denominazion";
        QTest::newRow("table") << "SELECT * FROM Progetto"
                               << "no such table: Progetto";
        QTest::newRow("syntax") << "SELECT * FORM Progetti"
                                << "syntax error";
    }
    void faultySqlWarnsAndFailsTheTest() {
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        Query q(QStringLiteral("QrRotta"));
        q.setSql(sql);
        q.setConnection(m_db);
        // Each failing path (open, exec, Statement) issues its own warning, so each one is
        // declared just before it runs.
        expectSqlFault(reason);
        QVERIFY(!q.open());
        QVERIFY2(q.lastError().contains(reason), qPrintable(q.lastError()));
        QString error;
        expectSqlFault(reason);
        QVERIFY(!m_db->exec(sql, {}, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        expectSqlFault(reason);
        data::Statement st(*m_db, sql);
        QVERIFY(!st.ok());

        // Breaking a UNIQUE constraint is a failure of the data, so it needs no declared warning
        // and only returns the error.
        QVERIFY(!m_db->exec(QStringLiteral("INSERT INTO Progetti (Id_Progetto, Id_Ente) VALUES (1, '001')"),
                            {}, &error));
        QVERIFY2(error.contains(QStringLiteral("UNIQUE")), qPrintable(error));
    }

    // A filter works on the rows already read: what another statement changed meanwhile is not seen
    // until the query is read again.
    void filterDoesNotReadTheTableAgain() {
        addFilterWorks();
        auto q = progetti(Query::Mode::ReadOnly);
        QVERIFY(q->open());
        // These changes go in after the query read its rows, so the filters below still see Piazza
        // under its old values and Ponte as present, until refresh() reads the table again.
        QVERIFY(m_db->exec(QStringLiteral("UPDATE Progetti SET RealizazioneAnnoincorso='si', Denominazione="
                                          "'Piazza rifatta' WHERE Denominazione='Piazza'")));
        QVERIFY(m_db->exec(QStringLiteral("DELETE FROM Progetti WHERE Denominazione='Ponte'")));
        QVERIFY(q->setFilter(QStringLiteral("RealizazioneAnnoincorso='si'")));
        QCOMPARE(visibleNames(*q), QStringLiteral("Strada comunale|Ponte"));
        QVERIFY(q->setFilter(QString()));
        QCOMPARE(visibleNames(*q),
                 QStringLiteral("Strada comunale|Scuola media|Piazza|Ponte|Parco|Via dell'Orto"));
        QVERIFY(q->refresh());
        QVERIFY(q->setFilter(QStringLiteral("RealizazioneAnnoincorso='si'")));
        QCOMPARE(visibleNames(*q), QStringLiteral("Strada comunale|Piazza rifatta"));
    }

    // A reload that meets a year held by another program fails with the reason and leaves an open query
    // as it was: its rows, its current row, its text and parameters, its pending edits. The same reload
    // once the year is free reads the new text.
    void reloadOfAHeldYearKeepsTheRows() {
        auto q = progetti(Query::Mode::Cached);
        QVERIFY(q->open());
        QVERIFY(q->moveTo(1));
        QVERIFY(q->setValue(u"Denominazione", QStringLiteral("Scuola rifatta")));
        QVERIFY(q->post());
        const QString sql = q->sql();
        // A second connection stands for another program. BEGIN EXCLUSIVE keeps the year held
        // until its ROLLBACK.
        auto altro = m_years.inspect(m_year);
        QVERIFY(altro->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // With a 20 ms busy timeout, the reload gives up quickly instead of waiting on the lock.
        m_db->setBusyTimeout(20);
        const QString ente002 = QStringLiteral("Select * FROM Progetti WHERE Id_Ente=:vId_Ente");
        // The failed reopen must not have switched to the new SQL or parameters, nor dropped the
        // rows, the position or the pending edit of "Scuola rifatta".
        QVERIFY(!q->reopen(ente002, {{QStringLiteral("vId_Ente"), QStringLiteral("002")}}));
        QVERIFY2(q->lastError().contains(QStringLiteral("occupato da un altro programma")),
                 qPrintable(q->lastError()));
        QVERIFY(!q->refresh());
        QVERIFY(q->isOpen());
        QCOMPARE(visibleNames(*q), QStringLiteral("Strada comunale|Scuola rifatta"));
        QVERIFY(q->updatesPending());
        QCOMPARE(q->sql(), sql);
        QCOMPARE(q->param(QStringLiteral("vId_Ente")).toString(), QStringLiteral("001"));
        QVERIFY(altro->exec(QStringLiteral("ROLLBACK")));
        // Once the year is free, the same reopen reads body 002 and drops the edit that was
        // pending.
        QVERIFY2(q->reopen(ente002, {{QStringLiteral("vId_Ente"), QStringLiteral("002")}}),
                 qPrintable(q->lastError()));
        QCOMPARE(visibleNames(*q), QStringLiteral("Altro ente"));
        QVERIFY(!q->updatesPending());
    }

    void missingFileOrTableIsAnErrorNotANewDatabase() {
        QString error;
        // Opening a year whose file does not exist fails with the year in the error and creates no
        // file.
        QVERIFY(!data::Connection::open(m_years.root() + QStringLiteral("/data/1900/tolv.sqlite"), &error));
        QVERIFY(error.contains(QStringLiteral("1900")));
        QVERIFY(!QFile::exists(m_years.root() + QStringLiteral("/data/1900/tolv.sqlite")));
        Query q(QStringLiteral("QrEnte"));
        q.setSql(QStringLiteral("Select * FROM Ente"));
        // A query with no connection fails to open instead of crashing.
        QVERIFY(!q.open()); // no connection: an error, not a crash
        QVERIFY(m_db->exec(QStringLiteral("DROP TABLE Bilancio")));
        Query b(QStringLiteral("QrBilancio"));
        b.setSql(QStringLiteral("SELECT * FROM Bilancio"));
        b.setConnection(m_db);
        // The dropped table makes the SQL a fault, so the warning is declared before the open.
        expectSqlFault(QStringLiteral("no such table: Bilancio"));
        QVERIFY(!b.open());
        QVERIFY(b.lastError().contains(QStringLiteral("Bilancio")));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
