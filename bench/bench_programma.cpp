// The whole programme of a synthetic year of 1,000 works with its report texts, printed as one PDF by
// "Tutto il programma" (covers, texts, forms, the three priority lists, the assets, the annual list, the
// index and the certificate), against the same pages drawn with plain QPainter calls on a QPdfWriter set
// up the same way (the texts' pages laid out and drawn by the same rich-text component). With --pdf FILE
// the programme timed is kept as FILE.
#include "benchpdf.h"
#include "benchutil.h"
#include "plaincanvas.h"
#include "plaingrid.h"
#include "plainschede.h"

#include "data/connection.h"
#include "data/query.h"
#include "platform/fonts.h"
#include "platform/longtask.h"
#include "platform/paths.h"
#include "platform/richtextcontrol.h"
#include "platform/richtextfile.h"
#include "shared/codetables.h"
#include "shared/openyear.h"
#include "tolvproject/reports/listabeniannuale.h"
#include "tolvproject/reports/listeprogetti.h"
#include "tolvproject/reports/programma.h"
#include "tolvproject/reports/relazioni.h"
#include "tolvproject/reports/schedecheck.h"
#include "tolvproject/workspace/archivio.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>

using shared::SectorNode;
using tolvproject::ListaPriorita;
using tolvproject::Stampe;

namespace {

// The programme's pages with plain painter calls, in the order and with the page labels of the engine's.
struct PlainProgramme {
    // Copies the heading and footer from the engine at construction. The engine is kept only to
    // read the report rows.
    PlainProgramme(QPdfWriter& writer, QPainter& painter, Stampe& engine)
        : w(writer), p(painter), c(painter), s(engine), anno(engine.annoAperto()), heading(engine.heading()),
          footer(engine.footerText()) {}

    QPdfWriter& w;
    QPainter& p;
    PlainCanvas c;
    Stampe& s; // only to read the rows the engine's reports read
    const shared::OpenYear& anno;
    shared::printing::Heading heading;
    QString footer;
    // The current page number, starting at 1 on the cover. Both next() and forms() move it
    // forward.
    int page = 1;
    // Maps a section id to the page where the section starts. index() reads it.
    tolvproject::SegniIndice segni;

    // Keeps the PDF's page and the counter in step. Drawing straight on w.newPage() would leave
    // the page labels and index marks behind.
    void next() {
        w.newPage();
        ++page;
    }
    // Rebuilds the canvas metrics for the new font, so later widths and centring measure with it.
    void face(const QString& family, int size) {
        QFont f(family);
        f.setPointSize(size);
        p.setFont(f);
        c.fm.emplace(p.font(), p.device());
    }
    // For example, year "2026" gives "Triennio di riferimento 2026 - 2028".
    QString triennium() const {
        return QStringLiteral("Triennio di riferimento %1 - %2")
            .arg(heading.year)
            .arg(heading.yearNumber() + 2);
    }
    // The image's left edge is the midpoint between X(500) and X(6160). A missing or unloadable
    // file draws nothing.
    void arms(int height) {
        QImage image;
        if (!heading.coatOfArmsFile.isEmpty())
            image.load(heading.coatOfArmsFile);
        const int left = (c.X(6160) - c.X(500)) / 2 + c.X(500);
        if (!image.isNull())
            p.drawImage(QRectF(left, c.Y(400), c.X(500), c.Y(400 + height) - c.Y(400)), image);
    }
    // Each corner radius is half the corner size, converted separately across and down.
    void roundRect(int x1, int y1, int x2, int y2, int corner) {
        p.drawRoundedRect(QRectF(c.X(x1), c.Y(y1), c.X(x2) - c.X(x1), c.Y(y2) - c.Y(y1)), c.X(corner) / 2.0,
                          c.Y(corner) / 2.0);
    }

    void cover() {
        roundRect(450, 200, 6600, 4560, 200);
        roundRect(500, 250, 6550, 4510, 120);
        arms(650);
        face(QStringLiteral("Times New Roman"), 20);
        c.centred(500, 6160, 1050, heading.bodyName);
        face(QStringLiteral("Times New Roman"), 30);
        c.centred(500, 6160, 2100, QStringLiteral("Programma triennale delle opere pubbliche"));
        face(QStringLiteral("Arial"), 10);
        c.centred(500, 6160, 2500, QStringLiteral("anno ") + heading.year);
        c.centred(500, 6160, 4300, triennium());
    }
    // White boxes wider than the frame blank its sides between each pair of rules. The printer's
    // pen is then restored for the four rules.
    void sectionCover(const QString& title) {
        roundRect(3580, 700, 6600, 3300, 200);
        p.setPen(Qt::white);
        c.box(3500, 1201, 6700, 1299);
        c.box(3500, 2701, 6700, 2799);
        penLikeThePrinter(p);
        for (int y : {1200, 1300, 2700, 2800})
            c.line(3580, y, 6600, y);
        face(QStringLiteral("Arial"), 12);
        c.centred(3580, 3080, 900, heading.bodyName);
        face(QStringLiteral("Arial"), 14);
        c.centred(3580, 3080, 1900, title);
        face(QStringLiteral("Arial"), 10);
        c.centred(3580, 3080, 3000, triennium());
    }
    // A section with a cover: its mark on the cover's page, then the list's pages.
    void listSection(int id, const QString& title, const std::function<void()>& list) {
        // The mark points at the cover page, and the list starts on the page after it.
        next();
        segni[id] = page;
        sectionCover(title);
        next();
        list();
    }

