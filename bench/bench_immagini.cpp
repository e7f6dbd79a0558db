// The strict reading of pictures (platform::readPicture) against Qt's own reader, which hears nothing of a
// picture cut short: the demo maps (1400 x 1000), a zone map of 4000 x 3000 and a scanned map of
// 16000 x 12000, the largest the programs open, each read whole in 32-bit colour; and the refusal of a
// map cut at half, and of a small file whose header claims the largest size.
#include "benchutil.h"
#include "installer/zonemaps.h"

#include "platform/pictureview.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

namespace {

QString writeMap(const QString& file, QSize size, quint32 seed) {
    QImageWriter writer(file, "jpeg");
    if (!writer.write(installer::zoneMapPicture(size, seed)))
        qFatal("%s", qPrintable(writer.errorString()));
    return file;
}

QImage qtReader(const QString& file) {
    QImage image = QImageReader(file).read();
    if (image.isNull())
        qFatal("Qt's reader could not read %s", qPrintable(file));
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage strict(const QString& file) {
    platform::PictureFile letta = platform::readPicture(file);
    if (!letta.ok())
        qFatal("%s: %s", qPrintable(file), qPrintable(letta.reason));
    return std::move(letta.image);
}

// Both readers on one map: their timings, the ratio of the strict one to Qt's, and the same pixels.
void compare(const QString& what, const QString& file, int runs, double targetMs) {
    QImage a, b;
    const BenchResult qt = timeIt(runs, [&] { a = qtReader(file); });
    const BenchResult ours = timeIt(runs, [&] { b = strict(file); });
    report(what + QStringLiteral(", Qt's reader"), qt);
    report(what + QStringLiteral(", strict"), ours, targetMs);
    reportRatio(QStringLiteral("  strict / Qt's reader"), ours.medianMs / qt.medianMs, 1.25, a == b);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Qt's reader is held to the same largest picture as the strict one.
    QImageReader::setAllocationLimit(1024);

    compare(QStringLiteral("Demo map 1400 x 1000"),
            writeMap(dir.filePath(QStringLiteral("mp1.jpg")),
                     QSize(installer::DemoMapWidth, installer::DemoMapHeight), 1),
            21, 100);
    compare(QStringLiteral("Zone map 4000 x 3000"),
            writeMap(dir.filePath(QStringLiteral("mp2.jpg")), QSize(4000, 3000), 7), 7, 300);
    const QString large = writeMap(dir.filePath(QStringLiteral("mp3.jpg")), platform::LargestPicture, 7);
    compare(QStringLiteral("Scanned map 16000 x 12000"), large, 3, 4000);

    // Refusals: half the large map, and a file of a few kilobytes claiming the largest size.
    QFile whole(large);
    if (!whole.open(QIODevice::ReadOnly))
        qFatal("%s", qPrintable(whole.errorString()));
    QFile half(dir.filePath(QStringLiteral("mp4.jpg")));
    if (!half.open(QIODevice::WriteOnly) || half.write(whole.read(whole.size() / 2)) < 0)
        qFatal("%s", qPrintable(half.errorString()));
    half.close();
    const BenchResult cut = timeIt(3, [&] {
        if (platform::readPicture(half.fileName()).failure != platform::PictureFile::Failure::Damaged)
            qFatal("the map cut at half was not refused");
    });
    report(QStringLiteral("Scanned map cut at half, refused"), cut, 2000);

    QImage small(400, 300, QImage::Format_RGB32);
    small.fill(Qt::white);
    const QString claiming = dir.filePath(QStringLiteral("mp5.jpg"));
    if (!small.save(claiming, "JPEG"))
        qFatal("cannot write %s", qPrintable(claiming));
    {
        QFile f(claiming);
        if (!f.open(QIODevice::ReadWrite))
            qFatal("%s", qPrintable(f.errorString()));
        QByteArray bytes = f.readAll();
        const qsizetype sof = bytes.indexOf(QByteArray("\xFF\xC0", 2));
        if (sof < 0)
            qFatal("no baseline frame");
        bytes[sof + 5] = char(12000 >> 8);
        bytes[sof + 6] = char(12000 & 0xFF);
        bytes[sof + 7] = char(16000 >> 8);
        bytes[sof + 8] = char(16000 & 0xFF);
        f.seek(0);
        f.write(bytes);
    }
    const BenchResult header = timeIt(21, [&] {
        if (platform::readPicture(claiming).failure != platform::PictureFile::Failure::Damaged)
            qFatal("the file claiming 16000 x 12000 was not refused");
    });
    report(QStringLiteral("Small file claiming 16000 x 12000, refused"), header, 5);
    return 0;
}
