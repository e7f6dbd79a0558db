/*
 * Checks the fixed code tables: the shape of the sector tree, the positional ids of its leaves,
 * and the texts that codes map to for work types, design levels, private capital and sectors. Each
 * test reads the tables through the shared accessors and compares them with literal values, so any
 * change to the tree's order or its texts shows up here.
 */
#include "shared/codetables.h"
#include "support/strictwarnings.h"

#include <QTest>

using shared::SectorNode;

class TestCodeTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt runs init before every test function, so this call applies to each test in the class.
    void init() { failOnDataWarnings(); }

    void treeHasTheFixedShape() {
        const auto& tree = shared::sectorTree();
        // A node that is not a leaf counts as a top. Categories are counted across all nodes,
        // separately from the top and leaf split.
        int tops = 0, leaves = 0, categories = 0;
        for (const SectorNode& n : tree) {
            tops += n.isLeaf() ? 0 : 1;
            leaves += n.isLeaf() ? 1 : 0;
            categories += n.kind == SectorNode::Kind::Category ? 1 : 0;
        }
        QCOMPARE(tops, 10);
        QCOMPARE(leaves, 73);
        QCOMPARE(categories, 64);
        // The last node carries id 81, which is the highest leaf id used in the positional rows
        // below.
        QCOMPARE(tree.last().idSubSettore, 81);
    }

    void positionalIds_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("settore");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("report");
        // Ids are positions in the tree. Id 139 sits under sector 1, while the second sector's
        // leaves begin at id 1.
        QTest::newRow("general report") << 139 << 1 << "Relazione generale" << true;
        QTest::newRow("first sector report") << 1 << 2 << "Relazione sul settore" << true;
        QTest::newRow("first category") << 2 << 2 << "Opere di bonifica" << false;
        // Texts are compared exactly, so the table's spelling and any trailing blank are part of
        // the expected value.
        QTest::newRow("typo kept") << 10 << 3 << "Relazione sul stettore" << true;
        QTest::newRow("trailing blank kept") << 47 << 7 << "Relazione sul settore " << true;
        QTest::newRow("edilizia scolastica") << 33 << 6 << "Edilizia scolastica" << false;
        QTest::newRow("last leaf") << 81 << 10 << "Aree per eliporti" << false;
    }
    void positionalIds() {
        QFETCH(int, id);
        QFETCH(int, settore);
        QFETCH(QString, text);
        QFETCH(bool, report);
        const SectorNode* n = shared::sectorTreeLeaf(id);
        QVERIFY(n);
        QCOMPARE(n->idSettore, settore);
        QCOMPARE(n->text, text);
        QCOMPARE(n->isReport(), report);
    }

    void sectorPositionsAreNoLeafIds() {
        // Each of these ids falls on a sector's position rather than a leaf, so the lookup gives
        // null. Id 0 also gives null.
        for (int id : {0, 9, 17, 27, 31, 46, 55, 67, 72})
            QVERIFY2(!shared::sectorTreeLeaf(id), qPrintable(QString::number(id)));
        QCOMPARE(shared::sectorTreeTop(10)->text, QStringLiteral("Settore viabilità"));
    }

    void codeTexts() {
        QCOMPARE(shared::workTypeText(7), QStringLiteral("Opera nuova"));
        // A code outside its table gives an empty string. The rows for 9, "9" and sector 1 show
        // this for three of the tables.
        QCOMPARE(shared::workTypeText(9), QString());
        QCOMPARE(shared::designLevelText(4), QStringLiteral("Studio fattibilità"));
        QCOMPARE(shared::privateCapitalText(QStringLiteral("99")), QStringLiteral("Altro"));
        QCOMPARE(shared::privateCapitalText(QStringLiteral("9")), QString());
        QCOMPARE(shared::sectorText(3), QStringLiteral("Acque e fonti d'energia"));
        QCOMPARE(shared::sectorText(1), QString());
    }
};

QTEST_GUILESS_MAIN(TestCodeTables)
#include "tst_codetables.moc"
