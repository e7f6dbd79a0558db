#pragma once

#include "shared/programma.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {
class Printer;
class PrinterRegistry;
class Prompts;
} // namespace platform

namespace shared {
class OpenYear;
class TFrmBeniAlieni;
class TFrmEnte;
class TFrmMessaggio;
class TFrmResponsabile;
class TFrmZone;
class TfrmGetPass;
} // namespace shared

namespace tolvproject {

class TFrmModuloDati;
class TFrmMain;
class TFrmPassWord;
class TFrmArchivio;
class TFrmBilancio;
class TFrmConsiglieri;
class TFrmListaOpere;
class TFrmUfficio;
class TFrmPrio;
class TFrmRiordinaEmergenza;
class TFrmRiordinaPriorita;
class TFrmScheda;
class TFrmWbDownLoad;
class TFrmEditor;
class TFrmStatistiche;
using TFrmStatisticheai = TFrmStatistiche;
class TFrmGallery;

// The application object of the main program: it creates the forms once, in the program's fixed
// order, owns them, and is how one form reaches another. A test builds a fresh one.
//
// A form joins by a member below at its place in the order and one line in the constructor; it receives
// this object and reaches the others through it.
class TolvProjectApp : public shared::Programma {
public:
    // The environment gives the installation folder, the clock and the network check.
    explicit TolvProjectApp(platform::Prompts& prompts, platform::Environment environment = {});
    ~TolvProjectApp() override;

    // The forms, in the order they are created.
    std::unique_ptr<shared::TFrmMessaggio> FrmMessaggio;
    std::unique_ptr<TFrmModuloDati> FrmModuloDati;
    std::unique_ptr<TFrmMain> FrmMain;
    std::unique_ptr<shared::TfrmGetPass> frmGetPass;
    std::unique_ptr<TFrmPassWord> FrmPassWord;
    std::unique_ptr<TFrmArchivio> FrmArchivio;
    std::unique_ptr<TFrmConsiglieri> FrmConsiglieri;
    std::unique_ptr<TFrmUfficio> FrmUfficio;
    std::unique_ptr<TFrmGallery> FrmGallery;
    std::unique_ptr<TFrmRiordinaEmergenza> FrmRiordinaEmergenza;
    std::unique_ptr<TFrmListaOpere> FrmListaOpere;
    std::unique_ptr<TFrmPrio> FrmPrio;
    std::unique_ptr<TFrmScheda> FrmScheda;
    std::unique_ptr<shared::TFrmBeniAlieni> FrmBeniAlieni;
    std::unique_ptr<TFrmStatistiche> FrmStatistiche;
    std::unique_ptr<TFrmRiordinaPriorita> FrmRiordinaPriorita;
    std::unique_ptr<shared::TFrmEnte> FrmEnte;
    std::unique_ptr<TFrmWbDownLoad> FrmWbDownLoad;
    std::unique_ptr<TFrmEditor> FrmEditor;
    std::unique_ptr<shared::TFrmZone> FrmZone;
    std::unique_ptr<TFrmStatisticheai> FrmStatisticheai;
    std::unique_ptr<shared::TFrmResponsabile> FrmResponsabile;
    std::unique_ptr<TFrmBilancio> FrmBilancio;

protected:
    QWidget* finestraPrincipale() const override;
};

} // namespace tolvproject
