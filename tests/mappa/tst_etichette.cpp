#include "mappa/etichette.h"
#include "mappafixture.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using mappa::Etichetta;

// The labels without windows: their text, the label under a click, the magnifier and the labelled map.
class TestEtichette : public QObject {
    Q_OBJECT

    static int rossiIn(const QImage& image, const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += mappafixture::rosso(image.pixel(x, y));
        return n;
    }

private Q_SLOTS:
    void labelText_data() {
        QTest::addColumn<int>("prioGen");
        QTest::addColumn<QString>("testo");
        QTest::newRow("1") << 1 << "  1 ";
        QTest::newRow("9") << 9 << "  9 ";
        QTest::newRow("10") << 10 << " 10";
        QTest::newRow("99") << 99 << " 99";
        QTest::newRow("0") << 0 << "0";
        QTest::newRow("100") << 100 << "100";
        QTest::newRow("negative") << -4 << "-4";
    }
    void labelText() {
        QFETCH(int, prioGen);
        QFETCH(QString, testo);
        QCOMPARE(mappa::testoEtichetta(prioGen), testo);
    }

    // A label is hit when its corner lies 1 to 19 pixels left of and above the click.
    void hitTest_data() {
        QTest::addColumn<QPoint>("distanza"); // click - corner
        QTest::addColumn<bool>("colpita");
        QTest::newRow("1,1") << QPoint(1, 1) << true;
        QTest::newRow("19,19") << QPoint(19, 19) << true;
        QTest::newRow("1,19") << QPoint(1, 19) << true;
        QTest::newRow("at the corner") << QPoint(0, 0) << false;
        QTest::newRow("20 across") << QPoint(20, 5) << false;
        QTest::newRow("20 down") << QPoint(5, 20) << false;
        QTest::newRow("left of the corner") << QPoint(-1, 5) << false;
        QTest::newRow("above the corner") << QPoint(5, -1) << false;
    }
    void hitTest() {
        QFETCH(QPoint, distanza);
        QFETCH(bool, colpita);
        const QVector<Etichetta> etichette = {{7, QPoint(200, 150), 3}};
        QCOMPARE(mappa::etichettaColpita(etichette, QPoint(200, 150) + distanza), colpita ? 7 : 0);
    }

    void theTopmostLabelWins() {
        // Drawn in this order: the later one covers the earlier.
        const QVector<Etichetta> etichette = {
            {1, QPoint(100, 100), 1}, {2, QPoint(105, 105), 2}, {3, QPoint(300, 300), 3}};
        QCOMPARE(mappa::etichettaColpita(etichette, QPoint(110, 110)), 2);
        QCOMPARE(mappa::etichettaColpita(etichette, QPoint(103, 103)), 1);
        QCOMPARE(mappa::etichettaColpita({}, QPoint(110, 110)), 0);
    }

    // rx = W / (4 zoom), ry = H / (4 zoom), halves to even; kept on the map left, top, right, bottom.
    void magnifier_data() {
        QTest::addColumn<QSize>("lente");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("puntatore");
        QTest::addColumn<QRect>("sorgente");
        QTest::addColumn<QPoint>("croce");
        const QSize l(135, 81);
        QTest::newRow("zoom 1") << l << 1 << QPoint(500, 400) << QRect(466, 380, 68, 40) << QPoint(68, 40);
        QTest::newRow("zoom 2") << l << 2 << QPoint(500, 400) << QRect(483, 390, 34, 20) << QPoint(68, 40);
        QTest::newRow("zoom 3") << l << 3 << QPoint(500, 400) << QRect(489, 393, 22, 14) << QPoint(66, 42);
        QTest::newRow("zoom 4") << l << 4 << QPoint(500, 400) << QRect(492, 395, 16, 10) << QPoint(64, 40);
        QTest::newRow("top-left corner") << l << 1 << QPoint(3, 2) << QRect(0, 0, 68, 40) << QPoint(6, 4);
        QTest::newRow("bottom-right corner")
            << l << 4 << QPoint(999, 799) << QRect(984, 790, 16, 10) << QPoint(120, 72);
        QTest::newRow("halves to even")
            << QSize(10, 6) << 1 << QPoint(50, 50) << QRect(48, 48, 4, 4) << QPoint(4, 4);
    }
    void magnifier() {
        QFETCH(QSize, lente);
        QFETCH(int, zoom);
        QFETCH(QPoint, puntatore);
        QFETCH(QRect, sorgente);
        QFETCH(QPoint, croce);
        const mappa::Lente l = mappa::rettangoloLente(puntatore, lente, zoom, QSize(1000, 800));
        QCOMPARE(l.sorgente, sorgente);
        QCOMPARE(l.croce, croce);
    }

