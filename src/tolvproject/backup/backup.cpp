#include "tolvproject/backup/backup.h"

#include "data/connection.h"
#include "data/schema.h"
#include "platform/folders.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/ziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace tolvproject {

namespace {

const QString kDatabase = QStringLiteral("tolv.sqlite");

bool annoValido(const QString& anno) {
    static const QRegularExpression quattroCifre(QStringLiteral("^[0-9]{4}$"));
    return quattroCifre.match(anno).hasMatch();
}

// The database and the files SQLite keeps beside it while it is in use.
bool fileDelDatabase(const QString& relativo) {
    return relativo == kDatabase || relativo.startsWith(kDatabase + u'-');
}

// Whether a year's database holds every table of the catalogue with every field the programs read. The
// forms program's own tables may be missing when `tabelleSchedeFacoltative`: that program adds them.
shared::Esito schemaCompleto(data::Connection& db, bool tabelleSchedeFacoltative) {
    for (const data::TableDef& tabella : data::yearTables()) {
        QVector<QVariantList> campi;
        QString errore;
        if (!db.rows(QStringLiteral("SELECT name FROM pragma_table_info(:t)"),
                     {{QStringLiteral("t"), tabella.name}}, &campi, &errore))
            return shared::Esito::fallito(errore);
        if (campi.isEmpty()) {
            if (tabelleSchedeFacoltative && (tabella.name == QLatin1String("Forniture") ||
                                             tabella.name == QLatin1String("RiepilogoScheda1")))
                continue;
            return shared::Esito::fallito(QStringLiteral("manca la tabella %1").arg(tabella.name));
        }
        QSet<QString> presenti;
        for (const QVariantList& campo : campi)
            presenti.insert(campo.value(0).toString().toLower());
        for (const data::FieldDef& campo : tabella.fields)
            if (!presenti.contains(campo.name.toLower()))
                return shared::Esito::fallito(
                    QStringLiteral("la tabella %1 non ha il campo %2").arg(tabella.name, campo.name));
    }
    return {};
}

// Extracts an archive into a fresh folder beside `cartella`, lets `verifica` check it, and only then
// swaps it in, keeping the old folder as `copia`. Whatever fails leaves both folders as they were.
shared::Esito sostituisciDaArchivio(const QString& zip, const QString& cartella, const QString& copia,
                                    const platform::ByteProgress& progress,
                                    const std::function<bool(const QString&, QString*)>& verifica) {
    // What a restore killed half-way left behind goes first.
    platform::removeStaleSwapFolders(QFileInfo(cartella).absolutePath());
    QString errore;
    const QString staged = platform::makeSiblingTempFolder(cartella, &errore);
    if (staged.isEmpty())
        return shared::Esito::fallito(errore);
    if (!platform::extractZip(zip, staged, &errore, progress) || !verifica(staged, &errore) ||
        !platform::swapFolderInKeepingCopy(staged, cartella, copia, &errore)) {
        platform::removeFolder(staged);
        return shared::Esito::fallito(errore);
    }
    return {};
}

} // namespace

QString dataNelNome(const QDate& oggi) {
    return oggi.toString(QStringLiteral("dd_MM_yy"));
}

QString nomeBackup(const QString& idEnte, const QString& anno, const QDate& oggi) {
    return QStringLiteral("c") + idEnte + QStringLiteral("tolv") + anno + u'_' + dataNelNome(oggi) +
           QStringLiteral(".zip");
}

QString nomeStemmaServer(const QString& idEnte, const QString& anno, const QDate& oggi) {
    return QStringLiteral("c") + idEnte + QStringLiteral("stmm") + anno + u'_' + dataNelNome(oggi) +
           QStringLiteral(".bmp");
}

std::optional<QString> annoNelNome(const QString& nomeFile) {
    const QString anno = nomeFile.mid(8, 4);
    if (!annoValido(anno))
        return std::nullopt;
    return anno;
}

std::optional<QString> annoDelBackup(const QString& nomeFile, const QString& idEnte) {
    if (nomeFile.left(8) != QStringLiteral("c") + idEnte + QStringLiteral("tolv"))
        return std::nullopt;
    return annoNelNome(nomeFile);
}

