/*
 * isConnected runs the injected check if one is set, or else tries a TCP connection to the
 * configured server within 2 seconds; any exception counts as not connected.
 */
#include "platform/connectivity.h"

#include <QTcpSocket>

namespace platform {

namespace {
constexpr int kTimeoutMs = 2000;
}

bool Connectivity::isConnected() const {
    try {
        return m_check ? m_check() : serverAnswers(m_host, m_port, kTimeoutMs);
    } catch (...) {
        return false;
    }
}

void Connectivity::setServer(const QString& host, quint16 port) {
    m_host = host;
    m_port = port;
}

bool Connectivity::serverAnswers(const QString& host, quint16 port, int timeoutMs) {
    // With no host or port 0, it returns false without opening a socket.
    if (host.isEmpty() || port == 0)
        return false;
    QTcpSocket socket;
    socket.connectToHost(host, port);
    const bool ok = socket.waitForConnected(timeoutMs);
    // The connection is dropped at once; only whether it was established matters.
    socket.abort();
    return ok;
}

} // namespace platform
