// The statistics on a synthetic year of 10,000 works: showing the window with its six pages, and the PDF
// of the statistics (cover and five charts, each written to its file and drawn back from it).
// --pdf FILE keeps the PDF of the last timed run.
#include "benchutil.h"
#include "installer/installer.h"
#include "platform/paths.h"
#include "platform/pdfprinter.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/statistics/statistiche.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Shows a modal window until it has been painted, then closes it; the PDF goes to `pdf`.
class BenchPrompts : public platform::WidgetPrompts {
public:
    QString pdf;
    void message(Icon, const QString&, const QString& text) override { qFatal("%s", qPrintable(text)); }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&) override {
        return pdf;
    }
    int exec(QDialog& dialog) override {
        dialog.show();
        QCoreApplication::processEvents();
        dialog.hide();
        return QDialog::Rejected;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString keep;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--pdf"))
            keep = QString::fromLocal8Bit(argv[i + 1]);

    QTemporaryDir dir;
    QString error;
    const int year = 2010;
    if (!installer::makeSyntheticYear(dir.path(), year, 10000, &error))
        qFatal("%s", qPrintable(error));

    BenchPrompts prompts;
    prompts.pdf = keep.isEmpty() ? dir.filePath(QStringLiteral("statistiche.pdf")) : keep;
    tolvproject::TolvProjectApp tolv(prompts, {platform::Paths(dir.path()), {}, {}});
    auto pdfPrinter = std::make_shared<platform::VirtualPdfPrinter>(prompts);
    tolv.setPrinters(std::make_unique<platform::PrinterRegistry>(
        std::vector<std::shared_ptr<platform::PrinterDriver>>{pdfPrinter}, pdfPrinter->name()));
    tolv.setIdEnte(QString::fromLatin1(installer::BodyCode));
    tolv.FrmModuloDati->AnnoArchivio = QString::number(year);
    if (!tolv.FrmModuloDati->Inizializza_Database())
        qFatal("cannot open the year");

    tolvproject::TFrmStatistiche& statistiche = *tolv.FrmStatistiche;
    const BenchResult mostra = timeIt(9, [&] { statistiche.Mostra(); });
    report(QStringLiteral("statistics window, six pages, 10,000 works"), mostra, 300);

    if (!statistiche.apri())
        qFatal("cannot open the statistics");
    const BenchResult pdf = timeIt(5, [&] {
        if (!statistiche.MnuPdfClick())
            qFatal("the PDF failed");
    });
    report(QStringLiteral("statistics PDF (cover + 5 charts), 10,000 works"), pdf, 1000);
    if (!QFile::exists(prompts.pdf))
        qFatal("no PDF written");
    return 0;
}
