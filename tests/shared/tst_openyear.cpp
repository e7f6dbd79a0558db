#include "data/connection.h"
#include "data/query.h"
#include "shared/openyear.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// The files of `folder` this process holds open, as the kernel lists them.
QStringList openFilesBelow(const QString& folder) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    QStringList held;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        if (!root.isEmpty() && target.startsWith(root + u'/'))
            held.append(target);
    }
    return held;
}

// The body's zones, a cached query of a window, opened on the year.
void apriZone(data::Query& zone, const shared::OpenYear& year) {
    zone.setSql(QStringLiteral("SELECT * FROM Zone WHERE Id_Ente = :vIdEnte"));
    zone.setConnection(year.connection());
    zone.setParam(QStringLiteral("vIdEnte"), year.idEnte());
    QVERIFY(zone.open());
}

} // namespace

class TestOpenYear : public QObject {
    Q_OBJECT
    TempYears m_years;

private Q_SLOTS:
    void init() { failOnDataWarnings(); }

    void initTestCase() {
        m_years.makeYear(2025);
        QVERIFY(m_years.inspect(2025)->exec(
            QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', 'Centro')")));
    }

    // Another program's restore puts a new folder in the place of the open year: a write still on the old
    // file says so (not SQLite's "readonly database") and writes nothing, neither into the new file nor
    // into the old one.
    void aWriteIntoAYearReplacedByARestoreIsRefused() {
        TempYears years;
        years.makeYear(2026);
        QVERIFY(years.inspect(2026)->exec(
            QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES ('001', 'Prima')")));
        shared::OpenYear year{platform::Paths(years.root())};
        year.setIdEnte(QStringLiteral("001"));
        QString error;
        QVERIFY2(year.open(QStringLiteral("2026"), &error), qPrintable(error));
        data::Query zone(QStringLiteral("QrZone"), data::Query::Mode::Cached);
        apriZone(zone, year);

        // The restore, as the main program swaps it in.
        const QString folder = years.yearFolder(2026);
        years.ripristina(2026);
        QVERIFY(years.inspect(2026)->exec(QStringLiteral("UPDATE Zone SET Denominazione = 'Ripristinata'")));
        QVERIFY(year.connection()->fileReplaced());

        QVERIFY(zone.edit());
        QVERIFY(zone.setValue(u"Denominazione", QStringLiteral("Scritta")));
        QVERIFY(!zone.applyUpdates());
        QVERIFY2(zone.lastError().startsWith(QStringLiteral(
                     "L'archivio dell'anno 2026 è stato sostituito da un ripristino e va aperto di "
                     "nuovo: la modifica non è stata salvata.")),
                 qPrintable(zone.lastError()));
        zone.close();

        QCOMPARE(years.inspect(2026)->scalar(QStringLiteral("SELECT Denominazione FROM Zone")).toString(),
                 QStringLiteral("Ripristinata"));
        // The copy kept by the restore holds what it held: the refused write never reached it.
        QCOMPARE(data::Connection::open(folder + QStringLiteral("_copia/tolv.sqlite"), &error)
                     ->scalar(QStringLiteral("SELECT Denominazione FROM Zone"))
                     .toString(),
                 QStringLiteral("Prima"));
    }

    // Closing the year lets go of its file: queries and statements close, the folder can be renamed at
    // once and a new year of that name opened in its place.
    void closingFreesTheFolder() {
        shared::OpenYear year{platform::Paths(m_years.root())};
        year.setIdEnte(QStringLiteral("001"));
        QString error;
        QVERIFY2(year.open(QStringLiteral("2025"), &error), qPrintable(error));
        data::Query zone(QStringLiteral("QrZone"), data::Query::Mode::Cached);
        apriZone(zone, year);
        auto own =
            year.query(QStringLiteral("QrProva"), QStringLiteral("SELECT * FROM Progetti"), {}, &error);
        QVERIFY2(own, qPrintable(error));
        data::Statement pending(*year.connection(), QStringLiteral("SELECT Denominazione FROM Zone"));
        QVERIFY(pending.next()); // a statement left half-way through its rows
        QVERIFY(!openFilesBelow(year.folder()).isEmpty());

        QSignalSpy closing(&year, &shared::OpenYear::closing);
        QSignalSpy reset(&zone, &data::Query::reset);
        year.close();
        QCOMPARE(closing.count(), 1);
        QVERIFY(reset.count() >= 1);
        QVERIFY(!year.isOpen());
        QVERIFY(!zone.isOpen());
        QVERIFY(!own->isOpen());
        QVERIFY(!pending.next());
        QCOMPARE(openFilesBelow(m_years.yearFolder(2025)), QStringList());

        // Nothing of the old year can be used any more, and saying so is an error, not an empty read.
        QVERIFY(!zone.open());
        QVERIFY(!zone.lastError().isEmpty());

        const QString aside = m_years.yearFolder(2025) + QStringLiteral("_copia");
        QVERIFY(QDir().rename(m_years.yearFolder(2025), aside));
        m_years.makeYear(2025);
        QVERIFY2(year.open(QStringLiteral("2025"), &error), qPrintable(error));
        zone.setConnection(year.connection());
        QVERIFY(zone.open());
        QCOMPARE(zone.rowCount(), 0); // the new year's own table
        year.close();
        QVERIFY(QDir(aside).removeRecursively());
    }

    void missingYearIsAnErrorAndCreatesNothing() {
        shared::OpenYear year{platform::Paths(m_years.root())};
        QString error;
        QVERIFY(!year.open(QStringLiteral("1999"), &error));
        QCOMPARE(error, QStringLiteral("  Mancano i dati relativi all'anno 1999"));
        QVERIFY(!QFileInfo::exists(m_years.yearFolder(1999)));
        QVERIFY(!year.isOpen());
        QVERIFY(!year.query(QStringLiteral("QrProva"), QStringLiteral("SELECT 1"), {}, &error));
    }

    // Another program holding the year makes a write wait; the window is told while it waits, and the
    // write goes through once the year is free, or fails with an Italian message after the time-out.
    void aWaitForAnotherProgramIsAnnounced_data() {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("written");
        QTest::newRow("freed in time") << 700 << true;
        QTest::newRow("held too long") << 3000 << false;
    }
    void aWaitForAnotherProgramIsAnnounced() {
        QFETCH(int, heldMs);
        QFETCH(bool, written);
        shared::OpenYear year{platform::Paths(m_years.root())};
        QStringList told;
        year.setWaitNotice([&told](bool waiting) {
            told.append(waiting ? QStringLiteral("wait") : QStringLiteral("over"));
        });
        QString error;
        QVERIFY2(year.open(QStringLiteral("2025"), &error), qPrintable(error));
        year.connection()->setBusyTimeout(1500);

        QSemaphore locked;
        bool held = false;
        std::unique_ptr<QThread> other(QThread::create([&] {
            QString e;
            auto db = data::Connection::open(m_years.yearFolder(2025) + QStringLiteral("/tolv.sqlite"), &e);
            held = db && db->begin() &&
                   db->exec(QStringLiteral("UPDATE Zone SET Denominazione = 'Centro storico'"));
            locked.release();
            QThread::msleep(heldMs);
            if (db)
                db->rollback();
        }));
        other->start();
        locked.acquire();
        const bool ok = year.connection()->exec(QStringLiteral("UPDATE Zone SET Perimetro = 1"), {}, &error);
        other->wait();
        QVERIFY(held);
        QCOMPARE(ok, written);
        QCOMPARE(told, QStringList({QStringLiteral("wait"), QStringLiteral("over")}));
        if (!written)
            QVERIFY2(error.startsWith(
                         QStringLiteral("L'archivio dell'anno 2025 è occupato da un altro programma")),
                     qPrintable(error));
    }

    // Failures of the database speak Italian, name the year and the file, and keep SQLite's words.
    void failuresNameTheYearAndFile() {
        QVERIFY(QDir().mkpath(m_years.yearFolder(2031)));
        QFile junk(m_years.yearFolder(2031) + QStringLiteral("/tolv.sqlite"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        shared::OpenYear year{platform::Paths(m_years.root())};
        QString error;
        QVERIFY(!year.open(QStringLiteral("2031"), &error));
        QVERIFY2(error.startsWith(QStringLiteral("L'archivio dell'anno 2031 ")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("tolv.sqlite")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("Dettaglio: file is not a database")), qPrintable(error));
    }
};

QTEST_MAIN(TestOpenYear)
#include "tst_openyear.moc"
