#pragma once

#include "tolvproject/card/schedalogica.h"

#include <QMainWindow>
#include <QMap>
#include <array>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QToolBar;

namespace data {
class Query;
}
namespace shared {
class CampoImporto;
class FieldBinder;
class QueryGrid;
struct ValoreNonSalvato;
enum class Risposta;
} // namespace shared

namespace tolvproject {

class TolvProjectApp;

// The project card: the works of the programme are entered and changed here, one at a time, on the
// current row of the data module's list QrProgetti (whatever list its opener loaded), with a grid of
// the others.
//
// How the other windows open it:
//  - to look at a work of their list (the workspace's grid, the budget articulation, the list of
//    works): verificaSelezione(their list) first, which says "Non è stato selezionato alcun progetto"
//    and refuses an empty list; then make the work current in QrProgetti (and set the workspace's
//    IdProgettoCorrente, IdSettoreCorrente, IdSubSettoreCorrente as they do) and call
//    Mostra(Modalita::Consultazione);
//  - to work on a category (the report-text editor's "Mostra progetti"): QrProgetti holding the body's
//    works of the category that the workspace recorded in IdSettoreCorrente, IdSubSettoreCorrente and
//    CodCategoriaCorrente; then Mostra(Modalita::Completa).
// A card opened while a modal window is up (the list of works) is itself modal, above it.
class TFrmScheda : public QMainWindow {
    Q_OBJECT
public:
    // Consultation withholds new works, deletions and priority changes; the rest is the same.
    enum class Modalita { Completa, Consultazione };

    explicit TFrmScheda(TolvProjectApp& app);
    ~TFrmScheda() override;

    // The notice "Non è stato selezionato alcun progetto" when the opener's list is empty (or closed);
    // true when there is a work to show.
    bool verificaSelezione(const data::Query& lista);
    // Sets the mode and shows the card on the current row of QrProgetti. Showing a card that is not
    // open yet runs FormShow first.
    void Mostra(Modalita modalita);
    Modalita modalita() const;

    // State of the card.
    bool NuovoInCorso = false;
    int IdSubSettoreScheda = 0;
    QString TipoPriorita;

    // Handlers of the menus and the tool bar; each tells whether it did what was asked.
    bool MnuSalvaProgettoClick();   // "Salva", "Salva Progetto"
    bool MnuNuovoprogettoClick();   // "Nuovo", "Nuovo progetto"
    bool MnuEliminaprogettoClick(); // "Elimina", "Elimina progetto"
    bool MnuChiudiClick();          // "Chiudi": false when the card stays open
    // The year's windows close: as "Chiudi", asking Sì, No or Annulla (Annulla keeps the card) ...
    [[nodiscard]] shared::Risposta domandaPerAnno();
    // ... and then doing what was answered: Sì saves the card's own changes of the list, No drops them;
    // false when the card stays (a save refused).
    [[nodiscard]] bool chiudiCon(shared::Risposta risposta);
    // "Stampa" > "Schede selezionate": the forms of the works of the workspace's scope (the body, the
    // current work's sector or its category); true when a job was printed.
    bool Schede1Click();

    void FormShow();
    // The card's write of the list: edit mode, Categoria, the cost, then every pending change of the
    // list (the new works taking their priorities). A failure is shown and the edits stay.
    [[nodiscard]] bool ApplyProgetto();
    [[nodiscard]] bool CalcolaCostoProgetto();
    void SetCheckTipoProgetto();
    void SetCheckLivelloProgetto();
    // Reopens QrProgetti on the category IdSubSettoreScheda.
    [[nodiscard]] bool ApriDataBase();
    // Deletes every asset of the work IdProgettoCorrente; its stored SpesaAlieni becomes 0 with them.
    [[nodiscard]] bool EliminaAlieni();
    // A priority box: the work written, then the change-of-priority dialog.
    void VerificaPriorita(const QString& tipo);

    // What the user does in the boxes (the widgets call these).
    void tipoCliccato(int codice, bool spuntato);
    void livelloCliccato(int codice, bool spuntato);
    void fonteCliccata(int fonte, bool spuntata);
    void importoCliccato(int fonte);
    void capitalePrivatoRilasciato(); // mouse released on "Finanziam. privato"
    void modalitaCliccata(int riga);  // a mode of private capital clicked
    void modalitaScelta(int riga);    // ... and double-clicked
    void zonaScelta(int riga);
    void responsabileScelto(int riga);
    void annoScelto(int anno);
    void listaAnnualeCliccata(bool spuntata);

