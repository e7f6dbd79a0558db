/*
 * Builds the shared pieces of the three priority windows and sends priority changes to the
 * service. caricaListaPriorita reopens a window's own Query with the SQL from sqlListaPriorita,
 * bound to the body and to a sector or category. grigliaPriorita wraps that Query in a QueryModel,
 * and collegaGriglia keeps the grid's row and the query's row in step in both directions. The
 * sector tree stores each node's scope and id in item roles, which nodoSettori reads back.
 * spostaPriorita and eliminaProgetto go through a Priorita service on the open year's connection;
 * after a change, prioritaCambiate reloads whichever priority windows are open.
 */
#include "tolvproject/priorities/priolista.h"

#include "shared/formato.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/querymodel.h"
#include "platform/prompts.h"
#include "shared/codetables.h"
#include "shared/finestra.h"
#include "shared/openyear.h"
#include "shared/validators.h"
#include "shared/valoredigitato.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/priorities/priogen.h"
#include "tolvproject/priorities/riordinaemergenza.h"
#include "tolvproject/priorities/riordinapriorita.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace tolvproject {

namespace {
// riempiAlberoSettori writes a node's scope and id under these two roles and nodoSettori reads
// them back, so the two values must stay distinct.
constexpr int kRuoloAmbito = Qt::UserRole;
constexpr int kRuoloId = Qt::UserRole + 1;
} // namespace

// Generale adds no condition; Settore and Categoria add a condition on vId_Settore or
// vId_SubSettore. For example, Settore gives "... WHERE Id_Ente=:vId_Ente AND
// Id_Settore=:vId_Settore ORDER BY PrioGen, Id_Progetto".
QString sqlListaPriorita(AmbitoPriorita ambito) {
    QString sql = QStringLiteral(
        "SELECT Progetti.\"Id_Progetto\", Progetti.\"Id_Settore\", Progetti.\"Id_SubSettore\", "
        "Progetti.\"TipoProgetto\", Progetti.\"LivelloProgetto\", Progetti.\"PrioGen\", "
        "Progetti.\"PrioSet\", "
        "Progetti.\"PrioCat\", Progetti.\"Denominazione\", Progetti.\"CostoProgetto\" FROM Progetti "
        "WHERE Progetti.\"Id_Ente\"=:vId_Ente");
    if (ambito == AmbitoPriorita::Settore)
        sql += QStringLiteral(" AND Progetti.\"Id_Settore\"=:vId_Settore");
    else if (ambito == AmbitoPriorita::Categoria)
        sql += QStringLiteral(" AND Progetti.\"Id_SubSettore\"=:vId_SubSettore");
    // Works that share a PrioGen (a list in need of the emergency renumbering) keep one order everywhere.
    return sql + QStringLiteral(" ORDER BY Progetti.\"PrioGen\", Progetti.\"Id_Progetto\"");
}

bool caricaListaPriorita(TolvProjectApp& app, data::Query& lista, AmbitoPriorita ambito, int idSettore,
                         int idSubSettore, QString* error) {
    // The connection is set again on every load, so the list follows whichever year is open now.
    lista.setConnection(app.annoAperto().connection());
    // A year another program holds leaves the list as it was.
    if (!lista.reopen(sqlListaPriorita(ambito), {{QStringLiteral("vId_Ente"), app.IdEnte()},
                                                 {QStringLiteral("vId_Settore"), idSettore},
                                                 {QStringLiteral("vId_SubSettore"), idSubSettore}})) {
        // error may be null; the caller then learns of the failure only from the false result.
        if (error)
            *error = lista.lastError();
        return false;
    }
    return true;
}

namespace {

QList<data::QueryModel::Column> colonnePriorita(bool prioritaModificabili) {
    // A NULL priority shows as an empty cell rather than 0.
    auto intero = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toLongLong()); };
    // The column order matters: grigliaPriorita stretches index 3, "Progetto ".
    return {
        {QStringLiteral("PrioGen"), QStringLiteral("Priorità gen."), intero, prioritaModificabili},
        {QStringLiteral("PrioSet"), QStringLiteral("Priorità set."), intero, prioritaModificabili},
        {QStringLiteral("PrioCat"), QStringLiteral("Priorità cat."), intero, prioritaModificabili},
        {QStringLiteral("Denominazione"), QStringLiteral("Progetto "), {}, false},
        {QStringLiteral("CostoProgetto"), QStringLiteral("Importo"),
         [](const QVariant& v) { return shared::formatMigliaia(v.toDouble()); }, false},
    };
}

