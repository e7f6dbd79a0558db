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

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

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

    // A heartbeat on the window's thread: the longest gap between two of its beats is the freeze.
    QElapsedTimer orologio;
    orologio.start();
    qint64 ultimo = 0;
    qint64 fermo = 0;
    QTimer battito;
    battito.setInterval(5);
    QObject::connect(&battito, &QTimer::timeout, [&] {
        fermo = std::max(fermo, orologio.elapsed() - ultimo);
        ultimo = orologio.elapsed();
    });
    battito.start();

    const int runs = 5;
    std::vector<double> totali, fermi;
    for (int i = 0; i < runs; ++i) {
        QEventLoop giro;
        QTimer::singleShot(0, [&] {
            fermo = 0;
            ultimo = orologio.elapsed();
            QElapsedTimer t;
            t.start();
            mustSucceed(programma.FrmPrnSchedeXML->PredisponeXML(), "export");
            totali.push_back(double(t.nsecsElapsed()) / 1e6);
            fermi.push_back(double(std::max(fermo, orologio.elapsed() - ultimo)));
            giro.quit();
        });
        giro.exec();
    }
    report(QStringLiteral("Predispone XML of %1 works, the whole export").arg(works), summarise(totali));
    report(QStringLiteral("Predispone XML of %1 works, the window frozen").arg(works), summarise(fermi), 300);
    return 0;
}
