/*
 * Turns a query's works into map labels and draws them; it also finds the label under a click,
 * builds the magnifier's picture, and reads and writes zone maps. etichetteDi reads the rows once
 * into a vector of Etichetta, which then feeds etichettaColpita, disegnaEtichette and the
 * magnifier. The windows, the magnifier and the written map all take a label's font, box and text
 * from fontEtichetta, rettangoloEtichetta and testoEtichetta. File failures come back as
 * shared::Esito or shared::Risultato values with their message; only a missing query field throws.
 */
#include "mappa/etichette.h"

#include "data/query.h"
#include "platform/paths.h"
#include "platform/pictureview.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

namespace mappa {

namespace {

const QColor kRosso(255, 0, 0);
const QColor kCrema(255, 251, 240);

// A field the query lacks throws data::FieldError with the query's name and the field, so
// etichetteDi stops at its first missing column.
int indiceCampo(const data::Query& query, const QString& campo) {
    const int i = query.fieldIndex(campo);
    if (i < 0)
        throw data::FieldError(query.name(), campo);
    return i;
}

} // namespace

// Values outside 1 to 99 come back bare: 0 gives "0", -3 gives "-3" and 150 gives "150".
QString testoEtichetta(int prioGen) {
    if (prioGen >= 1 && prioGen <= 9)
        return QStringLiteral("  %1 ").arg(prioGen);
    if (prioGen >= 10 && prioGen <= 99)
        return QStringLiteral(" %1").arg(prioGen);
    return QString::number(prioGen);
}

QVector<Etichetta> etichetteDi(const data::Query& query) {
    QVector<Etichetta> out;
    // A closed query yields no labels and is never asked for its fields, so it raises no
    // FieldError.
    if (!query.isOpen())
        return out;
    const int id = indiceCampo(query, kIdProgetto);
    const int x = indiceCampo(query, kGeoX);
    const int y = indiceCampo(query, kGeoY);
    const int prio = indiceCampo(query, QStringLiteral("PrioGen"));
    for (int r = 0; r < query.rowCount(); ++r) {
        const int geoX = query.valueAt(r, x).toInt();
        const int geoY = query.valueAt(r, y).toInt();
        if (posizionata(geoX, geoY))
            out.append({query.valueAt(r, id).toInt(), QPoint(geoX, geoY), query.valueAt(r, prio).toInt()});
    }
    return out;
}

int etichettaColpita(const QVector<Etichetta>& etichette, QPoint click) {
    // The last drawn is on top.
    for (auto it = etichette.crbegin(); it != etichette.crend(); ++it) {
        const QPoint& a = it->angolo;
        // The bounds are strict on both sides. With a click at (100, 100), a corner at (81, 99)
        // hits, but corners at (80, 99) and (100, 99) do not. The area tested is fixed and does
        // not follow the label's drawn size.
        if (a.x() > click.x() - 20 && a.x() < click.x() && a.y() > click.y() - 20 && a.y() < click.y())
            return it->idProgetto;
    }
    return 0;
}

QFont fontEtichetta(int punti) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // Points become pixels of a 96 dpi screen: 11 points give 14.67, rounded to 15 pixels, and 12
    // points give 16.
    font.setPixelSize(int(std::lround(punti * 96.0 / 72.0)));
    return font;
}

QRect rettangoloEtichetta(const Etichetta& etichetta, const QFontMetrics& metrica) {
    return QRect(etichetta.angolo,
                 QSize(metrica.horizontalAdvance(testoEtichetta(etichetta.prioGen)), metrica.height()));
}

