#pragma once

#include "shared/esito.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

class QFontMetrics;
class QPainter;

namespace data {
class Query;
}

// The works' labels on the zone maps, without windows: their text and drawing, the label under a click,
// the magnifier and the labelled map.
namespace mappa {

// The fields of a work that place its label.
inline const QString kIdProgetto = QStringLiteral("Id_Progetto");
inline const QString kGeoX = QStringLiteral("GeoX");
inline const QString kGeoY = QStringLiteral("GeoY");

// A work's label: the top-left pixel on the map of its zone at the picture's natural size (GeoX, GeoY)
// and the general priority it shows.
struct Etichetta {
    int idProgetto = 0;
    QPoint angolo;
    int prioGen = 0;
    bool operator==(const Etichetta&) const = default;
};

// 1 to 9: two blanks, the number and a blank; 10 to 99: a blank and the number; any other value: the
// number alone.
QString testoEtichetta(int prioGen);

// A stored position places a label only when both coordinates are above 0.
inline bool posizionata(int geoX, int geoY) {
    return geoX > 0 && geoY > 0;
}

// The labels of a query's rows (Id_Progetto, GeoX, GeoY, PrioGen) in row order, which is the order
// they are drawn in: a later label covers an earlier one. The query's cursor does not move.
QVector<Etichetta> etichetteDi(const data::Query& query);

// The label hit by a click: the topmost one whose corner lies 1 to 19 pixels left of and above the
// point. Its Id_Progetto, or 0 when there is none.
int etichettaColpita(const QVector<Etichetta>& etichette, QPoint click);

// The windows draw labels at 11 points, the labelled map at 12. Points of a 96 dpi screen: a label covers
// the same pixels of the map whatever display shows it.
inline constexpr int kPuntiFinestra = 11;
inline constexpr int kPuntiMappaEtichettata = 12;
QFont fontEtichetta(int punti);
QRect rettangoloEtichetta(const Etichetta& etichetta, const QFontMetrics& metrica);

// Draws the labels that meet `area` (every label when `area` is null): cream bold text on red.
void disegnaEtichette(QPainter& painter, const QVector<Etichetta>& etichette, int punti,
                      const QRect& area = QRect());

// The labelled map: the zone map at its natural size with every label drawn in at 12 points.
QImage mappaEtichettata(const QImage& mappa, const QVector<Etichetta>& etichette);

// The file name of a zone's labelled map: "crt" + ID_Zona + ".jpg".
QString nomeMappaEtichettata(int idZona);

// Writes a map as JPEG into `file`, replacing an earlier one only once the new one is whole; the folder is
// made when missing.
shared::Esito scriviJpeg(const QImage& mappa, const QString& file);

// Writes the labelled map as scriviJpeg does.
shared::Esito scriviMappaEtichettata(const QImage& mappa, const QVector<Etichetta>& etichette,
                                     const QString& file);

// A zone map decoded at its natural size in 24-bit colour; the reason when the file is not a picture, is
// not a whole one (platform::readPicture) or is larger than the programs open.
[[nodiscard]] shared::Risultato<QImage> leggiMappa(const QString& file);

// "La mappa è troppo grande (L x A pixel; al massimo 16000 x 12000 pixel)".
QString messaggioMappaTroppoGrande(QSize dimensione);
// "La mappa <file> è danneggiata e non si può usare: <motivo>".
QString messaggioMappaDanneggiata(const QString& file, const QString& motivo);

// The magnifier of the label editor: the part of the map around the pointer, enlarged about 2 x zoom
// times. `sorgente` is the map area read (kept inside the map, shifted in the order left, top, right,
// bottom), `croce` the centre of the cross-hair in the magnifier.
struct Lente {
    QRect sorgente;
    QPoint croce;
};
Lente rettangoloLente(QPoint puntatore, QSize lente, int zoom, QSize mappa);

// The magnifier's picture: read from the map with its labels as the window shows them (not from the
// screen), stretched onto the whole magnifier, with the cross-hair.
QImage immagineLente(const QImage& mappa, const QVector<Etichetta>& etichette, QPoint puntatore, QSize lente,
                     int zoom);

} // namespace mappa