    // The magnifier shows the labels from the map itself, not from whatever the screen holds.
    void theMagnifierReadsTheLabelledMap() {
        QImage bianca(400, 300, QImage::Format_RGB32);
        bianca.fill(Qt::white);
        const QVector<Etichetta> etichette = {{1, QPoint(100, 100), 5}};
        const QImage vicino = mappa::immagineLente(bianca, etichette, QPoint(104, 104), QSize(135, 81), 2);
        QCOMPARE(vicino.size(), QSize(135, 81));
        QVERIFY(rossiIn(vicino, vicino.rect()) > 100);
        const QImage lontano = mappa::immagineLente(bianca, etichette, QPoint(300, 250), QSize(135, 81), 2);
        QCOMPARE(rossiIn(lontano, lontano.rect()), 0);
    }

    // The labelled map has the labels drawn in; the map it was made from, shown by the windows, is left
    // as it was, a label over its edge included.
    void theLabelledMap() {
        QImage bianca(160, 100, QImage::Format_RGB32);
        bianca.fill(Qt::white);
        const QImage condivisa = bianca; // as the windows hold it
        const QImage prima = bianca.copy();
        const QVector<Etichetta> etichette = {
            {1, QPoint(10, 10), 3}, {2, QPoint(90, 60), 42}, {3, QPoint(150, 92), 7}};
        QTemporaryDir dir;
        // The folder of the labelled maps is made when missing.
        const QString file =
            dir.filePath(QStringLiteral("internet/tolvjpg/") + mappa::nomeMappaEtichettata(7));
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("crt7.jpg"));
        const shared::Esito esito = mappa::scriviMappaEtichettata(bianca, etichette, file);
        QVERIFY2(esito.ok(), qPrintable(esito.errore()));
        QImageReader reader(file);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage letta = reader.read();
        QCOMPARE(letta.size(), bianca.size());
        // Red behind each label (12 points), the map elsewhere.
        QVERIFY(mappafixture::rosso(letta.pixel(12, 12)));
        QVERIFY(mappafixture::rosso(letta.pixel(92, 62)));
        QVERIFY(rossiIn(letta, QRect(10, 10, 20, 14)) > 150);
        QCOMPARE(rossiIn(letta, QRect(0, 40, 80, 60)), 0);
        QCOMPARE(rossiIn(letta, QRect(0, 0, 160, 9)), 0);
        QCOMPARE(qGray(letta.pixel(150, 5)), 255);
        QVERIFY(mappafixture::rosso(letta.pixel(155, 97)));
        QCOMPARE(bianca, prima);
        QCOMPARE(condivisa, prima);
    }

    void writeFailuresAreReported() {
        QTemporaryDir dir;
        QImage bianca(20, 20, QImage::Format_RGB32);
        bianca.fill(Qt::white);
        // A file where the folder should be.
        QFile intralcio(dir.filePath(QStringLiteral("tolvjpg")));
        QVERIFY(intralcio.open(QIODevice::WriteOnly));
        intralcio.close();
        const shared::Esito esito =
            mappa::scriviMappaEtichettata(bianca, {}, dir.filePath(QStringLiteral("tolvjpg/crt1.jpg")));
        QVERIFY(!esito.ok());
        QVERIFY2(esito.errore().contains(QStringLiteral("tolvjpg")), qPrintable(esito.errore()));

        const auto letta = mappa::leggiMappa(dir.filePath(QStringLiteral("tolvjpg")));
        QVERIFY(!letta.ok());
        QVERIFY(letta.errore().startsWith(QStringLiteral("Impossibile leggere la mappa")));
    }
};

QTEST_MAIN(TestEtichette)
#include "tst_etichette.moc"
