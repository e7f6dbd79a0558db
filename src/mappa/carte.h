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
// map in the viewer and the chooser stays open, so several zones can be opened in turn.
class TFrmCarte : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCarte(MappaApp& app);
    ~TFrmCarte() override;

    // Shows the chooser modally in its opening form.
    int mostraApertura();

    // The zone of the grid's current row; none when the list is empty.
    std::optional<ZonaAperta> zonaSelezionata() const;
    // Opens the selected zone's map, Carte/mp<ID_Zona>.jpg; a missing file is told and nothing changes.
    bool ApriFileClick();
    // Sets the viewer's caption and closes the chooser.
    void ChiudiClick();

    QLabel* LblCarte = nullptr;
    shared::QueryGrid* DBGrid1 = nullptr;
    QPushButton* BtnApriFile = nullptr;
    QPushButton* BtnChiudi = nullptr;

private:
    MappaApp& m_app;
};

// The message for a zone map that is not there (five lines, each pair parted by LF CR).
QString messaggioMappaMancante(const QString& cartellaCarte, int idZona);

} // namespace mappa
