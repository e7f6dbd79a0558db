#pragma once

#include "data/query.h"
#include "tolvproject/priorities/priorita.h"

#include <QMainWindow>

namespace shared {
enum class Risposta;
}

class QLabel;
class QLayout;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace tolvproject {

class TolvProjectApp;

// What the two reorder windows have in common: a list of the body's works in the scope picked in the
// sector tree, under a title line, shown maximized and dropped on closing.
class FinestraPriorita : public QMainWindow {
    Q_OBJECT
public:
    // Shows the window (not modally, maximized), or brings it forward when it is already shown. Each
    // showing starts on the whole list.
    void Mostra();

    // A click in the tree: the node's scope, its title line and its list.
    void TreeViewClick(QTreeWidgetItem* node);
    // "Chiudi" (the close box does the same).
    void Chiudi();
    // The year's windows close: a window that holds typed work asks first (No when there is none) ...
    [[nodiscard]] virtual shared::Risposta domandaPerAnno();
    // ... then does what was answered and closes as "Chiudi"; false when it stays.
    [[nodiscard]] virtual bool chiudiCon(shared::Risposta risposta);

    // The window's own list.
    data::Query QGen;

    QLabel* Header = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QTableView* DBGrid1 = nullptr;

    AmbitoPriorita ambito() const { return m_ambito; }
    int IdSettoreScelto() const { return m_idSettoreScelto; }
    int IdSubSettoreScelto() const { return m_idSubSettoreScelto; }

protected:
    // Builds the title line, the tree and the grid on centralWidget(); the window lays them out.
    // titoloSettore heads a sector's list, followed by the sector's name.
    FinestraPriorita(TolvProjectApp& app, data::Query::Mode modo, bool prioritaModificabili,
                     const QString& titoloSettore, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Sets the window up for a showing.
    virtual void FormShow() = 0;

    // The title line of the whole list.
    static QString titoloGenerale();
    // The layout: the tree beside destra (the grid, or a column holding it), between the title line and
    // the row of boxes and buttons.
    void impagina(QWidget* destra, QLayout* pulsanti);
    // The start of a showing: the whole list, its title line, the window's title "Tolv anno " + year +
    // titolo.
    void mostraListaGenerale(const QString& titolo);
    // The general scope with the tree on "Tolv", and its list.
    void listaGenerale();
    // (Re)loads the list of the scope, put on the work idCorrente when it is still there; a failure is
    // shown.
    bool carica(int idCorrente);
    int idCorrente() const;

    TolvProjectApp& m_app;
    AmbitoPriorita m_ambito = AmbitoPriorita::Generale;
    int m_idSettoreScelto = 0;
    int m_idSubSettoreScelto = 0;

private:
    QString m_titoloSettore;
};

} // namespace tolvproject
