#include "tolvproject/priorities/riordinaemergenza.h"

#include "platform/prompts.h"
#include "shared/rifiuto.h"
#include "shared/sessioneanno.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/priorities/cellapriorita.h"
#include "tolvproject/priorities/priolista.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace tolvproject {

// The list is cached and its three priorities can be typed (the name and the amount belong to the card).
TFrmRiordinaEmergenza::TFrmRiordinaEmergenza(TolvProjectApp& app, QWidget* parent)
    : FinestraPriorita(app, data::Query::Mode::Cached, true,
                       QStringLiteral("Cambia la priorità nel settore "), parent) {
    setObjectName(QStringLiteral("FrmRiordinaEmergenza"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    MnuChiudi = file->addAction(QStringLiteral("Chiudi"));

    QWidget* central = centralWidget();
    BtnRiordinaTutte = new QPushButton(QStringLiteral("Riordina tutte le priorità    "), central);
    BtnSalva = new QPushButton(QStringLiteral("      Salva "), central);
    BtnChiudi = new QPushButton(QStringLiteral("       Chiudi"), central);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BtnRiordinaTutte);
    bottom->addStretch();
    bottom->addWidget(BtnSalva);
    bottom->addWidget(BtnChiudi);
    impagina(DBGrid1, bottom);
    DBGrid1->setItemDelegate(new CellePriorita(*DBGrid1, QGen, app.prompts()));

    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrmRiordinaEmergenza::TitoloClick);
    connect(BtnRiordinaTutte, &QPushButton::clicked, this, &TFrmRiordinaEmergenza::RiordinaTutte);
    connect(BtnSalva, &QPushButton::clicked, this, [this] { (void)Salva(); }); // a failure is shown there
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmRiordinaEmergenza::Chiudi);
    connect(MnuChiudi, &QAction::triggered, this, &TFrmRiordinaEmergenza::Chiudi);
}

TFrmRiordinaEmergenza::~TFrmRiordinaEmergenza() = default;

void TFrmRiordinaEmergenza::FormShow() {
    mostraListaGenerale(QStringLiteral(" - Riordina la priorità in emergenza "));
}

void TFrmRiordinaEmergenza::aggiornaLista() {
    // Typed priorities not yet saved stay: a reload would drop them.
    if (QGen.isOpen() && !QGen.updatesPending())
        carica(idCorrente());
}

void TFrmRiordinaEmergenza::TitoloClick(int) {
    // A priority its cell refuses stays there, and nothing is renumbered.
    if (!QGen.isOpen() || !shared::prendiDigitato(QGen, m_app.prompts()))
        return;
    // The list's order as shown, before anything is written.
    QList<int> ordine;
    ordine.reserve(QGen.rowCount());
    const int key = QGen.fieldIndex(u"Id_Progetto");
    for (int row = 0; row < QGen.rowCount(); ++row)
        ordine.append(QGen.valueAt(row, key).toInt());
    const int id = idCorrente();

    // Typed priorities are saved first; the renumbering then overwrites the column of the scope.
    if (QGen.updatesPending() && !QGen.applyUpdates()) {
        m_app.prompts().error(QGen.lastError());
        return;
    }
    auto prio = prioritaAnnoAperto(m_app);
    const int chiave = m_ambito == AmbitoPriorita::Settore     ? m_idSettoreScelto
                       : m_ambito == AmbitoPriorita::Categoria ? m_idSubSettoreScelto
                                                               : 0;
    const shared::Esito esito =
        prio.ok() ? prio->rinumeraAmbito(m_ambito, chiave, ordine) : static_cast<const shared::Esito&>(prio);
    if (esito.ok()) {
        prioritaCambiate(m_app); // this list too
    } else {
        m_app.prompts().error(esito.errore());
        carica(id);
    }

    const int column = m_ambito == AmbitoPriorita::Generale ? 0 : m_ambito == AmbitoPriorita::Settore ? 1 : 2;
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(qMax(0, QGen.recNo()), column));
    DBGrid1->setFocus();
}

bool TFrmRiordinaEmergenza::Salva() {
    if (!QGen.isOpen())
        return false;
    if (!QGen.applyUpdates()) {
        // The typed priorities stay in the list, to be saved again; one its cell refused, in the cell.
        m_app.prompts().error(QGen.lastError());
        return false;
    }
    prioritaCambiate(m_app);
    return true;
}

shared::Risposta TFrmRiordinaEmergenza::domandaPerAnno() {
    // Typed priorities count, and one its cell refused (it waits there).
    const bool rifiutato = !QGen.updateRecord();
    if (!QGen.isOpen() || (!rifiutato && !QGen.updatesPending()))
        return shared::Risposta::No;
    return shared::chiediSalvataggio(
        m_app.prompts(), this, QStringLiteral("Attenzione !"),
        QStringLiteral("Vuoi salvare le priorità modificate in \"%1\" ?").arg(windowTitle().trimmed()));
}

bool TFrmRiordinaEmergenza::chiudiCon(shared::Risposta risposta) {
    // Sì was asked about typed priorities, or one its cell refused: saved, or the window stays.
    if (risposta == shared::Risposta::Si && QGen.isOpen() && !Salva())
        return false;                             // not saved: the reason has been shown, the window stays
    return FinestraPriorita::chiudiCon(risposta); // "Chiudi" drops what No gave up
}

void TFrmRiordinaEmergenza::RiordinaTutte() {
    TreeView1->setEnabled(false);
    Header->setText(QStringLiteral("Attendere - Riordinamento in corso"));
    QString header = titoloGenerale();
    bool fatto = false;
    if (m_app.prompts().question(QStringLiteral("Messaggio"),
                                 QStringLiteral("Vuoi cambiare le tre priorità in emergenza ?"))) {
        // Typed, unsaved priorities go: the renumbering starts from what the table holds.
        QGen.close();
        auto prio = prioritaAnnoAperto(m_app);
        const shared::Esito esito =
            prio.ok() ? prio->RiordinaTutte() : static_cast<const shared::Esito&>(prio);
        if (esito.ok()) {
            header = QStringLiteral("Riordinamento effettuato correttamente");
            fatto = true;
        } else {
            m_app.prompts().error(esito.errore());
        }
    }
    TreeView1->setEnabled(true);
    listaGenerale();
    Header->setText(header);
    if (fatto)
        prioritaCambiate(m_app);
}

} // namespace tolvproject
