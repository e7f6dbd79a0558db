// The map viewer on a zone map of 4000 x 3000 pixels with 500 labelled works: opening the map, the hit
// test of a click, and writing the labelled map. Then a scanned map of 16000 x 12000 pixels, the largest
// the programs open: opened in the viewer, its labelled map written, and shown on the page of new maps,
// with the time and the memory each step takes beyond what the process held before it.
#include "benchutil.h"
#include "installer/installer.h"
#include "installer/zonemaps.h"

#include "data/connection.h"
#include "mappa/carte.h"
#include "mappa/cartografia.h"
#include "mappa/etichette.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "mappa/vistamappa.h"
#include "mappa/wbmappe.h"
#include "platform/paths.h"
#include "platform/pictureview.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kYear = 2030;
constexpr int kWorks = 500;
const QSize kMap(4000, 3000);
const QSize kLargeMap = platform::LargestPicture;

// The megabytes a step took beyond what the process held when it began, from the kernel's peak.
struct MemoryStep {
    double before = residentMegabytes();
    bool reset = resetResidentPeak();
    double grown() const { return reset ? residentPeakMegabytes() - before : -1; }
};

// Every work of the year on the first zone's map, spread over it; the zone's id.
int placeWorks(const QString& installDir) {
    QString error;
    auto db =
        data::Connection::open(platform::Paths(installDir).yearDatabase(QString::number(kYear)), &error);
    if (!db)
        qFatal("%s", qPrintable(error));
    QVariantList zone;
    if (!db->firstRow(QStringLiteral("SELECT ID_Zona, Denominazione FROM Zone ORDER BY ID_Zona"), {}, &zone,
                      &error) ||
        zone.isEmpty())
        qFatal("no zone: %s", qPrintable(error));
    if (!db->exec(QStringLiteral("UPDATE Progetti SET Zona = :z, GeoX = 20 + (PrioGen * 397) % 3900, "
                                 "GeoY = 20 + (PrioGen * 211) % 2900"),
                  {{QStringLiteral("z"), zone[1]}}, &error))
        qFatal("%s", qPrintable(error));
    return zone[0].toInt();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    if (!installer::layOutInstallation(dir.path(), QString(), &error) ||
        !installer::makeSyntheticYear(dir.path(), kYear, kWorks, &error))
        qFatal("%s", qPrintable(error));
    const int idZona = placeWorks(dir.path());
    const platform::Paths paths(dir.path());
    {
        QImageWriter writer(paths.zoneMap(idZona), "jpeg");
        if (!writer.write(installer::zoneMapPicture(kMap, 7)))
            qFatal("%s", qPrintable(writer.errorString()));
    }

    SilentPrompts prompts;
    mappa::MappaApp mappa(prompts, platform::Environment{paths, {}, {}});
    mappa.setIdEnte(QString::fromLatin1(installer::BodyCode));
    mappa.FrmModuloDati->AnnoArchivio = QString::number(kYear);
    if (!mappa.FrmModuloDati->Inizializza_Database())
        qFatal("cannot open the year");
    if (!mappa.FrmModuloDati->QrZone.locate(QStringLiteral("ID_Zona"), idZona))
        qFatal("no zone %d", idZona);
    mappa::TFrmCartografia& vista = *mappa.FrmCartografia;

    const int runs = 7;
    const BenchResult open = timeIt(runs, [&] {
        if (!mappa.FrmCarte->ApriFileClick())
            qFatal("the map did not open");
    });
    if (vista.CartoImage->etichette().size() != kWorks || vista.CartoImage->mappa().size() != kMap)
        qFatal("the map opened without its labels");
    report(QStringLiteral("Zone map 4000 x 3000 with 500 labels opened"), open, 300);

    // A click on the last label drawn: the hit test goes through the labels, the row is located, the
    // details panel filled.
    const mappa::Etichetta& ultima = vista.CartoImage->etichette().constLast();
    const QPoint click = ultima.angolo + QPoint(5, 5);
    const BenchResult hit = timeIt(201, [&] {
        vista.mappaPremuta(click);
        vista.mappaCliccata();
    });
    if (vista.IdProgettoSelezionato != ultima.idProgetto)
        qFatal("the click hit %d, not %d", vista.IdProgettoSelezionato, ultima.idProgetto);
    report(QStringLiteral("Hit test of a click, work located and details shown"), hit, 1);

    const QString file = paths.labelledMap(QString::number(kYear), idZona);
    const BenchResult labelled = timeIt(runs, [&] {
        if (!vista.SalvaCartaWeb().ok())
            qFatal("the labelled map was not written");
    });
    if (!QFileInfo(file).isFile())
        qFatal("no labelled map");
    report(QStringLiteral("Labelled map 4000 x 3000 with 500 labels written"), labelled, 500);

    // The large map replaces the zone's own; what it takes in 32-bit colour is the measure of memory.
    {
        QImageWriter writer(paths.zoneMap(idZona), "jpeg");
        if (!writer.write(installer::zoneMapPicture(kLargeMap, 7)))
            qFatal("%s", qPrintable(writer.errorString()));
    }
    const double picture = double(kLargeMap.width()) * kLargeMap.height() * 4 / (1024.0 * 1024.0);
    const int largeRuns = 3;
    {
        const MemoryStep step;
        const BenchResult largeOpen = timeIt(
            largeRuns,
            [&] {
                if (!mappa.FrmCarte->ApriFileClick())
                    qFatal("the large map did not open");
            },
            [&] { vista.azzera(); });
        const double grown = step.grown();
        if (vista.CartoImage->mappa().size() != kLargeMap || vista.CartoImage->etichette().size() != kWorks)
            qFatal("the large map opened without its labels");
        report(QStringLiteral("Zone map 16000 x 12000 with 500 labels opened"), largeOpen, 2000);
        reportMemory(QStringLiteral("  memory it took (the picture: %1 MB)").arg(picture, 0, 'f', 0), grown,
                     picture * 1.15);
    }
    {
        const MemoryStep step;
        const BenchResult largeLabelled = timeIt(largeRuns, [&] {
            if (!vista.SalvaCartaWeb().ok())
                qFatal("the large labelled map was not written");
        });
        const double grown = step.grown();
        if (QImageReader(file).size() != kLargeMap)
            qFatal("the large labelled map is not whole");
        report(QStringLiteral("Labelled map 16000 x 12000 with 500 labels written"), largeLabelled, 2000);
        reportMemory(QStringLiteral("  memory it took"), grown, 100);
    }
    {
        mappa::TFrmWbMappe& pagina = *mappa.FrmWbMappe;
        const QString scan = paths.zoneMap(idZona);
        const MemoryStep step;
        const BenchResult shown = timeIt(
            largeRuns,
            [&] {
                if (!pagina.mostra(scan))
                    qFatal("the large picture was not shown");
            },
            [&] { pagina.WbMappa->clear(); });
        const double grown = step.grown();
        report(QStringLiteral("Picture 16000 x 12000 shown on the page of new maps"), shown, 2000);
        reportMemory(QStringLiteral("  memory it took"), grown, picture * 1.15);
    }
    return 0;
}
