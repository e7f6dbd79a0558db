/*
 * Wraps libzip to write, list, verify and extract zip archives, with messages in Italian. Reading
 * opens the archive with consistency checks, checks every name with isSafeEntryName and takes each
 * entry's size from the directory. readEntries then streams every entry in 1 MiB chunks and
 * compares the bytes read against those sizes. verifyZip passes no sink, while extractZip passes
 * one that writes the files. writeZip queues the files and folders in a new archive under a
 * temporary name, lets zip_close compress and write them with progress and cancel callbacks that
 * share a WriteState, then renames the result over the target.
 */
#include "platform/ziparchive.h"

#include "platform/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Always returns false, so a caller can return fail(...) in one step; error may be null.
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Declared ahead because zipError, above its definition, uses it.
QString zipReason(int code);

// The reason for the error the archive recorded in the last failed libzip call on it.
QString zipError(zip_t* archive) {
    return zipReason(zip_error_code_zip(zip_get_error(archive)));
}

struct ArchiveCloser {
    // zip_discard frees the archive without writing its changes, so an Archive dropped on an error
    // path writes nothing; writeZip releases it after a successful zip_close.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Lets each opened entry be closed however the read loop is left.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// What is wrong with an archive, by libzip's code, said the way the programs speak.
QString zipReason(int code) {
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("non è un archivio zip");
    case ZIP_ER_INCONS:
        return QStringLiteral("è incoerente o danneggiato");
    case ZIP_ER_EXISTS:
        return QStringLiteral("contiene più file con lo stesso nome");
    case ZIP_ER_CRC:
        return QStringLiteral("contiene un file che non corrisponde al suo codice di controllo");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("contiene dati compressi danneggiati");
    case ZIP_ER_EOF:
        return QStringLiteral("finisce prima del previsto");
    case ZIP_ER_NOENT:
        return QStringLiteral("non esiste");
    case ZIP_ER_OPEN:
        return QStringLiteral("non si può aprire");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return QStringLiteral("non si può leggere dal disco");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("è diviso in più parti");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("usa un metodo di compressione non supportato");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("è protetto da una password");
    case ZIP_ER_MEMORY:
        return QStringLiteral("è troppo grande per la memoria disponibile");
    case ZIP_ER_CANCELLED:
        return QStringLiteral("operazione annullata");
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
        return QStringLiteral("non si può scrivere sul disco");
    default:
        // An unlisted code keeps its number, e.g. 99 gives "non è leggibile (errore 99 della
        // libreria zip)".
        return QStringLiteral("non è leggibile (errore %1 della libreria zip)").arg(code);
    }
}

// Messages name an archive by `shownName`: its file name, or the name it will have (a download).
QString unreadable(const QString& shownName, int code) {
    // For example, anno.zip with ZIP_ER_NOZIP gives "L'archivio anno.zip non è un archivio zip".
    return QStringLiteral("L'archivio %1 %2").arg(shownName, zipReason(code));
}

// A name as a message shows it: a very long one is cut.
QString shown(const QString& name) {
    // A name of 100 characters becomes its first 77 plus "...", 80 in all; a name of 80 or fewer
    // stays whole.
    return name.size() > 80 ? name.left(77) + QStringLiteral("...") : name;
}

QString megabytes(qint64 bytes) {
    // Binary megabytes with one decimal and the Italian comma: 1572864 bytes show as "1,5 MB".
    return QLocale(QLocale::Italian).toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) +
           QStringLiteral(" MB");
}

Archive openForReading(const QString& zipFile, const QString& shownName, QString* error) {
    int code = 0;
    // ZIP_CHECKCONS has libzip check the archive's structure on opening; on failure, code holds
    // the reason.
    zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        fail(error, unreadable(shownName, code));
    // A null archive comes back wrapped too, with *error set, so the caller must test it.
    return Archive(archive);
}

// The names of an archive, each checked; false on the first unsafe one.
bool readNames(zip_t* archive, const QString& shownName, QStringList* names, QString* error) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    names->reserve(int(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        // ZIP_FL_ENC_GUESS returns names as UTF-8, converting those that libzip takes to be in the
        // legacy code page.
        const char* raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            return fail(error, unreadable(shownName, zip_error_code_zip(zip_get_error(archive))));
        const QString name = QString::fromUtf8(raw);
        // One unsafe name refuses the whole archive before any entry is read.
        if (!isSafeEntryName(name))
            return fail(
                error,
                QStringLiteral("L'archivio %1 contiene un nome non ammesso: %2").arg(shownName, shown(name)));
        names->append(name);
    }
    return true;
}