TipoScaricato tipoScaricato(const QString& nomeFile) {
    if (nomeFile.mid(4, 5) == QLatin1String("carto"))
        return TipoScaricato::Cartografia;
    const QString estensione = QFileInfo(nomeFile).suffix().toLower();
    if (estensione == QLatin1String("bmp"))
        return TipoScaricato::Stemma;
    if (estensione == QLatin1String("zip"))
        return TipoScaricato::Archivio;
    return TipoScaricato::Altro;
}

QString NomeFileDaUrl(const QUrl& indirizzo) {
    QString nome = indirizzo.path(QUrl::FullyDecoded);
    nome = nome.mid(nome.lastIndexOf(u'/') + 1);
    // A server that names files the Windows way must not choose a folder here either.
    nome = nome.mid(nome.lastIndexOf(u'\\') + 1);
    nome.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == u':'; });
    nome = nome.trimmed();
    if (nome.isEmpty() || nome == u"." || nome == u"..")
        return QString();
    return nome;
}

shared::Esito Comprimiarchivio(const platform::Paths& paths, const QString& anno, const QString& destinazione,
                               const platform::ByteProgress& progress) {
    const QString cartella = paths.yearDir(anno);
    const QString database = paths.yearDatabase(anno);
    if (!annoValido(anno) || !QFileInfo::exists(database))
        return shared::Esito::fallito(QStringLiteral("  Mancano i dati relativi all'anno ") + anno);
    QString errore;
    if (!QDir().mkpath(QFileInfo(destinazione).absolutePath()))
        return shared::Esito::fallito(
            QStringLiteral("Impossibile creare la cartella %1").arg(QFileInfo(destinazione).absolutePath()));
    // The snapshot waits beside the year, where a killed program's leftovers are cleared at the next start.
    const QString appoggio = platform::makeSiblingTempFolder(cartella, &errore);
    if (appoggio.isEmpty())
        return shared::Esito::fallito(errore);
    auto scrivi = [&]() -> bool {
        const QString copia = data::databaseFileIn(appoggio);
        {
            auto connessione = data::Connection::open(database, &errore);
            if (!connessione || !connessione->backupTo(copia, &errore))
                return false;
        }
        QList<platform::ZipEntry> voci =
            platform::folderEntries(cartella, [](const QString& rel) { return !fileDelDatabase(rel); });
        voci.append({kDatabase, copia});
        std::sort(voci.begin(), voci.end(),
                  [](const platform::ZipEntry& a, const platform::ZipEntry& b) { return a.name < b.name; });
        return platform::writeZip(destinazione, voci, &errore, progress);
    };
    const bool ok = scrivi();
    platform::removeFolder(appoggio);
    if (!ok)
        return shared::Esito::fallito(errore);
    return {};
}

shared::Esito AggiornaRipristino(data::Connection& anno, const QString& databaseModello) {
    QString errore;
    const QVariant presente = anno.scalar(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'Forniture'"), {},
        &errore);
    if (!presente.isValid())
        return shared::Esito::fallito(errore);
    if (presente.toInt() > 0)
        return {};
    if (!QFileInfo::exists(databaseModello))
        return shared::Esito::fallito(
            QStringLiteral("Manca il modello dell'archivio: %1").arg(databaseModello));
    if (!anno.exec(QStringLiteral("ATTACH DATABASE :f AS modello"), {{QStringLiteral("f"), databaseModello}},
                   &errore))
        return shared::Esito::fallito(errore);
    auto copia = [&]() -> bool {
        data::Transaction tx(anno);
        if (!tx.ok()) {
            errore = tx.error();
            return false;
        }
        for (const char* nome : {"Forniture", "RiepilogoScheda1"}) {
            const QString tabella = QString::fromLatin1(nome);
            const QString crea =
                anno.scalar(QStringLiteral(
                                "SELECT sql FROM modello.sqlite_master WHERE type = 'table' AND name = :t"),
                            {{QStringLiteral("t"), tabella}}, &errore)
                    .toString();
            if (crea.isEmpty()) {
                if (errore.isEmpty())
                    errore = QStringLiteral("Il modello dell'archivio non ha la tabella %1").arg(tabella);
                return false;
            }
            // The names come from the list above, never from a file.
            if (!anno.exec(QStringLiteral("DROP TABLE IF EXISTS main.\"%1\"").arg(tabella), {}, &errore) ||
                !anno.exec(crea, {}, &errore) ||
                !anno.exec(
                    QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM modello.\"%1\"").arg(tabella), {},
                    &errore))
                return false;
        }
        if (!tx.commit()) {
            errore = tx.error();
            return false;
        }
        return true;
    };
    const bool ok = copia();
    anno.exec(QStringLiteral("DETACH DATABASE modello"));
    if (!ok)
        return shared::Esito::fallito(errore);
    return {};
}

