#include "tolvproject/statistics/grafico.h"

#include "tolvproject/statistics/etichettabarra.h"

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

#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace tolvproject {

using statistiche::DatiGrafico;
using statistiche::OpzioniGrafici;

namespace {

// Above the marks of the chart's own items (series, axes, legend).
constexpr qreal kSopraIlGrafico = 1000;
// The legend: room around it and between its entries, in the chart's pixels.
constexpr qreal kStaccoLegenda = 6;
constexpr qreal kTraVoci = 14;
constexpr qreal kDopoColore = 5;
// The pie's labels: the gap between a slice and its arm, and the room a label's text box takes beyond
// its text.
constexpr qreal kStaccoFetta = 5;
constexpr qreal kBordoTesto = 8;
// Room above the highest bar for its mark.
constexpr qreal kMargineValori = 1.2;
const QColor kFondoEtichetta(255, 255, 225);
// The room a bar's mark takes around its text, and what it leaves free on either side of its column.
const QSizeF kBordoEtichetta(6, 2);
constexpr qreal kStaccoColonna = 1;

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
    m_fontEtichette = QGraphicsSimpleTextItem().font();
    m_chart->setTheme(QChart::ChartThemeLight);
    m_chart->setBackgroundRoundness(0);
    m_chart->addAxis(m_asseX, Qt::AlignBottom);
    m_chart->addAxis(m_asseY, Qt::AlignLeft);
    m_chart->addSeries(m_barre);
    m_barre->attachAxis(m_asseX);
    m_barre->attachAxis(m_asseY);
    m_barre->setBarWidth(0.6);
    m_asseY->setLabelFormat(QStringLiteral("%.0f"));
    // The chart's own legend cuts names it has no room for: the chart keeps it hidden and shows its own.
    m_chart->legend()->hide();
    m_marginiBase = m_chart->margins();
    m_legenda = new QGraphicsRectItem(m_chart);
    m_legenda->setPen(Qt::NoPen);
    m_legenda->setBrush(Qt::NoBrush);
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { posizionaEtichette(); });
    connect(m_chart, &QGraphicsWidget::geometryChanged, this, [this] { impaginaLegenda(); });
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
    impaginaLegenda();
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

    qDeleteAll(m_legenda->childItems());
    for (const statistiche::Punto& p : m_dati.punti) {
        auto* colore = new QGraphicsRectItem(m_legenda);
        colore->setBrush(p.colore);
        colore->setPen(QPen(Qt::black, 0));
        auto* nome = new QGraphicsSimpleTextItem(p.etichetta, colore);
        nome->setFont(m_chart->legend()->font());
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
    impaginaLegenda();
}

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
    // The bars' marks take their lines where they are placed, from the width of their bar's column.
    for (int i = 0; i < m_etichette.size(); ++i)
        m_etichette[i]->setData(0, statistiche::testoEtichetta(m_opzioni.stile, m_dati, i));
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

QRectF GraficoStatistiche::colonnaBarra(int indice) const {
    // Category i is centred on x = i: its column reaches halfway to its neighbours.
    const QPointF sinistra = m_chart->mapToPosition(QPointF(indice - 0.5, 0), m_barre);
    const QPointF destra = m_chart->mapToPosition(QPointF(indice + 0.5, 0), m_barre);
    const QRectF area = m_chart->plotArea();
    return QRectF(QPointF(sinistra.x(), area.top()), QPointF(destra.x(), area.bottom()));
}

namespace {
// The points by decreasing value: the order in which their marks claim room.
QList<int> perValore(const DatiGrafico& dati) {
    QList<int> ordine;
    for (int i = 0; i < dati.punti.size(); ++i)
        ordine.append(i);
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](int a, int b) { return dati.punti[a].valore > dati.punti[b].valore; });
    return ordine;
}

// Whether `r` can be shown beside those already shown, which it keeps for itself when it can.
bool haPosto(QList<QRectF>& occupati, const QRectF& r) {
    for (const QRectF& o : std::as_const(occupati))
        if (o.intersects(r))
            return false;
    occupati.append(r);
    return true;
}
} // namespace

