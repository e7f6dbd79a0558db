// The project lists of a synthetic year of 10,000 works on the PDF printer, full and brief, against the
// same pages drawn with plain QPainter calls on a QPdfWriter set up the same way; and the list of works'
// change of tab on those works. With --pdf FILE the full list timed is kept as FILE and the brief list
// beside it (FILE without ".pdf" + "_breve.pdf").
#include "benchpdf.h"
#include "benchutil.h"
#include "plaincanvas.h"

#include "data/query.h"
#include "installer/installer.h"
#include "platform/fonts.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "shared/printing/fulllist.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/lists/listaopere.h"
#include "tolvproject/reports/listeprogetti.h"
#include "tolvproject/reports/stampe.h"
#include "tolvproject/workspace/archivio.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTemporaryDir>

using shared::printing::WorkRow;

namespace {

// The same pages with plain painter calls: the same fonts, measures, wrapping and positions.
struct Plain : PlainCanvas {
    // Footer text taken from the printing engine, drawn at the bottom left of every page so both
    // outputs carry the same text.
    QString footer;

    // The full list, seven rows a page at most, each as tall as its texts.
    int fullList(QPdfWriter& w, const std::vector<WorkRow>& rows, const QString& subtitle) {
        // The lambda sets the 8-point font before measuring, so `lh` is the line height of the
        // font the rows use.
        const int lh = [&] {
            font(8);
            return lineUnits();
        }();
        // Right edge of the priority labels: the label column starts at 4460 and is as wide as
        // "Categoria". Each label ends here, and its value starts 50 units further right.
        const int prioX = X(4460) + width(QStringLiteral("Categoria"));
        size_t next = 0;
        int pages = 0;
        for (;;) {
            // The writer already stands on a fresh first page, so only the second and later pages
            // need a new page.
            if (pages++ > 0)
                w.newPage();
            font(12);
            box(500, 246, 6640, 700);
            centred(500, 6160, 400, QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"));
            box(500, 775, 6640, 1025);
            font(11);
            right(6490, 850, subtitle);
            box(500, 1100, 6640, 4550);
            font(8);
            const char* heads[] = {"Settore",
                                   "Denominazione dell'opera",
                                   "Tipo di opera",
                                   "Livello di",
                                   "Progettazione",
                                   "Ordine",
                                   "di priorità",
                                   "Fonti di finanziamento",
                                   "e rispettivi capitoli di bilancio",
                                   "Spesa prevista",
                                   "in migliaia di euro"};
            // Heading columns: the two-line headings share x and width and sit at 1150 and 1250.
            // The one-line headings sit between them at 1200.
            const int hx[] = {500, 1910, 3320, 3940, 3940, 4460, 4460, 5020, 5020, 5920, 5920};
            const int hw[] = {1410, 1410, 620, 520, 520, 560, 560, 900, 900, 740, 740};
            const int hy[] = {1200, 1200, 1200, 1150, 1250, 1150, 1250, 1150, 1250, 1150, 1250};
            for (int i = 0; i < 11; ++i)
                centred(hx[i], hw[i], hy[i], QString::fromUtf8(heads[i]));
            line(500, 1400, 6640, 1400);
            int top = 1400;
            // `next` carries over from page to page, so each page resumes at the first row not yet
            // drawn, up to seven rows.
            for (int n = 0; next < rows.size() && n < 7; ++n) {
                const WorkRow& r = rows[next];
                const QStringList sector = wrap(r.sector + u':', 1310), sub = wrap(r.subSector, 1310),
                                  name = wrap(r.name, 1250);
                // Row depth is the tallest column. Sector plus subsector lines are 100 each. The
                // three priority lines need 200. Name lines are `lh` each, sources 100 each. One
                // more `lh` closes it. For example, 1 sector and 2 subsector lines give 50 + 100 *
                // 2 = 250.
                int bottom =
                    std::max({50 + 100 * int(sector.size() + sub.size() - 1), 50 + 200,
                              50 + lh * int(name.size() - 1), 50 + 100 * int(r.sources.size() - 1)}) +
                    lh;
                // A row is never shorter than 450 units, and 20 units pad its bottom.
                const int height = std::max(450, bottom + 20);
                // The first row of a page is always drawn, even if it overflows. Otherwise a row
                // taller than the page would start empty pages forever.
                if (n > 0 && top + height > 4550)
                    break;
                // All columns of the row start 50 units below the rule above it.
                const int s = top + 50;
                for (int i = 0; i < sector.size(); ++i)
                    at(550, s + 100 * i, sector[i]);
                for (int i = 0; i < sub.size(); ++i)
                    at(550, s + 100 * (int(sector.size()) + i), sub[i]);
                for (int i = 0; i < name.size(); ++i)
                    at(1960, s + lh * i, name[i]);
                centred(3320, 620, s + 100, r.workType);
                centred(3940, 520, s + 100, r.designLevel);
                const QString labels[] = {QStringLiteral("Gen."), QStringLiteral("Set."),
                                          QStringLiteral("Cat.")};
                const int values[] = {r.prioGen, r.prioSet, r.prioCat};
                for (int i = 0; i < 3; ++i) {
                    text(prioX - width(labels[i]), Y(s + 100 * i), labels[i]);
                    text(prioX + X(50), Y(s + 100 * i), QString::number(values[i]));
                }
                for (int i = 0; i < r.sources.size(); ++i)
                    at(5150, s + 100 * i, r.sources[i]);
                right(6400, s + 100, shared::formatN(r.cost.toDouble(), 8, 0));
                top += height;
                line(500, top, 6640, top);
                ++next;
            }
            // Column rules are drawn after the rows, so they run from the box top down to the last
            // row's bottom rule.
            for (int x : {1910, 3320, 3940, 4460, 5020, 5920})
                line(x, 1100, x, top);
            font(9);
            at(500, 4600, footer);
            right(6640, 4600, QStringLiteral("pagina %1").arg(pages));
            // The grand-total row comes only after the last row. Until then each page just ends
            // with its footer.
            if (next < rows.size())
                continue;
            // When the 450-unit total row would cross the box bottom at 4550, it moves to a new
            // page, which gets the footer again and is counted in `pages`.
            if (top + 450 > 4550) {
                w.newPage();
                ++pages;
                font(9);
                top = 1400;
                at(500, 4600, footer);
            }
            line(5920, top, 5920, top + 450);
            line(500, top + 450, 6640, top + 450);
            at(550, top + 150, QStringLiteral("SPESA COMPLESSIVA PREVISTA"));
            // The page count is what `compare` checks against the engine's own count.
            return pages;
        }
    }

    // The brief list, twenty rows a page at most.
    int briefList(QPdfWriter& w, const std::vector<WorkRow>& rows, const QString& title) {
        font(8);
        const int lh = lineUnits();
        // Centres a two-character-wide text in a 200-unit column starting at `x0`, for the row
        // number and the priorities.
        const auto xx = [&](int x0) { return X(x0) + (X(200) - width(QStringLiteral("xx"))) / 2; };
        size_t done = 0;
        int pages = 0;
        while (done < rows.size()) {
            if (pages++ > 0)
                w.newPage();
            box(100, 100, 4650, 500);
            font(12);
            centred(100, 4650, 200, title);
            box(100, 540, 4650, 6560);
            font(8);
            centred(100, 200, 600, QStringLiteral("N°"));
            centred(300, 2700, 600, QStringLiteral("Descrizione dell'opera"));
            centred(3000, 400, 550, QStringLiteral("Livello"));
            centred(3000, 400, 650, QStringLiteral("Proget."));
            for (int i = 0; i < 3; ++i) {
                centred(3400 + 200 * i, 200, 550, QStringLiteral("Prio."));
                centred(3400 + 200 * i, 200, 650, QStringLiteral("Gen."));
            }
            centred(4000, 600, 550, QStringLiteral("Importo"));
            centred(4000, 600, 650, QStringLiteral("in migliaia di euro"));
            line(100, 750, 4650, 750);
            int y = 850;
            // `done` is both the rows drawn so far and, plus one, the number printed in the first
            // column. Each page takes at most twenty rows.
            for (int n = 0; done < rows.size() && n < 20; ++n) {
                const WorkRow& r = rows[done];
                const QStringList name = wrap(r.name, 2500);
                // The level, priorities and amount sit at `below`, the line after the last line of
                // the wrapped name.
                const int below = y + int(name.size()) * lh;
                // As in the full list, the first row of a page is drawn whatever its height, so a
                // long name cannot stall the loop.
                if (n > 0 && below + 100 > 6560)
                    break;
                text(xx(100), Y(y), QString::number(done + 1));
                for (int i = 0; i < name.size(); ++i)
                    at(330, y + i * lh, name[i]);
                centred(3000, 400, below, tolvproject::livelloBreve(r.designLevelCode));
                const int values[] = {r.prioGen, r.prioSet, r.prioCat};
                for (int i = 0; i < 3; ++i)
                    text(xx(3400 + 200 * i), Y(below), QString::number(values[i]));
                right(4500, below, shared::formatN(r.cost.toDouble(), 8, 0));
                // The rule sits 100 units under the row's last text, and the next row starts 70
                // units below the rule.
                y = below + 100;
                line(100, y, 4650, y);
                y += 70;
                ++done;
            }
            // `y - 70` is the last rule drawn, so the column rules stop there.
            for (int x : {300, 3000, 3400, 3600, 3800, 4000})
                line(x, 540, x, y - 70);
            font(9);
            at(100, 6580, footer);
            right(4650, 6580, QStringLiteral("pagina %1").arg(pages));
        }
        return pages;
    }
};

// A printout timed against its plain twin, the two taking turns so that a busy machine slows both alike.
void compare(const QString& what, int runs, const std::function<int()>& engine,
             const std::function<int()>& plain) {
    // Page counts come from the last run of each side, and the ratio's check compares them.
    int enginePages = 0, plainPages = 0;
    const auto [viaEngine, viaPainter] = timeInTurns(
        runs, [&] { enginePages = engine(); }, [&] { plainPages = plain(); });
    report(QStringLiteral("%1 on the PDF printer, %2 pages").arg(what).arg(enginePages), viaEngine);
    report(QStringLiteral("%1 with plain QPainter on QPdfWriter, %2 pages").arg(what).arg(plainPages),
           viaPainter);
    // The engine may take up to 1.30 times the plain drawing. The check holds only when both
    // produced the same number of pages.
    reportRatio(what + QStringLiteral(": engine/plain time"), viaEngine.medianMs / viaPainter.medianMs, 1.30,
                enginePages == plainPages);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    const QString keep = pdfToKeep(argc, argv);
    const int runs = 3;

    ProgrammaSuPdf programma(2030, 10000);
    tolvproject::TolvProjectApp& tolv = *programma.tolv;
    SaveTo& prompts = programma.prompts;
    QTemporaryDir& dir = programma.dir;
    tolvproject::Stampe& stampe = tolv.FrmArchivio->stampe();
    tolvproject::ListeProgetti liste(stampe);
    const QString full = keep.isEmpty() ? dir.filePath(QStringLiteral("lista.pdf")) : keep;
    // The brief list's file follows the kept one: "out.pdf" gives "out_breve.pdf", and "out" gives
    // "out_breve.pdf" as well.
    const QString brief =
        keep.isEmpty() ? dir.filePath(QStringLiteral("breve.pdf"))
                       : keep.left(keep.endsWith(QLatin1String(".pdf")) ? keep.size() - 4 : keep.size()) +
                             QStringLiteral("_breve.pdf");
    const QString plainFile = dir.filePath(QStringLiteral("plain.pdf"));
    const QString sqlFull =
        tolvproject::ListeProgetti::sqlListaPriorita(tolvproject::ListaPriorita::Generale, false);
    const QString sqlBrief =
        tolvproject::ListeProgetti::sqlListaPriorita(tolvproject::ListaPriorita::Generale, true);
    const QString title = QStringLiteral("LISTA IN ORDINE DI PRIORITA' GENERALE");

    // A4 landscape or portrait with no margins at 600 dots per inch. Every plain run overwrites
    // the same file.
    auto plainRun = [&](QPageLayout::Orientation o, const std::function<int(Plain&, QPdfWriter&)>& draw) {
        QPdfWriter writer(plainFile);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), o, QMarginsF(0, 0, 0, 0)));
        QPainter painter(&writer);
        penLikeThePrinter(painter);
        // The pen is set as the printer sets it, and the footer is read from the same engine, so
        // the plain pages draw what the engine draws.
        Plain plain{{painter}, stampe.footerText()};
        return draw(plain, writer);
    };
    // The rows as the reports read them, for the plain twin (it reads them in its timed run too).
    auto rows = [&](const QString& sql) {
        std::vector<WorkRow> out;
        mustSucceed(stampe.run([&] { out = liste.leggiOpere(sql); }), "reading the works");
        return out;
    };

    compare(
        QStringLiteral("full list, 10,000 works"), runs,
        [&] {
            // The PDF printer's save dialog answers with this file, so each run of the full list
            // writes it.
            prompts.file = full;
            // The pages of this run alone: the counter goes on from the last label printed.
            stampe.state().ContaPagine = 0;
            const bool printed = stampe.run([&] {
                // The title is set inside the run before the job begins, as the brief-list run
                // sets it too.
                stampe.state().TitoloListaBreve = title;
                stampe.beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
                liste.PrnListaProgettiTolv(liste.leggiOpere(sqlFull));
                mustSucceed(stampe.endJob(), "the full list's delivery");
            });
            mustSucceed(printed, "the full list");
            // The counter was zeroed before the run, so it now holds only this run's pages.
            return stampe.state().ContaPagine;
        },
        [&] {
            // The plain twin's timing includes the query too, as the engine's run does through
            // `leggiOpere`.
            const auto r = rows(sqlFull);
            return plainRun(QPageLayout::Landscape,
                            [&](Plain& p, QPdfWriter& w) { return p.fullList(w, r, title); });
        });
    compare(
        QStringLiteral("brief list, 10,000 works"), runs,
        [&] {
            prompts.file = brief;
            const bool printed = stampe.run([&] {
                stampe.state().TitoloListaBreve = title;
                mustSucceed(liste.PrnListaBreve(liste.leggiOpere(sqlBrief)), "the brief list's delivery");
            });
            mustSucceed(printed, "the brief list");
            // The brief list returns the counter as the engine left it after delivering the list.
            return stampe.state().ContaPagine;
        },
        [&] {
            const auto r = rows(sqlBrief);
            return plainRun(QPageLayout::Portrait,
                            [&](Plain& p, QPdfWriter& w) { return p.briefList(w, r, title); });
        });

    // The list of works: each change of tab reloads the list of the new view and refills its filter box.
    tolv.FrmArchivio->ProgettiChangeAllSettore();
    tolvproject::TFrmListaOpere& lista = *tolv.FrmListaOpere;
    lista.FormShow();
    lista.resize(1280, 1000);
    lista.show();
    QCoreApplication::processEvents();
    int tab = 0;
    const BenchResult change = timeIt(12, [&] {
        // Tabs cycle 1, 2, …, 5, 0, so every timed run really changes tab and reloads a view.
        tab = (tab + 1) % 6;
        lista.PgcLista->setCurrentIndex(tab);
        QCoreApplication::processEvents();
    });
    // Checked after the timing, so the times are not those of a list that failed to load its
    // works.
    if (lista.QPrnProgetti.rowCount() < 3000)
        qFatal("the list holds %d works", lista.QPrnProgetti.rowCount());
    report(QStringLiteral("list of works: change of tab, 10,000 works"), change, 50);
    const BenchResult annual = timeIt(6, [&] {
        lista.TlbListaannualeClick();
        QCoreApplication::processEvents();
    });
    // The annual-list button is timed six times on the tab left by the last change of tab.
    report(QStringLiteral("list of works: annual-list switch, 10,000 works"), annual, 50);
    // Both paths are printed, since the brief list's name is derived from the one given.
    if (!keep.isEmpty())
        QTextStream(stdout) << QStringLiteral("kept %1 and %2\n").arg(full, brief);
    return 0;
}
