#include "tolvproject/statistics/grafico.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <cmath>

namespace tolvproject {

using statistiche::DatiGrafico;
using statistiche::OpzioniGrafici;

namespace {

// Above the marks of the chart's own items (series, axes, legend).
constexpr qreal kSopraIlGrafico = 1000;
// Room above the highest bar for its mark.
constexpr qreal kMargineValori = 1.2;
const QColor kFondoEtichetta(255, 255, 225);

// The categories of the bars must differ, while their labels may not (two groups of the comparison with
// the same count): an invisible suffix keeps them apart.
QStringList categorie(const DatiGrafico& dati) {
    QStringList out;
    for (int i = 0; i < dati.punti.size(); ++i)
        out.append(dati.punti[i].etichetta + QString(i, QChar(0x200B)));
    return out;
}

QBrush pennelloBarra(const QColor& colore, bool gradiente) {
    if (!gradiente)
        return colore;
    QLinearGradient g(0, 0, 1, 0);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, colore.lighter(170));
    g.setColorAt(1, colore.darker(130));
    return g;
}

} // namespace

GraficoStatistiche::GraficoStatistiche(statistiche::Pagina pagina, QWidget* parent)
    // The view takes the chart made here; one it made itself would be released, not deleted, by setChart.
    : QChartView(new QChart, parent), m_pagina(pagina), m_chart(chart()), m_barre(new QStackedBarSeries),
      m_torta(new QPieSeries), m_asseX(new QBarCategoryAxis), m_asseY(new QValueAxis) {
    setObjectName(QStringLiteral("Grafico_") + statistiche::nomeFileGrafico(pagina));
    setRenderHint(QPainter::Antialiasing);
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chart->setTheme(QChart::ChartThemeLight);
    m_chart->setBackgroundRoundness(0);
    m_chart->addAxis(m_asseX, Qt::AlignBottom);
    m_chart->addAxis(m_asseY, Qt::AlignLeft);
    m_chart->addSeries(m_barre);
    m_barre->attachAxis(m_asseX);
    m_barre->attachAxis(m_asseY);
    m_barre->setBarWidth(0.6);
    m_asseY->setLabelFormat(QStringLiteral("%.0f"));
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { posizionaEtichette(); });
    applica(m_opzioni);
}

GraficoStatistiche::~GraficoStatistiche() {
    // The series not on the chart belongs to the view.
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(m_barre), static_cast<QAbstractSeries*>(m_torta)})
        if (!m_chart->series().contains(s))
            delete s;
}

void GraficoStatistiche::imposta(DatiGrafico dati) {
    m_dati = std::move(dati);
    ricostruisci();
}

void GraficoStatistiche::applica(const OpzioniGrafici& opzioni) {
    const bool ricostruire = opzioni.barreGradiente != m_opzioni.barreGradiente;
    m_opzioni = opzioni;
    m_chart->setTitle(m_opzioni.titoli ? statistiche::titoloGrafico(m_pagina) : QString());
    m_chart->legend()->setVisible(m_opzioni.legenda);
    m_chart->legend()->setAlignment(m_opzioni.posizioneLegenda);
    if (m_opzioni.sfondoGradiente) {
        QLinearGradient g(0, 0, 0, 1);
        g.setCoordinateMode(QGradient::ObjectBoundingMode);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(176, 196, 222));
        m_chart->setBackgroundBrush(g);
    } else {
        m_chart->setBackgroundBrush(Qt::white);
    }
    m_torta->setPieStartAngle(m_opzioni.rotazione);
    m_torta->setPieEndAngle(m_opzioni.rotazione + 360);
    if (ricostruire)
        ricostruisci();
    else
        aggiornaEtichette();
    mostraSerie();
}

void GraficoStatistiche::ricostruisci() {
    m_barre->clear();
    m_torta->clear();
    const QStringList nomi = categorie(m_dati);
    m_asseX->clear();
    m_asseX->append(nomi);
    double massimo = 0;
    for (int i = 0; i < m_dati.punti.size(); ++i) {
        const statistiche::Punto& p = m_dati.punti[i];
        auto* set = new QBarSet(p.etichetta);
        QList<qreal> valori(m_dati.punti.size(), 0.0);
        valori[i] = p.valore;
        set->append(valori);
        set->setBrush(pennelloBarra(p.colore, m_opzioni.barreGradiente));
        set->setPen(QPen(Qt::black, 1));
        m_barre->append(set);
        massimo = std::max(massimo, p.valore);
    }
    m_asseY->setRange(0, massimo > 0 ? massimo * kMargineValori : 1.0);
    // A pie of nothing has no slices: its angles would be divisions by zero.
    if (m_dati.totale() > 0)
        for (const statistiche::Punto& p : m_dati.punti) {
            QPieSlice* fetta = m_torta->append(p.etichetta, p.valore);
            fetta->setBrush(p.colore);
            fetta->setPen(QPen(Qt::black, 1));
            fetta->setLabelColor(Qt::black);
        }

    qDeleteAll(m_etichette);
    m_etichette.clear();
    for (int i = 0; i < m_dati.punti.size(); ++i) {
        auto* riquadro = new QGraphicsRectItem(m_chart);
        riquadro->setBrush(kFondoEtichetta);
        riquadro->setPen(QPen(Qt::black, 0));
        riquadro->setZValue(kSopraIlGrafico);
        new QGraphicsSimpleTextItem(riquadro);
        m_etichette.append(riquadro);
    }
    aggiornaEtichette();
    mostraSerie();
}

