#pragma once

#include <QString>
#include <memory>

namespace platform {
class Prompts;
}

namespace tolvproject {

class TFrmModuloDati;
class TFrmPrio;
class TFrmRiordinaEmergenza;
class TFrmRiordinaPriorita;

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

    // The forms, in the order they are created.
    std::unique_ptr<TFrmModuloDati> FrmModuloDati;
    std::unique_ptr<TFrmRiordinaEmergenza> FrmRiordinaEmergenza;
    std::unique_ptr<TFrmPrio> FrmPrio;
    std::unique_ptr<TFrmRiordinaPriorita> FrmRiordinaPriorita;

private:
    platform::Prompts& m_prompts;
    QString m_idEnte;
};

} // namespace tolvproject
