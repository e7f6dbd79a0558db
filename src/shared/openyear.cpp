/*
 * Holds the single connection to a year's database file and the year it belongs to. open always
 * closes the previous year first, emitting closing before the connection goes, and checks that the
 * file exists before asking data::Connection to open it. The stored wait notice is applied to each
 * new connection. query builds a one-off query on the current connection, with the body code bound
 * under both parameter names, and hands ownership to the caller.
 */
#include "shared/openyear.h"

#include "data/connection.h"
#include "data/query.h"

#include <QFile>
#include <QFileInfo>

namespace shared {

OpenYear::OpenYear(platform::Paths paths, QObject* parent) : QObject(parent), m_paths(std::move(paths)) {}

OpenYear::~OpenYear() {
    close();
}

bool OpenYear::open(const QString& year, QString* error) {
    // m_year is assigned before any check, so after a failed open, year() still names the year
    // that was asked for.
    close();
    m_year = year;
    const QString file = m_paths.yearDatabase(year);
    if (!QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("  Mancano i dati relativi all'anno ") + year;
        return false;
    }
    m_connection = data::Connection::open(file, error);
    if (!m_connection)
        return false;
    m_connection->setWaitNotice(m_waitNotice);
    Q_EMIT opened(year);
    return true;
}

bool OpenYear::openUnlessOpen(const QString& year, QString* error) {
    // A year whose folder a restore has replaced is opened again: its connection reads the old file.
    return (isOpen() && m_year == year && !m_connection->fileReplaced()) || open(year, error);
}

void OpenYear::deleteStaleLocks(const QString& folder) {
    for (const char* name : {"/Pdoxusrs.lck", "/Paradox.lck", "/Pdoxusrs.net"}) {
        const QString path = folder + QString::fromLatin1(name);
        if (QFile::exists(path))
            QFile::remove(path);
    }
}

void OpenYear::close() {
    // With no connection, closing emits nothing, so repeated closes and the destructor stay
    // silent.
    if (!m_connection)
        return;
    Q_EMIT closing(m_year);
    m_connection->close();
    m_connection.reset();
}

void OpenYear::setWaitNotice(std::function<void(bool)> notice) {
    m_waitNotice = std::move(notice);
    if (m_connection)
        m_connection->setWaitNotice(m_waitNotice);
}

bool OpenYear::isOpen() const {
    return m_connection && m_connection->isOpen();
}

std::unique_ptr<data::Query> OpenYear::query(const QString& name, const QString& sql,
                                             const QVariantMap& params, QString* error) const {
    auto q = std::make_unique<data::Query>(name);
    q->setSql(sql);
    q->setConnection(m_connection);
    // Both spellings are bound because queries in the catalogue use either name for the body code.
    q->setParam(QStringLiteral("vId_Ente"), m_idEnte);
    q->setParam(QStringLiteral("vIdEnte"), m_idEnte);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q->setParam(it.key(), it.value());
    if (!q->open()) {
        if (error)
            *error = q->lastError();
        return {};
    }
    return q;
}

} // namespace shared
