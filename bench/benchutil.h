#pragma once

// Small helpers shared by the benchmarks: the spread of repeated timings and a one-line report.

#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>

namespace bench {

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread spread(QList<double> values) {
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.first(), values[values.size() / 2], values.last()};
}

inline void report(const QString& what, const Spread& s, const char* unit = "ms") {
    std::printf("%-60s min %8.1f  median %8.1f  max %8.1f %s\n", qPrintable(what), s.min, s.median, s.max, unit);
    std::fflush(stdout);
}

} // namespace bench