// Reads every entry of an archive through, checking its size and checksum, and hands its bytes to
// `sink` (which may write them; false stops with *error set). Folders are handed over with no bytes.
using EntrySink = std::function<bool(int index, const QString& name, const char* data, qint64 size)>;
bool readEntries(zip_t* archive, const QString& archiveName, const QStringList& names,
                 const QList<qint64>& sizes, qint64 total, const EntrySink& sink, QString* error,
                 const ByteProgress& progress) {
    // A single 1 MiB buffer is reused for every entry.
    constexpr qint64 kChunk = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    qint64 done = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        // A folder entry is handed to the sink once, with no data, and is never opened.
        if (name.endsWith(u'/')) {
            if (sink && !sink(i, name, nullptr, 0))
                return false;
            continue;
        }
        // Opened by index, so names[i], sizes[i] and entry i must come in the archive's order, as
        // readDirectory builds them.
        std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(archive, zip_uint64_t(i), 0));
        if (!in)
            return fail(error, QStringLiteral("L'archivio %1 non permette di leggere %2: %3")
                                   .arg(archiveName, shown(name),
                                        zipReason(zip_error_code_zip(zip_get_error(archive)))));
        qint64 read = 0;
        // Makes an empty entry reach the sink once with n = 0, so that extraction still creates
        // the file: first read 0, sink called, first cleared, then break. Later, a 0 only ends the
        // entry.
        bool first = true;
        for (;;) {
            // The last read of an entry checks its checksum and fails on a damaged one.
            const zip_int64_t n = zip_fread(in.get(), buffer.get(), zip_uint64_t(kChunk));
            if (n < 0)
                return fail(error, QStringLiteral("L'archivio %1 è danneggiato (%2): %3")
                                       .arg(archiveName, shown(name),
                                            zipReason(zip_error_code_zip(zip_file_get_error(in.get())))));
            if (n == 0 && !first)
                break;
            if (sink && !sink(i, name, buffer.get(), n))
                return false;
            first = false;
            if (n == 0)
                break;
            read += n;
            done += n;
            // Reports the bytes read across all entries against the directory's total; a false
            // return cancels.
            if (progress && !progress(done, total))
                return fail(error, QStringLiteral("Operazione annullata"));
        }
        // Catches data that ends before or after the size the directory gives, e.g. 500 bytes read
        // for a declared 1000.
        if (read != sizes[i])
            return fail(error, QStringLiteral("L'archivio %1 è danneggiato (%2): %3")
                                   .arg(archiveName, shown(name), zipReason(ZIP_ER_INCONS)));
    }
    return true;
}

// The names and sizes of an archive's entries, each name checked.
bool readDirectory(zip_t* archive, const QString& shownName, QStringList* names, QList<qint64>* sizes,
                   qint64* total, QString* error) {
    if (!readNames(archive, shownName, names, error))
        return false;
    *total = 0;
    for (int i = 0; i < names->size(); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose size is unknown is treated as unreadable, since readEntries needs that
        // size to check the read.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return fail(error, unreadable(shownName, zip_error_code_zip(zip_get_error(archive))));
        sizes->append(qint64(st.size));
        *total += qint64(st.size);
    }
    return true;
}

// What the callbacks of zip_close share with the caller.
struct WriteState {
    // Points to writeZip's ByteProgress, which lives until zip_close returns.
    const ByteProgress* progress = nullptr;
    qint64 total = 0;
    bool cancelled = false;
};

// libzip reports a fraction of the work done, scaled here to bytes: 0.25 of 8000 reports 2000.
// Once the callback has returned false, cancelled stays set and the callback is not asked again.
void onWriteProgress(zip_t*, double fraction, void* state) {
    auto* s = static_cast<WriteState*>(state);
    if (*s->progress && !s->cancelled)
        s->cancelled = !(*s->progress)(qint64(fraction * double(s->total)), s->total);
}

// A nonzero return makes libzip stop zip_close, which then fails, and writeZip reports the cancel.
int onWriteCancel(zip_t*, void* state) {
    return static_cast<WriteState*>(state)->cancelled ? 1 : 0;
}

} // namespace