void GraficoStatistiche::posizionaEtichette() {
    if (m_impaginando)
        return;
    m_impaginando = true;
    const QRectF area = m_chart->plotArea();
    for (int i = 0; i < m_etichette.size(); ++i) {
        const QRectF barra = rettangoloBarra(i);
        // A mark keeps within its bar's column, so that it runs over no other bar nor mark.
        const qreal colonna = std::abs(colonnaBarra(i).width()) - 2 * kStaccoColonna;
        auto* testo = static_cast<QGraphicsSimpleTextItem*>(m_etichette[i]->childItems().value(0));
        const statistiche::EtichettaBarra e = statistiche::impaginaEtichetta(
            m_etichette[i]->data(0).toString(), m_fontEtichette, colonna - kBordoEtichetta.width());
        testo->setFont(e.font);
        testo->setText(e.righe.join(u'\n'));
        testo->setPos(kBordoEtichetta.width() / 2, kBordoEtichetta.height() / 2);
        const QSizeF dim = testo->boundingRect().size() + kBordoEtichetta;
        m_etichette[i]->setRect(QRectF(QPointF(0, 0), dim));
        QPointF pos(barra.center().x() - dim.width() / 2, barra.top() - dim.height() - 4);
        pos.setY(std::max(pos.y(), area.top() - dim.height()));
        m_etichette[i]->setPos(pos);
    }
    // Where marks would fall over one another (a number wider than its column, the pie's labels), those
    // of the largest values are kept.
    QList<QRectF> occupati;
    const QList<QPieSlice*> fette = m_torta->slices();
    for (int i : perValore(m_dati)) {
        if (i < m_etichette.size()) {
            QGraphicsRectItem* e = m_etichette[i];
            e->setVisible(m_opzioni.etichette && !m_opzioni.torta &&
                          haPosto(occupati, QRectF(e->pos(), e->rect().size())));
        }
        // A label the plot cannot hold whole is left out too: the pie would cut it.
        if (i < fette.size()) {
            const QRectF r = etichettaFetta(fette[i]);
            fette[i]->setLabelVisible(m_opzioni.etichette && m_opzioni.torta && area.contains(r) &&
                                      haPosto(occupati, r));
        }
    }
    m_impaginando = false;
}

// Where the pie puts a slice's label: at the end of an arm from just outside the middle of its arc,
// outwards by a share of the radius (never straight down), on the level line drawn under it.
QRectF GraficoStatistiche::etichettaFetta(const QPieSlice* fetta) const {
    const QRectF area = m_chart->plotArea();
    const qreal raggio = std::min(area.width(), area.height()) / 2 * m_torta->pieSize();
    QPointF centro(area.left() + area.width() * m_torta->horizontalPosition(),
                   area.top() + area.height() * m_torta->verticalPosition());
    auto verso = [](qreal gradi) {
        const qreal rad = qDegreesToRadians(gradi);
        return QPointF(std::sin(rad), -std::cos(rad));
    };
    qreal angolo = std::fmod(fetta->startAngle() + fetta->angleSpan() / 2, 360.0);
    if (angolo < 0)
        angolo += 360;
    if (fetta->isExploded())
        centro += verso(angolo) * raggio * fetta->explodeDistanceFactor();
    const QPointF inizio = centro + verso(angolo) * (raggio + kStaccoFetta);
    angolo = angolo > 170 && angolo < 180 ? 170 : angolo > 180 && angolo < 190 ? 190 : angolo;
    const QPointF braccio = inizio + verso(angolo) * raggio * fetta->labelArmLengthFactor();
    const QFontMetricsF misura(fetta->labelFont());
    const QSizeF dim(misura.horizontalAdvance(fetta->label()) + kBordoTesto, misura.height());
    const qreal x = angolo < 180 ? braccio.x() : braccio.x() - dim.width();
    return QRectF(QPointF(x, braccio.y() - dim.height()), dim);
}

