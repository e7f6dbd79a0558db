// "   Predispone   XML" as the forms program's window runs it, on a synthetic year of 10,000 works: the
// whole export (summaries rebuilt, file built, written and shown), and the longest stretch in which the
// window's thread handled no event - the time the window stays frozen, not repainted and without Annulla.
#include "benchutil.h"
#include "installer/installer.h"
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/mainwindow/mainwindow.h"
#include "tolvschede/schede/prnschedexml.h"
#include "windowtiming.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

// The question about the missing ID answered No; any message stops the benchmark.
class NoPrompts : public SilentPrompts {
public:
    bool question(const QString&, const QString&) override { return false; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const int year = 2010;
    const int works = 10000;
    const platform::Paths paths = syntheticYearForForms(dir.path(), year, works);

    NoPrompts prompts;
    tolvschede::TolvSchedeApp programma(prompts, {paths, platform::Clock::fixed(QDate(year, 6, 1)),
                                                  platform::Connectivity([] { return false; })});
    programma.setIdEnte(QString::fromLatin1(installer::BodyCode));
    programma.FrmMain->AnnoSelezionato = QString::number(year);
    mustSucceed(programma.FrmMain->ApreAnnoSelezionato(), "opening the year");
    mustSucceed(programma.FrmMain->TrasferisciProgetti(), "transfer");

    const int runs = 5;
    std::vector<double> totali, fermi;
    for (int i = 0; i < runs; ++i) {
        const WindowTiming t =
            timeOnWindow([&] { mustSucceed(programma.FrmPrnSchedeXML->PredisponeXML(), "export"); });
        totali.push_back(t.totalMs);
        fermi.push_back(t.frozenMs);
    }
    report(QStringLiteral("Predispone XML of %1 works, the whole export").arg(works), summarise(totali));
    report(QStringLiteral("Predispone XML of %1 works, the window frozen").arg(works), summarise(fermi), 300);
    return 0;
}
