/*
 * Runs blocking libcurl transfers: an FTP upload that writes under a ".part" name and renames on
 * success, and HTTP(S) fetches into a file or into memory. Each public call builds one Transfer,
 * whose progress pointer and data sink the C callbacks reach through libcurl's void* data.
 * makeEasy applies the shared timeouts and progress hook, and describe turns libcurl codes into
 * Italian messages. A failed upload may open a second, short connection to delete the partial
 * file. A download's temporary file is removed on every path except success.
 */
#include "platform/network.h"

#include "platform/folders.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <curl/curl.h>

#include <cstdio>

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Sets *error only when a pointer is given, and always returns false so callers can write "return
// fail(...)".
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

void initialiseOnce() {
    static std::once_flag once;
    // Runs global libcurl setup once per process, even when the first transfers start on several
    // threads at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;

struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using List = std::unique_ptr<curl_slist, ListCleanup>;

// What the callbacks of one transfer share with it.
struct Transfer {
    // Points at the caller's callback, which must outlive the transfer. An empty ByteProgress
    // means no reporting.
    const ByteProgress* progress = nullptr;
    bool upload = false;
    // Set by onProgress when the user stops the transfer, so describe reports a cancel whatever
    // code libcurl returns.
    bool cancelled = false;
    std::function<bool(const char*, size_t)> sink; // downloads: false stops the transfer
};

int onProgress(void* data, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* t = static_cast<Transfer*>(data);
    if (!t->progress || !*t->progress)
        return 0;
    // Reports only the direction that moves data. Totals may be zero while the size is still
    // unknown.
    const bool go = t->upload ? (*t->progress)(qint64(ulNow), qint64(ulTotal))
                              : (*t->progress)(qint64(dlNow), qint64(dlTotal));
    if (!go)
        t->cancelled = true;
    // A nonzero return makes libcurl abort the transfer with CURLE_ABORTED_BY_CALLBACK.
    return go ? 0 : 1;
}

size_t onData(char* data, size_t size, size_t count, void* state) {
    auto* t = static_cast<Transfer*>(state);
    const size_t bytes = size * count;
    // Returning 0 instead of the byte count makes libcurl stop the transfer with a write error.
    return t->sink(data, bytes) ? bytes : 0;
}

Easy makeEasy(Transfer& transfer, const NetworkTimeouts& timeouts) {
    initialiseOnce();
    Easy curl(curl_easy_init());
    if (!curl)
        return curl;
    CURL* c = curl.get();
    // Without this, libcurl may use signals for DNS timeouts, which cannot work from a worker
    // thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // may run on a worker thread
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeouts.connectSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts.stallSeconds));
    // With a limit of 1 byte per second over stallSeconds, a transfer that moves nothing for that
    // long is aborted.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(timeouts.stallSeconds));
    // Progress callbacks run only when NOPROGRESS is off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    return curl;
}

// What went wrong, said the way the programs speak (libcurl's own words are English).
QString describe(CURLcode code, const Transfer& transfer, CURL* curl = nullptr) {
    // A cancel is checked first, because a cancelled transfer can surface as other codes.
    if (transfer.cancelled || code == CURLE_ABORTED_BY_CALLBACK)
        return QStringLiteral("operazione annullata");
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("il server non è stato trovato");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("il server non risponde");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("il server non ha risposto in tempo");
    case CURLE_HTTP_RETURNED_ERROR: {
        long status = 0;
        if (curl)
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // With FAILONERROR the HTTP status is only reachable through the handle, so without one
        // the status stays 0.
        return status == 404 ? QStringLiteral("il file non è sul server (errore 404)")
                             : QStringLiteral("il server ha risposto con l'errore %1").arg(status);
    }
    case CURLE_PARTIAL_FILE:
        return QStringLiteral("il trasferimento si è interrotto prima della fine");
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("la connessione si è interrotta");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("accesso rifiutato: nome utente o password errati");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("il server ha negato l'accesso");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("il server non ha accettato il file");
    case CURLE_WRITE_ERROR:
        return QStringLiteral("impossibile scrivere il file sul disco");
    case CURLE_READ_ERROR:
        return QStringLiteral("impossibile leggere il file dal disco");
    case CURLE_TOO_MANY_REDIRECTS:
        return QStringLiteral("il server rimanda ad altri indirizzi senza fine");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("la connessione sicura non è riuscita");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("l'indirizzo non è valido");
    default:
        return QStringLiteral("errore di rete %1").arg(int(code));
    }
}