QList<ZipEntry> folderEntries(const QString& folder, const std::function<bool(const QString&)>& include) {
    QList<ZipEntry> entries;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue; // a year holds plain files; a link could lead out of it
        // Paths are relative with '/' separators: folder/a/b.txt gives a/b.txt, and the folder
        // folder/a gives a/.
        QString name = root.relativeFilePath(path);
        if (info.isDir())
            name += u'/';
        if (include && !include(name))
            continue;
        // A folder gets an empty source, which writeZip takes as a folder entry.
        entries.append({name, info.isDir() ? QString() : path});
    }
    // A name sorts after its own prefix, so "a/" comes before "a/b.txt".
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    return entries;
}

bool writeZip(const QString& zipFile, const QList<ZipEntry>& entries, QString* error,
              const ByteProgress& progress) {
    if (entries.isEmpty())
        return fail(error, QStringLiteral("Non c'è nulla da salvare in %1").arg(zipFile));
    // Built under a name of our own beside the archive (libzip adds its own temporary file beside that)
    // and renamed into place once whole.
    const QString building = ownTempPath(zipFile);
    int code = 0;
    // ZIP_EXCL makes the open fail when a file of the building name already exists, rather than
    // adding to it.
    Archive archive(zip_open(QFile::encodeName(building).constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!archive)
        return fail(error, QStringLiteral("Impossibile scrivere %1: %2").arg(zipFile, zipReason(code)));
    WriteState state{&progress, 0, false};
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        if (entry.source.isEmpty()) {
            if (zip_dir_add(archive.get(), name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return fail(
                    error,
                    QStringLiteral("Impossibile aggiungere %1: %2").arg(entry.name, zipError(archive.get())));
            continue;
        }
        const QFileInfo info(entry.source);
        // A source that is missing now fails the whole write, and the discarded Archive writes
        // nothing.
        if (!info.isFile())
            return fail(error, QStringLiteral("File mancante: %1").arg(entry.source));
        // Only file sizes count towards the total that progress reports.
        state.total += info.size();
        zip_source_t* source =
            zip_source_file(archive.get(), QFile::encodeName(entry.source).constData(), 0, -1);
        if (!source)
            return fail(
                error,
                QStringLiteral("Impossibile leggere %1: %2").arg(entry.source, zipError(archive.get())));
        const zip_int64_t index =
            zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The source is freed here only because the add failed; once added, the archive owns
            // it.
            zip_source_free(source);
            return fail(
                error,
                QStringLiteral("Impossibile aggiungere %1: %2").arg(entry.name, zipError(archive.get())));
        }
        // Level 6, as the zip tools use by default: libzip's own default (9) costs far more for little.
        zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    }
    if (progress) {
        // Asks for a report at every 0.2 % of progress.
        zip_register_progress_callback_with_state(archive.get(), 0.002, onWriteProgress, nullptr, &state);
        zip_register_cancel_callback_with_state(archive.get(), onWriteCancel, nullptr, &state);
    }
    // The reading, compressing and writing all happen here; on failure the archive is not
    // released, so ArchiveCloser discards it.
    if (zip_close(archive.get()) != 0) {
        const QString reason =
            state.cancelled ? QStringLiteral("operazione annullata") : zipError(archive.get());
        return fail(error, QStringLiteral("Impossibile scrivere %1: %2").arg(zipFile, reason));
    }
    archive.release(); // zip_close freed it
    // rename() replaces the archive there before in one step.
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(zipFile).constData()) != 0) {
        // errno is saved before QFile::remove can change it.
        const int why = errno;
        QFile::remove(building);
        return fail(error, QStringLiteral("Impossibile scrivere %1: %2").arg(zipFile, systemReason(why)));
    }
    // The final report, at 100 %.
    if (progress)
        progress(state.total, state.total);
    return true;
}

