#include "mappa/cartografia.h"
#include "mappa/mainwindow.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "platform/folders.h"
#include "platform/htmlview.h"
#include "platform/paths.h"
#include "platform/pdfprinter.h"
#include "platform/printers.h"
#include "platform/ziparchive.h"
#include "support/cartellatemporanea.h"
#include "support/environment.h"
#include "support/localservers.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/testfiles.h"
#include "support/testpictures.h"
#include "tolvproject/app/startup.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/backup/backup.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/mainwindow/mainwindow.h"
#include "tolvschede/schede/prnschede.h"

#include "installation.h"
#include "priofixture.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <memory>
#include <vector>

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

const QDate kOggi(2026, 12, 10);

// The child says it has reached the point where it is to be stopped, and waits there to be killed.
void fermaQui() {
    std::fputs("pronto\n", stdout);
    std::fflush(stdout);
    QThread::sleep(600);
}

// The dialogs of a child whose print is stopped at the PDF printer's save dialog, as one left open when
// the program was killed: its job is written and waits for a name. The printer's dialog is confirmed.
class FermaAlSalvataggio : public ScriptedPrompts {
public:
    FermaAlSalvataggio() {
        onExec = [](QDialog&) { return int(QDialog::Accepted); };
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&) override {
        fermaQui();
        return std::nullopt;
    }
};

// A program of the body "001" about to print: its printers are the PDF printer alone, whatever the machine
// has, answering through the program's dialogs.
void perStampare(shared::Programma& programma, platform::Prompts& prompts) {
    programma.setPrinters(std::make_unique<platform::PrinterRegistry>(
        std::vector<std::shared_ptr<platform::PrinterDriver>>{
            std::make_shared<platform::VirtualPdfPrinter>(prompts)},
        platform::virtualPdfPrinterName()));
    programma.setIdEnte(QStringLiteral("001"));
}

// The forms program printing form 1 of the year 2026 as "stampa questa pagina" prints it. What it said
// when it ended instead.
QString stampaSchede(const platform::Paths& paths) {
    FermaAlSalvataggio prompts;
    tolvschede::TolvSchedeApp app(prompts, testEnvironment(paths.installDir(), kOggi));
    perStampare(app, prompts);
    app.DataModule1->AnnoArchivio = QStringLiteral("2026");
    if (QDir().mkpath(paths.formsDir()) && app.DataModule1->Inizializza_Database()) {
        tolvschede::TFrmPrnSchede& schede = *app.FrmPrnSchede;
        schede.Mostra();
        while (schede.WBSchede->loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        (void)schede.Stampa();
    }
    return prompts.messages().join(u'\n');
}

// The cartography program printing the year's labelled maps on the PDF printer ("Stampa cartografia").
// What it said when it ended instead.
QString stampaMappe(const platform::Paths& paths) {
    FermaAlSalvataggio prompts;
    mappa::MappaApp app(prompts, testEnvironment(paths.installDir(), kOggi));
    perStampare(app, prompts);
    app.FrmModuloDati->AnnoArchivio = QStringLiteral("2026");
    if (app.FrmModuloDati->Inizializza_Database())
        (void)app.FrmCartografia->MnuStampaPdfClick();
    return prompts.messages().join(u'\n');
}

// The child's side of a work killed half-way (see main): the work runs until its first bytes are written
// (a print until its save dialog), says so, and waits there to be killed.
int lavoroDaFermare(const QByteArray& lavoro) {
    const platform::Paths paths(qEnvironmentVariable("TOLV_RADICE"));
    const auto dopoIPrimiByte = [](qint64 fatti, qint64) {
        if (fatti > 0)
            fermaQui();
        return true;
    };
    QString errore;
    if (lavoro == "backup") {
        const QString cartella = qEnvironmentVariable("TOLV_CARTELLA", paths.backupDir());
        (void)Comprimiarchivio(paths, QStringLiteral("2026"),
                               cartella + QStringLiteral("/c001tolv2026_10_12_26.zip"), dopoIPrimiByte);
    } else if (lavoro == "download") {
        (void)ScaricaFile(paths, QStringLiteral("001"), QUrl(qEnvironmentVariable("TOLV_URL")),
                          paths.backupDir() + u'/' + kBackup2025, &errore, dopoIPrimiByte);
    } else if (lavoro == "stampa") {
        ScriptedPrompts prompts;
        platform::VirtualPdfPrinter stampante(prompts);
        const auto lavoroDiStampa = stampante.startJob({QStringLiteral("Programma"), {}, {}}, &errore);
        if (lavoroDiStampa)
            fermaQui();
    } else if (lavoro == "stampa schede") {
        errore = stampaSchede(paths);
    } else if (lavoro == "stampa mappe") {
        errore = stampaMappe(paths);
    }
    std::fprintf(stderr, "the work ended before it could be stopped: %s\n", qPrintable(errore));
    return 1;
}

} // namespace