    QPlainTextEdit* MemoDenominazione = nullptr;
    QMap<int, QCheckBox*> ChkTipo;    // by TipoProgetto code; 5 and 6 hidden
    QMap<int, QCheckBox*> ChkLivello; // by LivelloProgetto code
    QLineEdit* EdtPrioGen = nullptr;
    QLineEdit* EdtPrioSet = nullptr;
    QLineEdit* EdtPrioCat = nullptr;
    std::array<QCheckBox*, NumeroFonti> ChkFonte{};
    std::array<QLineEdit*, NumeroFonti> EdtImporto{};
    QLineEdit* EdtCostoProgetto = nullptr;
    QLineEdit* EdtZona = nullptr;
    QLineEdit* EdtAnnoRiferimento = nullptr;
    QCheckBox* ChkListaAnnuale = nullptr;
    QLineEdit* EdtResponsabile = nullptr;
    QCheckBox* ChkConformita = nullptr;
    shared::QueryGrid* DBGrid1 = nullptr;
    QListView* LstZone = nullptr;
    QListView* LstResponsabili = nullptr;
    QListWidget* LstAnni = nullptr;
    QFrame* PnlCapitalePrivato = nullptr;
    QLineEdit* EdtCapitalePrivato = nullptr;
    QListWidget* LstCapitalePrivato = nullptr;

    QToolBar* ToolBar1 = nullptr;
    QAction* TlbNuovo = nullptr;
    QAction* TlbElimina = nullptr;
    QAction* TlbSalva = nullptr;
    QAction* TlbChiudi = nullptr;
    QAction* MnuChiudi = nullptr;
    QAction* MnuSalvaProgetto = nullptr;
    QAction* MnuNuovoprogetto = nullptr;
    QAction* MnuEliminaprogetto = nullptr;
    QAction* Schede1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void creaFinestra();
    QWidget* creaPannelli();
    QWidget* creaRigaLocalizzazione();
    void creaListe();
    void aggiorna();
    void aggiornaTitolo();
    data::Query& progetti() const;
    int annoAperto() const;
    void notifica(const QString& testo);
    bool domanda(const QString& testo);
    void errore(const QString& testo);
    // The write of the list; with allineaElenco every listed work's flags follow its amounts in the
    // same transaction ("Chiudi" > "Sì").
    [[nodiscard]] bool scrivi(bool allineaElenco = false);
    [[nodiscard]] bool applica(bool allineaElenco);
    [[nodiscard]] bool salva(bool allineaElenco);
    // A new work in place of an empty list, not written: the category the workspace recorded.
    [[nodiscard]] bool nuovoInPosto();
    void scarta();
    [[nodiscard]] bool chiudi(bool conAnnulla);
    // Whether the card holds work to save or drop: changes of its own, or a work without a name.
    [[nodiscard]] bool daSalvare();
    [[nodiscard]] shared::Risposta domandaChiusura(bool conAnnulla);
    // The year session's steps: what was typed and not saved, and letting go of a year that went.
    QList<shared::ValoreNonSalvato> nonSalvato() const;
    void abbandona();
    void apriBeniAlieni();
    // The work's SpesaAlieni as its stored assets make it, shown on its row (stored with the next save).
    void mostraSpesaAlieni(int idProgetto, platform::Money somma);
    void mostraLista(QWidget* lista, QWidget* box, int spostamento = 0);

    TolvProjectApp& m_app;
    shared::FieldBinder* m_binder = nullptr;
    std::array<shared::CampoImporto*, NumeroFonti> m_importi{};
    shared::CampoImporto* m_costo = nullptr;
    bool m_aperta = false;      // between FormShow and a close
    bool m_aggiornando = false; // the boxes are being set from the row
    // Works this card wrote as new and that no "Salva" has completed yet; "Chiudi" > "No" removes
    // those still without a name.
    QList<int> m_nuovi;
};

} // namespace tolvproject