// Also after every change of the slices' labels: each one renames its legend marker.
void GraficoStatistiche::mostraSerie() {
    QAbstractSeries* attiva = m_opzioni.torta ? static_cast<QAbstractSeries*>(m_torta) : m_barre;
    QAbstractSeries* inattiva = m_opzioni.torta ? static_cast<QAbstractSeries*>(m_barre) : m_torta;
    if (m_chart->series().contains(inattiva))
        m_chart->removeSeries(inattiva);
    if (!m_chart->series().contains(attiva)) {
        m_chart->addSeries(attiva);
        if (attiva == m_barre) {
            m_barre->attachAxis(m_asseX);
            m_barre->attachAxis(m_asseY);
        }
    }
    const bool assi = m_opzioni.assi && !m_opzioni.torta;
    for (QAbstractAxis* asse : {static_cast<QAbstractAxis*>(m_asseX), static_cast<QAbstractAxis*>(m_asseY)}) {
        asse->setVisible(assi);
        asse->setGridLineVisible(assi);
    }
    // Shown, the axes leave the points' names to the legend and the marks, but on the comparison.
    m_asseX->setLabelsVisible(m_pagina == statistiche::Pagina::Comparazione);

    // The legend names each point, not the series: the slices' own labels are the marks.
    const QList<QLegendMarker*> marcatori = m_chart->legend()->markers(m_torta);
    for (int i = 0; i < marcatori.size() && i < m_dati.punti.size(); ++i)
        marcatori[i]->setLabel(m_dati.punti[i].etichetta);
    for (QGraphicsRectItem* e : m_etichette)
        e->setVisible(m_opzioni.etichette && !m_opzioni.torta);
    posizionaEtichette();
}

void GraficoStatistiche::aggiornaEtichette() {
    const QList<QPieSlice*> fette = m_torta->slices();
    int piu = -1;
    for (int i = 0; i < fette.size(); ++i) {
        fette[i]->setLabel(statistiche::testoEtichetta(m_opzioni.stile, m_dati, i));
        fette[i]->setLabelVisible(m_opzioni.etichette);
        fette[i]->setExploded(false);
        if (piu < 0 || fette[i]->value() > fette[piu]->value())
            piu = i;
    }
    if (piu >= 0 && m_opzioni.esplosione > 0) {
        fette[piu]->setExploded(true);
        fette[piu]->setExplodeDistanceFactor(m_opzioni.esplosione / 100.0);
    }
    for (int i = 0; i < m_etichette.size(); ++i) {
        auto* testo = static_cast<QGraphicsSimpleTextItem*>(m_etichette[i]->childItems().value(0));
        testo->setText(statistiche::testoEtichetta(m_opzioni.stile, m_dati, i));
        testo->setPos(3, 1);
        m_etichette[i]->setRect(QRectF(QPointF(0, 0), testo->boundingRect().size() + QSizeF(6, 2)));
    }
}

QRectF GraficoStatistiche::rettangoloBarra(int indice) const {
    if (indice < 0 || indice >= m_dati.punti.size())
        return {};
    // Category i is centred on x = i; a stacked series draws one bar per category.
    const qreal mezza = m_barre->barWidth() / 2;
    const QPointF alto =
        m_chart->mapToPosition(QPointF(indice - mezza, m_dati.punti[indice].valore), m_barre);
    const QPointF basso = m_chart->mapToPosition(QPointF(indice + mezza, 0), m_barre);
    return QRectF(alto, basso).normalized();
}

