/*
 * Builds the officials dialog on top of FormPersone. The grid and the shared person fields come
 * from the base; this form adds the received-on field and the button row. It checks the tax code
 * as the clerk leaves its box, and it closes by closing the query. showModal rereads the rows
 * first and runs the dialog only when that succeeds.
 */
#include "shared/responsabile.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/fieldbinder.h"
#include "shared/finestra.h"
#include "shared/querygrid.h"
#include "shared/validators.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shared {

TFrmResponsabile::TFrmResponsabile(data::Query& qrResponsabile, platform::Prompts& prompts,
                                   std::function<QString()> idEnte, QWidget* parent)
    : FormPersone(qrResponsabile, prompts, std::move(idEnte),
                  QStringLiteral("Prima di inserire un nuovo responsabile\n\rdevi compilare i campi vuoti"),
                  parent) {
    setObjectName(QStringLiteral("FrmResponsabile"));
    // Qt::Tool makes the dialog a tool window, which is kept above its parent.
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("Funzionario responsabile lavori pubblici"));

    creaGrigliaECampi(QStringLiteral("Cognome"), 180);
    EdtDataRicevimento = m_binder->lineEdit(this, QStringLiteral("DataRicevimento"));

    auto* personali = new QGroupBox(QStringLiteral("Dati personali"), this);
    righeDatiPersonali(new QFormLayout(personali));

    auto* contatti = new QGroupBox(QStringLiteral("Contatti"), this);
    auto* fc = new QFormLayout(contatti);
    righeContatti(fc);
    fc->addRow(QStringLiteral("Data ricevimento"), EdtDataRicevimento);
    // The empty label puts the example text under the field, in the value column.
    fc->addRow(QString(), new QLabel(QStringLiteral("es data ricevimento :   Lunedì,  giovedì  e venerdì - "
                                                    "dalle ore 10,3  alle ore 13, 30 "),
                                     this));

    BtnNuovo = new QPushButton(QStringLiteral("Nuovo"), this);
    BtnElimina = new QPushButton(QStringLiteral("Elimina"), this);
    BtnOK = new QPushButton(QStringLiteral("   &OK    "), this);
    BtnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);

    auto* right = new QVBoxLayout;
    right->addWidget(personali);
    right->addWidget(contatti);
    right->addStretch();
    right->addLayout(rigaPulsanti({BtnNuovo, BtnElimina, BtnOK, BtnChiudi}));
    auto* main = new QHBoxLayout(this);
    main->addWidget(Grid);
    main->addLayout(right, 1);

    // The check runs whenever editing of the tax code box finishes, on Enter or when the box loses
    // the focus.
    connect(EdtCodFisc, &QLineEdit::editingFinished, this,
            [this] { ControllaCodiceFiscale(EdtCodFisc->text(), m_prompts); });
    collegaPulsanti(BtnOK, BtnNuovo, BtnElimina);
    connect(BtnChiudi, &QPushButton::clicked, this, [this] {
        // Changes not written yet go with the query.
        m_query.close();
        // Accepted is what showModal returns after Chiudi, even when nothing was saved.
        done(QDialog::Accepted);
    });
}

TFrmResponsabile::~TFrmResponsabile() = default;

int TFrmResponsabile::showModal() {
    // When the officials cannot be reread, the dialog is not shown and the result is Rejected.
    if (!rileggi())
        return QDialog::Rejected;
    setWindowTitle(QStringLiteral("Funzionario responsabile lavori pubblici"));
    return m_prompts.exec(*this);
}

} // namespace shared
