// The budget articulation on a synthetic year of 10,000 works: the window opened from the workspace
// (the list loaded, the grid shown and painted), "Distrinuisci risorse per anno" over the whole list,
// and the filled budget-reference list on the PDF
// printer against the same pages drawn with plain QPainter calls on a QPdfWriter set up the same way.
// With --pdf FILE the list timed is kept as FILE.
#include "benchpdf.h"
#include "benchutil.h"
#include "plaincanvas.h"

#include "data/connection.h"
#include "data/query.h"
#include "platform/fonts.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/reports/listebilancio.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QApplication>
#include <QPainter>

using tolvproject::RigaBilancio;

namespace {

// The filled list's pages with plain painter calls: the same fonts, measures, wrapping and positions.
struct Plain : PlainCanvas {
    // Drawn at the bottom left of each page by close().
    QString footer;
    // The first programme year; heads() labels the three year columns anno, anno + 1 and anno + 2.
    int anno = 0;

    void heads(const QString& subtitle) {
        box(500, 246, 6640, 700);
        font(12);
        centred(500, 6640, 400, QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"));
        box(500, 775, 6640, 1025);
        font(11);
        right(6490, 850, subtitle);
        box(500, 1100, 6640, 4550);
        font(7);
        const char* texts[] = {"INTERVENTI DA REALIZZARE NEL  I° ANNO",
                               "RISORSE FINANZIARIE  (espresse in migliaia di euro)",
                               "Totale",
                               "triennio",
                               "Riferimento",
                               "bilancio",
                               "N.",
                               "Denominazione"};
        // For each of the eight heading texts these give its left edge, width and baseline:
        // "Totale" and "triennio", for example, are both centred in the 800 wide column from 4960,
        // at 1200 and 1300, so they stack as two lines.
        const int hx[] = {500, 2860, 4960, 4960, 5760, 5760, 500, 750};
        const int hw[] = {2360, 2100, 800, 800, 900, 900, 250, 2110};
        const int hy[] = {1130, 1130, 1200, 1300, 1200, 1300, 1320, 1320};
        for (int i = 0; i < 8; ++i)
            centred(hx[i], hw[i], hy[i], QString::fromUtf8(texts[i]));
        // The year columns are 700 wide from 2860, so their left edges fall at 2860, 3560 and
        // 4260, the verticals close() draws.
        for (int a = 0; a < 3; ++a)
            centred(2860 + 700 * a, 700, 1320, QString::number(anno + a));
        // This rule stops at 4960, under the two spanning headings only; the rule at 1450 closes
        // the whole heading across the page.
        line(500, 1220, 4960, 1220);
        line(500, 1450, 6640, 1450);
    }

    void close(int bottom, int page) {
        // The lines at 750, 3560 and 4260 start at 1220, below the spanning headings they would
        // cross; 2860, 4960 and 5760 bound those headings, so they start at 1100.
        for (int x : {750, 3560, 4260})
            line(x, 1220, x, bottom);
        for (int x : {2860, 4960, 5760})
            line(x, 1100, x, bottom);
        font(9);
        at(500, 4600, footer);
        right(6640, 4600, QStringLiteral("pagina %1").arg(page));
    }

    // Returns the pages of the list without its cover. ends holds the right edges of the four
    // amount columns, already in device units, each 100 in from its column's right edge.
    int filledList(QPdfWriter& w, const std::vector<RigaBilancio>& rows, const QString& subtitle) {
        font(8);
        const int lh = lineUnits();
        const int ends[] = {X(2860) + X(700) - X(100), X(3560) + X(700) - X(100), X(4260) + X(700) - X(100),
                            X(4960) + X(700) - X(100)};
        // Right-aligns an amount so that its text ends at xr; both xr and y are device units.
        auto amount = [&](int xr, int y, platform::Money m) {
            const QString t = shared::formatN(m.toDouble(), 8, 0);
            text(xr - width(t), y, t);
        };
        // The totals are summed once over all rows, before any page is drawn.
        const std::array<platform::Money, 4> sums = tolvproject::sommeBilancio(rows);
        size_t next = 0;
        int pages = 0;
        int top = 1400;
        int n = 0;
        for (;;) {
            // pages is incremented on every pass, but a new page is started only after the first,
            // since the writer already has one open.
            if (pages++ > 0)
                w.newPage();
            heads(subtitle);
            top = 1400;
            // n counts the rows on this page, at most 7; the height check can stop a page sooner.
            for (n = 0; next < rows.size() && n < 7; ++n) {
                const RigaBilancio& r = rows[next];
                font(8);
                const QStringList name = wrap(r.denominazione, 1875), ref = wrap(r.rifBilancio, 812);
                // A row is as tall as the tallest of its wrapped name, its wrapped reference and
                // the amount line at 200 + lh, plus 20, and never less than 450: a name in 3 lines
                // with lh = 150 gives 550, so the row is 570 tall.
                const int bottom =
                    std::max({100 + lh * int(name.size()), 200 + lh, 100 + lh * int(ref.size())});
                const int height = std::max(450, bottom + 20);
                // The n > 0 guard always draws the first row of a page, even a row taller than the
                // page, so an oversized row cannot keep starting empty pages.
                if (n > 0 && top + height > 4550)
                    break;
                // next + 1 numbers the rows across pages, not from 1 on each page.
                centred(500, 250, top + 200, QString::number(next + 1));
                for (int i = 0; i < name.size(); ++i)
                    at(820, top + 100 + lh * i, name[i]);
                for (int a = 0; a < 3; ++a)
                    amount(ends[a], Y(top + 200) + n + 1, r.impegni[a]);
                amount(ends[3], Y(top + 200) + n + 1, r.costo);
                for (int i = 0; i < ref.size(); ++i)
                    text(X(5760) + X(50), Y(top + 100 + lh * i), ref[i]);
                top += height;
                line(500, top, 6640, top);
                ++next;
            }
            // pages already counts this page, so the first page of the list is numbered 2.
            close(top, pages + 1); // the list follows its cover: its pages from 2
            if (next < rows.size())
                continue;
            break;
        }
        // The total row needs 450 below the last row; if that would cross 4550, it goes alone on a
        // fresh page with its heads and frame, and n = 0 marks that page as empty.
        if (top + 450 > 4550) {
            w.newPage();
            ++pages;
            heads(subtitle);
            top = 1400;
            n = 0;
            close(top, pages + 1);
        }
        for (int x : {2860, 3560, 4260, 4960, 5760})
            line(x, top, x, top + 450);
        line(500, top + 450, 6640, top + 450);
        font(9);
        // On a page with no rows (a fresh page, or an empty list) the total's line sits at top +
        // 200; under rows it sits at top + 150.
        const int y = n == 0 ? top + 200 : top + 150;
        at(550, y, QStringLiteral("SPESA COMPLESSIVA"));
        for (int i = 0; i < 4; ++i)
            amount(i == 3 && n > 0 ? X(4960) + X(700) - X(200) : ends[i], Y(y), sums[i]);
        return pages;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    // Empty unless --pdf FILE was given.
    const QString keep = pdfToKeep(argc, argv);
    const int works = 10000;
    // 2030 is also the first of the three years that the SQL check below and Plain's headings use.
    ProgrammaSuPdf programma(2030, works);
    tolvproject::TolvProjectApp& tolv = *programma.tolv;
    SaveTo& prompts = programma.prompts;

    // The window, from the workspace's entry to its first paint.
    tolvproject::TFrmBilancio& finestra = *tolv.FrmBilancio;
    // The setup hides the window before each run, so each timed entry opens it again.
    const BenchResult apertura = timeIt(
        9,
        [&] {
            tolv.FrmArchivio->MnuArticolazioneFinanziariaClick();
            QCoreApplication::processEvents();
        },
        [&] {
            finestra.hide();
            QCoreApplication::processEvents();
        });
    if (!finestra.isVisible() || tolv.FrmModuloDati->QrProgetti.rowCount() != works)
        qFatal("the window shows %d works", tolv.FrmModuloDati->QrProgetti.rowCount());
    report(QStringLiteral("budget window opens, %1 works").arg(works), apertura, 100);

    // The distribution from its menu entry, every work of the list rewritten and the grid reloaded.
    const BenchResult distribuzione = timeIt(7, [&] {
        finestra.Risorseperanno1->trigger();
        QCoreApplication::processEvents();
    });
    {
        const data::Query& p = tolv.FrmModuloDati->QrProgetti;
        // The distribution must keep every work, leave nothing pending and bring the cursor back
        // to row 0.
        if (p.rowCount() != works || p.updatesPending() || p.recNo() != 0)
            qFatal("the distribution left %d works, pending %d", p.rowCount(), int(p.updatesPending()));
        QString err;
        // Counts the works of 2030 to 2032 whose three commitments do not add up to their cost,
        // with NULL counted as 0; a failed query gives an invalid result and also stops the
        // benchmark.
        const QVariant fuori = tolv.annoAperto().connection()->scalar(
            QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE Tolv_Anno BETWEEN 2030 AND 2032 AND "
                           "IFNULL(Impegno_Spesa_Anno1, 0) + IFNULL(Impegno_Spesa_Anno2, 0) + "
                           "IFNULL(Impegno_Spesa_Anno3, 0) <> IFNULL(CostoProgetto, 0)"),
            {}, &err);
        if (!fuori.isValid() || fuori.toInt() != 0)
            qFatal("%d works not distributed %s", fuori.toInt(), qPrintable(err));
    }
    report(QStringLiteral("\"Distrinuisci risorse per anno\" (distribution), %1 works").arg(works),
           distribuzione, 300);
    finestra.hide();

    // The filled list of the whole programme.
    tolvproject::Stampe& stampe = tolv.FrmArchivio->stampe();
    tolvproject::ListeBilancio liste(stampe);
    const QString file = keep.isEmpty() ? programma.dir.filePath(QStringLiteral("bilancio.pdf")) : keep;
    const QString plainFile = programma.dir.filePath(QStringLiteral("plain.pdf"));
    // Both the engine and the plain pages get this same title as their subtitle.
    const QString title = stampe.nomeSezione(144);
    stampe.state().CondizioneLista.clear();
    int enginePages = 0, plainPages = 0;
    const auto [viaEngine, viaPainter] = timeInTurns(
        3,
        [&] {
            // Set before each run, so the save dialog is answered with this file each time.
            prompts.file = file;
            const bool printed = stampe.run([&] {
                stampe.state().TitoloListaBreve = title;
                stampe.state().ContaPagine = 1;
                stampe.beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
                // The engine reads the rows inside its timed run, as the plain path does in its
                // own.
                enginePages = liste.PrnListaBilancioCompilato(liste.leggiRighe());
                mustSucceed(stampe.endJob(), "the budget list's delivery");
            });
            mustSucceed(printed, "the budget list");
        },
        [&] {
            // The rows as the list reads them, read in the timed run too.
            std::vector<RigaBilancio> righe;
            mustSucceed(stampe.run([&] { righe = liste.leggiRighe(); }), "reading the budget rows");
            QPdfWriter writer(plainFile);
            // The writer is set up like the PDF printer, so both paths draw on the same page
            // setup.
            setUpLikeThePdfPrinter(writer);
            QPainter painter(&writer);
            penLikeThePrinter(painter);
            // The canvas is given the painter, the same footer text the engine prints and the
            // first year, 2030.
            Plain plain{{painter}, stampe.footerText(), 2030};
            plainPages = plain.filledList(writer, righe, title);
        });
    report(QStringLiteral("filled budget list on the PDF printer, %1 pages").arg(enginePages), viaEngine);
    report(QStringLiteral("the same pages, plain QPainter on QPdfWriter, %1 pages").arg(plainPages),
           viaPainter);
    reportRatio(QStringLiteral("filled budget list: engine/plain time"),
                viaEngine.medianMs / viaPainter.medianMs, 1.30, enginePages == plainPages);
    if (!keep.isEmpty())
        QTextStream(stdout) << QStringLiteral("kept %1\n").arg(file);
    return 0;
}
