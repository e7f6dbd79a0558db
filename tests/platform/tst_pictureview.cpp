#include "platform/pictureview.h"
#include "support/testpictures.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using platform::PictureViewState;

Q_DECLARE_METATYPE(platform::PictureFile::Failure)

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

    // A picture is read, and checked, only whole: a JPEG whose data end early or that its decoder finds
    // corrupt, one whose header declares more than its bytes can hold (Huffman or arithmetic coding), a BMP
    // whose pixels end before its header says (stored either way up) or, compressed, before its last row; a
    // header beyond the largest picture is refused before anything is taken for it. A whole one reads as
    // Qt's own reader reads it.
    void strictReading_data() {
        using Failure = platform::PictureFile::Failure;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("reason"); // how the reason begins
        QImage mappa = fourColours(QSize(400, 300));
        // Pixels that change at every step, which the run-length codes store as they are.
        for (int x = 0; x < mappa.width(); ++x)
            mappa.setPixel(x, 10, mappa.pixel((x * 7) % 400, (x % 3) * 150));
        const QByteArray jpeg = pictureBytes(mappa, "JPEG");
        const QByteArray progressive = pictureBytes(mappa, "JPEG", true);
        const QByteArray arithmetic = arithmeticJpeg(mappa);
        const QByteArray bmp = pictureBytes(mappa.convertToFormat(QImage::Format_RGB888), "BMP");
        const QByteArray dallAlto = bmpBytes(mappa, BmpLayout::TopDown);
        const QByteArray rle8 = bmpBytes(mappa, BmpLayout::RunLength8);
        const QByteArray rle4 = bmpBytes(mappa, BmpLayout::RunLength4);
        QVERIFY(!jpeg.isEmpty() && !progressive.isEmpty() && !bmp.isEmpty());
        QVERIFY(progressive != jpeg);
        QVERIFY(rle8.size() < bmp.size() / 4);
        const qsizetype fine = jpeg.size() - 2; // the end marker
        const auto whole = [](const char* name, const QByteArray& bytes) {
            QTest::newRow(name) << bytes << Failure::None << QString();
        };
        const auto damaged = [](const char* name, const QByteArray& bytes, const char* reason) {
            QTest::newRow(name) << bytes << Failure::Damaged << QString::fromUtf8(reason);
        };
        whole("whole JPEG", jpeg);
        whole("whole progressive JPEG", progressive);
        whole("whole grey JPEG", pictureBytes(mappa.convertToFormat(QImage::Format_Grayscale8), "JPEG"));
        whole("whole arithmetic JPEG", arithmetic);
        whole("bytes between the data and the end marker", QByteArray(jpeg).insert(fine, "\x00\x00\x00", 3));
        whole("whole BMP", bmp);
        whole("whole BMP stored top-down", dallAlto);
        whole("whole 8-bit compressed BMP", rle8);
        whole("whole 4-bit compressed BMP", rle4);
        whole("compressed BMP without its end code", rle8.left(rle8.size() - 2));
        damaged("JPEG cut at half", jpeg.left(jpeg.size() / 2), "i dati finiscono prima");
        damaged("JPEG without its end", jpeg.left(fine), "i dati finiscono prima");
        damaged("progressive JPEG cut at half", progressive.left(progressive.size() / 2),
                "i dati finiscono prima");
        damaged("arithmetic JPEG cut at half", arithmetic.left(arithmetic.size() / 2),
                "i dati finiscono prima");
        damaged("a marker inside the data", QByteArray(jpeg).replace(jpeg.size() / 2, 2, "\xFF\xD0"),
                "i dati dell'immagine sono danneggiati");
        damaged("JPEG claiming 16000 x 12000", jpegClaiming(QSize(16000, 12000)),
                "l'intestazione dichiara 16000 x 12000 pixel");
        // Its decoder would give 750 MB of grey without a word.
        damaged("arithmetic JPEG claiming 16000 x 12000", jpegClaiming(QSize(16000, 12000), true),
                "l'intestazione dichiara 16000 x 12000 pixel");
        damaged("BMP cut at half", bmp.left(bmp.size() / 2), "i dati dei pixel finiscono prima");
        damaged("BMP one byte short", bmp.left(bmp.size() - 1), "i dati dei pixel finiscono prima");
        damaged("BMP stored top-down cut at half", dallAlto.left(dallAlto.size() / 2),
                "i dati dei pixel finiscono prima");
        damaged("8-bit compressed BMP cut at half", rle8.left(rle8.size() / 2),
                "i dati dei pixel finiscono prima dell'ultima riga");
        damaged("4-bit compressed BMP cut at half", rle4.left(rle4.size() / 2),
                "i dati dei pixel finiscono prima dell'ultima riga");
        damaged("compressed BMP cut in its table of colours", rle8.left(60),
                "i dati dei pixel finiscono prima dell'ultima riga");
        // Width and height of 0x7FFFFFFF: their product overflows any sum in 64 bits.
        QByteArray enorme = bmp.left(54);
        enorme.replace(18, 8, QByteArray("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 8));
        QTest::newRow("BMP header of 2147483647 x 2147483647")
            << enorme << Failure::TooLarge << QStringLiteral("2147483647 x 2147483647 pixel sono troppi");
        QTest::newRow("empty file") << QByteArray() << Failure::NotAPicture
                                    << QStringLiteral("il file è vuoto");
    }
    void strictReading() {
        QFETCH(QByteArray, bytes);
        QFETCH(platform::PictureFile::Failure, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("mp4.jpg")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        const platform::PictureFile letta = platform::readPicture(f.fileName());
        // The check of what arrives, which keeps no picture, sees what the reading sees.
        const platform::PictureFile vista = platform::checkPicture(f.fileName());
        QCOMPARE(vista.failure, letta.failure);
        QCOMPARE(vista.reason, letta.reason);
        QVERIFY(vista.image.isNull());
        if (failure == platform::PictureFile::Failure::None) {
            QVERIFY2(letta.ok(), qPrintable(letta.reason));
            QCOMPARE(letta.image.format(), QImage::Format_RGB32);
            QCOMPARE(letta.image, QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32));
            return;
        }
        QCOMPARE(letta.failure, failure);
        QVERIFY2(letta.reason.startsWith(reason), qPrintable(letta.reason));
        QVERIFY(letta.image.isNull());
    }

    // The pixels that the codes of a compressed BMP skip (a jump, the picture ended early) take the first
    // colour of its table, never what memory held: the same file gives the same picture every time.
    void skippedPixelsTakeTheFirstColour() {
        const QByteArray intero = bmpBytes(fourColours(QSize(4, 2)), BmpLayout::RunLength8);
        const int dati = qFromLittleEndian<qint32>(intero.constData() + 10);
        // Bottom row: one pixel of the second colour, a jump of two, one more; then the end of the picture.
        const QByteArray bmp = intero.left(dati) + QByteArray("\x01\x01\x00\x02\x02\x00\x01\x01\x00\x01", 10);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("stm001.bmp")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bmp) == bmp.size());
        f.close();
        const platform::PictureFile letta =
            platform::readPicture(f.fileName(), platform::PictureColours::AsStored);
        QVERIFY2(letta.ok(), qPrintable(letta.reason));
        QCOMPARE(letta.image.format(), QImage::Format_Indexed8);
        QString righe;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                righe += QString::number(letta.image.pixelIndex(x, y));
        QCOMPARE(righe, QStringLiteral("0000"
                                       "1001"));
    }
};

QTEST_MAIN(TestPictureView)
#include "tst_pictureview.moc"
