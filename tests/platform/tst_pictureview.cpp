#include "platform/pictureview.h"
#include "support/testpictures.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::PictureViewState;

namespace {

// 40 x 30: red, green across the top, blue, yellow across the bottom, each 20 x 15.
QImage quattroColori() {
    return fourColours(QSize(40, 30));
}

// R, G, B, Y or W (white) for a pixel; "?" for anything else, as a blend along an edge.
QChar colore(QRgb c) {
    const auto vicino = [c](int r, int g, int b) {
        return qAbs(qRed(c) - r) < 40 && qAbs(qGreen(c) - g) < 40 && qAbs(qBlue(c) - b) < 40;
    };
    if (vicino(255, 0, 0))
        return u'R';
    if (vicino(0, 255, 0))
        return u'G';
    if (vicino(0, 0, 255))
        return u'B';
    if (vicino(255, 255, 0))
        return u'Y';
    if (vicino(255, 255, 255))
        return u'W';
    return u'?';
}

} // namespace

// The picture viewer of the page of new maps: what its view shows, rendered without a screen.
class TestPictureView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The colours at sample points of the view, "x,y" each, left to right.
    void renderedView_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("colours");
        const QString quadranti = QStringLiteral("5,5 25,5 5,20 25,20");
        QTest::newRow("natural size, white beyond")
            << 1.0 << QPoint(0, 0) << QSize(50, 40) << quadranti + QStringLiteral(" 45,5 5,35 49,39")
            << "RGBYWWW";
        QTest::newRow("scrolled") << 1.0 << QPoint(10, 10) << QSize(35, 25)
                                  << QStringLiteral("2,2 12,2 2,8 12,8 29,19 33,5 5,23") << "RGBYYWW";
        QTest::newRow("doubled and scrolled to the centre")
            << 2.0 << QPoint(30, 20) << QSize(20, 20) << QStringLiteral("2,2 17,2 2,17 17,17") << "RGBY";
        QTest::newRow("halved") << 0.5 << QPoint(0, 0) << QSize(30, 20)
                                << QStringLiteral("2,2 12,2 2,10 12,10 25,5 5,17") << "RGBYWW";
        QTest::newRow("scrolled past the picture")
            << 1.0 << QPoint(45, 0) << QSize(10, 10) << QStringLiteral("0,0 9,9") << "WW";
    }
    void renderedView() {
        QFETCH(double, zoom);
        QFETCH(QPoint, scroll);
        QFETCH(QSize, size);
        QFETCH(QString, points);
        QFETCH(QString, colours);
        const QImage view =
            platform::renderPictureView(quattroColori(), PictureViewState{zoom, scroll}, size);
        QCOMPARE(view.size(), size);
        QString seen;
        for (const QString& p : points.split(u' ')) {
            const QStringList xy = p.split(u',');
            seen += colore(view.pixel(xy[0].toInt(), xy[1].toInt()));
        }
        QCOMPARE(seen, colours);
    }

    // A zoom keeps the picture point under the pointer where it was; the view never scrolls before 0.
    void zoomKeepsThePointUnderThePointer() {
        QCOMPARE(platform::scrollForZoom({1.0, QPoint(100, 50)}, 2.0, QPoint(20, 10)), QPoint(220, 110));
        QCOMPARE(platform::scrollForZoom({2.0, QPoint(220, 110)}, 1.0, QPoint(20, 10)), QPoint(100, 50));
        QCOMPARE(platform::scrollForZoom({1.0, QPoint(0, 0)}, 0.5, QPoint(40, 40)), QPoint(0, 0));
    }

    // The widget shows what grabView gives, zoomed around a point.
    void theWidget() {
        platform::PictureView view;
        view.resize(60, 50);
        view.show();
        view.setPicture(quattroColori(), QStringLiteral("mappa.png"));
        view.setZoom(4.0, QPoint(0, 0));
        view.scrollTo(QPoint(70, 50)); // the point 17.5, 12.5 of the picture at the corner
        const QImage grabbed = view.grabView(QSize(20, 20));
        QCOMPARE(QString(colore(grabbed.pixel(2, 2))) + colore(grabbed.pixel(15, 2)) +
                     colore(grabbed.pixel(2, 15)) + colore(grabbed.pixel(15, 15)),
                 QStringLiteral("RGBY"));
        const QImage onScreen = view.viewport()->grab().toImage().copy(0, 0, 20, 20);
        QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32), grabbed);
        QCOMPARE(view.file(), QStringLiteral("mappa.png"));
    }

    void whatFits_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fits");
        QTest::newRow("the largest") << QSize(16000, 12000) << true;
        QTest::newRow("the largest in portrait") << QSize(12000, 16000) << true;
        QTest::newRow("too wide") << QSize(16001, 100) << false;
        QTest::newRow("too high for its width") << QSize(13000, 12001) << false;
    }
    void whatFits() {
        QFETCH(QSize, size);
        QFETCH(bool, fits);
        QCOMPARE(platform::pictureFits(size), fits);
    }

    // A scanned map larger than Qt's reader takes by default is read; one beyond the largest is refused
    // from its header, and a file that is not a picture gives the reader's reason.
    void readingPictures() {
        QTemporaryDir dir;
        const QString grande = dir.filePath(QStringLiteral("grande.jpg"));
        {
            QImage scansione(8000, 6000, QImage::Format_RGB32);
            scansione.fill(Qt::blue);
            QVERIFY(scansione.save(grande, "JPEG"));
        }
        platform::PictureFile letta = platform::readPicture(grande);
        QVERIFY2(letta.ok(), qPrintable(letta.reason));
        QCOMPARE(letta.image.size(), QSize(8000, 6000));
        QCOMPARE(letta.image.format(), QImage::Format_RGB32);
        QCOMPARE(colore(letta.image.pixel(7999, 5999)), u'B');
        letta = {};

        // A small JPEG whose header says 20000 x 15000: decoding it would be refused for its memory, so
        // only a look at the header tells it is too large.
        const QByteArray jpeg = jpegClaiming(QSize(20000, 15000));
        QVERIFY(!jpeg.isEmpty());
        const QString enorme = dir.filePath(QStringLiteral("enorme.jpg"));
        QFile f(enorme);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(jpeg) == jpeg.size());
        f.close();
        letta = platform::readPicture(enorme);
        QCOMPARE(letta.failure, platform::PictureFile::Failure::TooLarge);
        QCOMPARE(letta.size, QSize(20000, 15000));
        QVERIFY(letta.image.isNull());

        QFile testo(dir.filePath(QStringLiteral("note.jpg")));
        QVERIFY(testo.open(QIODevice::WriteOnly));
        testo.write("testo");
        testo.close();
        letta = platform::readPicture(testo.fileName());
        QCOMPARE(letta.failure, platform::PictureFile::Failure::NotAPicture);
        QVERIFY(!letta.reason.isEmpty());
    }

    // A picture is read only whole: a JPEG whose data end early or that its decoder finds corrupt, one
    // whose header declares more than its bytes can hold, a BMP whose pixels end before its header says.
    // A whole one reads as Qt's own reader reads it.
    void strictReading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("damage"); // empty: read whole
        const QImage mappa = fourColours(QSize(400, 300));
        const QByteArray jpeg = pictureBytes(mappa, "JPEG");
        const QByteArray progressive = pictureBytes(mappa, "JPEG", true);
        const QByteArray bmp = pictureBytes(mappa.convertToFormat(QImage::Format_RGB888), "BMP");
        QVERIFY(!jpeg.isEmpty() && !progressive.isEmpty() && !bmp.isEmpty());
        QVERIFY(progressive != jpeg);
        const qsizetype fine = jpeg.size() - 2; // the end marker
        QTest::newRow("whole JPEG") << jpeg << "";
        QTest::newRow("whole progressive JPEG") << progressive << "";
        QTest::newRow("whole grey JPEG") << pictureBytes(mappa.convertToFormat(QImage::Format_Grayscale8), "JPEG")
                                         << "";
        QTest::newRow("bytes between the data and the end marker")
            << QByteArray(jpeg).insert(fine, "\x00\x00\x00", 3) << "";
        QTest::newRow("whole BMP") << bmp << "";
        QTest::newRow("JPEG cut at half") << jpeg.left(jpeg.size() / 2) << "i dati finiscono prima";
        QTest::newRow("JPEG without its end") << jpeg.left(fine) << "i dati finiscono prima";
        QTest::newRow("progressive JPEG cut at half")
            << progressive.left(progressive.size() / 2) << "i dati finiscono prima";
        QTest::newRow("a marker inside the data")
            << QByteArray(jpeg).replace(jpeg.size() / 2, 2, "\xFF\xD0") << "i dati dell'immagine sono danneggiati";
        QTest::newRow("JPEG claiming 16000 x 12000")
            << jpegClaiming(QSize(16000, 12000)) << "l'intestazione dichiara 16000 x 12000 pixel";
        QTest::newRow("BMP cut at half") << bmp.left(bmp.size() / 2) << "i dati dei pixel finiscono prima";
        QTest::newRow("BMP one byte short") << bmp.left(bmp.size() - 1) << "i dati dei pixel finiscono prima";
    }
    void strictReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, damage);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("mp4.jpg")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        const platform::PictureFile letta = platform::readPicture(f.fileName());
        if (damage.isEmpty()) {
            QVERIFY2(letta.ok(), qPrintable(letta.reason));
            QCOMPARE(letta.image.format(), QImage::Format_RGB32);
            QCOMPARE(letta.image, QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32));
            return;
        }
        QCOMPARE(letta.failure, platform::PictureFile::Failure::Damaged);
        QVERIFY2(letta.reason.startsWith(damage), qPrintable(letta.reason));
        QVERIFY(letta.image.isNull());
    }
};

QTEST_MAIN(TestPictureView)
#include "tst_pictureview.moc"
