#pragma once

#include "tolvproject/priorities/finestrapriorita.h"

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tolvproject {

// The reorder window: the body's works by sector tree node, a search by name, and the move of the
// current work to a new place in the order of the chosen scope. Shown by the workspace's "Riordina
// priorità".
class TFrmRiordinaPriorita : public FinestraPriorita {
    Q_OBJECT
public:
    explicit TFrmRiordinaPriorita(TolvProjectApp& app, QWidget* parent = nullptr);
    ~TFrmRiordinaPriorita() override;

    // Handlers: "Cambia Priorità  ", "Cerca Progetto" (and "Cerca"), "   Chiudi" (Chiudi(), as "Chiudi"
    // and the close box).
    void CambiaPriorita();
    void CercaProgetto();
    // Reloads the list when it is loaded (the priorities changed), staying on the same work.
    void aggiornaLista();

    QPlainTextEdit* DBMemo1 = nullptr;
    QLineEdit* EditCerca = nullptr;
    QLineEdit* EditPriorita = nullptr;
    QPushButton* BtnCambiaPriorita = nullptr;
    QPushButton* BtnCerca = nullptr;
    QPushButton* BtnChiudi = nullptr;
    QAction* MnuCerca = nullptr;
    QAction* MnuChiudi = nullptr;

protected:
    void FormShow() override;

private:
    void aggiornaMemo();

    bool m_trovato = false;
    int m_contaTrovati = 0;
    int m_idInizioRicerca = 0;
};

} // namespace tolvproject
