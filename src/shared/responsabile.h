#pragma once

#include "shared/formpersone.h"

class QLineEdit;
class QPushButton;

namespace shared {

// The body's officials ("Funzionario responsabile lavori pubblici"). One form for the main program and
// the forms program: each gives it its own data module's officials query (the body's rows of
// Responsabile, cached, parameter vId_Ente) and its body code.
class TFrmResponsabile : public FormPersone {
    Q_OBJECT
public:
    TFrmResponsabile(data::Query& qrResponsabile, platform::Prompts& prompts, std::function<QString()> idEnte,
                     QWidget* parent = nullptr);
    ~TFrmResponsabile() override;

    // Rereads the body's officials and runs the form modally; the result is Accepted after "Chiudi".
    int showModal();

    // "   &OK    ": writes the officials (ApplyResponsabile), the names being filled.
    [[nodiscard]] bool ApplyResponsabile() { return m_elenco.Apply(); }

    QLineEdit* EdtDataRicevimento;
    QPushButton* BtnNuovo;
    QPushButton* BtnElimina;
    QPushButton* BtnOK;
    QPushButton* BtnChiudi;
};

} // namespace shared
