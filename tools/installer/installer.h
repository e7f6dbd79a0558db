#pragma once

#include "platform/clock.h"

#include <QString>
#include <QStringList>

// The maker of installation folders: the demo installation that scripts/run.sh starts the programs
// on, and the synthetic years the benchmarks run on.
namespace installer {

// The body every folder made here belongs to.
inline constexpr const char* BodyCode = "001";
// The demo body's login password (the login compares without regard to case; stored upper-cased).
inline constexpr const char* DemoPassword = "tolvdemo";

// What every installation needs, in installDir: the programs found in programsDir (copied on every
// run, so a rebuild reaches the folder; an empty programsDir copies nothing), the fixed folders, the
// year template data/DbInit (remade on every run: it is the program's, not the user's), and, only
// when missing, Tolv.ini of the demo body, Server.ini of the local demo server and the default coat of
// arms Images/stm.bmp.
// log, when given, receives a line per thing done.
[[nodiscard]] bool layOutInstallation(const QString& installDir, const QString& programsDir, QString* error,
                                      QStringList* log = nullptr);

// layOutInstallation, the maps of two demo zones in Carte/ (each only when missing), then the demo
// programme of the current calendar year and of the year before (by `clock`), each made only when its
// database is missing, so edits survive a re-run.
[[nodiscard]] bool makeDemoInstallation(const QString& installDir, const QString& programsDir, QString* error,
                                        QStringList* log = nullptr, const platform::Clock& clock = {});

// data/<year>/ of installDir with the demo body's records and `works` works spread over every sector
// and category, consistent as the programs keep them, and the report texts of the presentation, of
// every sector and of every category. Refuses a year whose database exists.
[[nodiscard]] bool makeSyntheticYear(const QString& installDir, int year, int works, QString* error);

} // namespace installer
