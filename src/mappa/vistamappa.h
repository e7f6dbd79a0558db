#pragma once

#include "mappa/etichette.h"

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QVector>

namespace mappa {

// The map of a zone at its natural size with the works' labels over it, in a scroll box. Only the
// labels are drawn over the picture; they are redrawn whenever they are given again. Mouse positions are
// reported in map pixels.
class VistaMappa : public QScrollArea {
    Q_OBJECT
public:
    explicit VistaMappa(QWidget* parent = nullptr);

    // Shows a picture (the scroll box back to 0,0) with no labels.
    void setMappa(const QImage& mappa);
    // No picture at all.
    void azzera();
    const QImage& mappa() const { return m_mappa; }

    void setEtichette(QVector<Etichetta> etichette);
    const QVector<Etichetta>& etichette() const { return m_etichette; }

    // The cursor over the map.
    void setCursore(Qt::CursorShape forma);
    // Scroll positions, kept within the scroll bars' range.
    void scorriA(QPoint posizione);
    QPoint posizioneScorrimento() const;

    // The canvas the picture is painted on (its coordinates are map pixels).
    QWidget* tela() const;

Q_SIGNALS:
    void mosso(QPoint punto);
    void premuto(QPoint punto);
    void cliccato(QPoint punto);

private:
    class Tela;
    Tela* m_tela;
    QImage m_mappa;
    QVector<Etichetta> m_etichette;
};

// A small picture of the windows (the viewer's overview, the editor's magnifier) that reports the mouse
// in its own pixels. Its picture is drawn from the top-left corner.
class ImmaginePiccola : public QLabel {
    Q_OBJECT
public:
    ImmaginePiccola(QSize dimensione, QWidget* parent = nullptr);

Q_SIGNALS:
    void mosso(QPoint punto);
    void cliccato(QPoint punto);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace mappa
