#pragma once

#include "shared/programma.h"

#include <memory>

namespace shared {
class TFrmMessaggio;
class TfrmGetPass;
} // namespace shared

namespace mappa {

class TFrmCarte;
class TFrmCartografia;
class TFrmLblProgetti;
class TFrmMain;
class TFrmModuloDati;

// The application object of the cartography program: it creates the forms once, in the program's
// order, owns them, and is how one form reaches another. A test builds a fresh one.
class MappaApp : public shared::Programma {
public:
    explicit MappaApp(platform::Prompts& prompts, platform::Environment environment = {});
    ~MappaApp() override;

    // The forms, in the order they are created. The body and zones dialogs (FrmEnte, FrmZone) and the
    // browser page of the new maps (FrmWbMappe) come after FrmCarte, in this order.
    std::unique_ptr<TFrmMain> FrmMain;
    std::unique_ptr<TFrmLblProgetti> FrmLblProgetti;
    std::unique_ptr<shared::TfrmGetPass> frmGetPass;
    std::unique_ptr<TFrmModuloDati> FrmModuloDati;
    std::unique_ptr<shared::TFrmMessaggio> FrmMessaggio;
    std::unique_ptr<TFrmCartografia> FrmCartografia;
    std::unique_ptr<TFrmCarte> FrmCarte;

protected:
    QWidget* finestraPrincipale() const override;
};

} // namespace mappa
