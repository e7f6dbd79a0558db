// Pages per second of the page engine on the PDF printer, against the same drawing made with plain
// QPainter calls on a QPdfWriter set up the same way: framed landscape pages with seven rows of text,
// the shape of the full project list.
#include "benchpdf.h"
#include "benchutil.h"
#include "plaincanvas.h"

#include "data/connection.h"
#include "data/yeardatabase.h"
#include "platform/fonts.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "shared/openyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/reports/stampe.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// The seven texts of one list row.
struct Row {
    QString sector, subSector, name1, name2, type, level, cost;
};

// Rows differ only in the street section and the cost. For example, i = 15 gives "tratto 15" and
// cost 1000 + 555 = 1555.
Row rowOf(int i) {
    return {QStringLiteral("Viabilità:"),
            QStringLiteral("Viabilità interna"),
            QStringLiteral("Rifacimento della pavimentazione stradale"),
            QStringLiteral("di via Roma, tratto %1").arg(i),
            QStringLiteral("Manutenzione"),
            QStringLiteral("Esecutiva"),
            QStringLiteral("%1").arg(1000 + i * 37)};
}

// The seven column headings. kHeadX and kHeadW give, at the same index h, each heading's left edge
// and width in page units.
const char* const kHeads[] = {"Settore",     "Denominazione dell'opera", "Tipo di opera", "Progettazione",
                              "di priorità", "Fonti di finanziamento",   "Spesa prevista"};
// Every left edge after the first is also the x of a vertical rule drawn after the rows.
const int kHeadX[] = {500, 1910, 3320, 3940, 4460, 5020, 5920};
const int kHeadW[] = {1410, 1410, 620, 520, 560, 900, 740};
// Footer text for the plain drawing only; the engine page draws its own through footer().
const QString kFooter =
    QStringLiteral("Comune di Esempio - Programma triennale delle opere pubbliche - anno 2026 - 2028");