    // A report text two pages to a sheet, from a new page; nothing for a missing or empty text.
    void text(int id, const QString& title, const QString& subtitle) {
        platform::RichTextControl t;
        tolvproject::carattereBase(t);
        const QString file = platform::Paths::resolveExisting(anno.paths().reportText(anno.year(), id));
        // Any of these cases returns before next(), so the text gets neither a page nor an index
        // mark.
        if (!QFileInfo(file).isFile() || !t.load(file, platform::RtfFormat) || t.isEmpty())
            return;
        next();
        segni[id] = page;
        const tolvproject::DuePagine& g = tolvproject::PagineProgramma;
        t.setPageGeometry(g.sinistra);
        // The page count is laid out with the left-page geometry.
        const int pages = t.currentPages();
        // Sheet s carries text pages 2s−1 and 2s. For example, with 5 pages the third sheet prints
        // only page 5, since min(6, 5) = 5. Odd pages use the left geometry and even pages the
        // right.
        for (int sheet = 1; sheet <= tolvproject::fogliPerPagine(pages); ++sheet) {
            if (sheet > 1)
                next();
            c.box(500, 246, 6640, 700);
            c.font(12);
            c.right(3580, 400, title);
            c.font(10);
            c.at(550, 500, subtitle);
            c.box(500, 800, 6640, 4560);
            c.line(3580, 900, 3580, 4460);
            c.font(9);
            c.at(500, 4600, footer);
            c.right(6640, 4600, QStringLiteral("pagina %1").arg(page));
            for (int n = 2 * sheet - 1; n <= std::min(2 * sheet, pages); ++n) {
                t.setPageGeometry(n % 2 ? g.sinistra : g.destra);
                // save and restore keep any painter changes made by printPage from reaching the
                // next page's frame.
                p.save();
                mustSucceed(t.printPage(p, n), "a page of the text");
                p.restore();
            }
            t.setPageGeometry(g.sinistra);
        }
    }

    void forms(int idSubSettore) {
        QString error;
        const auto q = tolvproject::apriSchede(anno, {QString(), 0, idSubSettore}, &error);
        if (!q)
            qFatal("%s", qPrintable(error));
        // An empty set of forms adds no page.
        if (q->isEmpty())
            return;
        next();
        PlainSchede plain{p, footer};
        plain.face(QStringLiteral("Ms San Serif"));
        // print returns the pages it drew, and next() has already counted the first. For example,
        // 4 pages starting at 11 leave page at 14.
        page += plain.print(*q, w, page - 1) - 1;
    }

    void index(const tolvproject::RigheSezioni& righe) {
        const std::vector<tolvproject::VoceIndice> voci = tolvproject::vociIndice(righe, segni);
        c.font(11);
        // The page numbers' column sits after the widest entry text, measured at size 11 from x
        // 2900.
        const int xPage = c.X(2900) + c.width(QStringLiteral("Riepilogo spesa per fonte di finanziamento "));
        // The line height converted from device units to page units, rounded up. For example, h 50
        // and sy 30 give 5029 / 30 = 167.
        const int height = (qRound(c.fm->height()) * 100 + c.sy - 1) / c.sy;
        size_t k = 0;
        // Sheets are added until every entry is placed. The first entry on a sheet is always
        // placed, so each sheet moves the loop forward.
        for (int sheet = 1;; ++sheet) {
            if (sheet > 1)
                next();
            c.box(500, 246, 6640, 700);
            c.font(14);
            c.centred(500, 6140, 400, QStringLiteral("Indice Generale"));
            c.box(500, 800, 6640, 4560);
            int y = 1200;
            for (bool first = true; k < voci.size(); first = false) {
                // A sector heading starts whenever the sector id changes, and it adds 150 units: a
                // 50 gap and a 100 line.
                const bool heading = k == 0 || voci[k].idSettore != voci[k - 1].idSettore;
                if (!first && y + (heading ? 150 : 0) + height > 4560)
                    break;
                if (heading) {
                    y += 50;
                    // The sector name is drawn in bold of the current font, then size 11 is set
                    // back for the entries.
                    QFont bold = p.font();
                    bold.setBold(true);
                    p.setFont(bold);
                    c.at(2500, y, voci[k].settore);
                    c.font(11);
                    y += 100;
                }
                c.at(2800, y, voci[k].nome);
                c.text(xPage, c.Y(y), QString::number(voci[k].pagina));
                y += 100;
                ++k;
            }
            c.font(9);
            c.at(500, 4600, footer);
            c.right(6640, 4600, QStringLiteral("pagina %1").arg(page));
            c.font(11);
            if (k >= voci.size())
                return;
        }
    }

