#include "platform/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

QString zipError(zip_t* archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

Archive openForReading(const QString& zipFile, QString* error) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        fail(error, QStringLiteral("L'archivio %1 non è leggibile: %2")
                        .arg(QFileInfo(zipFile).fileName(), QString::fromLocal8Bit(zip_error_strerror(&e))));
        zip_error_fini(&e);
    }
    return Archive(archive);
}

// The names of an archive, each checked; false on the first unsafe one.
bool readNames(zip_t* archive, const QString& zipFile, QStringList* names, QString* error) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    names->reserve(int(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            return fail(error, QStringLiteral("L'archivio %1 non è leggibile: %2")
                                   .arg(QFileInfo(zipFile).fileName(), zipError(archive)));
        const QString name = QString::fromUtf8(raw);
        if (!isSafeEntryName(name))
            return fail(error, QStringLiteral("L'archivio %1 contiene un nome non ammesso: %2")
                                   .arg(QFileInfo(zipFile).fileName(), name));
        names->append(name);
    }
    return true;
}

// What the callbacks of zip_close share with the caller.
struct WriteState {
    const ByteProgress* progress = nullptr;
    qint64 total = 0;
    bool cancelled = false;
};

void onWriteProgress(zip_t*, double fraction, void* state) {
    auto* s = static_cast<WriteState*>(state);
    if (*s->progress && !s->cancelled)
        s->cancelled = !(*s->progress)(qint64(fraction * double(s->total)), s->total);
}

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
        QString name = root.relativeFilePath(path);
        if (info.isDir())
            name += u'/';
        if (include && !include(name))
            continue;
        entries.append({name, info.isDir() ? QString() : path});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    return entries;
}

bool writeZip(const QString& zipFile, const QList<ZipEntry>& entries, QString* error,
              const ByteProgress& progress) {
    if (entries.isEmpty())
        return fail(error, QStringLiteral("Non c'è nulla da salvare in %1").arg(zipFile));
    int code = 0;
    Archive archive(zip_open(QFile::encodeName(zipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return fail(error, QStringLiteral("Impossibile scrivere %1: %2").arg(zipFile, reason));
    }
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
        if (!info.isFile())
            return fail(error, QStringLiteral("File mancante: %1").arg(entry.source));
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
            zip_source_free(source);
            return fail(
                error,
                QStringLiteral("Impossibile aggiungere %1: %2").arg(entry.name, zipError(archive.get())));
        }
        // Level 6, as the zip tools use by default: libzip's own default (9) costs far more for little.
        zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    }
    if (progress) {
        zip_register_progress_callback_with_state(archive.get(), 0.002, onWriteProgress, nullptr, &state);
        zip_register_cancel_callback_with_state(archive.get(), onWriteCancel, nullptr, &state);
    }
    if (zip_close(archive.get()) != 0) {
        const QString reason =
            state.cancelled ? QStringLiteral("operazione annullata") : zipError(archive.get());
        return fail(error, QStringLiteral("Impossibile scrivere %1: %2").arg(zipFile, reason));
    }
    archive.release(); // zip_close freed it
    if (progress)
        progress(state.total, state.total);
    return true;
}

bool isSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'/'))
        return false;
    for (const QChar c : name)
        if (c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return false;
    QStringView path(name);
    if (path.endsWith(u'/'))
        path.chop(1);
    for (const QStringView step : path.split(u'/'))
        if (step.isEmpty() || step == u"." || step == u"..")
            return false;
    return true;
}

bool listZip(const QString& zipFile, QStringList* names, QString* error) {
    const Archive archive = openForReading(zipFile, error);
    if (!archive)
        return false;
    names->clear();
    return readNames(archive.get(), zipFile, names, error);
}

bool extractZip(const QString& zipFile, const QString& targetFolder, QString* error,
                const ByteProgress& progress) {
    const Archive archive = openForReading(zipFile, error);
    if (!archive)
        return false;
    QStringList names;
    if (!readNames(archive.get(), zipFile, &names, error))
        return false;
    qint64 total = 0;
    QList<qint64> sizes;
    for (int i = 0; i < names.size(); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return fail(error, QStringLiteral("L'archivio %1 non è leggibile: %2")
                                   .arg(QFileInfo(zipFile).fileName(), zipError(archive.get())));
        sizes.append(qint64(st.size));
        total += qint64(st.size);
    }
    const QDir target(targetFolder);
    if (!QDir().mkpath(targetFolder))
        return fail(error, QStringLiteral("Impossibile creare la cartella %1").arg(targetFolder));
    if (progress && !progress(0, total))
        return fail(error, QStringLiteral("Operazione annullata"));

    constexpr qint64 kChunk = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    qint64 done = 0;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const QString path = target.filePath(name);
        if (name.endsWith(u'/')) {
            if (!QDir().mkpath(path))
                return fail(error, QStringLiteral("Impossibile creare la cartella %1").arg(path));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).path()))
            return fail(error,
                        QStringLiteral("Impossibile creare la cartella %1").arg(QFileInfo(path).path()));
        std::unique_ptr<zip_file_t, FileCloser> in(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!in)
            return fail(error, QStringLiteral("Impossibile leggere %1 dall'archivio: %2")
                                   .arg(name, zipError(archive.get())));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(error, QStringLiteral("Impossibile scrivere %1: %2").arg(path, out.errorString()));
        qint64 written = 0;
        for (;;) {
            // The last read of an entry checks its checksum and fails on a damaged one.
            const zip_int64_t n = zip_fread(in.get(), buffer.get(), zip_uint64_t(kChunk));
            if (n < 0)
                return fail(error, QStringLiteral("L'archivio %1 è danneggiato (%2): %3")
                                       .arg(QFileInfo(zipFile).fileName(), name,
                                            QString::fromLocal8Bit(zip_file_strerror(in.get()))));
            if (n == 0)
                break;
            if (out.write(buffer.get(), n) != n)
                return fail(error,
                            QStringLiteral("Impossibile scrivere %1: %2").arg(path, out.errorString()));
            written += n;
            done += n;
            if (progress && !progress(done, total))
                return fail(error, QStringLiteral("Operazione annullata"));
        }
        if (written != sizes[i])
            return fail(
                error,
                QStringLiteral("L'archivio %1 è danneggiato (%2)").arg(QFileInfo(zipFile).fileName(), name));
        if (!out.flush())
            return fail(error, QStringLiteral("Impossibile scrivere %1: %2").arg(path, out.errorString()));
    }
    if (progress)
        progress(total, total);
    return true;
}

} // namespace platform
