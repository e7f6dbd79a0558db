/*
 * Edits the three emergency priorities of the projects listed for a scope picked in the sector
 * tree: general, one sector or one category. The list lives in QGen, a cached query, so values
 * typed in the grid stay pending until Salva or a title click writes them, and a reload in between
 * drops them. m_ambito, together with the chosen sector and category ids, decides what carica
 * loads, and a show from the program resets to the general scope. After a save or a renumbering
 * prioritaCambiate is called, while RiordinaTutte renumbers all three priorities from the stored
 * table.
 */
#include "tolvproject/riordinaemergenza.h"

#include "data/querymodel.h"
#include "platform/prompts.h"
#include "shared/finestra.h"
#include "tolvproject/modulodati.h"
#include "tolvproject/priolista.h"
#include "tolvproject/tolvprojectapp.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvproject {

namespace {
// Header text for the general scope, set on each showing, on a click on a general node, and after
// RiordinaTutte unless it succeeded.
const QString kGenerale = QStringLiteral("Cambia la priorità generale");
}

TFrmRiordinaEmergenza::TFrmRiordinaEmergenza(TolvProjectApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app) {
    setObjectName(QStringLiteral("FrmRiordinaEmergenza"));
    resize(1100, 720);

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    MnuChiudi = file->addAction(QStringLiteral("Chiudi"));

    auto* central = new QWidget(this);
    setCentralWidget(central);

    Header = new QLabel(central);
    Header->setAlignment(Qt::AlignCenter);
    QFont bold = Header->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    Header->setFont(bold);
    Header->setFrameShape(QFrame::Panel);
    Header->setMinimumHeight(32);

    TreeView1 = new QTreeWidget(central);
    TreeView1->setHeaderLabel(QStringLiteral("Settori"));
    riempiAlberoSettori(*TreeView1);

    // Only the three priorities can be typed: the name and the amount belong to the card.
    m_model = new data::QueryModel(&QGen, this);
    m_model->setColumns(colonnePriorita(true));
    DBGrid1 = new QTableView(central);
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // Title clicks must reach sectionClicked, which drives TitoloClick's renumbering.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->verticalHeader()->hide();
    collegaGriglia(*DBGrid1, QGen);

    BtnRiordinaTutte = new QPushButton(QStringLiteral("Riordina tutte le priorità    "), central);
    BtnSalva = new QPushButton(QStringLiteral("      Salva "), central);
    BtnChiudi = new QPushButton(QStringLiteral("       Chiudi"), central);

    auto* split = new QSplitter(central);
    split->addWidget(TreeView1);
    split->addWidget(DBGrid1);
    split->setStretchFactor(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BtnRiordinaTutte);
    bottom->addStretch();
    bottom->addWidget(BtnSalva);
    bottom->addWidget(BtnChiudi);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(Header);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);

    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { TreeViewClick(item); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrmRiordinaEmergenza::TitoloClick);
    connect(BtnRiordinaTutte, &QPushButton::clicked, this, &TFrmRiordinaEmergenza::RiordinaTutte);
    connect(BtnSalva, &QPushButton::clicked, this, &TFrmRiordinaEmergenza::Salva);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmRiordinaEmergenza::Chiudi);
    connect(MnuChiudi, &QAction::triggered, this, &TFrmRiordinaEmergenza::Chiudi);
}

TFrmRiordinaEmergenza::~TFrmRiordinaEmergenza() = default;

// An open window is only brought forward, so its list and any typed priorities stay; otherwise the
// full-screen showing goes through showEvent and reloads the general list.
void TFrmRiordinaEmergenza::Mostra() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    shared::mostraATuttoSchermo(this);
}

void TFrmRiordinaEmergenza::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system, as when the window is restored from
    // minimized; skipping them keeps pending edits that a reload would drop.
    if (!event->spontaneous())
        FormShow();
}

void TFrmRiordinaEmergenza::FormShow() {
    listaGenerale();
    Header->setText(kGenerale);
    setWindowTitle(QStringLiteral("Tolv anno ") + m_app.FrmModuloDati->AnnoArchivio +
                   QStringLiteral(" - Riordina la priorità in emergenza "));
}

// The whole list, and with it the general scope: a title click then renumbers what the list shows.
void TFrmRiordinaEmergenza::listaGenerale() {
    m_ambito = AmbitoPriorita::Generale;
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    carica(0);
}

// Reloads QGen for the current scope, passing both chosen ids whichever one the scope uses; on
// failure the error is shown and false returned. An id above 0 moves the cursor back onto that
// project, so 0 means no row to return to.
bool TFrmRiordinaEmergenza::carica(int id) {
    QString err;
    if (!caricaListaPriorita(m_app, QGen, m_ambito, m_idSettoreScelto, m_idSubSettoreScelto, &err)) {
        m_app.prompts().error(err);
        return false;
    }
    if (id > 0)
        QGen.locate(u"Id_Progetto", id);
    return true;
}

// 0 when the list is closed or empty, which carica takes as nothing to relocate.
int TFrmRiordinaEmergenza::idCorrente() const {
    return QGen.isOpen() && !QGen.isEmpty() ? QGen.asInt(u"Id_Progetto") : 0;
}

