#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QLineEdit;
class QPlainTextEdit;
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

// The zones of the body's territory ("Zone comunali"), on a data module's cached zones query. The main
// program and the cartography program differ only in what closing leaves behind.
class TFrmZone : public QDialog {
    Q_OBJECT
public:
    enum class Variante {
        Principale,  // closing closes the zones query
        Cartografia, // the query stays open as the zone list of the map chooser
    };

    TFrmZone(data::Query& qrZone, platform::Prompts& prompts, std::function<QString()> idEnte,
             Variante variante = Variante::Principale, QWidget* parent = nullptr);
    ~TFrmZone() override;

    // Rereads the body's zones (the query keeps its text, with the body code bound to vIdEnte) and runs
    // the form modally; Rejected after "&Chiudi".
    int showModal();

    // The record-write step of the zones: every cached change written, the current row's body code set.
    // A failure is shown and the edits stay.
    [[nodiscard]] bool ApplyZone();
    bool Salva();
    bool Nuovo();
    bool Elimina();
    // "&Chiudi": saves a zone with a name, then closes; a failed save keeps the form open.
    bool Chiudi();

    Variante variante() const { return m_variante; }

    QueryGrid* Grid;
    QLineEdit* EdtDenominazione;
    QLineEdit* EdtPopResidente;
    QLineEdit* EdtSuperficie;
    QLineEdit* EdtPerimetro;
    QLineEdit* EdtPopStagionale;
    QPlainTextEdit* MemoDescrizione;
    QPushButton* BtnElimina;
    QPushButton* BtnNuovo;
    QPushButton* BtnSalva;
    QPushButton* BtnChiudi;
    QAction* MnuEliminaZona;

private:
    bool denominazioneCompilata() const;
    void chiusa();

    data::Query& m_query;
    platform::Prompts& m_prompts;
    std::function<QString()> m_idEnte;
    Variante m_variante;
    FieldBinder* m_binder;
};

} // namespace shared
