#pragma once

#include "platform/byteprogress.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// Transfers over the network (libcurl): the FTP upload of backups and the HTTP download of the server's
// files and list pages. Each call is one connection, blocks until it ends and may run on a worker thread.
// Success means a clean transfer: every byte moved and the server's final answer positive.

struct NetworkTimeouts {
    int connectSeconds = 15; // to reach the server and log in
    int stallSeconds = 30;   // without a byte moving, the transfer is given up
};

struct FtpAccount {
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
};

// Stores localFile on the server under remotePath ("/folder/file", from the account's root): passive
// mode, binary. The file is sent under a temporary name beside remotePath and renamed to it only once
// whole, so a failed or cancelled upload never leaves a partial file under the real name (the temporary
// one is removed too when the server still answers).
[[nodiscard]] bool ftpUpload(const FtpAccount& account, const QString& localFile, const QString& remotePath,
                             QString* error, const ByteProgress& progress = {},
                             const NetworkTimeouts& timeouts = {});

// Checks a downloaded file before it takes its place (`file` is the temporary file); false with *error
// when it is not whole. A transfer cannot always tell: a server that closes early without saying the
// length has sent a clean, short file.
using DownloadCheck = std::function<bool(const QString& file, QString* error)>;

// Downloads an http(s) address into localFile: written to a file beside it under a name carrying the
// programs' own mark (ownTempPath), checked by `check` when given, and renamed into place only after a clean
// transfer and a passed check, so a failure (an error status such as 404 included), a cancel or a file
// that fails the check leaves no file and the previous one, if any, unchanged. Redirections are followed.
// The file is made as the programs make every file (0666 less the user's mask).
[[nodiscard]] bool httpDownload(const QUrl& address, const QString& localFile, QString* error,
                                const ByteProgress& progress = {}, const NetworkTimeouts& timeouts = {},
                                const DownloadCheck& check = {});

// Downloads an http(s) address into memory (a list page).
[[nodiscard]] bool httpGet(const QUrl& address, QByteArray* body, QString* error,
                           const ByteProgress& progress = {}, const NetworkTimeouts& timeouts = {});

} // namespace platform
