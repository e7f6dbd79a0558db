#include "tolvproject/backup/backup.h"

#include "data/connection.h"
#include "data/exclusivelock.h"
#include "data/schema.h"
#include "data/yeardatabase.h"
#include "platform/folders.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/pictureview.h"
#include "platform/ziparchive.h"

#include <QDir>
#include <QFile>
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
            return shared::Esito::fallito(
                QStringLiteral("la tabella %1 non si può leggere").arg(tabella.name));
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

// Whether a year's database is body `idEnte`'s: its Ente row is that body's, and no row of a table with a
// body code names another body (an empty code names none). The reason when it is not.
shared::Esito dellEnte(data::Connection& db, const QString& idEnte) {
    QString errore;
    const QVariantMap ente{{QStringLiteral("e"), idEnte}};
    const QVariant propria =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ente WHERE ID_Ente = :e"), ente, &errore);
    if (!propria.isValid())
        return shared::Esito::fallito(errore);
    if (propria.toInt() == 0)
        return shared::Esito::fallito(
            QStringLiteral("la tabella Ente non ha la riga dell'ente %1").arg(idEnte));
    for (const data::TableDef& tabella : data::yearTables()) {
        const data::FieldDef* codice = tabella.field(u"Id_Ente");
        if (!codice)
            continue;
        // The forms program's own tables may be missing: it adds them.
        const QVariant presente = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(:t)"),
                                            {{QStringLiteral("t"), tabella.name}}, &errore);
        if (!presente.isValid())
            return shared::Esito::fallito(errore);
        if (presente.toInt() == 0)
            continue;
        QVariantList altro;
        // The names come from the catalogue, never from the file.
        if (!db.firstRow(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE TRIM(\"%1\") <> '' AND \"%1\" <> :e "
                                        "LIMIT 1")
                             .arg(codice->name, tabella.name),
                         ente, &altro, &errore))
            return shared::Esito::fallito(errore);
        if (!altro.isEmpty())
            return shared::Esito::fallito(QStringLiteral("la tabella %1 ha righe dell'ente %2")
                                              .arg(tabella.name, altro.value(0).toString()));
    }
    return {};
}

// Every picture of a maps archive extracted into `estratto` is read as the cartography program reads it:
// a map cut short or beyond the largest is refused, naming the archive and the map.
bool verificaCarteEstratte(const QString& estratto, const QString& archivio, QString* errore) {
    for (const QFileInfo& file : QDir(estratto).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const platform::PictureFile letta = platform::checkPicture(file.absoluteFilePath());
        if (!letta.ok()) {
            *errore = QStringLiteral("L'archivio %1 contiene l'immagine %2, che non si può usare: %3")
                          .arg(archivio, file.fileName(), letta.reason);
            return false;
        }
    }
    return true;
}

// Extracts an archive into a folder of its own beside it, named after the name `nome` it is known by (a
// download arrives under another), lets `verifica` check what came out, and removes the folder.
bool verificaEstraendo(const QString& zip, const QString& nome,
                       const std::function<bool(const QString&, QString*)>& verifica, QString* errore) {
    const QString estratto =
        platform::makeSiblingTempFolder(QFileInfo(zip).absolutePath() + u'/' + nome, errore);
    if (estratto.isEmpty())
        return false;
    const bool buono = platform::extractZip(zip, estratto, errore, {}, nome) && verifica(estratto, errore);
    (void)platform::removeFolder(estratto); // the answer is given; the next start clears a leftover
    return buono;
}

