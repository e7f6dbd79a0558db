#pragma once

#include "platform/paths.h"

#include <QString>
#include <functional>
#include <memory>

namespace data {
class Connection;
}

namespace installer {

// Points the path helper at the installation being made, and back when done.
class InstallDirScope {
public:
    explicit InstallDirScope(const QString& dir) : m_previous(platform::Paths::installDir()) {
        platform::Paths::setInstallDir(dir);
    }
    ~InstallDirScope() { platform::Paths::setInstallDir(m_previous); }
    InstallDirScope(const InstallDirScope&) = delete;
    InstallDirScope& operator=(const InstallDirScope&) = delete;

private:
    QString m_previous;
};

// Makes the database of data/<year> (below the current installation folder) in a folder of its own,
// lets fill() write into it, and only then moves it into place with the year's subfolders: a failure
// leaves no half-made year behind. Refuses a year whose database exists.
bool makeYearFolder(int year, const std::function<bool(data::Connection&, QString*)>& fill, QString* error);

} // namespace installer
