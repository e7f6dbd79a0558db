#pragma once

#include "data/query.h"
#include "shared/modulodatianno.h"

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
class TFrmModuloDati : public shared::ModuloDatiAnno {
    Q_OBJECT
public:
    // The queries read the year that `year` has open; the body code is the open year's.
    TFrmModuloDati(shared::OpenYear& year, platform::Prompts& prompts, QObject* parent = nullptr);

    // The body's row located, and the budget table the program opens with every year.
    [[nodiscard]] bool Apre_DataBase() override;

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
};

// Column name the data layer gives to a sum of a field: "SUM OF " + field, the whole cut to 25.
QString sumOf(const QString& field);

// The body's works (vId_Ente) joined to their sector and category, selecting `colonne`, without ORDER BY:
// the printed lists and cards append their own conditions and order.
QString sqlOpereEnte(const QString& colonne = QStringLiteral("*"));

} // namespace tolvproject