// Extracts an archive into a fresh folder beside `cartella`, lets `verifica` check it, and only then
// swaps it in, keeping the old folder as <cartella>_copia. Whatever fails leaves both folders as they
// were; a kill between any two steps is finished or undone by the next start. `database` is the database
// of the folder replaced (empty when it has none): no other program may be using it, and none can start
// to, from before the first rename until the swap is done. `integra` says whether a folder like
// `cartella` is sound.
shared::Esito sostituisciDaArchivio(const QString& zip, const QString& cartella,
                                    const platform::ByteProgress& progress,
                                    const std::function<bool(const QString&, QString*)>& verifica,
                                    const QString& database, const platform::FolderCheck& integra,
                                    const platform::FolderReplacement::StepHook& dopoOgniPasso) {
    // What a restore killed half-way left behind is finished or undone first.
    platform::finishInterruptedReplacements(QFileInfo(cartella).absolutePath(), integra);
    QString errore;
    data::ExclusiveLock blocco;
    // Told at once rather than after the whole extraction; taken again, and held, for the swap.
    if (!database.isEmpty() && !blocco.take(database, &errore))
        return shared::Esito::fallito(errore);
    blocco.release();
    platform::FolderReplacement sostituzione(cartella, integra);
    if (!sostituzione.valid())
        return shared::Esito::fallito(sostituzione.error());
    const QString nuova = sostituzione.content();
    if (!platform::extractZip(zip, nuova, &errore, progress) || !verifica(nuova, &errore) ||
        (!database.isEmpty() && !blocco.take(database, &errore)) ||
        !sostituzione.swapIn(platform::FolderReplacement::Old::KeepAsCopy, &errore, dopoOgniPasso))
        return shared::Esito::fallito(errore);
    return {};
}

// The checks a year extracted from a backup passes before it takes any place, whichever road the backup
// came by (a restore, a download): a database that opens, passes the full integrity check, has every
// table and field of a year (the forms program's own ones added from the template first when
// `aggiornaModelli`) and is body `idEnte`'s, and the year's folders as folders. The messages name the
// archive, never the folder it was extracted into.
bool verificaAnnoEstratto(const platform::Paths& paths, const QString& estratto, const QString& archivio,
                          const QString& anno, const QString& idEnte, bool aggiornaModelli, QString* errore) {
    const QString database = data::databaseFileIn(estratto);
    if (!QFileInfo::exists(database)) {
        *errore = QStringLiteral("L'archivio %1 non contiene i dati di un anno di Tolv").arg(archivio);
        return false;
    }
    const auto rifiuta = [&](const QString& come, const QString& motivo) {
        *errore = QStringLiteral("L'archivio %1 non contiene un database di Tolv %2: ").arg(archivio, come) +
                  motivo;
        return false;
    };
    {
        QString nonAperto;
        auto connessione = data::Connection::open(database, &nonAperto);
        if (!connessione)
            return rifiuta(QStringLiteral("integro"),
                           QStringLiteral("il file tolv.sqlite non si può aprire come database"));
        QString motivo;
        if (!data::checkIntegrity(*connessione, &motivo))
            return rifiuta(QStringLiteral("integro"), motivo);
        if (aggiornaModelli) {
            const shared::Esito aggiornato =
                AggiornaRipristino(*connessione, data::databaseFileIn(paths.templateDir()));
            if (!aggiornato.ok()) {
                *errore = aggiornato.errore();
                return false;
            }
        }
        // A database of another program, or of a year cut short, is not swapped in.
        const shared::Esito schema = schemaCompleto(*connessione, !aggiornaModelli);
        if (!schema.ok())
            return rifiuta(QStringLiteral("completo"), schema.errore());
        // Named like ours, another body's year would replace ours.
        if (const shared::Esito ente = dellEnte(*connessione, idEnte); !ente.ok()) {
            *errore = QStringLiteral("L'archivio %1 non è un archivio di Tolv dell'ente %2: ")
                          .arg(archivio, idEnte) +
                      ente.errore();
            return false;
        }
    }
    // The folders the programs write into: a file where one belongs is an archive of another shape; missing
    // ones are made (empty folders were often left out of zips).
    const QString cartella = paths.yearDir(anno);
    for (const QString& sotto : paths.yearFolders(anno)) {
        const QString relativa = sotto.mid(cartella.size() + 1);
        const QString qui = estratto + sotto.mid(cartella.size());
        // Each step on the way: a file named `internet` leaves no place for internet/images.
        QString passo = estratto;
        for (const QString& nome : relativa.split(u'/', Qt::SkipEmptyParts)) {
            passo += u'/' + nome;
            const QFileInfo trovata(platform::Paths::resolveExisting(passo));
            if (!trovata.exists() && !trovata.isSymLink())
                break;
            if (trovata.isDir() && !trovata.isSymLink())
                continue;
            *errore = QStringLiteral("L'archivio %1 non ha la forma di un anno di Tolv: %2 vi è un file e "
                                     "non una cartella")
                          .arg(archivio, trovata.fileName());
            return false;
        }
        if (!QDir().mkpath(qui)) {
            *errore = QStringLiteral("Impossibile creare la cartella %1").arg(relativa);
            return false;
        }
    }
    return true;
}