    void certificate() {
        QVector<QVariantList> rows;
        mustSucceed(anno.connection()->rows(
                        QStringLiteral("SELECT Data_Approvazione, DataPubblicazione, Tipo_Provvedimento, "
                                       "Numero_Provvedimento FROM Ente WHERE upper(ID_Ente) = upper(:e)"),
                        {{QStringLiteral("e"), anno.idEnte()}}, &rows),
                    "reading the body");
        // With no matching body row, every value(n) is invalid, so dates and the act type show
        // dots.
        const QVariantList r = rows.value(0);
        const QString dots = QStringLiteral("  .  .  .  .  .  .  .  .  .  .");
        auto date = [&](const QVariant& v) {
            return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : dots;
        };
        // The number is read as a double and truncated. Values below 1 print a dotted placeholder.
        const int number = int(r.value(3).toDouble());
        c.box(500, 250, 6550, 4500);
        arms(650);
        face(QStringLiteral("Times New Roman"), 20);
        c.centred(500, 6160, 1050,
                  tolvproject::intestazioneAnno(anno, tolvproject::NomeEnte::SempreDi).bodyName);
        face(QStringLiteral("Arial"), 11);
        c.centred(500, 6160, 1800, QStringLiteral("CERTIFICATO DI PUBBLICAZIONE"));
        face(QStringLiteral("Arial"), 10);
        const QString signer = QStringLiteral("Il sottoscritto   (1)");
        c.at(1300, 2100, signer);
        // The signer's line starts 100 device units after the signer text and runs to X(5640).
        const int start = c.X(1300) + 100 + c.width(signer);
        p.drawLine(QLineF(start, c.Y(2195), c.X(5640), c.Y(2195)));
        c.centred(500, 6160, 2400, QStringLiteral("ATTESTA"));
        const int y = heading.yearNumber();
        c.at(1300, 2700,
             QStringLiteral(
                 "che lo schema di programma dei lavori pubblici, triennio di riferimento %1 - %2, e "
                 "l'aggiornamento annuale  %1")
                 .arg(y)
                 .arg(y + 2));
        c.at(1300, 2800,
             QStringLiteral("sono stati resi pubblici, ai sensi di legge, in data ") + date(r.value(1)));
        c.at(1300, 2900,
             QStringLiteral("e sono stati approvati con ") +
                 (r.value(2).toString().isEmpty() ? dots : r.value(2).toString()) + QStringLiteral("  n. ") +
                 (number < 1 ? QStringLiteral("  .  .  .  .") : QString::number(number)) +
                 QStringLiteral(" del ") + date(r.value(0)));
        p.drawEllipse(QRectF(c.X(1300), c.X(3400), c.X(600), c.X(600)));
        p.drawLine(QLineF(start + 700, c.Y(3900), c.X(5640), c.Y(3900)));
        const QString stamp = QStringLiteral("(timbro e firma)");
        // The stamp text is centred between start and X(6900).
        c.text((start + c.X(6900) - c.width(stamp)) / 2, c.Y(3950), stamp);
        face(QStringLiteral("Arial"), 9);
        c.at(600, 4300, QStringLiteral("(1)  generalità e carica ricoperta"));
    }