// Keeps a grid's current row and its list's current row together (the grid's model must be set).
void collegaGriglia(QTableView& griglia, data::Query& lista) {
    QTableView* g = &griglia;
    data::Query* q = &lista;
    QObject::connect(q, &data::Query::currentChanged, g, [g](int row) {
        // A negative row (no current record) is ignored. A row the grid already shows is also
        // skipped, which stops this connection and the one below from echoing each other's moves.
        if (row < 0 || !g->model() || g->currentIndex().row() == row)
            return;
        // Keeps the grid's current column. When the grid has no current index its column is -1, so
        // qMax falls back to column 0.
        g->selectionModel()->setCurrentIndex(g->model()->index(row, qMax(0, g->currentIndex().column())),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        g->scrollTo(g->currentIndex());
    });
    QObject::connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, q,
                     [q](const QModelIndex& current) {
                         // The list is cached: any of its rows is reached.
                         if (current.isValid() && q->isOpen() && current.row() != q->recNo())
                             (void)q->moveTo(current.row());
                     });
}

void riempiAlberoSettori(QTreeWidget& albero) {
    albero.clear();
    // Tracks the most recent sector node; each category is attached under it, so the tree follows
    // the sequence of sectorTree.
    QTreeWidgetItem* settore = nullptr;
    for (const shared::SectorNode& n : shared::sectorTree()) {
        using Kind = shared::SectorNode::Kind;
        QTreeWidgetItem* item = nullptr;
        switch (n.kind) {
        case Kind::GeneralReport:
            // The root node stands for the whole programme: Generale scope with id 0.
            item = new QTreeWidgetItem(&albero, {QStringLiteral("Tolv")});
            item->setData(0, kRuoloAmbito, int(AmbitoPriorita::Generale));
            item->setData(0, kRuoloId, 0);
            break;
        case Kind::Sector:
            settore = item = new QTreeWidgetItem(&albero, {n.text});
            item->setData(0, kRuoloAmbito, int(AmbitoPriorita::Settore));
            item->setData(0, kRuoloId, n.idSettore);
            break;
        case Kind::Category:
            item = new QTreeWidgetItem(settore, {n.text});
            item->setData(0, kRuoloAmbito, int(AmbitoPriorita::Categoria));
            item->setData(0, kRuoloId, n.idSubSettore);
            break;
        // Report nodes get no item in this tree.
        case Kind::SectorReport:
            break;
        }
    }
    albero.expandAll();
}

} // namespace

QLabel* intestazionePriorita(QWidget* padre) {
    auto* header = new QLabel(padre);
    header->setAlignment(Qt::AlignCenter);
    QFont bold = header->font();
    bold.setBold(true);
    // The title is two points larger than the widget's default font.
    bold.setPointSize(bold.pointSize() + 2);
    header->setFont(bold);
    header->setFrameShape(QFrame::Panel);
    header->setMinimumHeight(32);
    return header;
}

void impaginaPriorita(QWidget* contenitore, QLabel* header, QWidget* lista, QLayout* pulsanti) {
    auto* layout = new QVBoxLayout(contenitore);
    layout->addWidget(header);
    // Stretch factor 1 gives the list all the spare height.
    layout->addWidget(lista, 1);
    layout->addLayout(pulsanti);
}

