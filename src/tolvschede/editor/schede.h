#pragma once

#include "tolvschede/editor/schedelogica.h"

#include <QHash>
#include <QList>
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
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;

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

namespace tolvschede {

class Forniture;
class TDataModule1;
class TolvSchedeApp;

// The working window of the forms program, shown over the main window each time a year is opened: the
// body's observatory rows (QrProgettiOsservatorio of the data module) on four tabs - the card of a work,
// the split of its cost over the years and quarters, the goods and services, the financial summary -
// with a tool bar below that follows the tab.
//
// Every change made here goes into the cache of QrProgettiOsservatorio and reaches the table with
// "   Salva  ". The cache is dropped whenever the rows are selected again: by a selection, by a change to
// any tab but the articolazione, by each showing and by the next opening of a year; what the clerk typed
// in it is asked about first.
class TFrmSchede : public QMainWindow {
    Q_OBJECT
public:
    enum Scheda { SchedaProgetti, SchedaArticolazione, SchedaForniture, SchedaRiepilogo };
    enum Barra { BarraProgetti, BarraRiepilogo, BarraForniture };

    explicit TFrmSchede(TolvSchedeApp& app);
    ~TFrmSchede() override;

    // The data module comes after this window in the program's order: its queries are bound here.
    void collegaModuloDati(TDataModule1& dataModule);

    // Shows the window on the open year, on the first tab, over the whole screen and in front.
    void Mostra();
    // What each showing does: headings of the open year, the rows reselected, the first tab.
    void FormShow();

    int IdProgettoCorrente = 0; // the work whose assets the assets dialog shows
    int ModoTrimestre = TrimestreInizio;
    Selezione selezione() const { return m_selezione; }

    // The card refresh: boxes of the row, categories and officials on the row's, the row put in edit
    // mode with a default CodAmministrazione, the triennium total.
    void DBGridProgetti0CellClick();
    // The selections ("   Seleziona   "). The list of works is read again: what was typed on it is asked
    // about first, as at a change of tab; false when the selection stays.
    bool PMnProgettiTriennioClick();
    bool PMnListaAnnualeClick();
    bool PMnAltriAnniClick();
    [[nodiscard]] bool ApplicaSelezione(Selezione selezione);
    // A tab chosen by the user. Every tab but "Articolazione finanziaria" reads the list of works again:
    // what was typed on it is asked about first (Sì saves it through "Salva", No lets the reading drop it,
    // Annulla and Escape keep it with the tab that was open).
    void CambiaScheda(int indice);

    // The tool bars.
    bool TlbTrasferisciClick();    // "Progetti  tolv  "
    bool TlbSalvaProgettiClick();  // "   Salva  " of the projects
    bool TlbSalvaRiepilogoClick(); // "   Salva  " of the summary
    void TlbChiudiClick();         // every "Chiudi" and the header's close button
    bool TlbInfoClick();           // "info ..."
    void MnuDatiComunaliClick();
    void MnuFunzionariClick();

    // The card.
    // A box of the type, level or priority group: ticked, it is the group's only one and stores its code.
    void sceltaCliccata(const QMap<int, QCheckBox*>& caselle, const QString& campo, int codice,
                        bool spuntata);
    void fonteCliccata(int fonte, bool spuntata);
    void importoCliccato(int fonte);
    void importoLasciato(int fonte);
    void modalitaCliccata(int riga);
    void modalitaScelta(int riga);
    void responsabileCliccato(int riga);
    void annoScelto(int anno);
    void zonaCliccata(int riga);
    void finalitaCliccata(int riga);
    void categoriaCliccata(int riga);

    // The articolazione.
    void trimestreCliccato(int modo);
    [[nodiscard]] bool salvaTrimestre();
    void esciTrimestre();
    void ImpostaParametri(); // the triennium total

    // The summary tab's refresh: every row selected, the summaries rebuilt, the goods and services total.
    [[nodiscard]] bool AggiornaRiepilogo();

