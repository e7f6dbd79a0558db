#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QPainter;

namespace platform {
class Printer;
class Prompts;
} // namespace platform

namespace shared::printing {

// A printout that cannot go on (the printer refused, a table write failed, a field is missing). Thrown by
// the engine and the reports; PageEngine::run drops the job and shows the reason in the standard error box.
// Nothing outside a printout throws it.
class PrintFailure : public std::runtime_error {
public:
    explicit PrintFailure(const QString& reason)
        : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// Who and which year the printed pages name, handed in by the program that prints.
struct Heading {
    QString bodyName;       // the body's display name as the pages print it
    QString year;           // the programme year, four digits
    QString coatOfArmsFile; // the body's picture; empty when there is none
    int yearNumber() const { return year.toInt(); }
};

// The page engine the three programs print through: the layout unit, text placement and measurement,
// boxes and lines, the landscape page's frame, footer and page label, the two covers, and jobs.
//
// Layout units are 1/600 inch: X(n) and Y(n) are the device pixels of the layout position n across and
// down, for the printer the engine last computed its scale on (CalcolaPrnParametro). Texts are placed by
// the top-left corner of their cell and measured in the font they are printed in, on the printing device.
class PageEngine {
public:
    PageEngine(platform::Printer& printer, platform::Prompts& prompts);
    virtual ~PageEngine() = default;
    PageEngine(const PageEngine&) = delete;
    PageEngine& operator=(const PageEngine&) = delete;

    platform::Printer& printer() const { return m_printer; }
    platform::Prompts& prompts() const { return m_prompts; }

    const Heading& heading() const { return m_heading; }
    void setHeading(Heading heading) { m_heading = std::move(heading); }

    // --- layout unit ---
    // Horizontal and vertical device pixels per 100 layout units (the printer's pixels per inch div 6).
    int ScalaX() const { return m_scalaX; }
    int ScalaY() const { return m_scalaY; }
    void CalcolaPrnParametro();
    // Each product truncated on its own, as the reports' arithmetic expects.
    int X(int n) const { return m_scalaX * n / 100; }
    int Y(int n) const { return m_scalaY * n / 100; }

    // --- text, in the canvas font ---
    int textWidth(const QString& text) const;
    int textHeight(const QString& text) const;
    // Device pixels.
    void textOut(int px, int py, const QString& text) const;
    // Layout units: top-left corner at (x, y).
    void textAt(int x, int y, const QString& text) const;
    // Centred over the width w from x0: X(x0) + (X(w) - width) div 2; a text wider than w starts left of x0.
    void textCentred(int x0, int w, int y, const QString& text) const;
    // Right edge at X(xr).
    void textRight(int xr, int y, const QString& text) const;

    // --- long texts broken into lines ---
    // Layout units of a width given in screen pixels (96 to the inch), as those boxes were sized.
    static int fromScreenPixels(int pixels) { return pixels * 600 / 96; }
    // The text in lines no wider than `width` layout units, measured in the canvas font on the printing
    // device: broken at blanks, inside a word only when the word alone is wider; the text's own line breaks
    // are kept. An empty text has no lines.
    QStringList wrapLines(const QString& text, int width) const;

    // --- shapes, layout units ---
    void box(int x1, int y1, int x2, int y2) const;
    void line(int x1, int y1, int x2, int y2) const;
    // The head box of the landscape page: (500, 246) to (6640, 700).
    void headBox() const;

    // --- the landscape page's footer ---
    // "<body> - Programma triennale delle opere pubbliche - anno <year> - <year + 2>"
    QString footerText() const;
    // The footer text in 9 pt at (500, 4600).
    void footer() const;
    // "pagina <number>" in 9 pt, right edge at 6640, at y 4600.
    void pageLabel(int number) const;
    // "Triennio di riferimento <year> - <year + 2>"
    QString trienniumLine() const;

    // --- covers (on the current page of the job in progress; neither begins a page) ---
    // The title of a job that prints the programme cover alone: "Tolv <year>".
    QString coverJobTitle() const;
    // The title of a job that prints a section cover alone: "Copertina <title>".
    static QString sectorCoverJobTitle(const QString& titoloSezione);
    // The programme cover: frames, the coat of arms, the body, the title, the year and the triennium.
    void PrnCopertina();
    // The frames of a full-page cover, (450, 200)-(6600, 4560) and (500, 250)-(6550, 4510), with the coat
    // of arms stretched 500 wide and armsHeight high from (3330, 400); computes the scale first.
    void coverFrame(int armsHeight);
    // The cover of a set of pages printed apart from the programme (statistics, maps): the frames with the
    // coat of arms armsHeight high, the body, "Programma triennale delle opere pubbliche", the year, the
    // set's title in 15 pt and its last line.
    void titledCover(int armsHeight, const QString& title, const QString& lastLine);
    // The coat of arms alone, stretched 500 wide and armsHeight high from (3330, 400); nothing without one.
    void coatOfArms(int armsHeight);
    // The cover of a section titled `titoloSezione`.
    void PrnCopertinaSettore(const QString& titoloSezione);

    // --- jobs ---
    // These throw PrintFailure when the printer refuses.
    // A job titled `title` (the name the PDF printer offers for the file); an empty title is refused.
    void beginJob(QPageLayout::Orientation orientation, const QString& title);
    // Asks at once where the job goes (the PDF printer's save dialog; other printers ask nothing), for a
    // job whose pages take long to draw: nothing is asked once they are drawn. False when the user
    // cancelled there; the job is then still running, for the caller to drop.
    [[nodiscard]] bool askDestination();
    void newPage();
    // Hands the job's painter to a drawing of another component (see platform::Printer::paint).
    void paint(const std::function<void(QPainter&)>& draw);
    // True when the job reached the printer; a job the user cancelled at the PDF printer's save dialog
    // ends quietly with false.
    [[nodiscard]] bool endJob();
    // Drops the job in progress: nothing reaches the printer.
    void dropJob();
    // Runs a printout: prepare() first, then the printout; a PrintFailure drops the job in progress and is
    // shown in the standard error box. True when the printout ran to its end.
    [[nodiscard]] bool run(const std::function<void()>& printout);

    // "Imposta stampante": the printer set-up; when confirmed, the chosen printer is the current one, its
    // paper and orientation those of the next jobs, and the scale is computed for it.
    bool setUpPrinter();

protected:
    // What a program does before each printout (read its heading); throws PrintFailure when it cannot.
    virtual void prepare() {}
    // Around each job the engine begins: jobBegun() once it has begun; jobEnded(true) once it has reached
    // the printer (for the PDF printer: the file written where the user said), jobEnded(false) when it
    // did not (dropped, failed, or cancelled at the save dialog). What a printout keeps only for pages
    // that were printed is kept or given back here. jobEnded(true) may throw PrintFailure.
    virtual void jobBegun() {}
    virtual void jobEnded(bool delivered) { (void)delivered; }

private:
    // The body in 20 pt Times New Roman, the programme's title in 30 pt and the year in 10 pt Arial,
    // centred on a full-page cover.
    void coverHeading(int titleY, int yearY);

    // The job this engine began, until jobEnded() has been told how it ended.
    void endOwnJob(bool delivered);

    platform::Printer& m_printer;
    platform::Prompts& m_prompts;
    bool m_ownJob = false;
    Heading m_heading;
    int m_scalaX = 0;
    int m_scalaY = 0;
};

} // namespace shared::printing
