/*
 * Starts a Python script as a child process for each test server and reads the port it prints, so
 * a test can reach the server on 127.0.0.1. The subclasses' constructors pass their script with -c
 * and its arguments to start(), which sets either the port or an error text. The destructor kills
 * the process. Both scripts bind port 0, letting the system pick a free port, and print "port N"
 * with a flush so the parent sees it at once.
 */
#include "support/localservers.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>

namespace {

// The system's interpreter carries the Debian packages (pyftpdlib); one earlier in PATH may not.
QString python() {
    // When /usr/bin/python3 is missing, the bare name is looked up through PATH by QProcess.
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                 : QStringLiteral("python3");
}

// Run with -c, so sys.argv[1], [2] and [3] are the folder, user and password that FtpTestServer
// appends after the script; the folder becomes the account's home.
const char* const kFtpServer = R"(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm="elradfmwMT")
FTPHandler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print("port %d" % server.address[1], flush=True)
server.serve_forever()
)";

// Python's own file server, quiet, so no log fills the pipe while a test runs. A request whose query holds
// the word "tronca" gets the first half of the file, with no length, and the connection closes: a server
// that stops early, which the client cannot tell from a whole answer.
const char* const kHttpServer = R"(
import functools, http.server, sys, urllib.parse
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        if "tronca" not in urllib.parse.urlsplit(self.path).query.split("&"):
            return super().do_GET()
        with open(self.translate_path(self.path), "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()
        self.wfile.write(data[: len(data) // 2])
        self.close_connection = True
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=sys.argv[1]))
print("port %d" % server.server_address[1], flush=True)
server.serve_forever()
)";

} // namespace

// kill rather than terminate, since serve_forever never returns by itself; the wait reaps the
// child before the QProcess goes. m_process is null only when start() was never called.
LocalServer::~LocalServer() {
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

// Listening on port 0 makes the system hand out a free port, which is closed again before
// returning, so nothing listens there; serverPort() is 0 if the listen failed.
quint16 LocalServer::closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalServer::start(const QStringList& arguments) {
    m_process = std::make_unique<QProcess>();
    // Merging the channels makes the "port" line and any Python traceback both arrive through
    // readAll(), so the error text quotes whatever the script printed.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(python(), arguments);
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(python(), m_process->errorString());
        return;
    }
    // The loop waits up to 15 seconds in 500 ms slices and stops early when no data came and the
    // process is no longer running, as when the script fails at import. Output is accumulated
    // because the line may come over several reads.
    static const QRegularExpression portLine(QStringLiteral("port (\\d+)"));
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        if (!m_process->waitForReadyRead(500) && m_process->state() != QProcess::Running)
            break;
        output += m_process->readAll();
        const auto match = portLine.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            // m_port stays 0 on every failure path, which is what ok() tests.
            m_port = quint16(match.captured(1).toUInt());
            return;
        }
    }
    m_error = QStringLiteral("the server did not start: %1").arg(QString::fromUtf8(output));
}

HttpTestServer::HttpTestServer(const QString& folder) {
    // -u keeps Python's output unbuffered; with -c the folder arrives as sys.argv[1].
    start({QStringLiteral("-u"), QStringLiteral("-c"), QString::fromLatin1(kHttpServer), folder});
}

QUrl HttpTestServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port()).arg(path));
}

FtpTestServer::FtpTestServer(const QString& folder, const QString& user, const QString& password) {
    start({QStringLiteral("-u"), QStringLiteral("-c"), QString::fromLatin1(kFtpServer), folder, user,
           password});
}
