#pragma once

#include <QString>

namespace platform {
class PrinterRegistry;
}

// The default-printer routines each program carries. The remembered name (vStampanteDefault) is the
// registry's, so every use within a program shares it; platform::PdfPrinterSwitch runs the whole
// protocol around a PDF print and is what the printouts use.
namespace shared {

// Gives the name of the program's current printer and remembers it; with no current printer, gives an
// empty name and keeps the name remembered before.
void GetStampanteDefault(platform::PrinterRegistry& registry, QString& Name);

// Makes every printer named Name the program's default printer and has the next job follow it; a name
// that matches no printer changes nothing.
void SetStampanteDefault(platform::PrinterRegistry& registry, const QString& Name);

// The name remembered by the last GetStampanteDefault.
QString vStampanteDefault(const platform::PrinterRegistry& registry);

} // namespace shared
