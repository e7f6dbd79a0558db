// The project forms of a synthetic year of 1,000 works (500 sheets) to the PDF printer, against the same
// sheets drawn with plain QPainter calls on a QPdfWriter set up the same way, in the same run.
// Usage: bench_schede [--pdf FILE]   (FILE keeps the PDF the engine wrote)
#include "benchpdf.h"
#include "plainschede.h"

#include "data/query.h"
#include "installer/installer.h"
#include "platform/fonts.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "tolvproject/reports/schedecheck.h"
#include "tolvproject/reports/schedetabelle.h"
#include "tolvproject/reports/stampe.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>
#include <optional>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The font substitutes are in place before either way draws a sheet.
    platform::installFontSubstitutes();
    const QString keep = pdfToKeep(argc, argv);
    const int works = 1000;
    const int runs = 5;

    QTemporaryDir dir;
    QString error;
    const int year = 2026;
    if (!installer::makeSyntheticYear(dir.path(), year, works, &error))
        qFatal("%s", qPrintable(error));
    const QString enginePdf = dir.filePath(QStringLiteral("engine.pdf"));
    // The PDF printer's save dialog is answered with enginePdf, so each engine run writes that
    // same file.
    SaveTo prompts(enginePdf);
    shared::OpenYear openYear{platform::Paths(dir.path())};
    openYear.setIdEnte(QString::fromLatin1(installer::BodyCode));
    if (!openYear.open(QString::number(year), &error))
        qFatal("cannot open the year: %s", qPrintable(error));

    EngineOnPdf pdf(openYear, prompts);
    tolvproject::Stampe& engine = pdf.engine;

    int engineSheets = 0;
    const auto viaEngineStep = [&] {
        // Reset before each run so the page count of one job does not carry into the next.
        pdf.state.ContaPagine = 0;
        if (!engine.run([&] {
                engine.beginJob(QPageLayout::Landscape,
                                QStringLiteral("Schede dei progetti programma triennale"));
                // The sheet count is kept to check it against the plain drawing's.
                engineSheets = tolvproject::PrnSchedaCheck(engine, {});
                if (!engine.endJob())
                    qFatal("the engine's job was not delivered");
            }))
            qFatal("the engine's job failed");
    };
    int plainSheets = 0;
    const auto viaPainterStep = [&] {
        // The forms query is reopened on each run, so reading the data is part of both timings.
        const auto q = tolvproject::apriSchede(openYear, {}, &error);
        if (!q)
            qFatal("%s", qPrintable(error));
        // Both ways write into the temporary directory, which is removed when dir goes out of
        // scope; hence the copy below for --pdf.
        QPdfWriter writer(dir.filePath(QStringLiteral("plain.pdf")));
        setUpLikeThePdfPrinter(writer);
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::white);
        // For year 2026 the header reads the body name followed by " - Programma triennale delle
        // opere pubbliche - anno 2026 - 2028".
        PlainSchede plain{painter,
                          engine.intestazione().bodyName +
                              QStringLiteral(" - Programma triennale delle opere pubbliche - anno %1 - %2")
                                  .arg(year)
                                  .arg(year + 2)};
        plain.face(QStringLiteral("Ms San Serif"));
        plainSheets = plain.print(*q, writer);
    };

    // Each step runs `runs` times; viaEngine and viaPainter hold the two timings.
    const auto [viaEngine, viaPainter] = timeInTurns(runs, viaEngineStep, viaPainterStep);
    // Unequal counts would mean the two ways drew different work, and the ratio below would
    // compare unlike jobs.
    if (engineSheets != plainSheets)
        qFatal("the engine printed %d sheets, the plain drawing %d", engineSheets, plainSheets);

    report(QStringLiteral("forms of %1 works (%2 sheets), engine to the PDF printer")
               .arg(works)
               .arg(engineSheets),
           viaEngine);
    report(QStringLiteral("the same sheets, plain QPainter on QPdfWriter"), viaPainter);
    // The ratio is of the medians, so a single slow run of either way does not swing it.
    reportRatio(QStringLiteral("forms: engine/plain time"), viaEngine.medianMs / viaPainter.medianMs, 1.30);
    if (!keep.isEmpty()) {
        // QFile::copy does not overwrite an existing file, hence the remove first.
        QFile::remove(keep);
        if (!QFile::copy(enginePdf, keep))
            qFatal("cannot keep the PDF in %s", qPrintable(keep));
    }
    return 0;
}
