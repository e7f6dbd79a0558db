/*
 * Prints the statistics charts and saves them to files. The window's menu entries pick the chart
 * size and hand drawing or writing closures to `StampaStatistiche`, which turns them into print
 * jobs. A single page holds one chart or a grab of the window. The PDF has a cover, then one
 * landscape page per printed chart; each chart is first written as an SVG file in the year's
 * statistics folder and read back before it is drawn. The print engine is made on first use and
 * kept.
 */
#include "tolvproject/statistics/stampastatistiche.h"

#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "shared/openyear.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/reports/stampe.h"
#include "tolvproject/statistics/statistiche.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

namespace tolvproject {

using statistiche::Pagina;

namespace {

// A picture of `dimensione` as large as it goes in `area`, centred, its proportions kept.
QRectF adattato(const QSizeF& dimensione, const QRectF& area) {
    // `KeepAspectRatio` makes the rectangle as large as `area` allows without stretching. For
    // example, 880×600 in a 1000×500 area becomes about 733×500, which `moveCenter` then centres.
    QRectF r(QPointF(0, 0), dimensione.scaled(area.size(), Qt::KeepAspectRatio));
    r.moveCenter(area.center());
    return r;
}
} // namespace

StampaStatistiche::StampaStatistiche(platform::Printer& printer, shared::OpenYear& year,
                                     platform::Prompts& prompts, statistiche::Lista lista)
    : PageEngine(printer, prompts), m_year(year), m_config(statistiche::Configurazione::di(lista)) {}

void StampaStatistiche::prepare() {
    setHeading(intestazioneAnno(m_year, NomeEnte::SempreDi));
}

void StampaStatistiche::PrnCopertina() {
    titledCover(700, TitoloCopertina, m_config.ultimaRigaCopertina(heading().yearNumber()));
}

// The page less `Margine` on all four sides, in the printer's page units.
QRectF StampaStatistiche::areaDisegno() const {
    const QSize pagina = printer().pageSize();
    return QRectF(Margine, Margine, pagina.width() - 2 * Margine, pagina.height() - 2 * Margine);
}

bool StampaStatistiche::stampaPagina(const QString& titolo, const Disegno& disegna) {
    platform::Printer& p = printer();
    // `beginJob` switches the printer to landscape, so the orientation it had before is put back
    // once `run` returns.
    const QPageLayout::Orientation prima = p.orientation();
    const bool fatto = run([&] {
        beginJob(QPageLayout::Landscape, titolo);
        const QRectF area = areaDisegno();
        paint([&](QPainter& painter) { disegna(painter, area); });
        (void)endJob(); // a job cancelled at the PDF printer's save dialog ends quietly
    });
    p.setOrientation(prima);
    return fatto;
}

bool StampaStatistiche::stampaPdf(const ScritturaGrafico& scrivi, const DisegnoGrafico& disegna) {
    // Held for the whole job, so that every page goes to the PDF printer.
    platform::PdfPrinterSwitch pdf(printer().registry());
    return run([&] {
        // Set before `PrnCopertina`, which prints it on the cover.
        TitoloCopertina = QStringLiteral("STATISTICHE");
        beginJob(QPageLayout::Landscape, m_config.titoloPdf(m_year.idEnte(), m_year.year()));
        PrnCopertina();
        const QString cartella = m_year.paths().statisticsDir();
        if (!QDir().mkpath(cartella))
            throw PrintFailure(QStringLiteral("Impossibile creare la cartella %1").arg(cartella));
        // Only the first `PagineStampate` pages of the list are exported.
        const QList<Pagina> pagine = statistiche::pagine().mid(0, statistiche::PagineStampate);
        for (Pagina pagina : pagine) {
            newPage();
            const QString file = m_year.paths().statisticsChart(statistiche::nomeFileGrafico(pagina));
            QString errore;
            // If a chart file cannot be written, the job stops with the writer's own reason as the
            // failure.
            if (!scrivi(pagina, file, &errore))
                throw PrintFailure(errore);
            // The file is parsed again as SVG, so a file written but unreadable also stops the
            // job.
            if (!QSvgRenderer(file).isValid())
                throw PrintFailure(QStringLiteral("Il grafico %1 non si può rileggere").arg(file));
            // The chart itself, not its file: a picture read back would draw its texts as outlines.
            const QRectF area = areaDisegno();
            paint([&](QPainter& painter) { disegna(pagina, painter, area); });
        }
        (void)endJob(); // a job cancelled at the PDF printer's save dialog ends quietly
    });
}

// --- the window's entries ------------------------------------------------------------------------------

QSizeF TFrmStatistiche::dimensioneGrafici() const {
    // Pages never shown have not been laid out: all take the size of the page on the screen, or a
    // window's usual one before it is first shown.
    const GraficoStatistiche* g = grafico(paginaCorrente());
    // A hidden or tiny view (100 pixels or less on a side) has no useful size, so every chart
    // falls back to 880×600.
    if (g->isVisible() && g->width() > 100 && g->height() > 100)
        return g->size();
    return QSizeF(880, 600);
}

bool TFrmStatistiche::MnuStampaGraficoClick() {
    // Declining the question prints nothing and returns false.
    if (!m_app.prompts().question(QStringLiteral("Messaggio"), QStringLiteral("Vuoi stampare il grafico ?")))
        return false;
    GraficoStatistiche* g = grafico(paginaCorrente());
    const QSizeF dimensione = dimensioneGrafici();
    // The chart's own title names the job.
    return stampa().stampaPagina(statistiche::titoloGrafico(g->pagina()),
                                 [&](QPainter& painter, const QRectF& area) {
                                     // Laid out at the on-screen size, then fitted into the page
                                     // area without distortion.
                                     g->disegna(painter, area, dimensione, Qt::KeepAspectRatio);
                                 });
}

bool TFrmStatistiche::MnuStampaSchermoClick() {
    // The window is grabbed before the job starts, so the picture shows it as the user saw it.
    const QImage schermo = grab().toImage();
    // The window's header names the job: what the page shows.
    return stampa().stampaPagina(LblHeader->text(), [&](QPainter& painter, const QRectF& area) {
        painter.drawImage(adattato(schermo.size(), area), schermo);
    });
}

bool TFrmStatistiche::MnuPdfClick() {
    const QSizeF dimensione = dimensioneGrafici();
    return stampa().stampaPdf(
        [&](Pagina pagina, const QString& file, QString* error) {
            // Every page uses the current page's size for both the file and the drawing, so all
            // charts in the PDF share one layout size.
            return grafico(pagina)->salvaSvg(file, dimensione, error);
        },
        [&](Pagina pagina, QPainter& painter, const QRectF& area) {
            grafico(pagina)->disegna(painter, area, dimensione);
        });
}

namespace {
// The file chosen in a save dialog, with the extension added when it has none; nothing when cancelled.
std::optional<QString> fileDaSalvare(platform::Prompts& prompts, const QString& proposto,
                                     const QString& filtro, const QString& estensione) {
    std::optional<QString> file =
        prompts.saveFileName(QStringLiteral("Salva con nome"), proposto + u'.' + estensione, filtro);
    // A name with no extension gets the filter's own, so "grafico" becomes "grafico.bmp".
    // "grafico.png" is left alone, and a bitmap save then takes its format from that suffix.
    if (file && !file->isEmpty() && QFileInfo(*file).suffix().isEmpty())
        *file += u'.' + estensione;
    // An empty name counts as a cancel.
    if (file && file->isEmpty())
        return std::nullopt;
    return file;
}
} // namespace

bool TFrmStatistiche::salvaGrafico(const QString& filtro, const QString& estensione, Salvataggio salva) {
    GraficoStatistiche* g = grafico(paginaCorrente());
    const auto file =
        fileDaSalvare(m_app.prompts(), statistiche::nomeFileGrafico(g->pagina()), filtro, estensione);
    if (!file)
        return false;
    QString errore;
    // `salva` is a member pointer, either `salvaBitmap` or `salvaSvg`, called on the current
    // page's chart.
    if ((g->*salva)(*file, dimensioneGrafici(), &errore))
        return true;
    m_app.prompts().error(errore);
    return false;
}

bool TFrmStatistiche::MnuSalvaBitmapClick() {
    return salvaGrafico(QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("bmp"),
                        &GraficoStatistiche::salvaBitmap);
}

bool TFrmStatistiche::MnuSalvaMetafileClick() {
    return salvaGrafico(QStringLiteral("Metafile (*.svg)"), QStringLiteral("svg"),
                        &GraficoStatistiche::salvaSvg);
}

StampaStatistiche& TFrmStatistiche::stampa() {
    if (!m_stampa)
        m_stampa = std::make_unique<StampaStatistiche>(m_app.printer(), m_app.annoAperto(), m_app.prompts(),
                                                       m_config.lista);
    return *m_stampa;
}

} // namespace tolvproject
