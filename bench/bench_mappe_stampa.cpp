// The PDF set of the cartography program: 20 labelled zone maps of 4000 x 3000 pixels with the cover and
// the legend of 500 works, written by the PDF printer. Time and the process's peak memory.
// --pdf FILE keeps the PDF of the last run.
#include "benchutil.h"
#include "installer/installer.h"
#include "installer/zonemaps.h"

#include "data/connection.h"
#include "mappa/cartografia.h"
#include "mappa/etichette.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "mappa/stampacartografia.h"
#include "platform/paths.h"
#include "platform/pdfprinter.h"
#include "platform/printers.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kYear = 2030;
constexpr int kWorks = 500;
// Number of zones made sure of and zone maps written. A timed run fails unless the print reports
// exactly this many zones printed.
constexpr int kMaps = 20;
// Pixel size of every zone map. The GeoX and GeoY formulas in zonesWithWorks keep each label point
// between 20 and 3919 across and between 20 and 2919 down, so every point falls inside this size.
const QSize kMap(4000, 3000);

// The body has kMaps zones; the works are spread over them with their labels. The zones' ids.
QList<int> zonesWithWorks(data::Connection& db) {
    QString error;
    QVector<QVariantList> rows;
    // Reads the body's zone ids again on each call, ordered by id. Any query failure stops the
    // process.
    const auto zoneIds = [&] {
        if (!db.rows(QStringLiteral("SELECT ID_Zona FROM Zone WHERE Id_Ente = :e ORDER BY ID_Zona"),
                     {{QStringLiteral("e"), QString::fromLatin1(installer::BodyCode)}}, &rows, &error))
            qFatal("%s", qPrintable(error));
        QList<int> ids;
        for (const QVariantList& r : rows)
            ids << r[0].toInt();
        return ids;
    };
    // Adds numbered test zones until the body has at least kMaps. For example, with 3 existing
    // zones it inserts "Zona di prova 4" to "Zona di prova 20". With 20 or more zones it inserts
    // nothing.
    for (int n = int(zoneIds().size()); n < kMaps; ++n)
        if (!db.exec(QStringLiteral("INSERT INTO Zone (Id_Ente, Denominazione) VALUES (:e, :n)"),
                     {{QStringLiteral("e"), QString::fromLatin1(installer::BodyCode)},
                      {QStringLiteral("n"), QStringLiteral("Zona di prova %1").arg(n + 1)}},
                     &error))
            qFatal("%s", qPrintable(error));
    // Reads the ids again after the inserts and keeps the first kMaps in id order, so later zones
    // beyond the twentieth get no works.
    const QList<int> ids = zoneIds().mid(0, kMaps);
    // Zone k takes the works whose PrioGen leaves remainder k when divided by kMaps. Zona stores
    // the zone's Denominazione, not its id. For example, PrioGen 7 goes to ids[7] at GeoX 20 +
    // 2779 = 2799 and GeoY 20 + 1477 = 1497.
    for (int k = 0; k < kMaps; ++k)
        if (!db.exec(
                QStringLiteral("UPDATE Progetti SET Zona = (SELECT Denominazione FROM Zone WHERE ID_Zona = "
                               ":z), GeoX = 20 + (PrioGen * 397) % 3900, GeoY = 20 + (PrioGen * 211) % 2900 "
                               "WHERE PrioGen % :n = :k"),
                {{QStringLiteral("z"), ids[k]}, {QStringLiteral("n"), kMaps}, {QStringLiteral("k"), k}},
                &error))
            qFatal("%s", qPrintable(error));
    return ids;
}

