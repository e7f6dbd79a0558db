#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;

namespace shared {
class QueryGrid;
}

namespace mappa {

class MappaApp;
struct ZonaAperta;

// The zone chooser: the body's zones (QrZone). In its opening form "Apri File " opens the selected zone's
// map in the viewer; in its saving form "Salva   " saves the view of the page of new maps as the selected
// zone's map. Either way the chooser stays open, so several zones can be opened, or given the same view,
// in turn.
class TFrmCarte : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCarte(MappaApp& app);
    ~TFrmCarte() override;

    // Shows the chooser modally in its opening form.
    int mostraApertura();
    // Shows the chooser modally in its saving form.
    int mostraSalvataggio();
    // Whether it is shown in its opening form.
    bool inApertura() const { return isVisible() && !m_salvataggio; }

    // The zone of the grid's current row; none when the list is empty.
    std::optional<ZonaAperta> zonaSelezionata() const;
    // Opens the selected zone's map, Carte/mp<ID_Zona>.jpg; a missing file is told and nothing changes.
    bool ApriFileClick();
    // Saves the view of the page of new maps as the selected zone's map.
    bool SalvaClick();
    // Sets the viewer's caption and closes the chooser.
    void ChiudiClick();

    QLabel* LblCarte = nullptr;
    shared::QueryGrid* DBGrid1 = nullptr;
    QPushButton* BtnApriFile = nullptr;
    QPushButton* BtnSalva = nullptr;
    QPushButton* BtnChiudi = nullptr;

private:
    MappaApp& m_app;
    bool m_salvataggio = false;
};

// The message for a zone map that is not there (five lines, each pair parted by LF CR).
QString messaggioMappaMancante(const QString& cartellaCarte, int idZona);

} // namespace mappa