// The page through the engine.
void enginePage(tolvproject::Stampe& e, platform::Printer& p, int pageNo) {
    // The font name is set once per page. The sizes 12, 11 and 8 are set before each block that
    // uses them.
    p.setFontName(QStringLiteral("Ms San Serif"));
    // The engine's title frame. Its counterpart in the plain drawing is the box from 246 to 700.
    e.headBox();
    p.setFontSize(12);
    e.textCentred(500, 6160, 400, QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"));
    e.box(500, 775, 6640, 1025);
    p.setFontSize(11);
    e.textRight(6490, 850, QStringLiteral("Elenco per priorità generale"));
    e.box(500, 1100, 6640, 4550);
    p.setFontSize(8);
    for (int h = 0; h < 7; ++h)
        e.textCentred(kHeadX[h], kHeadW[h], 1200, QString::fromUtf8(kHeads[h]));
    e.line(500, 1400, 6640, 1400);
    // s is the top of the current row, and each row is 450 units tall. Row k's lower rule is at
    // 1400 + 450k, so row 7's rule at 4550 meets the bottom of the frame.
    int s = 1450;
    for (int k = 1; k <= 7; ++k) {
        // Rows are numbered across pages: page 0 shows rows 1 to 7, page 2 rows 15 to 21.
        const Row r = rowOf(pageNo * 7 + k);
        p.setFontSize(8);
        e.textAt(550, s, r.sector);
        e.textAt(550, s + 100, r.subSector);
        e.textAt(1960, s, r.name1);
        // The second line of the name is drawn at converted coordinates, one text height below the
        // first line. The plain drawing uses fm->height() for the same offset.
        e.textOut(e.X(1960), e.Y(s) + e.textHeight(r.name1), r.name2);
        e.textCentred(3320, 620, s + 100, r.type);
        e.textCentred(3940, 520, s + 100, r.level);
        e.textRight(4900, s, QStringLiteral("Gen."));
        e.textRight(6400, s + 100, r.cost);
        e.line(500, 1400 + 450 * k, 6640, 1400 + 450 * k);
        s += 450;
    }
    // Six vertical rules run from the frame's top at 1100 to the last row rule at 4550.
    for (int x : {1910, 3320, 3940, 4460, 5020, 5920})
        e.line(x, 1100, x, 1400 + 450 * 7);
    e.footer();
    // The label takes the printer's current page number.
    e.pageLabel(p.pageNumber());
}

// The same drawing with plain painter calls: the same fonts, measurements and positions.
struct Plain : PlainCanvas {
    // Mirrors enginePage call for call, with the engine's frame, footer and page label drawn
    // directly.
    void page(int pageNo) {
        box(500, 246, 6640, 700);
        font(12);
        centred(500, 6160, 400, QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"));
        box(500, 775, 6640, 1025);
        font(11);
        right(6490, 850, QStringLiteral("Elenco per priorità generale"));
        box(500, 1100, 6640, 4550);
        font(8);
        for (int h = 0; h < 7; ++h)
            centred(kHeadX[h], kHeadW[h], 1200, QString::fromUtf8(kHeads[h]));
        line(500, 1400, 6640, 1400);
        int s = 1450;
        for (int k = 1; k <= 7; ++k) {
            const Row r = rowOf(pageNo * 7 + k);
            font(8);
            text(X(550), Y(s), r.sector);
            text(X(550), Y(s + 100), r.subSector);
            text(X(1960), Y(s), r.name1);
            // The rounded font height is the plain counterpart of the engine's textHeight offset.
            text(X(1960), Y(s) + qRound(fm->height()), r.name2);
            centred(3320, 620, s + 100, r.type);
            centred(3940, 520, s + 100, r.level);
            right(4900, s, QStringLiteral("Gen."));
            right(6400, s + 100, r.cost);
            line(500, 1400 + 450 * k, 6640, 1400 + 450 * k);
            s += 450;
        }
        for (int x : {1910, 3320, 3940, 4460, 5020, 5920})
            line(x, 1100, x, 1400 + 450 * 7);
        font(9);
        text(X(500), Y(4600), kFooter);
        // pageNo counts from 0, so the first page reads "pagina 1".
        right(6640, 4600, QStringLiteral("pagina %1").arg(pageNo + 1));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    // An optional first argument sets the page count, 200 by default. A non-numeric argument gives
    // 0 through toInt.
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    const int runs = 9;

    QTemporaryDir dir;
    // The year folder data/2026 lies under the directory that OpenYear is given, so opening "2026"
    // reaches this database.
    const QString year = dir.filePath(QStringLiteral("data/2026"));
    QString error;
    if (!data::createYearDatabase(year, &error))
        qFatal("%s", qPrintable(error));
    {
        auto db = data::Connection::open(data::databaseFileIn(year), &error);
        // The && skips exec when the connection failed to open. The body id '123' is the one set
        // on openYear below.
        mustSucceed(db &&
                        db->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente) VALUES "
                                                "('123', 'Comune', 'Esempio')")),
                    "writing the body");
    }
    SaveTo prompts(dir.filePath(QStringLiteral("engine.pdf")));
    shared::OpenYear openYear{platform::Paths(dir.path())};
    openYear.setIdEnte(QStringLiteral("123"));
    if (!openYear.open(QStringLiteral("2026"), &error))
        qFatal("cannot open the year: %s", qPrintable(error));

    EngineOnPdf pdf(openYear, prompts);
    tolvproject::Stampe& engine = pdf.engine;
    platform::Printer& printer = pdf.printer;

    const auto viaEngineStep = [&] {
        // The whole job runs inside engine.run. newPage comes before every page but the first, so
        // exactly pages pages are drawn, and a failed endJob stops the process.
        const bool printed = engine.run([&] {
            engine.beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            engine.CalcolaPrnParametro();
            for (int i = 0; i < pages; ++i) {
                if (i > 0)
                    engine.newPage();
                enginePage(engine, printer, i);
            }
            mustSucceed(engine.endJob(), "the pages' delivery");
        });
        mustSucceed(printed, "the pages");
    };
    const auto viaPainterStep = [&] {
        // A new writer each run overwrites plain.pdf. The painter, declared after it, is destroyed
        // first, which ends painting before the writer goes.
        QPdfWriter writer(dir.filePath(QStringLiteral("plain.pdf")));
        setUpLikeThePdfPrinter(writer);
        QPainter painter(&writer);
        // Boxes are filled white and stroked with a 1-unit black, square-capped, mitre-joined pen.
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::white);
        Plain plain{{painter}};
        for (int i = 0; i < pages; ++i) {
            if (i > 0)
                writer.newPage();
            plain.page(i);
        }
    };

    // Both steps run runs times in turns, and the results come back in argument order.
    const auto [viaEngine, viaPainter] = timeInTurns(runs, viaEngineStep, viaPainterStep);

    report(QStringLiteral("engine on the PDF printer, %1 framed pages of 7 rows").arg(pages), viaEngine);
    report(QStringLiteral("plain QPainter on QPdfWriter, %1 pages").arg(pages), viaPainter);
    // Pages per second from the median. For example, 200 pages in 400 ms gives 500 pages/s.
    QTextStream(stdout) << QStringLiteral("engine: %1 pages/s; plain: %2 pages/s\n")
                               .arg(pages / (viaEngine.medianMs / 1000), 0, 'f', 0)
                               .arg(pages / (viaPainter.medianMs / 1000), 0, 'f', 0);
    // Engine time over plain time, reported against 1.10.
    reportRatio(QStringLiteral("framed pages: engine/plain time"), viaEngine.medianMs / viaPainter.medianMs,
                1.10);
    return 0;
}
