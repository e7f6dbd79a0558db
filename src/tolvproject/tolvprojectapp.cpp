#include "tolvproject/tolvprojectapp.h"

#include "platform/printer.h"
#include "platform/printers.h"
#include "tolvproject/modulodati.h"

namespace tolvproject {

TolvProjectApp::TolvProjectApp(platform::Prompts& prompts) : m_prompts(prompts) {
    FrmModuloDati = std::make_unique<TFrmModuloDati>(prompts, [this] { return IdEnte(); });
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
