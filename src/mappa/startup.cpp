#include "mappa/startup.h"

#include "mappa/mainwindow.h"
#include "mappa/mappaapp.h"
#include "platform/environment.h"
#include "platform/prompts.h"
#include "shared/finestra.h"

#include <QApplication>

namespace mappa {

int runMappaProject() {
    QApplication::setQuitOnLastWindowClosed(false); // the main window decides when the program ends
    platform::WidgetPrompts prompts;
    MappaApp app(prompts, platform::Environment{});
    prompts.setParent(app.FrmMain.get());
    app.setOnTerminate([](int code) { QCoreApplication::exit(code); });
    shared::mostraATuttoSchermo(app.FrmMain.get());
    // The first show may already have ended the program (no settings file).
    if (app.terminated())
        return app.exitCode();
    return QApplication::exec();
}

} // namespace mappa
