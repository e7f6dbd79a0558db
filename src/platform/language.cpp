/*
 * Sets up Italian for the program and converts numbers to and from text the Italian way.
 * readTypedNumber splits typed text into sign, whole digits, decimal mark and fraction.
 * readDecimal and readInteger both build on it, so they accept the same shapes of input.
 */
#include "platform/language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <cmath>
#include <limits>

namespace platform {

namespace {

QLocale italian() {
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

bool useItalianLanguage(QApplication& application) {
    // The default locale is set even when the Qt translations fail to load. The translator is
    // owned by the application once installed and is deleted on failure.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

QString decimalText(double value) {
    if (value == 0)
        value = 0; // no "-0"
    // Gives the fewest digits that read back to the same double, with a decimal comma and no
    // grouping: 1234.5 gives "1234,5".
    return italian().toString(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<TypedNumber> readTypedNumber(const QString& text) {
    // Sign, then: thousands grouped in threes with an optional comma part; or digits with a comma part;
    // or digits with a point part (a decimal point).
    static const QRegularExpression numero(QStringLiteral(
        "^([-+]?)(?:([1-9][0-9]{0,2}(?:\\.[0-9]{3})+)(?:(,)([0-9]*))?|([0-9]*)(?:([,.])([0-9]*))?)$"));
    const QRegularExpressionMatch m = numero.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    TypedNumber n;
    n.negative = m.captured(1) == u'-';
    // A point followed by groups of exactly three digits is read as thousands: "1.234" is 1234,
    // while "1.5" falls to the second form and is 1.5. "1.234,5" is 1234 with the fraction "5".
    if (m.capturedLength(2) > 0) {
        n.whole = m.captured(2).remove(u'.');
        n.decimalMark = m.capturedLength(3) > 0;
        n.fraction = m.captured(4);
    } else {
        n.whole = m.captured(5);
        n.decimalMark = m.capturedLength(6) > 0;
        n.fraction = m.captured(7);
    }
    // This refuses "-", ",", and empty text, all of which the expression matches.
    if (n.whole.isEmpty() && n.fraction.isEmpty())
        return std::nullopt; // a sign or a separator alone
    return n;
}

std::optional<double> readDecimal(const QString& text) {
    const std::optional<TypedNumber> n = readTypedNumber(text);
    if (!n)
        return std::nullopt;
    QString c = n->whole.isEmpty() ? QStringLiteral("0") : n->whole;
    if (!n->fraction.isEmpty())
        c += u'.' + n->fraction;
    bool ok = false;
    const double d = c.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return n->negative ? -d : d;
}

std::optional<int> readInteger(const QString& text) {
    const std::optional<TypedNumber> n = readTypedNumber(text);
    // A decimal mark makes the text no integer even with nothing after it: "12," is refused. A
    // leading sign with no digits is also refused.
    if (!n || n->decimalMark || n->whole.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = n->whole.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const qlonglong signedValue = n->negative ? -v : v;
    // Digits too long for a long long fail toLongLong. Values past int's range fail here.
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(signedValue);
}

} // namespace platform
