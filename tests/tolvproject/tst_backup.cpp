/*
 * Exercises saving a year to a zip and restoring it, uploading to an FTP server and downloading
 * from a web page of links, all through TolvProjectApp against servers of the test on 127.0.0.1.
 * prepara builds a fresh installation for each test: body 001, a DbInit template, years 2025 and
 * 2026 each with two works and one report text, and a connectivity check that follows m_connesso.
 * ScriptedPrompts records each prompt and answers from queues the tests fill before acting, then
 * messages() and shown are compared. The free helpers list data folders, read work names, draw map
 * pictures, write map folders and empty an index behind its table.
 */
#include "data/connection.h"
#include "data/yeardatabase.h"
#include "platform/folders.h"
#include "platform/linklistview.h"
#include "platform/richtextview.h"
#include "platform/ziparchive.h"
#include "shared/finestraprincipale.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "support/environment.h"
#include "support/fulldisk.h"
#include "support/localservers.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/testfiles.h"
#include "support/testpictures.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/backup/backup.h"
#include "tolvproject/backup/backupmenu.h"
#include "tolvproject/backup/impostazioniserver.h"
#include "tolvproject/backup/wbdownload.h"
#include "tolvproject/editor/editor.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/workspace/archivio.h"

#include "installation.h"
#include "priofixture.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

using namespace tolvproject;

namespace {

// Fixed date for the program's clock: its day, month and two-digit year give the date part of
// kBackup2026, 10_12_26.
const QDate kOggi(2026, 12, 10);
// "c", body, "tolv", year, then _dd_mm_yy: the name the program gives 2026's backup on kOggi.
const QString kBackup2026 = QStringLiteral("c001tolv2026_10_12_26.zip");

// The folders of data/ (hidden ones too, where a half-made restore would show).
QStringList cartelleDati(const QString& root) {
    // Hidden entries are listed too, and the list sorted, so comparisons do not depend on the
    // order the disk gives.
    QStringList out =
        QDir(root + QStringLiteral("/data")).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    out.sort();
    return out;
}

// Names of all works, sorted and joined by a blank: "A2026 B2026" for a year as prepara makes it,
// an empty string for an emptied table.
QString nomiLavori(data::Connection& db) {
    QVector<QVariantList> rows;
    QString error;
    // A failed read gives its reason, which no expected list matches.
    if (!db.rows(QStringLiteral("SELECT Denominazione FROM Progetti ORDER BY Denominazione"), {}, &rows,
                 &error))
        return error;
    QStringList out;
    for (const QVariantList& r : rows)
        out << r.value(0).toString();
    return out.join(u' ');
}

// A zone map: a small JPEG, different for each number.
QByteArray mappaJpeg(int numero) {
    // The width 40 + numero makes each number's picture, and so its bytes, different: mappaJpeg(1)
    // is 41 x 30.
    return pictureBytes(fourColours(QSize(40 + numero, 30)), "JPEG");
}

// The files of a maps backup as `nomi` lists them, in a folder: the maps as JPEG pictures (the one named
// `tronca` cut at half), the work picture as a bitmap, anything else holding its own name.
void scriviCarte(const QString& cartella, const QStringList& nomi, const QString& tronca = {}) {
    // The index, not the name, chooses the JPEG: the first name gets mappaJpeg(0), which
    // onlyMapsReplaceTheMaps compares with for mp1.jpg.
    for (int i = 0; i < nomi.size(); ++i) {
        const QString& nome = nomi[i];
        QByteArray bytes = nome.toUtf8();
        if (nome.endsWith(u".jpg", Qt::CaseInsensitive))
            bytes = mappaJpeg(i);
        else if (nome.endsWith(u".bmp", Qt::CaseInsensitive))
            bytes = pictureBytes(fourColours(QSize(20, 10)), "BMP");
        // The file is cut after its content is chosen, so a truncated map is the first half of its
        // own JPEG.
        if (nome == tronca)
            bytes.truncate(bytes.size() / 2);
        writeTestFile(cartella + u'/' + nome, bytes);
    }
}

// Empties an index behind SQLite's back, its table keeping its rows: the index leaves the schema while the
// rows are written again, then comes back with its empty tree. Only the full integrity check sees it.
void svuotaIndice(const QString& file, const QString& indice) {
    QString error;
    QVariantList definizione;
    {
        // First connection: keeps the index's schema row, moves the rows to a side table and
        // empties Progetti, which empties the index tree too, then removes the index from
        // sqlite_master.
        auto db = data::Connection::open(file, &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(db->firstRow(QStringLiteral("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master "
                                            "WHERE name = :n"),
                             {{"n", indice}}, &definizione));
        QCOMPARE(definizione.size(), 5);
        // CREATE TABLE AS copies the rows with no index, so they outlive the emptying of Progetti.
        QVERIFY(db->exec(QStringLiteral("CREATE TABLE righe AS SELECT * FROM Progetti")));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM Progetti")));
        // writable_schema lets sqlite_master be edited as a plain table; a connection opened
        // afterwards reads the schema as changed.
        QVERIFY(db->exec(QStringLiteral("PRAGMA writable_schema = ON")));
        QVERIFY(db->exec(QStringLiteral("DELETE FROM sqlite_master WHERE name = :n"), {{"n", indice}}));
    }
    {
        // The new connection reads a schema without the index, so the rows written back go into
        // the table only.
        auto db = data::Connection::open(file, &error);
        QVERIFY2(db, qPrintable(error));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO Progetti SELECT * FROM righe")));
        QVERIFY(db->exec(QStringLiteral("DROP TABLE righe")));
        QVERIFY(db->exec(QStringLiteral("PRAGMA writable_schema = ON")));
        // The same row, root page included, points SQLite again at the index tree left empty in
        // the first step.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO sqlite_master VALUES (:t, :n, :tb, :r, :s)"),
                         {{"t", definizione[0]},
                          {"n", definizione[1]},
                          {"tb", definizione[2]},
                          {"r", definizione[3]},
                          {"s", definizione[4]}}));
    }
    auto db = data::Connection::open(file, &error);
    QVERIFY2(db, qPrintable(error));
    // quick_check does not compare an index's content with its table, so it still says ok; the
    // plain scan sees rows while the scan forced through the index by INDEXED BY sees none.
    QCOMPARE(db->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    QVERIFY(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti NOT INDEXED")).toInt() > 0);
    QCOMPARE(
        db->scalar(
              QStringLiteral("SELECT COUNT(*) FROM Progetti INDEXED BY %1 WHERE Id_Ente > ''").arg(indice))
            .toInt(),
        0);
}

} // namespace

// Backups of a year to a zip and their restore, through the workspace's menu; the upload to the maker's
// server by FTP and the download window on its list pages, against servers of the test on 127.0.0.1.
class TestBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;
    // Read by the connectivity check prepara hands to the environment: false makes the program see
    // no internet.
    bool m_connesso = true;

    TFrmArchivio& ws() { return *m_app->FrmArchivio; }
    TBackupArchivio& backup() { return *m_app->FrmArchivio->Backup; }
    QString path(const QString& relative) const { return m_inst->path(relative); }
    std::shared_ptr<data::Connection> db(int year) { return m_inst->years().inspect(year); }

    // The maker's web server: a server of the test on 127.0.0.1 on a folder of its own, named in
    // Server.ini. False when it did not start.
    struct SitoWeb {
        // Declared before web, so the folder exists when the server starts and is removed only
        // after the server is destroyed.
        QTemporaryDir cartella;
        HttpTestServer web{cartella.path()};
    };
    std::unique_ptr<SitoWeb> m_sito;
    // m_sito is kept even when the server fails, so callers can print m_sito->web.error().
    [[nodiscard]] bool avviaSito() {
        m_sito = std::make_unique<SitoWeb>();
        if (!m_sito->web.ok())
            return false;
        // FTP port 21 and password "x" are placeholders no test here connects to; only the web
        // address matters to callers of avviaSito.
        scriviServerIni(21, QStringLiteral("x"), m_sito->web.url());
        return true;
    }

    void avvia(platform::Environment environment) {
        // The old app is destroyed before the new one opens the same installation.
        m_app.reset();
        m_app = std::make_unique<TolvProjectApp>(m_prompts, std::move(environment));
        m_app->setIdEnte(QStringLiteral("001"));
        QVERIFY(m_app->FrmMain->ReadyIni());
        m_app->FrmModuloDati->AnnoArchivio = QStringLiteral("2026");
        QVERIFY(m_app->FrmModuloDati->Inizializza_Database());
        ws().annoApertoDalMain(QStringLiteral("2026"));
        // Prompts shown while starting are dropped, so each test counts only its own.
        m_prompts.shown.clear();
    }

    void scriviServerIni(quint16 portaFtp, const QString& password, const QUrl& web) {
        // arg(portaFtp) fills %1, then arg(password, web) fills %2 and %3 in one pass.
        writeTestFile(path("Server.ini"),
                      QStringLiteral("[SERVER]\r\nHostFtp=127.0.0.1\r\nPortaFtp=%1\r\nUtenteFtp=tolv\r\n"
                                     "PasswordFtp=%2\r\nCartellaSito=sito\r\nIndirizzoWeb=%3\r\n")
                          .arg(portaFtp)
                          .arg(password, web.toString())
                          .toUtf8());
    }

    // The workspace shows the year the program has open.
    void verificaAnnoMostrato(const QString& anno) {
        // Open year, window title, header and the list's row count must all agree with the year's
        // database, so a list left on another year or stale after a restore fails.
        QCOMPARE(m_app->annoAperto().year(), anno);
        QVERIFY(m_app->annoAperto().isOpen());
        QVERIFY(ws().isVisible());
        QCOMPARE(ws().windowTitle(), QStringLiteral("Tolv anno %1 - Archivio").arg(anno));
        QVERIFY2(ws().LblHeaderProgetti->text().startsWith(QStringLiteral("TOLV anno ") + anno),
                 qPrintable(ws().LblHeaderProgetti->text()));
        QCOMPARE(m_app->FrmModuloDati->QrProgetti.rowCount(),
                 db(anno.toInt())->scalar("SELECT COUNT(*) FROM Progetti").toInt());
    }

    // The download window as the main window opens it, once its list page has loaded.
    void apriElenco(const QString& modalita) {
        TFrmWbDownLoad& form = *m_app->FrmWbDownLoad;
        form.Modalita = modalita;
        form.show();
        // The list page loads asynchronously; QTRY waits until the view has an address.
        QTRY_VERIFY(!form.WbDownLoad->address().isEmpty());
    }