bool ScaricaFile(const QUrl& indirizzo, const QString& locale, QString* errore,
                 const platform::ByteProgress& progress) {
    return platform::httpDownload(indirizzo, locale, errore, progress);
}

shared::Esito RipristinaTolvZip(const platform::Paths& paths, const QString& zip, const QString& anno,
                                bool aggiornaModelli, const platform::ByteProgress& progress) {
    if (!annoValido(anno))
        return shared::Esito::fallito(QStringLiteral("Il file selezionato non è archivio di Tolv"));
    const QString cartella = paths.yearDir(anno);
    const QString modello = data::databaseFileIn(paths.templateDir());
    auto verifica = [&](const QString& staged, QString* errore) -> bool {
        const QString database = data::databaseFileIn(staged);
        if (!QFileInfo::exists(database)) {
            *errore = QStringLiteral("L'archivio %1 non contiene i dati di un anno di Tolv")
                          .arg(QFileInfo(zip).fileName());
            return false;
        }
        {
            auto connessione = data::Connection::open(database, errore);
            if (!connessione)
                return false;
            const QString integro =
                connessione->scalar(QStringLiteral("PRAGMA quick_check"), {}, errore).toString();
            const QVariant progetti =
                connessione->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti"), {}, errore);
            if (integro != QLatin1String("ok") || !progetti.isValid()) {
                *errore = QStringLiteral("L'archivio %1 non contiene un database di Tolv integro")
                              .arg(QFileInfo(zip).fileName()) +
                          (errore->isEmpty() ? QString() : QStringLiteral(": ") + *errore);
                return false;
            }
            if (aggiornaModelli) {
                const shared::Esito aggiornato = AggiornaRipristino(*connessione, modello);
                if (!aggiornato.ok()) {
                    *errore = aggiornato.errore();
                    return false;
                }
            }
            // A database of another program, or of a year cut short, is not swapped in.
            const shared::Esito schema = schemaCompleto(*connessione, !aggiornaModelli);
            if (!schema.ok()) {
                *errore = QStringLiteral("L'archivio %1 non contiene un database di Tolv completo: ")
                              .arg(QFileInfo(zip).fileName()) +
                          schema.errore();
                return false;
            }
        }
        // The folders the programs write into, when the archive did not bring them (empty folders were
        // often left out of zips).
        for (const QString& sotto : paths.yearFolders(anno)) {
            const QString qui = staged + sotto.mid(cartella.size());
            if (!QFileInfo::exists(platform::Paths::resolveExisting(qui)) && !QDir().mkpath(qui)) {
                *errore = QStringLiteral("Impossibile creare la cartella %1").arg(qui);
                return false;
            }
        }
        return true;
    };
    return sostituisciDaArchivio(zip, cartella, paths.yearCopyDir(anno), progress, verifica);
}

shared::Esito RipristinaCartografia(const platform::Paths& paths, const QString& zip,
                                    const platform::ByteProgress& progress) {
    return sostituisciDaArchivio(zip, paths.mapsDir(), paths.mapsCopyDir(), progress,
                                 [](const QString&, QString*) { return true; });
}

} // namespace tolvproject