// The FTP address of a path from the account's root: "%2F" keeps the path absolute.
QByteArray ftpAddress(const FtpAccount& account, const QString& path) {
    // For host "h" and path "/a/b c", the leading slashes are stripped and the rest is encoded
    // except '/', so "a/b%20c" is appended after "/%2F".
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(account.host);
    url.setPort(account.port);
    QByteArray address = url.toEncoded();
    QString relative = path;
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    address += "/%2F" + QUrl::toPercentEncoding(relative, "/");
    return address;
}

// The caller keeps the byte arrays alive for as long as the handle is used.
void setLogin(CURL* c, const FtpAccount& account, QByteArray* user, QByteArray* password) {
    *user = account.user.toUtf8();
    *password = account.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, user->constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password->constData());
}

// Removes what a broken upload left on the server; its own failure is of no consequence.
void removeRemote(const FtpAccount& account, const QString& remotePath, const NetworkTimeouts& timeouts) {
    Transfer transfer;
    NetworkTimeouts quick = timeouts;
    // Caps both timeouts at 5 seconds so cleanup after a failure does not stall the caller for
    // long.
    quick.connectSeconds = std::min(quick.connectSeconds, 5);
    quick.stallSeconds = std::min(quick.stallSeconds, 5);
    Easy curl = makeEasy(transfer, quick);
    if (!curl)
        return;
    CURL* c = curl.get();
    QByteArray user, password;
    setLogin(c, account, &user, &password);
    const QByteArray address = ftpAddress(account, QString());
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    // NOBODY transfers nothing. The connection only logs in and runs the quoted command against
    // the account's root.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    const QByteArray dele = "*DELE " + remotePath.toUtf8(); // '*': a failure does not matter
    List commands(curl_slist_append(nullptr, dele.constData()));
    curl_easy_setopt(c, CURLOPT_QUOTE, commands.get());
    curl_easy_perform(c);
}

bool httpTransfer(const QUrl& address, Transfer& transfer, QString* error, const NetworkTimeouts& timeouts) {
    const QString scheme = address.scheme().toLower();
    // Rejects every other scheme before a handle is made.
    if (!address.isValid() || (scheme != u"http" && scheme != u"https"))
        return fail(error, QStringLiteral("Indirizzo non valido: %1").arg(address.toString()));
    Easy curl = makeEasy(transfer, timeouts);
    if (!curl)
        return fail(error, QStringLiteral("Rete non disponibile"));
    CURL* c = curl.get();
    const QByteArray url = address.toEncoded();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Limits both the first request and any redirect target to http and https, with at most five
    // hops.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L); // 404 and the like are failures, not pages
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK)
        return fail(error, QStringLiteral("Download di %1 non riuscito: %2")
                               .arg(address.toString(QUrl::RemoveUserInfo), describe(code, transfer, c)));
    return true;
}

} // namespace

