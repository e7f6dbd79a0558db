// From process start to the login dialog painted, for TolvProject in an installation whose current year
// holds 10,000 works (offscreen platform, release build).

#include "benchutil.h"
#include "installer/installer.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds from start() to the "login shown" trace line; negative when it never came.
double timeToLogin(const QString& folder) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TOLV_TRACE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(folder + QStringLiteral("/TolvProject"), {});
    QByteArray err;
    double elapsed = -1;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(5);
        err += p.readAllStandardError();
        if (err.contains("tolv-trace: login shown")) {
            elapsed = timer.nsecsElapsed() / 1e6;
            break;
        }
    }
    p.kill();
    p.waitForFinished(10000);
    if (elapsed < 0)
        std::fprintf(stderr, "no login dialog:\n%s\n", err.constData());
    return elapsed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 15;
    QTemporaryDir dir;
    const QString programs = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath();
    QString error;
    if (!installer::layOutInstallation(dir.path(), programs, &error) ||
        !installer::makeSyntheticYear(dir.path(), QDate::currentDate().year(), 10000, &error)) {
        std::fprintf(stderr, "bench_startup: %s\n", qPrintable(error));
        return 1;
    }
    if (!QFile::exists(dir.filePath(QStringLiteral("TolvProject")))) {
        std::fprintf(stderr, "bench_startup: TolvProject is not built in %s\n", qPrintable(programs));
        return 1;
    }
    timeToLogin(dir.path()); // warm the file cache
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeToLogin(dir.path());
        if (ms < 0)
            return 1;
        times.push_back(ms);
    }
    report(QStringLiteral("TolvProject start to login shown, year of 10000 works"), summarise(times), 400);
    return 0;
}
