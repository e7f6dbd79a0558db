#include "shared/responsabile.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/fieldbinder.h"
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
    : QDialog(parent), m_query(qrResponsabile), m_prompts(prompts), m_idEnte(std::move(idEnte)),
      m_elenco(qrResponsabile, prompts, m_idEnte,
               QStringLiteral("Prima di inserire un nuovo responsabile\n\rdevi compilare i campi vuoti")),
      m_binder(new FieldBinder(qrResponsabile, prompts, this)) {
    setObjectName(QStringLiteral("FrmResponsabile"));
    setWindowFlag(Qt::Tool);
    setWindowTitle(QStringLiteral("Funzionario responsabile lavori pubblici"));

    Grid = new QueryGrid(qrResponsabile, {{QStringLiteral("Cognome"), QStringLiteral("Cognome"), {}}}, this);
    Grid->setMinimumWidth(180);

    auto edit = [this](const QString& field, FieldBinder::Case c = FieldBinder::Case::AsTyped) {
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
    EdtEmail = edit(QStringLiteral("Email"), FieldBinder::Case::Lower);
    EdtDataRicevimento = edit(QStringLiteral("DataRicevimento"));

    auto* personali = new QGroupBox(QStringLiteral("Dati personali"), this);
    auto* fp = new QFormLayout(personali);
    fp->addRow(QStringLiteral("Titolo"), EdtTitolo);
    fp->addRow(QStringLiteral("Cognome"), EdtCognome);
    fp->addRow(QStringLiteral("Nome"), EdtNome);
    fp->addRow(QStringLiteral("Qualifica"), EdtQualifica);
    fp->addRow(QStringLiteral("Codice fiscale"), EdtCodFisc);

    auto* contatti = new QGroupBox(QStringLiteral("Contatti"), this);
    auto* fc = new QFormLayout(contatti);
    fc->addRow(QStringLiteral("Indirizzo"), EdtIndirizzo);
    auto* telefoni = new QHBoxLayout;
    telefoni->addWidget(EdtTelefono);
    telefoni->addWidget(EdtCellulare);
    fc->addRow(QStringLiteral("Telefono / Cellulare"), telefoni);
    fc->addRow(QStringLiteral("e_mail"), EdtEmail);
    fc->addRow(QStringLiteral("Data ricevimento"), EdtDataRicevimento);
    fc->addRow(QString(), new QLabel(QStringLiteral("es data ricevimento :   Lunedì,  giovedì  e venerdì - "
                                                    "dalle ore 10,3  alle ore 13, 30 "),
                                     this));

    BtnNuovo = new QPushButton(QStringLiteral("Nuovo"), this);
    BtnElimina = new QPushButton(QStringLiteral("Elimina"), this);
    BtnOK = new QPushButton(QStringLiteral("   &OK    "), this);
    BtnChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    for (QPushButton* b : {BtnNuovo, BtnElimina, BtnOK, BtnChiudi})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BtnNuovo, BtnElimina, BtnOK, BtnChiudi})
        buttons->addWidget(b);
    auto* right = new QVBoxLayout;
    right->addWidget(personali);
    right->addWidget(contatti);
    right->addStretch();
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addWidget(Grid);
    main->addLayout(right, 1);

    connect(EdtCodFisc, &QLineEdit::editingFinished, this,
            [this] { ControllaCodiceFiscale(EdtCodFisc->text(), m_prompts); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { m_elenco.Salva(); });
    connect(BtnNuovo, &QPushButton::clicked, this, [this] {
        if (m_elenco.Nuovo())
            EdtTitolo->setFocus();
    });
    connect(BtnElimina, &QPushButton::clicked, this, [this] { m_elenco.Elimina(); });
    connect(BtnChiudi, &QPushButton::clicked, this, [this] {
        // Changes not written yet go with the query.
        m_query.close();
        done(QDialog::Accepted);
    });
    connect(Grid, &QueryGrid::rowPicked, this, [this](int row) { m_elenco.rigaScelta(row); });
}

TFrmResponsabile::~TFrmResponsabile() = default;

int TFrmResponsabile::showModal() {
    m_query.close();
    m_query.setParam(QStringLiteral("vId_Ente"), m_idEnte ? m_idEnte() : QString());
    if (!m_query.open()) {
        m_prompts.error(m_query.lastError());
        return QDialog::Rejected;
    }
    setWindowTitle(QStringLiteral("Funzionario responsabile lavori pubblici"));
    return m_prompts.exec(*this);
}

} // namespace shared