void GraficoStatistiche::posizionaEtichette() {
    if (m_opzioni.torta)
        return;
    const QRectF area = m_chart->plotArea();
    for (int i = 0; i < m_etichette.size(); ++i) {
        const QRectF barra = rettangoloBarra(i);
        const QSizeF dim = m_etichette[i]->rect().size();
        QPointF pos(barra.center().x() - dim.width() / 2, barra.top() - dim.height() - 4);
        // A mark stays within the chart when its bar is at an edge.
        pos.setX(std::clamp(pos.x(), 0.0, std::max(0.0, m_chart->size().width() - dim.width())));
        pos.setY(std::max(pos.y(), area.top() - dim.height()));
        m_etichette[i]->setPos(pos);
    }
}

QStringList GraficoStatistiche::etichette() const {
    QStringList out;
    if (!m_opzioni.etichette)
        return out;
    if (m_opzioni.torta) {
        for (const QPieSlice* f : m_torta->slices())
            out.append(f->label());
        return out;
    }
    for (const QGraphicsRectItem* e : m_etichette)
        out.append(static_cast<const QGraphicsSimpleTextItem*>(e->childItems().value(0))->text());
    return out;
}

GraficoStatistiche::Zona GraficoStatistiche::zonaIn(const QPoint& posizione) const {
    const QPointF p = m_chart->mapFromScene(mapToScene(posizione));
    if (m_chart->legend()->isVisible() && m_chart->legend()->geometry().contains(p))
        return Zona::Legenda;
    if (m_opzioni.torta) {
        if (m_torta->count() == 0)
            return Zona::Sfondo;
        const QRectF area = m_chart->plotArea();
        const qreal raggio = std::min(area.width(), area.height()) / 2 * m_torta->pieSize();
        const QPointF d = p - area.center();
        return std::hypot(d.x(), d.y()) <= raggio ? Zona::Serie : Zona::Sfondo;
    }
    for (int i = 0; i < m_dati.punti.size(); ++i)
        if (rettangoloBarra(i).contains(p))
            return Zona::Serie;
    return Zona::Sfondo;
}

void GraficoStatistiche::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRichiesto(zonaIn(event->pos()), event->globalPos());
    event->accept();
}

void GraficoStatistiche::mouseDoubleClickEvent(QMouseEvent* event) {
    emit doppioClic();
    event->accept();
}

// --- drawing and files -------------------------------------------------------------------------------

void GraficoStatistiche::impagina(const QSizeF& dimensione) {
    m_chart->resize(dimensione);
    if (m_chart->layout())
        m_chart->layout()->activate();
    posizionaEtichette();
}

void GraficoStatistiche::disegna(QPainter& painter, const QRectF& dove, const QSizeF& dimensione,
                                 Qt::AspectRatioMode modo) {
    // A page not shown yet has never been laid out: the chart is laid out at the size asked for, drawn,
    // and given back the size of its view.
    const QSizeF prima = m_chart->size();
    impagina(dimensione);
    scene()->render(&painter, dove, QRectF(QPointF(0, 0), dimensione), modo);
    impagina(prima);
}

QByteArray GraficoStatistiche::svg(const QSizeF& dimensione) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generatore;
    generatore.setOutputDevice(&buffer);
    generatore.setSize(dimensione.toSize());
    generatore.setViewBox(QRectF(QPointF(0, 0), dimensione));
    generatore.setResolution(96);
    generatore.setTitle(statistiche::titoloGrafico(m_pagina));
    QPainter painter(&generatore);
    disegna(painter, QRectF(QPointF(0, 0), dimensione), dimensione);
    painter.end();
    return buffer.data();
}

namespace {
bool scrivi(const QString& file, const QByteArray& contenuto, QString* error) {
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly) && f.write(contenuto) == contenuto.size() && f.commit())
        return true;
    if (error)
        *error = QStringLiteral("Impossibile scrivere il file %1: %2").arg(file, f.errorString());
    return false;
}
} // namespace

bool GraficoStatistiche::salvaSvg(const QString& file, const QSizeF& dimensione, QString* error) {
    return scrivi(file, svg(dimensione), error);
}

bool GraficoStatistiche::salvaBitmap(const QString& file, const QSizeF& dimensione, QString* error) {
    QImage immagine(dimensione.toSize(), QImage::Format_RGB32);
    immagine.fill(Qt::white);
    {
        QPainter painter(&immagine);
        painter.setRenderHint(QPainter::Antialiasing);
        disegna(painter, QRectF(QPointF(0, 0), dimensione), dimensione);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QByteArray formato = QFileInfo(file).suffix().toLatin1().toUpper();
    if (!immagine.save(&buffer, formato.isEmpty() ? "BMP" : formato.constData())) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere il file %1: formato non previsto").arg(file);
        return false;
    }
    return scrivi(file, buffer.data(), error);
}

} // namespace tolvproject
