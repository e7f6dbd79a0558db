#pragma once

#include "tolvproject/reports/reportstate.h"
#include "tolvproject/workspace/archiviologica.h"

#include <QMainWindow>
#include <QString>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shared {
class QueryGrid;
struct SectorNode;
} // namespace shared

namespace tolvproject {

class Stampe;
class TBackupArchivio;
class TPnlResponsabile;
class TolvProjectApp;

// The archive workspace: one programme year of the main program. The fixed sector tree, the list of
// the works of the chosen node, the deletion and the search of works, the duplication of the year,
// and the menus that reach every other function of the year.
class TFrmArchivio : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmArchivio(TolvProjectApp& app);
    ~TFrmArchivio() override;

    // The selection other windows read.
    int IdProgettoCorrente = 0;
    QString CodCategoriaCorrente;
    QString IntestazioneSettoreCategoria;
    // The working fields of the printed reports (ContaPagine, TitoloSezione, CondizioneLista, ...),
    // with the current sector, sub-sector and list scope they share with the workspace.
    ReportState Stampa;
    int& IdSettoreCorrente = Stampa.IdSettoreCorrente;
    int& IdSubSettoreCorrente = Stampa.IdSubSettoreCorrente;
    int& AmbitoStampa = Stampa.AmbitoStampa;
    // The search by name (RicercaInCorso, NumeroTrovati).
    RicercaProgetti Ricerca;

    // Reloads the list with all the body's works of the open year, as the header says. False when the
    // year could not be read (told): the list stays as it was.
    bool ProgettiChangeAllSettore();
    // Reloads the list for the node selected in the tree.
    void TreeViewArchivioCambia();

    // What the main window does after it has opened a year: the whole list, the duplication entry, and
    // the workspace shown.
    void annoApertoDalMain(const QString& anno);
    // The workspace's own choice of year (its radio items and its input box), through the year's
    // session: the year's windows close first, and a year that cannot be opened leaves the one before.
    [[nodiscard]] bool ApriAnno(const QString& anno);
    // The workspace's steps of every opening of a year, after the data module's: the zones, the
    // categories and the officials (on the programme's official). A failure is shown and gives false:
    // the year does not count as open.
    [[nodiscard]] bool apriTabelleAnno();
    void MnuApriProgrammaAnnoClick();

    // Handlers of the menus and buttons.
    // Double click on the list: the project card, to look at the current work.
    void DBGridSubSettoreDblClick();
    // Double click on the tree: the report text of the selected node in the editor.
    void TreeViewArchivioDblClick();
    void MnuEliminaProgettoClick();
    void MnuInfoProgettoClick();
    void BtnCercaClick();
    void MnuDuplicaClick();
    // "&Esci", "   Chiudi     ": the year's windows close first, each asking; then the workspace goes.
    void MnuEsciClick();
    void MnuRiordinaPrioritaClick();
    // "Statistiche" > "Grafici": the statistics of all the body's works.
    void MnuGraficiClick();
    void MnuRiordinaEmergenzaClick();
    // "Statistiche" > "Lista dei progetti": the list of works on all the body's works.
    void MnuListaProgettiClick();
    // "Lista priorità generale / per settore / per categoria", each "Stampa completa" and "Stampa breve".
    void MnuListaPrioritaGeneraleCompletaClick();
    void MnuListaprioritaGeneraleBreveClick();
    void MnuListaprioritaSettoreCompletaClick();
    void MnuListaprioritaSettoreBreveClick();
    void MnuListaprioritaCategoriaCompletaClick();
    void MnuListaprioritaCategoriaBreveClick();
    // "Lista selezionata": the brief list of the works of the list shown.
    void Listaselezionata1Click();
    // "Lista riferimento bilancio": "Bilancio compilato" and "Bilancio vuoto", each for the whole
    // programme or the annual list (the budget window runs these too).
    void MnuBilancioInteroprogrammaClick();
    void MnuBilancioListaannualeClick();
    void MnuInteroprogrammaClick();
    void mnuListannualeClick();
    // "Quadro investimenti " > "Articolazione finanziaria": all the body's works loaded, then the
    // budget window; "Archivio vuoto" when there are none.
    void MnuArticolazioneFinanziariaClick();

    // Before a reload of the list the windows share: what it holds typed and not saved (of one part of it,
    // see data::Query::Part; -1: all of it) is dropped only if the user agrees. False when it is kept.
    bool puoRicaricare(int parte = -1);
    // "&Stampe": the whole programme as one PDF (asked, all the body's works listed, "Archivio vuoto"
    // when there are none), the node selected in the tree, the index of the last programme printed and
    // the certificate of publication.
    void MnuTuttoilprogrammaClick();
    void MnuSoltantolaselezioneClick();
    void Stampaultimoindice1Click();
    void Stampacertificatodipubblicazione1Click();

