#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/pdfprinter.h"
#include "support/localservers.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/testfiles.h"
#include "tolvproject/app/startup.h"
#include "tolvproject/backup/backup.h"

#include "installation.h"
#include "priofixture.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <cstdio>

using namespace tolvproject;

namespace {

const QString kBackup2025 = QStringLiteral("c001tolv2025_01_02_26.zip");

// The names below a folder (hidden ones too), each with its content: a file's bytes, a folder's "/".
QMap<QString, QByteArray> contenuto(const QString& cartella) {
    QMap<QString, QByteArray> out;
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString percorso = it.next();
        out.insert(QDir(cartella).relativeFilePath(percorso),
                   it.fileInfo().isDir() ? QByteArray("/") : readTestFile(percorso));
    }
    return out;
}

QString nomiLavori(const QString& database) {
    if (!QFileInfo::exists(database))
        return QStringLiteral("-");
    QString error;
    auto db = data::Connection::open(database, &error);
    QVector<QVariantList> rows;
    if (!db || !db->rows(QStringLiteral("SELECT Denominazione FROM Progetti ORDER BY Denominazione"), {},
                         &rows, &error))
        return error;
    QStringList out;
    for (const QVariantList& r : rows)
        out << r.value(0).toString();
    return out.join(u' ');
}

// The child's side of a work killed half-way (see main): the work runs until its first bytes are written,
// says so, and waits there to be killed.
int lavoroDaFermare(const QByteArray& lavoro) {
    const platform::Paths paths(qEnvironmentVariable("TOLV_RADICE"));
    const auto fermaQui = [](qint64 fatti, qint64) {
        if (fatti > 0) {
            std::fputs("pronto\n", stdout);
            std::fflush(stdout);
            QThread::sleep(600);
        }
        return true;
    };
    QString errore;
    if (lavoro == "backup") {
        (void)Comprimiarchivio(paths, QStringLiteral("2026"),
                               paths.backupDir() + QStringLiteral("/c001tolv2026_10_12_26.zip"), fermaQui);
    } else if (lavoro == "download") {
        (void)ScaricaFile(paths, QStringLiteral("001"), QUrl(qEnvironmentVariable("TOLV_URL")),
                          paths.backupDir() + u'/' + kBackup2025, &errore, fermaQui);
    } else if (lavoro == "stampa") {
        ScriptedPrompts prompts;
        platform::VirtualPdfPrinter stampante(prompts);
        const auto lavoroDiStampa = stampante.startJob({QStringLiteral("Programma"), {}, {}}, &errore);
        if (lavoroDiStampa)
            fermaQui(1, 1);
    }
    std::fprintf(stderr, "the work ended before it could be stopped: %s\n", qPrintable(errore));
    return 1;
}

} // namespace

