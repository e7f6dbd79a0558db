#pragma once

#include <QString>
#include <memory>

namespace platform {
class Printer;
class PrinterRegistry;
class Prompts;
} // namespace platform

namespace shared {
class TFrmEnte;
class TFrmResponsabile;
class TFrmZone;
} // namespace shared

namespace tolvproject {

class TFrmModuloDati;
class TFrmConsiglieri;
class TFrmUfficio;

// The application object of the main program: it creates the forms once, in the program's fixed
// order, owns them, and is how one form reaches another. A test builds a fresh one.
class TolvProjectApp {
public:
    explicit TolvProjectApp(platform::Prompts& prompts);
    ~TolvProjectApp();
    TolvProjectApp(const TolvProjectApp&) = delete;
    TolvProjectApp& operator=(const TolvProjectApp&) = delete;

    platform::Prompts& prompts() const { return m_prompts; }

    // The body code of the main window (cdEnte of the settings file): the value of every vId_Ente
    // parameter and the Id_Ente that the saves write.
    QString IdEnte() const { return m_idEnte; }
    void setIdEnte(const QString& idEnte) { m_idEnte = idEnte; }

    // The program's printers (the machine's and the PDF printer, with the program's own current and
    // default printer and the name its PDF prints remember) and its printer object, made on first use.
    platform::PrinterRegistry& printers();
    platform::Printer& printer();
    // Printers of the caller's choosing (tests), before anything has printed.
    void setPrinters(std::unique_ptr<platform::PrinterRegistry> registry);

    // The forms, in the order they are created.
    std::unique_ptr<TFrmModuloDati> FrmModuloDati;
    std::unique_ptr<TFrmConsiglieri> FrmConsiglieri;
    std::unique_ptr<TFrmUfficio> FrmUfficio;
    std::unique_ptr<shared::TFrmEnte> FrmEnte;
    std::unique_ptr<shared::TFrmZone> FrmZone;
    std::unique_ptr<shared::TFrmResponsabile> FrmResponsabile;

private:
    platform::Prompts& m_prompts;
    QString m_idEnte;
    std::unique_ptr<platform::PrinterRegistry> m_printers;
    std::unique_ptr<platform::Printer> m_printer;
};

} // namespace tolvproject
