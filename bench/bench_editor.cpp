// The report-text editor on a text of 20 pages (as its print lays them out): opening it, ready to
// scroll, and printing it on the PDF printer, 10 sheets of two pages. Beside them, the same text as the
// printed programme prints it. `--pdf FILE` keeps the editor's last printed PDF.
#include "benchutil.h"

#include "data/connection.h"
#include "data/yeardatabase.h"
#include "platform/fonts.h"
#include "platform/pdfprinter.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "platform/richtextview.h"
#include "shared/codetables.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/editor/editor.h"
#include "tolvproject/reports/relazioni.h"
#include "tolvproject/reports/stampe.h"
#include "tolvproject/workspace/archivio.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

namespace {

// Failures stop the benchmark; the PDF printer's save dialog gets a fixed file.
class PdfPrompts : public platform::WidgetPrompts {
public:
    QString file;
    void message(Icon, const QString&, const QString& text) override { qFatal("%s", qPrintable(text)); }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&) override {
        return file;
    }
    int exec(QDialog&) override { return 0; }
};

// A report as the office writes them: a heading every few paragraphs, justified paragraphs with a
// first-line indent, some bold and italic, amounts in euro and accented letters.
QByteArray relazione(int paragrafi) {
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss "
        "Arial;}}\n";
    for (int i = 0; i < paragrafi; ++i) {
        if (i % 6 == 0)
            rtf += "\\pard\\sb240\\sa120\\f1\\fs26\\b " + QByteArray::number(i / 6 + 1) +
                   ". Interventi nel settore\\b0\\par\n";
        rtf +=
            "\\pard\\qj\\fi567\\sa100\\f0\\fs24 Nel corso del triennio l'ente prevede di completare le opere "
            "di {\\b manutenzione straordinaria} della rete viaria comunale e degli edifici scolastici, per "
            "una spesa stimata di \\'80 " +
            QByteArray::number(150000 + 2500 * i) +
            ", coperta in parte con {\\i fondi propri} e in parte con il contributo regionale. La "
            "priorit\\'e0 delle opere \\'e8 stabilita tenendo conto dello stato di conservazione dei beni e "
            "delle esigenze della popolazione residente.\\par\n";
    }
    return rtf + "}";
}

// The paragraphs that fill exactly `pagine` pages of the editor's print.
QByteArray relazioneDiPagine(int pagine) {
    auto conta = [](const QByteArray& rtf) {
        platform::RichTextControl c;
        QTemporaryDir d;
        QFile f(d.filePath(QStringLiteral("t.rtf")));
        if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size())
            qFatal("cannot write the text");
        f.close();
        if (!c.load(f.fileName(), platform::RtfFormat))
            qFatal("%s", qPrintable(c.errorString()));
        c.setPageGeometry(tolvproject::PagineEditor.sinistra);
        return c.currentPages();
    };
    int paragrafi = 40;
    paragrafi = std::max(1, paragrafi * pagine / std::max(1, conta(relazione(paragrafi))) - 6);
    while (conta(relazione(paragrafi)) < pagine)
        ++paragrafi;
    return relazione(paragrafi);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    const QStringList args = app.arguments();
    const qsizetype pdfArg = args.indexOf(QStringLiteral("--pdf"));
    const QString keepPdf = pdfArg >= 0 ? args.value(pdfArg + 1) : QString();

    QTemporaryDir dir;
    const QString anno = QStringLiteral("2026");
    const QString cartella = dir.filePath(QStringLiteral("data/") + anno);
    QString error;
    if (!data::createYearDatabase(cartella, &error))
        qFatal("%s", qPrintable(error));
    auto db = data::Connection::open(data::databaseFileIn(cartella), &error);
    mustSucceed(db && db->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente) VALUES "
                                              "('001', 'Comune', 'Esempio')")),
                "writing the body");
    db.reset();
    const QByteArray rtf = relazioneDiPagine(20);
    QDir().mkpath(cartella + QStringLiteral("/Testo"));
    for (int id : {19, 33}) {
        QFile f(cartella + QStringLiteral("/Testo/Rel%1.RTF").arg(id));
        if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size())
            qFatal("cannot write the report texts");
    }

    PdfPrompts prompts;
    prompts.file = dir.filePath(QStringLiteral("relazione.pdf"));
    tolvproject::TolvProjectApp tolv(prompts, {platform::Paths(dir.path()), {}, {}});
    std::vector<std::shared_ptr<platform::PrinterDriver>> printers{
        std::make_shared<platform::VirtualPdfPrinter>(prompts)};
    tolv.setPrinters(
        std::make_unique<platform::PrinterRegistry>(std::move(printers), platform::virtualPdfPrinterName()));
    tolv.setIdEnte(QStringLiteral("001"));
    tolv.FrmModuloDati->AnnoArchivio = anno;
    if (!tolv.FrmModuloDati->Inizializza_Database())
        qFatal("cannot open the year");
    tolvproject::TFrmEditor& editor = *tolv.FrmEditor;

    // Opening: the file read and the whole text laid out in the window, as a scroll to its end needs.
    int quale = 0;
    auto apri = [&] {
        const int id = (quale++ % 2) ? 19 : 33;
        if (!tolvproject::apriRelazioneDalNodo(tolv, *shared::sectorTreeLeaf(id)))
            qFatal("the editor did not open");
        editor.TXTextControl1->document()->documentLayout()->documentSize();
    };
    apri();
    editor.Documento.setPageGeometry(tolvproject::PagineEditor.sinistra);
    const int pagine = editor.Documento.currentPages();
    editor.Documento.setPageGeometry(platform::PageGeometry{});
    report(
        QStringLiteral("open a %1-page report text (%2 KB) in the editor").arg(pagine).arg(rtf.size() / 1024),
        timeIt(15, apri), 150);

    auto stampa = [&] {
        if (!editor.MnuStampaClick())
            qFatal("the print failed");
    };
    // Each print follows an edit, so the text is laid out on the print's pages afresh.
    auto modifica = [&] {
        QTextCursor c(editor.Documento.document());
        c.insertText(QStringLiteral(" "));
        c.deletePreviousChar();
    };
    stampa(); // fonts and glyph caches warm, as in a print after the first
    report(QStringLiteral("print it on the PDF printer (%1 sheets)").arg(tolvproject::fogliPerPagine(pagine)),
           timeIt(15, stampa, modifica), 150);
    if (!keepPdf.isEmpty()) {
        QFile::remove(keepPdf);
        QFile::copy(prompts.file, keepPdf);
    }

    // The same text within the printed programme, on its own page geometry.
    tolvproject::Stampe& stampe = tolv.FrmArchivio->stampe();
    tolvproject::ReportState& stato = tolv.FrmArchivio->Stampa;
    stato.FileRelazione = cartella + QStringLiteral("/Testo/Rel33.RTF");
    stato.IdSubSettoreCorrente = 33;
    int fogli = 0;
    auto programma = [&] {
        const bool printed = stampe.run([&] {
            stampe.beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            tolvproject::StampaRelazioni relazioni(stampe);
            fogli = relazioni.PrnRelLoad();
            mustSucceed(stampe.endJob(), "the report text's delivery");
        });
        mustSucceed(printed, "the report text");
    };
    programma();
    report(QStringLiteral("the same text in the printed programme (%1 sheets)").arg(fogli),
           timeIt(15, programma));
    return 0;
}
