/*
 * A window for moving the body's works to new places in the order of one scope, and for finding a
 * work by name. The constructor lays the grid over a read-only memo that shows the current work's
 * Denominazione; QGen's currentChanged and reset signals keep that memo in step. CambiaPriorita
 * reads the typed place through prioritaDigitata and passes the move to spostaPriorita.
 * CercaProgetto keeps state between clicks in m_trovato, m_contaTrovati and m_idInizioRicerca, and
 * any edit of the search text makes the next click start a new search.
 */
#include "tolvproject/priorities/riordinapriorita.h"

#include "platform/prompts.h"
#include "shared/querygrid.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/priorities/priolista.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvproject {

// The list is opened in ReadOnly mode, so here a place changes only through CambiaPriorita and the
// move it hands on.
TFrmRiordinaPriorita::TFrmRiordinaPriorita(TolvProjectApp& app, QWidget* parent)
    : FinestraPriorita(app, data::Query::Mode::ReadOnly, false, QStringLiteral("Cambia la priorità nel "),
                       parent) {
    setObjectName(QStringLiteral("FrmRiordinaPriorita"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    MnuCerca = file->addAction(QStringLiteral("Cerca"));
    MnuChiudi = file->addAction(QStringLiteral("Chiudi"));

    QWidget* central = centralWidget();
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
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Testo da cercare"), central));
    bottom->addWidget(EditCerca, 1);
    bottom->addWidget(new QLabel(QStringLiteral("Nuova priorità"), central));
    bottom->addWidget(EditPriorita);
    bottom->addWidget(BtnCambiaPriorita);
    bottom->addWidget(BtnCerca);
    bottom->addWidget(BtnChiudi);
    // impagina puts the grid-and-memo column above the bottom row of labels, boxes and buttons.
    impagina(destra, bottom);

    connect(BtnCambiaPriorita, &QPushButton::clicked, this, &TFrmRiordinaPriorita::CambiaPriorita);
    // Enter in the priority box does the same as the button.
    connect(EditPriorita, &QLineEdit::returnPressed, this, &TFrmRiordinaPriorita::CambiaPriorita);
    connect(BtnCerca, &QPushButton::clicked, this, &TFrmRiordinaPriorita::CercaProgetto);
    connect(MnuCerca, &QAction::triggered, this, &TFrmRiordinaPriorita::CercaProgetto);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmRiordinaPriorita::Chiudi);
    connect(MnuChiudi, &QAction::triggered, this, &TFrmRiordinaPriorita::Chiudi);
    // Another text starts a new search.
    connect(EditCerca, &QLineEdit::textChanged, this, [this] { m_trovato = false; });
    // The memo follows reset as well as the current row, so it is emptied when the list is
    // reloaded into an empty or closed state.
    connect(&QGen, &data::Query::currentChanged, this, [this] { aggiornaMemo(); });
    connect(&QGen, &data::Query::reset, this, [this] { aggiornaMemo(); });
}

TFrmRiordinaPriorita::~TFrmRiordinaPriorita() = default;

void TFrmRiordinaPriorita::FormShow() {
    mostraListaGenerale(QStringLiteral(" - Riordina la priorità "));
    // A place typed during an earlier showing is not carried over.
    EditPriorita->clear();
}

void TFrmRiordinaPriorita::aggiornaMemo() {
    DBMemo1->setPlainText(QGen.isOpen() && !QGen.isEmpty() ? QGen.asString(u"Denominazione") : QString());
}

// carica is given the current work's id, so after the reload the same work stays selected.
void TFrmRiordinaPriorita::aggiornaLista() {
    if (QGen.isOpen())
        carica(idCorrente());
}

void TFrmRiordinaPriorita::CambiaPriorita() {
    // With nothing listed there is no work to move, so the typed place is thrown away.
    if (!QGen.isOpen() || QGen.isEmpty()) {
        m_app.prompts().showMessage(QStringLiteral(" Progetti non selezionati "));
        EditPriorita->clear();
        return;
    }
    // When prioritaDigitata gives nothing, the method returns at once and the text stays in the
    // box.
    const std::optional<int> nuova = prioritaDigitata(m_app, EditPriorita->text());
    if (!nuova)
        return;
    // The id is read before the move, so a refused move can look up this same work again.
    const int id = idCorrente();
    // Refused: back on the work typed for, if it is still listed.
    if (!spostaPriorita(m_app, m_ambito, id, *nuova))
        (void)QGen.locate(u"Id_Progetto", id);
    EditPriorita->clear();
}

void TFrmRiordinaPriorita::CercaProgetto() {
    const QString testo = EditCerca->text();
    if (testo.isEmpty()) {
        m_app.prompts().showMessage(QStringLiteral("Il testo da cercare non è stato indicato"));
        return;
    }
    if (!QGen.isOpen())
        return;
    int row;
    // A repeated click goes on from the row after the current one. For example, if the first click
    // lands on row 4, the next click searches from row 5 and the count becomes 2.
    if (m_trovato) {
        row = QGen.recNo() + 1;
    } else {
        m_idInizioRicerca = idCorrente();
        row = 0;
        m_contaTrovati = 0;
    }
    // Both the field and the search text pass through minuscoleAZ, so the two are compared in the
    // same form.
    row = shared::cercaRiga(QGen, u"Denominazione", row, minuscoleAZ(testo), minuscoleAZ);
    if (row >= 0) {
        (void)QGen.moveTo(row); // the list is cached: any of its rows is reached
        m_trovato = true;
        ++m_contaTrovati;
        return;
    }
    // End of the list: back where the search began (best effort: that work may have gone).
    (void)QGen.locate(u"Id_Progetto", m_idInizioRicerca);
    // The count is cleared after a report, so the next run counts from zero again.
    if (m_contaTrovati == 0) {
        m_app.prompts().showMessage(QStringLiteral("Nessun progetto trovato"));
    } else {
        m_app.prompts().showMessage(QStringLiteral("Ricerca terminata  \n\rSono stati trovati  ") +
                                    QString::number(m_contaTrovati) + QStringLiteral("  progetti  "));
        m_contaTrovati = 0;
    }
}

} // namespace tolvproject