void TFrmRiordinaEmergenza::aggiornaLista() {
    // Typed priorities not yet saved stay: a reload would drop them.
    if (QGen.isOpen() && !QGen.updatesPending())
        carica(idCorrente());
}

void TFrmRiordinaEmergenza::TreeViewClick(QTreeWidgetItem* node) {
    if (!node)
        return;
    // Only the id matching the node's scope is updated; the other keeps its last value, since
    // carica passes both.
    const NodoSettori n = nodoSettori(*node);
    m_ambito = n.ambito;
    switch (n.ambito) {
    case AmbitoPriorita::Generale:
        Header->setText(kGenerale);
        break;
    case AmbitoPriorita::Settore:
        m_idSettoreScelto = n.id;
        Header->setText(QStringLiteral("Cambia la priorità nel settore ") + node->text(0));
        break;
    case AmbitoPriorita::Categoria:
        m_idSubSettoreScelto = n.id;
        Header->setText(QStringLiteral("Cambia la priorità nella categoria ") + node->text(0));
        break;
    }
    // The reload drops any typed priorities not yet saved.
    carica(0);
}

// The clicked column is ignored: the scope alone picks which priority is renumbered. The order is
// read row by row as the grid shows it, e.g. ids 17, 4, 9 give {17, 4, 9}, which rinumeraAmbito
// receives in that order.
void TFrmRiordinaEmergenza::TitoloClick(int) {
    if (!QGen.isOpen())
        return;
    // The list's order as shown, before anything is written.
    QList<int> ordine;
    ordine.reserve(QGen.rowCount());
    const int key = QGen.fieldIndex(u"Id_Progetto");
    for (int row = 0; row < QGen.rowCount(); ++row)
        ordine.append(QGen.valueAt(row, key).toInt());
    // Kept so a failed renumbering can reload onto the same project.
    const int id = idCorrente();

    // Typed priorities are saved first; the renumbering then overwrites the column of the scope.
    if (QGen.updatesPending() && !QGen.applyUpdates()) {
        m_app.prompts().error(QGen.lastError());
        return;
    }
    QString err;
    auto prio = prioritaAnnoAperto(m_app, &err);
    // The scope's key: the sector id, the category id, or 0 for the general scope.
    const int chiave = m_ambito == AmbitoPriorita::Settore     ? m_idSettoreScelto
                       : m_ambito == AmbitoPriorita::Categoria ? m_idSubSettoreScelto
                                                               : 0;
    // prio is empty when the open year's priorities cannot be had, and err then carries
    // prioritaAnnoAperto's message; on any failure the list is reloaded so it shows what is
    // stored.
    if (prio && prio->rinumeraAmbito(m_ambito, chiave, ordine, &err)) {
        prioritaCambiate(m_app); // this list too
    } else {
        m_app.prompts().error(err);
        carica(id);
    }

    // The cursor goes to column 0, 1 or 2 for the general, sector or category scope, on the
    // current row; qMax keeps a negative recNo at row 0.
    const int column = m_ambito == AmbitoPriorita::Generale ? 0 : m_ambito == AmbitoPriorita::Settore ? 1 : 2;
    DBGrid1->setCurrentIndex(m_model->index(qMax(0, QGen.recNo()), column));
    DBGrid1->setFocus();
}

// On a failed write the error shown is QGen's own; prioritaCambiate runs only once the edits are
// written.
void TFrmRiordinaEmergenza::Salva() {
    if (!QGen.isOpen())
        return;
    if (!QGen.applyUpdates()) {
        // The typed priorities stay in the list, to be saved again.
        m_app.prompts().error(QGen.lastError());
        return;
    }
    prioritaCambiate(m_app);
}

// The tree is disabled and a wait text shown during the question and the work. header starts as
// kGenerale, so a refusal or a failure ends on the general text; listaGenerale runs either way,
// returning to the general scope, and prioritaCambiate follows only a success, after that reload.
void TFrmRiordinaEmergenza::RiordinaTutte() {
    TreeView1->setEnabled(false);
    Header->setText(QStringLiteral("Attendere - Riordinamento in corso"));
    QString header = kGenerale;
    bool fatto = false;
    if (m_app.prompts().question(QStringLiteral("Messaggio"),
                                 QStringLiteral("Vuoi cambiare le tre priorità in emergenza ?"))) {
        // Typed, unsaved priorities go: the renumbering starts from what the table holds.
        QGen.close();
        QString err;
        auto prio = prioritaAnnoAperto(m_app, &err);
        if (prio && prio->RiordinaTutte(&err)) {
            header = QStringLiteral("Riordinamento effettuato correttamente");
            fatto = true;
        } else {
            m_app.prompts().error(err);
        }
    }
    TreeView1->setEnabled(true);
    listaGenerale();
    Header->setText(header);
    if (fatto)
        prioritaCambiate(m_app);
}

void TFrmRiordinaEmergenza::Chiudi() {
    // QGen is closed first; close() then passes through closeEvent, which closes it again.
    QGen.close();
    close();
}

void TFrmRiordinaEmergenza::closeEvent(QCloseEvent* event) {
    // The close box does what "       Chiudi" does: unsaved typed priorities are dropped.
    QGen.close();
    event->accept();
}

} // namespace tolvproject
