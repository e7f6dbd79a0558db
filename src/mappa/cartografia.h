#pragma once

#include "mappa/finestramappa.h"
#include "shared/esito.h"

#include <QImage>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QMenu;
class QStackedWidget;
class QTextEdit;

namespace mappa {

class ImmaginePiccola;
class StampaCartografia;

// The zone whose map the viewer shows: remembered when its map is opened, so the caption, the labelled
// map and the prints name the zone of the map, not whatever zone the chooser shows.
struct ZonaAperta {
    int id = 0;
    QString denominazione;
    bool operator==(const ZonaAperta&) const = default;
};

// The working window of the program: the map of a zone at its natural size with the works' labels, an
// overview of the whole map, the zone's works and the details of the work picked on the map or in the
// list. Shown by the year command of the main window; created once, hidden by "Chiudi".
class TFrmCartografia : public FinestraMappa {
    Q_OBJECT
public:
    explicit TFrmCartografia(MappaApp& app);
    ~TFrmCartografia() override;

    // Pointer modes.
    enum Modo { Nessuno = 0, Muovi = 1, Origine = 2, Info = 3 };

    QString FileMappa; // the picture in use: Carte/mp<ID_Zona>.jpg of the open zone
    int ModoMappa = Origine;

    // The open zone; none before a map is opened and after the year changes.
    const std::optional<ZonaAperta>& zonaAperta() const { return m_zona; }

    // Opens the map of a zone: its picture and its works are read first, and only when both can be read
    // does the picture become FileMappa and the zone the open one; then LoadCartografia. A picture or
    // works that cannot be read are told once, and the zone open stays as it was.
    [[nodiscard]] bool apriZona(const ZonaAperta& zona, const QString& fileMappa);
    // Shows the map of FileMappa with the labels of the open zone's works, as the lists hold them.
    void LoadCartografia();
    // The works of the open zone reread and their labels redrawn (the label editor calls it on closing).
    [[nodiscard]] bool LoadQrProgetti();
    [[nodiscard]] bool LoadQrLblProgetti();
    // The labels of QrProgetti's rows onto the map.
    void LblLoad();
    // Writes the labelled map of the open zone, data/<year>/internet/tolvjpg/crt<ID_Zona>.jpg, from the
    // zone's map file as it is on disk and the works of the list; a failure is shown. Without an open zone
    // there is no map to name and nothing is written.
    shared::Esito SalvaCartaWeb();
    // The picture of FileMappa as decoded (read again when FileMappa names another file).
    shared::Risultato<QImage> immagineMappa();
    // No map: picture, labels, list and open zone go, the map's menus are disabled (the year changed).
    void azzera();
    // Denominazione + " di " + Nome_Ente + " - Tolv anno " + year + " - Cartografia", with ": " and the
    // open zone's name when a map is open (and conZona).
    QString titolo(bool conZona = true) const;
    void aggiornaTitolo();

    // What the windows' controls do.
    void MnuOpenClick();
    void TlbMuoviClick();
    void TlbOrigineClick();
    void TlbInfoClick();
    void TlbCercaClick();
    void MnuCreaCollegamentoClick();
    // "Stampa" and "  Stampa  cartografia   ": asked first, then the labelled map of the open zone (of the
    // chooser's zone while no map is open).
    bool MnuStampaClick();
    // "Setup di Stampa": the printer of the next prints.
    bool MnuSetupStampaClick();
    // "Stampa cartografia Pdf  ": the set of the year's labelled maps as a PDF file.
    bool MnuStampaPdfClick();
    // "Nuove mappe territorio comunale  (JPG)": a picture file chosen here shows on the page of new maps.
    bool MnuNuoveMappeClick();
    // "Zone comunali" and "Dati comunali".
    void MnuZoneClick();
    void MnuDatiComunaliClick();
    // The printouts of the program (made on first use).
    StampaCartografia& stampa();
    void panoramicaCliccata();
    void panoramicaMossa(QPoint punto);
    void mappaPremuta(QPoint punto);
    // Hit test of a click: the work whose label is under the press, located in the list; nothing while
    // no list is open.
    void mappaCliccata();
    // The details of the list's current work (modes 2 and 3 only).
    void MostraInfo();

    ImmaginePiccola* ImageLt = nullptr; // the overview
    QStackedWidget* PageControl1 = nullptr;
    QWidget* TabProgetti = nullptr;
    QWidget* TabInfo = nullptr;
    shared::QueryGrid* DBGrid1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QLabel* LblNumProgetti = nullptr;

    QAction* TlbOpen = nullptr;
    QAction* TlbMuovi = nullptr;
    QAction* TlbOrigine = nullptr;
    QAction* TlbInfo = nullptr;
    QAction* TlbCerca = nullptr;
    QMenu* MnuArchivioCartografia = nullptr; // "   Archivio Cartografia  "
    QAction* MnuOpen = nullptr;
    QAction* MnuSalvaCome = nullptr;
    QAction* MnuStampa = nullptr;
    QAction* MnuSetupStampa = nullptr;
    QAction* MnuChiudi = nullptr;
    QAction* TlbStampa = nullptr;
    QMenu* MnuNuoveMappe = nullptr;
    QAction* MnuNuoveMappeTerritorio = nullptr;
    QAction* MnuZoneComunali = nullptr;
    QAction* MnuDatiComunali = nullptr;
    QMenu* MnuStampaPdf = nullptr;
    QAction* MnuStampaCartografiaPdf = nullptr;
    QMenu* MnuCollegamentoProgetti = nullptr;
    QAction* MnuCreaCollegamento = nullptr;
    // Enabled while a map is loaded: the links, "Salva come", "Stampa" and "Setup di Stampa".
    QList<QAction*> azioniConMappa;

protected:
    void showEvent(QShowEvent* event) override;
    data::Query& elenco() const override;
    QString campoNome() const override { return QStringLiteral("Denominazione_2"); }

private:
    void abilitaAzioniMappa(bool abilita);
    // The count and the labels of the works listed.
    void mostraElenco();
    data::Query& progetti() const { return elenco(); }

    std::optional<ZonaAperta> m_zona;
    std::unique_ptr<StampaCartografia> m_stampa;
    QString m_fileDecodificato; // the file the picture of CartoImage came from
};

} // namespace mappa
