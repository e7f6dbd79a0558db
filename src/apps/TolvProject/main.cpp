#include "platform/fonts.h"
#include "platform/language.h"
#include "tolvproject/app/startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    platform::installFontSubstitutes();
    if (!platform::useItalianLanguage(application))
        qWarning("Qt's Italian translations are missing (package qt6-translations-l10n): standard dialogs "
                 "speak English");
    // Dates are shown "dd/MM/yyyy" wherever the program shows one (the dataset layer formats them so),
    // whatever the user's locale says.
    return tolvproject::runTolvProject();
}
