#include "platform/language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <cmath>

namespace platform {

namespace {

QLocale italian() {
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

bool useItalianLanguage(QApplication& application) {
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
    return italian().toString(value, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> readDecimal(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    // The Italian reading takes the points of "1.234,5" as thousands separators, and so those of a whole
    // number grouped in threes as the boxes show it ("1.500"); any other point is a decimal point.
    static const QRegularExpression migliaia(QStringLiteral("^[-+]?[1-9]\\d{0,2}(\\.\\d{3})+$"));
    const double d = t.contains(u',') || migliaia.match(t).hasMatch()
                         ? QLocale(QLocale::Italian, QLocale::Italy).toDouble(t, &ok)
                         : t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace platform
