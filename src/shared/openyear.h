#pragma once

#include "platform/paths.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace data {
class Connection;
class Query;
} // namespace data

namespace shared {

// The programme year a program has open: its folder data/<year>, the connection to its database, the
// body code and the year. One per program, owned by the application object; windows, services and
// reports receive it. Closing it (before a restore, the swap of a duplicated year, the start of another
// program, or the opening of another year) closes every query and statement on its connection and the
// file itself, so the folder can be renamed or replaced at once.
class OpenYear : public QObject {
    Q_OBJECT
public:
    explicit OpenYear(platform::Paths paths, QObject* parent = nullptr);
    ~OpenYear() override;

    const platform::Paths& paths() const { return m_paths; }

    // The body code (cdEnte of the settings file): the value of every vId_Ente parameter.
    const QString& idEnte() const { return m_idEnte; }
    void setIdEnte(const QString& idEnte) { m_idEnte = idEnte; }

    // Opens the database of data/<year>; the year open before is closed first, whatever the outcome.
    // A missing folder or database is an error: opening never creates a year.
    [[nodiscard]] bool open(const QString& year, QString* error);
    void close();
    bool isOpen() const;
    // open(), unless `year` is the year open already (and its file is still the one at its path).
    [[nodiscard]] bool openUnlessOpen(const QString& year, QString* error);
    // Removes the lock files of the data layer the year folders were once kept with from a year folder,
    // before its year is opened; a failed delete is ignored.
    static void deleteStaleLocks(const QString& folder);

    // The year open, or the one last asked for while none is (empty before the first open).
    const QString& year() const { return m_year; }
    int yearNumber() const { return m_year.toInt(); }
    QString folder() const { return m_paths.yearDir(m_year); }
    QString textDir() const { return m_paths.textDir(m_year); }
    // nullptr while no year is open.
    const std::shared_ptr<data::Connection>& connection() const { return m_connection; }

    // Told when a statement has to wait for another program that holds the year, and when the wait is
    // over (see data::Connection::setWaitNotice); kept for every year opened.
    void setWaitNotice(std::function<void(bool waiting)> notice);

    // A read-only query of the caller's own on the open year, opened: `sql` from the program's catalogue,
    // the body code bound to vId_Ente and vIdEnte, `params` bound by name. nullptr with *error on failure.
    [[nodiscard]] std::unique_ptr<data::Query> query(const QString& name, const QString& sql,
                                                     const QVariantMap& params, QString* error) const;

Q_SIGNALS:
    // The year is about to close: whoever keeps something of it lets it go.
    void closing(const QString& year);
    void opened(const QString& year);

private:
    platform::Paths m_paths;
    QString m_idEnte;
    QString m_year;
    std::shared_ptr<data::Connection> m_connection;
    std::function<void(bool)> m_waitNotice;
};

} // namespace shared
