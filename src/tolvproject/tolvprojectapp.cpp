#include "tolvproject/tolvprojectapp.h"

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

} // namespace tolvproject
