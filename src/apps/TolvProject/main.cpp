#include "platform/application.h"
#include "tolvproject/app/startup.h"

int main(int argc, char* argv[]) {
    platform::Application application(argc, argv);
    // Dates are shown "dd/MM/yyyy" wherever the program shows one (the dataset layer formats them so),
    // whatever the user's locale says.
    return tolvproject::runTolvProject();
}
