#pragma once

#include "tolvproject/reports/reportstate.h"

#include <QPageLayout>
#include <QString>
#include <functional>
#include <stdexcept>

namespace platform {
class Printer;
class Prompts;
} // namespace platform

namespace shared {
struct SectorNode;
}

namespace tolvproject {

class TFrmModuloDati;

// A printout that cannot go on (the printer refused, a table write failed). Thrown by the engine and the
// reports; PageEngine::run drops the job and shows the reason in the standard error box.
class PrintFailure : public std::runtime_error {
public:
    explicit PrintFailure(const QString& reason)
        : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// The page engine of the printed programme: the layout unit, text placement, the landscape page's
// frames, footer and page label, the page counter and index marks, and the two covers. Every printed
// report of the main program draws through one.
//
// Layout units are 1/600 inch: X(n) and Y(n) are the device pixels of the layout position n across and
// down, for the printer the engine last computed its scale on (CalcolaPrnParametro). Texts are placed by
// the top-left corner of their cell and measured in the font they are printed in, on the printing device.
class PageEngine {
public:
    PageEngine(platform::Printer& printer, TFrmModuloDati& moduloDati, ReportState& state,
               platform::Prompts& prompts);

    platform::Printer& printer() const { return m_printer; }
    TFrmModuloDati& moduloDati() const { return m_dm; }
    ReportState& state() const { return m_state; }
    platform::Prompts& prompts() const { return m_prompts; }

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

    // --- shapes, layout units ---
    void box(int x1, int y1, int x2, int y2) const;
    void line(int x1, int y1, int x2, int y2) const;
    // The head box of the landscape page: (500, 246) to (6640, 700).
    void headBox() const;

    // --- the landscape page's footer ---
    // The Ente row's display name (": " for the body "410"), from the row QrEnte stands on.
    QString bodyDisplayName() const;
    int annoArchivio() const;
    // "<body> - Programma triennale delle opere pubbliche - anno <year> - <year + 2>"
    QString footerText() const;
    // The footer text in 9 pt at (500, 4600).
    void footer() const;
    // "pagina <number>" in 9 pt, right edge at 6640, at y 4600.
    void pageLabel(int number) const;

    // --- page counter and index marks ---
    // Writes ContaPagine + 1 into Indice of the SubSettori row IdSubSettoreCorrente, posted at once.
    // Without that row nothing is written and false is returned.
    bool SegnaIndice();
    // The starting page of a print begun from a menu: an input box titled "Numerazione pagine da
    // stampare" with `prompt` and "0"; a cancelled box counts as "0". The whole number read becomes
    // ContaPagine; any other answer shows the conversion error and gives false (nothing is to be printed).
    bool askPageNumbering(const QString& prompt);

    // --- covers (on the current page of the job in progress; neither begins a page) ---
    void PrnCopertina();
    // Adds 1 to ContaPagine.
    void PrnCopertinaSettore();

    // --- jobs ---
    // These throw PrintFailure when the printer refuses.
    void beginJob(QPageLayout::Orientation orientation);
    void newPage();
    // A job the user cancelled at the PDF printer's save dialog ends quietly.
    void endJob();
    // Runs a printout: a PrintFailure drops the job in progress and is shown in the standard error box.
    // True when the printout ran to its end.
    bool run(const std::function<void()>& printout);

    // --- entries of the workspace's "&Stampe" menu ---
    // "Stampa copertina del programma": one landscape page with the programme cover.
    bool printProgrammeCover();
    // "Stampa copertina settore" for the node selected in the workspace tree (nullptr: none). Only a
    // sector prints; anything else shows "Seleziona il settore desiderato".
    bool printSectorCover(const shared::SectorNode* selected);
    // "Imposta stampante": the printer chooser; when confirmed, the chosen printer is the current one
    // and the scale is computed for it.
    bool setUpPrinter();

private:
    void requireOpen(const char* what, bool open) const;
    QString coatOfArmsFile() const;
    QString trienniumLine() const;

    platform::Printer& m_printer;
    TFrmModuloDati& m_dm;
    ReportState& m_state;
    platform::Prompts& m_prompts;
    int m_scalaX = 0;
    int m_scalaY = 0;
};

} // namespace tolvproject
