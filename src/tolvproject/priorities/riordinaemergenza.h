#pragma once

#include "tolvproject/priorities/finestrapriorita.h"

class QAction;
class QPushButton;

namespace tolvproject {

// The emergency renumbering window: the priorities are typed straight into the list and saved, or
// renumbered 1, 2, 3 ... in list order by a click on a column title, or all three renumbered at once.
// Its list (QGen) holds typed priorities until saved. Shown by the workspace's "Riordina  priorità in
// emergenza" after its warning.
class TFrmRiordinaEmergenza : public FinestraPriorita {
    Q_OBJECT
public:
    explicit TFrmRiordinaEmergenza(TolvProjectApp& app, QWidget* parent = nullptr);
    ~TFrmRiordinaEmergenza() override;

    // Handlers: a click on a column title of the grid, "      Salva ", "Riordina tutte le priorità    ",
    // "       Chiudi" (Chiudi(), as "Chiudi" and the close box).
    void TitoloClick(int column);
    // False when not saved (the reason shown).
    [[nodiscard]] bool Salva();
    void RiordinaTutte();
    // Reloads the list when it is loaded and holds no unsaved edits (the priorities changed elsewhere).
    void aggiornaLista();
    // The year's windows close: typed priorities not yet saved are asked about, Sì saving them.
    [[nodiscard]] shared::Risposta domandaPerAnno() override;
    [[nodiscard]] bool chiudiCon(shared::Risposta risposta) override;

    QPushButton* BtnRiordinaTutte = nullptr;
    QPushButton* BtnSalva = nullptr;
    QPushButton* BtnChiudi = nullptr;
    QAction* MnuChiudi = nullptr;

protected:
    void FormShow() override;
};

} // namespace tolvproject
