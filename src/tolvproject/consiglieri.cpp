/*
 * Edits the people of the current body, administrators and councillors, in a frameless dialog over
 * the data module's QrConsiglieri query. The grid lists the query by Cognome, and the line edits
 * are bound to its fields through a FieldBinder. The Elimina, Nuovo and Salva buttons and the
 * grid's row choice all go to m_elenco, which reads the body id at the moment of each call.
 * Clicking in Qualifica opens a list of roles over the form, and picking one writes both the role
 * and its Parametro into the current record. showModal reopens the query for the current body
 * before the dialog runs, so the list is that body's at each opening.
 */
#include "tolvproject/consiglieri.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/fieldbinder.h"
#include "shared/querygrid.h"
#include "tolvproject/modulodati.h"
#include "tolvproject/tolvprojectapp.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvproject {

// The order of these names is the order the role list shows and the index ParametroRuolo looks up,
// so a role added or moved here needs its entry in kParametro moved with it.
QStringList ruoliConsiglieri() {
    return {QStringLiteral("Sindaco"),     QStringLiteral("Presidente Provincia"),
            QStringLiteral("Assessore"),   QStringLiteral("Presidente Consiglio"),
            QStringLiteral("Consigliere"), QStringLiteral("Altro")};
}

// The role is found by exact, case-sensitive match and its index picks the value: "Presidente
// Consiglio" is index 3 and gives 1, "Altro" is index 5 and gives 2, and any name not in the list
// gives -1.
int ParametroRuolo(const QString& ruolo) {
    static const int kParametro[] = {0, 0, 0, 1, 1, 2};
    const int i = int(ruoliConsiglieri().indexOf(ruolo));
    return i < 0 ? -1 : kParametro[i];
}

