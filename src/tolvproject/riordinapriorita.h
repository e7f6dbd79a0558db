#pragma once

#include "data/query.h"
#include "tolvproject/priorita.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

namespace data {
class QueryModel;
}

namespace tolvproject {

class TolvProjectApp;

// The reorder window: the body's works by sector tree node, a search by name, and the move of the
// current work to a new place in the order of the chosen scope.
class TFrmRiordinaPriorita : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmRiordinaPriorita(TolvProjectApp& app, QWidget* parent = nullptr);
    ~TFrmRiordinaPriorita() override;

    // Shown by the workspace's "Riordina priorità" (not modally, maximized). Each showing starts on
    // the whole list.
    void Mostra();

    // Handlers: a click in the tree, "Cambia Priorità  ", "Cerca Progetto" (and "Cerca"),
    // "   Chiudi" (and "Chiudi", and the close box).
    void TreeViewClick(QTreeWidgetItem* node);
    void CambiaPriorita();
    void CercaProgetto();
    void Chiudi();
    // Reloads the list when it is loaded (the priorities changed), staying on the same work.
    void aggiornaLista();

    // The window's own list.
    data::Query QGen{QStringLiteral("QGen")};

    QLabel* Header = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QLineEdit* EditCerca = nullptr;
    QLineEdit* EditPriorita = nullptr;
    QPushButton* BtnCambiaPriorita = nullptr;
    QPushButton* BtnCerca = nullptr;
    QPushButton* BtnChiudi = nullptr;
    QAction* MnuCerca = nullptr;
    QAction* MnuChiudi = nullptr;

    AmbitoPriorita ambito() const { return m_ambito; }
    int IdSettoreScelto() const { return m_idSettoreScelto; }
    int IdSubSettoreScelto() const { return m_idSubSettoreScelto; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    bool carica(int idCorrente);
    int idCorrente() const;
    void aggiornaMemo();

    TolvProjectApp& m_app;
    data::QueryModel* m_model = nullptr;
    AmbitoPriorita m_ambito = AmbitoPriorita::Generale;
    int m_idSettoreScelto = 0;
    int m_idSubSettoreScelto = 0;
    bool m_trovato = false;
    int m_contaTrovati = 0;
    int m_idInizioRicerca = 0;
};

} // namespace tolvproject
