#pragma once

#include <QImage>
#include <QMainWindow>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;

namespace platform {
class PictureView;
}

namespace mappa {

class MappaApp;
struct ZonaAperta;

// The page where zone maps are made: a picture file shown in a viewer where the user scrolls and zooms
// it, and saves what the viewer shows as the map of a zone chosen in the zone chooser.
class TFrmWbMappe : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmWbMappe(MappaApp& app);
    ~TFrmWbMappe() override;

    // The part of the viewer left out of a saved map at the right and at the bottom, where its scroll
    // bars stand.
    static constexpr int MargineCattura = 16;
    // The size of the map saved from a viewer of `viewer` pixels.
    static QSize dimensioneCattura(QSize viewer);

    // Shows a picture file on the page, and the page (the viewer's "Nuove mappe territorio comunale
    // (JPG)"). A file that is not a picture is told and nothing changes.
    [[nodiscard]] bool mostra(const QString& file);
    // "   Nuova mappa  (JPG) ": another picture file in the viewer.
    bool NuovaMappaClick();
    // "Salva  Mappa  con nome    ": the zone chooser in its saving form. Only with a picture shown.
    void SalvaMappaClick();
    // "   Chiudi     ": the page goes, the map viewer comes forward.
    void ChiudiClick();

    // What a save writes: the view from its corner at the viewer's size less MargineCattura both ways.
    QImage cattura() const;
    // Saves the view as the zone's map, Carte/mp<ID_Zona>.jpg; an existing map is replaced only when the
    // user says so, warned when works are labelled on it. Told when done; a failure is shown.
    [[nodiscard]] bool salvaPerZona(const ZonaAperta& zona);

    platform::PictureView* WbMappa = nullptr;
    QPushButton* BtnNuovaMappa = nullptr;
    QPushButton* BtnSalvaMappa = nullptr;
    QPushButton* BtnChiudi = nullptr;
    QLabel* LblZoom = nullptr;

private:
    [[nodiscard]] bool carica(const QString& file);
    void aggiornaZoom(double zoom);
    // How many works of the zone have a label on its map.
    int etichetteDellaZona(const QString& zona) const;

    MappaApp& m_app;
};

// The question before a map is replaced: the plain question, and a warning when `etichette` works are
// labelled on the map that goes.
QString domandaSostituzione(int etichette);

} // namespace mappa
