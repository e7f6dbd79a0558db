/*
 * Prints report texts two pages to a landscape sheet, both inside the printed programme and as the
 * editor's own job. duePagine derives each left/right geometry pair from fixed margins, and
 * stampaFogli walks the sheets, calling a frame callback before drawing each sheet's pages.
 * StampaRelazioni loads FileRelazione from the engine's state into MetaTextControl, writes the
 * index mark, then PrnRel frames each sheet and advances ContaPagine. PrnRelLoad needs a job
 * already running; stampaTestoEditor begins and ends its own job and gives the text its editing
 * geometry back.
 */
#include "tolvproject/reports/relazioni.h"

#include "data/connection.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/richtextfile.h"
#include "shared/openyear.h"
#include "tolvproject/reports/stampe.h"

#include <QFileInfo>
#include <QPainter>
#include <QTextDocument>

namespace tolvproject {

namespace {

// Twips: top margin 567 + 2268, left margin 400 + 1332, 680 between the pages of a sheet.
constexpr int kMargineSopra = 2835;
constexpr int kMargineSinistro = 1732;
constexpr int kSpazio = 680;

// Example for 6604 x 7654: the left page is 8336 wide with left margin 1732, and the right page is
// 14620 wide with left margin 9016. Both leave 6604 of text width, so the lines break alike; both
// heights are 10489 with top margin 2835.
DuePagine duePagine(int larghezzaTesto, int altezzaTesto) {
    const int altezza = altezzaTesto + kMargineSopra;
    return {{kMargineSinistro + larghezzaTesto, altezza, kMargineSinistro, kMargineSopra, 0, 0},
            {2 * larghezzaTesto + kMargineSinistro + kSpazio, altezza,
             kMargineSinistro + larghezzaTesto + kSpazio, kMargineSopra, 0, 0}};
}

} // namespace

const DuePagine PagineProgramma = duePagine(6604, 7654);
const DuePagine PagineEditor = duePagine(6804, 8000);

void carattereBase(platform::RichTextControl& testo) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    testo.document()->setDefaultFont(font);
}

int stampaFogli(Stampe& stampe, platform::RichTextControl& testo, const DuePagine& pagine,
                const std::function<void()>& cornice) {
    stampe.CalcolaPrnParametro();
    // The page count depends on the geometry, so it is taken at the left page's geometry before
    // counting.
    testo.setPageGeometry(pagine.sinistra);
    const int pagineTesto = testo.currentPages();
    const int fogli = fogliPerPagine(pagineTesto);
    for (int foglio = 1; foglio <= fogli; ++foglio) {
        cornice();
        // Example: 5 text pages give 3 sheets; sheet 3 draws only page 5, because min(6, 5) is 5.
        for (int pagina = 2 * foglio - 1; pagina <= std::min(2 * foglio, pagineTesto); ++pagina) {
            // Odd pages go on the left half and even pages on the right.
            testo.setPageGeometry(pagina % 2 ? pagine.sinistra : pagine.destra);
            // Every page up to pagineTesto is there: the margins of a left and a right page keep the pages.
            stampe.paint([&](QPainter& painter) { (void)testo.printPage(painter, pagina); });
        }
        if (foglio < fogli) {
            stampe.newPage();
            testo.setPageGeometry(pagine.sinistra);
        }
    }
    return fogli;
}

// --- the printed programme ---------------------------------------------------------------------------

StampaRelazioni::StampaRelazioni(Stampe& stampe) : m_stampe(stampe) {
    carattereBase(MetaTextControl);
}

void StampaRelazioni::SetTextDimensions() {
    MetaTextControl.setPageGeometry(PagineProgramma.sinistra);
}

int StampaRelazioni::PrnRelLoad(Inizio inizio) {
    if (!m_stampe.printer().printing())
        throw PrintFailure(QStringLiteral("Nessuna stampa in corso per la relazione"));
    // Cleared first, so a missing or empty file cannot leave the previous text to be printed.
    MetaTextControl.clear();
    // A year brought over from Windows may spell the folder or the file in other case.
    const QString file = platform::Paths::resolveExisting(m_stampe.state().FileRelazione);
    // A missing file is not an error: it prints nothing, marks nothing and returns 0.
    if (!QFileInfo(file).isFile())
        return 0;
    if (!MetaTextControl.load(file, platform::RtfFormat))
        throw PrintFailure(MetaTextControl.errorString());
    if (MetaTextControl.isEmpty())
        return 0;
    // The mark is written only once there is text to print, so a section with no text gets no
    // index entry.
    m_stampe.SegnaIndice();
    SetTextDimensions();
    if (inizio == Inizio::NuovaPagina)
        m_stampe.newPage();
    return PrnRel();
}

int StampaRelazioni::PrnRel() {
    ReportState& stato = m_stampe.state();
    platform::Printer& printer = m_stampe.printer();
    // Sizes only: the typeface is whatever the canvas holds from the drawing before.
    int etichetta = stato.ContaPagine;
    const int fogli = stampaFogli(m_stampe, MetaTextControl, PagineProgramma, [&] {
        m_stampe.headBox();
        printer.setFontSize(12);
        m_stampe.textRight(3580, 400, stato.TitoloSezione);
        printer.setFontSize(10);
        m_stampe.textAt(550, 500, stato.TitoloListaBreve);
        m_stampe.box(500, 800, 6640, 4560);
        m_stampe.line(3580, 900, 3580, 4460);
        m_stampe.footer();
        m_stampe.pageLabel(++etichetta);
    });
    stato.ContaPagine = etichetta;
    return fogli;
}

// --- the editor's print ------------------------------------------------------------------------------

bool stampaTestoEditor(Stampe& stampe, platform::RichTextControl& testo, int idRelazione) {
    // The destructor restores the editing geometry when the function returns, whether run
    // succeeded or the body threw.
    struct Ripristino {
        platform::RichTextControl& testo;
        ~Ripristino() { testo.setPageGeometry(platform::PageGeometry{}); } // the editing geometry
    } ripristino{testo};
    return stampe.run([&] {
        QString error;
        QVariantList riga;
        // If the row cannot be read, the error becomes a PrintFailure, and run reports it.
        if (!stampe.annoAperto().connection()->firstRow(
                QStringLiteral("SELECT Denominazione FROM SubSettori WHERE Id_subSettore = :id"),
                {{QStringLiteral("id"), idRelazione}}, &riga, &error))
            throw PrintFailure(error);
        const QString nome = riga.value(0).toString();
        platform::Printer& printer = stampe.printer();
        // The job is named after the report, as its pages head it.
        stampe.beginJob(QPageLayout::Landscape,
                        nome.trimmed().isEmpty() ? QStringLiteral("Relazione") : nome);
        stampaFogli(stampe, testo, PagineEditor, [&] {
            stampe.box(500, 246, 6660, 700);
            printer.setFontSize(16);
            stampe.textRight(3580, 400, nome);
            printer.setFontSize(12);
            stampe.textAt(550, 500, nome);
            stampe.box(500, 800, 6660, 4560);
            stampe.line(3580, 900, 3580, 4460);
            stampe.footer();
            // The editor's job is numbered by the printer's own page count, independent of
            // ContaPagine.
            stampe.textAt(6350, 4600, QStringLiteral("pagina ") + QString::number(printer.pageNumber()));
        });
        (void)stampe.endJob(); // a job cancelled at the PDF printer's save dialog ends quietly
    });
}

} // namespace tolvproject