void disegnaEtichette(QPainter& painter, const QVector<Etichetta>& etichette, int punti, const QRect& area) {
    painter.save();
    painter.setFont(fontEtichetta(punti));
    painter.setPen(kCrema);
    const QFontMetrics metrica = painter.fontMetrics();
    for (const Etichetta& e : etichette) {
        const QRect r = rettangoloEtichetta(e, metrica);
        if (!area.isNull() && !area.intersects(r))
            continue;
        painter.fillRect(r, kRosso);
        // drawText takes the baseline, so adding the ascent to the top keeps the glyphs inside the
        // red box.
        painter.drawText(r.left(), r.top() + metrica.ascent(), testoEtichetta(e.prioGen));
    }
    painter.restore();
}

QImage mappaEtichettata(const QImage& mappa, const QVector<Etichetta>& etichette) {
    // Painting into out detaches it from mappa's shared pixels through Qt's implicit sharing, so
    // the caller's map stays as it was.
    QImage out = mappa.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&out);
    disegnaEtichette(painter, etichette, kPuntiMappaEtichettata);
    return out;
}

QString nomeMappaEtichettata(int idZona) {
    // For zone 7 the name is "crt7.jpg".
    return (QStringLiteral("crt") + QString::number(idZona)).toLower().trimmed() + QStringLiteral(".jpg");
}

shared::Esito scriviMappaEtichettata(const QImage& mappa, const QVector<Etichetta>& etichette,
                                     const QString& file) {
    if (mappa.isNull() || mappa.format() != QImage::Format_RGB32)
        return scriviJpeg(mappaEtichettata(mappa, etichette), file);
    // A labelled copy of a 16000 x 12000 map would take another 730 MB. The labels are drawn into the
    // map's own pixels for the time of the write instead, and what they covered is put back: the pixels
    // are shared with the windows that show the map, and nothing paints them in between.
    QImage tela(const_cast<uchar*>(mappa.constBits()), mappa.width(), mappa.height(), mappa.bytesPerLine(),
                mappa.format());
    const QFontMetrics metrica(fontEtichetta(kPuntiMappaEtichettata));
    QVector<std::pair<QPoint, QImage>> coperti;
    for (const Etichetta& e : etichette) {
        // A pixel round each label: a glyph's edge may fall just outside its box.
        const QRect r = rettangoloEtichetta(e, metrica).adjusted(-2, -2, 2, 2).intersected(tela.rect());
        if (!r.isEmpty())
            coperti.append({r.topLeft(), tela.copy(r)});
    }
    {
        // The painter lives in its own block so that it has ended before scriviJpeg reads the
        // pixels.
        QPainter painter(&tela);
        disegnaEtichette(painter, etichette, kPuntiMappaEtichettata);
    }
    const shared::Esito esito = scriviJpeg(tela, file);
    QPainter painter(&tela);
    // Source mode copies the saved pixels exactly instead of blending them over the drawn labels.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const auto& [angolo, pixel] : coperti)
        painter.drawImage(angolo, pixel);
    return esito;
}

shared::Esito scriviJpeg(const QImage& mappa, const QString& file) {
    const QString cartella = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(cartella))
        return shared::Esito::fallito(QStringLiteral("Impossibile creare la cartella %1").arg(cartella));
    // QSaveFile writes to a temporary file and replaces the target only in commit. On any early
    // return it is destroyed uncommitted, and the earlier file stays.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return shared::Esito::fallito(
            QStringLiteral("Impossibile scrivere la mappa %1: %2").arg(file, out.errorString()));
    QImageWriter writer(&out, "jpeg");
    if (!writer.write(mappa))
        return shared::Esito::fallito(
            QStringLiteral("Impossibile scrivere la mappa %1: %2").arg(file, writer.errorString()));
    if (!out.commit())
        return shared::Esito::fallito(
            QStringLiteral("Impossibile scrivere la mappa %1: %2").arg(file, out.errorString()));
    return {};
}

QString messaggioMappaTroppoGrande(QSize dimensione) {
    return QStringLiteral("La mappa è troppo grande (%1 x %2 pixel; al massimo %3 x %4 pixel)")
        .arg(dimensione.width())
        .arg(dimensione.height())
        .arg(platform::LargestPicture.width())
        .arg(platform::LargestPicture.height());
}