// What a program's start puts right after work stopped half-way by a kill or a power cut: it removes what
// the programs made and nothing a clerk keeps, nor what a program still running is making, and a year whose
// replacement was stopped between two steps is there again.
class TestPulizia : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    QTemporaryDir m_temp;    // the system's temporary folder, as the start sees it
    QTemporaryDir m_runtime; // the children's own, so that nothing of theirs but their work lands in m_temp
    std::vector<std::unique_ptr<QProcess>> m_inCorso; // children still at work while a program starts

    QString path(const QString& relative) const { return m_inst->path(relative); }
    platform::Paths paths() const { return platform::Paths(m_inst->root()); }

    // The start of a program ("principale", "schede" or "mappe"), with m_temp as the system's temporary
    // folder: for the main program what it does before its windows; then the main window's first show,
    // which puts right a swap stopped half-way and removes the jobs of prints killed, as the start of every
    // program does. The messages it showed.
    QStringList avvia(const QString& programma = QStringLiteral("principale")) {
        const CartellaTemporanea temporanea(m_temp.path());
        ScriptedPrompts prompts;
        const platform::Environment ambiente = testEnvironment(m_inst->root(), kOggi);
        std::unique_ptr<shared::Programma> app;
        shared::FinestraPrincipale* finestra = nullptr;
        if (programma == u"schede") {
            auto schede = std::make_unique<tolvschede::TolvSchedeApp>(prompts, ambiente);
            finestra = schede->FrmMain.get();
            app = std::move(schede);
        } else if (programma == u"mappe") {
            auto mappe = std::make_unique<mappa::MappaApp>(prompts, ambiente);
            finestra = mappe->FrmMain.get();
            app = std::move(mappe);
        } else {
            (void)puliziaAllAvvio(paths());
            auto principale = std::make_unique<TolvProjectApp>(prompts, ambiente);
            finestra = principale->FrmMain.get();
            app = std::move(principale);
        }
        if (!finestra->FormShow())
            return {QStringLiteral("the main window ended the program")};
        return prompts.messages();
    }

    // The names that carry the programs' own mark, as a start recognises them.
    static QStringList nostri(const QString& cartella) {
        QStringList out;
        for (const QString& nome :
             QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (platform::isOwnTempName(nome))
                out << nome;
        return out;
    }

    // Starts this program on a work that it stops half-way, and waits until it is there; `cartella` is where
    // a backup writes.
    void fermaDurante(QProcess& figlio, const QString& lavoro, const QUrl& indirizzo = {},
                      const QString& cartella = {}) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TOLV_FIGLIO"), lavoro);
        ambiente.insert(QStringLiteral("TOLV_RADICE"), m_inst->root());
        ambiente.insert(QStringLiteral("TOLV_URL"), indirizzo.toString());
        if (!cartella.isEmpty())
            ambiente.insert(QStringLiteral("TOLV_CARTELLA"), cartella);
        ambiente.insert(QStringLiteral("TMPDIR"), m_temp.path());
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        figlio.setProcessEnvironment(ambiente);
        figlio.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(figlio.waitForStarted());
        QByteArray detto;
        while (!detto.contains("pronto") && figlio.waitForReadyRead(60000))
            detto += figlio.readAllStandardOutput();
        QVERIFY2(detto.contains("pronto"), figlio.readAllStandardError().constData());
    }
    // The same, killed there.
    void uccidiDurante(const QString& lavoro, const QUrl& indirizzo = {}, const QString& cartella = {}) {
        QProcess figlio;
        fermaDurante(figlio, lavoro, indirizzo, cartella);
        figlio.kill();
        QVERIFY(figlio.waitForFinished());
    }
    // Kills the children still at work.
    void fermaIlLavoroInCorso() {
        for (const std::unique_ptr<QProcess>& figlio : m_inCorso) {
            figlio->kill();
            figlio->waitForFinished();
        }
        m_inCorso.clear();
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
    void cleanup() {
        fermaIlLavoroInCorso();
        m_inst.reset();
    }

    // Backups a clerk renamed or copied by hand, folders named like a year's copy, names a person may type
    // with the programs' mark in them and a folder of the clerk's in the temporary folder all survive a
    // start, byte for byte; beside them, what a backup, a download and a print killed half-way left goes,
    // and only that.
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
             {"2026_copia1", "2026 copia", "2026.old-20250101120000123", ".2026.tmp-0123abcd",
              "archivi~tolv~2025", ".2026~tolv~giugno", ".2026~tolv~0123ABCD", "2026~tolv~0123abcd"})
            QVERIFY2(platform::copyFolder(path("data/2026"), path("data/") + QLatin1String(anno), nullptr),
                     anno);
        // Names with the mark that a person may give a file or a folder, where the programs clear theirs.
        for (const char* cartella : {"BackUp", "data", "."})
            for (const char* nome : {"relazione~tolv~giugno.txt", "~tolv~", ".~tolv~note", ".bozza~tolv~.txt",
                                     ".x~tolv~0123abcd9", ".c001tolv2026_01_01_26.zip~tolv~0123abcd.bak",
                                     "c001tolv2026~tolv~0123abcd.zip", ".Carte~tolv~12345678 copia"})
                writeTestFile(path(QLatin1String(cartella)) + u'/' + QLatin1String(nome), "del funzionario");
        QVERIFY(platform::copyFolder(path("BackUp"), path("BackUp/archivi~tolv~2025"), nullptr));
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
        uccidiDurante(QStringLiteral("backup"));
        QCOMPARE(nostri(path("data")).size(), 1);
        QCOMPARE(nostri(path("BackUp")).size(), 1);
        uccidiDurante(QStringLiteral("download"), web.url(kBackup2025));
        QCOMPARE(nostri(path("BackUp")).size(), 2);
        uccidiDurante(QStringLiteral("stampa"));
        QCOMPARE(QDir(m_temp.path())
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                     .filter(platform::kOwnMark)
                     .size(),
                 1);

        QCOMPARE(avvia(), QStringList());
        QCOMPARE(contenuto(m_inst->root()), installazione);
        QCOMPARE(contenuto(m_temp.path()), temporanea);
    }

    // A print killed half-way in the forms or the cartography program, at the PDF printer's save dialog,
    // leaves its job among the temporary files: that program's next start removes it. What the main program
    // and the other program are making meanwhile (their prints' jobs, a download arriving in BackUp/) stays,
    // and so does every name a clerk keeps there, byte for byte. Once those programs are gone too, the next
    // start removes their prints' jobs, but not the download, which only the main program's start clears.
    void aStartRemovesTheJobsOfKilledPrintsOnly_data() {
        QTest::addColumn<QString>("programma");
        QTest::addColumn<QString>("altro"); // printing meanwhile, with the main program
        QTest::newRow("the forms program") << "schede"
                                           << "mappe";
        QTest::newRow("the cartography program") << "mappe"
                                                 << "schede";
    }
    void aStartRemovesTheJobsOfKilledPrintsOnly() {
        QFETCH(QString, programma);
        QFETCH(QString, altro);
        // Something for the cartography program to print: the labelled map of a zone of the year.
        QVERIFY(m_inst->years().inspect(2026)->exec(QStringLiteral(
            "INSERT INTO Zone (ID_Zona, Id_Ente, Denominazione) VALUES (2, '001', 'Centro')")));
        QImage mappa(400, 300, QImage::Format_RGB32);
        mappa.fill(Qt::white);
        const QString etichettate = paths().labelledMapsDir(QStringLiteral("2026"));
        QVERIFY(QDir().mkpath(etichettate) && mappa.save(etichettate + QStringLiteral("/crt2.jpg"), "JPEG"));
        // A clerk's, some of them named like a job's folder.
        for (const char* nome : {"stampa~tolv~giugno/job.pdf", "stampa~tolv~/relazione.pdf",
                                 "stampa~tolv~a1B2c3.pdf", "Tolv-a1B2c3/job.pdf"})
            writeTestFile(m_temp.path() + u'/' + QLatin1String(nome), "del funzionario");
        const QMap<QString, QByteArray> delFunzionario = contenuto(m_temp.path());
        const auto lavori = [&] {
            QStringList out;
            for (const QString& nome : QDir(m_temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                if (!delFunzionario.contains(nome))
                    out << nome;
            return out;
        };

        QTemporaryDir sito;
        HttpTestServer web(sito.path());
        QVERIFY2(web.ok(), qPrintable(web.error()));
        writeTestFile(sito.path() + u'/' + kBackup2025, QByteArray(8 << 20, 'x'));

        for (const QString& lavoro :
             {QStringLiteral("stampa"), QStringLiteral("download"), QStringLiteral("stampa ") + altro}) {
            m_inCorso.push_back(std::make_unique<QProcess>());
            fermaDurante(*m_inCorso.back(), lavoro, web.url(kBackup2025));
            if (QTest::currentTestFailed())
                return;
        }
        const QStringList inCorso = lavori();
        QCOMPARE(inCorso.size(), 2);
        const QStringList scaricato = nostri(path("BackUp"));
        QCOMPARE(scaricato.size(), 1);
        uccidiDurante(QStringLiteral("stampa ") + programma);
        QCOMPARE(lavori().size(), 3);

        QCOMPARE(avvia(programma), QStringList());
        QCOMPARE(lavori(), inCorso);
        QMap<QString, QByteArray> restano = contenuto(m_temp.path());
        for (const QString& lavoro : inCorso) {
            QVERIFY(restano.contains(lavoro + QStringLiteral("/job.lock")));
            restano.removeIf([&](const auto& voce) {
                return voce.key() == lavoro || voce.key().startsWith(lavoro + u'/');
            });
        }
        QCOMPARE(restano, delFunzionario);
        QCOMPARE(nostri(path("BackUp")), scaricato);

        fermaIlLavoroInCorso();
        QCOMPARE(avvia(programma), QStringList());
        QCOMPARE(contenuto(m_temp.path()), delFunzionario);
        QCOMPARE(nostri(path("BackUp")), scaricato);
    }

    // A backup killed while it took its snapshot of the year's database: while the year's folder is missing
    // the snapshot may be the only copy of that database, so each start keeps it and says where it is; once
    // the year is there again, it goes.
    void aKilledBackupsSnapshotStaysWhileItsYearIsMissing() {
        writeTestFile(path("data/2026/Testo/allegato.bin"), QByteArray(4 << 20, 'x'));
        uccidiDurante(QStringLiteral("backup"));
        const QStringList istantanea = nostri(path("data"));
        QCOMPARE(istantanea.size(), 1);
        const QString copia = path("data/") + istantanea[0];
        QVERIFY(QDir(path("data/2026")).rename(path("data/2026"), path("altrove 2026")));
        const QString avviso =
            QStringLiteral("La cartella %1 manca o non è integra. Un lavoro interrotto ha lasciato "
                           "una copia dei suoi dati in %2: resta lì, recuperala prima di "
                           "ripristinare o duplicare quell'archivio.")
                .arg(path("data/2026"), copia);
        for (int volta = 0; volta < 2; ++volta) {
            QCOMPARE(avvia(), QStringList{avviso});
            QCOMPARE(nomiLavori(copia + QStringLiteral("/tolv.sqlite")), QStringLiteral("A2026 B2026"));
        }
        QVERIFY(QDir().rename(path("altrove 2026"), path("data/2026")));
        QCOMPARE(avvia(), QStringList());
        QCOMPARE(nostri(path("data")), QStringList());
    }

    // A backup killed while it wrote into a folder the clerk chose, where no start looks, leaves its archive
    // half-written there; the next backup into that folder removes it, and nothing a person keeps there.
    void theNextBackupIntoAFolderRemovesAKilledOnesArchive() {
        writeTestFile(path("data/2026/Testo/allegato.bin"), QByteArray(4 << 20, 'x'));
        const QString scelta = path("chiavetta USB");
        QVERIFY(QDir().mkpath(scelta));
        const QStringList suoi{"relazione~tolv~giugno.txt", ".c001tolv2026_01_01_26.zip~tolv~0123abcd.bak",
                               ".c001tolv2026_01_01_26.zip~tolv~note", "c001tolv2025_01_01_26.zip"};
        for (const QString& nome : suoi)
            writeTestFile(scelta + u'/' + nome, "del funzionario");
        uccidiDurante(QStringLiteral("backup"), {}, scelta);
        QCOMPARE(nostri(scelta).size(), 1);
        QVERIFY(QFileInfo(scelta + u'/' + nostri(scelta)[0]).size() > 0);
        (void)avvia();
        QCOMPARE(nostri(scelta).size(), 1);

        const QString zip = scelta + QStringLiteral("/c001tolv2026_11_12_26.zip");
        QVERIFY(Comprimiarchivio(paths(), QStringLiteral("2026"), zip).ok());
        QStringList attesi = suoi + QStringList{QFileInfo(zip).fileName()};
        attesi.sort();
        QStringList trovati = QDir(scelta).entryList(QDir::Files | QDir::Hidden);
        trovati.sort();
        QCOMPARE(trovati, attesi);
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
            QCOMPARE(avvia(), QStringList());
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

    // A maps restore stopped between any two steps of its swap, and the cartography program started first
    // after it: Carte/ is there again, the old maps while they had not moved and the restored ones once they
    // had, the copy kept before coming back unless the old maps took its place; nothing else stays beside
    // them. Shown as "what Carte/mp1.jpg is | what Carte_copia/mp1.jpg is".
    void aMapsRestoreStoppedAtEachStepIsPutRightByTheCartographyProgram() {
        const QStringList attesi{"vecchia | copia di prima", "vecchia | copia di prima", "nuova | vecchia",
                                 "nuova | vecchia", "nuova | vecchia"}; // stopped after step 1 to 4; done
        const QMap<QByteArray, QString> mappe{{pictureBytes(fourColours(QSize(40, 30)), "JPEG"), "vecchia"},
                                              {pictureBytes(fourColours(QSize(50, 30)), "JPEG"), "nuova"},
                                              {"copia di prima", "copia di prima"}};
        writeTestFile(path("mappe/mp1.jpg"), mappe.key(QStringLiteral("nuova")));
        const QString zip = path("BackUp/c001carto2026.zip");
        QString errore;
        QVERIFY2(platform::writeZip(zip, platform::folderEntries(path("mappe")), &errore),
                 qPrintable(errore));
        const auto chi = [&](const QString& cartella) {
            const QString mappa = path(cartella + QStringLiteral("/mp1.jpg"));
            return QFileInfo::exists(mappa) ? mappe.value(readTestFile(mappa), QStringLiteral("?"))
                                            : QStringLiteral("-");
        };
        for (int ferma = 1; ferma <= attesi.size(); ++ferma) {
            QVERIFY(platform::removeFolder(path("Carte")) && platform::removeFolder(path("Carte_copia")));
            writeTestFile(path("Carte/mp1.jpg"), mappe.key(QStringLiteral("vecchia")));
            writeTestFile(path("Carte_copia/mp1.jpg"), "copia di prima");
            bool fermato = false;
            const shared::Esito esito = RipristinaCartografia(paths(), zip, {}, [&](int passo) {
                fermato = passo == ferma;
                return !fermato;
            });
            QCOMPARE(esito.ok(), !fermato);
            QCOMPARE(fermato, ferma < attesi.size());
            QCOMPARE(avvia(QStringLiteral("mappe")), QStringList());
            const QString trovato = chi(QStringLiteral("Carte")) + QStringLiteral(" | ") + chi("Carte_copia");
            QVERIFY2(trovato == attesi[ferma - 1],
                     qPrintable(QStringLiteral("stopped after step %1: %2").arg(ferma).arg(trovato)));
            QCOMPARE(nostri(m_inst->root()), QStringList());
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
