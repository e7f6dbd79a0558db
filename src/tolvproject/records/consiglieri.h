#pragma once

#include "shared/formpersone.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tolvproject {

class TolvProjectApp;

// The roles of the list under "Qualifica", in their order.
QStringList ruoliConsiglieri();
// Consiglieri.Parametro of a role: 0 for the executive (mayor, province president, aldermen), 1 for the
// council (its president and the councillors), 2 for "Altro"; -1 for a text that is no role of the list.
int ParametroRuolo(const QString& ruolo);

// The mayor, aldermen and councillors of the body: a borderless form with its own title bar, on the data
// module's cached QrConsiglieri. Closing leaves the query open.
class TFrmConsiglieri : public shared::FormPersone {
    Q_OBJECT
public:
    explicit TFrmConsiglieri(TolvProjectApp& app, QWidget* parent = nullptr);
    ~TFrmConsiglieri() override;

    // Rereads the body's people and runs the form modally; Accepted after "   Chiudi   ".
    int showModal();

    // The record-write step of the list (every cached change; the current row's body code set).
    [[nodiscard]] bool ApplyConsiglieri() { return m_elenco.Apply(); }
    // A role picked in the list: the row is edited, Qualifica takes the role's text, Parametro its code.
    bool ScegliRuolo(const QString& ruolo);
    void mostraRuoli();

    QLabel* LblTitolo;
    QToolButton* BtnChiudiBarra;
    QListWidget* LstRuoli;
    QPushButton* BtnElimina;
    QPushButton* BtnNuovo;
    QPushButton* BtnSalva;
    QPushButton* BtnChiudi;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TolvProjectApp& m_app;
};

} // namespace tolvproject
