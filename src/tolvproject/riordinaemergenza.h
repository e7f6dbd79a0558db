#pragma once

#include "data/query.h"
#include "tolvproject/priorita.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace data {
class QueryModel;
}

namespace tolvproject {

class TolvProjectApp;

// The emergency renumbering window: the priorities are typed straight into the list and saved, or
// renumbered 1, 2, 3 ... in list order by a click on a column title, or all three renumbered at once.
class TFrmRiordinaEmergenza : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmRiordinaEmergenza(TolvProjectApp& app, QWidget* parent = nullptr);
    ~TFrmRiordinaEmergenza() override;

    // Shown by the workspace's "Riordina  priorità in emergenza" after its warning (not modally,
    // maximized). Each showing starts on the whole list.
    void Mostra();

    // Handlers: a click in the tree, a click on a column title of the grid, "      Salva ",
    // "Riordina tutte le priorità    ", "       Chiudi" (and "Chiudi", and the close box).
    void TreeViewClick(QTreeWidgetItem* node);
    void TitoloClick(int column);
    void Salva();
    void RiordinaTutte();
    void Chiudi();
    // Reloads the list when it is loaded and holds no unsaved edits (the priorities changed elsewhere).
    void aggiornaLista();

    // The window's own list; typed priorities wait in it until saved.
    data::Query QGen{QStringLiteral("QGen"), data::Query::Mode::Cached};

    QLabel* Header = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* BtnRiordinaTutte = nullptr;
    QPushButton* BtnSalva = nullptr;
    QPushButton* BtnChiudi = nullptr;
    QAction* MnuChiudi = nullptr;

    AmbitoPriorita ambito() const { return m_ambito; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void listaGenerale();
    bool carica(int idCorrente);
    int idCorrente() const;

    TolvProjectApp& m_app;
    data::QueryModel* m_model = nullptr;
    AmbitoPriorita m_ambito = AmbitoPriorita::Generale;
    int m_idSettoreScelto = 0;
    int m_idSubSettoreScelto = 0;
};

} // namespace tolvproject
