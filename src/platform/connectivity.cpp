#include "platform/connectivity.h"

#include <QTcpSocket>

namespace platform {

namespace {
constexpr int kTimeoutMs = 2000;
}

bool Connectivity::isConnected() {
    try {
        return s_check ? s_check() : defaultCheck();
    } catch (...) {
        return false;
    }
}

void Connectivity::setCheck(Check check) {
    s_check = std::move(check);
}

void Connectivity::setServer(const QString& host, quint16 port) {
    s_host = host;
    s_port = port;
}

bool Connectivity::serverAnswers(const QString& host, quint16 port, int timeoutMs) {
    if (host.isEmpty() || port == 0)
        return false;
    QTcpSocket socket;
    socket.connectToHost(host, port);
    const bool ok = socket.waitForConnected(timeoutMs);
    socket.abort();
    return ok;
}

bool Connectivity::defaultCheck() {
    return serverAnswers(s_host, s_port, kTimeoutMs);
}

} // namespace platform
