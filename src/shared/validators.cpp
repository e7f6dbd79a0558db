/*
 * Checks Italian VAT numbers and tax codes by length, allowed characters and check character,
 * returning an empty message when the text passes. The Controlla variants also show any message in
 * a box titled with the application's display name.
 */
#include "shared/validators.h"

#include "platform/prompts.h"

#include <QGuiApplication>

namespace shared {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Value of a character in an odd position (1st, 3rd, ... 15th) of a tax code; a digit counts as the
// letter of the same place (0 as A, 1 as B, ...).
int oddValue(QChar c) {
    static const int kOdd[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    // Callers pass only uppercase letters and digits, so the index stays within 0..25.
    const int place = isDigit(c) ? c.unicode() - u'0' : c.unicode() - u'A';
    return kOdd[place];
}

// Value of a character in an even position (2nd ... 14th): a digit its value, a letter its place from A = 0.
int evenValue(QChar c) {
    return isDigit(c) ? c.unicode() - u'0' : c.unicode() - u'A';
}

} // namespace

QString messaggioPartitaIva(const QString& text) {
    if (text.isEmpty())
        return {};
    if (text.size() != 11)
        return QStringLiteral("La lunghezza della partita IVA non è corretta: \n\rla partita IVA deve essere "
                              "lunga esattamente 11 caratteri.");
    for (QChar c : text)
        if (!isDigit(c))
            return QStringLiteral("La partita IVA contiene dei caratteri non ammessi: \n\rla partita IVA "
                                  "dovrebbe contenere solo cifre.");
    int s = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = text[i].unicode() - u'0';
        if (i % 2 == 0) {
            s += d;
        } else {
            const int twice = 2 * d;
            // Doubling a digit at an odd index and subtracting 9 above 9 adds the doubled value's
            // digit sum: 6 doubles to 12, which counts as 3.
            s += twice >= 9 ? twice - 9 : twice;
        }
    }
    // Example: 12345678903 sums to 47 over its first ten digits, so the check digit must be (10 -
    // 7) % 10 = 3, and it is.
    if ((10 - s % 10) % 10 != text[10].unicode() - u'0')
        return QStringLiteral("La partita IVA non è valida: \n\ril codice di controllo non corrisponde.");
    return {};
}

QString messaggioCodiceFiscale(const QString& text) {
    if (text.isEmpty())
        return {};
    if (text.size() != 16)
        return QStringLiteral("La lunghezza del codice fiscale non è corretta: \n\ril codice fiscale deve "
                              "essere lungo esattamente 16 caratteri.");
    // Uppercasing first makes lowercase letters count as the same letters in both the character
    // check and the sums.
    const QString code = text.toUpper();
    for (QChar c : code)
        if (!isDigit(c) && !(c >= u'A' && c <= u'Z'))
            return QStringLiteral("Il codice fiscale contiene dei caratteri non validi: \n\ri soli caratteri "
                                  "validi sono le lettere e le cifre.");
    int s = 0;
    for (int i = 0; i < 15; ++i)
        s += i % 2 == 0 ? oddValue(code[i]) : evenValue(code[i]);
    // The check letter is the sum modulo 26 counted from A: a sum of 27 needs B.
    if (QChar(u'A' + s % 26) != code[15])
        return QStringLiteral(
            "Il codice fiscale non è corretto: \n\ril codice di controllo non corrisponde.");
    return {};
}

QString titoloApplicazione() {
    return QGuiApplication::applicationDisplayName();
}

QString ControllaPartitaIva(const QString& text, platform::Prompts& prompts) {
    const QString message = messaggioPartitaIva(text);
    if (!message.isEmpty())
        prompts.message(platform::Prompts::Icon::None, titoloApplicazione(), message);
    return message;
}

QString ControllaCodiceFiscale(const QString& text, platform::Prompts& prompts) {
    const QString message = messaggioCodiceFiscale(text);
    if (!message.isEmpty())
        prompts.message(platform::Prompts::Icon::None, titoloApplicazione(), message);
    return message;
}

} // namespace shared
