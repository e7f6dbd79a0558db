#pragma once

#include <QFrame>
#include <QString>

class QPushButton;

namespace data {
class Query;
}
namespace platform {
class Prompts;
}
namespace shared {
class QueryGrid;
}

namespace tolvproject {

class TolvProjectApp;

// The programme's responsible official: the Ente row keeps his tax code in Resp_Cod_FISC, and the
// archive workspace shows him in its label LblResponsabile, which the office form and the printed
// programme read.

// The label when an official has just been chosen: "Dirigente responsabile Tolv: " + title, first name
// and surname of the current official, joined by single blanks.
QString etichettaResponsabileScelto(const data::Query& qrResponsabile);

// The label rebuilt from the Ente row (each time the workspace is shown): empty without Resp_Cod_FISC;
// otherwise the official with that tax code (found without regard to case) among the body's officials,
// as "Dirigente responsabile Tolv:  " + title + "  " + first name + "  " + surname + "  ", or empty when
// none has it. The officials query is reopened for the search and closed again.
QString EtichettaResponsabile(data::Query& qrEnte, data::Query& qrResponsabile, const QString& idEnte);

// Makes the current official of qrResponsabile the programme's: Resp_Cod_FISC of the body's Ente row
// takes his tax code and is posted at once. An official without a tax code is refused with a message
// (nothing could find him again); a failed post is shown. On success *etichetta is the new label.
[[nodiscard]] bool ScegliResponsabileTolv(data::Query& qrEnte, data::Query& qrResponsabile,
                                          platform::Prompts& prompts, const QString& idEnte,
                                          QString* etichetta);

// The workspace's hidden panel PnlResponsabile ("Responsabile  TOLV" of the "Tabelle" menu): the
// officials' grid, where a click or an arrow key makes the official the programme's, and "&Chiudi".
class TPnlResponsabile : public QFrame {
    Q_OBJECT
public:
    explicit TPnlResponsabile(TolvProjectApp& app, QWidget* parent = nullptr);

    // The menu entry: rereads the body's officials; says so when there are none, otherwise shows the panel.
    bool Apri();
    // The official of a row of the grid becomes the programme's.
    bool Scegli(int row);
    // "&Chiudi": closes the officials query and hides the panel.
    void Chiudi();
    // Rebuilds the label from the Ente row (the workspace calls it each time it is shown).
    QString AggiornaEtichetta();
    const QString& etichetta() const { return m_etichetta; }

    shared::QueryGrid* DBGridResponsabile;
    QPushButton* BtnChiudi;

Q_SIGNALS:
    // The text for the workspace's LblResponsabile.
    void etichettaCambiata(const QString& testo);

private:
    void impostaEtichetta(const QString& testo);

    TolvProjectApp& m_app;
    QString m_etichetta;
};

} // namespace tolvproject
