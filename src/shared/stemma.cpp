/*
 * Reads pictures strictly and stores a coat of arms as a bitmap with a JPEG copy, both named from
 * the body's id below the images folder. Writes go through a save file that replaces its target
 * only on commit. Importing reads the source first, then writes the bitmap, then converts that
 * stored bitmap to JPEG.
 */
#include "shared/stemma.h"

#include "platform/pictureview.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace shared {

namespace {

QString below(const QString& folder, const QString& name) {
    // cleanPath folds doubled separators and dot segments, so a folder given with a trailing slash
    // still yields a single separator.
    return QDir::cleanPath(folder + u'/' + name);
}

// Written beside the target and renamed over it, so a failure never leaves half a file.
Esito savePicture(const QImage& image, const QString& path, const char* format) {
    // The target's folder is created before writing; a failed open, save or commit puts the file's
    // error string in the reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format) || !file.commit())
        return Esito::fallito(QStringLiteral("Impossibile scrivere il file %1: %2")
                                  .arg(QDir::toNativeSeparators(path), file.errorString()));
    return {};
}

} // namespace

Risultato<QImage> leggiImmagine(const QString& path) {
    platform::PictureFile letta = platform::readPicture(path, platform::PictureColours::AsStored);
    if (!letta.ok())
        return Risultato<QImage>::fallito(QStringLiteral("Impossibile leggere l'immagine %1: %2")
                                              .arg(QDir::toNativeSeparators(path), letta.reason));
    return std::move(letta.image);
}

QImage immagineOVuota(const QString& path) {
    const Risultato<QImage> letta = leggiImmagine(path);
    return letta.ok() ? letta.valore() : QImage();
}

QString percorsoStemma(const QString& cartellaImmagini, const QString& idEnte) {
    return below(cartellaImmagini, QStringLiteral("stm") + idEnte + QStringLiteral(".bmp"));
}

QString percorsoStemmaJpeg(const QString& cartellaImmagini, const QString& idEnte) {
    return below(cartellaImmagini, QStringLiteral("stm") + idEnte + QStringLiteral(".jpg"));
}

Esito ConvertiBmpInJpeg(const QString& source, const QString& target) {
    const Risultato<QImage> image = leggiImmagine(source);
    if (!image.ok())
        return image;
    return savePicture(image.valore(), target, "JPG");
}

Esito BitmapToJPegConvert(const QString& cartellaImmagini, const QString& idEnte) {
    const QString bmp = percorsoStemma(cartellaImmagini, idEnte);
    // A missing bitmap is not a failure: the result stays ok and no JPEG is written.
    if (!QFileInfo::exists(bmp))
        return {};
    return ConvertiBmpInJpeg(bmp, percorsoStemmaJpeg(cartellaImmagini, idEnte));
}

Risultato<QImage> importaStemma(const QString& source, const QString& cartellaImmagini,
                                const QString& idEnte) {
    Risultato<QImage> image = leggiImmagine(source);
    if (!image.ok())
        return image;
    if (Esito scritto = savePicture(image.valore(), percorsoStemma(cartellaImmagini, idEnte), "BMP");
        !scritto.ok())
        return scritto;
    // The JPEG is made from the bitmap just written, read back from disk; if this step fails, the
    // bitmap has already been replaced and that error is returned.
    if (Esito copia = BitmapToJPegConvert(cartellaImmagini, idEnte); !copia.ok())
        return copia;
    return image;
}

} // namespace shared
