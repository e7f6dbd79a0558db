/*
 * Tests the helpers behind the year menu. They build five year captions around a given current
 * year and fill a menu with checkable items in one exclusive group. They also strip accelerator
 * ampersands and decide which typed year names an existing year folder.
 */
#include "platform/paths.h"
#include "shared/yearmenu.h"
#include "support/strictwarnings.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

class TestYearMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    // Five radio items of one group from the current year + 2 down, each followed by a separator.
    void yearItems() {
        // From 2020 the captions run from 2022 down to 2018; the current year is passed in, not
        // read from the clock.
        QCOMPARE(shared::yearItemCaptions(2020), (QStringList{"2022", "2021", "2020", "2019", "2018"}));
        QMenu menu;
        const QList<QAction*> items = shared::fillYearMenu(&menu, 2020);
        const QList<QAction*> all = menu.actions();
        QCOMPARE(all.size(), 10);
        QCOMPARE(items.size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(all[2 * i], items[i]);
            QVERIFY(all[2 * i + 1]->isSeparator());
            QCOMPARE(items[i]->text(), QString::number(2022 - i));
            // Each item's data is its position in the menu, 0 for the top, not the year it shows.
            QCOMPARE(items[i]->data().toInt(), i);
            QVERIFY(items[i]->isCheckable());
            QVERIFY(!items[i]->isChecked());
            QCOMPARE(items[i]->actionGroup(), items[0]->actionGroup());
        }
        QVERIFY(items[0]->actionGroup()->isExclusive());
        // In the exclusive group, triggering the fourth item unchecks the second.
        items[1]->trigger();
        items[3]->trigger();
        QVERIFY(!items[1]->isChecked());
        QVERIFY(items[3]->isChecked());
    }

    void accelerators() {
        QCOMPARE(shared::stripAccelerators(QStringLiteral("&2021")), QStringLiteral("2021"));
        // Every ampersand is removed, not only a leading one.
        QCOMPARE(shared::stripAccelerators(QStringLiteral("20&2&1")), QStringLiteral("2021"));
        QCOMPARE(shared::stripAccelerators(QStringLiteral("2021")), QStringLiteral("2021"));
    }

    // Only four digits naming a folder below data/ can be opened.
    void yearFolders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("available");
        QTest::newRow("existing") << "2021" << true;
        QTest::newRow("missing") << "2022" << false;
        // An empty text would point at data/ itself, which exists but is not a year.
        QTest::newRow("empty names data/") << "" << false;
        QTest::newRow("template") << "DbInit" << false;
        QTest::newRow("blank") << " 2021" << false;
        // x is made at the root so that ../x resolves to a real folder outside data/, which must
        // still be refused.
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("a file") << "2023" << false;
    }
    void yearFolders() {
        QFETCH(QString, text);
        QFETCH(bool, available);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data/2021")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data/DbInit")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("x")));
        // data/2023 is created as a plain file by opening it for writing, so the row checks that
        // only folders count.
        QFile file(dir.filePath(QStringLiteral("data/2023")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(shared::yearFolderAvailable(platform::Paths(dir.path()), text), available);
    }
};

QTEST_MAIN(TestYearMenu)
#include "tst_yearmenu.moc"
