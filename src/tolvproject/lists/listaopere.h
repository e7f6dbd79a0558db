#pragma once

#include "data/query.h"

#include <QDialog>
#include <QVariantMap>
#include <array>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace shared {
class QueryGrid;
}

namespace tolvproject {

class TolvProjectApp;

// The list of works: the body's works of the open year in six views (funding source, sector, type of
// work, design level, zone, reference year), each a tab with a grid of the works that pass the filter
// box and a summary of totals, with a switch between the three-year programme and the annual list. A
// double click opens the card to look at a work; "  Stampa     " prints the works listed.
//
// The list is the window's own query, so its filters never reach the programme's prints.
class TFrmListaOpere : public QDialog {
    Q_OBJECT
public:
    explicit TFrmListaOpere(TolvProjectApp& app, QWidget* parent = nullptr);
    ~TFrmListaOpere() override;

    // Reloads the list and the summaries and runs the window modally over the whole screen; Rejected
    // after "  Chiudi".
    int showModal();

    // Handlers.
    void FormShow();
    void RiempiCombo();
    void ComboBox1Change();
    void PgcListaChange();
    void TlbListaannualeClick();
    void mostrascheda();
    void Listabreve1Click();
    void Listacompleta1Click();

    // The works listed (the join of sectors, sub-sectors and the body's works, with the filter's
    // condition and, when the switch is on, the annual-list filter).
    data::Query QPrnProgetti{QStringLiteral("QPrnProgetti")};
    QString CondizioneFiltro;
    QVariantMap ParametriFiltro;
    bool listaAnnuale() const { return !QPrnProgetti.filter().isEmpty(); }

    QLabel* PnlHeader = nullptr;
    QLabel* LblSelezionati = nullptr;
    QTabWidget* PgcLista = nullptr;
    std::array<shared::QueryGrid*, 6> Griglie{};
    QLabel* LblFiltro = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* TlbListaannuale = nullptr;
    QToolButton* BtnStampa = nullptr;
    QMenu* PopupMenuPrint = nullptr;
    QAction* Listabreve1 = nullptr;
    QAction* Listacompleta1 = nullptr;
    QPushButton* BtnChiudi = nullptr;
    // The summary sums of the funding sources (tab 0) and of the chosen year (tab 5), nine and the total.
    std::array<QLabel*, 10> SommeFonti{};
    std::array<QLabel*, 10> SommeAnno{};
    // "Spesa complessiva" under the summaries of tabs 1 to 4.
    std::array<QLabel*, 4> TotaliRiepilogo{};

private:
    QWidget* creaScheda(int scheda);
    // Opens the list with the current condition; a failure is shown and leaves it closed.
    [[nodiscard]] bool caricaLista();
    void aggiornaConteggio();
    // The caption, with the body's name as last read for the open year when its row cannot be read now
    // (a year another program holds): the clerk is told.
    void aggiornaTitolo();
    void apriRiepiloghi();
    void mostraSomme(std::array<QLabel*, 10>& etichette, const data::Query& somme);
    [[nodiscard]] bool apri(data::Query& q);

    TolvProjectApp& m_app;
    QString m_ente;     // the body's name in the caption
    QString m_annoEnte; // the year it was read from
};

} // namespace tolvproject
