#include "shared/bodyname.h"

namespace shared {

QString bodyDisplayName(const QString& kind, const QString& name, const QString& bodyCode, bool rule410) {
    const bool colon = rule410 && bodyCode == QLatin1String("410");
    return kind + (colon ? QStringLiteral(": ") : QStringLiteral(" di ")) + name;
}

} // namespace shared
