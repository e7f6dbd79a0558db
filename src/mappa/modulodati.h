#pragma once

#include "data/query.h"
#include "shared/modulodatianno.h"

#include <QObject>
#include <QString>
#include <optional>

namespace platform {
class Prompts;
}
namespace shared {
class OpenYear;
}

namespace mappa {

// The data module of the cartography program: the body's row, its zones and the works of the map
// opened, over the tables of the open programme year.
class TFrmModuloDati : public shared::ModuloDatiAnno {
    Q_OBJECT
public:
    TFrmModuloDati(shared::OpenYear& year, platform::Prompts& prompts, QObject* parent = nullptr);

    // The body's row (located by Id_Ente without regard to case, else the first row), the body's works
    // for the label editor and the body's zones. QrProgetti stays closed until a map is opened.
    [[nodiscard]] bool Apre_DataBase() override;

    // The works of one zone (linked by its name, Progetti.Zona) or, without a zone, of the whole body:
    // QrProgetti read again with its text rebuilt and the zone as a bound value. Works that cannot be read
    // (another program holds the year) leave the list as it was; the reason is shown.
    [[nodiscard]] bool apriProgetti(const std::optional<QString>& zona);
    [[nodiscard]] bool apriLblProgetti(const std::optional<QString>& zona);
    // Both lists on another zone, or neither: when the label editor's list cannot be read after the
    // viewer's, the viewer's goes back to what it listed (closed when that cannot be read either).
    [[nodiscard]] bool apriZona(const QString& zona);
    static QString sqlProgetti(bool conZona);
    static QString sqlLblProgetti(bool conZona);

    data::Query QrEnte{QStringLiteral("QrEnte"), data::Query::Mode::Live};
    data::Query QrZone{QStringLiteral("QrZone"), data::Query::Mode::Cached};
    // Settori, SubSettori and Progetti joined: the sector's name is Denominazione, the sub-sector's
    // Denominazione_1, the work's Denominazione_2.
    data::Query QrProgetti{QStringLiteral("QrProgetti"), data::Query::Mode::Cached};
    // The label editor's works: the only writer of GeoX and GeoY.
    data::Query QrLblProgetti{QStringLiteral("QrLblProgetti"), data::Query::Mode::Cached};

private:
    [[nodiscard]] bool riapri(data::Query& query, const QString& sql, const std::optional<QString>& zona);
};

// The design level as this program names it: 1 to 4, nothing for any other value.
QString livelloProgetto(int codice);

} // namespace mappa
