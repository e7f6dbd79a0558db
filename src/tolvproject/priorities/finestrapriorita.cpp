/*
 * Serves as the base of the reorder windows. The constructor builds the title label, the sector
 * tree and a grid bound to QGen, and registers callbacks with the app's year session. A subclass
 * lays things out through impagina and sets each showing up in FormShow, which runs only on
 * showings the program makes. A tree click sets the scope and its id, then reloads QGen. Chiudi
 * and the close box both close QGen, so typed work not yet saved is dropped.
 */
#include "tolvproject/priorities/finestrapriorita.h"

#include "platform/prompts.h"
#include "shared/finestra.h"
#include "shared/sessioneanno.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/priorities/priolista.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>

namespace tolvproject {

FinestraPriorita::FinestraPriorita(TolvProjectApp& app, data::Query::Mode modo, bool prioritaModificabili,
                                   const QString& titoloSettore, QWidget* parent)
    : QMainWindow(parent), QGen(QStringLiteral("QGen"), modo), m_app(app), m_titoloSettore(titoloSettore) {
    resize(1100, 720);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Header = intestazionePriorita(central);
    TreeView1 = alberoSettori(central);
    DBGrid1 = grigliaPriorita(central, QGen, prioritaModificabili);
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { TreeViewClick(item); });
    // Unsaved work is judged by valoriNonSalvati on QGen with "Denominazione". Abandoning closes
    // the list and hides the window without asking. A hidden window answers No and lets the close
    // go ahead.
    app.sessione().registra(
        this, {.nonSalvato =
                   [this] {
                       return shared::valoriNonSalvati({&QGen, QStringLiteral("Denominazione")});
                   },
               .abbandona =
                   [this] {
                       QGen.close();
                       hide();
                   },
               .domanda = [this] { return isVisible() ? domandaPerAnno() : shared::Risposta::No; },
               .risposta = [this](shared::Risposta r) { return !isVisible() || chiudiCon(r); }});
}

shared::Risposta FinestraPriorita::domandaPerAnno() {
    // The base asks nothing; a window that holds typed work overrides this.
    return shared::Risposta::No;
}

bool FinestraPriorita::chiudiCon(shared::Risposta risposta) {
    // Annulla keeps the window open and tells the session so.
    if (risposta == shared::Risposta::Annulla)
        return false;
    Chiudi();
    return true;
}

void FinestraPriorita::Mostra() {
    // A window already shown is brought forward instead of shown again, so FormShow does not run
    // and the list stays as it is.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    shared::mostraATuttoSchermo(this);
}

void FinestraPriorita::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows, such as a restore by the window system, do not reset the window.
    if (!event->spontaneous())
        FormShow();
}

void FinestraPriorita::impagina(QWidget* destra, QLayout* pulsanti) {
    auto* split = new QSplitter(centralWidget());
    split->addWidget(TreeView1);
    split->addWidget(destra);
    // The stretch on the right pane gives any extra width to the grid, not the tree.
    split->setStretchFactor(1, 1);
    impaginaPriorita(centralWidget(), Header, split, pulsanti);
}

void FinestraPriorita::mostraListaGenerale(const QString& titolo) {
    listaGenerale();
    Header->setText(titoloGenerale());
    setWindowTitle(QStringLiteral("Tolv anno ") + m_app.FrmModuloDati->AnnoArchivio + titolo);
}

QString FinestraPriorita::titoloGenerale() {
    return QStringLiteral("Cambia la priorità generale");
}

void FinestraPriorita::listaGenerale() {
    m_ambito = AmbitoPriorita::Generale;
    // The first top-level item of the tree is taken as the general node.
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    carica(0);
}

bool FinestraPriorita::carica(int id) {
    QString err;
    if (!caricaListaPriorita(m_app, QGen, m_ambito, m_idSettoreScelto, m_idSubSettoreScelto, &err)) {
        m_app.prompts().error(err);
        return false;
    }
    // Back on the work shown before; one that has gone leaves the list on its first row.
    if (id > 0)
        (void)QGen.locate(u"Id_Progetto", id);
    return true;
}

int FinestraPriorita::idCorrente() const {
    // The result is 0 when the list is closed or empty, so carica then leaves the list where it
    // loaded.
    return QGen.isOpen() && !QGen.isEmpty() ? QGen.asInt(u"Id_Progetto") : 0;
}

void FinestraPriorita::TreeViewClick(QTreeWidgetItem* node) {
    if (!node)
        return;
    const NodoSettori n = nodoSettori(*node);
    // Choosing a sector or a category updates only its own id. The other keeps its last value and
    // is passed to every reload.
    m_ambito = n.ambito;
    switch (n.ambito) {
    case AmbitoPriorita::Generale:
        Header->setText(titoloGenerale());
        break;
    case AmbitoPriorita::Settore:
        m_idSettoreScelto = n.id;
        Header->setText(m_titoloSettore + node->text(0));
        break;
    case AmbitoPriorita::Categoria:
        m_idSubSettoreScelto = n.id;
        Header->setText(QStringLiteral("Cambia la priorità nella categoria ") + node->text(0));
        break;
    }
    // A tree click reloads the list with no work to return to.
    carica(0);
}

void FinestraPriorita::Chiudi() {
    QGen.close();
    close();
}

void FinestraPriorita::closeEvent(QCloseEvent* event) {
    // The close box does what the "Chiudi" button does: in the emergency window, typed priorities not
    // yet saved are dropped.
    QGen.close();
    event->accept();
}

} // namespace tolvproject
