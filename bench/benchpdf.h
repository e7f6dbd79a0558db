#pragma once

// What the printing benchmarks share (besides benchutil.h's SaveTo): a QPdfWriter set up as the PDF printer
// sets up its own, and two ways of doing the same work timed in turns.
#include "benchutil.h"

#include "installer/installer.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/reports/stampe.h"

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <memory>
#include <utility>

// The file given after --pdf on the command line (the benchmark keeps the PDF it timed there); empty
// without one.
inline QString pdfToKeep(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--pdf"))
            return QString::fromLocal8Bit(argv[i + 1]);
    return {};
}

// The pen and brush the page engine draws with.
inline void penLikeThePrinter(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::white);
}

// A synthetic year of `works` works in a temporary installation, and the main program opened on it with
// the PDF printer as its only printer, whose save dialog `prompts.file` answers.
struct ProgrammaSuPdf {
    ProgrammaSuPdf(int year, int works) {
        QString error;
        if (!installer::makeSyntheticYear(dir.path(), year, works, &error))
            qFatal("%s", qPrintable(error));
        tolv = std::make_unique<tolvproject::TolvProjectApp>(
            prompts,
            platform::Environment{platform::Paths(dir.path()), platform::Clock::fixed(QDate(year, 6, 1)),
                                  platform::Connectivity([] { return false; })});
        tolv->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{
                std::make_shared<platform::VirtualPdfPrinter>(prompts)},
            platform::virtualPdfPrinterName()));
        tolv->setIdEnte(QString::fromLatin1(installer::BodyCode));
        tolv->FrmModuloDati->AnnoArchivio = QString::number(year);
        if (!tolv->FrmModuloDati->Inizializza_Database())
            qFatal("cannot open the year");
    }

    QTemporaryDir dir;
    SaveTo prompts;
    std::unique_ptr<tolvproject::TolvProjectApp> tolv;
};

// A4 landscape at 600 dpi without margins, as the PDF printer writes.
inline void setUpLikeThePdfPrinter(QPdfWriter& writer) {
    writer.setResolution(600);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
}

// The two ways take turns, so that a busy machine slows both alike; each keeps its own median.
inline std::pair<BenchResult, BenchResult> timeInTurns(int runs, const std::function<void()>& a,
                                                       const std::function<void()>& b) {
    std::vector<double> aMs, bMs;
    for (int r = 0; r < runs; ++r) {
        aMs.push_back(timeIt(1, a).medianMs);
        bMs.push_back(timeIt(1, b).medianMs);
    }
    return {summarise(std::move(aMs)), summarise(std::move(bMs))};
}

// The main program's page engine with the PDF printer as its only printer.
struct EngineOnPdf {
    EngineOnPdf(shared::OpenYear& year, platform::Prompts& prompts)
        : registry({std::make_shared<platform::VirtualPdfPrinter>(prompts)},
                   platform::virtualPdfPrinterName()),
          printer(registry), engine(printer, year, state, prompts) {}

    platform::PrinterRegistry registry;
    platform::Printer printer;
    tolvproject::ReportState state;
    tolvproject::Stampe engine;
};
