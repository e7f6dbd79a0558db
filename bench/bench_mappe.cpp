// The map viewer on a zone map of 4000 x 3000 pixels with 500 labelled works: opening the map, the hit
// test of a click, and writing the labelled map.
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
#include "platform/paths.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kYear = 2030;
constexpr int kWorks = 500;
const QSize kMap(4000, 3000);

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
    return 0;
}
