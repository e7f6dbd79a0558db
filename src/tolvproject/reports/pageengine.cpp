/*
 * Draws the printed programme's pages on a platform printer in layout units of 1/600 inch. Device
 * pixels come from the per-printer scales that CalcolaPrnParametro computes; each cover recomputes
 * them, and setUpPrinter does so after a printer is chosen. The text, box and line helpers convert
 * layout positions through X and Y, and the footer and cover texts read the Ente row QrEnte stands
 * on and the data module's archive year. The page counter ContaPagine lives in the shared
 * ReportState: askPageNumbering sets it, PrnCopertinaSettore advances it, and SegnaIndice stores
 * it plus one in the current SubSettori row. The cover menu entries wrap beginJob, a cover and
 * endJob in run, which turns a PrintFailure into an aborted job and an error box.
 */
#include "tolvproject/reports/pageengine.h"

#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/printerchooser.h"
#include "platform/prompts.h"
#include "shared/bodyname.h"
#include "shared/codetables.h"
#include "tolvproject/app/modulodati.h"

#include <QFileInfo>
#include <QImage>

namespace tolvproject {

namespace {

// Font families of the covers: the serif one for the body's name and the programme title, the sans
// one for the remaining cover texts.
const QString kSans = QStringLiteral("Arial");
const QString kSerif = QStringLiteral("Times New Roman");

// A whole number as the page-number box has always taken it: leading blanks, an optional sign, digits only.
std::optional<int> wholeNumber(const QString& text) {
    // Only spaces are skipped; a tab or trailing blank later fails the digit check and gives no
    // value.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    const QString t = text.mid(i);
    // d is 1 when a sign leads, so the digit scan starts after it: for "-12" d = 1 and '1', '2'
    // are checked.
    qsizetype d = (!t.isEmpty() && (t.at(0) == u'+' || t.at(0) == u'-')) ? 1 : 0;
    // Empty text, blanks alone or a lone sign hold no digit: for "+" d = 1 = size, so there is no
    // value.
    if (d == t.size())
        return std::nullopt;
    for (qsizetype k = d; k < t.size(); ++k) {
        if (t.at(k) < u'0' || t.at(k) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // The scan already allows only a sign and decimal digits, so toInt can fail here only on a
    // value outside int, such as "99999999999".
    const int value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt; // out of range
    return value;
}

} // namespace

// Holds references only, so the printer, data module, report state and prompts must outlive the
// engine; until CalcolaPrnParametro runs both scales are 0 and every X and Y is 0.
PageEngine::PageEngine(platform::Printer& printer, TFrmModuloDati& moduloDati, ReportState& state,
                       platform::Prompts& prompts)
    : m_printer(printer), m_dm(moduloDati), m_state(state), m_prompts(prompts) {}

// --- layout unit -------------------------------------------------------------------------------------

void PageEngine::CalcolaPrnParametro() {
    // The device's pixels per inch, kept to their low 16 bits as an unsigned number, div 6.
    m_scalaX = int(quint16(m_printer.pixelsPerInchX())) / 6;
    // Example: 600 pixels per inch gives 100, so layout units equal device pixels; 300 gives 50,
    // and X(6640) = 50 * 6640 / 100 = 3320.
    m_scalaY = int(quint16(m_printer.pixelsPerInchY())) / 6;
}

// --- text --------------------------------------------------------------------------------------------

int PageEngine::textWidth(const QString& text) const {
    // Measured in the printer's current font and size, so callers set the size before measuring,
    // as the footer and index do.
    return m_printer.textWidth(text);
}

int PageEngine::textHeight(const QString& text) const {
    return m_printer.textHeight(text);
}

// Device pixels, unlike textAt, for positions already converted or derived from measured widths.
void PageEngine::textOut(int px, int py, const QString& text) const {
    m_printer.textOut(px, py, text);
}

void PageEngine::textAt(int x, int y, const QString& text) const {
    m_printer.textOut(X(x), Y(y), text);
}

// Example at scale 100: x0 500, w 6160 and a text 1000 pixels wide start at 500 + (6160 - 1000) /
// 2 = 3080.
void PageEngine::textCentred(int x0, int w, int y, const QString& text) const {
    // Integer division truncates toward zero, so a text wider than w starts left of x0.
    m_printer.textOut(X(x0) + (X(w) - textWidth(text)) / 2, Y(y), text);
}

// The text ends exactly at X(xr), which is how pageLabel lines page numbers up with the frame's
// right edge at 6640.
void PageEngine::textRight(int xr, int y, const QString& text) const {
    m_printer.textOut(X(xr) - textWidth(text), Y(y), text);
}

// --- shapes ------------------------------------------------------------------------------------------

void PageEngine::box(int x1, int y1, int x2, int y2) const {
    // Drawn with the printer's current pen, which is why PrnCopertinaSettore can blank parts of a
    // frame by switching the pen to white.
    m_printer.rectangle(X(x1), Y(y1), X(x2), Y(y2));
}

void PageEngine::line(int x1, int y1, int x2, int y2) const {
    m_printer.line(X(x1), Y(y1), X(x2), Y(y2));
}

void PageEngine::headBox() const {
    box(500, 246, 6640, 700);
}

// --- footer ------------------------------------------------------------------------------------------

QString PageEngine::bodyDisplayName() const {
    // Reads whichever row QrEnte stands on; the covers locate the body's row before calling.
    const data::Query& e = m_dm.QrEnte;
    return shared::bodyDisplayName(e.asString(u"Denominazione"), e.asString(u"Nome_Ente"),
                                   e.asString(u"ID_Ente"));
}

int PageEngine::annoArchivio() const {
    // Text that is not a number gives 0.
    return m_dm.AnnoArchivio.toInt();
}

QString PageEngine::footerText() const {
    // The first year is the archive text as stored and the last its number plus two, so archive
    // year N prints "N - N+2".
    const int year = annoArchivio();
    return bodyDisplayName() + QStringLiteral(" - Programma triennale delle opere pubbliche - anno ") +
           m_dm.AnnoArchivio + QStringLiteral(" - ") + QString::number(year + 2);
}

void PageEngine::footer() const {
    // Sets only the size, so the footer keeps the font family the page was drawing in.
    m_printer.setFontSize(9);
    textAt(500, 4600, footerText());
}

void PageEngine::pageLabel(int number) const {
    m_printer.setFontSize(9);
    textRight(6640, 4600, QStringLiteral("pagina ") + QString::number(number));
}

QString PageEngine::trienniumLine() const {
    return QStringLiteral("Triennio di riferimento ") + m_dm.AnnoArchivio + QStringLiteral(" - ") +
           QString::number(annoArchivio() + 2);
}

// --- page counter and index marks --------------------------------------------------------------------

void PageEngine::requireOpen(const char* what, bool open) const {
    // Throws instead of returning so that run, wrapping the printout, aborts the job and shows
    // which table was closed.
    if (!open)
        throw PrintFailure(QStringLiteral("%1: l'archivio non è aperto").arg(QLatin1String(what)));
}

bool PageEngine::SegnaIndice() {
    data::Query& q = m_dm.QrSubSettori;
    requireOpen("QrSubSettori", q.isOpen());
    // Only the named row: when it is missing, locate leaves the cursor where it was, on another section.
    if (!q.locate(u"Id_SubSettore", m_state.IdSubSettoreCorrente))
        return false;
    // The three calls short-circuit, so the first failure skips the rest; the error is read before
    // cancel discards the pending edit. With 12 pages counted, Indice becomes 13.
    if (!q.edit() || !q.setValue(u"Indice", m_state.ContaPagine + 1) || !q.post()) {
        const QString reason = q.lastError();
        q.cancel();
        throw PrintFailure(reason);
    }
    return true;
}

// A cancelled box yields the default "0", so cancelling starts the numbering at 0 instead of
// stopping the print.
bool PageEngine::askPageNumbering(const QString& prompt) {
    const QString answer =
        m_prompts.inputText(QStringLiteral("Numerazione pagine da stampare"), prompt, QStringLiteral("0"))
            .value_or(QStringLiteral("0"));
    const std::optional<int> number = wholeNumber(answer);
    if (!number) {
        // The answer is quoted as typed, leading blanks included, and ContaPagine stays as it was.
        m_prompts.error(QStringLiteral("'%1' is not a valid integer value").arg(answer));
        return false;
    }
    m_state.ContaPagine = *number;
    return true;
}

// --- covers ------------------------------------------------------------------------------------------

QString PageEngine::coatOfArmsFile() const {
    // Pictures brought over from Windows may differ in case.
    const QString file = platform::Paths::resolveExisting(m_dm.CartellaImmagini + QStringLiteral("stm") +
                                                          m_dm.IdEnte() + QStringLiteral(".bmp"));
    // An empty string means no picture, and PrnCopertina then skips loading.
    return QFileInfo(file).isFile() ? file : QString();
}

void PageEngine::PrnCopertina() {
    // Stays a null image when no file is found, so stretchDraw receives an empty picture.
    QImage arms;
    const QString armsFile = coatOfArmsFile();
    if (!armsFile.isEmpty())
        arms.load(armsFile); // an unreadable picture leaves the arms box empty, like a missing one
    m_printer.setTitle(QStringLiteral("Tolv ") + m_dm.AnnoArchivio);
    // The scale is computed after the picture lookup and before the first X or Y, so the cover
    // follows the current printer even if setUpPrinter never ran.
    CalcolaPrnParametro();
    m_printer.setPenWidth(1);
    // Two nested rounded frames: the outer one from (450, 200) to (6600, 4560), the inner one 50
    // units in on each side with smaller corners.
    m_printer.roundRect(X(450), Y(200), X(6600), Y(4560), X(200), Y(200));
    m_printer.roundRect(X(500), Y(250), X(6550), Y(4510), X(120), Y(120));
    // The midpoint of 500..6160 in device pixels, where the arms' left edge goes; at scale 100 it
    // is (6160 - 500) / 2 + 500 = 3330.
    const int left = (X(6160) - X(500)) / 2 + X(500);
    m_printer.stretchDraw(left, Y(400), left + X(500), Y(400 + 650), arms);

    requireOpen("QrEnte", m_dm.QrEnte.isOpen());
    // Moves QrEnte onto the open body's row so that bodyDisplayName reads that row.
    m_dm.QrEnte.locate(u"Id_Ente", m_dm.IdEnte(), true);
    const QString name = bodyDisplayName();

    m_printer.setFontName(kSerif);
    m_printer.setFontSize(20);
    // Cover texts are centred over 500..6660: x0 500, width 6160.
    textCentred(500, 6160, 1050, name);
    m_printer.setFontSize(30);
    textCentred(500, 6160, 2100, QStringLiteral("Programma triennale delle opere pubbliche"));
    m_printer.setFontName(kSans);
    m_printer.setFontSize(10);
    textCentred(500, 6160, 2500, QStringLiteral("anno ") + m_dm.AnnoArchivio);
    m_printer.setFontSize(10);
    textCentred(500, 6160, 4300, trienniumLine());
}

void PageEngine::PrnCopertinaSettore() {
    m_printer.setTitle(QStringLiteral("Copertina ") + m_state.TitoloSezione);
    CalcolaPrnParametro();
    m_printer.setPenWidth(1);
    // The sector cover's frame covers 3580..6600 across, the right part of the landscape page.
    m_printer.roundRect(X(3580), Y(700), X(6600), Y(3300), X(200), Y(200));
    // White rectangles blank the frame's sides between the bands.
    m_printer.setPenStyle(Qt::SolidLine);
    m_printer.setPenColor(Qt::white);
    // Each white box spans 3500..6700, wider than the frame; rows 1201..1299 leave the black lines
    // drawn at 1200 and 1300 untouched.
    box(3500, 1201, 6700, 1299);
    box(3500, 2701, 6700, 2799);
    // The pen goes back to black for the band lines, and anything drawn afterwards keeps that pen.
    m_printer.setPenStyle(Qt::SolidLine);
    m_printer.setPenColor(Qt::black);
    // Two bands, 1200..1300 and 2700..2800, each closed by two lines that cross the blanked sides.
    for (int y : {1200, 1300, 2700, 2800})
        line(3580, y, 6600, y);

    requireOpen("QrEnte", m_dm.QrEnte.isOpen());
    m_dm.QrEnte.locate(u"Id_Ente", m_dm.IdEnte(), true);
    m_printer.setFontName(kSans);
    m_printer.setFontSize(12);
    // Width 3080 = 6600 - 3580, so these texts centre inside the frame.
    textCentred(3580, 3080, 900, bodyDisplayName());
    m_printer.setFontSize(14);
    textCentred(3580, 3080, 1900, m_state.TitoloSezione);
    m_printer.setFontSize(10);
    textCentred(3580, 3080, 3000, trienniumLine());
    // The sector cover counts as a printed page; PrnCopertina leaves the counter alone.
    ++m_state.ContaPagine;
}

// --- jobs --------------------------------------------------------------------------------------------

void PageEngine::beginJob(QPageLayout::Orientation orientation) {
    m_printer.setOrientation(orientation);
    // A refused start becomes a PrintFailure carrying the printer's message, which run catches.
    if (!m_printer.beginDoc())
        throw PrintFailure(m_printer.lastError());
}

void PageEngine::newPage() {
    if (!m_printer.newPage())
        throw PrintFailure(m_printer.lastError());
}

void PageEngine::endJob() {
    // Only a false endDoc that carries a message throws; a false one with an empty message returns
    // like a success.
    if (!m_printer.endDoc() && !m_printer.lastError().isEmpty())
        throw PrintFailure(m_printer.lastError());
}

bool PageEngine::run(const std::function<void()>& printout) {
    // Other exception types are not caught here and leave this function.
    try {
        printout();
        return true;
    } catch (const PrintFailure& failure) {
        // Aborts the job first, then shows the reason.
        m_printer.abortDoc();
        m_prompts.error(failure.reason());
        return false;
    }
}

// --- menu entries ------------------------------------------------------------------------------------

bool PageEngine::printProgrammeCover() {
    return run([this] {
        beginJob(QPageLayout::Landscape);
        PrnCopertina();
        endJob();
    });
}

bool PageEngine::printSectorCover(const shared::SectorNode* selected) {
    // A null pointer, a sector report node or a category node gets the hint and false, and no job
    // begins.
    if (!selected || selected->kind != shared::SectorNode::Kind::Sector) {
        m_prompts.message(platform::Prompts::Icon::None, QStringLiteral("Messaggio"),
                          QStringLiteral("Seleziona il settore desiderato"));
        return false;
    }
    return run([this, selected] {
        beginJob(QPageLayout::Landscape);
        // Set inside the job, after beginJob succeeded, so a refused printer leaves TitoloSezione
        // unchanged.
        m_state.TitoloSezione = selected->text;
        PrnCopertinaSettore();
        endJob();
    });
}

bool PageEngine::setUpPrinter() {
    // A false from the chooser returns without recomputing the scale.
    if (!platform::choosePrinter(m_printer.registry(), m_prompts))
        return false;
    CalcolaPrnParametro();
    return true;
}

} // namespace tolvproject
