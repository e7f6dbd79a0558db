// tolvinstall: lays out an installation folder of the Tolv suite.
//
//   tolvinstall --demo --dest DIR [--programs DIR]   the demo body with this year's and last year's programme
//   tolvinstall --synthetic YEAR:N [...] --dest DIR  years of N works each, for the benchmarks

#include "installer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

// Parses the options, lays out the folder (as the demo with --demo, otherwise only the base
// installation), prints the log, then makes each synthetic year in the order given. Exit status 2
// means bad arguments, 1 a failed step and 0 success.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvinstall"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lays out an installation folder of the Tolv suite."));
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Demo body and programme."));
    const QCommandLineOption dest(QStringLiteral("dest"), QStringLiteral("Installation folder."),
                                  QStringLiteral("dir"));
    const QCommandLineOption programs(QStringLiteral("programs"),
                                      QStringLiteral("Folder of the built programs."), QStringLiteral("dir"));
    const QCommandLineOption synthetic(QStringLiteral("synthetic"),
                                       QStringLiteral("A synthetic year of N works (repeatable)."),
                                       QStringLiteral("YEAR:N"));
    parser.addOptions({demo, dest, programs, synthetic});
    parser.process(app);

    QTextStream out(stdout), err(stderr);
    // --dest is required, together with at least one of --demo and --synthetic; otherwise the help
    // text goes to stderr.
    if (!parser.isSet(dest) || (!parser.isSet(demo) && !parser.isSet(synthetic))) {
        err << parser.helpText();
        return 2;
    }
    // Every year asked for is read before anything is written.
    QList<std::pair<int, int>> years;
    for (const QString& request : parser.values(synthetic)) {
        // Example: 2024:500 gives {2024, 500}; 2024 and 2024:500:1 have the wrong number of parts
        // and x:500 fails toInt, each ending the run before the folder is touched.
        const QStringList parts = request.split(u':');
        bool okYear = false, okWorks = false;
        const int year = parts.value(0).toInt(&okYear);
        const int works = parts.value(1).toInt(&okWorks);
        if (parts.size() != 2 || !okYear || !okWorks) {
            err << "tolvinstall: --synthetic vuole ANNO:OPERE, non " << request << '\n';
            return 2;
        }
        years.append({year, works});
    }

    const QString destDir = parser.value(dest);
    QString error;
    QStringList log;
    const bool laidOut = parser.isSet(demo)
                             ? installer::makeDemoInstallation(destDir, parser.value(programs), &error, &log)
                             : installer::layOutInstallation(destDir, parser.value(programs), &error, &log);
    // The log is printed before the failure check, so the steps done before an error still show.
    for (const QString& line : log)
        out << line << '\n';
    if (!laidOut) {
        err << "tolvinstall: " << error << '\n';
        return 1;
    }
    // Years are made one after another and the first failure stops the rest; years already made
    // stay.
    for (const auto& [year, works] : years) {
        QElapsedTimer timer;
        timer.start();
        if (!installer::makeSyntheticYear(destDir, year, works, &error)) {
            err << "tolvinstall: " << error << '\n';
            return 1;
        }
        // The elapsed time covers the whole year: database, body, works and report texts.
        out << "anno sintetico " << year << ": " << works << " opere in " << timer.elapsed() << " ms\n";
    }
    return 0;
}