    QWidget* PnlIntestazione = nullptr;
    QToolButton* BtnChiudiIntestazione = nullptr;
    QTabWidget* PgcSchede = nullptr;
    QStackedWidget* PgcMnu = nullptr;

    // Projects.
    shared::QueryGrid* DBGridProgetti0 = nullptr;
    QPlainTextEdit* MemoDenominazione = nullptr;
    std::array<QCheckBox*, NumeroFonti> ChkFonte{};
    std::array<QLineEdit*, NumeroFonti> EdtImporto{};
    QMap<int, QCheckBox*> ChkPriorita;
    QMap<int, QCheckBox*> ChkTipo; // 5, 6 and 9 hidden
    QMap<int, QCheckBox*> ChkLivello;
    QLineEdit* EdtResponsabile = nullptr;
    QLineEdit* EdtAnnoRiferimento = nullptr;
    QCheckBox* ChkConformitaUrbanistica = nullptr;
    QCheckBox* ChkConformitaAmbientale = nullptr;
    QCheckBox* ChkListaAnnuale = nullptr;
    QLineEdit* EdtCostoProgetto = nullptr;
    QLineEdit* EdtZona = nullptr;
    QLineEdit* EdtFinalita = nullptr;
    QLineEdit* EdtCategoria = nullptr;
    QListView* LstResponsabili = nullptr;
    QListWidget* LstAnni = nullptr;
    QListView* LstZone = nullptr;
    QListWidget* LstFinalita = nullptr;
    QListView* LstCategorie = nullptr;
    QFrame* PnlCapitalePrivato = nullptr;
    QListWidget* LstCapitalePrivato = nullptr;
    QLineEdit* EdtCapitalePrivato = nullptr;

    // Articolazione.
    shared::QueryGrid* DBGridProgetti1 = nullptr;
    QLineEdit* EdtCodAmministrazione = nullptr;
    QLineEdit* EdtCUI = nullptr;
    QLineEdit* EdtTrimInizio = nullptr;
    QLineEdit* EdtTrimFine = nullptr;
    std::array<QLabel*, 3> LblImpegno{};
    std::array<QLineEdit*, 3> EdtImpegno{};
    QLineEdit* EdtTotaleTriennio = nullptr;
    QLineEdit* EdtCostoArticolazione = nullptr;
    QLineEdit* EdtAnnoArticolazione = nullptr;
    QLabel* LblDenominazioneArticolazione = nullptr;
    QFrame* PnlTrimestre = nullptr;
    QListWidget* LstTrimestri = nullptr;
    QListWidget* LstAnniTrimestre = nullptr;
    QPushButton* BtnSalvaTrimestre = nullptr;
    QPushButton* BtnEsciTrimestre = nullptr;

    // Goods and services.
    Forniture* PagForniture = nullptr;

    // Summary: the yearly columns' headings and the boxes by field of RiepilogoScheda1 (and its sums).
    std::array<QLabel*, 3> LblRiepilogoAnno{};
    QMap<QString, QLineEdit*> EdtRiepilogo;
    QLineEdit* EdtTotaleForniture = nullptr;

    // The tool bars, pages of PgcMnu, and their buttons.
    QToolBar* TlbProgetti = nullptr;
    QToolBar* TlbRiepilogo = nullptr;
    QToolBar* TlbForniture = nullptr;
    QToolButton* BtnSeleziona = nullptr;
    QAction* PMnListaAnnuale = nullptr;
    QAction* PMnAltriAnni = nullptr;
    QAction* PMnProgettiTriennio = nullptr;
    QAction* TlbTrasferisci = nullptr;
    QToolButton* BtnTabelle = nullptr;
    QAction* MnuDatiComunali = nullptr;
    QAction* MnuFunzionari = nullptr;
    QAction* TlbSalvaProgetti = nullptr;
    QAction* TlbChiudiProgetti = nullptr;
    QAction* TlbSalvaRiepilogo = nullptr;
    QAction* TlbChiudiRiepilogo = nullptr;
    QAction* TlbNuovoFornitura = nullptr;
    QAction* TlbEliminaFornitura = nullptr;
    QAction* TlbSalvaForniture = nullptr;
    QAction* TlbChiudiForniture = nullptr;
    QAction* TlbInfo = nullptr;
    QAction* TlbNoteProgetti = nullptr;  // "   Note "
    QAction* TlbMostraSchede = nullptr;  // "   Mostra   Schede      "
    QAction* TlbXML = nullptr;           // "   Predispone   XML"
    QAction* TlbNoteForniture = nullptr; // "Note"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void creaFinestra();
    void creaBarre();
    QWidget* creaSchedaProgetti();
    QWidget* creaCartella();
    QWidget* creaRigaFinanziamento(QWidget* parent);
    QWidget* creaRigaClassi(QWidget* parent);
    QWidget* creaRigaInBasso(QWidget* parent);
    void creaSceltaProgetti(QWidget* pagina);
    QWidget* creaSchedaArticolazione();
    QWidget* creaSchedaRiepilogo();
    void collegaGriglia(shared::QueryGrid* griglia);

