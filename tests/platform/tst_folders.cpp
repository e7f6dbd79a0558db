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

    QTemporaryDir m_dir;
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
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // What 2027 and 2027_copia hold once the start has cleaned up after a swap stopped at each step in
    // turn ("year/copy"); the last is the swap that ran to its end. Before the old year moves the swap is
    // undone; once it has moved, the checked new year goes in.
    void interruptedReplacement_data() {
        QTest::addColumn<bool>("keepCopy");
        QTest::addColumn<QString>("before"); // "year/copy" before the swap
        QTest::addColumn<QStringList>("after");
        QTest::newRow("restore over a year and its copy")
            << true << "vecchio/copia"
            << QStringList{"vecchio/copia", "vecchio/copia", "nuovo/vecchio", "nuovo/vecchio",
                           "nuovo/vecchio"};
        QTest::newRow("restore over a year")
            << true << "vecchio/-"
            << QStringList{"vecchio/-", "nuovo/vecchio", "nuovo/vecchio", "nuovo/vecchio"};
        // The copy of a year that is not there may be all that is left of it: it stays.
        QTest::newRow("restore of a missing year")
            << true << "-/copia" << QStringList{"nuovo/copia", "nuovo/copia", "nuovo/copia"};
        QTest::newRow("copy over the next year")
            << false << "vecchio/copia"
            << QStringList{"vecchio/copia", "nuovo/copia", "nuovo/copia", "nuovo/copia"};
        QTest::newRow("copy onto a new year")
            << false << "-/-" << QStringList{"nuovo/-", "nuovo/-", "nuovo/-"};
    }
    void interruptedReplacement() {
        QFETCH(bool, keepCopy);
        QFETCH(QString, before);
        QFETCH(QStringList, after);
        const auto old = keepCopy ? FolderReplacement::Old::KeepAsCopy : FolderReplacement::Old::Drop;
        for (int stopAt = 1; stopAt <= after.size(); ++stopAt) {
            init();
            const QStringList was = before.split(u'/');
            if (was[0] != u"-")
                make(path("2027"), was[0]);
            if (was[1] != u"-")
                make(path("2027_copia"), was[1]);
            bool stopped = false;
            {
                FolderReplacement replacement(path("2027"), sound);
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
            finishInterruptedReplacements(m_dir.path(), sound);
            const QString found = who("2027") + u'/' + who("2027_copia");
            QVERIFY2(found == after[stopAt - 1],
                     qPrintable(QStringLiteral("stopped after step %1: %2").arg(stopAt).arg(found)));
            QStringList expected{"2027"};
            if (!after[stopAt - 1].endsWith(u"/-"))
                expected << "2027_copia";
            QCOMPARE(left(), expected);
        }
    }

    // Only a replacement's own work folders are touched, and one goes only when what it holds stands,
    // sound, at its place: a year folder broken meanwhile keeps it.
    void onlyOwnWorkFoldersGo() {
        const QStringList lookAlikes{".2017.tmp-0123abcd", "2017.old-20260101120000123", "2015_copia",
                                     ".2018~tolv~xyz", "2018~tolv~0123abcd"};
        for (const QString& name : lookAlikes)
            make(path(name), name);
        make(path("2027"), QStringLiteral("vecchio"));
        {
            FolderReplacement replacement(path("2027"), sound);
            make(replacement.content(), QStringLiteral("nuovo"));
            QString error;
            // Stopped with the old year moved aside into the work folder.
            QVERIFY(
                !replacement.swapIn(FolderReplacement::Old::Drop, &error, [](int step) { return step < 2; }));
        }
        QVERIFY(QDir().mkpath(path("2027"))); // a folder without its database at the year's place
        QCOMPARE(finishInterruptedReplacements(m_dir.path(), sound), QStringList());
        QStringList kept = left();
        QCOMPARE(kept.size(), lookAlikes.size() + 2);
        for (const QString& name : lookAlikes)
            QCOMPARE(who(name), name);
        const QStringList work =
            kept.filter(QRegularExpression(QStringLiteral("^\\.2027~tolv~[0-9a-f]{8}$")));
        QCOMPARE(work.size(), 1);
        QCOMPARE(who(work[0] + QStringLiteral("/vecchio")), QStringLiteral("vecchio"));
        QCOMPARE(who(work[0] + QStringLiteral("/pronto")), QStringLiteral("nuovo"));

        // Once the year is whole again, the work folder has nothing left that is not elsewhere.
        make(path("2027"), QStringLiteral("riparato"));
        QCOMPARE(finishInterruptedReplacements(m_dir.path(), sound), QStringList{path(work[0])});
        QCOMPARE(who("2027"), QStringLiteral("riparato"));
    }
};

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
