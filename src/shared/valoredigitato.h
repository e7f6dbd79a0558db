#pragma once

#include "platform/money.h"
#include "shared/esito.h"

#include <QString>
#include <QValidator>
#include <QVariant>
#include <optional>

namespace data {
struct FieldDef;
}
namespace platform {
class Prompts;
}

namespace shared {

// What the text of a box stores in a field, read once and as a whole when the box is left: numbers the
// Italian way ("6.240" is 6240, "48,3" is 48.3), whole numbers only in integer fields, amounts within
// their range and never negative, dates as dd/mm/yyyy. Empty stores nothing (null). A refused text gives
// the message to show, which names the caption the user sees beside the box.
[[nodiscard]] Risultato<QVariant> valoreDigitato(const data::FieldDef& campo, const QString& testo,
                                                 const QString& didascalia);

// The largest amount of a work, in thousands of euro (a funding source, a commitment, an asset, the cost,
// the assets' total): the forms program holds it still in euro, times 1000, within an amount's range.
inline constexpr platform::Money kMassimoImportoOpera = platform::Money::fromUnits(99'999'999);

// What an amount box takes besides a number that is not negative.
struct LimitiImporto {
    platform::Money massimo = platform::Money::max();
    // The box keeps whole thousands: a point before decimals ("1.25", "12.5") is refused, for it is the
    // clerk's 1.250 as often as 1,25; the comma says decimals.
    bool migliaiaIntere = false;
};

// An amount of a work that follows from others (its cost, the total of its assets): refused beyond the
// largest of a work, with the message that names the caption the clerk sees.
[[nodiscard]] Esito nelMassimoOpera(platform::Money importo, const QString& didascalia);

// The same for an amount box, whatever the field's type.
[[nodiscard]] Risultato<platform::Money> importoDigitato(const QString& testo, const QString& didascalia,
                                                         const LimitiImporto& limiti = {});

// "L'importo non può essere negativo (campo Propria)".
QString messaggioImportoNegativo(const QString& didascalia);
// "'100.000.000' supera il massimo di 99.999.999 per il campo Propria": an amount typed, or one that
// follows from it (the cost, a total), beyond the largest the box's field takes.
QString messaggioOltreMassimo(const QString& importo, platform::Money massimo, const QString& didascalia);
QString messaggioOltreMassimo(platform::Money importo, platform::Money massimo, const QString& didascalia);

// A whole number answered in an input box, read as the integer boxes read it ("6.240", " 12 "); anything
// else is refused with the conversion error box, "'abc' non è un valore intero valido".
[[nodiscard]] std::optional<int> interoRisposto(const QString& testo, platform::Prompts& prompts);
QString messaggioInteroNonValido(const QString& testo);

// The texts of one-line boxes: a pasted line break becomes one blank, and a box cut at its limit keeps
// whole characters (the halves of a pair never stay alone). Optionally forces the case.
class TestoInRiga : public QValidator {
    Q_OBJECT
public:
    enum class Maiuscole { Come, Tutte, Nessuna };
    explicit TestoInRiga(QObject* parent, Maiuscole maiuscole = Maiuscole::Come)
        : QValidator(parent), m_maiuscole(maiuscole) {}

    State validate(QString& input, int& pos) const override;

    // The text as such a box keeps it.
    static QString inRiga(const QString& testo);

private:
    Maiuscole m_maiuscole;
};

} // namespace shared
