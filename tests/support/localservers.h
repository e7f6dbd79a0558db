#pragma once

#include <QProcess>
#include <QString>
#include <QUrl>
#include <memory>

// Servers that a test starts on 127.0.0.1 and stops when the object goes: Python's HTTP server on a folder
// and an FTP server (pyftpdlib) with one account. Each takes a free port; the constructor returns once
// the server answers, or with error() set when it could not start.
class LocalServer {
public:
    virtual ~LocalServer();
    bool ok() const { return m_port != 0; }
    const QString& error() const { return m_error; }
    quint16 port() const { return m_port; }

    // A port on 127.0.0.1 that nothing listens on.
    static quint16 closedPort();

protected:
    void start(const QStringList& arguments);

private:
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    QString m_error;
};

// A request whose query holds the word "tronca" ("file.zip?tronca") gets half of the file, without a length,
// then the connection closes.
class HttpTestServer : public LocalServer {
public:
    explicit HttpTestServer(const QString& folder);
    // http://127.0.0.1:<port>/<path>
    QUrl url(const QString& path = QString()) const;
};

class FtpTestServer : public LocalServer {
public:
    // The account's root is `folder`: a file stored as "/a/b.zip" lands in folder/a/b.zip.
    FtpTestServer(const QString& folder, const QString& user, const QString& password);
};
