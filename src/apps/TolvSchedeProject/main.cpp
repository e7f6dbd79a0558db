#include "platform/application.h"
#include "tolvschede/app/startup.h"

int main(int argc, char* argv[]) {
    platform::Application application(argc, argv);
    return tolvschede::runTolvSchedeProject();
}
