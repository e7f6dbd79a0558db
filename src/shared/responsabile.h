#pragma once

#include "shared/elencopersone.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

class FieldBinder;
class QueryGrid;

// The body's officials ("Funzionario responsabile lavori pubblici"). One form for the main program and
// the forms program: each gives it its own data module's officials query (the body's rows of
// Responsabile, cached, parameter vId_Ente) and its body code.
class TFrmResponsabile : public QDialog {
    Q_OBJECT
public:
    TFrmResponsabile(data::Query& qrResponsabile, platform::Prompts& prompts, std::function<QString()> idEnte,
                     QWidget* parent = nullptr);
    ~TFrmResponsabile() override;

    // Rereads the body's officials and runs the form modally; the result is Accepted after "Chiudi".
    int showModal();

    // "   &OK    ": writes the officials (ApplyResponsabile), the names being filled.
    bool ApplyResponsabile() { return m_elenco.Apply(); }
    const ElencoPersone& elenco() const { return m_elenco; }

    QueryGrid* Grid;
    QLineEdit* EdtTitolo;
    QLineEdit* EdtCognome;
    QLineEdit* EdtNome;
    QLineEdit* EdtQualifica;
    QLineEdit* EdtCodFisc;
    QLineEdit* EdtIndirizzo;
    QLineEdit* EdtTelefono;
    QLineEdit* EdtCellulare;
    QLineEdit* EdtEmail;
    QLineEdit* EdtDataRicevimento;
    QPushButton* BtnNuovo;
    QPushButton* BtnElimina;
    QPushButton* BtnOK;
    QPushButton* BtnChiudi;

private:
    data::Query& m_query;
    platform::Prompts& m_prompts;
    std::function<QString()> m_idEnte;
    ElencoPersone m_elenco;
    FieldBinder* m_binder;
};

} // namespace shared
