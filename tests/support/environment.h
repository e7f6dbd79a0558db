#pragma once

#include "platform/environment.h"

#include <QDate>

// The environment a test hands to a program: its own installation folder, a fixed day and a network
// check of its choosing (not connected unless it says so).
inline platform::Environment testEnvironment(
    const QString& installDir, const QDate& today = QDate(2026, 6, 1),
    platform::Connectivity::Check connected = [] { return false; }) {
    return {platform::Paths(installDir), platform::Clock::fixed(today),
            platform::Connectivity(std::move(connected))};
}
