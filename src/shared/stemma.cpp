#include "shared/stemma.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

namespace shared {

namespace {

QString below(const QString& folder, const QString& name) {
    return QDir::cleanPath(folder + u'/' + name);
}

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

bool loadPicture(const QString& path, QImage* image, QString* error) {
    QImageReader reader(path);
    *image = reader.read();
    if (image->isNull())
        return fail(error, QStringLiteral("Impossibile leggere l'immagine %1: %2")
                               .arg(QDir::toNativeSeparators(path), reader.errorString()));
    return true;
}

// Written beside the target and renamed over it, so a failure never leaves half a file.
bool savePicture(const QImage& image, const QString& path, const char* format, QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format) || !file.commit())
        return fail(error, QStringLiteral("Impossibile scrivere il file %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    return true;
}

} // namespace

QString percorsoStemma(const QString& cartellaImmagini, const QString& idEnte) {
    return below(cartellaImmagini, QStringLiteral("stm") + idEnte + QStringLiteral(".bmp"));
}

QString percorsoStemmaJpeg(const QString& cartellaImmagini, const QString& idEnte) {
    return below(cartellaImmagini, QStringLiteral("stm") + idEnte + QStringLiteral(".jpg"));
}

bool ConvertiBmpInJpeg(const QString& source, const QString& target, QString* error) {
    QImage image;
    if (!loadPicture(source, &image, error))
        return false;
    return savePicture(image, target, "JPG", error);
}

bool BitmapToJPegConvert(const QString& cartellaImmagini, const QString& idEnte, QString* error) {
    const QString bmp = percorsoStemma(cartellaImmagini, idEnte);
    if (!QFileInfo::exists(bmp))
        return true;
    return ConvertiBmpInJpeg(bmp, percorsoStemmaJpeg(cartellaImmagini, idEnte), error);
}

bool importaStemma(const QString& source, const QString& cartellaImmagini, const QString& idEnte,
                   QImage* picture, QString* error) {
    QImage image;
    if (!loadPicture(source, &image, error))
        return false;
    if (!savePicture(image, percorsoStemma(cartellaImmagini, idEnte), "BMP", error))
        return false;
    if (!BitmapToJPegConvert(cartellaImmagini, idEnte, error))
        return false;
    if (picture)
        *picture = image;
    return true;
}

} // namespace shared
