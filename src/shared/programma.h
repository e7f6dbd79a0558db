#pragma once

#include "platform/environment.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace platform {
class Printer;
class PrinterRegistry;
class Prompts;
} // namespace platform

namespace shared {

class OpenYear;
class SessioneAnno;

// What the application object of every program of the suite has: the dialogs (prompts), what it takes
// from the machine (installation folder, clock, network check), the open year with the body code, the
// way the program ends, and its printers. Each program's own object derives from it, creates its forms
// in the program's order and owns them; forms reach each other through it. A test builds a fresh one.
class Programma {
public:
    Programma(platform::Prompts& prompts, platform::Environment environment);
    virtual ~Programma();
    Programma(const Programma&) = delete;
    Programma& operator=(const Programma&) = delete;

    platform::Prompts& prompts() const { return m_prompts; }
    const platform::Paths& paths() const { return m_environment.paths; }
    const platform::Clock& clock() const { return m_environment.clock; }
    const platform::Connectivity& connectivity() const { return m_environment.connectivity; }
    // The programme year the program has open.
    OpenYear& annoAperto() const { return *m_annoAperto; }
    // The year's session: how the year is changed, its windows closed, and a year replaced under the
    // program told.
    SessioneAnno& sessione() const { return *m_sessione; }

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

protected:
    // What the program takes from the machine, for the program's own set-up (the network check's server).
    platform::Environment& ambiente() { return m_environment; }
    // The window that terminate() hides.
    virtual QWidget* finestraPrincipale() const = 0;
    // For the destructors of the programs: the year closes after their forms are gone.
    void chiudiAnno();

private:
    platform::Prompts& m_prompts;
    platform::Environment m_environment;
    std::unique_ptr<OpenYear> m_annoAperto;
    std::unique_ptr<SessioneAnno> m_sessione;
    bool m_terminated = false;
    int m_exitCode = 0;
    std::function<void(int)> m_onTerminate;
    std::unique_ptr<platform::PrinterRegistry> m_printers;
    std::unique_ptr<platform::Printer> m_printer;
};

} // namespace shared
