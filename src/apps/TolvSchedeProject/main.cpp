/*
 * Starts the program: creates the platform application, then runs TolvSchedeApp through the shared
 * runner and returns its exit code.
 */
#include "platform/application.h"
#include "shared/eseguiprogramma.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/mainwindow/mainwindow.h"

int main(int argc, char* argv[]) {
    platform::Application application(argc, argv);
    return shared::eseguiProgramma<tolvschede::TolvSchedeApp>();
}