// The body id is passed to m_elenco as a lambda, not a value, so a body changed after the dialog
// was built is still the one new rows get.
TFrmConsiglieri::TFrmConsiglieri(TolvProjectApp& app, QWidget* parent)
    : QDialog(parent), m_app(app),
      m_elenco(
          app.FrmModuloDati->QrConsiglieri, app.prompts(), [&app] { return app.IdEnte(); },
          QStringLiteral("Prima di inserire una nuova persona\n\rdevi compilare i campi vuoti")),
      m_binder(new shared::FieldBinder(app.FrmModuloDati->QrConsiglieri, app.prompts(), this)) {
    setObjectName(QStringLiteral("FrmConsiglieri"));
    setWindowTitle(QStringLiteral("Amministratori e Consiglieri comunali"));
    setWindowFlag(Qt::FramelessWindowHint);
    data::Query& q = app.FrmModuloDati->QrConsiglieri;

    LblTitolo = new QLabel(QStringLiteral("     Amministratori e cosiglieri      "), this);
    BtnChiudiBarra = new QToolButton(this);
    BtnChiudiBarra->setText(QStringLiteral("X"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(LblTitolo, 1);
    barra->addWidget(BtnChiudiBarra);

    Grid = new shared::QueryGrid(
        q, {{QStringLiteral("Cognome"), QStringLiteral("Amministratori e consiglieri"), {}}}, this);
    Grid->setMinimumWidth(200);

    using Case = shared::FieldBinder::Case;
    // Each field gets one line edit bound to the named column; text is kept as typed unless a case
    // is given, as for Email, which is held lower-case.
    auto edit = [this](const QString& field, Case c = Case::AsTyped) {
        auto* e = new QLineEdit(this);
        m_binder->bind(e, field, c);
        return e;
    };
    EdtTitolo = edit(QStringLiteral("Titolo"));
    EdtCognome = edit(QStringLiteral("Cognome"));
    EdtNome = edit(QStringLiteral("Nome"));
    EdtQualifica = edit(QStringLiteral("Qualifica"));
    EdtCodFisc = edit(QStringLiteral("Cod_FISC"));
    EdtIndirizzo = edit(QStringLiteral("Indirizzo"));
    EdtTelefono = edit(QStringLiteral("Telefono"));
    EdtCellulare = edit(QStringLiteral("Cellulare"));
    EdtEmail = edit(QStringLiteral("Email"), Case::Lower);
    // A press in Qualifica is caught in eventFilter to open the role list; the field itself stays
    // free to type in.
    EdtQualifica->installEventFilter(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Titolo"), EdtTitolo);
    form->addRow(QStringLiteral("Cognome"), EdtCognome);
    form->addRow(QStringLiteral("Nome"), EdtNome);
    form->addRow(QStringLiteral("Qualifica"), EdtQualifica);
    form->addRow(QStringLiteral("Codice fiscale"), EdtCodFisc);
    form->addRow(QStringLiteral("Indirizzo"), EdtIndirizzo);
    auto* telefoni = new QHBoxLayout;
    telefoni->addWidget(EdtTelefono);
    telefoni->addWidget(EdtCellulare);
    form->addRow(QStringLiteral("Telefono / Cellulare"), telefoni);
    form->addRow(QStringLiteral("e_mail"), EdtEmail);

    // Floats over the boxes below "Qualifica" while it is open.
    LstRuoli = new QListWidget(this);
    LstRuoli->addItems(ruoliConsiglieri());
    LstRuoli->hide();

    BtnElimina = new QPushButton(QStringLiteral("   Elimina      "), this);
    BtnNuovo = new QPushButton(QStringLiteral("   Nuovo         "), this);
    BtnSalva = new QPushButton(QStringLiteral("   Salva  "), this);
    BtnChiudi = new QPushButton(QStringLiteral("   Chiudi   "), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // With auto-default off, Enter in a line edit does not press whichever button last had focus.
    for (QPushButton* b : {BtnElimina, BtnNuovo, BtnSalva, BtnChiudi}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* body = new QHBoxLayout;
    body->addWidget(Grid);
    body->addLayout(form, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(barra);
    main->addLayout(body, 1);
    main->addLayout(buttons);

    connect(BtnSalva, &QPushButton::clicked, this, [this] { m_elenco.Salva(); });
    // Focus moves to the first field only when m_elenco accepted the new row; when it refuses, the
    // form is left as it was.
    connect(BtnNuovo, &QPushButton::clicked, this, [this] {
        if (m_elenco.Nuovo())
            EdtTitolo->setFocus();
    });
    connect(BtnElimina, &QPushButton::clicked, this, [this] { m_elenco.Elimina(); });
    connect(BtnChiudi, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(BtnChiudiBarra, &QToolButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(Grid, &shared::QueryGrid::rowPicked, this, [this](int row) { m_elenco.rigaScelta(row); });
    // A single click writes the role but leaves the list open, so another role can still be
    // chosen; only a double click closes it.
    connect(LstRuoli, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ScegliRuolo(item->text()); });
    connect(LstRuoli, &QListWidget::itemDoubleClicked, LstRuoli, &QWidget::hide);
}

TFrmConsiglieri::~TFrmConsiglieri() = default;

// Closing first and then setting vId_Ente makes the query read the current body again even when it
// was already open for another one.
int TFrmConsiglieri::showModal() {
    data::Query& q = m_app.FrmModuloDati->QrConsiglieri;
    q.close();
    q.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
    // On a failed open the dialog is not shown at all and the caller gets Rejected.
    if (!q.open()) {
        m_app.prompts().error(q.lastError());
        return QDialog::Rejected;
    }
    // A role list left open when the dialog was last closed would otherwise show again at once.
    LstRuoli->hide();
    return m_app.prompts().exec(*this);
}

void TFrmConsiglieri::mostraRuoli() {
    // The list is a child of the dialog, so the field's lower-left corner is mapped into dialog
    // coordinates to place it just under Qualifica.
    const QPoint below = EdtQualifica->mapTo(this, QPoint(0, EdtQualifica->height()));
    // Height fits the six roles plus a 6-pixel margin: with rows 18 pixels high the list is 114
    // pixels tall; the width matches the field.
    LstRuoli->setGeometry(below.x(), below.y(), EdtQualifica->width(), LstRuoli->sizeHintForRow(0) * 6 + 6);
    LstRuoli->show();
    // Raised so it is drawn over the fields below Qualifica instead of behind them.
    LstRuoli->raise();
}

// A name outside the role list gives false before the query is touched, and a closed query gives
// false with no message.
bool TFrmConsiglieri::ScegliRuolo(const QString& ruolo) {
    const int parametro = ParametroRuolo(ruolo);
    if (parametro < 0)
        return false;
    data::Query& q = m_app.FrmModuloDati->QrConsiglieri;
    if (!q.isOpen())
        return false;
    // The calls stop at the first failure, so when edit fails neither value is written; nothing
    // here saves the record, which stays in edit.
    if (!q.edit() || !q.setValue(QStringLiteral("Parametro"), parametro) ||
        !q.setValue(QStringLiteral("Qualifica"), ruolo)) {
        m_app.prompts().error(q.lastError());
        return false;
    }
    return true;
}

bool TFrmConsiglieri::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdtQualifica && event->type() == QEvent::MouseButtonPress)
        mostraRuoli();
    // The base's result is returned, so the press is not swallowed and also reaches the field.
    return QDialog::eventFilter(watched, event);
}

} // namespace tolvproject
