/*
 * Shows, read-only, the projects of a scope picked in the sector tree, with the current row's
 * Denominazione in a memo below, and moves the current project to a typed position in that scope's
 * order. The list is QGen, reloaded by carica from m_ambito and the chosen sector and category
 * ids; QGen's currentChanged and reset keep the memo in step. CercaProgetto walks the list by name
 * across clicks, keeping its place in m_trovato, m_contaTrovati and m_idInizioRicerca.
 * aggiornaLista reloads while staying on the current project.
 */
#include "tolvproject/riordinapriorita.h"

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
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvproject {

TFrmRiordinaPriorita::TFrmRiordinaPriorita(TolvProjectApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app) {
    setObjectName(QStringLiteral("FrmRiordinaPriorita"));
    resize(1100, 720);

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    MnuCerca = file->addAction(QStringLiteral("Cerca"));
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

    m_model = new data::QueryModel(&QGen, this);
    m_model->setColumns(colonnePriorita(false));
    DBGrid1 = new QTableView(central);
    DBGrid1->setModel(m_model);
    // The grid takes no typing: priorities change only through CambiaPriorita.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    DBGrid1->verticalHeader()->hide();
    collegaGriglia(*DBGrid1, QGen);

    DBMemo1 = new QPlainTextEdit(central);
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(60);

    EditCerca = new QLineEdit(central);
    EditPriorita = new QLineEdit(central);
    EditPriorita->setMaximumWidth(80);
    BtnCambiaPriorita = new QPushButton(QStringLiteral("Cambia Priorità  "), central);
    BtnCerca = new QPushButton(QStringLiteral("Cerca Progetto"), central);
    BtnChiudi = new QPushButton(QStringLiteral("   Chiudi"), central);

    auto* destra = new QWidget(central);
    auto* colonna = new QVBoxLayout(destra);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(DBGrid1, 1);
    colonna->addWidget(DBMemo1);
    auto* split = new QSplitter(central);
    split->addWidget(TreeView1);
    split->addWidget(destra);
    split->setStretchFactor(1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Testo da cercare"), central));
    bottom->addWidget(EditCerca, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Nuova priorità"), central));
    bottom->addWidget(EditPriorita);
    bottom->addWidget(BtnCambiaPriorita);
    bottom->addWidget(BtnCerca);
    bottom->addWidget(BtnChiudi);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(Header);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);

    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { TreeViewClick(item); });
    connect(BtnCambiaPriorita, &QPushButton::clicked, this, &TFrmRiordinaPriorita::CambiaPriorita);
    connect(EditPriorita, &QLineEdit::returnPressed, this, &TFrmRiordinaPriorita::CambiaPriorita);
    connect(BtnCerca, &QPushButton::clicked, this, &TFrmRiordinaPriorita::CercaProgetto);
    connect(MnuCerca, &QAction::triggered, this, &TFrmRiordinaPriorita::CercaProgetto);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmRiordinaPriorita::Chiudi);
    connect(MnuChiudi, &QAction::triggered, this, &TFrmRiordinaPriorita::Chiudi);
    // Another text starts a new search.
    connect(EditCerca, &QLineEdit::textChanged, this, [this] { m_trovato = false; });
    // Both a move to another row and a reload of the list refresh the memo.
    connect(&QGen, &data::Query::currentChanged, this, [this] { aggiornaMemo(); });
    connect(&QGen, &data::Query::reset, this, [this] { aggiornaMemo(); });
}

TFrmRiordinaPriorita::~TFrmRiordinaPriorita() = default;

// An open window is only raised; otherwise showing it full-screen reaches showEvent and FormShow.
void TFrmRiordinaPriorita::Mostra() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    shared::mostraATuttoSchermo(this);
}

void TFrmRiordinaPriorita::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only shows from the program reload: a restore from minimized, being spontaneous, keeps the
    // list and the cursor.
    if (!event->spontaneous())
        FormShow();
}

void TFrmRiordinaPriorita::FormShow() {
    // The scope is set to general before carica so the whole list loads.
    m_ambito = AmbitoPriorita::Generale;
    carica(0);
    Header->setText(QStringLiteral("Cambia la priorità generale"));
    setWindowTitle(QStringLiteral("Tolv anno ") + m_app.FrmModuloDati->AnnoArchivio +
                   QStringLiteral(" - Riordina la priorità "));
    EditPriorita->clear();
    TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
}

// On failure the error is shown and false returned; an id above 0 puts the cursor back on that
// project.
bool TFrmRiordinaPriorita::carica(int id) {
    QString err;
    if (!caricaListaPriorita(m_app, QGen, m_ambito, m_idSettoreScelto, m_idSubSettoreScelto, &err)) {
        m_app.prompts().error(err);
        return false;
    }
    if (id > 0)
        QGen.locate(u"Id_Progetto", id);
    return true;
}

