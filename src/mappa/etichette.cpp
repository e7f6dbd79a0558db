#include "mappa/etichette.h"

#include "data/query.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

namespace mappa {

namespace {

const QColor kRosso(255, 0, 0);
const QColor kCrema(255, 251, 240);

int indiceCampo(const data::Query& query, const QString& campo) {
    const int i = query.fieldIndex(campo);
    if (i < 0)
        throw data::FieldError(query.name(), campo);
    return i;
}

} // namespace

QString testoEtichetta(int prioGen) {
    if (prioGen >= 1 && prioGen <= 9)
        return QStringLiteral("  %1 ").arg(prioGen);
    if (prioGen >= 10 && prioGen <= 99)
        return QStringLiteral(" %1").arg(prioGen);
    return QString::number(prioGen);
}

QVector<Etichetta> etichetteDi(const data::Query& query) {
    QVector<Etichetta> out;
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
        if (a.x() > click.x() - 20 && a.x() < click.x() && a.y() > click.y() - 20 && a.y() < click.y())
            return it->idProgetto;
    }
    return 0;
}

QFont fontEtichetta(int punti) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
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
        painter.drawText(r.left(), r.top() + metrica.ascent(), testoEtichetta(e.prioGen));
    }
    painter.restore();
}

QImage mappaEtichettata(const QImage& mappa, const QVector<Etichetta>& etichette) {
    QImage out = mappa.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&out);
    disegnaEtichette(painter, etichette, kPuntiMappaEtichettata);
    return out;
}

QString nomeMappaEtichettata(int idZona) {
    return (QStringLiteral("crt") + QString::number(idZona)).toLower().trimmed() + QStringLiteral(".jpg");
}

shared::Esito scriviMappaEtichettata(const QImage& mappa, const QVector<Etichetta>& etichette,
                                     const QString& file) {
    return scriviJpeg(mappaEtichettata(mappa, etichette), file);
}

shared::Esito scriviJpeg(const QImage& mappa, const QString& file) {
    const QString cartella = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(cartella))
        return shared::Esito::fallito(QStringLiteral("Impossibile creare la cartella %1").arg(cartella));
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

shared::Risultato<QImage> leggiMappa(const QString& file) {
    QImageReader reader(platform::Paths::resolveExisting(file));
    QImage image = reader.read();
    if (image.isNull())
        return shared::Risultato<QImage>::fallito(
            QStringLiteral("Impossibile leggere la mappa %1: %2").arg(file, reader.errorString()));
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

Lente rettangoloLente(QPoint puntatore, QSize lente, int zoom, QSize mappa) {
    zoom = std::max(zoom, 1);
    // Halves go to the even neighbour (the default rounding mode).
    const int rx = int(std::nearbyint(lente.width() / (4.0 * zoom)));
    const int ry = int(std::nearbyint(lente.height() / (4.0 * zoom)));
    QRect r(puntatore.x() - rx, puntatore.y() - ry, 2 * rx, 2 * ry);
    if (r.left() < 0)
        r.translate(-r.left(), 0);
    if (r.top() < 0)
        r.translate(0, -r.top());
    if (r.left() + r.width() > mappa.width())
        r.translate(mappa.width() - (r.left() + r.width()), 0);
    if (r.top() + r.height() > mappa.height())
        r.translate(0, mappa.height() - (r.top() + r.height()));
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
        painter.translate(-l.sorgente.topLeft());
        disegnaEtichette(painter, etichette, kPuntiFinestra, l.sorgente);
    }
    QPainter painter(&out);
    painter.drawImage(QRect(QPoint(0, 0), lente), parte);
    painter.setPen(Qt::black);
    const int w4 = lente.width() / 4;
    const int h4 = lente.height() / 4;
    painter.drawLine(l.croce.x() - w4, l.croce.y(), l.croce.x() + w4, l.croce.y());
    painter.drawLine(l.croce.x(), l.croce.y() - h4, l.croce.x(), l.croce.y() + h4);
    return out;
}

} // namespace mappa
