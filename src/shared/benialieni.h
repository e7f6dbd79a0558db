#pragma once

#include "shared/esito.h"

#include "platform/money.h"

#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace data {
class Connection;
class Query;
} // namespace data
namespace platform {
class Prompts;
}

namespace shared {

class CampoImporto;
class FieldBinder;
class QueryGrid;

// The assets to be sold of one work ("Beni immobili da alienare"): rows of Beni_Alienare through a data
// module's cached assets query, and their total as the work's SpesaAlieni. The main program's dialog
// and the forms program's differ in the boxes they show and in what a written asset and the total
// go to; the program supplies the latter with the work.
class TFrmBeniAlieni : public QDialog {
    Q_OBJECT
public:
    enum class Variante {
        Principale, // every box, the year picked among the programme's three
        Schede,     // no relevance, land-register or year boxes: an asset takes the year of its work
    };

    // What the dialog needs of the work whose assets it shows.
    struct Lavoro {
        int idProgetto = 0;
        // The open year y: the year list offers y, y + 1 and y + 2.
        int annoAperto = 0;
        // The year every asset written takes (the forms program); unset leaves Anno as typed.
        std::function<std::optional<int>()> annoLavoro;
        // The work's totals that follow from the exact sum of its assets (SpesaAlieni, the cost), written
        // in the table inside the transaction that writes the assets, so the two are stored together or
        // not at all: refused when the work is no longer there or a total would leave a work's range.
        std::function<Esito(data::Connection&, platform::Money somma)> scriviTotali;
        // After such a write (and, in the main program, whenever the dialog closes): the window that
        // opened the dialog shows the work's totals as they now stand.
        std::function<void(platform::Money somma)> totaliScritti;
        // "&Chiudi" with a name (the forms program): the window's own pending rows written, as that
        // program does when this dialog closes. False when the write failed (and was shown).
        std::function<bool()> scriviOpera;
    };

    TFrmBeniAlieni(data::Query& qrAlieni, platform::Prompts& prompts, std::function<QString()> idEnte,
                   Variante variante = Variante::Principale, QWidget* parent = nullptr);
    ~TFrmBeniAlieni() override;

    Variante variante() const { return m_variante; }

    // The assets query of a work, as the dialog opens it.
    QString sqlAlieni() const;

    // Shows the work's assets modally. However the dialog is closed, its assets query is then closed
    // (a row not written is dropped). Every write of the assets (a save, a new asset, a deletion) writes
    // the work's totals with them; the main program's card then shows the exact sum of the stored assets
    // as the work's SpesaAlieni, however the dialog closed.
    int Mostra(const Lavoro& lavoro);

    // The exact sum of Valore_Stimato over the work's stored assets; nothing when the table could not
    // be read (the reason in `error`).
    Risultato<platform::Money> sommaBeni() const;

    // The write of the current asset: its body and work set, every cached change applied, with the
    // work's totals. A failure is shown and the edits stay.
    [[nodiscard]] bool ApplyAlieni();
    // The work as its window holds it, written (scriviOpera).
    [[nodiscard]] bool ApplyProgetti();
    bool Nuovo();   // "&Nuovo"
    bool Salva();   // "Salva"
    bool Elimina(); // "Elimina", "Elinina bene selezionato"
    // "&Chiudi": the asset with a name is written first (and, in the forms program, then the work as its
    // editor holds it); a failed write of the asset keeps the dialog.
    bool Chiudi();

    // Double clicks on the pick lists.
    void titoloScelto(const QString& titolo);
    void rilevanzaScelta(const QString& rilevanza);
    void annoScelto(int anno);

    QueryGrid* Grid = nullptr;
    QAction* MnuElimina = nullptr;
    QLabel* LblProgetto = nullptr;
    QLineEdit* EdtDenominazione = nullptr;
    QLineEdit* EdtTitolo = nullptr;
    QLineEdit* EdtRilevanza = nullptr;
    QLineEdit* EdtValore = nullptr;
    QLineEdit* EdtAnno = nullptr;
    QLineEdit* EdtRifCatastale = nullptr;
    QLineEdit* EdtSezione1 = nullptr;
    QLineEdit* EdtFoglio1 = nullptr;
    QLineEdit* EdtParticella1 = nullptr;
    QLineEdit* EdtSub1 = nullptr;
    QListWidget* LstTitolo = nullptr;
    QListWidget* LstRilevanza = nullptr;
    QListWidget* LstAnno = nullptr;
    QPushButton* BtnElimina = nullptr;
    QPushButton* BtnNuovo = nullptr;
    QPushButton* BtnSalva = nullptr;
    QPushButton* BtnChiudi = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool nomeCompilato() const;
    int beniMemorizzati() const;
    void messaggio(const QString& testo);
    void nascondiListe();
    // What goes with every write of the assets: the work's totals from the sum now stored.
    Esito totaliInsieme();
    // The window that opened the dialog shows the work's totals as the stored assets make them.
    void mostraTotali();

    data::Query& m_query;
    platform::Prompts& m_prompts;
    std::function<QString()> m_idEnte;
    Variante m_variante;
    FieldBinder* m_binder;
    CampoImporto* m_valore = nullptr;
    Lavoro m_lavoro;
};

} // namespace shared
