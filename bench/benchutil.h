#pragma once

#include "installer/installer.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "shared/esito.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <sys/resource.h>
#include <vector>

// Times a step several times and reports the median and the best run, in milliseconds.
struct BenchResult {
    double medianMs = 0;
    double bestMs = 0;
};

// The median and the best of runs timed in milliseconds (at least one).
inline BenchResult summarise(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

inline BenchResult timeIt(int runs, const std::function<void()>& step,
                          const std::function<void()>& before = {}) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        step();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return summarise(std::move(ms));
}

inline void report(const QString& what, const BenchResult& r, double targetMs = 0) {
    QTextStream out(stdout);
    out << what.leftJustified(58)
        << QStringLiteral(" median %1 ms  best %2 ms").arg(r.medianMs, 8, 'f', 2).arg(r.bestMs, 8, 'f', 2);
    if (targetMs > 0)
        out << QStringLiteral("  (target < %1 ms: %2)")
                   .arg(targetMs)
                   .arg(r.medianMs < targetMs ? "ok" : "MISSED");
    out << '\n';
    out.flush();
}

// Megabytes of memory against their ceiling; a figure the kernel did not give (below 0) misses it.
inline void reportMemory(const QString& what, double megabytes, double targetMb) {
    QTextStream out(stdout);
    out << what.leftJustified(58) << QStringLiteral(" %1 MB").arg(megabytes, 8, 'f', 0)
        << QStringLiteral("  (target < %1 MB: %2)")
               .arg(targetMb, 0, 'f', 0)
               .arg(megabytes >= 0 && megabytes < targetMb ? "ok" : "MISSED")
        << '\n';
    out.flush();
}

// A ratio of two timings against its ceiling; `holds` false (the two did not do the same work) misses it.
inline void reportRatio(const QString& what, double ratio, double target, bool holds = true) {
    QTextStream out(stdout);
    out << what.leftJustified(58) << QStringLiteral(" ratio  %1").arg(ratio, 8, 'f', 2)
        << QStringLiteral("  (target <= %1: %2)").arg(target).arg(holds && ratio <= target ? "ok" : "MISSED")
        << '\n';
    out.flush();
}

// Answers every question with yes and every input box with its proposal, and the PDF printer's save
// dialog with `file`; messages are printed as warnings.
class SaveTo : public platform::Prompts {
public:
    explicit SaveTo(QString file = {}) : file(std::move(file)) {}
    QString file;
    void message(Icon, const QString&, const QString& text) override { qWarning("%s", qPrintable(text)); }
    bool question(const QString&, const QString&) override { return true; }
    std::optional<QString> inputText(const QString&, const QString&, const QString& initial) override {
        return initial;
    }
    std::optional<QString> openFileName(const QString&, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&) override {
        return file;
    }
    std::optional<QString> existingDirectory(const QString&, const QString&) override { return {}; }
    int exec(QDialog&) override { return QDialog::Rejected; }
};

// The prompts of a benchmark that asks nothing: any message stops it (something went wrong), a dialog is
// not shown.
class SilentPrompts : public platform::WidgetPrompts {
public:
    void message(Icon, const QString&, const QString& text) override { qFatal("%s", qPrintable(text)); }
    void beep() override {}
    int exec(QDialog&) override { return QDialog::Rejected; }
};

// Stops the benchmark when a step it measures on did not succeed.
inline void mustSucceed(const shared::Esito& e, const char* what) {
    if (!e.ok())
        qFatal("%s: %s", what, qPrintable(e.errore()));
}
inline void mustSucceed(bool done, const char* what) {
    if (!done)
        qFatal("%s failed", what);
}

// The peak of the process's resident memory over its whole life, in megabytes.
inline double peakMegabytes() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// A memory line of /proc/self/status ("VmHWM", "VmRSS") in megabytes; -1 when the kernel has none.
inline double statusMegabytes(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The peak of the process's resident memory since the last reset.
inline double residentPeakMegabytes() {
    return statusMegabytes("VmHWM");
}

// Starts the peak over from what the process holds now, so a step's own peak is measured.
inline bool resetResidentPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// What the process holds now.
inline double residentMegabytes() {
    return statusMegabytes("VmRSS");
}

// A synthetic year of `works` works in the installation folder `dir`, with the forms' folder the forms
// program writes to; stops the benchmark when it cannot be made.
inline platform::Paths syntheticYearForForms(const QString& dir, int year, int works) {
    QString error;
    if (!installer::makeSyntheticYear(dir, year, works, &error))
        qFatal("%s", qPrintable(error));
    const platform::Paths paths(dir);
    if (!QDir().mkpath(paths.formsDir()))
        qFatal("cannot make %s", qPrintable(paths.formsDir()));
    return paths;
}
