/*
 * Forwards the default-printer calls to the platform registry: the getter fills Name from
 * rememberCurrent, the setter passes Name to makeDefault, and vStampanteDefault returns
 * remembered.
 */
#include "shared/printing/printerswitch.h"

#include "platform/printers.h"

namespace shared {

void GetStampanteDefault(platform::PrinterRegistry& registry, QString& Name) {
    Name = registry.rememberCurrent();
}

void SetStampanteDefault(platform::PrinterRegistry& registry, const QString& Name) {
    registry.makeDefault(Name);
}

QString vStampanteDefault(const platform::PrinterRegistry& registry) {
    return registry.remembered();
}

} // namespace shared