QTableView* grigliaPriorita(QWidget* padre, data::Query& lista, bool prioritaModificabili) {
    auto* griglia = new QTableView(padre);
    auto* model = new data::QueryModel(&lista, griglia);
    model->setColumns(colonnePriorita(prioritaModificabili));
    griglia->setModel(model);
    if (prioritaModificabili) {
        // Editable grids let any key start an edit. Read-only grids select whole rows instead.
        griglia->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
        griglia->horizontalHeader()->setSectionsClickable(true);
    } else {
        griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
        griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Column 3 is the work's name, which takes the remaining width.
    griglia->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    griglia->verticalHeader()->hide();
    // Must come after setModel: collegaGriglia connects to the selection model, and setModel is
    // what creates it.
    collegaGriglia(*griglia, lista);
    return griglia;
}

QTreeWidget* alberoSettori(QWidget* padre) {
    auto* albero = new QTreeWidget(padre);
    albero->setHeaderLabel(QStringLiteral("Settori"));
    riempiAlberoSettori(*albero);
    // Wide enough for its longest name (with the names expanded), so no category is cut.
    albero->expandAll();
    albero->setMinimumWidth(shared::larghezzaAlbero(*albero));
    return albero;
}

NodoSettori nodoSettori(const QTreeWidgetItem& item) {
    // Reads the two roles written by riempiAlberoSettori.
    return {AmbitoPriorita(item.data(0, kRuoloAmbito).toInt()), item.data(0, kRuoloId).toInt()};
}

// Only ASCII capitals change and accented letters stay as typed, so "Città NUOVA" becomes "città
// nuova".
QString minuscoleAZ(const QString& testo) {
    QString out = testo;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

std::optional<int> prioritaDigitata(TolvProjectApp& app, const QString& testo) {
    // An empty box is reported here. Any other text goes to interoRisposto, which shows its own
    // message when the text is not a whole number.
    if (testo.isEmpty()) {
        app.prompts().showMessage(QStringLiteral("Inserire la nuova Priorità"));
        return std::nullopt;
    }
    return shared::interoRisposto(testo, app.prompts());
}

shared::Risultato<Priorita> prioritaAnnoAperto(TolvProjectApp& app) {
    auto db = app.annoAperto().connection();
    // A missing or closed connection fails with a message naming the open year, and no service is
    // built.
    if (!db || !db->isOpen())
        return shared::Esito::fallito(
            QStringLiteral("L'archivio dell'anno %1 non è aperto").arg(app.annoAperto().year()));
    return Priorita(std::move(db), app.IdEnte());
}

bool spostaPriorita(TolvProjectApp& app, AmbitoPriorita ambito, int idProgetto, int nuova) {
    auto prio = prioritaAnnoAperto(app);
    if (!prio.ok()) {
        app.prompts().error(prio.errore());
        return false;
    }
    // modifica sends the general scope to ModifyPrioGen and the sector or category scope to ruota.
    // Each runs in its own transaction.
    const EsitoPriorita esito = prio->modifica(ambito, idProgetto, nuova);
    switch (esito.stato) {
    case EsitoPriorita::Stato::Fatto:
        prioritaCambiate(app);
        return true;
    // conteggio is the length of the scope's list. A sector of 7 works, for example, shows "fra 1
    // e 7".
    case EsitoPriorita::Stato::FuoriIntervallo:
        app.prompts().showMessage(QStringLiteral("Il valore deve essere compreso fra 1 e ") +
                                  QString::number(esito.conteggio));
        return false;
    case EsitoPriorita::Stato::Uguale:
        app.prompts().showMessage(QStringLiteral("Inserisci una priorità diversa da quella attuale "));
        return false;
    case EsitoPriorita::Stato::NonTrovato:
        // Removed meanwhile by another window: the lists catch up.
        prioritaCambiate(app);
        return false;
    case EsitoPriorita::Stato::Errore:
        app.prompts().error(esito.errore);
        return false;
    }
    // Reached only for a state outside the cases handled above.
    return false;
}

bool eliminaProgetto(TolvProjectApp& app, int idProgetto) {
    auto prio = prioritaAnnoAperto(app);
    if (!prio.ok()) {
        app.prompts().error(prio.errore());
        return false;
    }
    const EsitoPriorita esito = prio->eliminaProgetto(idProgetto);
    // Only Errore stops here. A NonTrovato outcome, meaning the work was already gone, still
    // counts as removed, and the windows reload.
    if (esito.stato == EsitoPriorita::Stato::Errore) {
        app.prompts().error(esito.errore);
        return false;
    }
    prioritaCambiate(app);
    return true;
}

void prioritaCambiate(TolvProjectApp& app) {
    // Each window reloads only while its pointer is set, meaning it is open. The sequence is the
    // emergency reorder, then the change dialog, then the reorder window.
    if (app.FrmRiordinaEmergenza)
        app.FrmRiordinaEmergenza->aggiornaLista();
    if (app.FrmPrio)
        app.FrmPrio->aggiornaLista();
    if (app.FrmRiordinaPriorita)
        app.FrmRiordinaPriorita->aggiornaLista();
}

} // namespace tolvproject
