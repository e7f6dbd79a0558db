#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace platform {

// One running copy of a program per installation folder. The first copy holds a lock file and listens on
// a local socket; a later copy finds the lock taken, asks the running copy to show itself and ends.
// A lock left by a copy that died is taken over (QLockFile checks whether its owner still runs).
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the lock and the socket; keyFor() makes one per user, program and installation folder.
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString keyFor(const QString& program, const QString& folder);

    // True when this process is now the running copy. False when another copy runs: it has been asked
    // to show itself, and reply() holds its answer (empty when it did not answer in time).
    [[nodiscard]] bool claim();
    QString reply() const { return m_reply; }

    // In the running copy: what to do when a later copy asks; the returned text is sent back to it.
    void setShowHandler(std::function<QString()> handler) { m_handler = std::move(handler); }

private:
    void onConnection();
    bool askRunningCopy();

    QString m_key;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    std::function<QString()> m_handler;
    QString m_reply;
};

} // namespace platform
