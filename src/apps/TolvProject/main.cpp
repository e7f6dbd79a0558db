#include "platform/fonts.h"
#include "tolvproject/app/startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    platform::installFontSubstitutes();
    // Dates are shown "dd/MM/yyyy" wherever the program shows one (the dataset layer formats them so),
    // whatever the user's locale says.
    return tolvproject::runTolvProject();
}
