#include "shared/bodyname.h"

namespace shared {

QString bodyDisplayName(const QString& denominazione, const QString& nome, const QString& idEnte) {
    if (idEnte == QLatin1String("410"))
        return denominazione + QStringLiteral(": ") + nome;
    return bodyDisplayNameDi(denominazione, nome);
}

QString bodyDisplayNameDi(const QString& denominazione, const QString& nome) {
    return denominazione + QStringLiteral(" di ") + nome;
}

} // namespace shared
