// The project forms of a synthetic year of 10,000 works (5,000 sheets) to the PDF printer, started as the
// clerk starts them: the card's "Stampa" > "Schede selezionate" over every work of the body, and the
// workspace's "Schede programma triennale". For each: how long after the choice the save dialog asks
// where, the longest time the window's thread went without handling an event (a window frozen that long),
// and the whole print.
#include "benchpdf.h"
#include "benchutil.h"

#include "platform/fonts.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>

namespace {

// The save dialog answered with the file, the moment it asked noted on the clock of the run.
class Chiede : public SaveTo {
public:
    const QElapsedTimer* orologio = nullptr;
    qint64 chiestoMs = -1;
    std::optional<QString> saveFileName(const QString& title, const QString& suggested,
                                        const QString& filter) override {
        if (orologio)
            chiestoMs = orologio->elapsed();
        return SaveTo::saveFileName(title, suggested, filter);
    }
};

struct Misura {
    double chiestoMs = 0; // the save dialog asked
    double fermoMs = 0;   // the longest the window's thread handled no event
    double totaleMs = 0;  // the print, from the choice to its end
};

// Runs `scelta` from the window's event loop, as a menu choice runs, while a timer of the window's thread
// notes every gap between its ticks.
Misura misura(QApplication& app, Chiede& prompts, const std::function<void()>& scelta) {
    Misura m;
    QElapsedTimer orologio;
    qint64 ultimo = 0;
    double fermo = 0;
    QTimer battito;
    battito.setInterval(5);
    QObject::connect(&battito, &QTimer::timeout, [&] {
        const qint64 ora = orologio.elapsed();
        fermo = std::max(fermo, double(ora - ultimo));
        ultimo = ora;
    });
    prompts.orologio = &orologio;
    prompts.chiestoMs = -1;
    QTimer::singleShot(0, [&] {
        orologio.start();
        battito.start();
        scelta();
        const qint64 fine = orologio.elapsed();
        fermo = std::max(fermo, double(fine - ultimo));
        battito.stop();
        m.totaleMs = double(fine);
        app.quit();
    });
    app.exec();
    if (prompts.chiestoMs < 0)
        qFatal("the save dialog never asked");
    m.chiestoMs = double(prompts.chiestoMs);
    m.fermoMs = fermo;
    return m;
}

void riporta(const QString& voce, const std::vector<Misura>& misure) {
    auto serie = [&](double Misura::*campo) {
        std::vector<double> v;
        for (const Misura& m : misure)
            v.push_back(m.*campo);
        return summarise(std::move(v));
    };
    report(voce + QStringLiteral(": save dialog asked after"), serie(&Misura::chiestoMs), 300);
    report(voce + QStringLiteral(": longest without events"), serie(&Misura::fermoMs), 300);
    report(voce + QStringLiteral(": the whole print"), serie(&Misura::totaleMs));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    const int works = 10000;
    const int runs = 3;

    ProgrammaSuPdf programma(2026, works);
    tolvproject::TolvProjectApp& tolv = *programma.tolv;
    const QString pdf = programma.dir.filePath(QStringLiteral("schede.pdf"));
    // The program answers through the fixture's prompts; the PDF printer's save dialog through these,
    // which note when it asked.
    Chiede prompts;
    tolv.setPrinters(std::make_unique<platform::PrinterRegistry>(
        std::vector<std::shared_ptr<platform::PrinterDriver>>{
            std::make_shared<platform::VirtualPdfPrinter>(prompts)},
        platform::virtualPdfPrinterName()));
    prompts.file = pdf;
    mustSucceed(tolv.FrmArchivio->ProgettiChangeAllSettore(), "listing the works");
    QAction* triennale = tolv.FrmArchivio->findChild<QAction*>(QStringLiteral("Schedeprogrammatriennale"));
    if (!triennale)
        qFatal("no entry \"Schede programma triennale\"");

    std::vector<Misura> scheda, menu;
    for (int r = 0; r < runs; ++r) {
        QFile::remove(pdf);
        scheda.push_back(misura(app, prompts, [&] { tolv.FrmScheda->Schede1Click(); }));
        mustSucceed(QFile::exists(pdf), "the card's forms");
        QFile::remove(pdf);
        menu.push_back(misura(app, prompts, [&] { triennale->trigger(); }));
        mustSucceed(QFile::exists(pdf), "the workspace's forms");
    }
    riporta(QStringLiteral("forms of %1 works, card").arg(works), scheda);
    riporta(QStringLiteral("forms of %1 works, workspace").arg(works), menu);
    return 0;
}
