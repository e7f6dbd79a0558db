#pragma once

#include "data/query.h"
#include "shared/modulodatianno.h"

#include <QList>
#include <QObject>
#include <QString>

namespace platform {
class Prompts;
}

namespace shared {
class OpenYear;
}

namespace tolvschede {

class Ricerca;

// The data module of the forms program: every dataset over the tables of the open programme year, with
// the calculated fields that turn the codes of an observatory row into the texts and codes of the
// forms, the year's folders, and the order in which the queries are closed, pointed at a year and opened.
//
// A window shows these queries; a form, an export or a service that needs rows of its own opens its own
// query (OpenYear::query, SQL from sqlIniziale) and leaves these where they are.
class TDataModule1 : public shared::ModuloDatiAnno {
    Q_OBJECT
public:
    // The queries read the year that `year` has open; the body code is the open year's.
    TDataModule1(shared::OpenYear& year, platform::Prompts& prompts, QObject* parent = nullptr);
    ~TDataModule1() override;

    // At the login: only the body's query is opened, on the year named by AnnoArchivio, and put on the
    // body's row (the first row when no row has the body code). A failure is shown; false.
    [[nodiscard]] bool AttivaEnte();
    // Opens the body, its officials, zones, assets, observatory rows, the categories and the goods and
    // services, as a year's windows need them; the body's query stands on the body's row. (QrVerifica is
    // pointed at the year with the others but not closed with them.)
    [[nodiscard]] bool Apre_DataBase() override;

    // Writes what the user typed on the summary row (Altro, Accantonamento, ...) and has not saved, so
    // that whatever reads RiepilogoScheda1 next finds it. A failure is shown and gives false.
    [[nodiscard]] bool ApplyScheda1();

    // Rebuilds the summaries of the forms from all the body's observatory rows (see
    // osservatorio/riepilogo.h), then reopens what shows them: QrRiepilogoProgetti on its last row,
    // QrRiepilogoScheda1 and QrScheda1; a summary row being edited is written first, so what the user
    // typed in Altro and Accantonamento stays. Beeps when done; a failure is shown and gives false.
    [[nodiscard]] bool ImpostaRiepilogoScheda1();
    // What shows the summaries, read again once they have been rebuilt (by a worker of its own): as
    // ImpostaRiepilogoScheda1 leaves them, with its beep. A failure is shown and gives false.
    [[nodiscard]] bool riapriRiepiloghi();

    // The SQL text a query holds when the program starts (the editor and the exports replace some).
    static QString sqlIniziale(const QString& queryName);
    // QrRiepilogoProgetti's text in a given order ("Tolv_Anno"; empty: the order of the rebuild), its
    // rows numbered in that order (the column RecNo, which vRecNo shows).
    static QString sqlRiepilogoProgetti(const QString& ordine = {});

    data::Query QrEnte{QStringLiteral("QrEnte"), data::Query::Mode::Cached};
    data::Query QrResponsabile{QStringLiteral("QrResponsabile"), data::Query::Mode::Cached};
    data::Query QrZone{QStringLiteral("QrZone"), data::Query::Mode::Cached};
    data::Query QrCategorie{QStringLiteral("QrCategorie")};
    data::Query QrAlieni{QStringLiteral("QrAlieni"), data::Query::Mode::Cached};
    data::Query QrProgettiOsservatorio{QStringLiteral("QrProgettiOsservatorio"), data::Query::Mode::Cached};
    data::Query QrVerifica{QStringLiteral("QrVerifica")};
    data::Query QrProgetti{QStringLiteral("QrProgetti"), data::Query::Mode::Cached};
    data::Query QrRiepilogoProgetti{QStringLiteral("QrRiepilogoProgetti"), data::Query::Mode::Cached};
    data::Query QrRiepilogoScheda1{QStringLiteral("QrRiepilogoScheda1")};
    data::Query QrScheda1{QStringLiteral("QrScheda1"), data::Query::Mode::Cached};
    data::Query QrScheda2b{QStringLiteral("QrScheda2b")};
    data::Query QrAlieniGroup{QStringLiteral("QrAlieniGroup")};
    data::Query QrForniture{QStringLiteral("QrForniture"), data::Query::Mode::Cached};
    data::Query QrFornitureGroup{QStringLiteral("QrFornitureGroup")};

private:
    void campiCalcolati();
    // A field of the body's row of QrEnte (the row located by the body code, else the first).
    QVariant datoEnte(const QString& campo) const;

    Ricerca* m_ente;
    Ricerca* m_responsabili;
    Ricerca* m_categorie;
    Ricerca* m_categorieSenzaMaiuscole;
    Ricerca* m_riepilogo;
};

} // namespace tolvschede
