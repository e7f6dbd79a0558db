#pragma once

#include "tolvproject/statistics/statistichelogica.h"

#include <QChartView>
#include <QFont>
#include <QList>
#include <QMap>

class QBarCategoryAxis;
class QGraphicsRectItem;
class QPieSeries;
class QPieSlice;
class QStackedBarSeries;
class QValueAxis;

namespace tolvproject {

// One chart of the statistics: a bar series (one bar per point, each in its point's colour) and a pie
// series, of which one is shown; the marks of the bars, the legend, the title and the axes as the options
// say. It draws itself on any painter at a size of the caller's choosing, for printing and the files.
//
// The legend is the chart's own: every entry whole, in as many rows (or columns, beside the plot) as the
// names take, the plot keeping the rest. A bar's mark keeps within its bar's column, on more lines where
// its words need them, in a smaller type or with a long word broken where they must; marks that would
// still fall over one another are left out, those of the largest values kept. Drawn into a print or a
// file, a chart of one funding source names it under its title, as the window's header does.
class GraficoStatistiche : public QChartView {
    Q_OBJECT
public:
    // Where a click on the chart falls: on a bar or a slice, on the legend, or on the rest.
    enum class Zona { Serie, Legenda, Sfondo };

    explicit GraficoStatistiche(statistiche::Pagina pagina, QWidget* parent = nullptr);
    ~GraficoStatistiche() override;

    statistiche::Pagina pagina() const { return m_pagina; }

    void imposta(statistiche::DatiGrafico dati);
    const statistiche::DatiGrafico& dati() const { return m_dati; }
    void applica(const statistiche::OpzioniGrafici& opzioni);
    const statistiche::OpzioniGrafici& opzioni() const { return m_opzioni; }

    QStackedBarSeries* barre() const { return m_barre; }
    QPieSeries* torta() const { return m_torta; }
    // The marks as they read now, one per bar or slice; empty while the marks are off.
    QStringList etichette() const;
    // The marks shown, by their point, and where they stand in the chart's coordinates: the bars' boxes,
    // or the slices' labels as the pie places them beside its arms.
    QMap<int, QRectF> etichetteMostrate() const;
    // The legend: its entries as they read, and where it stands in the chart (empty while hidden).
    QStringList vociLegenda() const;
    QRectF rettangoloLegenda() const;

    // Where a point of the view falls.
    Zona zonaIn(const QPoint& posizione) const;
    // The rectangle of a bar in the chart's coordinates, and of its column: the plot's height, halfway to
    // the bars beside it.
    QRectF rettangoloBarra(int indice) const;
    QRectF colonnaBarra(int indice) const;

    // Draws the chart laid out at `dimensione` into `dove` of the painter's device.
    void disegna(QPainter& painter, const QRectF& dove, const QSizeF& dimensione,
                 Qt::AspectRatioMode modo = Qt::IgnoreAspectRatio);
    // The chart at `dimensione` as an SVG document, and as files: SVG, or a bitmap whose format the
    // file's extension names. False with the reason when the file cannot be written.
    QByteArray svg(const QSizeF& dimensione);
    [[nodiscard]] bool salvaSvg(const QString& file, const QSizeF& dimensione, QString* error);
    [[nodiscard]] bool salvaBitmap(const QString& file, const QSizeF& dimensione, QString* error);

Q_SIGNALS:
    void menuRichiesto(GraficoStatistiche::Zona zona, const QPoint& globale);
    void doppioClic();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ricostruisci();
    void mostraSerie();
    void aggiornaEtichette();
    void posizionaEtichette();
    void impaginaLegenda();
    void impagina(const QSizeF& dimensione);
    QRectF etichettaFetta(const QPieSlice* fetta) const;
    QString titoloDisegnato() const;

    statistiche::Pagina m_pagina;
    statistiche::DatiGrafico m_dati;
    statistiche::OpzioniGrafici m_opzioni;
    QChart* m_chart;
    QStackedBarSeries* m_barre;
    QPieSeries* m_torta;
    QBarCategoryAxis* m_asseX;
    QValueAxis* m_asseY;
    QList<QGraphicsRectItem*> m_etichette; // the marks of the bars
    QFont m_fontEtichette;                 // their type, before one is made smaller
    QGraphicsRectItem* m_legenda;          // the legend: a colour box and a name per point
    QMargins m_marginiBase;                // the chart's margins without the legend
    bool m_impaginando = false;
};

} // namespace tolvproject
