// The forms program on a synthetic year of 10,000 works: the transfer from the programme into the
// observatory and the rebuild of the summaries of the forms.
#include "benchutil.h"
#include "data/connection.h"
#include "installer/installer.h"
#include "platform/prompts.h"
#include "shared/openyear.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/osservatorio/riepilogo.h"
#include "tolvschede/osservatorio/trasferimento.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

// Row count of a table whose name is pasted into the SQL as it stands, so it takes only the
// literal names used below.
int conta(data::Connection& db, const char* table) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    const int year = 2010;
    const int works = 10000;
    if (!installer::makeSyntheticYear(dir.path(), year, works, &error))
        qFatal("%s", qPrintable(error));
    const QString ente = QString::fromLatin1(installer::BodyCode);

    SilentPrompts prompts;
    shared::OpenYear openYear{platform::Paths(dir.path())};
    openYear.setIdEnte(ente);
    tolvschede::TDataModule1 dm(openYear, prompts);
    // The year must be set before Inizializza_Database opens it; db is taken from openYear only
    // after that succeeds.
    dm.AnnoArchivio = QString::number(year);
    if (!dm.Inizializza_Database())
        qFatal("cannot open the year");
    data::Connection& db = *openYear.connection();
    // Each of the three timings below repeats its step this many times on the same open year.
    const int runs = 11;

    const BenchResult transfer =
        timeIt(runs, [&] { mustSucceed(tolvschede::TrasferisciProgetti(db, ente, year), "transfer"); });
    // Counted after all 11 runs, so repeated transfers must leave exactly one row per work, not
    // one per run.
    if (conta(db, "ProgettiOsservatorio") != works)
        qFatal("the transfer did not copy every work");
    report(QStringLiteral("transfer of %1 works into the observatory").arg(works), transfer, 500);

    const BenchResult rebuild =
        timeIt(runs, [&] { mustSucceed(tolvschede::ImpostaRiepilogoScheda1(db, ente, year), "rebuild"); });
    // The same check for the summaries: 11 rebuilds must still leave one row per work.
    if (conta(db, "RiepilogoProgetti") != works)
        qFatal("the rebuild did not sum up every work");
    report(QStringLiteral("summary rebuild of %1 works").arg(works), rebuild, 500);

    // As the editor runs it: the rebuild, then the summaries reopened for the forms.
    const BenchResult editor = timeIt(runs, [&] {
        // The data module's own rebuild, timed apart from the free function above.
        if (!dm.ImpostaRiepilogoScheda1())
            qFatal("rebuild from the data module failed");
    });
    report(QStringLiteral("summary rebuild with its lists reopened"), editor, 500);
    return 0;
}