int TFrmRiordinaPriorita::idCorrente() const {
    return QGen.isOpen() && !QGen.isEmpty() ? QGen.asInt(u"Id_Progetto") : 0;
}

// Empty when the list is closed or has no rows, so the memo never keeps a name from an earlier
// list.
void TFrmRiordinaPriorita::aggiornaMemo() {
    DBMemo1->setPlainText(QGen.isOpen() && !QGen.isEmpty() ? QGen.asString(u"Denominazione") : QString());
}

// This list holds no typed edits, so whenever it is loaded it is reloaded, returning to the
// current project's id.
void TFrmRiordinaPriorita::aggiornaLista() {
    if (QGen.isOpen())
        carica(idCorrente());
}

void TFrmRiordinaPriorita::TreeViewClick(QTreeWidgetItem* node) {
    if (!node)
        return;
    // Only the id for the node's scope changes; the other keeps its last value and is passed to
    // carica too.
    const NodoSettori n = nodoSettori(*node);
    m_ambito = n.ambito;
    switch (n.ambito) {
    case AmbitoPriorita::Generale:
        Header->setText(QStringLiteral("Cambia la priorità generale"));
        break;
    case AmbitoPriorita::Settore:
        m_idSettoreScelto = n.id;
        Header->setText(QStringLiteral("Cambia la priorità nel ") + node->text(0));
        break;
    case AmbitoPriorita::Categoria:
        m_idSubSettoreScelto = n.id;
        Header->setText(QStringLiteral("Cambia la priorità nella categoria ") + node->text(0));
        break;
    }
    carica(0);
}

// Checks in order: a list with rows, a typed text, and a number numeroDigitato accepts; an
// unaccepted text returns with the text left in place. spostaPriorita gets the scope, the current
// project and the new position; when it returns false the cursor is put back on that project. Once
// a number was read the text is cleared whatever the outcome.
void TFrmRiordinaPriorita::CambiaPriorita() {
    if (!QGen.isOpen() || QGen.isEmpty()) {
        m_app.prompts().showMessage(QStringLiteral(" Progetti non selezionati "));
        EditPriorita->clear();
        return;
    }
    if (EditPriorita->text().isEmpty()) {
        m_app.prompts().showMessage(QStringLiteral("Inserire la nuova Priorità"));
        return;
    }
    const std::optional<int> nuova = numeroDigitato(m_app, EditPriorita->text());
    if (!nuova)
        return;
    const int id = idCorrente();
    if (!spostaPriorita(m_app, m_ambito, id, *nuova))
        QGen.locate(u"Id_Progetto", id);
    EditPriorita->clear();
}

// m_trovato tells a new search from a further step: a new one remembers the current project,
// starts at row 0 and zeroes the count; a further step starts on the row after the cursor. Both
// the text and each Denominazione go through minuscoleAZ before contains. E.g. with matches at
// rows 2 and 7: the first click stops on 2 (count 1), the second on 7 (count 2), the third finds
// nothing after 7, goes back to the starting project and reports 2.
void TFrmRiordinaPriorita::CercaProgetto() {
    const QString testo = EditCerca->text();
    if (testo.isEmpty()) {
        m_app.prompts().showMessage(QStringLiteral("Il testo da cercare non è stato indicato"));
        return;
    }
    if (!QGen.isOpen())
        return;
    int row;
    if (m_trovato) {
        row = QGen.recNo() + 1;
    } else {
        m_idInizioRicerca = idCorrente();
        row = 0;
        m_contaTrovati = 0;
    }
    const QString cercato = minuscoleAZ(testo);
    for (; row < QGen.rowCount(); ++row) {
        if (minuscoleAZ(QGen.valueAt(row, u"Denominazione").toString()).contains(cercato)) {
            QGen.moveTo(row);
            m_trovato = true;
            ++m_contaTrovati;
            return;
        }
    }
    // End of the list: back where the search began.
    QGen.locate(u"Id_Progetto", m_idInizioRicerca);
    if (m_contaTrovati == 0) {
        m_app.prompts().showMessage(QStringLiteral("Nessun progetto trovato"));
    } else {
        // The count is zeroed after the report; with no match it is already 0.
        m_app.prompts().showMessage(QStringLiteral("Ricerca terminata  \n\rSono stati trovati  ") +
                                 QString::number(m_contaTrovati) + QStringLiteral("  progetti  "));
        m_contaTrovati = 0;
    }
}

void TFrmRiordinaPriorita::Chiudi() {
    // QGen is closed first; close() then passes through closeEvent, which closes it again.
    QGen.close();
    close();
}

void TFrmRiordinaPriorita::closeEvent(QCloseEvent* event) {
    // The close box does what "   Chiudi" does.
    QGen.close();
    event->accept();
}

} // namespace tolvproject