// Removes from a folder the archives that backups killed half-way left there, and nothing else: the hidden
// files the zip writer makes beside a backup's name (".c001tolv2026_10_12_26.zip~tolv~0123abcd", and the
// zip library's ".XXXXXX" after it).
void rimuoviArchiviInterrotti(const QString& cartella) {
    static const QRegularExpression backupInterrotto(
        QStringLiteral("^\\.c[A-Za-z0-9]+tolv[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{2}\\.zip") +
        QRegularExpression::escape(platform::kOwnMark));
    const QDir dir(cartella);
    for (const QFileInfo& voce : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        // What cannot go now is tried again at the next backup here.
        if (backupInterrotto.match(voce.fileName()).hasMatch() && platform::isOwnTempName(voce.fileName()))
            (void)QFile::remove(voce.absoluteFilePath());
    }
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
    const QString cartellaArchivio = QFileInfo(destinazione).absolutePath();
    if (!QDir().mkpath(cartellaArchivio))
        return shared::Esito::fallito(
            QStringLiteral("Impossibile creare la cartella %1").arg(cartellaArchivio));
    // A backup killed while it wrote into this folder (one the clerk chose, which no start looks into) left
    // its archive half-written here.
    rimuoviArchiviInterrotti(cartellaArchivio);
    // The snapshot waits beside the year, where the next start clears what a killed backup left; data/ is
    // held so that no program starting meanwhile takes it for such a leftover.
    platform::FolderLock cartellaDati(paths.dataDir());
    if (!cartellaDati.take(platform::kWaitForFolderMs, &errore))
        return shared::Esito::fallito(
            errore + QStringLiteral("\nL'archivio dell'anno %1 è rimasto com'era.").arg(anno));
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
    (void)platform::removeFolder(appoggio); // the archive is written or not; the next start clears a leftover
    // Only the copy failed: the year was read, never written.
    if (!ok)
        return shared::Esito::fallito(
            errore + QStringLiteral("\nL'archivio dell'anno %1 è rimasto com'era.").arg(anno));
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
    // The tables are written or rolled back by now; the template stays attached at worst until the year
    // closes.
    (void)anno.exec(QStringLiteral("DETACH DATABASE modello"));
    if (!ok)
        return shared::Esito::fallito(errore);
    return {};
}

shared::Risultato<QString> verificaBackupAnno(const platform::Paths& paths, const QString& zip,
                                              const QString& nome, const QString& idEnte,
                                              bool aggiornaModelli) {
    const auto anno = annoDelBackup(nome, idEnte);
    if (!anno)
        return shared::Esito::fallito(
            QStringLiteral("Il file %1 non è archivio di Tolv dell'ente %2").arg(nome, idEnte));
    QString errore;
    if (!verificaEstraendo(
            zip, nome,
            [&](const QString& estratto, QString* motivo) {
                return verificaAnnoEstratto(paths, estratto, nome, *anno, idEnte, aggiornaModelli, motivo);
            },
            &errore))
        return shared::Esito::fallito(errore);
    return *anno;
}

