/*
 * A modal dialog that edits the body's zones on a query owned elsewhere. A grid lists the zone
 * names, the line edits and the memo are bound through FieldBinder to the query's current row, and
 * the buttons save, append, delete and close. Every save first takes the text still in an edit,
 * refuses an empty name, then writes with the body code from the idEnte callback. showModal
 * reopens the query for that code before running the dialog, and chiusa afterwards either closes
 * the query or drops its unsaved changes, by variant.
 */
#include "shared/zone.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/fieldbinder.h"
#include "shared/finestra.h"
#include "shared/querygrid.h"
#include "shared/recordwrite.h"
#include "shared/rifiuto.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shared {

namespace {

// Title of the information box Salva shows for a missing name.
const QString kTitolo = QStringLiteral("Messaggio");

} // namespace

TFrmZone::TFrmZone(data::Query& qrZone, platform::Prompts& prompts, std::function<QString()> idEnte,
                   Variante variante, QWidget* parent)
    : QDialog(parent), m_query(qrZone), m_prompts(prompts), m_idEnte(std::move(idEnte)), m_variante(variante),
      m_binder(new FieldBinder(qrZone, prompts, this)) {
    setObjectName(QStringLiteral("FrmZone"));
    setWindowTitle(QStringLiteral("Zone comunali"));

    Grid =
        new QueryGrid(qrZone, {{QStringLiteral("Denominazione"), QStringLiteral("Denominazione"), {}}}, this);
    Grid->setMinimumWidth(200);
    MnuEliminaZona = new QAction(QStringLiteral("Elinina zona selezionata"), this);
    // ActionsContextMenu turns the grid's actions into its right-click menu, so deleting is
    // offered there as well as on the button.
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid->addAction(MnuEliminaZona);

    EdtDenominazione = m_binder->lineEdit(this, QStringLiteral("Denominazione"));
    EdtPopResidente = m_binder->lineEdit(this, QStringLiteral("Pop_Residente"));
    EdtSuperficie = m_binder->lineEdit(this, QStringLiteral("Superficie"));
    EdtPerimetro = m_binder->lineEdit(this, QStringLiteral("Perimetro"));
    EdtPopStagionale = m_binder->lineEdit(this, QStringLiteral("Pop_Stagionale"));
    MemoDescrizione = new QPlainTextEdit(this);
    m_binder->bind(MemoDescrizione, QStringLiteral("Dscrizione"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Denominazione "), EdtDenominazione);
    form->addRow(QStringLiteral("Popolazione residente"), EdtPopResidente);
    form->addRow(QStringLiteral("Superficie   (kmq)"), EdtSuperficie);
    form->addRow(QStringLiteral("Perimetro     (km)"), EdtPerimetro);
    form->addRow(QStringLiteral("Popolazione stagionale"), EdtPopStagionale);
    form->addRow(QStringLiteral("Descrizione "), MemoDescrizione);

    BtnElimina = new QPushButton(QStringLiteral("Elimina"), this);
    BtnNuovo = new QPushButton(QStringLiteral("&Nuovo"), this);
    BtnSalva = new QPushButton(QStringLiteral("Salva"), this);
    BtnChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    QHBoxLayout* buttons = rigaPulsanti({BtnElimina, BtnNuovo, BtnSalva, BtnChiudi});
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addWidget(Grid);
    main->addLayout(right, 1);

    connect(BtnSalva, &QPushButton::clicked, this, &TFrmZone::Salva);
    // The name edit gets the focus only when both the save and the append succeeded; a refusal
    // leaves the focus where it was.
    connect(BtnNuovo, &QPushButton::clicked, this, [this] {
        if (Nuovo())
            EdtDenominazione->setFocus();
    });
    connect(BtnElimina, &QPushButton::clicked, this, &TFrmZone::Elimina);
    connect(MnuEliminaZona, &QAction::triggered, this, &TFrmZone::Elimina);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmZone::Chiudi);
    // A row picked in the grid is handed to spostaSuRiga together with the query.
    connect(Grid, &QueryGrid::rowPicked, this, [this](int row) { spostaSuRiga(m_query, row); });
}

TFrmZone::~TFrmZone() = default;

int TFrmZone::showModal() {
    // The data module's own zones query, reread: its text (and its order, which the card's pick list
    // shows) stays the module's.
    m_query.close();
    // Without a callback the parameter is bound to an empty text.
    m_query.setParam(QStringLiteral("vIdEnte"), m_idEnte ? m_idEnte() : QString());
    // On failure the error is shown and the dialog never runs, so chiusa is not called either.
    if (!m_query.open()) {
        m_prompts.error(m_query.lastError());
        return QDialog::Rejected;
    }
    setWindowTitle(QStringLiteral("Zone comunali"));
    const int result = m_prompts.exec(*this);
    // Runs after every modal run, whatever its result, so the query is left as the variant
    // requires.
    chiusa();
    return result;
}

void TFrmZone::chiusa() {
    if (m_variante == Variante::Principale) {
        m_query.close();
    } else {
        // The chooser lists what is in the table: what was not saved goes, as it does with the query closed.
        m_query.cancelUpdates();
    }
}

// False with a closed query or no current row (recNo below 0); a name made only of blanks counts
// as empty.
bool TFrmZone::denominazioneCompilata() const {
    return m_query.isOpen() && m_query.recNo() >= 0 &&
           !m_query.asString(QStringLiteral("Denominazione")).trimmed().isEmpty();
}

bool TFrmZone::ApplyZone() {
    return saveRecord(m_query, m_prompts, m_idEnte ? m_idEnte() : QString());
}

bool TFrmZone::Salva() {
    // The name as typed, also in a box not left yet.
    if (!prendiDigitato(m_query, m_prompts))
        return false;
    if (!denominazioneCompilata()) {
        m_prompts.message(platform::Prompts::Icon::Information, kTitolo,
                          QStringLiteral("Inserisci la denominazione della zona"));
        return false;
    }
    return ApplyZone();
}

bool TFrmZone::Nuovo() {
    // Short-circuit: a refused save, whether for an empty name or a failed write, appends no new
    // row.
    return Salva() && appendRecord(m_query, m_prompts);
}

bool TFrmZone::Elimina() {
    return deleteRecord(m_query, m_prompts, QStringLiteral("Vuoi eliminare la zona selezionata ?"),
                        m_idEnte ? m_idEnte() : QString());
}

bool TFrmZone::Chiudi() {
    if (!prendiDigitato(m_query, m_prompts))
        return false;
    // A row with no name is neither saved nor refused: closing goes ahead; only a failed write of
    // a named row keeps the dialog open.
    if (denominazioneCompilata() && !ApplyZone())
        return false;
    // Rejected is what showModal then returns.
    done(QDialog::Rejected);
    return true;
}

} // namespace shared