bool ftpUpload(const FtpAccount& account, const QString& localFile, const QString& remotePath, QString* error,
               const ByteProgress& progress, const NetworkTimeouts& timeouts) {
    if (account.host.isEmpty())
        return fail(error, QStringLiteral("Il server FTP non è indicato nelle impostazioni"));
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Impossibile leggere %1: %2").arg(localFile, file.errorString()));
    // Taken before the transfer so the byte count sent can be compared against it afterwards.
    const qint64 size = file.size();

    Transfer transfer;
    transfer.progress = &progress;
    transfer.upload = true;
    Easy curl = makeEasy(transfer, timeouts);
    if (!curl)
        return fail(error, QStringLiteral("Rete non disponibile"));
    CURL* c = curl.get();
    QByteArray user, password;
    setLogin(c, account, &user, &password);
    const QString partial = remotePath + QStringLiteral(".part");
    const QByteArray address = ftpAddress(account, partial);
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L); // binary
    // NOCWD sends the whole path in one command instead of changing into each folder.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    curl_easy_setopt(
        c, CURLOPT_READFUNCTION, +[](char* buffer, size_t size, size_t count, void* state) -> size_t {
            auto* f = static_cast<QFile*>(state);
            const qint64 n = f->read(buffer, qint64(size * count));
            // A read error aborts the transfer instead of sending a short file as if it were
            // complete.
            return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
        });
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    // Renamed only once the server has taken the whole file.
    const QByteArray from = "RNFR " + partial.toUtf8();
    const QByteArray to = "RNTO " + remotePath.toUtf8();
    List rename(curl_slist_append(nullptr, from.constData()));
    curl_slist_append(rename.get(), to.constData());
    // POSTQUOTE commands run only after the upload itself succeeded, so the rename never follows a
    // failed transfer.
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, rename.get());

    const CURLcode code = curl_easy_perform(c);
    curl_off_t sent = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
    // A clean code alone is not enough: fewer bytes sent than the file holds also counts as
    // failure.
    if (code == CURLE_OK && qint64(sent) == size)
        return true;
    const QString reason =
        code == CURLE_OK ? QStringLiteral("trasferimento incompleto") : describe(code, transfer, c);
    // Frees the first connection before removeRemote opens its own.
    curl.reset();
    // Past the login the server may hold part of the file.
    if (code != CURLE_COULDNT_RESOLVE_HOST && code != CURLE_COULDNT_CONNECT && code != CURLE_LOGIN_DENIED)
        removeRemote(account, partial, timeouts);
    return fail(error,
                QStringLiteral("Invio di %1 non riuscito: %2").arg(QFileInfo(localFile).fileName(), reason));
}

bool httpDownload(const QUrl& address, const QString& localFile, QString* error, const ByteProgress& progress,
                  const NetworkTimeouts& timeouts, const DownloadCheck& check) {
    // Beside the file, so it can be renamed into place, under a name of our own. Made as every file the
    // program writes (0666 less the user's mask), so a download is readable as a backup of the program is.
    QFile file;
    // Tries up to 20 names. NewOnly refuses an existing name, so a file already there is never
    // truncated.
    for (int attempt = 0; attempt < 20 && !file.isOpen(); ++attempt) {
        file.setFileName(ownTempPath(localFile));
        (void)file.open(QIODevice::WriteOnly | QIODevice::NewOnly); // a name taken meanwhile: another try
    }
    if (!file.isOpen())
        return fail(error, QStringLiteral("Impossibile scrivere %1: %2").arg(localFile, file.errorString()));
    // Removed on every road but success.
    struct Remove {
        // Declared after the QFile, so this guard is destroyed first and removes the file while
        // the QFile still exists.
        QFile& file;
        bool keep = false;
        ~Remove() {
            if (!keep)
                file.remove();
        }
    } remove{file};
    Transfer transfer;
    transfer.progress = &progress;
    transfer.sink = [&file](const char* data, size_t bytes) {
        // A short write stops the transfer through onData.
        return file.write(data, qint64(bytes)) == qint64(bytes);
    };
    if (!httpTransfer(address, transfer, error, timeouts))
        return false;
    // Flushes before closing, so a write error from buffered data is reported instead of lost.
    if (!file.flush())
        return fail(error, QStringLiteral("Impossibile scrivere %1: %2").arg(localFile, file.errorString()));
    file.close();
    // The check sees the closed temporary file, and a refusal leaves the guard to delete it.
    if (check && !check(file.fileName(), error))
        return false;
    // rename() replaces the file there before in one step.
    if (std::rename(QFile::encodeName(file.fileName()).constData(),
                    QFile::encodeName(localFile).constData()) != 0)
        return fail(error, QStringLiteral("Impossibile scrivere %1").arg(localFile));
    // Kept only after the rename, when the temporary name no longer exists.
    remove.keep = true;
    return true;
}

bool httpGet(const QUrl& address, QByteArray* body, QString* error, const ByteProgress& progress,
             const NetworkTimeouts& timeouts) {
    body->clear();
    Transfer transfer;
    transfer.progress = &progress;
    transfer.sink = [body](const char* data, size_t bytes) {
        body->append(data, qsizetype(bytes));
        return true;
    };
    if (!httpTransfer(address, transfer, error, timeouts)) {
        // Cleared again so a failure never returns a partial body.
        body->clear();
        return false;
    }
    return true;
}

} // namespace platform
