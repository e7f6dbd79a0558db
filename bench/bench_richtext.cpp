// A report text of about 20 pages read from RTF, laid out on the report page and drawn into a PDF at
// 600 dpi, as the printed programme does with each of its texts.
#include "benchutil.h"

#include "platform/richtextcontrol.h"
#include "platform/rtfreader.h"

#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// kLeft and kRight differ only in their first and third values; odd pages are laid out with kLeft
// and even ones with kRight.
const platform::PageGeometry kLeft{8336, 10489, 1732, 2835, 0, 0};
const platform::PageGeometry kRight{15620, 10489, 9016, 2835, 0, 0};

// Builds an RTF text of `paragraphs` identical justified body paragraphs, with a centred bold
// heading in the first colour of the colour table before every eighth one.
QByteArray reportText(int paragraphs) {
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss "
        "Arial;}}{\\colortbl;\\red0\\green0\\blue128;}\n";
    for (int i = 1; i <= paragraphs; ++i) {
        // Headings come before paragraphs 1, 9, 17 and so on; for i = 9 the number is 9 / 8 + 1 =
        // 2, so each heading numbers its group of eight paragraphs.
        if (i % 8 == 1)
            rtf += "\\pard\\qc\\sb240\\sa120\\f1\\fs28\\b\\cf1 Settore " + QByteArray::number(i / 8 + 1) +
                   "\\b0\\cf0\\par\n";
        rtf +=
            "\\pard\\qj\\fi360\\sa120\\f0\\fs24 L'Amministrazione comunale intende realizzare nel triennio "
            "le opere di manutenzione straordinaria delle strade, delle scuole e degli edifici pubblici, "
            "con una spesa complessiva di \\'80 1.250.000, finanziata con {\\i fondi propri}, mutui e "
            "contributi regionali. Perch\\'e9 le opere siano realizzate \\'e8 necessario che il programma "
            "sia approvato entro l'anno e che {\\b i progetti} abbiano il livello richiesto.\\par\n";
    }
    // Closes the group opened by \rtf1 at the start of the text.
    return rtf + "}";
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString pdfFile = dir.filePath(QStringLiteral("relazione.pdf"));

    // About 20 pages of the report geometry.
    int paragraphs = 40;
    QByteArray rtf;
    // Grows the text two paragraphs at a time from 40 and stops at the first size whose layout on
    // kLeft reaches 20 pages; rtf keeps that text for every timing below, and each probe is built
    // from scratch.
    for (;; paragraphs += 2) {
        rtf = reportText(paragraphs);
        platform::RichTextControl probe;
        mustSucceed(platform::readRtf(rtf, *probe.document()), "reading the text");
        probe.setPageGeometry(kLeft);
        if (probe.currentPages() >= 20)
            break;
    }

    int pages = 0;
    auto readLayoutDraw = [&] {
        platform::RichTextControl control;
        mustSucceed(platform::readRtf(rtf, *control.document()), "reading the text");
        control.setPageGeometry(kLeft);
        pages = control.currentPages();
        QPdfWriter pdf(pdfFile);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        for (int page = 1; page <= pages; ++page) {
            // A new sheet starts only before odd pages after the first, so each landscape A4 sheet
            // carries an odd page and the even one after it: 20 pages give 10 sheets.
            if (page > 1 && page % 2 == 1)
                pdf.newPage();
            control.setPageGeometry(page % 2 ? kLeft : kRight);
            mustSucceed(control.printPage(painter, page), "a page of the text");
        }
    };
    readLayoutDraw(); // fonts and glyph caches warm, as in a print after the first

    auto readOnly = [&] {
        platform::RichTextControl control;
        mustSucceed(platform::readRtf(rtf, *control.document()), "reading the text");
    };
    auto readAndLayout = [&] {
        platform::RichTextControl control;
        mustSucceed(platform::readRtf(rtf, *control.document()), "reading the text");
        control.setPageGeometry(kLeft);
        pages = control.currentPages();
    };
    report(QStringLiteral("read RTF (%1 KB)").arg(rtf.size() / 1024), timeIt(15, readOnly));
    // pages was already set by the warm-up draw, so this label is right whichever argument of
    // report is evaluated first.
    report(QStringLiteral("read + lay out (%1 pages)").arg(pages), timeIt(15, readAndLayout));
    report(QStringLiteral("read + lay out + draw %1 pages into a 600 dpi PDF").arg(pages),
           timeIt(15, readLayoutDraw), 100);
    return 0;
}
