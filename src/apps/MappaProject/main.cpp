/*
 * Starts the program: sets up the platform application, then runs MappaApp through the shared
 * runner.
 */
#include "mappa/mainwindow.h"
#include "mappa/mappaapp.h"
#include "platform/application.h"
#include "shared/eseguiprogramma.h"

int main(int argc, char* argv[]) {
    platform::Application application(argc, argv);
    return shared::eseguiProgramma<mappa::MappaApp>();
}