    // The whole programme; gives its pages.
    int print() {
        const tolvproject::RigheSezioni righe = tolvproject::leggiSezioni(anno);
        cover();
        text(shared::GeneralReportId, QStringLiteral("Presentazione del programma"), QString());
        // Only leaf nodes that have a section row get pages. A SectorReport node first gets its
        // own section cover.
        for (const SectorNode& n : shared::sectorTree()) {
            const auto riga = righe.find(n.idSubSettore);
            if (!n.isLeaf() || riga == righe.end())
                continue;
            if (n.kind == SectorNode::Kind::SectorReport) {
                next();
                sectionCover(riga->second.settore);
            }
            text(n.idSubSettore, riga->second.settore, riga->second.nome);
            forms(n.idSubSettore);
        }
        tolvproject::ListeProgetti liste(s);
        tolvproject::ListaBeniAnnuale beni(s);
        // The QrSomma total is passed to each of the three full lists.
        const platform::Money total = liste.sommaCosto(QStringLiteral("QrSomma"));
        const char* titles[] = {"Elenco per priorità generale", "Elenco per priorità di settore",
                                "Elenco per priorità di categoria"};
        for (int l = 0; l < 3; ++l) {
            // l runs 0 to 2 as the ListaPriorita value, and its section id is 140 + l.
            const auto rows =
                liste.leggiOpere(tolvproject::ListeProgetti::sqlListaPriorita(ListaPriorita(l), false));
            const QString title = QString::fromUtf8(titles[l]);
            listSection(140 + l, title, [&] {
                PlainGrid{c, w, page, footer, righe.at(140 + l).nome}.fullList(rows, total);
            });
        }
        const auto assets = beni.leggiBeni();
        // The assets section, id 145, appears only when there are assets. The annual list, id 143,
        // always appears.
        if (!assets.empty())
            listSection(145, QStringLiteral("Lista dei beni da alienare"), [&] {
                PlainGrid{c, w, page, footer, righe.at(145).nome}.assetsList(assets);
            });
        const auto annual = liste.leggiOpere(tolvproject::ListaBeniAnnuale::sqlListaAnnuale(), {}, {},
                                             shared::printing::WorkColumns::WorksOnly);
        const platform::Money annualTotal = liste.sommaCosto(QStringLiteral("QrSommaListaAnnuale"));
        listSection(143, QStringLiteral("Lista annuale degli interventi"), [&] {
            PlainGrid{c, w, page, footer, righe.at(143).nome}.annualList(annual, annualTotal);
        });
        // The index and the certificate each start a new page. The returned page is the last
        // page's number, so it equals the page count.
        next();
        index(righe);
        next();
        certificate();
        return page;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    const QString keep = pdfToKeep(argc, argv);
    const int works = 1000;
    const int runs = 3;

    // A 2026 year of 1,000 works printed through the PDF printer.
    ProgrammaSuPdf programma(2026, works);
    tolvproject::TolvProjectApp& tolv = *programma.tolv;
    Stampe& stampe = tolv.FrmArchivio->stampe();
    // Set once before timing, so both drawings read the same heading.
    stampe.setHeading(stampe.intestazione());
    const QString enginePdf = programma.dir.filePath(QStringLiteral("programma.pdf"));
    const QString plainPdf = programma.dir.filePath(QStringLiteral("plain.pdf"));

    int enginePages = 0;
    const auto viaEngine = [&] {
        // The target is removed first, so each run writes its own file.
        programma.prompts.file = enginePdf;
        QFile::remove(enginePdf);
        platform::LongTask lavoro; // no dialog; the pages are still drawn on the worker
        if (!tolvproject::stampaTuttoIlProgramma(stampe, lavoro))
            qFatal("the whole programme was not printed");
        // The counter ends on the index's last page; the certificate follows it.
        enginePages = stampe.state().ContaPagine + 1;
    };
    int plainPages = 0;
    const auto viaPainter = [&] {
        QPdfWriter writer(plainPdf);
        setUpLikeThePdfPrinter(writer);
        QPainter painter(&writer);
        penLikeThePrinter(painter);
        PlainProgramme plain(writer, painter, stampe);
        plainPages = plain.print();
    };

    const auto [engine, plain] = timeInTurns(runs, viaEngine, viaPainter);
    report(QStringLiteral("whole programme of %1 works, %2 pages, on the PDF printer")
               .arg(works)
               .arg(enginePages),
           engine);
    report(QStringLiteral("the same %1 pages, plain QPainter on QPdfWriter").arg(plainPages), plain);
    // The last argument tells reportRatio whether both drawings made the same number of pages.
    reportRatio(QStringLiteral("whole programme: engine/plain time"), engine.medianMs / plain.medianMs, 1.30,
                enginePages == plainPages);
    if (enginePages != plainPages)
        QTextStream(stdout) << QStringLiteral("the engine printed %1 pages, the plain drawing %2\n")
                                   .arg(enginePages)
                                   .arg(plainPages);
    if (!keep.isEmpty()) {
        // The destination is removed first because QFile::copy does not overwrite an existing
        // file. The copy is the last timed engine run.
        QFile::remove(keep);
        if (!QFile::copy(enginePdf, keep))
            qFatal("cannot keep the PDF in %s", qPrintable(keep));
        QTextStream(stdout) << QStringLiteral("kept %1\n").arg(keep);
    }
    return 0;
}
