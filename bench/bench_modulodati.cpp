// Opening a year and the summaries of the main program's data module, on synthetic years.
#include "benchutil.h"
#include "installer/installer.h"
#include "platform/prompts.h"
#include "shared/openyear.h"
#include "tolvproject/app/modulodati.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// The fifteen summary queries timed together, as pointers into dm, so they are only usable while
// dm lives.
QList<data::Query*> summaries(tolvproject::TFrmModuloDati& dm) {
    return {&dm.QFonteFinanziamento,
            &dm.QSettoreIntervento,
            &dm.QTipoProgetto,
            &dm.QLivelloProgetto,
            &dm.QZone,
            &dm.QComparazione,
            &dm.QFonteFinanziamentoai,
            &dm.QSettoreInterventoai,
            &dm.QTipoProgettoai,
            &dm.QLivelloProgettoai,
            &dm.QZoneai,
            &dm.QComparazioneai,
            &dm.QAnno,
            &dm.QrSomma,
            &dm.QrSommaListaAnnuale};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    // Two years in the same directory: 2001 with 1,000 works and 2010 with 10,000.
    for (auto [year, works] : {std::pair{2001, 1000}, std::pair{2010, 10000}})
        if (!installer::makeSyntheticYear(dir.path(), year, works, &error))
            qFatal("%s", qPrintable(error));

    SilentPrompts prompts;
    // dm works on this OpenYear, so closeYear closes the data module and then the year itself.
    shared::OpenYear openYear{platform::Paths(dir.path())};
    openYear.setIdEnte(QString::fromLatin1(installer::BodyCode));
    tolvproject::TFrmModuloDati dm(openYear, prompts);

    auto openAndLoad = [&](const QString& year) {
        // AnnoArchivio picks the year that Inizializza_Database opens.
        dm.AnnoArchivio = year;
        if (!dm.Inizializza_Database())
            qFatal("cannot open %s", qPrintable(year));
        // QrProgetti is closed and opened again with the body id, so each run loads its rows anew.
        dm.QrProgetti.close();
        dm.QrProgetti.setParam(QStringLiteral("vId_Ente"), dm.IdEnte());
        if (!dm.QrProgetti.open())
            qFatal("%s", qPrintable(dm.QrProgetti.lastError()));
    };
    const int runs = 9;
    // Each run opens the year afresh, its file included.
    const auto closeYear = [&] {
        dm.Chiude_Database();
        openYear.close();
    };
    const BenchResult small = timeIt(
        runs, [&] { openAndLoad(QStringLiteral("2001")); }, closeYear);
    const BenchResult large = timeIt(
        runs, [&] { openAndLoad(QStringLiteral("2010")); }, closeYear);
    // After the 2010 runs the last load must hold all 10,000 works made for that year.
    if (dm.QrProgetti.rowCount() != 10000)
        qFatal("expected 10000 works, got %d", dm.QrProgetti.rowCount());
    report(QStringLiteral("open year + load QrProgetti, 1,000 works"), small);
    report(QStringLiteral("open year + load QrProgetti, 10,000 works"), large, 150);
    // The ratio of the two medians, for example 90 ms / 10 ms = 9, reported against 12.
    reportRatio(QStringLiteral("growth 10,000 / 1,000 works"), large.medianMs / small.medianMs, 12);

    // Set once before the runs, since the loop binds only vId_Ente on each query.
    dm.QAnno.setParam(QStringLiteral("vTolv_Anno"), 2011);
    const BenchResult sums = timeIt(runs, [&] {
        // Each run closes, rebinds and reopens every query in list order. Any failure stops the
        // process, naming the query.
        for (data::Query* q : summaries(dm)) {
            q->close();
            q->setParam(QStringLiteral("vId_Ente"), dm.IdEnte());
            if (!q->open())
                qFatal("%s: %s", qPrintable(q->name()), qPrintable(q->lastError()));
        }
    });
    report(QStringLiteral("all summary queries, 10,000 works"), sums, 100);
    return 0;
}
