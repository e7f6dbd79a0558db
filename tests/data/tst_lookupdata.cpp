/*
 * Checks the lookup rows that a new year receives: SubSettori against the leaves of
 * shared::sectorTree() plus seven sections of sector 1, Settori against shared::sectorText, the
 * category codes in Categorie, and the single summary row. initTestCase() makes the year 2024
 * once, and every slot reads it through the shared m_db; none of the slots writes. rows() and
 * count() are thin readers over that connection.
 */
#include "data/connection.h"
#include "shared/codetables.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"

#include <QRegularExpression>
#include <QTest>

using shared::SectorNode;

// The lookup rows that every new year receives, checked against the sector tree the programs rely on.
class TestLookupData : public QObject {
    Q_OBJECT
    TempYears m_years;
    // Opened once in initTestCase() and shared by every slot, which only read from it.
    std::shared_ptr<data::Connection> m_db;

    QList<QVariantList> rows(const QString& sql) {
        QVector<QVariantList> out;
        QString error;
        // A statement that fails leaves nothing to check, so qFatal ends the whole run and names
        // the SQL.
        if (!m_db->rows(sql, {}, &out, &error))
            qFatal("%s: %s", qPrintable(sql), qPrintable(error));
        return QList<QVariantList>(out.begin(), out.end());
    }
    // The first column of the first row, as an int.
    int count(const QString& sql) { return m_db->scalar(sql).toInt(); }

private Q_SLOTS:
    void init() { failOnDataWarnings(); }
    void initTestCase() {
        m_years.makeYear(2024);
        m_db = m_years.inspect(2024);
    }

    // Every leaf of the tree needs its row: the same sector, the leaf's text (a report leaf takes
    // the fixed name), a null Indice and a non-empty Cod_Categoria.
    void subSettoriHoldsEveryLeafOfTheTree() {
        QHash<int, QVariantList> byId;
        for (const QVariantList& r : rows(QStringLiteral(
                 "SELECT Id_subSettore, Id_settore, Denominazione, Indice, Cod_Categoria FROM SubSettori")))
            byId.insert(r[0].toInt(), r);
        int leaves = 0;
        for (const SectorNode& n : shared::sectorTree()) {
            if (!n.isLeaf())
                continue;
            ++leaves;
            const QString where = QString::number(n.idSubSettore);
            QVERIFY2(byId.contains(n.idSubSettore), qPrintable(where));
            const QVariantList& r = byId[n.idSubSettore];
            QCOMPARE(r[1].toInt(), n.idSettore);
            // The printed programme starts a sector with its cover only on this exact name.
            QCOMPARE(r[2].toString(), n.isReport() ? QStringLiteral("Relazione sul settore") : n.text);
            QVERIFY2(r[3].isNull(), qPrintable(where));
            QVERIFY2(!r[4].toString().isEmpty(), qPrintable(where));
        }
        // The tree has 73 leaves, and each one was found above.
        QCOMPARE(leaves, 73);

        const QStringList sections = {
            "Presentazione del programma",    "Elenco per priorità generale",
            "Elenco per priorità di settore", "Elenco per priorità di categoria",
            "Lista annuale degli interventi", "Articolazione finanziaria della lista annuale",
            "Lista dei beni da alienare"};
        // Ids 139 to 145 are the seven sections of the programme under sector 1, named in the
        // order of sections, so that id - 139 picks the name.
        for (int id = 139; id <= 145; ++id) {
            QVERIFY2(byId.contains(id), qPrintable(QString::number(id)));
            QCOMPARE(byId[id][1].toInt(), 1);
            QCOMPARE(byId[id][2].toString(), sections[id - 139]);
        }
        // 73 leaves plus 7 sections means that SubSettori holds no other row.
        QCOMPARE(byId.size(), 73 + 7);
        // Every row joins its sector, or the printed index would leave it out.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SubSettori, Settori "
                                      "WHERE SubSettori.Id_Settore = Settori.Id_Settore")),
                 80);
    }

    // r[id - 1] lines up with the id only because the query orders by Id_Settore and the loop
    // checks that the ids run from 2 to 10 after row 0.
    void settoriAreTheTopNodes() {
        const auto r =
            rows(QStringLiteral("SELECT Id_Settore, Denominazione FROM Settori ORDER BY Id_Settore"));
        QCOMPARE(r.size(), 10);
        QCOMPARE(r[0][1].toString(), QStringLiteral("Relazione generale"));
        for (int id = 2; id <= 10; ++id) {
            QCOMPARE(r[id - 1][0].toInt(), id);
            QCOMPARE(r[id - 1][1].toString(), shared::sectorText(id));
        }
    }

    // A code is "A0", a digit from 1 to 6 and two digits, for example A0215. Its last two
    // characters ("15") must be in Cod_Categoria1, and Id_Cat must lie in 1..99 and be unique,
    // like the code.
    void categoriesAreTheObservatoryCodes() {
        const auto cats = rows(QStringLiteral(
            "SELECT Id_Categoria, Descrizione, Cod_Categoria1, Cod_Categoria, Id_Cat FROM Categorie"));
        QVERIFY(cats.size() >= 20);
        const QRegularExpression code(QStringLiteral("^A0[1-6][0-9]{2}$"));
        QSet<QString> codes;
        QSet<int> ids;
        for (const QVariantList& c : cats) {
            const QString cod = c[3].toString();
            QVERIFY2(code.match(cod).hasMatch(), qPrintable(cod));
            QVERIFY2(c[0].toInt() > 0, qPrintable(cod));
            QVERIFY(!c[1].toString().isEmpty());
            QCOMPARE(c[2].toString(), cod.right(2));
            // The forms program writes Id_Cat as a text of two characters.
            QVERIFY2(c[4].toInt() > 0 && c[4].toInt() < 100, qPrintable(cod));
            QVERIFY2(!codes.contains(cod), qPrintable(cod));
            QVERIFY(!ids.contains(c[4].toInt()));
            codes.insert(cod);
            ids.insert(c[4].toInt());
        }
        // Every category code that SubSettori uses must exist in Categorie; rows with a null code
        // are not counted.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SubSettori WHERE Cod_Categoria IS NOT NULL AND "
                                      "Cod_Categoria NOT IN (SELECT Cod_Categoria FROM Categorie)")),
                 0);
        // The column Catgoria must equal the first three characters of the code, for example "A02"
        // for A0215.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM SubSettori WHERE Catgoria <> substr(Cod_Categoria, 1, 3)")),
                 0);
    }

    // A new year starts with exactly one row in RiepilogoScheda1.
    void oneSummaryRow() { QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RiepilogoScheda1")), 1); }
};

QTEST_GUILESS_MAIN(TestLookupData)
#include "tst_lookupdata.moc"
