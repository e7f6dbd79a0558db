#include "platform/richtextunits.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace platform {

double formatUnitsPerInch() {
    // The same rule QTextDocument applies to documents that have no paint device of their own.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return qRound(screen->logicalDotsPerInchX());
    }
    return 100;
}

int formatToTwips(double value) {
    const double twips = value * 1440.0 / formatUnitsPerInch();
    if (!(twips > -1e9 && twips < 1e9))
        return 0;
    return qRound(twips);
}

} // namespace platform
