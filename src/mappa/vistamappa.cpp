/*
 * A scroll box whose only child is a canvas sized to the map picture. The canvas reads the picture
 * and labels from the view and paints them. It reports mouse moves, presses and completed clicks
 * as the view's signals, in canvas coordinates, which are map pixels. setMappa resizes the canvas,
 * drops the labels and scrolls back to 0,0. setEtichette only swaps the labels and repaints.
 */
#include "mappa/vistamappa.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace mappa {

// The canvas keeps no copy of the picture or labels: it reads them through m_vista on each paint,
// so it must not outlive the view that is its parent.
class VistaMappa::Tela : public QWidget {
public:
    explicit Tela(VistaMappa& vista) : QWidget(&vista), m_vista(vista) {
        // Without tracking, moves would be reported only while a button is held.
        setMouseTracking(true);
        // Qt skips erasing the background because paintEvent fills the whole exposed area itself
        // before anything else.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect area = event->rect();
        painter.fillRect(area, palette().window());
        // With no picture, only the background is painted and the labels are not drawn.
        if (m_vista.m_mappa.isNull())
            return;
        // Only the exposed part: a 4000 x 3000 map is never painted whole.
        const QRect parte = area.intersected(m_vista.m_mappa.rect());
        painter.drawImage(parte.topLeft(), m_vista.m_mappa, parte);
        // Labels come after the picture so they lie over it; they get the whole exposed area, not
        // only the part inside the picture.
        disegnaEtichette(painter, m_vista.m_etichette, kPuntiFinestra, area);
    }
    void mouseMoveEvent(QMouseEvent* event) override { Q_EMIT m_vista.mosso(event->position().toPoint()); }
    void mousePressEvent(QMouseEvent* event) override {
        m_premuto = true;
        Q_EMIT m_vista.premuto(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A click is a press on the canvas followed by a release inside it; releasing outside the
        // canvas, or releasing without a recorded press, emits no cliccato.
        if (!m_premuto)
            return;
        m_premuto = false;
        if (rect().contains(event->position().toPoint()))
            Q_EMIT m_vista.cliccato(event->position().toPoint());
    }

private:
    VistaMappa& m_vista;
    bool m_premuto = false;
};

VistaMappa::VistaMappa(QWidget* parent) : QScrollArea(parent), m_tela(new Tela(*this)) {
    setObjectName(QStringLiteral("CartoImage"));
    setWidget(m_tela);
    // The canvas keeps the picture's size instead of being fitted to the viewport, so a larger map
    // gives scroll bars.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // An empty canvas at first, so there is no scroll range until a picture is set.
    m_tela->resize(0, 0);
}

QWidget* VistaMappa::tela() const {
    return m_tela;
}

void VistaMappa::setMappa(const QImage& mappa) {
    m_mappa = mappa;
    m_etichette.clear();
    // The canvas is resized before scrolling, so the reset to 0,0 is applied to the new picture's
    // size.
    m_tela->resize(mappa.size());
    scorriA(QPoint(0, 0));
    m_tela->update();
}

void VistaMappa::azzera() {
    // A null image gives a 0 x 0 canvas and an empty label list.
    setMappa(QImage());
}

void VistaMappa::setEtichette(QVector<Etichetta> etichette) {
    m_etichette = std::move(etichette);
    m_tela->update();
}

void VistaMappa::setCursore(Qt::CursorShape forma) {
    m_tela->setCursor(forma);
}

void VistaMappa::scorriA(QPoint posizione) {
    // The scroll bars keep the value within their range.
    horizontalScrollBar()->setValue(posizione.x());
    verticalScrollBar()->setValue(posizione.y());
}

QPoint VistaMappa::posizioneScorrimento() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

ImmaginePiccola::ImmaginePiccola(QSize dimensione, QWidget* parent) : QLabel(parent) {
    setFixedSize(dimensione);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMouseTracking(true);
}

void ImmaginePiccola::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT mosso(event->position().toPoint());
}

void ImmaginePiccola::mousePressEvent(QMouseEvent* event) {
    Q_EMIT cliccato(event->position().toPoint());
}

} // namespace mappa
