#pragma once

#include "shared/elencopersone.h"

#include <QDialog>
#include <functional>

class QFormLayout;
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

// What the forms of a body's people (officials, mayor and councillors) share: a grid of surnames beside
// the boxes of a person, bound to the current row of a cached query of the body's rows (parameter
// vId_Ente), and the buttons that save, add and delete rows through ElencoPersone.
class FormPersone : public QDialog {
    Q_OBJECT
public:
    const ElencoPersone& elenco() const { return m_elenco; }

    QueryGrid* Grid = nullptr;
    QLineEdit* EdtTitolo = nullptr;
    QLineEdit* EdtCognome = nullptr;
    QLineEdit* EdtNome = nullptr;
    QLineEdit* EdtQualifica = nullptr;
    QLineEdit* EdtCodFisc = nullptr;
    QLineEdit* EdtIndirizzo = nullptr;
    QLineEdit* EdtTelefono = nullptr;
    QLineEdit* EdtCellulare = nullptr;
    QLineEdit* EdtEmail = nullptr;

protected:
    // messaggioNuovo: what "Nuovo" says when the names of the current row are missing.
    FormPersone(data::Query& query, platform::Prompts& prompts, std::function<QString()> idEnte,
                const QString& messaggioNuovo, QWidget* parent);

    // The grid, its column of surnames headed titoloColonna, then the person's boxes.
    void creaGrigliaECampi(const QString& titoloColonna, int larghezzaGriglia);
    // The rows "Titolo", "Cognome", "Nome", "Qualifica", "Codice fiscale".
    void righeDatiPersonali(QFormLayout* form);
    // The rows "Indirizzo", "Telefono / Cellulare" (the two boxes side by side), "e_mail".
    void righeContatti(QFormLayout* form);
    // The save, new and delete buttons and the grid's row picks, wired to the list. A new row puts the
    // focus in "Titolo".
    void collegaPulsanti(QPushButton* salva, QPushButton* nuovo, QPushButton* elimina);
    // Rereads the body's rows; a failure is shown (false).
    [[nodiscard]] bool rileggi();

    data::Query& m_query;
    platform::Prompts& m_prompts;
    std::function<QString()> m_idEnte;
    ElencoPersone m_elenco;
    FieldBinder* m_binder;
};

} // namespace shared
