#pragma once

#include "platform/environment.h"
#include "platform/prompts.h"
#include "shared/finestra.h"

#include <QApplication>

namespace shared {

// The whole life of a program of the suite once its application object exists: the real dialogs, the
// main window over the whole screen (its first show reads the settings and asks for the login), and the
// message loop until the program ends. Returns the process's exit code. `App` derives from Programma and
// has its main window as FrmMain.
template <class App> int eseguiProgramma() {
    QApplication::setQuitOnLastWindowClosed(false); // the main window decides when the program ends
    platform::WidgetPrompts prompts;
    App app(prompts, platform::Environment{});
    prompts.setParent(app.FrmMain.get());
    app.setOnTerminate([](int code) { QCoreApplication::exit(code); });
    mostraATuttoSchermo(app.FrmMain.get());
    // The first show may already have ended the program (no settings file).
    if (app.terminated())
        return app.exitCode();
    return QApplication::exec();
}

} // namespace shared