    // The node selected in the tree (nullptr when none).
    const shared::SectorNode* nodoSelezionato() const;
    // Selects the tree node at an absolute position of the tree (shared::SectorNode::position).
    void selezionaNodo(int posizione);

    Stampe& stampe();

    QLabel* LblCaption = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LblResponsabile = nullptr;
    QLabel* LblHeaderProgetti = nullptr;
    QTreeWidget* TreeViewArchivio = nullptr;
    shared::QueryGrid* DBGridSubSettore = nullptr;
    TPnlResponsabile* PnlResponsabile = nullptr;
    QLineEdit* EditCerca = nullptr;
    QPushButton* BtnCerca = nullptr;
    QPushButton* BtnChiudi = nullptr;

    QMenu* MnuApriProgammaAnno = nullptr;
    QList<QAction*> VoceAnno; // the five year radio items
    QAction* MnuApriProgrammaAnnoInput = nullptr;
    QAction* MnuDuplica = nullptr;
    QAction* MnuEsci = nullptr;
    QAction* MnuZone = nullptr;
    QAction* MnuFunzionari = nullptr;
    QAction* MnuResponsabileTolv = nullptr;
    QAction* MnuDatiComunali = nullptr;
    QAction* MnuConsiglieri = nullptr;
    QAction* MnuApprovazione = nullptr;
    QMenu* MnuStatistiche = nullptr;
    QAction* MnuGrafici = nullptr;
    QAction* MnuRiordinaPriorita = nullptr;
    QAction* MnuRiordinaEmergenza = nullptr;
    QAction* MnuStampaCopertina = nullptr;
    QAction* MnuStampaCopertinaSettore = nullptr;
    QAction* MnuImpostaStampante = nullptr;
    QAction* MnuEliminaProgetto = nullptr;
    QAction* MnuInfoProgetto = nullptr;
    // "&Funzioni" > "Statistiche" > "Lista dei progetti".
    QAction* MnuListaProgetti = nullptr;
    // "&Stampe": the priority lists ("Stampa completa", "Stampa breve") and "Lista selezionata".
    QAction* MnuListaPrioritaGeneraleCompleta = nullptr;
    QAction* MnuListaprioritaGeneraleBreve = nullptr;
    QAction* MnuListaprioritaSettoreCompleta = nullptr;
    QAction* MnuListaprioritaSettoreBreve = nullptr;
    QAction* MnuListaprioritaCategoriaCompleta = nullptr;
    QAction* MnuListaprioritaCategoriaBreve = nullptr;
    QAction* Listaselezionata1 = nullptr;
    // Backups, restore and the server's menu "Assistenza On line".
    TBackupArchivio* Backup = nullptr;
    // "&Stampe": the assets list and the annual list ("Stampa completa", "Stampa breve"), the budget lists.
    QAction* MnuListabeniAlienareCompleta = nullptr;
    QAction* MnuListabeniAlienareBreve = nullptr;
    QAction* MnuProgettiRealizzareAnnoIncorsoCompleta = nullptr;
    QAction* MnuProgettiRealizzareAnnoIncorsoBreve = nullptr;
    QAction* MnuBilancioInteroprogramma = nullptr;
    QAction* MnuBilancioListaannuale = nullptr;
    QAction* MnuInteroprogramma = nullptr;
    QAction* mnuListannuale = nullptr;
    QAction* MnuArticolazioneFinanziaria = nullptr;
    // "&Stampe": the programme and its pieces.
    QAction* MnuTuttoilprogramma = nullptr;
    QAction* MnuSoltantolaselezione = nullptr;
    QAction* Stampaultimoindice1 = nullptr;
    QAction* Stampacertificatodipubblicazione1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void creaMenu();
    void creaMenuListe(QMenu* stampe);
    void creaMenuBilancio(QMenu* stampe);
    void creaMenuProgramma(QMenu* stampe);
    void creaAlbero();
    // Loads QrProgetti with a selection and sets the header. False only when the year could not be read
    // (told to the user): the list and its header stay as they were. A list kept because the user chose
    // to keep unsaved edits of the project card, or no year open, is not a failure.
    bool caricaLista(const SelezioneLista& selezione, bool aggiornaIntestazione = true);
    // A node chosen in the tree: its list, unless the user keeps the edits of the list shown.
    void nodoCambiato(QTreeWidgetItem* prima);
    // The tree and the list of a year just opened.
    void dopoApertura();
    void aggiornaDuplica(const QString& anno);
    // The caption and the programme official's label, of the open year.
    void aggiornaTitolo();
    // The body's works in the open year (after a reload of the whole list); "Archivio vuoto" when none.
    bool archivioNonVuoto();
    void notifica(const QString& testo);
    bool domanda(const QString& testo);

    TolvProjectApp& m_app;
    std::unique_ptr<Stampe> m_stampe;
};

} // namespace tolvproject
