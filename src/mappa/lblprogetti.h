#pragma once

#include "mappa/cartografia.h"
#include "mappa/finestramappa.h"

#include <optional>

class QSlider;

namespace mappa {

class ImmaginePiccola;

// The label editor: places the label of a work of the open zone on its map and removes it. The only
// writer of Progetti.GeoX and GeoY, through QrLblProgetti; every write is applied at once, a failure is
// shown, and the labels are redrawn from the rows after every change. Closing it rereads the viewer's
// works and writes the zone's labelled map.
class TFrmLblProgetti : public FinestraMappa {
    Q_OBJECT
public:
    explicit TFrmLblProgetti(MappaApp& app);
    ~TFrmLblProgetti() override;
    // The grid of the works, once the data module exists (the editor is created before it).
    void collegaDati();

    enum Modo { Mostrato = 1, Origine = 2, Inserisci = 3, Elimina = 4 };

    int ModoEtichette = Mostrato;

    // Shows the editor on the viewer's map with the labels of QrLblProgetti.
    void mostra();

    // Insert mode: the current work's label at the point. Delete mode: the label under the point goes.
    void mappaPremuta(QPoint punto);
    // In the other modes a click locates the work whose label is under the press.
    void mappaCliccata();
    // The coordinates, then the magnifier.
    void mappaMossa(QPoint punto) override;
    void TlbOrigineClick();
    void TlbInserisciClick(bool premuto);
    void TlbEliminaClick(bool premuto);
    void TlbCercaClick();
    void TlbResetClick();
    // The grid's pop-up "Elimina etichetta ".
    void MnuEliminaEtichettaClick();
    // The labels drawn again from the rows.
    void ridisegna();
    // The hidden editor lets go of its map.
    void rilascia();
    // Whether the viewer's works could be read again at the last closing (its labelled map then written).
    bool elencoRiletto() const { return m_elencoRiletto; }

    ImmaginePiccola* ImageLt = nullptr; // the magnifier
    shared::QueryGrid* DBGrid1 = nullptr;
    QAction* MnuEliminaEtichetta = nullptr;
    QAction* MnuChiudiCollegamento = nullptr;
    QAction* TlbOrigine = nullptr;
    QAction* TlbInserisci = nullptr;
    QAction* TlbElimina = nullptr;
    QAction* TlbCerca = nullptr;
    QAction* TlbReset = nullptr;
    QSlider* TrackBar1 = nullptr; // "Zoom cartografia ", 1 to 4

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    data::Query& elenco() const override;
    QString campoNome() const override { return QStringLiteral("Denominazione"); }

private:
    data::Query& etichette() const { return elenco(); }
    // The mode and the insert and delete buttons that show it.
    void impostaModo(int modo);
    // GeoX and GeoY of the current work, applied and committed. A failure is shown and the row keeps
    // what the table holds.
    bool scriviPosizione(QPoint posizione);

    // The year went under the program: the editor hides, writing nothing; the zone it showed has its
    // labelled map written again once the restored year is open (riscriviMappa).
    void abbandona();
    void riscriviMappa();

    QWidget* m_pannelloGriglia = nullptr;
    struct ZonaDaRiscrivere {
        ZonaAperta zona;
        QString fileMappa;
    };
    std::optional<ZonaDaRiscrivere> m_daRiscrivere;
    bool m_elencoRiletto = false;
};

} // namespace mappa