    // A click on the text of a link of the download window, where the user would click.
    void clicca(const QString& testo) {
        platform::LinkListView& view = *m_app->FrmWbDownLoad->WbDownLoad;
        // Where the link's text is drawn, in viewport coordinates; an empty rectangle means that
        // text is not on the page.
        const QRect testoLink = view.anchorRect(testo);
        QVERIFY2(!testoLink.isEmpty(), qPrintable(testo));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, testoLink.center());
        // What the click starts runs once the mouse event is over.
        QCoreApplication::processEvents();
    }

    // The installation of the tests, in a folder whose name begins with `nome` (empty: any).
    void prepara(const QString& nome = {}) {
        // The app goes before the installation it uses is replaced.
        m_app.reset();
        // A fresh ScriptedPrompts, so answers left from an earlier prepara in the same test do not
        // carry over.
        m_prompts = ScriptedPrompts();
        m_inst =
            nome.isEmpty() ? std::make_unique<TestInstallation>() : std::make_unique<TestInstallation>(nome);
        m_inst->writeIni(QStringLiteral("001"), QStringLiteral("Valfiorita"), QStringLiteral("Comune"));
        m_inst->writeBitmap(QStringLiteral("Images/stm001.bmp"), Qt::red);
        QString error;
        // The template year database, which supplies tables a restored backup lacks, as
        // downloadAndRestoreAYear shows.
        QVERIFY2(data::createYearDatabase(path("data/DbInit"), &error), qPrintable(error));
        for (int year : {2025, 2026}) {
            m_inst->makeYear(year, QStringLiteral("001"), QStringLiteral("PROVA"));
            // Two works per year: A<year> in sector 2, category 2, and B<year> in sector 6,
            // category 33, each first in its sector and category.
            priofixture::inserisci(*db(year), QStringLiteral("A%1 2 2 1 1 1; B%1 6 33 2 1 1").arg(year));
            // A report text in Testo, so backups and restores carry a file besides the database.
            writeTestFile(path(QStringLiteral("data/%1/Testo/Rel139.RTF").arg(year)), "{\\rtf1 relazione}");
        }
        m_connesso = true;
        // The lambda reads m_connesso at each check, so a test can go offline after start-up.
        avvia(testEnvironment(m_inst->root(), kOggi, [this] { return m_connesso; }));
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        prepara();
    }
    void cleanup() {
        // Reverse order of use: the app, then the web server, then the installation.
        m_app.reset();
        m_sito.reset();
        m_inst.reset();
    }

    // The site folder is joined without doubling slashes: "sito" and "/www/" both give
    // /<folder>/ovx/tolvbckp/, an empty one /ovx/tolvbckp/. Dates become dd_mm_yy with leading
    // zeros: 1 February 2016 gives _01_02_16.
    void names_data() {
        QTest::addColumn<QString>("ente");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QDate>("oggi");
        QTest::addColumn<QString>("sito");
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QString>("remotoBackup");
        QTest::addColumn<QString>("remotoStemma");
        QTest::newRow("body 001") << "001"
                                  << "2016" << QDate(2026, 12, 10) << "sito"
                                  << "c001tolv2016_10_12_26.zip"
                                  << "/sito/ovx/tolvbckp/backup/c001tolv2016_10_12_26.zip"
                                  << "/sito/ovx/tolvbckp/stemma/c001stmm2016_10_12_26.bmp";
        QTest::newRow("short date fields") << "410"
                                           << "2015" << QDate(2016, 2, 1) << "/www/"
                                           << "c410tolv2015_01_02_16.zip"
                                           << "/www/ovx/tolvbckp/backup/c410tolv2015_01_02_16.zip"
                                           << "/www/ovx/tolvbckp/stemma/c410stmm2015_01_02_16.bmp";
        QTest::newRow("site at the root") << "001"
                                          << "2026" << QDate(2026, 6, 1) << ""
                                          << "c001tolv2026_01_06_26.zip"
                                          << "/ovx/tolvbckp/backup/c001tolv2026_01_06_26.zip"
                                          << "/ovx/tolvbckp/stemma/c001stmm2026_01_06_26.bmp";
    }
    // File names and remote paths come from body, year and date alone; the list pages carry the
    // body's code in their query.
    void names() {
        QFETCH(QString, ente);
        QFETCH(QString, anno);
        QFETCH(QDate, oggi);
        QFETCH(QString, sito);
        // Lower-case section and keys, blanks around "=" and no PortaFtp: the settings still read,
        // and the port defaults to 21.
        writeTestFile(path("Server.ini"),
                      QStringLiteral("[server]\nhostftp = ftp.example\nCartellaSito=%1\nIndirizzoWeb=https://"
                                     "www.example/\n")
                          .arg(sito)
                          .toUtf8());
        const auto server = ImpostazioniServer::leggi(platform::Paths(m_inst->root()));
        QVERIFY2(server.ok(), qPrintable(server.errore()));
        QFETCH(QString, backup);
        QFETCH(QString, remotoBackup);
        QFETCH(QString, remotoStemma);
        QCOMPARE(nomeBackup(ente, anno, oggi), backup);
        QCOMPARE(server->percorsoBackup(ente, anno, oggi), remotoBackup);
        QCOMPARE(server->percorsoStemma(ente, anno, oggi), remotoStemma);
        QCOMPARE(server->portaFtp, quint16(21));
        QCOMPARE(server->paginaBackup(ente).toString(),
                 QStringLiteral("https://www.example/ovx/tolvbckp/listdown.php?tipo=c&codice=") + ente);
        QCOMPARE(server->paginaStemmi(ente).toString(),
                 QStringLiteral("https://www.example/ovx/tolvbckp/listdownstemma.php?tipo=c&codice=") + ente);
    }

    // Only the exact lower-case prefix c001tolv with a four-digit year gives a year, the date part
    // being optional; another body, capitals, a two-digit or non-numeric year and a maps backup
    // give none.
    void restoreRule_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("anno"); // empty: not a backup of body 001
        QTest::newRow("own backup") << "c001tolv2015_01_02_16.zip"
                                    << "2015";
        QTest::newRow("name without date") << "c001tolv2016.zip"
                                           << "2016";
        QTest::newRow("another body") << "c002tolv2015_01_02_16.zip"
                                      << "";
        QTest::newRow("prefix in capitals") << "C001TOLV2015_01_02_16.zip"
                                            << "";
        QTest::newRow("year of two digits") << "c001tolv15_01_02_16.zip"
                                            << "";
        QTest::newRow("year not a number") << "c001tolv20x5_01_02_16.zip"
                                           << "";
        QTest::newRow("maps backup") << "c001carto2016.zip"
                                     << "";
    }
    void restoreRule() {
        QFETCH(QString, file);
        QFETCH(QString, anno);
        // value_or turns "no year" into the empty string the data rows use.
        QCOMPARE(annoDelBackup(file, QStringLiteral("001")).value_or(QString()), anno);
    }

    // The kind follows the name, not the folder or extension: tolv is a year backup, carto maps
    // though a zip, stmm the coat of arms whatever the case of .BMP. The name is the URL path's
    // last segment without the query; encoded backslashes count as separators, so ..\..\evil.zip
    // yields evil.zip, while a bare ".." or a trailing slash yields none.
    void downloadedNames_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("tipo");
        const int archivio = int(TipoScaricato::Archivio), stemma = int(TipoScaricato::Stemma);
        const int carte = int(TipoScaricato::Cartografia), altro = int(TipoScaricato::Altro);
        QTest::newRow("year backup") << "http://s/ovx/tolvbckp/backup/c001tolv2015_01_02_16.zip"
                                     << "c001tolv2015_01_02_16.zip" << archivio;
        QTest::newRow("maps, although a zip") << "http://s/carte/c001carto2016.zip"
                                              << "c001carto2016.zip" << carte;
        QTest::newRow("coat of arms") << "http://s/stemma/c001stmm2016_10_12_26.BMP"
                                      << "c001stmm2016_10_12_26.BMP" << stemma;
        QTest::newRow("other file") << "http://s/leggimi.txt"
                                    << "leggimi.txt" << altro;
        QTest::newRow("query after the name") << "http://s/get/c001tolv2015.zip?f=a/b"
                                              << "c001tolv2015.zip" << archivio;
        QTest::newRow("backslashes") << "http://s/x/..%5C..%5Cevil.zip"
                                     << "evil.zip" << archivio;
        QTest::newRow("dot dot") << "http://s/x/%2E%2E"
                                 << "" << altro;
        QTest::newRow("no name") << "http://s/ovx/"
                                 << "" << altro;
    }
    void downloadedNames() {
        QFETCH(QString, url);
        QFETCH(QString, nome);
        QFETCH(int, tipo);
        QCOMPARE(NomeFileDaUrl(QUrl(url)), nome);
        // An empty name has no kind to check.
        if (!nome.isEmpty())
            QCOMPARE(int(tipoScaricato(nome)), tipo);
    }

    // "Disco rigido" writes the year's zip with relative names; the year is changed, then "Ripristina
    // archivio " brings it back whole, keeps the changed one as data/2026_copia and shows the year again.
    void backupAndRestoreRoundTrip() {
        // One Yes answers the backup's question, shown first.
        m_prompts.questionAnswers = {true};
        backup().MnuDiscoRigidoClick();
        const QString zip = path("BackUp/") + kBackup2026;
        QCOMPARE(m_prompts.messages(),
                 QStringList{"La copia di salvataggio è stata effettuata correttamente\n\r"});
        QCOMPARE(m_prompts.shown.first().text,
                 QStringLiteral("Vuoi effettuare una copia di salvataggio di Tolv nel disco rigido ?"));
        QCOMPARE(m_prompts.beeps, 1);
        QStringList names;
        QString error;
        QVERIFY2(platform::listZip(zip, &names, &error), qPrintable(error));
        // Folders are stored as entries of their own with a trailing slash, so the empty
        // internet/images comes back on restore.
        QCOMPARE(names,
                 QStringList({"Testo/", "Testo/Rel139.RTF", "internet/", "internet/images/", "tolv.sqlite"}));

        // The year changes after the backup.
        QVERIFY(db(2026)->exec(QStringLiteral("DELETE FROM Progetti WHERE Denominazione = 'A2026'")));
        writeTestFile(path("data/2026/Testo/Rel139.RTF"), "cambiata");
        writeTestFile(path("data/2026/Testo/nuovo.RTF"), "nuovo");
        // A copy left by an earlier restore, which this restore replaces.
        writeTestFile(path("data/2026_copia/vecchia.txt"), "copia di prima");

        m_prompts.shown.clear();
        m_prompts.fileAnswers = {zip};
        backup().MnuRipristinaArchivioClick();
        // The restore shows the archive's native path with its year, then the year twice, then the
        // success.
        QCOMPARE(m_prompts.messages(),
                 QStringList({QDir::toNativeSeparators(zip) + "     2026", "2026", "2026",
                              "Ripristino da BackUp effettuato correttamente"}));
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Ripristino"));
        QCOMPARE(nomiLavori(*db(2026)), QStringLiteral("A2026 B2026"));
        QCOMPARE(readTestFile(path("data/2026/Testo/Rel139.RTF")), QByteArray("{\\rtf1 relazione}"));
        QVERIFY(!QFileInfo::exists(path("data/2026/Testo/nuovo.RTF")));
        QVERIFY(QFileInfo(path("data/2026/internet/images")).isDir());
        // The year as it was just before the restore; the copy kept before that is gone.
        QCOMPARE(readTestFile(path("data/2026_copia/Testo/Rel139.RTF")), QByteArray("cambiata"));
        QVERIFY(!QFileInfo::exists(path("data/2026_copia/vecchia.txt")));
        // Only one copy folder exists after the restore, and nothing else new in data/.
        QCOMPARE(cartelleDati(m_inst->root()), QStringList({"2025", "2026", "2026_copia", "DbInit"}));
        verificaAnnoMostrato(QStringLiteral("2026"));
    }

    // An installation in a folder whose path holds "%1", blanks and accented letters: a backup (into
    // BackUp/ and into a folder so named), its restore, a download restored and a duplication all work, as
    // the clerk chooses them from the menus.
    void everyRoadWorksInAFolderNamedWithPercentSigns() {
        // "%1" is the marker QString::arg replaces, and blanks and "à" need encoding in URLs, so
        // any step that took the path as an arg format or an unencoded URL would lose part of it.
        prepara(QStringLiteral("Tolv 100%1 di Città"));
        QVERIFY(m_inst->root().contains(QStringLiteral("100%1 di Città")));
        const QString riuscita =
            QStringLiteral("La copia di salvataggio è stata effettuata correttamente\n\r");
        m_prompts.questionAnswers = {true};
        backup().MnuDiscoRigido->trigger();
        QCOMPARE(m_prompts.messages(), QStringList{riuscita});
        const QString zip = path("BackUp/") + kBackup2026;
        QVERIFY(QFileInfo::exists(zip));
        m_prompts.shown.clear();
        m_prompts.questionAnswers = {true};
        // The typed file name is not used: the backup lands in the chosen folder under
        // kBackup2026, and "%2" in that folder's name plays the part "%1" plays above.
        m_prompts.fileAnswers = {path("Copie %2 è/nome.zip")};
        backup().MnuSalvaIn->trigger();
        QCOMPARE(m_prompts.messages(), QStringList{riuscita});
        // Same size as the copy in BackUp.
        QCOMPARE(readTestFile(path("Copie %2 è/") + kBackup2026).size(), readTestFile(zip).size());

        QVERIFY(db(2026)->exec(QStringLiteral("DELETE FROM Progetti")));
        m_prompts.shown.clear();
        m_prompts.fileAnswers = {zip};
        backup().MnuRipristinaArchivio->trigger();
        // The fourth message is the success; the first three name the archive and its year.
        QCOMPARE(m_prompts.messages().value(3),
                 QStringLiteral("Ripristino da BackUp effettuato correttamente"));
        QCOMPARE(nomiLavori(*db(2026)), QStringLiteral("A2026 B2026"));

        QVERIFY2(avviaSito(), qPrintable(m_sito->web.error()));
        const QString nome = QStringLiteral("c001tolv2025_01_02_26.zip");
        // The web server serves its folder, so the 2025 backup written there is what the link
        // downloads.
        QVERIFY(Comprimiarchivio(platform::Paths(m_inst->root()), QStringLiteral("2025"),
                                 m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/") + nome)
                    .ok());
        QVERIFY(db(2025)->exec(QStringLiteral("DELETE FROM Progetti")));
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/listdown.php"),
                      QStringLiteral("<p><a href=\"%1\">anno</a></p>").arg(nome).toUtf8());
        apriElenco(QStringLiteral("archiviozip"));
        m_prompts.shown.clear();
        m_prompts.questionAnswers = {true};
        clicca(QStringLiteral("anno"));
        // One Yes restored the downloaded year, which was emptied just before.
        QCOMPARE(m_prompts.messages(), QStringList{"Il programma è stato aggiornato correttamente "});
        QCOMPARE(nomiLavori(*db(2025)), QStringLiteral("A2025 B2025"));
        m_app->FrmWbDownLoad->close();

        QVERIFY(ws().ApriAnno(QStringLiteral("2026")));
        m_prompts.shown.clear();
        // "Sì" to the message form's question.
        m_prompts.onExec = [this](QDialog& d) {
            // "Sì" only to the message form; every other modal form is cancelled.
            return &d == m_app->FrmMessaggio.get() ? int(shared::TFrmMessaggio::Si) : int(QDialog::Rejected);
        };
        ws().MnuDuplica->trigger();
        QCOMPARE(m_prompts.messages(), QStringList{"Copia effettuata correttamente"});
        QCOMPARE(db(2027)->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti")).toInt(), 2);
        // Each replaced year leaves its copy: 2025_copia from the download, 2026_copia from the
        // restore, beside the duplicated 2027.
        QCOMPARE(cartelleDati(m_inst->root()),
                 QStringList({"2025", "2025_copia", "2026", "2026_copia", "2027", "DbInit"}));
    }

    // Restoring another year makes it the open one, in the workspace and its "Duplica" entry.
    void restoreOfAnotherYearOpensIt() {
        // Restoring 2025 while 2026 is open leaves 2026 untouched and makes no 2026_copia.
        const QString zip = path("BackUp/c001tolv2025_01_02_26.zip");
        QVERIFY(Comprimiarchivio(platform::Paths(m_inst->root()), QStringLiteral("2025"), zip).ok());
        QVERIFY(db(2025)->exec(QStringLiteral("DELETE FROM Progetti")));
        m_prompts.fileAnswers = {zip};
        backup().MnuRipristinaArchivioClick();
        QCOMPARE(m_prompts.messages().last(),
                 QStringLiteral("Ripristino da BackUp effettuato correttamente"));
        QCOMPARE(nomiLavori(*db(2025)), QStringLiteral("A2025 B2025"));
        QCOMPARE(nomiLavori(*db(2026)), QStringLiteral("A2026 B2026"));
        QVERIFY(!QFileInfo::exists(path("data/2026_copia")));
        verificaAnnoMostrato(QStringLiteral("2025"));
        // Duplica follows the newly open year: from 2025 to 2026.
        QCOMPARE(ws().MnuDuplica->text(), QStringLiteral("Duplica archivio anno 2025 su 2026"));
    }

    // A damaged archive, one whose names leave the year folder, one without a year's database, one whose
    // database is damaged in a way only the full check sees, one of another body: the year stays as it was,
    // open and shown, and the user is told in Italian, the archive named by its own name.
    void failedRestoreLeavesTheYear_data() {
        // messaggio follows the fixed prefix, except for another body's archive, refused for its
        // name before any restore starts and so without it. The long name shows only its first 77
        // characters and "...".
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>(
            "messaggio"); // after "NON Ripristino: l'archivio 2026 è rimasto com'era.\n\n"
        QTest::newRow("corrupt") << "c001tolv2026_corrotto.zip"
                                 << "L'archivio c001tolv2026_corrotto.zip è danneggiato (tolv.sqlite): ";
        QTest::newRow("names with ..")
            << "c001tolv2026_fuori.zip"
            << "L'archivio c001tolv2026_fuori.zip contiene un nome non ammesso: ../2025/intruso.txt";
        QTest::newRow("no database")
            << "c001tolv2026_vuoto.zip"
            << "L'archivio c001tolv2026_vuoto.zip non contiene i dati di un anno di Tolv";
        QTest::newRow("another body") << "c002tolv2026_01_01_26.zip"
                                      << "Il file selezionato non è archivio di Tolv";
        QTest::newRow("not a zip") << "c001tolv2026_testo.zip"
                                   << "L'archivio c001tolv2026_testo.zip non è un archivio zip";
        QTest::newRow("a name too long")
            << "c001tolv2026_lungo.zip"
            << "L'archivio c001tolv2026_lungo.zip contiene un nome non ammesso: " + QString(77, u'x') + "...";
        QTest::newRow("not a database") << "c001tolv2026_nondb.zip"
                                        << "L'archivio c001tolv2026_nondb.zip non contiene un database di "
                                           "Tolv integro: il file tolv.sqlite "
                                           "non si può aprire come database";
        // A sound SQLite file that is not a whole year: it would not open once swapped in.
        QTest::newRow("a table missing")
            << "c001tolv2026_tabella.zip"
            << "L'archivio c001tolv2026_tabella.zip non contiene un database di Tolv "
               "completo: manca la tabella Zone";
        QTest::newRow("a field missing")
            << "c001tolv2026_campo.zip"
            << "L'archivio c001tolv2026_campo.zip non contiene un database di Tolv "
               "completo: la tabella Progetti non ha il campo Zona";
        // The report texts' folder is a file: the year restored would have no place for them.
        QTest::newRow("a file where a folder belongs") << "c001tolv2026_forma.zip"
                                                       << "L'archivio c001tolv2026_forma.zip non ha la forma "
                                                          "di un anno di Tolv: Testo vi è un file e non "
                                                          "una cartella";
        // A file named like a folder of the year, on the way to the folder of the web pages' pictures.
        QTest::newRow("a file where a folder's parent belongs")
            << "c001tolv2026_internet.zip"
            << "L'archivio c001tolv2026_internet.zip non ha la forma di un anno di Tolv: internet vi è un "
               "file e "
               "non una cartella";
        // Another body's year under our name, whole or in part: the name is ours, the rows are not.
        QTest::newRow("another body's year under our name")
            << "c001tolv2026_ente.zip"
            << "L'archivio c001tolv2026_ente.zip non è un archivio di Tolv dell'ente 001: la tabella Ente "
               "non "
               "ha la riga dell'ente 001";
        QTest::newRow("works of another body")
            << "c001tolv2026_righe.zip"
            << "L'archivio c001tolv2026_righe.zip non è un archivio di Tolv dell'ente 001: la tabella "
               "Progetti ha righe dell'ente 002";
        // The rows of the works are there, their index is empty: the year would show no work.
        QTest::newRow("an index out of step")
            << "c001tolv2026_indice.zip"
            << "L'archivio c001tolv2026_indice.zip non contiene un database di Tolv integro: il database è "
               "danneggiato: l'indice Progetti_PrioGen non corrisponde alla sua tabella";
    }
    void failedRestoreLeavesTheYear() {
        QFETCH(QString, file);
        QFETCH(QString, messaggio);
        const QString zip = path("BackUp/") + file;
        const platform::Paths paths(m_inst->root());
        QString error;
        // Each row's damage is chosen by a word in its file name.
        const auto guasto = [&](QStringView parola) { return file.contains(parola); };
        if (guasto(u"corrotto") || file.startsWith(u"c002")) {
            // c002 gets a sound 2025 backup, refused for its name alone; "corrotto" gets the same
            // backup with the middle byte's bits inverted.
            QVERIFY(Comprimiarchivio(paths, QStringLiteral("2025"), zip).ok());
            QByteArray bytes = readTestFile(zip);
            if (guasto(u"corrotto"))
                bytes[bytes.size() / 2] = char(~bytes[bytes.size() / 2]);
            writeTestFile(zip, bytes);
        } else if (guasto(u"tabella") || guasto(u"campo") || guasto(u"indice") || guasto(u"forma") ||
                   guasto(u"internet") || guasto(u"ente") || guasto(u"righe")) {
            // Year 2025 cut short, damaged or another body's, archived as 2026.
            QVERIFY2(platform::copyFolder(path("data/2025"), path("data/2024"), &error), qPrintable(error));
            if (guasto(u"forma") || guasto(u"internet")) {
                const QString cartella =
                    guasto(u"forma") ? QStringLiteral("Testo") : QStringLiteral("internet");
                QVERIFY(platform::removeFolder(path("data/2024/") + cartella));
                writeTestFile(path("data/2024/") + cartella, "un file");
            } else if (guasto(u"ente")) {
                // Body 002 in both tables: the archive lacks body 001's row.
                for (const char* tabella : {"Ente", "Progetti"})
                    QVERIFY(db(2024)->exec(QStringLiteral("UPDATE %1 SET Id_Ente = '002'").arg(tabella)));
            } else if (guasto(u"righe")) {
                // Only B2025 moves to body 002: the body's row stays, one work is another body's.
                QVERIFY(db(2024)->exec(
                    QStringLiteral("UPDATE Progetti SET Id_Ente = '002' WHERE Denominazione = 'B2025'")));
            } else if (guasto(u"indice"))
                svuotaIndice(path("data/2024/tolv.sqlite"), QStringLiteral("Progetti_PrioGen"));
            else
                QVERIFY(db(2024)->exec(guasto(u"tabella")
                                           ? QStringLiteral("DROP TABLE Zone")
                                           : QStringLiteral("ALTER TABLE Progetti DROP COLUMN Zona")));
            QVERIFY(Comprimiarchivio(paths, QStringLiteral("2024"), zip).ok());
            QVERIFY(platform::removeFolder(path("data/2024")));
        } else if (guasto(u"testo")) {
            writeTestFile(zip, "questo non è un archivio");
        } else {
            writeTestFile(path("fuori/a.txt"), "x");
            QDir().mkpath(path("BackUp"));
            QString name = QStringLiteral("a.txt");
            if (guasto(u"fuori"))
                name = QStringLiteral("../2025/intruso.txt");
            else if (guasto(u"lungo"))
                name = QString(300, u'x');
            else if (guasto(u"nondb"))
                name = QStringLiteral("tolv.sqlite");
            if (guasto(u"nondb"))
                writeTestFile(path("fuori/a.txt"), QByteArray("questo non è un database ").repeated(200));
            QVERIFY2(platform::writeZip(zip, {{name, path("fuori/a.txt")}}, &error), qPrintable(error));
        }
        // An older copy, which a failed restore must leave as it is.
        writeTestFile(path("data/2026_copia/vecchia.txt"), "copia di prima");
        m_prompts.fileAnswers = {zip};
        backup().MnuRipristinaArchivioClick();
        const QString detto = m_prompts.shown.last().text;
        const QString prima = QStringLiteral("NON Ripristino: l'archivio 2026 è rimasto com'era.\n\n");
        // The corrupt archive's reason goes on with a detail that is not fixed, so only its start
        // is compared.
        if (file.startsWith(u"c002"))
            QCOMPARE(detto, messaggio);
        else if (guasto(u"corrotto"))
            QVERIFY2(detto.startsWith(prima + messaggio), qPrintable(detto));
        else
            QCOMPARE(detto, prima + messaggio);
        // The message names no temporary file of the restore.
        QVERIFY2(!detto.contains(u".tmp-"), qPrintable(detto));
        QCOMPARE(nomiLavori(*db(2026)), QStringLiteral("A2026 B2026"));
        QCOMPARE(readTestFile(path("data/2026_copia/vecchia.txt")), QByteArray("copia di prima"));
        // The ".." entry wrote nothing outside the year folder.
        QVERIFY(!QFileInfo::exists(path("data/2025/intruso.txt")));
        // No copy was rotated and no scratch folder is left.
        QCOMPARE(cartelleDati(m_inst->root()), QStringList({"2025", "2026", "2026_copia", "DbInit"}));
        verificaAnnoMostrato(QStringLiteral("2026"));
    }

    // Another program writing into the year keeps it: a restore over it moves nothing, says so, and that
    // program's work reaches its file.
    void aYearInUseIsNotRestoredOver() {
        const QString zip = path("BackUp/") + kBackup2026;
        QVERIFY(Comprimiarchivio(platform::Paths(m_inst->root()), QStringLiteral("2026"), zip).ok());
        auto altro = db(2026);
        // The test's connection holds an exclusive write lock with an uncommitted change, as
        // another program writing into the year would.
        QVERIFY(altro->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(altro->exec(QStringLiteral("UPDATE Progetti SET Denominazione = 'C' || Denominazione")));
        m_prompts.fileAnswers = {zip};
        backup().MnuRipristinaArchivioClick();
        QCOMPARE(m_prompts.shown.last().text,
                 QStringLiteral(
                     "NON Ripristino: l'archivio 2026 è rimasto com'era.\n\nL'archivio dell'anno 2026 è "
                     "in uso da un altro programma: chiudilo e riprova"));
        // Committed only after the refused restore; the change then reaches the file, the names
        // reading CA2026 CB2026.
        QVERIFY(altro->exec(QStringLiteral("COMMIT")));
        altro.reset();
        QCOMPARE(nomiLavori(*db(2026)), QStringLiteral("CA2026 CB2026"));
        // No copy folder: nothing was moved.
        QCOMPARE(cartelleDati(m_inst->root()), QStringList({"2025", "2026", "DbInit"}));
        verificaAnnoMostrato(QStringLiteral("2026"));
    }

    // Another program that takes the year while the archive is being extracted keeps it: the restore is
    // refused at the swap itself with "in uso", and that program's work reaches its file.
    void aYearTakenDuringTheRestoreIsNotReplaced() {
        const platform::Paths paths(m_inst->root());
        const QString zip = path("BackUp/c001tolv2025_01_02_26.zip");
        QVERIFY(Comprimiarchivio(paths, QStringLiteral("2025"), zip).ok());
        std::shared_ptr<data::Connection> altro;
        // Called directly with a progress callback whose first call, during extraction, has
        // another connection take 2025 with an uncommitted rename; returning true lets the work go
        // on to the swap, where it is refused.
        const shared::Esito esito = RipristinaTolvZip(
            paths, zip, QStringLiteral("2025"), QStringLiteral("001"), false, [&](qint64, qint64) {
                if (!altro) {
                    altro = db(2025);
                    (void)altro->exec(QStringLiteral("BEGIN EXCLUSIVE")); // checked below, by what it wrote
                    (void)altro->exec(
                        QStringLiteral("UPDATE Progetti SET Denominazione = 'C' || Denominazione"));
                }
                return true;
            });
        QVERIFY(altro);
        QCOMPARE(
            esito.errore(),
            QStringLiteral("L'archivio dell'anno 2025 è in uso da un altro programma: chiudilo e riprova"));
        QVERIFY(altro->exec(QStringLiteral("COMMIT")));
        altro.reset();
        // The rename committed after the refusal is what the year now holds.
        QCOMPARE(nomiLavori(*db(2025)), QStringLiteral("CA2025 CB2025"));
        QCOMPARE(cartelleDati(m_inst->root()), QStringList({"2025", "2026", "DbInit"}));
    }

    // On a disk too full for the copy of the database, the backup says that it could not be written and
    // that the year is as it was, names no file of the year, and leaves nothing behind.
    void aBackupOnAFullDiskSaysTheYearIsAsItWas() {
        const QByteArray anno = readTestFile(path("data/2026/tolv.sqlite"));
        m_prompts.questionAnswers = {true};
        {
            // The backup runs only while pieno is in scope, so the full disk applies to it and not
            // to the checks after.
            FullDiskForSqlite pieno(QByteArray(platform::kOwnMark.data(), platform::kOwnMark.size()));
            backup().MnuDiscoRigido->trigger();
        }
        QCOMPARE(
            m_prompts.messages().last(),
            QStringLiteral("La copia di salvataggio non è riuscita.\n\nIl disco è pieno: la copia del "
                           "database non si può scrivere.\nL'archivio dell'anno 2026 è rimasto com'era."));
        // Not even a hidden or partial file stays in BackUp.
        QCOMPARE(QDir(path("BackUp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QCOMPARE(cartelleDati(m_inst->root()), QStringList({"2025", "2026", "DbInit"}));
        // The year's database is byte for byte what it was.
        QVERIFY(readTestFile(path("data/2026/tolv.sqlite")) == anno);
        verificaAnnoMostrato(QStringLiteral("2026"));
    }

    // The windows of the year close before a restore, each asking about what was typed and not saved:
    // "Annulla" keeps the year, and the text, as they were; "Sì" saves the text into the year that is then
    // replaced (kept in its copy), never into the year restored.
    void theYearsWindowsCloseBeforeARestore() {
        const QString zip = path("BackUp/") + kBackup2026;
        QVERIFY(Comprimiarchivio(platform::Paths(m_inst->root()), QStringLiteral("2026"), zip).ok());
        // Two answers to the editor's save question: Cancel for the first restore, Yes for the
        // second.
        QList<QMessageBox::StandardButton> risposte{QMessageBox::Cancel, QMessageBox::Yes};
        m_prompts.onExec = [&](QDialog& d) {
            if (d.objectName() == u"DomandaSalvataggio" && !risposte.isEmpty())
                return int(risposte.takeFirst());
            return int(QDialog::Rejected);
        };
        // A double click on the report of a category opens it in the editor, where the user types.
        QTreeWidget* albero = ws().TreeViewArchivio;
        // Top-level item 5 and its second child: the report node of a category.
        QTreeWidgetItem* categoria = albero->topLevelItem(5)->child(1);
        albero->scrollToItem(categoria);
        const QPoint punto = albero->visualItemRect(categoria).center();
        // A single click selects the item before the double click opens it in the editor.
        QTest::mouseClick(albero->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(albero->viewport(), Qt::LeftButton, {}, punto);
        tolvproject::TFrmEditor& editor = *m_app->FrmEditor;
        QVERIFY(editor.isVisible());
        QTest::keyClicks(editor.TXTextControl1, QStringLiteral("Scuole nuove"));
        // Only the file's name is kept, to look for it in both the copy and the restored year.
        const QString relazione = QFileInfo(editor.FileRelazione).fileName();

        m_prompts.fileAnswers = {zip};
        backup().MnuRipristinaArchivioClick();
        QCOMPARE(m_prompts.messages().last(),
                 QStringLiteral("Ripristino annullato: l'archivio 2026 è rimasto com'era."));
        QVERIFY(editor.isVisible());
        // Cancel stopped the restore before anything moved: no copy folder.
        QCOMPARE(cartelleDati(m_inst->root()), QStringList({"2025", "2026", "DbInit"}));
        QVERIFY(m_app->annoAperto().isOpen() && ws().isVisible()); // the category's list stays

        m_prompts.fileAnswers = {zip};
        backup().MnuRipristinaArchivioClick();
        QCOMPARE(m_prompts.messages().last(),
                 QStringLiteral("Ripristino da BackUp effettuato correttamente"));
        QVERIFY(!editor.isVisible());
        // Yes saved the typed text into the old year, which then became 2026_copia; the restored
        // year comes from the zip made before the text existed, so that file is missing from it.
        QVERIFY(readTestFile(path("data/2026_copia/Testo/") + relazione).contains("Scuole nuove"));
        QVERIFY(!QFileInfo::exists(path("data/2026/Testo/") + relazione));
        QVERIFY(m_app->annoAperto().isOpen() && ws().isVisible()); // the category's list stays
    }

    // Stopped half-way, a backup leaves no file and a restore leaves the year and its copy as they were.
    void cancelledWorkLeavesNothing() {
        const platform::Paths paths(m_inst->root());
        // Enough bytes that the work reports more than once.
        writeTestFile(path("data/2026/Testo/grande.bin"), QByteArray(3 << 20, 'x'));
        // Goes on only while nothing is done: the first report, at 0, continues and the next one
        // stops the work half-way.
        const auto ferma = [](qint64 done, qint64) { return done == 0; };
        const QString zip = path("BackUp/") + kBackup2026;
        QVERIFY(!Comprimiarchivio(paths, QStringLiteral("2026"), zip, ferma).ok());
        // Neither the zip nor a hidden partial file remains.
        QCOMPARE(QDir(path("BackUp")).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(Comprimiarchivio(paths, QStringLiteral("2026"), zip).ok());
        QVERIFY(db(2026)->exec(QStringLiteral("DELETE FROM Progetti")));
        const shared::Esito annullato =
            RipristinaTolvZip(paths, zip, QStringLiteral("2026"), QStringLiteral("001"), false, ferma);
        QVERIFY(!annullato.ok());
        // The stopped restore leaves the year with its emptied table and makes no copy folder.
        QCOMPARE(nomiLavori(*db(2026)), QString());
        QCOMPARE(cartelleDati(m_inst->root()), QStringList({"2025", "2026", "DbInit"}));
    }

    // With no works, all three save entries stop at "Archivio vuoto" and no zip is written.
    void nothingToSave() {
        QVERIFY(db(2026)->exec(QStringLiteral("DELETE FROM Progetti")));
        backup().MnuDiscoRigidoClick();
        backup().MnuSalvaInClick();
        backup().MnuSalvaArchivioServerClick();
        QCOMPARE(m_prompts.messages(), QStringList({"Archivio vuoto", "Archivio vuoto", "Archivio vuoto"}));
        QVERIFY(!QFileInfo::exists(path("BackUp/") + kBackup2026));
    }

    // "in . . . " keeps the backup's own name in the folder chosen, whatever name was typed.
    void backupIntoAChosenFolder() {
        m_prompts.questionAnswers = {true};
        m_prompts.fileAnswers = {path("altrove/nome scritto.zip")};
        backup().MnuSalvaInClick();
        // shown[0] is the backup question, shown[1] the save dialog, which proposes kBackup2026 in
        // Archivio/ as title and starting path.
        QCOMPARE(m_prompts.shown.at(1).kind, QStringLiteral("save"));
        QCOMPARE(m_prompts.shown.at(1).title, kBackup2026);
        QCOMPARE(m_prompts.shown.at(1).text, path("Archivio/") + kBackup2026);
        // Only kBackup2026 in the chosen folder: the typed "nome scritto.zip" was not used.
        QCOMPARE(QDir(path("altrove")).entryList(QDir::Files), QStringList{kBackup2026});
        QCOMPARE(m_prompts.messages(),
                 QStringList{"La copia di salvataggio è stata effettuata correttamente\n\r"});
    }

    // The year backup and the coat of arms reach the FTP server byte for byte at their paths; a refused
    // login or a server that is not there say "Connessione non riuscita" and leave nothing there.
    void uploadToTheServer_data() {
        // guasto empty means a working upload; "password" and "porta" break the FTP login or
        // connection; "offline" turns off the scripted connectivity, which is then what is
        // reported.
        QTest::addColumn<QString>("cosa");
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("year backup") << "archivio"
                                     << ""
                                     << "L'archivio Tolv2026 è stato salvato nel server Orvena";
        QTest::newRow("coat of arms") << "stemma"
                                      << ""
                                      << "Lo stemma è stato salvato nel server Orvena";
        QTest::newRow("wrong password") << "archivio"
                                        << "password"
                                        << "Connessione non riuscita";
        QTest::newRow("closed port") << "stemma"
                                     << "porta"
                                     << "Connessione non riuscita";
        QTest::newRow("offline") << "archivio"
                                 << "offline"
                                 << "Il tuo computer non è connesso ad internet ";
    }
    void uploadToTheServer() {
        QFETCH(QString, cosa);
        QFETCH(QString, guasto);
        QFETCH(QString, messaggio);
        QTemporaryDir radice;
        // The FTP server roots at radice and takes user tolv with password segreta.
        FtpTestServer ftp(radice.path(), QStringLiteral("tolv"), QStringLiteral("segreta"));
        QVERIFY2(ftp.ok(), qPrintable(ftp.error()));
        // CartellaSito=sito in Server.ini puts the remote paths under sito/, where these folders
        // receive the uploads.
        QDir().mkpath(radice.path() + QStringLiteral("/sito/ovx/tolvbckp/backup"));
        QDir().mkpath(radice.path() + QStringLiteral("/sito/ovx/tolvbckp/stemma"));
        // A closed port for "porta", a wrong password for "password", the right ones otherwise.
        scriviServerIni(guasto == u"porta" ? LocalServer::closedPort() : ftp.port(),
                        guasto == u"password" ? QStringLiteral("sbagliata") : QStringLiteral("segreta"),
                        QUrl(QStringLiteral("http://127.0.0.1:1")));
        m_connesso = guasto != u"offline";
        QString locale, remoto;
        if (cosa == u"archivio") {
            backup().MnuSalvaArchivioServerClick();
            locale = path("BackUp/") + kBackup2026;
            remoto = QStringLiteral("sito/ovx/tolvbckp/backup/") + kBackup2026;
        } else {
            // The coat of arms asks a question with the advised size, then a file dialog picks
            // Images/stm001.bmp.
            m_prompts.questionAnswers = {true};
            m_prompts.fileAnswers = {path("Images/stm001.bmp")};
            backup().MnuSalvaStemmaServerClick();
            QCOMPARE(
                m_prompts.shown.first().text,
                QStringLiteral("Dimensioni consigliate\r\nbitmap 330x380 pixels\r\nprofondità in bit 24\r\n"
                               "Vuoi salvare lo stemma nel server Orvena ?"));
            locale = path("Images/stm001.bmp");
            remoto = QStringLiteral("sito/ovx/tolvbckp/stemma/c001stmm2026_10_12_26.bmp");
        }
        QCOMPARE(m_prompts.messages(), QStringList{messaggio});
        // The progress bar is hidden again whether the upload worked or not.
        QVERIFY(!ws().ProgressBar1->isVisible());
        QStringList sulServer;
        // Every file on the server, hidden ones included: exactly the uploaded one on success, and
        // none, not even a partial one, after a failure.
        QDirIterator it(radice.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            sulServer << QDir(radice.path()).relativeFilePath(it.next());
        QCOMPARE(sulServer, guasto.isEmpty() ? QStringList{remoto} : QStringList());
        if (guasto.isEmpty())
            QVERIFY(readTestFile(radice.path() + u'/' + remoto) == readTestFile(locale));
    }

    // The network check asks the web server of Server.ini.
    void connectivityFollowsTheSettings() {
        QTemporaryDir sito;
        HttpTestServer web(sito.path());
        QVERIFY2(web.ok(), qPrintable(web.error()));
        // Each call writes or removes Server.ini and restarts the app with
        // platform::Connectivity() instead of the scripted m_connesso check, so the result depends
        // on the web server named there.
        const auto verifica = [this](const QString& ini) {
            if (ini.isEmpty())
                QFile::remove(path("Server.ini"));
            else
                writeTestFile(path("Server.ini"), ini.toUtf8());
            avvia({platform::Paths(m_inst->root()), platform::Clock::fixed(kOggi), platform::Connectivity()});
            return m_app->FrmMain->VerificaConnessioneInternet();
        };
        const QString ini =
            QStringLiteral("[SERVER]\nHostFtp=127.0.0.1\nIndirizzoWeb=http://127.0.0.1:%1/\n");
        // A listening port: connected; a closed port or no settings: not.
        QVERIFY(verifica(ini.arg(web.port())));
        QVERIFY(!verifica(ini.arg(LocalServer::closedPort())));
        QVERIFY(!verifica(QString()));
    }

    // The server's list: a click on a year backup's link (relative or absolute) downloads it into
    // BackUp/ and, on Yes, restores the year with the forms program's tables from the template; the
    // year becomes the open one.
    void downloadAndRestoreAYear_data() {
        QTest::addColumn<QString>("link");
        QTest::newRow("relative link") << "relativo";
        QTest::newRow("absolute link") << "assoluto";
    }
    void downloadAndRestoreAYear() {
        QFETCH(QString, link);
        QVERIFY2(avviaSito(), qPrintable(m_sito->web.error()));
        // The server's backup of 2025 comes from a year without the forms program's tables.
        QVERIFY(db(2025)->exec(QStringLiteral("DROP TABLE Forniture")));
        QVERIFY(db(2025)->exec(QStringLiteral("UPDATE RiepilogoScheda1 SET Accantonamento = 999")));
        const QString nome = QStringLiteral("c001tolv2025_01_02_26.zip");
        QVERIFY(Comprimiarchivio(platform::Paths(m_inst->root()), QStringLiteral("2025"),
                                 m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/backup/") + nome)
                    .ok());
        // Emptied after zipping, so the restored year shows its works again.
        QVERIFY(db(2025)->exec(QStringLiteral("DELETE FROM Progetti")));
        // Two links to the same file: "backup/<name>" relative to the list page, and an absolute
        // URL.
        writeTestFile(
            m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/listdown.php"),
            QStringLiteral("<html><body><h3>Archivi</h3><p><a href=\"backup/%1\">relativo</a></p>"
                           "<p><a href=\"%2\">assoluto</a></p></body></html>")
                .arg(nome, m_sito->web.url(QStringLiteral("ovx/tolvbckp/backup/") + nome).toString())
                .toUtf8());

        apriElenco(QStringLiteral("archiviozip"));
        // The list page is asked for with the body's code: tipo=c&codice=001.
        QCOMPARE(m_app->FrmWbDownLoad->WbDownLoad->address(),
                 m_sito->web.url(QStringLiteral("ovx/tolvbckp/listdown.php?tipo=c&codice=001")));
        m_prompts.questionAnswers = {true};
        clicca(link);
        QCOMPARE(m_prompts.shown.first().text,
                 QStringLiteral(
                     "Download effettuato con successo\n\rVuoi sostituire l'archivio esistente con quello "
                     "scaricato ?"));
        QCOMPARE(m_prompts.messages(), QStringList{"Il programma è stato aggiornato correttamente "});
        QVERIFY(QFileInfo::exists(path("BackUp/") + nome));
        QCOMPARE(nomiLavori(*db(2025)), QStringLiteral("A2025 B2025"));
        // The year as it was before: emptied.
        QString error;
        // The replaced year, kept as 2025_copia, is the emptied one.
        auto copia = data::Connection::open(path("data/2025_copia/tolv.sqlite"), &error);
        QVERIFY2(copia, qPrintable(error));
        QCOMPARE(nomiLavori(*copia), QString());
        copia.reset();
        auto anno = db(2025);
        QCOMPARE(anno->scalar(QStringLiteral("SELECT COUNT(*) FROM Forniture")).toInt(), 0);
        QCOMPARE(anno->scalar(QStringLiteral("SELECT COUNT(*) FROM RiepilogoScheda1")).toInt(), 1);
        QVERIFY(anno->scalar(QStringLiteral("SELECT Accantonamento FROM RiepilogoScheda1")).toInt() != 999);
        // The restored year becomes the open one.
        verificaAnnoMostrato(QStringLiteral("2025"));
    }

    // A link to a missing file or to another kind of file, and a No to the restore.
    void downloadWithoutRestore_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<QString>("restaInBackUp");
        // mancante links a file the server lacks (404); leggimi downloads but is no backup, so it
        // stays in BackUp; anno is a year backup kept in BackUp but not restored after the No.
        QTest::newRow("404")
            << "mancante"
            << QStringList{"Spiacente !\r\n\r\nNon è stato possibile effettuare il download "
                           "\n\nDownload di %1ovx/tolvbckp/manca.zip non riuscito: il file non è "
                           "sul server (errore 404)"}
            << "";
        QTest::newRow("unknown kind")
            << "leggimi"
            << QStringList{"Download effettuato con successo\n\rIl file leggimi.txt è nella "
                           "cartella BackUp"}
            << "leggimi.txt";
        QTest::newRow("answered No") << "anno" << QStringList() << "c001tolv2025_01_02_26.zip";
    }
    void downloadWithoutRestore() {
        QFETCH(QString, link);
        QFETCH(QStringList, messaggi);
        QFETCH(QString, restaInBackUp);
        QVERIFY2(avviaSito(), qPrintable(m_sito->web.error()));
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/leggimi.txt"), "leggimi");
        QVERIFY(Comprimiarchivio(platform::Paths(m_inst->root()), QStringLiteral("2025"),
                                 m_sito->cartella.path() +
                                     QStringLiteral("/ovx/tolvbckp/c001tolv2025_01_02_26.zip"))
                    .ok());
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/listdown.php"),
                      "<p><a href=\"manca.zip\">mancante</a> <a href=\"leggimi.txt\">leggimi</a> "
                      "<a href=\"c001tolv2025_01_02_26.zip\">anno</a></p>");
        apriElenco(QStringLiteral("archiviozip"));
        m_prompts.questionAnswers = {false};
        clicca(link);
        // %1 stands for the site's base URL, known only once the server runs.
        for (QString& m : messaggi)
            if (m.contains(u"%1"))
                m = m.arg(m_sito->web.url().toString());
        QCOMPARE(m_prompts.messages(), messaggi);
        QCOMPARE(QDir(path("BackUp")).entryList(QDir::Files | QDir::Hidden),
                 restaInBackUp.isEmpty() ? QStringList() : QStringList{restaInBackUp});
        // Readable as a backup of the program is.
        if (!restaInBackUp.isEmpty())
            QCOMPARE(
                QFileInfo(path("BackUp/") + restaInBackUp).permissions(),
                QFileInfo(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/c001tolv2025_01_02_26.zip"))
                    .permissions());
        // None of the three links changed 2025, and 2026 stays open.
        QCOMPARE(nomiLavori(*db(2025)), QStringLiteral("A2025 B2025"));
        QCOMPARE(cartelleDati(m_inst->root()), QStringList({"2025", "2026", "DbInit"}));
        verificaAnnoMostrato(QStringLiteral("2026"));
    }

    // The coat of arms from the server becomes the body's picture (and its JPEG copy) and the main
    // window shows it; a maps backup replaces Carte/, keeping the old one as Carte_copia/, and a copy kept
    // by an earlier restore goes only once the user agrees. One that holds anything but the zone maps is
    // refused as it arrives, before anything is asked.
    void coatOfArmsAndMaps() {
        QVERIFY2(avviaSito(), qPrintable(m_sito->web.error()));
        // Blue 30 x 33: its colour and size are looked for in the body's picture, its JPEG copy
        // and the main window.
        QImage blu(30, 33, QImage::Format_RGB32);
        blu.fill(Qt::blue);
        QVERIFY(QDir().mkpath(m_sito->cartella.path() + QStringLiteral("/stemma")));
        QVERIFY(
            blu.save(m_sito->cartella.path() + QStringLiteral("/stemma/c001stmm2026_01_12_26.bmp"), "BMP"));
        writeTestFile(path("mappe/mp1.jpg"), mappaJpeg(1));
        QString error;
        QVERIFY(QDir().mkpath(m_sito->cartella.path() + QStringLiteral("/carte")));
        // The first maps zip holds only mp1.jpg, mappaJpeg(1); leggimi.txt is added before the
        // second, so c001carto2027.zip carries a file that is no map.
        QVERIFY(platform::writeZip(m_sito->cartella.path() + QStringLiteral("/carte/c001carto2026.zip"),
                                   platform::folderEntries(path("mappe")), &error));
        writeTestFile(path("mappe/leggimi.txt"), "altro");
        QVERIFY(platform::writeZip(m_sito->cartella.path() + QStringLiteral("/carte/c001carto2027.zip"),
                                   platform::folderEntries(path("mappe")), &error));
        // Existing Carte and a copy left by an earlier restore, each with text telling them apart.
        writeTestFile(path("Carte/mp1.jpg"), "vecchia mappa");
        writeTestFile(path("Carte_copia/mp1.jpg"), "mappa del ripristino prima");
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/listdownstemma.php"),
                      "<p><a href=\"/stemma/c001stmm2026_01_12_26.bmp\">stemma</a> <a "
                      "href=\"/carte/c001carto2026.zip\">carte</a></p>"
                      "<p><a href=\"/carte/c001carto2027.zip\">carte e altro</a></p>");

        apriElenco(QStringLiteral("vstemma"));
        m_prompts.questionAnswers = {true};
        clicca(QStringLiteral("stemma"));
        QCOMPARE(m_prompts.messages(), QStringList{"Il programma è stato aggiornato correttamente "});
        QCOMPARE(QImage(path("Images/stm001.bmp")).pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(QImage(path("Images/stm001.jpg")).size(), QSize(30, 33));
        QCOMPARE(m_app->FrmMain->ImgStemma->pixmap().toImage().pixelColor(10, 10), QColor(Qt::blue));
        // The downloaded coat of arms does not stay in BackUp.
        QVERIFY(!QFileInfo::exists(path("BackUp/c001stmm2026_01_12_26.bmp")));

        m_prompts.shown.clear();
        m_prompts.questionAnswers = {true, true};
        clicca(QStringLiteral("carte e altro"));
        QCOMPARE(m_prompts.messages(),
                 QStringList{QStringLiteral("Spiacente !\r\n\r\nNon è stato possibile effettuare il download "
                                            "\n\nL'archivio c001carto2027.zip non è una copia della cartella "
                                            "Carte: contiene leggimi.txt")});
        // Both queued answers remain: the refusal came before any question.
        QCOMPARE(m_prompts.questionAnswers.size(), 2); // nothing asked
        QCOMPARE(readTestFile(path("Carte/mp1.jpg")), QByteArray("vecchia mappa"));
        QCOMPARE(readTestFile(path("Carte_copia/mp1.jpg")), QByteArray("mappa del ripristino prima"));
        QCOMPARE(QDir(path("BackUp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());

        // Yes to the download, No to replacing the copy: nothing changes.
        m_prompts.shown.clear();
        m_prompts.questionAnswers = {true, false};
        clicca(QStringLiteral("carte"));
        // The second question, after Yes to the download, asks about replacing the earlier copy.
        QCOMPARE(
            m_prompts.shown.at(1).text,
            QStringLiteral("La cartella Carte_copia contiene le carte salvate da un ripristino precedente: "
                           "vuoi sostituirla con la cartella Carte attuale ?"));
        QCOMPARE(m_prompts.messages(),
                 QStringList{"Ripristino annullato: la cartella Carte è rimasta com'era."});
        QCOMPARE(readTestFile(path("Carte/mp1.jpg")), QByteArray("vecchia mappa"));
        QCOMPARE(readTestFile(path("Carte_copia/mp1.jpg")), QByteArray("mappa del ripristino prima"));

        m_prompts.shown.clear();
        m_prompts.questionAnswers = {true, true};
        clicca(QStringLiteral("carte"));
        QCOMPARE(m_prompts.messages(), QStringList{"La cartelle Carte è stata ripristinata con successo !"});
        // mp1.jpg is mappaJpeg(1), as written into mappe; the old Carte is now the copy, and the
        // copy from before is gone.
        QCOMPARE(readTestFile(path("Carte/mp1.jpg")), mappaJpeg(1));
        QCOMPARE(readTestFile(path("Carte_copia/mp1.jpg")), QByteArray("vecchia mappa"));
        verificaAnnoMostrato(QStringLiteral("2026"));
    }

    // A maps backup holds the zone maps, whole, and nothing else: a year's backup under a maps name, maps
    // with other files, or a map cut short or too large, do not replace Carte/ nor Carte_copia/.
    void onlyMapsReplaceTheMaps_data() {
        QTest::addColumn<QStringList>("nomi");
        QTest::addColumn<QString>("tronca");    // the map cut at half
        QTest::addColumn<QString>("dettaglio"); // how the reason goes on after the archive's name
        // Rows list the names scriviCarte writes into the zip; tronca names the one cut at half.
        // The year backup holds six entries, folders included: five are named and one counted.
        // Only the last row, mp1.jpg, MP22.JPG and the work picture, is accepted, capitals and
        // all.
        QTest::newRow("a year's backup")
            << QStringList{"tolv.sqlite", "Testo/Rel139.RTF", "internet/images/stm001.bmp"} << ""
            << "non è una copia della cartella Carte: contiene Testo/, Testo/Rel139.RTF, internet/, "
               "internet/images/, internet/images/stm001.bmp e altri 1 file";
        QTest::newRow("maps and a stranger") << QStringList{"mp1.jpg", "MP22.JPG", "leggimi.txt"} << ""
                                             << "non è una copia della cartella Carte: contiene leggimi.txt";
        QTest::newRow("no map") << QStringList{"tmpBitmap.bmp"} << ""
                                << "non contiene carte delle zone (mp<numero>.jpg)";
        QTest::newRow("a map cut short")
            << QStringList{"mp1.jpg", "mp2.jpg", "mp3.jpg"} << "mp2.jpg"
            << "contiene l'immagine mp2.jpg, che non si può usare: i dati finiscono prima dell'immagine";
        QTest::newRow("the work picture cut short")
            << QStringList{"mp1.jpg", "tmpBitmap.bmp"} << "tmpBitmap.bmp"
            << "contiene l'immagine tmpBitmap.bmp, che non si può usare: i dati dei pixel finiscono prima";
        QTest::newRow("maps") << QStringList{"mp1.jpg", "MP22.JPG", "tmpBitmap.bmp"} << ""
                              << "";
    }
    void onlyMapsReplaceTheMaps() {
        QFETCH(QStringList, nomi);
        QFETCH(QString, tronca);
        QFETCH(QString, dettaglio);
        QVERIFY(QDir().mkpath(path("BackUp")));
        scriviCarte(path("mappe"), nomi, tronca);
        const QString zip = path("BackUp/c001carto2026.zip");
        QString error;
        // folderEntries takes every file written into mappe.
        QVERIFY(platform::writeZip(zip, platform::folderEntries(path("mappe")), &error));
        writeTestFile(path("Carte/mp1.jpg"), "vecchia mappa");
        writeTestFile(path("Carte_copia/mp1.jpg"), "mappa del ripristino prima");
        const shared::Esito esito = RipristinaCartografia(platform::Paths(m_inst->root()), zip);
        if (dettaglio.isEmpty()) {
            QVERIFY2(esito.ok(), qPrintable(esito.errore()));
            QCOMPARE(QDir(path("Carte")).entryList(QDir::Files),
                     QStringList({"mp1.jpg", "MP22.JPG", "tmpBitmap.bmp"}));
            // mp1.jpg was first in nomi, so scriviCarte gave it mappaJpeg(0); the old map moved to
            // Carte_copia.
            QCOMPARE(readTestFile(path("Carte/mp1.jpg")), mappaJpeg(0));
            QCOMPARE(readTestFile(path("Carte_copia/mp1.jpg")), QByteArray("vecchia mappa"));
            return;
        }
        QVERIFY2(esito.errore().startsWith(QStringLiteral("L'archivio c001carto2026.zip ") + dettaglio),
                 qPrintable(esito.errore()));
        QCOMPARE(QDir(path("Carte")).entryList(QDir::Files), QStringList{"mp1.jpg"});
        QCOMPARE(readTestFile(path("Carte/mp1.jpg")), QByteArray("vecchia mappa"));
        QCOMPARE(readTestFile(path("Carte_copia/mp1.jpg")), QByteArray("mappa del ripristino prima"));
        // No entry with ~tolv~ in its name is left at the installation's root.
        QCOMPARE(QDir(m_inst->root())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .filter(QStringLiteral("~tolv~")),
                 QStringList());
    }

    // A maps backup from the server that would not restore is refused as it arrives, naming the archive by
    // its own name and saying why; nothing is asked, nothing is kept in BackUp/, and Carte/ and
    // Carte_copia/ stay as they were.
    void aMapsDownloadThatWouldNotRestoreReplacesNothing_data() {
        QTest::addColumn<QStringList>("nomi");
        QTest::addColumn<QString>("tronca");
        QTest::addColumn<QString>("dettaglio");
        // "grande" is no file name: it puts a JPEG claiming 20000 x 15000 at index 1, beyond the
        // 16000 x 12000 the message gives as the limit.
        QTest::newRow("a map cut short")
            << QStringList{"mp1.jpg", "mp2.jpg"} << "mp2.jpg"
            << "contiene l'immagine mp2.jpg, che non si può usare: i dati finiscono prima dell'immagine, il "
               "file è incompleto";
        QTest::newRow("a map too large") << QStringList{"mp1.jpg", "mp2.jpg"} << "grande"
                                         << "contiene l'immagine mp2.jpg, che non si può usare: 20000 x "
                                            "15000 pixel sono troppi (al massimo 16000 x 12000)";
        QTest::newRow("a name leaving the folder") << QStringList{"mp1.jpg", "../mp2.jpg"} << ""
                                                   << "contiene un nome non ammesso: ../mp2.jpg";
    }
    void aMapsDownloadThatWouldNotRestoreReplacesNothing() {
        QFETCH(QStringList, nomi);
        QFETCH(QString, tronca);
        QFETCH(QString, dettaglio);
        QVERIFY2(avviaSito(), qPrintable(m_sito->web.error()));
        const QString nome = QStringLiteral("c001carto2026_01_12_26.zip");
        // Entries are built by hand rather than from a folder, so a name such as ../mp2.jpg can be
        // stored.
        QList<platform::ZipEntry> voci;
        for (int i = 0; i < nomi.size(); ++i) {
            QByteArray bytes = mappaJpeg(i);
            if (tronca == u"grande" && i == 1)
                bytes = jpegClaiming(QSize(20000, 15000));
            else if (nomi[i] == tronca)
                bytes.truncate(bytes.size() / 2);
            // On disk each file is named by its index; the zip entry takes its name from nomi.
            const QString file = path(QStringLiteral("mappe/%1.jpg").arg(i));
            writeTestFile(file, bytes);
            voci.append({nomi[i], file});
        }
        QString error;
        QVERIFY(QDir().mkpath(m_sito->cartella.path() + QStringLiteral("/carte")));
        QVERIFY2(platform::writeZip(m_sito->cartella.path() + QStringLiteral("/carte/") + nome, voci, &error),
                 qPrintable(error));
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/listdownstemma.php"),
                      QStringLiteral("<p><a href=\"/carte/%1\">carte</a></p>").arg(nome).toUtf8());
        writeTestFile(path("Carte/mp1.jpg"), "vecchia mappa");
        writeTestFile(path("Carte_copia/mp1.jpg"), "mappa del ripristino prima");

        apriElenco(QStringLiteral("vstemma"));
        m_prompts.questionAnswers = {true, true};
        clicca(QStringLiteral("carte"));
        const QStringList messaggi = m_prompts.messages();
        QCOMPARE(messaggi.size(), 1);
        const QString atteso =
            QStringLiteral("Spiacente !\r\n\r\nNon è stato possibile effettuare il download "
                           "\n\nL'archivio %1 %2")
                .arg(nome, dettaglio);
        QCOMPARE(messaggi[0], atteso);
        // Both Yes answers still queued: nothing was asked.
        QCOMPARE(m_prompts.questionAnswers.size(), 2); // nothing asked
        QCOMPARE(readTestFile(path("Carte/mp1.jpg")), QByteArray("vecchia mappa"));
        QCOMPARE(readTestFile(path("Carte_copia/mp1.jpg")), QByteArray("mappa del ripristino prima"));
        QCOMPARE(QDir(path("BackUp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The server's backup of the same name as a good one kept in BackUp/ would not restore: cut short by a
    // server that stops halfway without saying the length, or whole as a zip but not a sound year. It is
    // refused before it takes the name, saying why, nothing is asked, and the good backup stays as it was.
    void aDownloadThatWouldNotRestoreReplacesNothing_data() {
        // Each way gives a server zip with the same name as the good backup: cut short in
        // transfer, a year with an emptied index, a zip holding only a text file, or another
        // body's year.
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("cut short") << "tronca"
                                   << "non è un archivio zip";
        QTest::newRow("an index out of step") << "indice"
                                              << "non contiene un database di Tolv integro: il database è "
                                                 "danneggiato: l'indice Progetti_PrioGen "
                                                 "non corrisponde alla sua tabella";
        QTest::newRow("no year database") << "vuoto"
                                          << "non contiene i dati di un anno di Tolv";
        QTest::newRow("another body's year")
            << "ente"
            << "non è un archivio di Tolv dell'ente 001: la tabella Ente non "
               "ha la riga dell'ente 001";
    }
    void aDownloadThatWouldNotRestoreReplacesNothing() {
        QFETCH(QString, guasto);
        QFETCH(QString, motivo);
        QVERIFY2(avviaSito(), qPrintable(m_sito->web.error()));
        const QString nome = QStringLiteral("c001tolv2025_01_02_26.zip");
        const platform::Paths paths(m_inst->root());
        QVERIFY(Comprimiarchivio(paths, QStringLiteral("2025"), path("BackUp/") + nome).ok());
        // The good backup's bytes, to show later that it was not overwritten.
        const QByteArray buono = readTestFile(path("BackUp/") + nome);
        const QString remoto = m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/") + nome;
        QString error;
        if (guasto == u"tronca") {
            // A sound zip; the "?tronca" added to its link below makes the server of the test stop
            // halfway without a length.
            QVERIFY(Comprimiarchivio(paths, QStringLiteral("2025"), remoto).ok());
        } else if (guasto == u"indice" || guasto == u"ente") {
            QVERIFY2(platform::copyFolder(path("data/2025"), path("data/2024"), &error), qPrintable(error));
            // "indice" empties Progetti_PrioGen; "ente" renames the body's row to 002, so body 001
            // has none.
            if (guasto == u"indice")
                svuotaIndice(path("data/2024/tolv.sqlite"), QStringLiteral("Progetti_PrioGen"));
            else
                QVERIFY(db(2024)->exec(QStringLiteral("UPDATE Ente SET ID_Ente = '002'")));
            QVERIFY(Comprimiarchivio(paths, QStringLiteral("2024"), remoto).ok());
            QVERIFY(platform::removeFolder(path("data/2024")));
        } else {
            writeTestFile(path("fuori/leggimi.txt"), "non un anno");
            QVERIFY(QDir().mkpath(QFileInfo(remoto).path()));
            QVERIFY2(platform::writeZip(remoto, {{"leggimi.txt", path("fuori/leggimi.txt")}}, &error),
                     qPrintable(error));
        }
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/listdown.php"),
                      QStringLiteral("<p><a href=\"%1%2\">scarica</a></p>")
                          .arg(nome, guasto == u"tronca" ? QStringLiteral("?tronca") : QString())
                          .toUtf8());
        apriElenco(QStringLiteral("archiviozip"));
        m_prompts.questionAnswers = {true};
        clicca(QStringLiteral("scarica"));
        QCOMPARE(m_prompts.messages(),
                 QStringList{QStringLiteral("Spiacente !\r\n\r\nNon è stato possibile effettuare il download "
                                            "\n\nL'archivio %1 %2")
                                 .arg(nome, motivo)});
        // The single Yes is still queued.
        QCOMPARE(m_prompts.questionAnswers.size(), 1); // nothing asked
        QCOMPARE(QDir(path("BackUp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{nome});
        // The good backup keeps its bytes.
        QVERIFY(readTestFile(path("BackUp/") + nome) == buono);
        QCOMPARE(cartelleDati(m_inst->root()), QStringList({"2025", "2026", "DbInit"}));
        verificaAnnoMostrato(QStringLiteral("2026"));
    }

    // The download window opens over the whole screen, sized to it before it shows (a bare X server
    // maximizes nothing), and a link there opens from the keyboard too: the arrows go to it and Enter
    // downloads it, the window staying open.
    void theDownloadWindowIsMaximizedAndWorksFromTheKeyboard() {
        QVERIFY2(avviaSito(), qPrintable(m_sito->web.error()));
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/leggimi.txt"), "leggimi");
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/listdown.php"),
                      "<p>Archivi</p><p><a href=\"manca.zip\">mancante</a></p><p>del 2025:</p>"
                      "<p><a href=\"leggimi.txt\">leggimi</a></p>");
        TFrmWbDownLoad& finestra = *m_app->FrmWbDownLoad;
        QRect prima, mostrata;
        bool aperta = false;
        // The program runs the download window through exec, and this handler stands in for it: it
        // notes the geometry before showing, shows the window, waits for the page, uses the
        // keyboard, then hides it to end.
        m_prompts.onExec = [&](QDialog& d) {
            if (&d != &finestra)
                return int(QDialog::Rejected);
            // With the frame the platform gives it.
            prima =
                d.geometry().marginsAdded(d.windowHandle() ? d.windowHandle()->frameMargins() : QMargins());
            d.show(); // as exec shows it
            if (!QTest::qWaitForWindowExposed(&d))
                return int(QDialog::Rejected);
            mostrata = d.frameGeometry();
            if (!QTest::qWaitFor([&] { return !finestra.WbDownLoad->address().isEmpty(); }, 10000))
                return int(QDialog::Rejected);
            // Home and Down move to the second link, leggimi, and Return downloads it, as the
            // message afterwards shows.
            finestra.WbDownLoad->setFocus();
            for (Qt::Key tasto : {Qt::Key_Home, Qt::Key_Down, Qt::Key_Return}) {
                QTest::keyClick(finestra.WbDownLoad, tasto);
                // Each key's effects run before the next key.
                QCoreApplication::processEvents();
            }
            // Still visible after Return: the download leaves the window open.
            aperta = d.isVisible();
            d.hide();
            return int(QDialog::Rejected);
        };
        m_app->FrmMain->RecuperaarchivioserverOrvena1->trigger();
        // Sized to the screen's available area both before showing and once shown.
        QCOMPARE(prima, finestra.screen()->availableGeometry());
        QCOMPARE(mostrata, finestra.screen()->availableGeometry());
        QVERIFY(aperta);
        QCOMPARE(
            m_prompts.messages(),
            QStringList{"Download effettuato con successo\n\rIl file leggimi.txt è nella cartella BackUp"});
    }

    // The longest body code the settings take makes backup names a disk takes: the backup is written whole.
    void theLongestBodyCodeMakesBackupsThatFit() {
        // A body code of the greatest length the settings take, all "a".
        const QString zip =
            path("BackUp/") + nomeBackup(QString(shared::kLunghezzaMassimaCodiceEnte, u'a'), "2026", kOggi);
        const shared::Esito fatto =
            Comprimiarchivio(platform::Paths(m_inst->root()), QStringLiteral("2026"), zip);
        QVERIFY2(fatto.ok(), qPrintable(fatto.errore()));
        QString error;
        // verifyZip reads the archive back under its own name.
        QVERIFY2(platform::verifyZip(zip, QFileInfo(zip).fileName(), &error), qPrintable(error));
    }

    // Half a coat of arms, sent without a length, whether its rows are stored plain, from the top down or
    // compressed, and an empty one: refused as unreadable like any picture that is not one, saying why,
    // nothing asked, and the coat of arms there was stays (its file, its JPEG copy, the main window's).
    void aCoatOfArmsCutShortIsRefused_data() {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("motivo");
        // Three layouts of a 300 x 330 picture, cut short by the server of the test through
        // "?tronca", and an empty file sent whole; each reason says where the data run out.
        QTest::newRow("plain") << "bmp"
                               << "i dati dei pixel finiscono prima di quanto dichiara l'intestazione";
        QTest::newRow("stored top-down")
            << "dall'alto"
            << "i dati dei pixel finiscono prima di quanto dichiara l'intestazione";
        QTest::newRow("8-bit compressed") << "rle8"
                                          << "i dati dei pixel finiscono prima dell'ultima riga";
        QTest::newRow("empty") << "vuoto"
                               << "il file è vuoto";
    }
    void aCoatOfArmsCutShortIsRefused() {
        QFETCH(QString, formato);
        QFETCH(QString, motivo);
        QVERIFY2(avviaSito(), qPrintable(m_sito->web.error()));
        const QString nome = QStringLiteral("c001stmm2026_01_12_26.bmp");
        QImage stemma(300, 330, QImage::Format_RGB32);
        stemma.fill(Qt::blue);
        QPainter(&stemma).fillRect(50, 50, 200, 230, Qt::yellow);
        // "bmp" uses Qt's own BMP writer; bmpBytes writes the top-down and the 8-bit run-length
        // layouts; "vuoto" gives no bytes.
        const QByteArray bytes = formato == u"bmp"         ? pictureBytes(stemma, "BMP")
                                 : formato == u"dall'alto" ? bmpBytes(stemma, BmpLayout::TopDown)
                                 : formato == u"rle8"      ? bmpBytes(stemma, BmpLayout::RunLength8)
                                                           : QByteArray();
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/stemma/") + nome, bytes);
        writeTestFile(m_sito->cartella.path() + QStringLiteral("/ovx/tolvbckp/listdownstemma.php"),
                      QStringLiteral("<p><a href=\"/stemma/%1%2\">troncato</a></p>")
                          .arg(nome, bytes.isEmpty() ? QString() : QStringLiteral("?tronca"))
                          .toUtf8());
        // The body's picture, its JPEG copy and the one shown, kept to show nothing changes.
        const QByteArray primo = readTestFile(path("Images/stm001.bmp"));
        const QByteArray copia = readTestFile(path("Images/stm001.jpg"));
        const QImage mostrato = m_app->FrmMain->ImgStemma->pixmap().toImage();
        QVERIFY(!mostrato.isNull());

        apriElenco(QStringLiteral("vstemma"));
        m_prompts.questionAnswers = {true};
        clicca(QStringLiteral("troncato"));
        const QStringList messaggi = m_prompts.messages();
        QCOMPARE(messaggi.size(), 1);
        QVERIFY2(
            messaggi[0].startsWith(QStringLiteral("Spiacente !\r\n\r\nNon è stato possibile effettuare il "
                                                  "download \n\nL'immagine %1 non si può leggere: ")
                                       .arg(nome) +
                                   motivo),
            qPrintable(messaggi[0]));
        // The one Yes is still queued.
        QCOMPARE(m_prompts.questionAnswers.size(), 1); // nothing asked
        QCOMPARE(readTestFile(path("Images/stm001.bmp")), primo);
        QCOMPARE(readTestFile(path("Images/stm001.jpg")), copia);
        QCOMPARE(m_app->FrmMain->ImgStemma->pixmap().toImage(), mostrato);
        QCOMPARE(QDir(path("BackUp")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Settings that name no usable server are said to be that, before the connection is tested, by every
    // entry that reaches the server.
    void invalidServerSettingsAreSaidAsSuch_data() {
        // Each bad setting is named after ": ": a port that is no number, a javascript: address, a
        // site folder climbing out with "..", or no file at all.
        QTest::addColumn<QString>("ini"); // empty: no Server.ini
        QTest::addColumn<QString>("chiavi");
        const QString buono =
            QStringLiteral("[SERVER]\nHostFtp=127.0.0.1\nIndirizzoWeb=http://127.0.0.1:1/\n");
        QTest::newRow("bad port") << buono + "PortaFtp=ventuno\n"
                                  << ": PortaFtp";
        QTest::newRow("script address") << "[SERVER]\nHostFtp=127.0.0.1\nIndirizzoWeb=javascript:alert(1)\n"
                                        << ": IndirizzoWeb";
        QTest::newRow("site folder climbing out") << buono + "CartellaSito=../altrove\n"
                                                  << ": CartellaSito";
        QTest::newRow("no file") << ""
                                 << ": manca il file ";
    }
    void invalidServerSettingsAreSaidAsSuch() {
        QFETCH(QString, ini);
        QFETCH(QString, chiavi);
        if (ini.isEmpty())
            QFile::remove(path("Server.ini"));
        else
            writeTestFile(path("Server.ini"), ini.toUtf8());
        m_connesso = false; // what the old order said: not connected
        m_app->FrmMain->RecuperaarchivioserverOrvena1Click();
        backup().MnuSalvaArchivioServerClick();
        // One prompt per entry, each saying the settings are invalid and naming the key, so the
        // settings are checked before the connection.
        QCOMPARE(m_prompts.shown.size(), 2);
        for (const auto& detto : m_prompts.shown)
            QVERIFY2(detto.text.startsWith(QStringLiteral("Impostazioni del server mancanti o non valide")) &&
                         detto.text.contains(chiavi),
                     qPrintable(detto.text));
    }

    // The main window's entries test the connection before the window opens.
    void retrievalNeedsTheConnection() {
        // Valid settings, so only the connectivity decides.
        scriviServerIni(21, QStringLiteral("x"), QUrl(QStringLiteral("http://127.0.0.1:1")));
        m_connesso = false;
        m_app->FrmMain->RecuperaarchivioserverOrvena1Click();
        QCOMPARE(m_prompts.messages(), QStringList{"Il tuo computer non è connesso ad internet "});
        m_connesso = true;
        m_prompts.onExec = [this](QDialog& d) {
            // The download window is accepted without running; every other form is cancelled.
            return &d == m_app->FrmWbDownLoad.get() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        m_app->FrmMain->RecuperastemmaserverOrvena1Click();
        // shown ends with the download window's exec, whose text is the window's name.
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("FrmWbDownLoad"));
        // The coat-of-arms entry opens the window on "vstemma", the page listing coats of arms and
        // maps.
        QCOMPARE(m_app->FrmWbDownLoad->Modalita, QStringLiteral("vstemma"));
    }
};

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
