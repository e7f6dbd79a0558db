#include "tolvproject/tolvprojectapp.h"

#include "platform/paths.h"
#include "shared/getpasswd.h"
#include "shared/messaggio.h"
#include "tolvproject/mainwindow.h"
#include "tolvproject/modulodati.h"
#include "tolvproject/passwordbox.h"

namespace tolvproject {

TolvProjectApp::TolvProjectApp(platform::Prompts& prompts) : m_prompts(prompts) {
    // The message form comes first: the password form takes its button pictures from it.
    FrmMessaggio = std::make_unique<shared::TFrmMessaggio>();
    // The data module before the main window, the main window before every form that takes pictures
    // from its ImageList2.
    FrmModuloDati = std::make_unique<TFrmModuloDati>(prompts, [this] { return IdEnte(); });
    FrmModuloDati->setProgramFolder(platform::Paths::installDir());
    FrmMain = std::make_unique<TFrmMain>(*this);
    FrmMain->IdEnte = m_idEnte;
    frmGetPass = std::make_unique<shared::TfrmGetPass>(FrmMain->ImageList2.value(6));
    FrmPassWord = std::make_unique<TFrmPassWord>(*this);
}

TolvProjectApp::~TolvProjectApp() = default;

QString TolvProjectApp::IdEnte() const {
    return FrmMain ? FrmMain->IdEnte : m_idEnte;
}

void TolvProjectApp::setIdEnte(const QString& idEnte) {
    m_idEnte = idEnte;
    if (FrmMain)
        FrmMain->IdEnte = idEnte;
}

QString TolvProjectApp::programFolder() const {
    return platform::Paths::installDir();
}

void TolvProjectApp::setProgramFolder(const QString& folder) {
    platform::Paths::setInstallDir(folder);
    FrmModuloDati->setProgramFolder(platform::Paths::installDir());
}

void TolvProjectApp::terminate(int exitCode) {
    if (m_terminated)
        return;
    m_terminated = true;
    m_exitCode = exitCode;
    if (FrmMain)
        FrmMain->hide();
    if (m_onTerminate)
        m_onTerminate(exitCode);
}

} // namespace tolvproject
