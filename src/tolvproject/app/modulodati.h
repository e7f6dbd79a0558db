#pragma once

#include "data/query.h"

#include <QObject>
#include <QString>
#include <functional>

namespace platform {
class Prompts;
}

namespace shared {
class OpenYear;
}

namespace tolvproject {

// The data module of the main program: every dataset over the tables of the open programme year, the
// year's folders, and the order in which the queries are closed, pointed at a year and opened.
class TFrmModuloDati : public QObject {
    Q_OBJECT
public:
    // The queries read the year that `year` has open; the body code is the open year's.
    TFrmModuloDati(shared::OpenYear& year, platform::Prompts& prompts, QObject* parent = nullptr);

    shared::OpenYear& annoAperto() const { return m_year; }
    QString IdEnte() const;

    QString AnnoArchivio;
    QString CartellaDati;     // program folder + "data/" + AnnoArchivio
    QString CartellaTesto;    // CartellaDati + "/Testo/"
    QString CartellaImmagini; // program folder + "Images/"

    // Opens the year named by AnnoArchivio: Chiude_Database, Setta_Directory, Apre_DataBase. A failure
    // is shown in the standard error box and the remaining steps do not run.
    bool Inizializza_Database();
    // Closes every query; the year stays open, so callers can reopen what they need.
    void Chiude_Database();
    // The year's folders; the year named by AnnoArchivio is opened (the one open before is closed) and
    // every query points at it.
    void Setta_Directory();
    bool Apre_DataBase();
    // Removes the stale lock files of the old data layer from the year folder (and nothing else).
    void DeleteNet();

    // Every query, in the order Chiude_Database closes them.
    const QList<data::Query*>& queries() const { return m_queries; }
    // The SQL text a query holds when the program starts (several windows replace it before use).
    static QString sqlIniziale(const QString& queryName);

    data::Query QrEnte{QStringLiteral("QrEnte"), data::Query::Mode::Live};
    data::Query QrAlieni{QStringLiteral("QrAlieni"), data::Query::Mode::Cached};
    data::Query QrZone{QStringLiteral("QrZone"), data::Query::Mode::Cached};
    data::Query QrProgetti{QStringLiteral("QrProgetti"), data::Query::Mode::Cached};
    data::Query QrCat{QStringLiteral("QrCat")};
    data::Query QrSubSettori{QStringLiteral("QrSubSettori"), data::Query::Mode::Live};
    data::Query QrSettori{QStringLiteral("QrSettori")};
    data::Query QrResponsabile{QStringLiteral("QrResponsabile"), data::Query::Mode::Cached};
    data::Query QSet{QStringLiteral("QSet"), data::Query::Mode::Cached};
    data::Query QGen{QStringLiteral("QGen"), data::Query::Mode::Cached};
    data::Query QFonteFinanziamento{QStringLiteral("QFonteFinanziamento")};
    data::Query QAnno{QStringLiteral("QAnno")};
    data::Query QSettoreIntervento{QStringLiteral("QSettoreIntervento")};
    data::Query QTipoProgetto{QStringLiteral("QTipoProgetto")};
    data::Query QLivelloProgetto{QStringLiteral("QLivelloProgetto")};
    data::Query QComparazione{QStringLiteral("QComparazione")};
    data::Query QZone{QStringLiteral("QZone")};
    data::Query QFonteFinanziamentoai{QStringLiteral("QFonteFinanziamentoai")};
    data::Query QSettoreInterventoai{QStringLiteral("QSettoreInterventoai")};
    data::Query QTipoProgettoai{QStringLiteral("QTipoProgettoai")};
    data::Query QLivelloProgettoai{QStringLiteral("QLivelloProgettoai")};
    data::Query QZoneai{QStringLiteral("QZoneai")};
    data::Query QComparazioneai{QStringLiteral("QComparazioneai")};
    data::Query QrBilancio{QStringLiteral("QrBilancio"), data::Query::Mode::Cached};
    data::Query QPrnProgetti{QStringLiteral("QPrnProgetti")};
    data::Query QrCategorie{QStringLiteral("QrCategorie")};
    data::Query QrSomma{QStringLiteral("QrSomma")};
    data::Query QrIndice{QStringLiteral("QrIndice")};
    data::Query QrSommaListaAnnuale{QStringLiteral("QrSommaListaAnnuale")};
    data::Query QrCount{QStringLiteral("QrCount")};
    data::Query QrConsiglieri{QStringLiteral("QrConsiglieri"), data::Query::Mode::Cached};

private:
    shared::OpenYear& m_year;
    platform::Prompts& m_prompts;
    QString m_openError;
    QList<data::Query*> m_queries;
};

// Column name the data layer gives to a sum of a field: "SUM OF " + field, the whole cut to 25.
QString sumOf(const QString& field);

} // namespace tolvproject
