#include "tolvproject/tolvprojectapp.h"

#include "tolvproject/modulodati.h"

namespace tolvproject {

TolvProjectApp::TolvProjectApp(platform::Prompts& prompts) : m_prompts(prompts) {
    FrmModuloDati = std::make_unique<TFrmModuloDati>(prompts, [this] { return IdEnte(); });
}

TolvProjectApp::~TolvProjectApp() = default;

} // namespace tolvproject
