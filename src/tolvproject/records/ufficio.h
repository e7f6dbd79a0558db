#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shared {
class FieldBinder;
}

namespace tolvproject {

class TolvProjectApp;

// The office of the programme and the adoption of the programme ("Dati Ufficio comunale TOLV"): fields of
// the body's Ente row, posted at once by "   &OK    ".
class TFrmUfficio : public QDialog {
    Q_OBJECT
public:
    explicit TFrmUfficio(TolvProjectApp& app, QWidget* parent = nullptr);
    ~TFrmUfficio() override;

    // Where "Responsabile Ufficio" takes the programme's official from: the text of the workspace's
    // official label. Unset, the label is rebuilt from the Ente row.
    std::function<QString()> testoLblResponsabile;

    // The official's name as the label of this form shows it: the workspace label from its 30th
    // character on (which drops its prefix), at most 70 characters.
    static QString responsabileUfficio(const QString& etichetta);

    // Shows the body's row and runs the form modally; Accepted after "Chiudi ".
    int showModal();
    // "   &OK    ": the Ente row posted; the form stays open. A failure is shown and the edits stay.
    [[nodiscard]] bool Conferma();

    QLabel* LblResponsabileUfficio;
    QLineEdit* EdtUfficio;
    QLineEdit* EdtIndirizzo;
    QLineEdit* EdtCap;
    QLineEdit* EdtTelefono;
    QLineEdit* EdtFax;
    QLineEdit* EdtPrefisso;
    QLineEdit* EdtEmail;
    QLineEdit* EdtDataPubblicazione;
    QLineEdit* EdtTipoProvvedimento;
    QLineEdit* EdtNumeroProvvedimento;
    QLineEdit* EdtDataApprovazione;
    QLabel* ImgFirma;
    QPushButton* BtnOK;
    QPushButton* BtnChiudi;

private:
    QString etichettaDaEnte();

    TolvProjectApp& m_app;
    shared::FieldBinder* m_binder;
};

} // namespace tolvproject
