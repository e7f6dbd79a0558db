#pragma once

#include <QString>

namespace platform {
class Prompts;
}

namespace shared {

// The checks of the two Italian identification numbers the record dialogs run when their box is left.
// They inform and never block: the value stays in the box and in the row whatever they say.

// The message for a VAT number (partita IVA: 11 digits, the last a check digit); empty when it passes.
// An empty text passes.
QString messaggioPartitaIva(const QString& text);
// The message for a personal tax code (codice fiscale: 16 letters and digits, the last a check letter);
// empty when it passes. Letters are checked without regard to case; an empty text passes.
QString messaggioCodiceFiscale(const QString& text);

// The checks as the dialogs run them: the message, when there is one, is also shown in a plain message box.
QString ControllaPartitaIva(const QString& text, platform::Prompts& prompts);
QString ControllaCodiceFiscale(const QString& text, platform::Prompts& prompts);

// The title of a plain message box: the application's name.
QString titoloApplicazione();

} // namespace shared
