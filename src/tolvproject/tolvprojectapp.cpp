#include "tolvproject/tolvprojectapp.h"

#include "platform/printer.h"
#include "platform/printers.h"
#include "shared/ente.h"
#include "shared/responsabile.h"
#include "shared/zone.h"
#include "tolvproject/consiglieri.h"
#include "tolvproject/modulodati.h"
#include "tolvproject/ufficio.h"

namespace tolvproject {

TolvProjectApp::TolvProjectApp(platform::Prompts& prompts) : m_prompts(prompts) {
    FrmModuloDati = std::make_unique<TFrmModuloDati>(prompts, [this] { return IdEnte(); });
    FrmConsiglieri = std::make_unique<TFrmConsiglieri>(*this);
    FrmUfficio = std::make_unique<TFrmUfficio>(*this);
    FrmEnte = std::make_unique<shared::TFrmEnte>(
        FrmModuloDati->QrEnte, prompts, [this] { return IdEnte(); },
        [this] { return FrmModuloDati->programFolder() + QStringLiteral("/Images"); });
    FrmZone = std::make_unique<shared::TFrmZone>(FrmModuloDati->QrZone, prompts, [this] { return IdEnte(); });
    FrmResponsabile = std::make_unique<shared::TFrmResponsabile>(FrmModuloDati->QrResponsabile, prompts,
                                                                 [this] { return IdEnte(); });
}

TolvProjectApp::~TolvProjectApp() = default;

platform::PrinterRegistry& TolvProjectApp::printers() {
    if (!m_printers)
        m_printers = platform::PrinterRegistry::forThisMachine(m_prompts);
    return *m_printers;
}

platform::Printer& TolvProjectApp::printer() {
    if (!m_printer)
        m_printer = std::make_unique<platform::Printer>(printers());
    return *m_printer;
}

void TolvProjectApp::setPrinters(std::unique_ptr<platform::PrinterRegistry> registry) {
    m_printer.reset();
    m_printers = std::move(registry);
}

} // namespace tolvproject