shared::Esito verificaArchivioCarte(const QString& zip, const QString& archivio) {
    QStringList nomi;
    QString errore;
    if (!platform::listZip(zip, &nomi, &errore, archivio))
        return shared::Esito::fallito(errore);
    static const QRegularExpression mappa(QStringLiteral("^mp[0-9]+\\.jpg$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList estranei;
    int mappe = 0;
    for (const QString& nome : nomi) {
        if (mappa.match(nome).hasMatch())
            ++mappe;
        else if (nome.compare(QLatin1String("tmpBitmap.bmp"), Qt::CaseInsensitive) != 0)
            estranei.append(nome);
    }
    if (!estranei.isEmpty())
        return shared::Esito::fallito(
            QStringLiteral("L'archivio %1 non è una copia della cartella Carte: contiene %2")
                .arg(archivio,
                     QStringList(estranei.mid(0, 5)).join(QStringLiteral(", ")) +
                         (estranei.size() > 5 ? QStringLiteral(" e altri %1 file").arg(estranei.size() - 5)
                                              : QString())));
    if (mappe == 0)
        return shared::Esito::fallito(
            QStringLiteral("L'archivio %1 non contiene carte delle zone (mp<numero>.jpg)").arg(archivio));
    return {};
}

shared::Esito verificaBackupCarte(const QString& zip, const QString& nome) {
    if (const shared::Esito carte = verificaArchivioCarte(zip, nome); !carte.ok())
        return carte;
    QString errore;
    if (!verificaEstraendo(
            zip, nome,
            [&](const QString& estratto, QString* motivo) {
                return verificaCarteEstratte(estratto, nome, motivo);
            },
            &errore))
        return shared::Esito::fallito(errore);
    return {};
}

bool ScaricaFile(const platform::Paths& paths, const QString& idEnte, const QUrl& indirizzo,
                 const QString& locale, QString* errore, const platform::ByteProgress& progress) {
    // What the program would use passes the checks of its restore before it takes the place of a file of
    // the same name: so a server's copy that would not restore never replaces a good one kept here. A
    // server that closes the connection early without saying the length sends a file cut short that the
    // transfer cannot tell from a whole one: these checks see it too.
    const QString nome = QFileInfo(locale).fileName();
    const TipoScaricato tipo = tipoScaricato(nome);
    const auto verifica = [&](const QString& arrivato, QString* motivo) {
        switch (tipo) {
        case TipoScaricato::Archivio: {
            const auto anno = verificaBackupAnno(paths, arrivato, nome, idEnte, true);
            *motivo = anno.errore();
            return anno.ok();
        }
        case TipoScaricato::Cartografia: {
            const shared::Esito carte = verificaBackupCarte(arrivato, nome);
            *motivo = carte.errore();
            return carte.ok();
        }
        case TipoScaricato::Stemma:
            // Half a picture would be installed with its missing part as noise.
            if (const platform::PictureFile letta = platform::checkPicture(arrivato); !letta.ok()) {
                *motivo = QStringLiteral("L'immagine %1 non si può leggere: %2").arg(nome, letta.reason);
                return false;
            }
            return true;
        case TipoScaricato::Altro:
            return true;
        }
        return true;
    };
    QString motivo;
    if (platform::httpDownload(indirizzo, locale, &motivo, progress, {}, verifica))
        return true;
    if (errore)
        *errore = motivo;
    return false;
}

shared::Esito RipristinaTolvZip(const platform::Paths& paths, const QString& zip, const QString& anno,
                                const QString& idEnte, bool aggiornaModelli,
                                const platform::ByteProgress& progress,
                                const platform::FolderReplacement::StepHook& dopoOgniPasso) {
    if (!annoValido(anno))
        return shared::Esito::fallito(QStringLiteral("Il file selezionato non è archivio di Tolv"));
    const QString archivio = QFileInfo(zip).fileName();
    return sostituisciDaArchivio(
        zip, paths.yearDir(anno), progress,
        [&](const QString& estratto, QString* errore) {
            return verificaAnnoEstratto(paths, estratto, archivio, anno, idEnte, aggiornaModelli, errore);
        },
        paths.yearDatabase(anno), data::isYearFolder, dopoOgniPasso);
}

shared::Esito RipristinaCartografia(const platform::Paths& paths, const QString& zip,
                                    const platform::ByteProgress& progress,
                                    const platform::FolderReplacement::StepHook& dopoOgniPasso) {
    const QString archivio = QFileInfo(zip).fileName();
    if (const shared::Esito carte = verificaArchivioCarte(zip, archivio); !carte.ok())
        return carte;
    return sostituisciDaArchivio(
        zip, paths.mapsDir(), progress,
        [&](const QString& estratto, QString* errore) {
            return verificaCarteEstratte(estratto, archivio, errore);
        },
        {}, {}, dopoOgniPasso);
}

QStringList rimuoviAvanziDiLavoriInterrotti(const platform::Paths& paths) {
    // Backups being written, downloads arriving and the folders their checks extract into.
    return platform::removeOwnTemporaries(platform::Paths::resolveExisting(paths.backupDir()));
}

} // namespace tolvproject
