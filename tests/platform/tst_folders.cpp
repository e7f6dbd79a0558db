#include "platform/folders.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

// A folder replaced by one made beside it, stopped between any two of its steps as a kill would stop it:
// the next start's clean-up finishes or undoes the replacement, the folder is never left missing, nothing
// the user kept is lost, and only the replacement's own work folder goes.
class TestFolders : public QObject {
    Q_OBJECT

    // A folder whose path holds what a clerk's may: a "%1", blanks, accented letters.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/Tolv 100%1 città-XXXXXX")};
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }

    // A "year": a folder whose database names what it is, so where each one went can be read back.
    static void make(const QString& folder, const QString& who) {
        writeTestFile(folder + QStringLiteral("/tolv.sqlite"), who.toUtf8());
    }
    // What stands at a place: the name of the year there, "-" for nothing, "?" for anything else.
    QString who(const QString& name) const {
        const QString folder = path(name);
        if (QFileInfo(folder + QStringLiteral("/tolv.sqlite")).isFile())
            return QString::fromUtf8(readTestFile(folder + QStringLiteral("/tolv.sqlite")));
        return QFileInfo::exists(folder) || QFileInfo(folder).isSymLink() ? QStringLiteral("?")
                                                                          : QStringLiteral("-");
    }
    QStringList left() const {
        QStringList names =
            QDir(m_dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    static bool sound(const QString& folder) {
        return QFileInfo(folder + QStringLiteral("/tolv.sqlite")).isFile();
    }

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // What the target and its copy hold once the start has cleaned up after a swap stopped at each step in
    // turn ("target/copy"); the last is the swap that ran to its end. Before the old folder moves the swap
    // is undone; once it has moved, the checked new folder goes in.
    void interruptedReplacement_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("keepCopy");
        QTest::addColumn<QString>("before"); // "target/copy" before the swap
        QTest::addColumn<QStringList>("after");
        QTest::newRow("restore over a year and its copy")
            << "2027" << true << "vecchio/copia"
            << QStringList{"vecchio/copia", "vecchio/copia", "nuovo/vecchio", "nuovo/vecchio",
                           "nuovo/vecchio"};
        QTest::newRow("restore over a year")
            << "2027" << true << "vecchio/-"
            << QStringList{"vecchio/-", "nuovo/vecchio", "nuovo/vecchio", "nuovo/vecchio"};
        // The copy of a year that is not there may be all that is left of it: it stays.
        QTest::newRow("restore of a missing year")
            << "2027" << true << "-/copia" << QStringList{"nuovo/copia", "nuovo/copia", "nuovo/copia"};
        QTest::newRow("copy over the next year")
            << "2027" << false << "vecchio/copia"
            << QStringList{"vecchio/copia", "nuovo/copia", "nuovo/copia", "nuovo/copia"};
        QTest::newRow("copy onto a new year")
            << "2027" << false << "-/-" << QStringList{"nuovo/-", "nuovo/-", "nuovo/-"};
        // Its work folder is recognised whatever the target's name holds.
        QTest::newRow("a folder named with a %3")
            << "Carte%3 è" << true << "vecchio/copia"
            << QStringList{"vecchio/copia", "vecchio/copia", "nuovo/vecchio", "nuovo/vecchio",
                           "nuovo/vecchio"};
    }
    void interruptedReplacement() {
        QFETCH(QString, target);
        QFETCH(bool, keepCopy);
        QFETCH(QString, before);
        QFETCH(QStringList, after);
        const auto old = keepCopy ? FolderReplacement::Old::KeepAsCopy : FolderReplacement::Old::Drop;
        const QString copy = target + QStringLiteral("_copia");
        for (int stopAt = 1; stopAt <= after.size(); ++stopAt) {
            init();
            const QStringList was = before.split(u'/');
            if (was[0] != u"-")
                make(path(target), was[0]);
            if (was[1] != u"-")
                make(path(copy), was[1]);
            bool stopped = false;
            {
                FolderReplacement replacement(path(target), sound);
                QVERIFY2(replacement.valid(), qPrintable(replacement.error()));
                make(replacement.content(), QStringLiteral("nuovo"));
                QString error;
                const bool done = replacement.swapIn(old, &error, [&](int step) {
                    stopped = step == stopAt;
                    return !stopped;
                });
                QCOMPARE(done, !stopped);
                // The last entry is the swap that no stop reached.
                QCOMPARE(stopped, stopAt < after.size());
            }
            (void)finishInterruptedReplacements(m_dir.path(), sound);
            const QString found = who(target) + u'/' + who(copy);
            QVERIFY2(found == after[stopAt - 1],
                     qPrintable(QStringLiteral("stopped after step %1: %2").arg(stopAt).arg(found)));
            QStringList expected{target};
            if (!after[stopAt - 1].endsWith(u"/-"))
                expected << copy;
            QCOMPARE(left(), expected);
        }
    }

    // Only a replacement's own work folders are touched, and one goes only when what it holds stands,
    // sound, at its place: a year folder, or the place of the year's copy, broken meanwhile keeps it.
    // Shown as what the work folder keeps, by part.
    void onlyOwnWorkFoldersGo_data() {
        QTest::addColumn<bool>("keepCopy");
        QTest::addColumn<QString>("broken"); // the place where a folder without its database stands
        QTest::addColumn<QStringList>("kept");
        // Stopped with the old year moved aside into the work folder.
        QTest::newRow("the year's place")
            << false << "2027" << QStringList{"pronto:nuovo", "vecchio:vecchio"};
        // Stopped with the copy kept before moved into the work folder: it is the only sound copy.
        QTest::newRow("the copy's place")
            << true << "2027_copia" << QStringList{"copia:copia", "pronto:nuovo"};
    }
    void onlyOwnWorkFoldersGo() {
        QFETCH(bool, keepCopy);
        QFETCH(QString, broken);
        QFETCH(QStringList, kept);
        const QStringList lookAlikes{".2017.tmp-0123abcd", "2017.old-20260101120000123",
                                     "2015_copia",         ".2018~tolv~xyz",
                                     "2018~tolv~0123abcd", ".2019~tolv~0123ABCD"};
        for (const QString& name : lookAlikes)
            make(path(name), name);
        make(path("2027"), QStringLiteral("vecchio"));
        make(path("2027_copia"), QStringLiteral("copia"));
        {
            FolderReplacement replacement(path("2027"), sound);
            QVERIFY2(replacement.valid(), qPrintable(replacement.error()));
            make(replacement.content(), QStringLiteral("nuovo"));
            QString error;
            QVERIFY(!replacement.swapIn(keepCopy ? FolderReplacement::Old::KeepAsCopy
                                                 : FolderReplacement::Old::Drop,
                                        &error, [](int step) { return step < 2; }));
        }
        QVERIFY(platform::removeFolder(path(broken)));
        QVERIFY(QDir().mkpath(path(broken))); // a folder without its database
        const InterruptedWork first = finishInterruptedReplacements(m_dir.path(), sound);
        QCOMPARE(first.removed, QStringList());
        QStringList names = left();
        for (const QString& name : lookAlikes)
            QCOMPARE(who(name), name);
        const QStringList work =
            names.filter(QRegularExpression(QStringLiteral("^\\.2027~tolv~[0-9a-f]{8}$")));
        QCOMPARE(work.size(), 1);
        QCOMPARE(first.kept.size(), 1);
        QCOMPARE(first.kept[0].place, path(broken));
        QCOMPARE(first.kept[0].work, path(work[0]));
        QStringList holds;
        for (const QString& part : QDir(path(work[0])).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            holds << part + u':' + who(work[0] + u'/' + part);
        QCOMPARE(holds, kept);
        QCOMPARE(names.size(), lookAlikes.size() + 3);

        // Once the place is whole again, the work folder has nothing left that is not elsewhere.
        make(path(broken), QStringLiteral("riparato"));
        QCOMPARE(finishInterruptedReplacements(m_dir.path(), sound).removed, QStringList{path(work[0])});
        QCOMPARE(who(broken), QStringLiteral("riparato"));
    }

    // A program that starts while another one is making a replacement leaves its work folder alone (two
    // programs never work on one folder at once): the replacement then goes in as if nothing had happened.
    void aStartLeavesTheWorkOfAnotherProgram() {
        make(path("2027"), QStringLiteral("vecchio"));
        FolderReplacement replacement(path("2027"), sound);
        QVERIFY2(replacement.valid(), qPrintable(replacement.error()));
        make(replacement.content(), QStringLiteral("nuovo"));
        const InterruptedWork atStart = finishInterruptedReplacements(m_dir.path(), sound, 0);
        QVERIFY(atStart.busy);
        QCOMPARE(atStart.removed, QStringList());
        QString error;
        QVERIFY2(replacement.swapIn(FolderReplacement::Old::KeepAsCopy, &error), qPrintable(error));
        QCOMPARE(who("2027") + u'/' + who("2027_copia"), QStringLiteral("nuovo/vecchio"));
        QCOMPARE(left(), QStringList({"2027", "2027_copia"}));
    }
};

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
