/*
 * Checks the ITALIANO collation and the comparison behind it, data::compareItalian. The order must
 * put case and accents after the letters, and let code points decide between texts that fold
 * alike. Grouping under the collation must keep every different spelling apart, and the comparison
 * must stay a total order on any bytes. Each slot gets its own in-memory SQLite handle from
 * init(), with the collation registered and one text table t, and cleanup() closes it. fill() and
 * column() use that handle through the SQLite C API. The last slot checks that a connection of a
 * TempYears year has the collation too.
 */
#include "data/collation.h"
#include "data/connection.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"

#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <string>

// The Italian order of names, on a bare SQLite handle and on the connections of a year.
class TestCollation : public QObject {
    Q_OBJECT

    sqlite3* m_db = nullptr;

    // Runs a query on m_db and gives its first column as text. When the query has a second column,
    // its integer is added as "=n", which is how the GROUP BY test reads its counts. A statement
    // that cannot be prepared comes back as a single "error: ..." entry, so the QCOMPARE that
    // follows prints SQLite's reason instead of an empty list.
    QStringList column(const QString& sql) {
        QStringList out;
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            out.append(QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
            return out;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QString row = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            if (sqlite3_column_count(stmt) > 1)
                row += u'=' + QString::number(sqlite3_column_int(stmt, 1));
            out.append(row);
        }
        // Only reached after a successful prepare, so the statement is always finalized before the
        // handle is closed in cleanup().
        sqlite3_finalize(stmt);
        return out;
    }
    void fill(const QStringList& names) {
        // Empties t first, so the table holds exactly the given names in the given order of
        // insertion.
        QVERIFY(sqlite3_exec(m_db, "DELETE FROM t", nullptr, nullptr, nullptr) == SQLITE_OK);
        for (const QString& n : names) {
            sqlite3_stmt* stmt = nullptr;
            QVERIFY(sqlite3_prepare_v2(m_db, "INSERT INTO t VALUES (?)", -1, &stmt, nullptr) == SQLITE_OK);
            const QByteArray utf8 = n.toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the bound text does
            // not depend on utf8 outliving the bind.
            sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            QCOMPARE(sqlite3_step(stmt), SQLITE_DONE);
            sqlite3_finalize(stmt);
        }
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        QCOMPARE(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // The collation must exist on the handle before any statement names it, so a failed
        // registration stops the slot here.
        QVERIFY(data::registerItalianCollation(m_db));
        QCOMPARE(sqlite3_exec(m_db, "CREATE TABLE t (n TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void cleanup() {
        sqlite3_close(m_db);
        m_db = nullptr;
    }

    void namesSortTheItalianWay_data() {
        QTest::addColumn<QStringList>("expected"); // inserted in reverse
        // Each row lists the names in the order the collation must give; the test inserts them
        // reversed.
        QTest::newRow("case and accents do not count") << QStringList{
            QStringLiteral("Àrea industriale"), QStringLiteral("borgo alto"), QStringLiteral("Zona Est")};
        QTest::newRow("accent beside its letter")
            << QStringList{QStringLiteral("percha"), QStringLiteral("perche"), QStringLiteral("perchè"),
                           QStringLiteral("perché"), QStringLiteral("perchf")};
        QTest::newRow("plain ASCII") << QStringList{QStringLiteral("Ab"),
                                                    QStringLiteral("abb"),
                                                    QStringLiteral("abc"),
                                                    QStringLiteral("abd"),
                                                    QStringLiteral("ABD e"),
                                                    QStringLiteral("Strada comunale numero 10"),
                                                    QStringLiteral("strada Comunale numero 2")};
        // "Piazza " takes seven bytes, so the two-byte é starts on the eighth byte and ends past
        // it. A comparison of eight bytes at once must still read it as one letter that sorts
        // before f.
        QTest::newRow("accent across the first eight bytes") << QStringList{
            QStringLiteral("Piazza é"), QStringLiteral("Piazza f"), QStringLiteral("Piazza ß")};
        // All three fold to the same letters, so the code points decide: uppercase letters have
        // lower code points, which gives ZONA, Zona, zona.
        QTest::newRow("same folding: code points decide")
            << QStringList{QStringLiteral("ZONA"), QStringLiteral("Zona"), QStringLiteral("zona")};
        // A plain e followed by a combining acute sorts between the plain e and the precomposed é,
        // and all three come before "ea".
        QTest::newRow("decomposed accent") << QStringList{QStringLiteral("e"), QStringLiteral("e\u0301"),
                                                          QStringLiteral("é"), QStringLiteral("ea")};
        QTest::newRow("capital accents, other scripts")
            << QStringList{QStringLiteral("Ecole"), QStringLiteral("ÉCOLE"), QStringLiteral("Ìschia"),
                           QStringLiteral("Ötzi"),  QStringLiteral("Über"),  QStringLiteral("Ωmega")};
    }
    // Inserting in reverse means that a correct result can only come from the collation and not
    // from the order of insertion. The DESC query must give exactly the reverse list, and it also
    // spells the collation in lowercase, since SQLite matches collation names without regard to
    // case.
    void namesSortTheItalianWay() {
        QFETCH(QStringList, expected);
        QStringList reversed = expected;
        std::reverse(reversed.begin(), reversed.end());
        fill(reversed);
        QCOMPARE(column(QStringLiteral("SELECT n FROM t ORDER BY n COLLATE ITALIANO")), expected);
        QCOMPARE(column(QStringLiteral("SELECT n FROM t ORDER BY n COLLATE italiano DESC")), reversed);
    }

    // "Zona" twice makes one group of 2, while "zona" and the two spellings of Area each stay a
    // group of their own. Texts that only fold alike are therefore not equal under the collation,
    // and the ORDER BY still puts Area before Àrea.
    void groupByKeepsDifferentSpellingsApart() {
        fill({QStringLiteral("Zona"), QStringLiteral("zona"), QStringLiteral("Zona"), QStringLiteral("Àrea"),
              QStringLiteral("Area")});
        QCOMPARE(column(QStringLiteral(
                     "SELECT n, COUNT(*) FROM t GROUP BY n COLLATE ITALIANO ORDER BY n COLLATE ITALIANO")),
                 (QStringList{QStringLiteral("Area=1"), QStringLiteral("Àrea=1"), QStringLiteral("Zona=2"),
                              QStringLiteral("zona=1")}));
    }

    // Sorting needs a total order whatever the bytes: antisymmetric, transitive, equal only when identical.
    void orderIsTotalOnAnyText() {
        const std::string texts[] = {"", "a", "A", "\xC3\xA0", "a\xCC\x80", "b", "\xFF", "a\xC3", "a\xC3\xA9",
                                     "\xF0\x9F\x98\x80", "\xF0\x9D\x85\x9E", "\xEA\xB0\x80",
                                     "stra\xC3\x9F"
                                     "e",
                                     "strasse", "\xE2\x84\xAA", "k", "Zona", "zona", "\xE0\x80\x80",
                                     // a character across the eight bytes compared at once
                                     "Piazza \xC3\xA9", "Piazza \xC3\xA8", "Piazza E",
                                     "Piazza \xC3"
                                     "A",
                                     "Piazza e\xCC\x81", "PIAZZA \xC3\x89"};
        // The texts mix accented, decomposed, uppercase and multibyte forms, so that std::sort has
        // to lean on compareItalian being consistent for every pair.
        std::vector<std::string> sorted(std::begin(texts), std::end(texts));
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::string& a, const std::string& b) { return data::compareItalian(a, b) < 0; });
        // After the sort, each pair must compare with the sign of i - j. This checks antisymmetry
        // and agreement with the sorted order, and it checks that no two of the listed texts
        // compare as equal, because zero is expected only when i == j.
        for (size_t i = 0; i < sorted.size(); ++i) {
            for (size_t j = 0; j < sorted.size(); ++j) {
                const int c = data::compareItalian(sorted[i], sorted[j]);
                const int expected = i < j ? -1 : (i > j ? 1 : 0);
                // (c > 0) - (c < 0) turns any negative or positive result into -1 or 1, so the
                // comparison may return any magnitude.
                QVERIFY2((c > 0) - (c < 0) == expected, qPrintable(QStringLiteral("%1 vs %2").arg(i).arg(j)));
            }
        }
        // The Kelvin sign folds to k, and comes right after it.
        const auto k = std::find(sorted.begin(), sorted.end(), std::string("k"));
        QVERIFY(k + 1 != sorted.end() && *(k + 1) == "\xE2\x84\xAA");
    }

    // In plain byte order "Àrea industriale" would come last, after "Zona Est" and "borgo alto",
    // because its first byte is above ASCII. Finding it first proves that the year's connection
    // sorts with the collation.
    void everyConnectionOfAYearHasIt() {
        TempYears years;
        years.makeYear(2030);
        auto db = years.inspect(2030);
        QVERIFY(
            db->exec(QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', 'Zona Est'), "
                                    "('001', 'borgo alto'), ('001', 'Àrea industriale')")));
        QVariantList first;
        QString error;
        QVERIFY2(db->firstRow(
                     QStringLiteral("SELECT Denominazione FROM Zone ORDER BY Denominazione COLLATE ITALIANO"),
                     {}, &first, &error),
                 qPrintable(error));
        QCOMPARE(first.value(0).toString(), QStringLiteral("Àrea industriale"));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
