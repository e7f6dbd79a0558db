#pragma once

// What the printing benchmarks share (besides benchutil.h's SaveTo): a QPdfWriter set up as the PDF printer sets up its own, and two ways of doing the same work timed in turns.
#include "benchutil.h"

#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "tolvproject/reports/stampe.h"

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <utility>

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
    auto summary = [](std::vector<double>& ms) {
        std::sort(ms.begin(), ms.end());
        return BenchResult{ms[ms.size() / 2], ms.front()};
    };
    return {summary(aMs), summary(bMs)};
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
