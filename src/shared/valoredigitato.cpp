/*
 * Turns text typed in a box into a stored value, checked by the field's type. Amounts are read
 * through importoDigitato against their limits, and the other types through the platform readers.
 * Each refusal carries a message naming the box by its caption. TestoInRiga keeps a one-line box
 * to a single line of whole characters in the chosen case.
 */
#include "shared/valoredigitato.h"

#include "data/query.h"
#include "data/schema.h"
#include "platform/language.h"
#include "platform/money.h"
#include "platform/prompts.h"
#include "shared/didascalia.h"
#include "shared/formato.h"

namespace shared {

Risultato<platform::Money> importoDigitato(const QString& testo, const QString& didascalia,
                                           const LimitiImporto& limiti) {
    const std::optional<platform::TypedNumber> numero = platform::readTypedNumber(testo);
    if (!numero)
        return Esito::fallito(messaggioValoreNonValido(testo, didascalia));
    // With migliaiaIntere, a dot before decimals in text with no comma is refused, and the comma
    // form is suggested: 12.50 gets 12,50.
    if (limiti.migliaiaIntere && numero->decimalMark && !numero->fraction.isEmpty() && !testo.contains(u','))
        return Esito::fallito(
            messaggioValoreNonValido(testo, didascalia) +
            QStringLiteral(": per i decimali usa la virgola (%1)").arg(testo.trimmed().replace(u'.', u',')));
    const QString cifre = numero->whole + numero->fraction;
    // A minus sign is refused only when some digit is not zero, so -0 or -0,00 passes on to
    // Money::fromText.
    if (numero->negative && cifre.count(u'0') != cifre.size())
        return Esito::fallito(messaggioImportoNegativo(didascalia));
    const std::optional<platform::Money> importo = platform::Money::fromText(testo);
    if (!importo) {
        // A number all the same: more decimals than an amount keeps, or more digits.
        QString decimali = numero->fraction;
        // Trailing zeros are not counted: 1,123450 has five significant decimals and is called not
        // valid. Otherwise the failure is taken as too many whole digits and reported against the
        // maximum.
        while (decimali.endsWith(u'0'))
            decimali.chop(1);
        if (decimali.size() > 4)
            return Esito::fallito(messaggioValoreNonValido(testo, didascalia));
        return Esito::fallito(messaggioOltreMassimo(testo.trimmed(), limiti.massimo, didascalia));
    }
    if (*importo > limiti.massimo)
        return Esito::fallito(messaggioOltreMassimo(testo.trimmed(), limiti.massimo, didascalia));
    return *importo;
}

Esito nelMassimoOpera(platform::Money importo, const QString& didascalia) {
    if (importo <= kMassimoImportoOpera)
        return {};
    return Esito::fallito(messaggioOltreMassimo(importo, kMassimoImportoOpera, didascalia));
}

Risultato<QVariant> valoreDigitato(const data::FieldDef& campo, const QString& testo,
                                   const QString& didascalia) {
    const bool testuale = campo.isText();
    // Spaces alone are kept for text fields but count as empty for all other types; empty gives a
    // null QVariant.
    if (testuale ? testo.isEmpty() : testo.trimmed().isEmpty())
        return QVariant();
    const QString rifiuto = messaggioValoreNonValido(testo, didascalia);
    switch (campo.type) {
    case data::FieldType::Text:
    case data::FieldType::Memo:
        // The box holds no more than the field: a longer text is refused, never cut.
        if (campo.width > 0 && testo.size() > campo.width)
            return Esito::fallito(rifiuto);
        return QVariant(testo);
    case data::FieldType::Integer:
    case data::FieldType::AutoInc: {
        const std::optional<int> n = platform::readInteger(testo);
        if (!n)
            return Esito::fallito(rifiuto);
        return QVariant(*n);
    }
    case data::FieldType::Money: {
        // Money fields are read with the default limits of importoDigitato.
        const Risultato<platform::Money> importo = importoDigitato(testo, didascalia);
        if (!importo.ok())
            return Esito(importo);
        return importo->toVariant();
    }
    case data::FieldType::Number: {
        const std::optional<double> d = platform::readDecimal(testo);
        if (!d)
            return Esito::fallito(rifiuto);
        return QVariant(*d);
    }
    case data::FieldType::Date: {
        QVariant data;
        if (!data::Query::normalize(campo, testo, &data))
            return Esito::fallito(rifiuto);
        return data;
    }
    }
    // Any type the switch does not handle is refused as not valid.
    return Esito::fallito(rifiuto);
}

QString messaggioImportoNegativo(const QString& didascalia) {
    if (didascalia.isEmpty())
        return QStringLiteral("L'importo non può essere negativo");
    return QStringLiteral("L'importo non può essere negativo (campo %1)").arg(didascalia);
}

QString messaggioOltreMassimo(const QString& importo, platform::Money massimo, const QString& didascalia) {
    const QString testo = QStringLiteral("'%1' supera il massimo di %2").arg(importo, formatEsatto(massimo));
    return didascalia.isEmpty() ? testo : testo + QStringLiteral(" per il campo ") + didascalia;
}

QString messaggioOltreMassimo(platform::Money importo, platform::Money massimo, const QString& didascalia) {
    return messaggioOltreMassimo(formatEsatto(importo), massimo, didascalia);
}

std::optional<int> interoRisposto(const QString& testo, platform::Prompts& prompts) {
    const std::optional<int> n = platform::readInteger(testo);
    // The error is shown here and nullopt is returned, so callers only need to stop.
    if (!n)
        prompts.error(messaggioInteroNonValido(testo));
    return n;
}

QString messaggioInteroNonValido(const QString& testo) {
    return QStringLiteral("'%1' non è un valore intero valido").arg(testo);
}

QString TestoInRiga::inRiga(const QString& testo) {
    // Line breaks become spaces. Then high-low surrogate pairs are copied whole, and any lone
    // surrogate is dropped.
    const QString riga = platform::lineBreaksAs(testo, u' ');
    QString out;
    out.reserve(riga.size());
    for (qsizetype i = 0; i < riga.size(); ++i) {
        const QChar c = riga.at(i);
        if (c.isHighSurrogate() && i + 1 < riga.size() && riga.at(i + 1).isLowSurrogate()) {
            out += c;
            out += riga.at(++i);
        } else if (!c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

QValidator::State TestoInRiga::validate(QString& input, int& pos) const {
    QString fatto = inRiga(input);
    if (m_maiuscole == Maiuscole::Tutte)
        fatto = fatto.toUpper();
    else if (m_maiuscole == Maiuscole::Nessuna)
        fatto = fatto.toLower();
    if (fatto != input) {
        // The cursor moves to the length of the cleaned text before it, capped at the new length.
        // For example, with x, a lone surrogate and y, and the cursor at 2, the surrogate is
        // dropped and the cursor becomes 1.
        pos = int(qMin(inRiga(input.left(pos)).size(), fatto.size()));
        input = fatto;
    }
    // Every input is accepted once rewritten, so this validator never refuses what is typed.
    return Acceptable;
}

} // namespace shared
