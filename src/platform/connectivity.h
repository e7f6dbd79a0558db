#pragma once

#include <QString>
#include <functional>

namespace platform {

// Whether the machine can reach the network before a network action. A value handed to the application
// object: by default it asks whether the configured server accepts a connection within a short time-out
// (with no server configured, the machine counts as not connected); tests hand in their own check.
class Connectivity {
public:
    using Check = std::function<bool()>;

    Connectivity() = default;
    explicit Connectivity(Check check) : m_check(std::move(check)) {}

    // Runs the check; an exception thrown by it counts as not connected.
    bool isConnected() const;
    // The server the default check asks.
    void setServer(const QString& host, quint16 port);

    // True when host:port accepts a TCP connection within timeoutMs.
    [[nodiscard]] static bool serverAnswers(const QString& host, quint16 port, int timeoutMs);

private:
    Check m_check;
    QString m_host;
    quint16 m_port = 0;
};

} // namespace platform
