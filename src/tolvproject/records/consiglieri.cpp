/*
 * A dialog for the body's administrators and councillors, working on FrmModuloDati->QrConsiglieri
 * through FormPersone, which provides the grid, the personal and contact fields and the
 * Salva/Nuovo/Elimina wiring. A mouse press on the Qualifica box opens a floating list of roles.
 * Clicking a role writes into the current record both its text (Qualifica) and its group number
 * (Parametro), which ParametroRuolo derives from the role. showModal reads the records again
 * before showing the dialog, and shows nothing if that read fails.
 */
#include "tolvproject/records/consiglieri.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/finestra.h"
#include "shared/querygrid.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"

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

// ParametroRuolo uses each role's position here as an index into its table, so the two must keep
// the same length and the same order.
QStringList ruoliConsiglieri() {
    return {QStringLiteral("Sindaco"),     QStringLiteral("Presidente Provincia"),
            QStringLiteral("Assessore"),   QStringLiteral("Presidente Consiglio"),
            QStringLiteral("Consigliere"), QStringLiteral("Altro")};
}

// Sindaco, Presidente Provincia and Assessore give 0; Presidente Consiglio and Consigliere give 1;
// Altro gives 2. For example, "Consigliere" is at index 4, so it gives 1. Any text not in the
// list, the empty one included, gives -1.
int ParametroRuolo(const QString& ruolo) {
    static const int kParametro[] = {0, 0, 0, 1, 1, 2};
    const int i = int(ruoliConsiglieri().indexOf(ruolo));
    return i < 0 ? -1 : kParametro[i];
}

// The body's id is passed as a lambda, so it is read when it is needed and not when the dialog is
// built.
TFrmConsiglieri::TFrmConsiglieri(TolvProjectApp& app, QWidget* parent)
    : FormPersone(
          app.FrmModuloDati->QrConsiglieri, app.prompts(), [&app] { return app.IdEnte(); },
          QStringLiteral("Prima di inserire una nuova persona\n\rdevi compilare i campi vuoti"), parent),
      m_app(app) {
    setObjectName(QStringLiteral("FrmConsiglieri"));
    setWindowTitle(QStringLiteral("Amministratori e Consiglieri comunali"));
    // Without a frame the dialog has no system title bar, so the label and the "X" button in its
    // top row take that part.
    setWindowFlag(Qt::FramelessWindowHint);

    LblTitolo = new QLabel(QStringLiteral("     Amministratori e cosiglieri      "), this);
    BtnChiudiBarra = new QToolButton(this);
    BtnChiudiBarra->setText(QStringLiteral("X"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(LblTitolo, 1);
    barra->addWidget(BtnChiudiBarra);

    creaGrigliaECampi(QStringLiteral("Amministratori e consiglieri"), 200);
    // The filter is what opens the role list; the box has no other way to open it.
    EdtQualifica->installEventFilter(this);

    auto* form = new QFormLayout;
    righeDatiPersonali(form);
    righeContatti(form);

    // Floats over the boxes below "Qualifica" while it is open.
    LstRuoli = new QListWidget(this);
    LstRuoli->addItems(ruoliConsiglieri());
    LstRuoli->hide();

    BtnElimina = new QPushButton(QStringLiteral("   Elimina      "), this);
    BtnNuovo = new QPushButton(QStringLiteral("   Nuovo         "), this);
    BtnSalva = new QPushButton(QStringLiteral("   Salva  "), this);
    BtnChiudi = new QPushButton(QStringLiteral("   Chiudi   "), this);

    auto* body = new QHBoxLayout;
    body->addWidget(Grid);
    body->addLayout(form, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(barra);
    main->addLayout(body, 1);
    main->addLayout(shared::rigaPulsanti({BtnElimina, BtnNuovo, BtnSalva, BtnChiudi}));

    collegaPulsanti(BtnSalva, BtnNuovo, BtnElimina);
    // Both close controls end the dialog as Accepted.
    connect(BtnChiudi, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(BtnChiudiBarra, &QToolButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(LstRuoli, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ScegliRuolo(item->text()); });
    // A single click sets the role and leaves the list open; a double click first fires that
    // single click and then hides the list.
    connect(LstRuoli, &QListWidget::itemDoubleClicked, LstRuoli, &QWidget::hide);
}

TFrmConsiglieri::~TFrmConsiglieri() = default;

int TFrmConsiglieri::showModal() {
    if (!rileggi())
        return QDialog::Rejected;
    // The role list may still be open from an earlier showing, so it is hidden before the dialog
    // opens.
    LstRuoli->hide();
    return m_app.prompts().exec(*this);
}

void TFrmConsiglieri::mostraRuoli() {
    const QPoint below = EdtQualifica->mapTo(this, QPoint(0, EdtQualifica->height()));
    // The list is placed just below the box in the dialog's coordinates, as wide as the box and as
    // tall as six rows plus 6 pixels.
    LstRuoli->setGeometry(below.x(), below.y(), EdtQualifica->width(), LstRuoli->sizeHintForRow(0) * 6 + 6);
    LstRuoli->show();
    LstRuoli->raise();
}

// An unknown role or a closed query returns false without writing anything; only a failed edit or
// setValue shows the database's error. Nothing here posts the record, so it stays in edit mode
// until it is saved.
bool TFrmConsiglieri::ScegliRuolo(const QString& ruolo) {
    const int parametro = ParametroRuolo(ruolo);
    if (parametro < 0)
        return false;
    data::Query& q = m_app.FrmModuloDati->QrConsiglieri;
    if (!q.isOpen())
        return false;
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
    // The event is always passed on, so the box still receives its own mouse press.
    return QDialog::eventFilter(watched, event);
}

} // namespace tolvproject
