#pragma once

#include "shared/esito.h"

#include <QString>
#include <QVariant>
#include <QValidator>
#include <optional>

namespace data {
struct FieldDef;
}
namespace platform {
class Money;
class Prompts;
}

namespace shared {

// What the text of a box stores in a field, read once and as a whole when the box is left: numbers the
// Italian way ("6.240" is 6240, "48,3" is 48.3), whole numbers only in integer fields, amounts within
// their range and never negative, dates as dd/mm/yyyy. Empty stores nothing (null). A refused text gives
// the message to show, which names the caption the user sees beside the box.
[[nodiscard]] Risultato<QVariant> valoreDigitato(const data::FieldDef& campo, const QString& testo,
                                                 const QString& didascalia);

// The same for an amount box, whatever the field's type.
[[nodiscard]] Risultato<platform::Money> importoDigitato(const QString& testo, const QString& didascalia);

// "L'importo non può essere negativo (campo Propria)".
QString messaggioImportoNegativo(const QString& didascalia);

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
