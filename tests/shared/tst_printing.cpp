#include "platform/fonts.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "shared/printing/pageengine.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"

#include <QTest>

using shared::printing::PageEngine;

// The page engine as every program prints through it; the main program's own parts are tested with it.
class TestPrinting : public QObject {
    Q_OBJECT

    ScriptedPrompts m_prompts;
    std::shared_ptr<RecordingPrinter> m_device =
        std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 600);
    platform::PrinterRegistry m_registry{{m_device}, QStringLiteral("Laser")};
    platform::Printer m_printer{m_registry};

private Q_SLOTS:
    void initTestCase() { platform::installFontSubstitutes(); }

    // Long texts are broken as the hidden memo boxes broke them: at blanks, within the width measured in
    // the printing font, a word wider than the line in pieces, the text's own breaks kept.
    void wrapLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 200 << 0;
        QTest::newRow("short") << QStringLiteral("Strada comunale") << 200 << 1;
        QTest::newRow("three lines") << QStringLiteral("Lavori di adeguamento sismico della scuola media "
                                                       "statale Giovanni Pascoli in via Roma")
                                     << 200 << 3;
        QTest::newRow("wider box, fewer lines")
            << QStringLiteral("Lavori di adeguamento sismico della scuola media "
                              "statale Giovanni Pascoli in via Roma")
            << 400 << 2;
        QTest::newRow("own breaks") << QStringLiteral("Primo\r\nSecondo\nTerzo") << 200 << 3;
        QTest::newRow("one word wider than the line") << QString(30, u'W') << 200 << 2;
    }
    void wrapLines() {
        QFETCH(QString, text);
        QFETCH(int, pixels);
        QFETCH(int, lines);
        PageEngine engine(m_printer, m_prompts);
        QVERIFY(engine.run([&] {
            engine.beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            engine.CalcolaPrnParametro();
            m_printer.setFontName(QStringLiteral("Ms San Serif"));
            m_printer.setFontSize(8);
            const int width = PageEngine::fromScreenPixels(pixels);
            const QStringList wrapped = engine.wrapLines(text, width);
            QCOMPARE(wrapped.size(), lines);
            for (const QString& l : wrapped)
                QVERIFY2(engine.textWidth(l) <= engine.X(width), qPrintable(l));
            // Nothing is lost but the blanks where the lines break.
            QString joined = wrapped.join(QString());
            QString original = text;
            QCOMPARE(joined.remove(u' '), original.remove(u' ').remove(u'\r').remove(u'\n'));
            QVERIFY(engine.endJob());
        }));
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
