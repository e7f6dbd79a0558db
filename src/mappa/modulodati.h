#pragma once

#include "data/query.h"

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
class TFrmModuloDati : public QObject {
    Q_OBJECT
public:
    TFrmModuloDati(shared::OpenYear& year, platform::Prompts& prompts, QObject* parent = nullptr);

    shared::OpenYear& annoAperto() const { return m_year; }
    QString IdEnte() const;

    QString AnnoArchivio;
    QString CartellaDati;     // program folder + "data/" + AnnoArchivio
    QString CartellaTesto;    // CartellaDati + "/Testo/"
    QString CartellaImmagini; // program folder + "Images/"

    // Opens the year named by AnnoArchivio: Chiude_Database, Setta_Directory, Apre_DataBase. A failure is
    // shown in the standard error box and the remaining steps do not run.
    bool Inizializza_Database();
    // Closes every query (databaseChiuso follows).
    void Chiude_Database();
    // The year's folders; the year named by AnnoArchivio is opened and every query points at it.
    void Setta_Directory();
    // The body's row (located by Id_Ente without regard to case, else the first row), the body's works
    // for the label editor and the body's zones. QrProgetti stays closed until a map is opened.
    bool Apre_DataBase();

    // The works of one zone (linked by its name, Progetti.Zona) or, without a zone, of the whole body:
    // QrProgetti closed, its text rebuilt with the zone as a bound value, and opened again.
    bool apriProgetti(const std::optional<QString>& zona);
    bool apriLblProgetti(const std::optional<QString>& zona);
    static QString sqlProgetti(bool conZona);
    static QString sqlLblProgetti(bool conZona);

    const QList<data::Query*>& queries() const { return m_queries; }

    data::Query QrEnte{QStringLiteral("QrEnte"), data::Query::Mode::Live};
    data::Query QrZone{QStringLiteral("QrZone"), data::Query::Mode::Cached};
    // Settori, SubSettori and Progetti joined: the sector's name is Denominazione, the sub-sector's
    // Denominazione_1, the work's Denominazione_2.
    data::Query QrProgetti{QStringLiteral("QrProgetti"), data::Query::Mode::Cached};
    // The label editor's works: the only writer of GeoX and GeoY.
    data::Query QrLblProgetti{QStringLiteral("QrLblProgetti"), data::Query::Mode::Cached};

Q_SIGNALS:
    // Every query has been closed: the windows let go of what they showed of the year.
    void databaseChiuso();

private:
    bool apri(data::Query& query, const QString& sql, const std::optional<QString>& zona);

    shared::OpenYear& m_year;
    platform::Prompts& m_prompts;
    QString m_openError;
    QList<data::Query*> m_queries;
};

// The design level as this program names it: 1 to 4, nothing for any other value.
QString livelloProgetto(int codice);

} // namespace mappa