void GraficoStatistiche::impaginaLegenda() {
    const QSizeF grafico = m_chart->size();
    const QList<QGraphicsItem*> voci = m_legenda->childItems();
    QMargins margini = m_marginiBase;
    const bool mostra = m_opzioni.legenda && !voci.isEmpty() && !grafico.isEmpty();
    m_legenda->setVisible(mostra);
    if (mostra) {
        const Qt::Alignment dove = m_opzioni.posizioneLegenda;
        const bool inRiga = dove == Qt::AlignTop || dove == Qt::AlignBottom;
        // Each entry whole: a colour box the height of a name's capitals, then the name.
        const QFontMetricsF misura(m_chart->legend()->font());
        const qreal alto = misura.height();
        const qreal lato = std::round(misura.capHeight() + 2);
        QList<QSizeF> dimensioni;
        for (QGraphicsItem* v : voci) {
            auto* nome = static_cast<QGraphicsSimpleTextItem*>(v->childItems().value(0));
            dimensioni.append(QSizeF(lato + kDopoColore + nome->boundingRect().width(), alto));
        }
        // Under or over the plot a grid of as many columns of the widest entry as the width holds, row
        // by row; beside it columns of as many entries as the height holds.
        const qreal spazio = inRiga ? grafico.width() - margini.left() - margini.right()
                                    : grafico.height() - margini.top() - margini.bottom();
        qreal largo = 0;
        for (const QSizeF& d : std::as_const(dimensioni))
            largo = std::max(largo, d.width());
        const int n = int(dimensioni.size());
        const int perRiga = std::clamp(int((spazio + kTraVoci) / (largo + kTraVoci)), 1, n);
        const int perColonna = std::clamp(int(spazio / alto), 1, n);
        QSizeF totale;
        qreal x = 0;
        for (int i = 0; i < n; ++i) {
            auto* colore = static_cast<QGraphicsRectItem*>(voci[i]);
            colore->setRect(0, (alto - lato) / 2, lato, lato);
            colore->childItems().value(0)->setPos(lato + kDopoColore, 0);
            if (inRiga) {
                colore->setPos((i % perRiga) * (largo + kTraVoci), (i / perRiga) * alto);
                continue;
            }
            // A column as wide as its widest entry.
            if (i > 0 && i % perColonna == 0) {
                qreal colonna = 0;
                for (int k = i - perColonna; k < i; ++k)
                    colonna = std::max(colonna, dimensioni[k].width());
                x += colonna + kTraVoci;
            }
            colore->setPos(x, (i % perColonna) * alto);
        }
        if (inRiga) {
            totale = QSizeF(perRiga * largo + (perRiga - 1) * kTraVoci, ((n + perRiga - 1) / perRiga) * alto);
        } else {
            qreal ultima = 0;
            for (int k = (n - 1) / perColonna * perColonna; k < n; ++k)
                ultima = std::max(ultima, dimensioni[k].width());
            totale = QSizeF(x + ultima, std::min(n, perColonna) * alto);
        }
        m_legenda->setRect(QRectF(QPointF(0, 0), totale));
        QPointF pos;
        switch (dove) {
        case Qt::AlignTop:
            pos = QPointF((grafico.width() - totale.width()) / 2, margini.top());
            margini.setTop(int(std::ceil(margini.top() + totale.height() + kStaccoLegenda)));
            break;
        case Qt::AlignLeft:
            pos = QPointF(margini.left(), (grafico.height() - totale.height()) / 2);
            margini.setLeft(int(std::ceil(margini.left() + totale.width() + kStaccoLegenda)));
            break;
        case Qt::AlignRight:
            pos = QPointF(grafico.width() - margini.right() - totale.width(),
                          (grafico.height() - totale.height()) / 2);
            margini.setRight(int(std::ceil(margini.right() + totale.width() + kStaccoLegenda)));
            break;
        default:
            pos = QPointF((grafico.width() - totale.width()) / 2,
                          grafico.height() - margini.bottom() - totale.height());
            margini.setBottom(int(std::ceil(margini.bottom() + totale.height() + kStaccoLegenda)));
            break;
        }
        m_legenda->setPos(pos);
    }
    if (m_chart->margins() != margini)
        m_chart->setMargins(margini);
}

QStringList GraficoStatistiche::vociLegenda() const {
    QStringList out;
    for (const QGraphicsItem* v : m_legenda->childItems())
        out.append(static_cast<const QGraphicsSimpleTextItem*>(v->childItems().value(0))->text());
    return out;
}

QRectF GraficoStatistiche::rettangoloLegenda() const {
    return m_legenda->isVisible() ? m_legenda->mapRectToParent(m_legenda->rect()) : QRectF();
}

QMap<int, QRectF> GraficoStatistiche::etichetteMostrate() const {
    QMap<int, QRectF> out;
    for (int i = 0; i < m_etichette.size(); ++i)
        if (m_etichette[i]->isVisible())
            out.insert(i, QRectF(m_etichette[i]->pos(), m_etichette[i]->rect().size()));
    const QList<QPieSlice*> fette = m_torta->slices();
    for (int i = 0; i < fette.size(); ++i)
        if (fette[i]->isLabelVisible() && m_opzioni.torta)
            out.insert(i, etichettaFetta(fette[i]));
    return out;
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
        out.append(e->data(0).toString());
    return out;
}

GraficoStatistiche::Zona GraficoStatistiche::zonaIn(const QPoint& posizione) const {
    const QPointF p = m_chart->mapFromScene(mapToScene(posizione));
    if (rettangoloLegenda().contains(p))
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
    impaginaLegenda();
    if (m_chart->layout())
        m_chart->layout()->activate();
    posizionaEtichette();
}

QString GraficoStatistiche::titoloDisegnato() const {
    QStringList righe;
    if (m_opzioni.titoli)
        righe.append(statistiche::titoloGrafico(m_pagina));
    if (!m_dati.fonte.isEmpty())
        righe.append(m_dati.fonte);
    if (righe.size() < 2)
        return righe.value(0);
    for (QString& r : righe)
        r = r.toHtmlEscaped();
    return QStringLiteral("<div align=\"center\">") + righe.join(QStringLiteral("<br>")) +
           QStringLiteral("</div>");
}

void GraficoStatistiche::disegna(QPainter& painter, const QRectF& dove, const QSizeF& dimensione,
                                 Qt::AspectRatioMode modo) {
    // A page not shown yet has never been laid out: the chart is laid out at the size asked for, with
    // the title of a print, drawn, and given back the size and the title of its view.
    const QSizeF prima = m_chart->size();
    const QString titolo = m_chart->title();
    m_chart->setTitle(titoloDisegnato());
    impagina(dimensione);
    scene()->render(&painter, dove, QRectF(QPointF(0, 0), dimensione), modo);
    m_chart->setTitle(titolo);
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
