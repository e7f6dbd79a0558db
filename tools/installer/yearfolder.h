#pragma once

#include "platform/paths.h"

#include <QString>
#include <functional>
#include <memory>

namespace data {
class Connection;
}

namespace installer {

// Makes the database of data/<year> of the installation in a folder of its own, lets fill() write into
// it, and only then moves it into place with the year's subfolders: a failure leaves no half-made year
// behind. Refuses a year whose database exists.
[[nodiscard]] bool makeYearFolder(const platform::Paths& paths, int year,
                                  const std::function<bool(data::Connection&, QString*)>& fill,
                                  QString* error);

} // namespace installer