// What the main program's start puts right after work stopped half-way by a kill or a power cut: it removes
// what the programs made and nothing a clerk keeps, and a year whose replacement was stopped between two
// steps is there again.
class TestPulizia : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    QTemporaryDir m_temp;    // the system's temporary folder, as the start sees it
    QTemporaryDir m_runtime; // the children's own, so that nothing of theirs but their work lands in m_temp

    QString path(const QString& relative) const { return m_inst->path(relative); }
    platform::Paths paths() const { return platform::Paths(m_inst->root()); }

    // Starts this program on a work that it stops half-way, and kills it there.
    void uccidiDurante(const QString& lavoro, const QUrl& indirizzo = {}) {
        QProcess figlio;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TOLV_FIGLIO"), lavoro);
        ambiente.insert(QStringLiteral("TOLV_RADICE"), m_inst->root());
        ambiente.insert(QStringLiteral("TOLV_URL"), indirizzo.toString());
        ambiente.insert(QStringLiteral("TMPDIR"), m_temp.path());
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        figlio.setProcessEnvironment(ambiente);
        figlio.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(figlio.waitForStarted());
        QByteArray detto;
        while (!detto.contains("pronto") && figlio.waitForReadyRead(60000))
            detto += figlio.readAllStandardOutput();
        QVERIFY2(detto.contains("pronto"), figlio.readAllStandardError().constData());
        figlio.kill();
        QVERIFY(figlio.waitForFinished());
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        QDir(m_temp.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_temp.path()));
        m_inst = std::make_unique<TestInstallation>();
        m_inst->writeIni(QStringLiteral("001"), QStringLiteral("Valfiorita"), QStringLiteral("Comune"));
        for (int year : {2025, 2026}) {
            m_inst->makeYear(year, QStringLiteral("001"), QStringLiteral("PROVA"));
            priofixture::inserisci(*m_inst->years().inspect(year),
                                   QStringLiteral("A%1 2 2 1 1 1; B%1 6 33 2 1 1").arg(year));
        }
        QVERIFY(QDir().mkpath(path("BackUp")));
    }
    void cleanup() { m_inst.reset(); }

    // Backups a clerk renamed or copied by hand, folders named like a year's copy and a folder of the
    // clerk's in the temporary folder all survive a start, byte for byte; beside them, what a backup, a
    // download and a print killed half-way left goes, and only that.
    void aStartRemovesOnlyWhatTheProgramsMade() {
        const QByteArray buono = [&] {
            const QString zip = path("BackUp/c001tolv2026_01_01_26.zip");
            const shared::Esito fatto = Comprimiarchivio(paths(), QStringLiteral("2026"), zip);
            return fatto.ok() ? readTestFile(zip) : QByteArray();
        }();
        QVERIFY(!buono.isEmpty());
        for (const char* copia : {".zip.giugno", ".zip.agosto", ".zip.copia1", ".zip.backup", ".zip.vecchi",
                                  ".zip.bak", " (1).zip", ".zip.zip", "_copia.zip"})
            writeTestFile(path("BackUp/c001tolv2026_01_01_26") + QLatin1String(copia), buono);
        // Folders named like a year's copy, or like what an older version of the program left aside, that
        // hold a year.
        for (const char* anno :
             {"2026_copia1", "2026 copia", "2026.old-20250101120000123", ".2026.tmp-0123abcd"})
            QVERIFY2(platform::copyFolder(path("data/2026"), path("data/") + QLatin1String(anno), nullptr),
                     anno);
        // Enough for the backup to be stopped while it writes its archive.
        writeTestFile(path("data/2026/Testo/allegato.bin"), QByteArray(4 << 20, 'x'));
        writeTestFile(m_temp.path() + QStringLiteral("/Tolv-giugno/job.pdf"), "il PDF del funzionario");
        writeTestFile(m_temp.path() + QStringLiteral("/Tolv-a1B2c3/job.pdf"), "%PDF salvato qui");
        const QMap<QString, QByteArray> installazione = contenuto(m_inst->root());
        const QMap<QString, QByteArray> temporanea = contenuto(m_temp.path());

        QTemporaryDir sito;
        HttpTestServer web(sito.path());
        QVERIFY2(web.ok(), qPrintable(web.error()));
        writeTestFile(sito.path() + u'/' + kBackup2025, QByteArray(8 << 20, 'x'));
        // Each leaves something of its own where it works: the backup its snapshot beside the year and its
        // archive half-written, the download its file arriving, the print its job's folder.
        const auto nostri = [](const QString& cartella) {
            return QDir(cartella)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                .filter(platform::kOwnMark);
        };
        uccidiDurante(QStringLiteral("backup"));
        QCOMPARE(nostri(path("data")).size(), 1);
        QCOMPARE(nostri(path("BackUp")).size(), 1);
        uccidiDurante(QStringLiteral("download"), web.url(kBackup2025));
        QCOMPARE(nostri(path("BackUp")).size(), 2);
        uccidiDurante(QStringLiteral("stampa"));
        QCOMPARE(nostri(m_temp.path()).size(), 1);

        const QStringList rimossi = puliziaAllAvvio(paths(), m_temp.path());
        QVERIFY(rimossi.size() >= 4);
        QCOMPARE(contenuto(m_inst->root()), installazione);
        QCOMPARE(contenuto(m_temp.path()), temporanea);
    }

    // A restore stopped between any two steps of its swap, as a kill or a power cut stops it: the next
    // start gives data/2025 back, the year as it was while it had not moved and the checked restored year
    // once it had, and the copy kept before comes back unless that year took its place. Nothing else stays
    // in data/. Shown as "the year's works | the copy".
    void aRestoreStoppedAtEachStepIsPutRightAtTheNextStart() {
        const QStringList attesi{"XA2025 XB2025 | copia di prima", "XA2025 XB2025 | copia di prima",
                                 "A2025 B2025 | XA2025 XB2025", "A2025 B2025 | XA2025 XB2025",
                                 "A2025 B2025 | XA2025 XB2025"}; // stopped after step 1 to 4; done
        const QString zip = path("BackUp/") + kBackup2025;
        QVERIFY(Comprimiarchivio(paths(), QStringLiteral("2025"), zip).ok());
        const QString anno = path("data/2025");
        const QString copia = path("data/2025_copia");
        for (int ferma = 1; ferma <= attesi.size(); ++ferma) {
            QVERIFY(platform::removeFolder(anno));
            QVERIFY(platform::removeFolder(copia));
            m_inst->makeYear(2025, QStringLiteral("001"), QStringLiteral("PROVA"));
            priofixture::inserisci(*m_inst->years().inspect(2025),
                                   QStringLiteral("XA2025 2 2 1 1 1; XB2025 6 33 2 1 1"));
            writeTestFile(copia + QStringLiteral("/vecchia.txt"), "copia di prima");
            bool fermato = false;
            const shared::Esito esito = RipristinaTolvZip(paths(), zip, QStringLiteral("2025"),
                                                          QStringLiteral("001"), false, {}, [&](int passo) {
                                                              fermato = passo == ferma;
                                                              return !fermato;
                                                          });
            QCOMPARE(esito.ok(), !fermato);
            QCOMPARE(fermato, ferma < attesi.size());
            (void)puliziaAllAvvio(paths(), m_temp.path());
            const QString trovato =
                nomiLavori(anno + QStringLiteral("/tolv.sqlite")) + QStringLiteral(" | ") +
                (QFileInfo::exists(copia + QStringLiteral("/vecchia.txt"))
                     ? QString::fromUtf8(readTestFile(copia + QStringLiteral("/vecchia.txt")))
                     : nomiLavori(copia + QStringLiteral("/tolv.sqlite")));
            QVERIFY2(trovato == attesi[ferma - 1],
                     qPrintable(QStringLiteral("stopped after step %1: %2").arg(ferma).arg(trovato)));
            QStringList dati =
                QDir(path("data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            dati.sort();
            QCOMPARE(dati, QStringList({"2025", "2025_copia", "2026"}));
        }
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Started again by the test on a work it kills half-way.
    if (const QByteArray lavoro = qgetenv("TOLV_FIGLIO"); !lavoro.isEmpty())
        return lavoroDaFermare(lavoro);
    TestPulizia test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pulizia.moc"