QString messaggioMappaDanneggiata(const QString& file, const QString& motivo) {
    return QStringLiteral("La mappa %1 è danneggiata e non si può usare: %2").arg(file, motivo);
}

shared::Risultato<QImage> leggiMappa(const QString& file) {
    platform::PictureFile letta = platform::readPicture(platform::Paths::resolveExisting(file));
    switch (letta.failure) {
    case platform::PictureFile::Failure::None:
        return std::move(letta.image);
    case platform::PictureFile::Failure::TooLarge:
        return shared::Risultato<QImage>::fallito(messaggioMappaTroppoGrande(letta.size));
    case platform::PictureFile::Failure::Damaged:
        return shared::Risultato<QImage>::fallito(messaggioMappaDanneggiata(file, letta.reason));
    // A file that is not a picture, or any other failure, ends in the generic message with the
    // reader's reason.
    case platform::PictureFile::Failure::NotAPicture:
        break;
    }
    return shared::Risultato<QImage>::fallito(
        QStringLiteral("Impossibile leggere la mappa %1: %2").arg(file, letta.reason));
}

Lente rettangoloLente(QPoint puntatore, QSize lente, int zoom, QSize mappa) {
    zoom = std::max(zoom, 1);
    // Halves go to the even neighbour (the default rounding mode).
    const int rx = int(std::nearbyint(lente.width() / (4.0 * zoom)));
    const int ry = int(std::nearbyint(lente.height() / (4.0 * zoom)));
    QRect r(puntatore.x() - rx, puntatore.y() - ry, 2 * rx, 2 * ry);
    // The source is shifted, not cut, so it keeps its size. With the pointer at (10, 10), a 68 x
    // 40 source starts at (-24, -10) and moves to (0, 0).
    if (r.left() < 0)
        r.translate(-r.left(), 0);
    if (r.top() < 0)
        r.translate(0, -r.top());
    if (r.left() + r.width() > mappa.width())
        r.translate(mappa.width() - (r.left() + r.width()), 0);
    if (r.top() + r.height() > mappa.height())
        r.translate(0, mappa.height() - (r.top() + r.height()));
    // The cross-hair is the pointer's offset in the source scaled by 2 x zoom. For the pointer at
    // (10, 10) with the source moved to (0, 0) at zoom 1, it is (20, 20), off the magnifier's
    // centre.
    return {r, QPoint((puntatore.x() - r.left()) * 2 * zoom, (puntatore.y() - r.top()) * 2 * zoom)};
}

QImage immagineLente(const QImage& mappa, const QVector<Etichetta>& etichette, QPoint puntatore, QSize lente,
                     int zoom) {
    QImage out(lente, QImage::Format_RGB32);
    out.fill(Qt::white);
    const Lente l = rettangoloLente(puntatore, lente, zoom, mappa.size());
    if (l.sorgente.isEmpty() || lente.isEmpty())
        return out;
    QImage parte = mappa.copy(l.sorgente);
    {
        QPainter painter(&parte);
        // Labels hold map coordinates, and this shift maps the source's top-left to the copy's (0,
        // 0).
        painter.translate(-l.sorgente.topLeft());
        disegnaEtichette(painter, etichette, kPuntiFinestra, l.sorgente);
    }
    QPainter painter(&out);
    painter.drawImage(QRect(QPoint(0, 0), lente), parte);
    painter.setPen(Qt::black);
    // Each arm of the cross reaches a quarter of the magnifier's width or height on either side of
    // the centre.
    const int w4 = lente.width() / 4;
    const int h4 = lente.height() / 4;
    painter.drawLine(l.croce.x() - w4, l.croce.y(), l.croce.x() + w4, l.croce.y());
    painter.drawLine(l.croce.x(), l.croce.y() - h4, l.croce.x(), l.croce.y() + h4);
    return out;
}

} // namespace mappa
