#pragma once

#include "platform/environment.h"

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
class TFrmConsiglieri;
class TFrmUfficio;
class TFrmPrio;
class TFrmRiordinaEmergenza;
class TFrmRiordinaPriorita;
class TFrmScheda;
class TFrmWbDownLoad;

// The application object of the main program: it creates the forms once, in the program's fixed
// order, owns them, and is how one form reaches another. A test builds a fresh one.
//
// A form joins by a member below at its place in the order and one line in the constructor; it receives
// this object and reaches the others through it.
class TolvProjectApp {
public:
    // The environment gives the installation folder, the clock and the network check.
    explicit TolvProjectApp(platform::Prompts& prompts, platform::Environment environment = {});
    ~TolvProjectApp();
    TolvProjectApp(const TolvProjectApp&) = delete;
    TolvProjectApp& operator=(const TolvProjectApp&) = delete;

    platform::Prompts& prompts() const { return m_prompts; }
    const platform::Paths& paths() const { return m_environment.paths; }
    const platform::Clock& clock() const { return m_environment.clock; }
    const platform::Connectivity& connectivity() const { return m_environment.connectivity; }
    // The programme year the program has open.
    shared::OpenYear& annoAperto() const { return *m_annoAperto; }

    // The body code of the main window (cdEnte of the settings file): the value of every vId_Ente
    // parameter and the Id_Ente that the saves write. The open year holds it.
    QString IdEnte() const;
    void setIdEnte(const QString& idEnte);

    // Ends the program: hides the main window and leaves the message loop with the code. The program
    // sets how the loop is left; a test only reads terminated() and exitCode().
    void terminate(int exitCode);
    bool terminated() const { return m_terminated; }
    int exitCode() const { return m_exitCode; }
    void setOnTerminate(std::function<void(int)> onTerminate) { m_onTerminate = std::move(onTerminate); }

    // The program's printers (the machine's and the PDF printer, with the program's own current and
    // default printer and the name its PDF prints remember) and its printer object, made on first use.
    platform::PrinterRegistry& printers();
    platform::Printer& printer();
    // Printers of the caller's choosing (tests), before anything has printed.
    void setPrinters(std::unique_ptr<platform::PrinterRegistry> registry);

    // The forms, in the order they are created.
    std::unique_ptr<shared::TFrmMessaggio> FrmMessaggio;
    std::unique_ptr<TFrmModuloDati> FrmModuloDati;
    std::unique_ptr<TFrmMain> FrmMain;
    std::unique_ptr<shared::TfrmGetPass> frmGetPass;
    std::unique_ptr<TFrmPassWord> FrmPassWord;
    std::unique_ptr<TFrmArchivio> FrmArchivio;
    std::unique_ptr<TFrmConsiglieri> FrmConsiglieri;
    std::unique_ptr<TFrmUfficio> FrmUfficio;
    std::unique_ptr<TFrmRiordinaEmergenza> FrmRiordinaEmergenza;
    std::unique_ptr<TFrmPrio> FrmPrio;
    std::unique_ptr<TFrmScheda> FrmScheda;
    std::unique_ptr<shared::TFrmBeniAlieni> FrmBeniAlieni;
    std::unique_ptr<TFrmRiordinaPriorita> FrmRiordinaPriorita;
    std::unique_ptr<shared::TFrmEnte> FrmEnte;
    std::unique_ptr<TFrmWbDownLoad> FrmWbDownLoad;
    std::unique_ptr<shared::TFrmZone> FrmZone;
    std::unique_ptr<shared::TFrmResponsabile> FrmResponsabile;

private:
    platform::Prompts& m_prompts;
    platform::Environment m_environment;
    std::unique_ptr<shared::OpenYear> m_annoAperto;
    bool m_terminated = false;
    int m_exitCode = 0;
    std::function<void(int)> m_onTerminate;
    std::unique_ptr<platform::PrinterRegistry> m_printers;
    std::unique_ptr<platform::Printer> m_printer;
};

} // namespace tolvproject