bool isSafeEntryName(const QString& name) {
    // An empty name or an absolute path is refused.
    if (name.isEmpty() || name.startsWith(u'/'))
        return false;
    for (const QChar c : name)
        if (c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return false;
    QStringView path(name);
    // A trailing '/' marks a folder and is chopped, so "a/b/" is checked as the steps a and b,
    // while "a//b" still has an empty step and fails.
    if (path.endsWith(u'/'))
        path.chop(1);
    // Lengths are counted in UTF-8 bytes: 128 copies of 'è' make 256 bytes and fail, though they
    // are 128 characters.
    for (const QStringView step : path.split(u'/'))
        // 255 bytes is the longest name a Linux file system takes.
        if (step.isEmpty() || step == u"." || step == u".." || step.toUtf8().size() > 255)
            return false;
    return true;
}

bool listZip(const QString& zipFile, QStringList* names, QString* error, const QString& shownName) {
    const QString archiveName = shownName.isEmpty() ? QFileInfo(zipFile).fileName() : shownName;
    const Archive archive = openForReading(zipFile, archiveName, error);
    if (!archive)
        return false;
    // Cleared only after the archive has opened, so a failed open leaves *names as it was.
    names->clear();
    return readNames(archive.get(), archiveName, names, error);
}

bool verifyZip(const QString& zipFile, const QString& shownName, QString* error,
               const ByteProgress& progress) {
    const Archive archive = openForReading(zipFile, shownName, error);
    if (!archive)
        return false;
    QStringList names;
    QList<qint64> sizes;
    qint64 total = 0;
    return readDirectory(archive.get(), shownName, &names, &sizes, &total, error) &&
           readEntries(archive.get(), shownName, names, sizes, total, {}, error, progress);
}

bool extractZip(const QString& zipFile, const QString& targetFolder, QString* error,
                const ByteProgress& progress, const QString& shownName) {
    const QString archiveName = shownName.isEmpty() ? QFileInfo(zipFile).fileName() : shownName;
    const Archive archive = openForReading(zipFile, archiveName, error);
    if (!archive)
        return false;
    QStringList names;
    QList<qint64> sizes;
    qint64 total = 0;
    if (!readDirectory(archive.get(), archiveName, &names, &sizes, &total, error))
        return false;
    // mkpath also succeeds on a folder that already exists.
    if (!QDir().mkpath(targetFolder))
        return fail(
            error,
            QStringLiteral("L'archivio %1 non si può estrarre: %2").arg(archiveName, systemReason(errno)));
    // Refused before a byte is written: a full disk would stop it half-way.
    const qint64 free = QStorageInfo(targetFolder).bytesAvailable();
    // A negative free space means it is unknown, and the check is skipped.
    if (free >= 0 && total > free)
        return fail(error, QStringLiteral("Lo spazio sul disco non basta per l'archivio %1: estratto occupa "
                                          "%2, sul disco restano %3")
                               .arg(archiveName, megabytes(total), megabytes(free)));
    // A progress callback returning false at 0 cancels before anything is written.
    if (progress && !progress(0, total))
        return fail(error, QStringLiteral("Operazione annullata"));

    const QDir target(targetFolder);
    const auto cannotWrite = [&](const QString& name, int code) {
        return fail(error, QStringLiteral("Impossibile estrarre %1 dall'archivio %2: %3")
                               .arg(shown(name), archiveName, systemReason(code)));
    };
    // One QFile is shared by the sink calls; an entry's chunks come one after another, so a change
    // of path means the previous file is complete and is flushed and closed.
    QFile out;
    const EntrySink write = [&](int, const QString& name, const char* data, qint64 size) -> bool {
        const QString path = target.filePath(name);
        if (name.endsWith(u'/'))
            return QDir().mkpath(path) || cannotWrite(name, errno);
        if (out.fileName() != path) {
            if (out.isOpen() && !out.flush())
                return cannotWrite(QDir(targetFolder).relativeFilePath(out.fileName()), errno);
            out.close();
            if (!QDir().mkpath(QFileInfo(path).path()))
                return cannotWrite(name, errno);
            out.setFileName(path);
            // Cleared so that a failure which sets no errno reports 0, not a code left from
            // earlier.
            errno = 0;
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return cannotWrite(name, errno);
        }
        errno = 0;
        // A short write fails the extraction through cannotWrite, which always returns false.
        return out.write(data, size) == size || cannotWrite(name, errno);
    };
    if (!readEntries(archive.get(), archiveName, names, sizes, total, write, error, progress))
        return false;
    // The last file is flushed here, because no later entry comes to trigger the switch.
    if (out.isOpen() && !out.flush())
        return cannotWrite(QDir(targetFolder).relativeFilePath(out.fileName()), errno);
    if (progress)
        progress(total, total);
    return true;
}

} // namespace platform
