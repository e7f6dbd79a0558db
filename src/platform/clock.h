#pragma once

#include <QDate>
#include <functional>

namespace platform {

// The date a program takes as "today". A value handed to the application object: the programs use the
// system's date, tests a fixed one.
class Clock {
public:
    Clock() = default;
    explicit Clock(std::function<QDate()> source) : m_source(std::move(source)) {}
    static Clock fixed(const QDate& date) {
        return Clock([date] { return date; });
    }

    QDate today() const { return m_source ? m_source() : QDate::currentDate(); }

private:
    std::function<QDate()> m_source;
};

} // namespace platform
