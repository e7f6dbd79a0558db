#pragma once

#include "platform/byteprogress.h"
#include "platform/folders.h"
#include "shared/esito.h"

#include <QDate>
#include <QString>
#include <QUrl>
#include <optional>

namespace data {
class Connection;
}

namespace platform {
class Paths;
}

namespace tolvproject {

// Backups of a programme year and their restore, locally and from the maker's server. The work runs off
// the window's thread: these functions touch no window and open their own connections.

// "dd_mm_yy": the date as the backup names carry it.
QString dataNelNome(const QDate& oggi);
// "c" + cdEnte + "tolv" + year + "_" + date + ".zip": c001tolv2016_10_12_26.zip.
QString nomeBackup(const QString& idEnte, const QString& anno, const QDate& oggi);
// The coat of arms on the server: "c" + cdEnte + "stmm" + year + "_" + date + ".bmp".
QString nomeStemmaServer(const QString& idEnte, const QString& anno, const QDate& oggi);

// The year named by characters 9 to 12 of a backup's file name, when they are four digits.
std::optional<QString> annoNelNome(const QString& nomeFile);
// The restore rule of a local backup: the name begins with "c" + cdEnte + "tolv" (case included) and
// the year follows in four digits. The year, or nothing when the file is not a backup of this body.
std::optional<QString> annoDelBackup(const QString& nomeFile, const QString& idEnte);

// What a file downloaded from the server is, read from its name: "carto" at characters 5 to 9 is a backup
// of the maps; otherwise ".bmp" a coat of arms and ".zip" a year backup (case ignored).
enum class TipoScaricato { Cartografia, Stemma, Archivio, Altro };
TipoScaricato tipoScaricato(const QString& nomeFile);

// The name a downloaded file is stored under: the last step of the address's path, reduced to a plain
// file name. Empty when nothing usable is left (no name, "." or "..", a name of control characters).
QString NomeFileDaUrl(const QUrl& indirizzo);

// The checks a year backup passes before it takes the place of anything, whichever road it arrives by (a
// restore, a download): its name `nome` is a backup of the body (annoDelBackup), and the year it holds, once
// extracted into a folder of its own beside `zip`, has a database that opens, passes SQLite's full
// integrity check, has every table and field of a year (after the forms program's tables are added from
// the template when `aggiornaModelli`) and is body `idEnte`'s (its Ente row, and every body code in its
// rows), and its folders (Testo/, internet/...) are folders. The year, or why the archive is refused,
// naming it by `nome`.
shared::Risultato<QString> verificaBackupAnno(const platform::Paths& paths, const QString& zip,
                                              const QString& nome, const QString& idEnte,
                                              bool aggiornaModelli);

// Whether an archive holds what a maps backup holds: the zone maps mp<ID_Zona>.jpg and nothing else (the
// cartography program's work picture tmpBitmap.bmp may come with them). Read from its list of names, at
// once. `nome` names it.
shared::Esito verificaArchivioCarte(const QString& zip, const QString& nome);

// The checks a maps backup passes before it takes the place of anything, whichever road it arrives by:
// verificaArchivioCarte, then, extracted into a folder of its own beside `zip`, every picture read whole as
// the cartography program reads it (platform::readPicture). Why it is refused, naming it by `nome`.
shared::Esito verificaBackupCarte(const QString& zip, const QString& nome);

// Downloads an address of the server into `locale`: the file is there, whole, only when it returns true
// (a failed or cancelled transfer leaves nothing and *errore says why). What the program would use passes
// the checks of its restore before it takes the place of a file of the same name: a year backup
// verificaBackupAnno (a backup of body `idEnte`), a maps backup verificaBackupCarte, a coat of arms is read
// whole as a picture. A file that fails them leaves the file of that name as it
// was.
[[nodiscard]] bool ScaricaFile(const platform::Paths& paths, const QString& idEnte, const QUrl& indirizzo,
                               const QString& locale, QString* errore,
                               const platform::ByteProgress& progress = {});

// Writes the zip of data/<anno> into `destinazione` (the folder is made when missing): every file and
// folder with its path relative to the year folder, the database as a consistent snapshot taken while
// the programs may be using it. An existing file of that name is replaced only once the new one is whole,
// and what a backup killed while it wrote into that folder left there goes first. A failure says that the
// year is as it was (it is only read).
shared::Esito Comprimiarchivio(const platform::Paths& paths, const QString& anno, const QString& destinazione,
                               const platform::ByteProgress& progress = {});

// Restores data/<anno> from a year backup. The archive is extracted into a folder of its own and checked
// as verificaBackupAnno checks it (the year of body `idEnte`); only then, with the year's database locked
// against the other programs, does data/<anno> become data/<anno>_copia (replacing the copy kept before) and
// the new folder take its place. A year another program is using is not touched ("... è in uso da un altro
// programma: chiudilo e riprova"). On any failure, a cancel included, data/<anno> and data/<anno>_copia stay
// as they were; a kill between any two steps of the swap is finished or undone by the next start
// (`dopoOgniPasso` stops the swap there as a kill would: see platform::FolderReplacement). `aggiornaModelli`
// adds the forms program's tables from data/DbInit to a year that lacks them (AggiornaRipristino). The caller
// closes the year first when it is open.
shared::Esito RipristinaTolvZip(const platform::Paths& paths, const QString& zip, const QString& anno,
                                const QString& idEnte, bool aggiornaModelli,
                                const platform::ByteProgress& progress = {},
                                const platform::FolderReplacement::StepHook& dopoOgniPasso = {});

// When the year has no table Forniture, the forms program's tables Forniture and RiepilogoScheda1 are
// made as the template data/DbInit has them, with its rows (RiepilogoScheda1 is replaced). One
// transaction; nothing happens when Forniture is there.
shared::Esito AggiornaRipristino(data::Connection& anno, const QString& databaseModello);

// Restores the maps folder Carte/ from a maps backup, keeping the old one as Carte_copia/, with the
// same extract, check and swap as a year. An archive that holds anything but the zone maps
// (mp<ID_Zona>.jpg) is refused before anything is written, one with a picture that is not whole before the
// swap (the checks of verificaBackupCarte): Carte/ and Carte_copia/ stay as they were. `dopoOgniPasso` as
// for RipristinaTolvZip.
shared::Esito RipristinaCartografia(const platform::Paths& paths, const QString& zip,
                                    const platform::ByteProgress& progress = {},
                                    const platform::FolderReplacement::StepHook& dopoOgniPasso = {});

// At the program's start, removes what work killed half-way left in BackUp/: backups being written,
// downloads arriving, the folders their checks extract into, each a name of the exact shape the programs
// make (platform::isOwnTempName). The replacements of a year or of Carte/ are put right by the start of
// every program (shared::completaLavoriInterrotti). Returns what was removed.
QStringList rimuoviAvanziDiLavoriInterrotti(const platform::Paths& paths);

} // namespace tolvproject
