#pragma once

#include "shared/printing/pageengine.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace shared {
class OpenYear;
}

namespace mappa {

struct ZonaAperta;

// A labelled map of the year's folder and the zone its name gives.
struct MappaEtichettata {
    QString file; // full path
    int idZona = 0;
    bool operator==(const MappaEtichettata&) const = default;
};

// The labelled maps a set prints: the files of `cartella` named "crt" + a zone id + ".jpg" (in any case),
// in the order of their names as text, so the map of zone 10 comes before that of zone 2. Other files
// are not maps of a zone and are left out.
QList<MappaEtichettata> mappeEtichettate(const QString& cartella);

// The printed size of a picture on a page, both in pixels, worked out in single precision and truncated:
// a picture smaller than the page both ways is enlarged to the page's width when it is at least as wide
// as high, to its height otherwise; then one wider than the page is brought to its width, and then one
// higher than the page to its height, keeping its proportions.
QSize adattaImmagine(QSize immagine, QSize pagina);

// The printouts of the cartography program: one zone's labelled map on the printer of the user's choice,
// and the set of the year's labelled maps with a cover and the legend of the works, on the PDF printer.
// Both read their rows through queries of their own: the viewer's list and zone stay as they are. The
// body is always named with " di ".
class StampaCartografia : public shared::printing::PageEngine {
public:
    StampaCartografia(platform::Printer& printer, shared::OpenYear& year, platform::Prompts& prompts);

    // The print dialog, then the labelled map of `zona` fitted to the page under the body's name and the
    // zone's. False when the dialog was cancelled or nothing was printed (the reason was shown).
    bool PrintImage(const ZonaAperta& zona);
    // The set as a PDF file: cover, each readable labelled map whose zone still exists, the legend's cover
    // and the legend. Without labelled maps or zones: "Attenzione ! \n\rNon hai compilato la
    // cartografia". Maps of zones no longer there and maps that cannot be read are left out and named,
    // with the reason, in a note after the set.
    bool PrnCartografia();

    // The cover of the set, on the current page.
    void PrnCopertina();

    // What the set printed last: the zones of its maps in order, and the maps left out ("crt<id>.jpg: "
    // and the reason).
    const QList<int>& zoneStampate() const { return m_zoneStampate; }
    const QStringList& mappeEscluse() const { return m_escluse; }

protected:
    void prepare() override;

private:
    // "  " + the body + "   " in 12 pt Times New Roman at (350, 200), over a map just drawn.
    void nomeEnteSullaMappa();

    shared::OpenYear& m_year;
    QList<int> m_zoneStampate;
    QStringList m_escluse;
};

} // namespace mappa
