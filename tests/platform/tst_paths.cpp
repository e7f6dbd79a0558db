/*
 * Checks how Paths builds the program's file names under a root folder, and how resolveExisting
 * matches a path against what is really on disk when the letter case differs. All slots share one
 * QTemporaryDir, m_dir, made when the test object is built. Files created by one slot or row stay
 * there for the slots and rows after it. The fixed-spelling checks use a root that need not exist,
 * while the resolve checks build a small tree inside m_dir first.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::Paths;

class TestPaths : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Makes the parent folders, then an empty file. If a QVERIFY here fails, the failure is
    // recorded but only this helper returns.
    void touch(const QString& relative) {
        const QString path = m_dir.filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void installDirIsTheProgramsFolder() {
        QCOMPARE(Paths::ofThisProgram().installDir(), QCoreApplication::applicationDirPath());
        // The root is given with a trailing slash and is expected back without it, as QDir's
        // absolutePath of the same folder.
        QCOMPARE(Paths(m_dir.path() + QStringLiteral("/")).installDir(), QDir(m_dir.path()).absolutePath());
    }

    void fixedSpellings() {
        // Numbers are appended with no padding (yearDir(2024), Rel139, mp7, crt12), and the
        // three-digit code is taken as a string, so "001" keeps its zeros in stm001.bmp.
        const Paths paths(QStringLiteral("/opt/tolv"));
        QCOMPARE(paths.settingsFile(), QStringLiteral("/opt/tolv/Tolv.ini"));
        QCOMPARE(paths.yearDir(2024), QStringLiteral("/opt/tolv/data/2024"));
        QCOMPARE(paths.yearCopyDir(QStringLiteral("2024")), QStringLiteral("/opt/tolv/data/2024_copia"));
        QCOMPARE(paths.yearDatabase(QStringLiteral("2024")),
                 QStringLiteral("/opt/tolv/data/2024/tolv.sqlite"));
        QCOMPARE(paths.textDir(QStringLiteral("2024")), QStringLiteral("/opt/tolv/data/2024/Testo"));
        QCOMPARE(paths.reportText(QStringLiteral("2024"), 139),
                 QStringLiteral("/opt/tolv/data/2024/Testo/Rel139.RTF"));
        QCOMPARE(paths.webImagesDir(QStringLiteral("2024")),
                 QStringLiteral("/opt/tolv/data/2024/internet/images"));
        QCOMPARE(paths.labelledMapsDir(QStringLiteral("2024")),
                 QStringLiteral("/opt/tolv/data/2024/internet/tolvjpg"));
        QCOMPARE(paths.coatOfArms(QStringLiteral("001")), QStringLiteral("/opt/tolv/Images/stm001.bmp"));
        QCOMPARE(paths.mapsCopyDir(), QStringLiteral("/opt/tolv/Carte_copia"));
        QCOMPARE(paths.zoneMap(7), QStringLiteral("/opt/tolv/Carte/mp7.jpg"));
        QCOMPARE(paths.labelledMap(QStringLiteral("2024"), 12),
                 QStringLiteral("/opt/tolv/data/2024/internet/tolvjpg/crt12.jpg"));
        QCOMPARE(paths.statisticsChart(QStringLiteral("fonte")),
                 QStringLiteral("/opt/tolv/BackUp/statistiche/fonte.svg"));
        // QStringList comparison checks order too, so the folders must come back in exactly this
        // sequence.
        QCOMPARE(paths.fixedFolders(),
                 QStringList({"/opt/tolv/data", "/opt/tolv/data/DbInit", "/opt/tolv/Images",
                              "/opt/tolv/BackUp", "/opt/tolv/BackUp/statistiche", "/opt/tolv/Carte",
                              "/opt/tolv/Schede", "/opt/tolv/Archivio"}));
    }

    // Both columns are relative to m_dir. When nothing on disk matches, as in the last two rows,
    // the path comes back exactly as asked, in its own case.
    void resolveExisting_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        QTest::newRow("exact") << "data/2020/Testo/Rel1.RTF"
                               << "data/2020/Testo/Rel1.RTF";
        QTest::newRow("file in other case") << "data/2020/Testo/Rel139.RTF"
                                            << "data/2020/Testo/rel139.rtf";
        QTest::newRow("folders in other case") << "Data/2020/TESTO/REL1.rtf"
                                               << "data/2020/Testo/Rel1.RTF";
        QTest::newRow("folder only") << "IMAGES"
                                     << "Images";
        QTest::newRow("missing file") << "data/2020/Testo/Rel2.RTF"
                                      << "data/2020/Testo/Rel2.RTF";
        QTest::newRow("missing folder") << "data/2019/testo/rel1.rtf"
                                        << "data/2019/testo/rel1.rtf";
    }
    void resolveExisting() {
        QFETCH(QString, asked);
        QFETCH(QString, found);
        // This runs again for every row; because m_dir is shared, later rows just reopen the
        // files. Rel1.RTF and rel139.rtf differ in case on purpose, so both directions of mismatch
        // are exercised.
        touch(QStringLiteral("data/2020/Testo/Rel1.RTF"));
        touch(QStringLiteral("data/2020/Testo/rel139.rtf"));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("Images"))));
        QCOMPARE(Paths::resolveExisting(m_dir.filePath(asked)), m_dir.filePath(found));
    }

    void resolvesRelativePaths() {
        touch(QStringLiteral("Carte/mp1.jpg"));
        const QString old = QDir::currentPath();
        // resolveExisting is given a relative path here, so the current folder must be m_dir. The
        // old folder is restored before QCOMPARE, because a failing QCOMPARE returns at once. The
        // expected result stays relative and carries the case found on disk.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        const QString found = Paths::resolveExisting(QStringLiteral("carte/MP1.JPG"));
        QDir::setCurrent(old);
        QCOMPARE(found, QStringLiteral("Carte/mp1.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
