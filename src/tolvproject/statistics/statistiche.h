#pragma once

#include "data/querymodel.h"
#include "tolvproject/statistics/grafico.h"
#include "tolvproject/statistics/statistichelogica.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace data {
class Query;
}

namespace shared {
class QueryGrid;
}

namespace tolvproject {

class StampaStatistiche;
class TolvProjectApp;

// The statistics of a programme year: six pages, each a chart with the sums beside it, by funding source,
// sector, type of work, level of design, zone, and a comparison of three yes/no flags. One class serves
// the whole three-year programme (FrmStatistiche) and the annual list (FrmStatisticheai); both are made
// once and keep their chart settings for the whole run. The charts read the data module's summary queries.
class TFrmStatistiche : public QDialog {
    Q_OBJECT
public:
    using Pagina = statistiche::Pagina;

    TFrmStatistiche(TolvProjectApp& app, statistiche::Lista lista);
    ~TFrmStatistiche() override;

    const statistiche::Configurazione& configurazione() const { return m_config; }

    // Opens the window's queries, fills the charts and shows the window modally; what closed it is done
    // when it returns (see the closing entries below).
    int Mostra();
    // What showing does before the window appears: the six queries opened for the body, the charts and
    // the panels filled, the caption, the first page.
    [[nodiscard]] bool apri();

    GraficoStatistiche* grafico(Pagina pagina) const { return m_grafici[size_t(pagina)]; }
    Pagina paginaCorrente() const;
    void mostraPagina(Pagina pagina);
    // A choice in the value list of pages 2 to 6.
    void ComboBox1Change(int indice);
    // The query a page reads.
    data::Query& query(Pagina pagina) const;

    // The options of the menus, the same on the six charts.
    const statistiche::OpzioniGrafici& opzioni() const { return m_opzioni; }
    void cambiaOpzioni(const std::function<void(statistiche::OpzioniGrafici&)>& cambia);
    bool zoom() const { return m_zoom; }
    void MnuZoomClick();

    // --- closing ---
    // " Chiudi" of the tool bar: the window goes and its queries are closed.
    void MnuChiudiClick();
    // "Chiudi" of the first menu (annual: "Chiudi statistiche annuali", which closes the triennial window
    // too): every query of the data module is closed, the body's row reopened for what prints next, and
    // the workspace lists all the body's works again.
    void MnuChiudiStatisticheClick();
    // "Statistiche lista annuale" of the triennial window shows the annual one; "Statistiche triennali   "
    // of the annual window goes back to the triennial one.
    void MnuAltraListaClick();

    // --- printing and saving the chart of the current page ---
    bool MnuStampaGraficoClick();
    bool MnuStampaSchermoClick();
    // The PDF of the statistics: the cover and the charts of pages 1 to 5, through the PDF printer.
    bool MnuPdfClick();
    bool MnuSalvaBitmapClick();
    bool MnuSalvaMetafileClick();
    // " Gallery" and "&Galleria".
    void MnuGalleriaClick();
    // The size the charts are drawn at in files and prints: that of the page on the screen.
    QSizeF dimensioneGrafici() const;

    // The window's page engine, with a scale of its own.
    StampaStatistiche& stampa();

    QLabel* LblHeader = nullptr;
    QLabel* LblCombo = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* PnlTorta = nullptr; // "Rotazione" and "Esplosione", shown only with the pies
    QSpinBox* EdtRotazione = nullptr;
    QSpinBox* EdtEsplosione = nullptr;
    QMenu* MnuLegenda = nullptr;
    QMenu* PopupSerie = nullptr;
    QMenu* PopupSfondo = nullptr;
    QMenu* PopupLegenda = nullptr;
    // Every entry of the menus and the tool bar by its caption (the pop-up menus' under "popup/<caption>").
    QAction* azione(const QString& voce) const;

private:
    void creaMenu();
    QWidget* creaPagina(Pagina pagina);
    // The columns of a page's side grid, its sum that of `campo`.
    QList<data::QueryModel::Column> colonneGriglia(Pagina pagina, const QString& campo) const;
    // The chart and the side grid of a page, both showing the sum the page has chosen.
    void riempiGrafico(Pagina pagina);
    void riempiPannelli();
    void aggiornaSpunte();
    void chiudiQuery();
    using Salvataggio = bool (GraficoStatistiche::*)(const QString&, const QSizeF&, QString*);
    [[nodiscard]] bool salvaGrafico(const QString& filtro, const QString& estensione, Salvataggio salva);
    QAction* voce(QMenu* menu, const QString& testo, const std::function<void()>& azione,
                  const std::function<bool(const statistiche::OpzioniGrafici&)>& spunta = {},
                  const QString& chiave = {});

    TolvProjectApp& m_app;
    const statistiche::Configurazione& m_config;
    std::unique_ptr<StampaStatistiche> m_stampa;
    std::array<GraficoStatistiche*, statistiche::NumeroPagine> m_grafici{};
    std::array<QString, statistiche::NumeroPagine> m_campi; // the sum each page's chart shows
    std::array<QWidget*, statistiche::NumeroPagine> m_pannelli{};
    std::array<shared::QueryGrid*, statistiche::NumeroPagine> m_griglie{}; // none on the first page
    std::array<QString, statistiche::NumeroPagine> m_campiGriglie;         // the sum each grid shows
    QList<QLabel*> m_sommeFonte;
    QList<QLabel*> m_spesaComplessiva;
    statistiche::OpzioniGrafici m_opzioni;
    bool m_zoom = false;
    // Set by the annual window's "Chiudi statistiche annuali": the triennial window closes too.
    bool m_chiudiTutto = false;
    QList<std::pair<QAction*, std::function<bool(const statistiche::OpzioniGrafici&)>>> m_spunte;
    QHash<QString, QAction*> m_azioni;
};

// The annual list's statistics: the same window in its annual configuration.
using TFrmStatisticheai = TFrmStatistiche;

} // namespace tolvproject
