#pragma once

#include <QString>
#include <functional>

namespace platform {

// Whether the machine can reach the network before a network action. The check is injectable: tests set
// their own; by default it is whether the configured server accepts a connection within a short time-out
// (with no server configured, the machine counts as not connected).
class Connectivity {
public:
    using Check = std::function<bool()>;

    // Runs the current check; an exception thrown by it counts as not connected.
    static bool isConnected();
    // An empty check restores the default one.
    static void setCheck(Check check);
    static void setServer(const QString& host, quint16 port);

    // True when host:port accepts a TCP connection within timeoutMs.
    static bool serverAnswers(const QString& host, quint16 port, int timeoutMs);

private:
    static bool defaultCheck();
    static inline Check s_check;
    static inline QString s_host;
    static inline quint16 s_port = 0;
};

} // namespace platform
