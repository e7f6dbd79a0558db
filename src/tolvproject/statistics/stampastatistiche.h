#pragma once

#include "shared/printing/pageengine.h"
#include "tolvproject/statistics/statistichelogica.h"

#include <QRectF>
#include <functional>

class QPainter;

namespace shared {
class OpenYear;
}

namespace tolvproject {

// The printouts of a statistics window, each window with an engine (and a scale) of its own: its cover,
// a page with one picture (a chart, the window), and the PDF of the charts.
class StampaStatistiche : public shared::printing::PageEngine {
public:
    // Device pixels left blank on every side of a page that holds a picture.
    static constexpr int Margine = 200;

    StampaStatistiche(platform::Printer& printer, shared::OpenYear& year, platform::Prompts& prompts,
                      statistiche::Lista lista);

    // The cover's title line.
    QString TitoloCopertina;

    // The statistics cover on the current page of the job in progress: frames, coat of arms, the body
    // (always with " di "), the programme, the year, TitoloCopertina and the list's last line.
    void PrnCopertina();

    // One landscape page, a job titled `titolo`, with a picture that `disegna` paints into the page less
    // the margin; the printer's orientation is what it was afterwards.
    using Disegno = std::function<void(QPainter&, const QRectF&)>;
    [[nodiscard]] bool stampaPagina(const QString& titolo, const Disegno& disegna);

    // The PDF of the statistics through the PDF printer: the cover titled "STATISTICHE", then for each of
    // pages 1 to 5 a page with its chart, written by `scrivi` to its file of BackUp/statistiche (the folder
    // is made when missing), checked to read back as a picture, and drawn by `disegna` over the page less
    // the margin, so that its texts stay text. A chart that cannot be written or read back stops the
    // job, which is dropped, with the reason shown; the default printer comes back in any case.
    using ScritturaGrafico =
        std::function<bool(statistiche::Pagina pagina, const QString& file, QString* error)>;
    using DisegnoGrafico = std::function<void(statistiche::Pagina pagina, QPainter&, const QRectF&)>;
    [[nodiscard]] bool stampaPdf(const ScritturaGrafico& scrivi, const DisegnoGrafico& disegna);

protected:
    void prepare() override;

private:
    // The page of the job in progress less the margin, in device pixels.
    QRectF areaDisegno() const;

    shared::OpenYear& m_year;
    const statistiche::Configurazione& m_config;
};

} // namespace tolvproject
