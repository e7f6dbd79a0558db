/*
 * Keeps one running process per key. claim() takes a QLockFile without waiting. The holder clears
 * a leftover socket of that name and listens on a local server open only to the same user. A
 * process that finds the lock taken connects repeatedly for up to three seconds, sends one "show"
 * line and keeps the one-line answer as reply(). The running copy answers each such line with the
 * text from its show handler, then disconnects.
 */
#include "platform/singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <unistd.h>

namespace platform {

namespace {
// The request is compared whole, newline included.
const QByteArray kShow = QByteArrayLiteral("show\n");
constexpr int kAskForMs = 3000; // the running copy may still be between its lock and its listen
} // namespace

// The lock file lies in the temp folder, named after the key.
SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_key(key), m_lock(QDir::tempPath() + u'/' + key + QStringLiteral(".lock")) {}

SingleInstance::~SingleInstance() {
    if (m_server)
        m_server->close();
}

// Uses the canonical path when the folder exists, otherwise the cleaned absolute path. It takes 16
// hex digits of its SHA-1 and adds the lower-cased program name and user id, e.g. "report-1000-"
// followed by the digits.
QString SingleInstance::keyFor(const QString& program, const QString& folder) {
    // The folder is hashed: socket names have a short length limit and must not contain separators.
    const QString canonical = QFileInfo(folder).canonicalFilePath().isEmpty()
                                  ? QDir::cleanPath(QDir(folder).absolutePath())
                                  : QFileInfo(folder).canonicalFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return program.toLower() + u'-' + QString::number(::getuid()) + u'-' + QString::fromLatin1(hash);
}

bool SingleInstance::claim() {
    m_lock.setStaleLockTime(0); // only a dead owner makes the lock stale, never its age
    if (!m_lock.tryLock(0)) {
        askRunningCopy();
        return false;
    }
    // We hold the lock, so a socket file left behind belongs to a copy that is gone.
    QLocalServer::removeServer(m_key);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    // A failed listen is only logged: this process still counts as the running copy, though later
    // copies cannot reach it.
    if (!m_server->listen(m_key))
        qWarning("single copy: cannot listen on %s: %s", qPrintable(m_key), qPrintable(m_server->errorString()));
    return true;
}

void SingleInstance::onConnection() {
    // Each socket deletes itself once disconnected.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Waits until a whole line has arrived. A line other than the request is closed
            // without an answer.
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine();
            if (request != kShow) {
                socket->disconnectFromServer();
                return;
            }
            // With no handler set, the answer is an empty line.
            const QString answer = m_handler ? m_handler() : QString();
            socket->write(answer.toUtf8() + '\n');
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

// Retries the connection every 50 ms, waiting up to 500 ms each time, until kAskForMs runs out. It
// then reads until a newline or the deadline. It is true only for a whole answer line; m_reply
// keeps a partial one trimmed, and is untouched when no connection was made.
bool SingleInstance::askRunningCopy() {
    QDeadlineTimer deadline(kAskForMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_key);
        if (!socket.waitForConnected(int(qMin<qint64>(500, deadline.remainingTime())))) {
            QThread::msleep(50);
            continue;
        }
        socket.write(kShow);
        socket.waitForBytesWritten(500);
        QByteArray answer;
        // Waits at least 1 ms per read, even once the deadline has passed.
        while (!answer.endsWith('\n') && socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            answer += socket.readAll();
        m_reply = QString::fromUtf8(answer).trimmed();
        return answer.endsWith('\n');
    }
    return false;
}

} // namespace platform
