#include "mappa/mappaapp.h"

#include "mappa/carte.h"
#include "mappa/cartografia.h"
#include "mappa/lblprogetti.h"
#include "mappa/mainwindow.h"
#include "mappa/modulodati.h"
#include "mappa/wbmappe.h"
#include "shared/ente.h"
#include "shared/getpasswd.h"
#include "shared/messaggio.h"
#include "shared/sessioneanno.h"
#include "shared/zone.h"

#include <QCoreApplication>

namespace mappa {

MappaApp::MappaApp(platform::Prompts& prompts, platform::Environment environment)
    : Programma(prompts, std::move(environment)) {
    // The title of the program's plain message boxes.
    QCoreApplication::setApplicationName(QStringLiteral("Cartografia"));
    FrmMain = std::make_unique<TFrmMain>(*this);
    FrmLblProgetti = std::make_unique<TFrmLblProgetti>(*this);
    frmGetPass = std::make_unique<shared::TfrmGetPass>(FrmMain->ImageList2.value(6));
    FrmModuloDati = std::make_unique<TFrmModuloDati>(annoAperto(), prompts);
    sessione().setPassiApertura([this](const QString& anno) { return FrmModuloDati->apriAnno(anno); });
    // The editor's grid shows the data module's works, as a layout refers to the module once it exists.
    FrmLblProgetti->collegaDati();
    // The message form of this program has no title-bar buttons.
    FrmMessaggio = std::make_unique<shared::TFrmMessaggio>(false);
    FrmCartografia = std::make_unique<TFrmCartografia>(*this);
    FrmCarte = std::make_unique<TFrmCarte>(*this);
    // The body and zones dialogs of this program: a new coat of arms shows in the dialog only, and the
    // zones stay open as the chooser's list.
    FrmEnte = std::make_unique<shared::TFrmEnte>(
        FrmModuloDati->QrEnte, prompts, [this] { return IdEnte(); }, [this] { return paths().imagesDir(); },
        shared::TFrmEnte::Variante::Cartografia);
    FrmZone = std::make_unique<shared::TFrmZone>(
        FrmModuloDati->QrZone, prompts, [this] { return IdEnte(); }, shared::TFrmZone::Variante::Cartografia);
    FrmWbMappe = std::make_unique<TFrmWbMappe>(*this);
}

MappaApp::~MappaApp() {
    // The forms and their queries go first, then the year they read; the label editor, which shows the
    // data module's works, before the module.
    FrmWbMappe.reset();
    FrmZone.reset();
    FrmEnte.reset();
    FrmCarte.reset();
    FrmCartografia.reset();
    FrmLblProgetti.reset();
    FrmMessaggio.reset();
    FrmModuloDati.reset();
    frmGetPass.reset();
    FrmMain.reset();
    chiudiAnno();
}

QWidget* MappaApp::finestraPrincipale() const {
    return FrmMain.get();
}

} // namespace mappa
