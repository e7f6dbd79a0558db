#pragma once

#include <QDate>
#include <functional>

namespace platform {

// The date the programs take as "today"; tests set a fixed one.
class Clock {
public:
    static QDate today() { return s_source ? s_source() : QDate::currentDate(); }
    static void setSource(std::function<QDate()> source) { s_source = std::move(source); }

private:
    static inline std::function<QDate()> s_source;
};

} // namespace platform
