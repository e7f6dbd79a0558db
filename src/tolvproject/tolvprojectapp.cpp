/*
 * Creates the application's forms in a fixed order, each reaching the others through *this. The
 * data module instead gets the prompts and a callback that reads IdEnte at call time.
 */
#include "tolvproject/tolvprojectapp.h"

#include "tolvproject/modulodati.h"
#include "tolvproject/priogen.h"
#include "tolvproject/riordinaemergenza.h"
#include "tolvproject/riordinapriorita.h"

namespace tolvproject {

TolvProjectApp::TolvProjectApp(platform::Prompts& prompts) : m_prompts(prompts) {
    FrmModuloDati = std::make_unique<TFrmModuloDati>(prompts, [this] { return IdEnte(); });
    FrmRiordinaEmergenza = std::make_unique<TFrmRiordinaEmergenza>(*this);
    FrmPrio = std::make_unique<TFrmPrio>(*this);
    FrmRiordinaPriorita = std::make_unique<TFrmRiordinaPriorita>(*this);
}

// Defined here, where the form types are complete, so the unique_ptr members can destroy them.
TolvProjectApp::~TolvProjectApp() = default;

} // namespace tolvproject
