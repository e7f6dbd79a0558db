#pragma once

#include "shared/esito.h"

#include <QImage>
#include <QString>

namespace shared {

// The body's coat of arms: Images/stm<IdEnte>.bmp below the program folder, with its JPEG copy
// Images/stm<IdEnte>.jpg that the printed cover and the web pages use.
QString percorsoStemma(const QString& cartellaImmagini, const QString& idEnte);
QString percorsoStemmaJpeg(const QString& cartellaImmagini, const QString& idEnte);

// A picture the clerk relies on (a coat of arms, a signature) read strictly (platform::readPicture), in
// the colours it is stored in; the reason when it is not a picture, or not a whole one.
Risultato<QImage> leggiImmagine(const QString& path);
// The same picture for a place that shows it, or an empty picture when it cannot be had: the place stays
// empty, as for a missing file.
QImage immagineOVuota(const QString& path);

// Loads a bitmap file and writes it as a JPEG file with the writer's default quality, replacing the
// target. Not done, with the reason, when the source cannot be read or the target cannot be written.
Esito ConvertiBmpInJpeg(const QString& source, const QString& target);

// Writes the JPEG copy of the body's coat of arms when its bitmap exists; does nothing otherwise.
Esito BitmapToJPegConvert(const QString& cartellaImmagini, const QString& idEnte);

// Takes a picture file chosen by the user as the body's new coat of arms: stored as stm<IdEnte>.bmp, then
// its JPEG copy. A file that is not a picture leaves both files as they were. The picture is given back
// for the windows that show it.
Risultato<QImage> importaStemma(const QString& source, const QString& cartellaImmagini,
                                const QString& idEnte);

} // namespace shared