// What the label editor leaves for each zone: its labelled map.
void writeLabelledMaps(data::Connection& db, const platform::Paths& paths, const QList<int>& zones) {
    // One picture is made before the loop and shared by the labelled map of every zone.
    const QImage picture = installer::zoneMapPicture(kMap, 7);
    for (int id : zones) {
        QVector<QVariantList> rows;
        QString error;
        // Works are matched to the zone through the Denominazione that zonesWithWorks wrote into
        // Zona. They come back in PrioGen order.
        if (!db.rows(QStringLiteral("SELECT Id_Progetto, GeoX, GeoY, PrioGen FROM Progetti WHERE Zona = "
                                    "(SELECT Denominazione FROM Zone WHERE ID_Zona = :z) ORDER BY PrioGen"),
                     {{QStringLiteral("z"), id}}, &rows, &error))
            qFatal("%s", qPrintable(error));
        QVector<mappa::Etichetta> labels;
        // Each label takes the work id, its point from GeoX and GeoY, and its PrioGen, in that
        // order.
        for (const QVariantList& r : rows)
            labels.append({r[0].toInt(), QPoint(r[1].toInt(), r[2].toInt()), r[3].toInt()});
        // The file path comes from the year and the zone id. Any failed write stops the process.
        const shared::Esito written =
            mappa::scriviMappaEtichettata(picture, labels, paths.labelledMap(QString::number(kYear), id));
        if (!written.ok())
            qFatal("%s", qPrintable(written.errore()));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString keep;
    const QStringList args = app.arguments();
    // A "--pdf" with no file after it is ignored. The given path is made absolute against the
    // current working directory.
    if (const qsizetype i = args.indexOf(QStringLiteral("--pdf")); i >= 0 && i + 1 < args.size())
        keep = QFileInfo(args[i + 1]).absoluteFilePath();

    // The installation, the year and, without --pdf, the PDF all live in this temporary directory
    // and go when it is destroyed.
    QTemporaryDir dir;
    QString error;
    // The || short-circuits, so the synthetic year is only made once the installation has been
    // laid out. Either failure leaves its message in error.
    if (!installer::layOutInstallation(dir.path(), QString(), &error) ||
        !installer::makeSyntheticYear(dir.path(), kYear, kWorks, &error))
        qFatal("%s", qPrintable(error));
    const platform::Paths paths(dir.path());
    {
        // This connection lives only inside the block, so it is released before MappaApp opens the
        // same year database.
        auto db = data::Connection::open(paths.yearDatabase(QString::number(kYear)), &error);
        if (!db)
            qFatal("%s", qPrintable(error));
        writeLabelledMaps(*db, paths, zonesWithWorks(*db));
    }

    // Without --pdf the PDF is written inside the temporary directory. prompts.file is read
    // afterwards as the file actually written.
    SaveTo prompts(keep.isEmpty() ? dir.filePath(QStringLiteral("mappe.pdf")) : keep);
    mappa::MappaApp mappa(prompts, platform::Environment{paths, {}, {}});
    auto pdf = std::make_shared<platform::VirtualPdfPrinter>(prompts);
    // The registry holds only the virtual PDF printer, and that same printer is named as the
    // second argument.
    mappa.setPrinters(std::make_unique<platform::PrinterRegistry>(
        std::vector<std::shared_ptr<platform::PrinterDriver>>{pdf}, platform::virtualPdfPrinterName()));
    // The body and AnnoArchivio must be set before Inizializza_Database, which opens that year.
    mappa.setIdEnte(QString::fromLatin1(installer::BodyCode));
    mappa.FrmModuloDati->AnnoArchivio = QString::number(kYear);
    if (!mappa.FrmModuloDati->Inizializza_Database())
        qFatal("cannot open the year");
    mappa::TFrmCartografia& vista = *mappa.FrmCartografia;

    // Taken before timing, so it covers building the maps. It is the figure shown in the memory
    // line's label.
    const double setUp = peakMegabytes();
    const bool reset = resetResidentPeak();
    // Each of the 3 runs prints the whole set and checks that kMaps zones were printed.
    const BenchResult set = timeIt(3, [&] {
        if (!vista.MnuStampaPdfClick() || vista.stampa().zoneStampate().size() != kMaps)
            qFatal("the set was not written");
    });
    report(QStringLiteral("PDF set of 20 labelled maps 4000 x 3000, 500 works"), set, 5000);

    // The set's own peak where the kernel can start it over, else the whole process's (making the maps
    // included), which is never less.
    const double peak = reset ? residentPeakMegabytes() : std::max(setUp, peakMegabytes());
    reportMemory(
        QStringLiteral("Peak memory while printing the set (making the maps: %1 MB)").arg(setUp, 0, 'f', 0),
        peak, 500);
    const QString written = prompts.file;
    QTextStream out(stdout);
    // The size is shown in MB with one decimal. For example, 3,670,016 bytes gives 3.5 MB.
    out << QStringLiteral("PDF file").leftJustified(58)
        << QStringLiteral(" %1 MB").arg(double(QFileInfo(written).size()) / (1024.0 * 1024.0), 0, 'f', 1)
        << '\n';
    return 0;
}
