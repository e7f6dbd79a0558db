#pragma once

#include "shared/programma.h"

#include <memory>

namespace shared {
class TFrmEnte;
class TFrmMessaggio;
class TFrmZone;
class TfrmGetPass;
} // namespace shared

namespace mappa {

class TFrmCarte;
class TFrmCartografia;
class TFrmLblProgetti;
class TFrmMain;
class TFrmModuloDati;
class TFrmWbMappe;

// The application object of the cartography program: it creates the forms once, in the program's
// order, owns them, and is how one form reaches another. A test builds a fresh one.
class MappaApp : public shared::Programma {
public:
    explicit MappaApp(platform::Prompts& prompts, platform::Environment environment = {});
    ~MappaApp() override;

    // The forms, in the order they are created.
    std::unique_ptr<TFrmMain> FrmMain;
    std::unique_ptr<TFrmLblProgetti> FrmLblProgetti;
    std::unique_ptr<shared::TfrmGetPass> frmGetPass;
    std::unique_ptr<TFrmModuloDati> FrmModuloDati;
    std::unique_ptr<shared::TFrmMessaggio> FrmMessaggio;
    std::unique_ptr<TFrmCartografia> FrmCartografia;
    std::unique_ptr<TFrmCarte> FrmCarte;
    std::unique_ptr<shared::TFrmEnte> FrmEnte;
    std::unique_ptr<shared::TFrmZone> FrmZone;
    std::unique_ptr<TFrmWbMappe> FrmWbMappe;

protected:
    QWidget* finestraPrincipale() const override;
};

} // namespace mappa