    data::Query& osservatorio() const;
    TDataModule1& dm() const { return *m_dm; }
    int annoAperto() const;
    void impostaScheda(int indice);
    void archivioVuoto();
    void aggiornaTitoliGriglie();
    void impostaCaselleScelta();
    void aggiornaFlag();
    void segueRiga();
    void nascondiScelte();
    void notifica(const QString& testo);
    void errore(const QString& testo);
    bool rigaCorrente() const;
    // The work's SpesaAlieni as its stored assets make it, shown on its row with its flag and cost.
    void mostraSpesaAlieni(int idProgetto, platform::Money somma);
    // Every pending change of the observatory rows written (the assets dialog closed with "&Chiudi").
    bool scriviOsservatorio();
    // An amount typed on the summary: refused when a total of form 1 would leave what an amount holds.
    shared::Esito verificaRiepilogo(const QString& campo, platform::Money valore) const;
    void apriBeniAlieni();
    // The lists the clerk types into, each with its own "Salva": the works, the goods and services, the
    // summary.
    QList<data::Query*> elenchiModificabili() const;
    // What the clerk typed and did not save in one of them (the code the card gives a row is not), and in
    // all three; the lists that hold some.
    QList<shared::ValoreNonSalvato> nonSalvatoIn(const data::Query& elenco) const;
    QList<shared::ValoreNonSalvato> nonSalvato() const;
    QList<data::Query*> elenchiDigitati() const;
    // Sì / No / Annulla about what was typed in `digitati`, naming the tabs that hold it (No when none
    // holds anything).
    shared::Risposta domandaSu(const QList<data::Query*>& digitati);
    // Each list through its own "Salva"; false at the first refused or failed (told there).
    bool salvaElenchi(const QList<data::Query*>& digitati);
    // Before the list of works is read again: what was typed on it is asked about (Sì saves it through
    // "Salva", No lets the reading drop it); false on Annulla (Escape) or a save refused.
    bool puoRileggere();
    // The year's session closes the editor: asks about what was typed in any tab ...
    shared::Risposta domandaPerAnno();
    // ... then does what was answered: Sì saves each through its own "Salva", Annulla (or Escape) keeps the
    // editor and the year; then hides. False when the editor stays.
    bool chiudiCon(shared::Risposta risposta);

    TolvSchedeApp& m_app;
    TDataModule1* m_dm = nullptr;
    QWidget* m_cartella = nullptr;      // the card of the projects tab
    QWidget* m_articolazione = nullptr; // the fields of the articolazione tab
    shared::FieldBinder* m_binder = nullptr;
    shared::FieldBinder* m_binderRiepilogo = nullptr;
    std::array<shared::CampoImporto*, NumeroFonti> m_importi{};
    Selezione m_selezione = Selezione::ProgettiTriennio;
    int m_annoSelezione = 0;       // the year the selection was chosen for
    bool m_cambiando = false;      // the program is changing the tab
    int m_scheda = SchedaProgetti; // the tab shown before the clerk picks another
};

} // namespace tolvschede
