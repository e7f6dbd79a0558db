#pragma once

#include "shared/programma.h"

#include <memory>

namespace shared {
class TFrmBeniAlieni;
class TFrmEnte;
class TFrmMessaggio;
class TFrmResponsabile;
class TfrmGetPass;
} // namespace shared

namespace tolvschede {

class TDataModule1;
class TFrmMain;
class TFrmNote;
class TFrmPrnSchede;
class TFrmPrnSchedeXML;
class TFrmSchede;

// The application object of the forms program: it creates the forms once, in the program's fixed
// order, owns them, and is how one form reaches another. A test builds a fresh one.
//
// A form joins by a member below at its place in the order and one line in the constructor.
class TolvSchedeApp : public shared::Programma {
public:
    // The environment gives the installation folder, the clock and the network check.
    explicit TolvSchedeApp(platform::Prompts& prompts, platform::Environment environment = {});
    ~TolvSchedeApp() override;

    // The forms, in the order they are created.
    std::unique_ptr<TFrmMain> FrmMain;
    std::unique_ptr<shared::TfrmGetPass> frmGetPass;
    std::unique_ptr<shared::TFrmMessaggio> FrmMessaggio;
    // The editor of the observatory rows; its tabs are bound to DataModule1 once that exists.
    std::unique_ptr<TFrmSchede> FrmSchede;
    std::unique_ptr<TDataModule1> DataModule1;
    std::unique_ptr<shared::TFrmBeniAlieni> FrmBeniAlieni;
    std::unique_ptr<shared::TFrmEnte> FrmEnte;
    std::unique_ptr<shared::TFrmResponsabile> FrmResponsabile;
    std::unique_ptr<TFrmPrnSchedeXML> FrmPrnSchedeXML;
    std::unique_ptr<TFrmNote> FrmNote;
    std::unique_ptr<TFrmPrnSchede> FrmPrnSchede;

protected:
    QWidget* finestraPrincipale() const override;
};

} // namespace tolvschede
