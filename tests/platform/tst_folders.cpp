#include "platform/folders.h"

#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

// What a killed copy or restore left beside the folders it was replacing: the staging folders go, and a
// folder moved aside goes only when the folder it stands for is there and sound; otherwise it comes back to
// its name, or stays when it cannot.
class TestFolders : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }

    // "y:2027" a sound year (a folder with its database), "d:" a folder, "f:" a plain file, "l:" a link
    // to nothing. A year's database holds its own name, so where a copy went can be read back.
    void make(const QString& voce) {
        const QString name = voce.mid(2);
        switch (voce.at(0).toLatin1()) {
        case 'y':
            writeTestFile(path(name + QStringLiteral("/tolv.sqlite")), name.toUtf8());
            break;
        case 'd':
            QVERIFY(QDir().mkpath(path(name)));
            break;
        case 'f':
            writeTestFile(path(name), "file");
            break;
        case 'l':
            QVERIFY(QFile::link(path(QStringLiteral("nessuno")), path(name)));
            break;
        }
    }
    QStringList left() const {
        QStringList names =
            QDir(m_dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

private Q_SLOTS:
    void init() {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void removeStaleSwapFolders_data() {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("year"); // whose database the year folder 2027 holds after
        const QString old1 = QStringLiteral("2027.old-20250101120000123");
        const QString old2 = QStringLiteral("2027.old-20260101120000123");
        QTest::newRow("staging folders go")
            << QStringList{"d:.2027.tmp-0123abcd", "d:.Carte.tmp-ffffffff", "y:2027"} << QStringList{"2027"}
            << "2027";
        QTest::newRow("moved aside beside a sound year goes")
            << QStringList{"y:2027", "y:" + old1} << QStringList{"2027"} << "2027";
        QTest::newRow("moved aside alone comes back")
            << QStringList{"y:" + old1} << QStringList{"2027"} << old1;
        QTest::newRow("the newest comes back, the older goes")
            << QStringList{"y:" + old1, "y:" + old2} << QStringList{"2027"} << old2;
        QTest::newRow("a file at the year's name keeps it")
            << QStringList{"f:2027", "y:" + old1} << QStringList{"2027", old1} << "";
        QTest::newRow("a broken link: the rename back fails, it stays")
            << QStringList{"l:2027", "y:" + old1} << QStringList{"2027", old1} << "";
        QTest::newRow("a year folder without its database keeps it")
            << QStringList{"d:2027", "y:" + old1} << QStringList{"2027", old1} << "";
        QTest::newRow("look-alikes stay")
            << QStringList{"d:2017.old-oggi", "d:.2017.tmp-xyz", "d:2015_copia", "f:.2018.tmp-01234567",
                           "f:2019.old-20260101120000123"}
            << QStringList{".2017.tmp-xyz", ".2018.tmp-01234567", "2015_copia", "2017.old-oggi",
                           "2019.old-20260101120000123"}
            << "";
    }
    void removeStaleSwapFolders() {
        QFETCH(QStringList, made);
        QFETCH(QStringList, left);
        QFETCH(QString, year);
        for (const QString& voce : made)
            make(voce);
        const auto sound = [](const QString& folder) { return QFile::exists(folder + "/tolv.sqlite"); };
        platform::removeStaleSwapFolders(m_dir.path(), sound);
        QCOMPARE(this->left(), left);
        if (!year.isEmpty())
            QCOMPARE(readTestFile(path(QStringLiteral("2027/tolv.sqlite"))), year.toUtf8());
        for (const QString& name : left)
            if (name.contains(u".old-") && made.contains("y:" + name))
                QCOMPARE(readTestFile(path(name + QStringLiteral("/tolv.sqlite"))), name.toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
