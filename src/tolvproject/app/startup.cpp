#include "tolvproject/app/startup.h"

#include "platform/environment.h"
#include "platform/processstart.h"
#include "platform/prompts.h"
#include "platform/singleinstance.h"
#include "platform/trace.h"
#include "shared/finestra.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/backup/backup.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/mainwindow/splash.h"

#include <QApplication>
#include <QFile>

namespace tolvproject {

void avviaAggiornamento(const QString& folder) {
    const QString program = folder + u'/' + kProgrammaAggiornamento;
    // Started as the desktop would: one that does not start changes nothing here.
    if (QFile::exists(program))
        (void)platform::startDetached(program);
}

void cancellaAggiornamento(const QString& folder) {
    const QString program = folder + u'/' + kProgrammaAggiornamento;
    if (QFile::exists(program))
        QFile::remove(program);
}

QStringList puliziaAllAvvio(const platform::Paths& paths) {
    return rimuoviAvanziDiLavoriInterrotti(paths);
}

int runTolvProject() {
    platform::Environment environment;
    const QString folder = environment.paths.installDir();
    platform::SingleInstance copia(platform::SingleInstance::keyFor(QStringLiteral("TolvProject"), folder));
    if (!copia.claim()) {
        platform::trace(QStringLiteral("another copy is running; it answered: ") + copia.reply());
        return 0;
    }

    // What a backup or a download left behind when it was stopped half-way.
    for (const QString& avanzo : puliziaAllAvvio(environment.paths))
        platform::trace(QStringLiteral("removed what a stopped work left: ") + avanzo);
    avviaAggiornamento(folder);
    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    splash->repaint();
    QApplication::processEvents();
    platform::trace(QStringLiteral("splash shown"));
    cancellaAggiornamento(folder);

    QApplication::setQuitOnLastWindowClosed(false); // the main window decides when the program ends
    platform::WidgetPrompts prompts;
    TolvProjectApp app(prompts, std::move(environment));
    prompts.setParent(app.FrmMain.get());
    app.setOnTerminate([](int code) { QCoreApplication::exit(code); });
    copia.setShowHandler([&app] {
        const QString done = app.FrmMain->mostraSuRichiesta();
        platform::trace(QStringLiteral("show requested: ") + done);
        return done;
    });

    splash->hide();
    splash.reset();
    shared::mostraATuttoSchermo(app.FrmMain.get());
    // The first show may already have ended the program (no settings file).
    if (app.terminated())
        return app.exitCode();
    return QApplication::exec();
}

} // namespace tolvproject
