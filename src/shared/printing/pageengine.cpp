/*
 * Converts layout positions into device pixels through the scale last computed from the printer's
 * resolution, and draws text, boxes, lines, footers and covers through the platform printer.
 * Placement in layout units goes through X and Y, so CalcolaPrnParametro must have run on the
 * current printer first; coverFrame, PrnCopertinaSettore and setUpPrinter run it themselves. Jobs
 * are begun, ended and dropped here, with refusals turned into PrintFailure. The jobBegun and
 * jobEnded hooks fire only for a job this engine began. run wraps a printout so that any failure
 * drops the job and shows its reason.
 */
#include "shared/printing/pageengine.h"

#include "platform/printer.h"
#include "platform/printerchooser.h"
#include "platform/prompts.h"
#include "shared/stemma.h"

#include <QImage>

namespace shared::printing {

namespace {
const QString kSans = QStringLiteral("Arial");
const QString kSerif = QStringLiteral("Times New Roman");
} // namespace

// Both are held by reference, so the printer and the prompts must outlive the engine.
PageEngine::PageEngine(platform::Printer& printer, platform::Prompts& prompts)
    : m_printer(printer), m_prompts(prompts) {}

// --- layout unit -------------------------------------------------------------------------------------

void PageEngine::CalcolaPrnParametro() {
    // The device's pixels per inch, kept to their low 16 bits as an unsigned number, div 6.
    m_scalaX = int(quint16(m_printer.pixelsPerInchX())) / 6;
    // At 600 pixels per inch the scale is 100 and Y(n) equals n; at 300 it is 50, so Y(1100) gives
    // 550.
    m_scalaY = int(quint16(m_printer.pixelsPerInchY())) / 6;
}

// --- text --------------------------------------------------------------------------------------------

int PageEngine::textWidth(const QString& text) const {
    return m_printer.textWidth(text);
}

int PageEngine::textHeight(const QString& text) const {
    return m_printer.textHeight(text);
}

// No scaling here: px and py are already device pixels.
void PageEngine::textOut(int px, int py, const QString& text) const {
    m_printer.textOut(px, py, text);
}

void PageEngine::textAt(int x, int y, const QString& text) const {
    m_printer.textOut(X(x), Y(y), text);
}

void PageEngine::textCentred(int x0, int w, int y, const QString& text) const {
    // Integer division truncates toward zero, so a text wider than w starts left of x0.
    m_printer.textOut(X(x0) + (X(w) - textWidth(text)) / 2, Y(y), text);
}

void PageEngine::textRight(int xr, int y, const QString& text) const {
    m_printer.textOut(X(xr) - textWidth(text), Y(y), text);
}

QStringList PageEngine::wrapLines(const QString& text, int width) const {
    QStringList lines;
    if (text.isEmpty())
        return lines;
    // The width is compared in device pixels, the unit textWidth measures in.
    const int room = X(width);
    auto fits = [&](const QString& s) { return textWidth(s) <= room; };
    for (const QString& paragraph :
         QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n')) {
        QString line;
        // Runs of blanks collapse, so the words are rejoined with single spaces.
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            // The line built so far is closed, and the word that did not fit starts the next one.
            if (!line.isEmpty())
                lines.append(line);
            // A word wider than the whole line goes in pieces.
            line = word;
            while (!fits(line) && line.size() > 1) {
                qsizetype cut = line.size() - 1;
                // The cut shrinks from one character short of the whole word, but never below 1,
                // so each piece holds at least one character even when that character is wider
                // than the room.
                while (cut > 1 && !fits(line.left(cut)))
                    --cut;
                lines.append(line.left(cut));
                line = line.mid(cut);
            }
        }
        // A paragraph's last line is kept even when empty, so a blank line in the text prints as a
        // blank line.
        lines.append(line);
    }
    // Only trailing empties go: "a\n\nb" gives "a", "", "b", while "a\n" gives just "a".
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// --- shapes ------------------------------------------------------------------------------------------

void PageEngine::box(int x1, int y1, int x2, int y2) const {
    m_printer.rectangle(X(x1), Y(y1), X(x2), Y(y2));
}

void PageEngine::line(int x1, int y1, int x2, int y2) const {
    m_printer.line(X(x1), Y(y1), X(x2), Y(y2));
}

void PageEngine::headBox() const {
    box(500, 246, 6640, 700);
}

// --- footer ------------------------------------------------------------------------------------------

QString PageEngine::footerText() const {
    // The end year comes from the year's digits; a year that does not parse reads as 0, so the end
    // prints as 2.
    return m_heading.bodyName + QStringLiteral(" - Programma triennale delle opere pubbliche - anno ") +
           m_heading.year + QStringLiteral(" - ") + QString::number(m_heading.yearNumber() + 2);
}

void PageEngine::footer() const {
    m_printer.setFontSize(9);
    textAt(500, 4600, footerText());
}

void PageEngine::pageLabel(int number) const {
    m_printer.setFontSize(9);
    textRight(6640, 4600, QStringLiteral("pagina ") + QString::number(number));
}

QString PageEngine::trienniumLine() const {
    return QStringLiteral("Triennio di riferimento ") + m_heading.year + QStringLiteral(" - ") +
           QString::number(m_heading.yearNumber() + 2);
}

// --- covers ------------------------------------------------------------------------------------------

void PageEngine::coverFrame(int armsHeight) {
    // The scale is recomputed first, because a cover may be the first thing drawn on a new job.
    CalcolaPrnParametro();
    m_printer.setPenWidth(1);
    m_printer.roundRect(X(450), Y(200), X(6600), Y(4560), X(200), Y(200));
    // The inner frame sits 50 units inside the outer one, with a smaller corner radius.
    m_printer.roundRect(X(500), Y(250), X(6550), Y(4510), X(120), Y(120));
    coatOfArms(armsHeight);
}

void PageEngine::coatOfArms(int armsHeight) {
    QImage arms;
    // A picture that cannot be read, or not whole, leaves the arms box empty, like a missing one.
    if (!m_heading.coatOfArmsFile.isEmpty())
        if (const auto letta = leggiImmagine(m_heading.coatOfArmsFile); letta.ok())
            arms = letta.valore();
    // At scale 100 this is (6160 - 500) / 2 + 500 = 3330, the left edge named in the header.
    const int left = (X(6160) - X(500)) / 2 + X(500);
    m_printer.stretchDraw(left, Y(400), left + X(500), Y(400 + armsHeight), arms);
}

void PageEngine::coverHeading(int titleY, int yearY) {
    m_printer.setFontName(kSerif);
    m_printer.setFontSize(20);
    textCentred(500, 6160, 1050, m_heading.bodyName);
    m_printer.setFontSize(30);
    textCentred(500, 6160, titleY, QStringLiteral("Programma triennale delle opere pubbliche"));
    m_printer.setFontName(kSans);
    m_printer.setFontSize(10);
    textCentred(500, 6160, yearY, QStringLiteral("anno ") + m_heading.year);
}

QString PageEngine::coverJobTitle() const {
    return QStringLiteral("Tolv ") + m_heading.year;
}

QString PageEngine::sectorCoverJobTitle(const QString& titoloSezione) {
    return QStringLiteral("Copertina ") + titoloSezione;
}

void PageEngine::PrnCopertina() {
    coverFrame(650);
    coverHeading(2100, 2500);
    m_printer.setFontSize(10);
    textCentred(500, 6160, 4300, trienniumLine());
}

void PageEngine::titledCover(int armsHeight, const QString& title, const QString& lastLine) {
    coverFrame(armsHeight);
    coverHeading(2000, 2400);
    m_printer.setFontName(kSerif);
    // The printer keeps its font state between calls, so styles left over from earlier drawing are
    // cleared before the title.
    m_printer.setFontBold(false);
    m_printer.setFontItalic(false);
    m_printer.setFontUnderline(false);
    m_printer.setFontSize(15);
    textCentred(500, 6160, 2900, title);
    m_printer.setFontSize(10);
    textCentred(500, 6160, 4300, lastLine);
}

void PageEngine::PrnCopertinaSettore(const QString& titoloSezione) {
    CalcolaPrnParametro();
    m_printer.setPenWidth(1);
    m_printer.roundRect(X(3580), Y(700), X(6600), Y(3300), X(200), Y(200));
    // White rectangles blank the frame's sides between the bands.
    m_printer.setPenStyle(Qt::SolidLine);
    m_printer.setPenColor(Qt::white);
    box(3500, 1201, 6700, 1299);
    box(3500, 2701, 6700, 2799);
    // The pen goes back to black before the band lines, which are drawn after the white boxes so
    // that those boxes do not cover them.
    m_printer.setPenStyle(Qt::SolidLine);
    m_printer.setPenColor(Qt::black);
    for (int y : {1200, 1300, 2700, 2800})
        line(3580, y, 6600, y);

    m_printer.setFontName(kSans);
    m_printer.setFontSize(12);
    textCentred(3580, 3080, 900, m_heading.bodyName);
    m_printer.setFontSize(14);
    textCentred(3580, 3080, 1900, titoloSezione);
    m_printer.setFontSize(10);
    textCentred(3580, 3080, 3000, trienniumLine());
}

// --- jobs --------------------------------------------------------------------------------------------

void PageEngine::beginJob(QPageLayout::Orientation orientation, const QString& title) {
    m_printer.setOrientation(orientation);
    // A false return carries its reason in lastError.
    if (!m_printer.beginDoc(title))
        throw PrintFailure(m_printer.lastError());
    // The flag is set before the hook, so if jobBegun throws, the dropJob in run still reports
    // jobEnded(false).
    m_ownJob = true;
    jobBegun();
}

bool PageEngine::askDestination() {
    if (m_printer.chooseDestination())
        return true;
    // Without an error text the user cancelled, which is not a failure.
    if (!m_printer.lastError().isEmpty())
        throw PrintFailure(m_printer.lastError());
    return false;
}

void PageEngine::newPage() {
    if (!m_printer.newPage())
        throw PrintFailure(m_printer.lastError());
}

void PageEngine::paint(const std::function<void(QPainter&)>& draw) {
    if (!m_printer.paint(draw))
        throw PrintFailure(m_printer.lastError());
}

bool PageEngine::endJob() {
    const bool delivered = m_printer.endDoc();
    // The error is read before the hook runs, and the hook hears the outcome before any throw, on
    // both paths.
    const QString error = m_printer.lastError();
    endOwnJob(delivered);
    if (delivered)
        return true;
    if (!error.isEmpty())
        throw PrintFailure(error);
    return false;
}

void PageEngine::dropJob() {
    m_printer.abortDoc();
    endOwnJob(false);
}

void PageEngine::endOwnJob(bool delivered) {
    // Jobs this engine did not begin are not reported to the hooks.
    if (!m_ownJob)
        return;
    // Clearing the flag before the hook means a jobEnded(true) that throws, followed by the
    // dropJob in run, does not report the job a second time.
    m_ownJob = false;
    jobEnded(delivered);
}

bool PageEngine::run(const std::function<void()>& printout) {
    try {
        prepare();
        printout();
        return true;
    } catch (const PrintFailure& failure) {
        dropJob();
        m_prompts.error(failure.reason());
        return false;
    } catch (const std::exception& failure) {
        // A defect met while printing (a field the query lacks): the job goes, the program stays.
        dropJob();
        // Any other standard exception shows its what() text, read as UTF-8.
        m_prompts.error(QString::fromUtf8(failure.what()));
        return false;
    }
}

bool PageEngine::setUpPrinter() {
    if (!platform::choosePrinter(m_printer, m_prompts))
        return false;
    CalcolaPrnParametro();
    return true;
}

} // namespace shared::printing
