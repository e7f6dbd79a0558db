// The XML file of the programme on a synthetic year of 10,000 works, as "   Predispone   XML" makes it: the
// data module rebuilds the summaries and reopens its lists of them, then the body is read and the file
// built and written to Schede/.
#include "benchutil.h"
#include "data/connection.h"
#include "installer/installer.h"
#include "platform/paths.h"
#include "shared/openyear.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/osservatorio/trasferimento.h"
#include "tolvschede/schede/cartellaschede.h"
#include "tolvschede/schede/esportaxml.h"
#include "tolvschede/schede/lettura.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    const int year = 2010;
    const int works = 10000;
    const platform::Paths paths = syntheticYearForForms(dir.path(), year, works);
    const QString ente = QString::fromLatin1(installer::BodyCode);

    SilentPrompts prompts;
    shared::OpenYear openYear{paths};
    openYear.setIdEnte(ente);
    tolvschede::TDataModule1 dm(openYear, prompts);
    dm.AnnoArchivio = QString::number(year);
    if (!dm.Inizializza_Database())
        qFatal("cannot open the year");
    mustSucceed(tolvschede::TrasferisciProgetti(*openYear.connection(), ente, year), "transfer");
    // The editor's lists hold the works, as after a transfer in the program.
    if (!dm.Inizializza_Database())
        qFatal("cannot reopen the year");
    data::Connection& db = *openYear.connection();

    const int runs = 11;
    QString file;
    auto esporta = [&] {
        tolvschede::DatiEnte datiEnte;
        if (!tolvschede::leggiEnte(db, ente, &datiEnte, &error))
            qFatal("%s", qPrintable(error));
        const auto scritto = tolvschede::EsportaXML(db, paths, ente, year, tolvschede::CaricaNote(paths));
        mustSucceed(scritto, "export");
        file = scritto.valore();
    };

    const BenchResult conRiepilogo = timeIt(runs, [&] {
        if (!dm.ImpostaRiepilogoScheda1())
            qFatal("rebuild from the data module failed");
        esporta();
    });
    QFile scritto(file);
    if (!scritto.open(QIODevice::ReadOnly) || scritto.readAll().count("<intervento>") != works)
        qFatal("the file does not list every work");
    report(QStringLiteral("XML file of %1 works with the summary rebuild").arg(works), conRiepilogo, 1000);

    const BenchResult solo = timeIt(runs, esporta);
    report(QStringLiteral("XML file of %1 works alone (%2 KB)").arg(works).arg(scritto.size() / 1024), solo);
    return 0;
}
