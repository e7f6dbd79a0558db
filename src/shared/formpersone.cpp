/*
 * Builds the shared parts of the people forms and ties them to one query and one list. A subclass
 * calls creaGrigliaECampi first, because righeDatiPersonali, righeContatti and collegaPulsanti
 * place and wire the widgets it creates. The buttons act through m_elenco. rileggi reopens the
 * query for the body that m_idEnte names at that moment.
 */
#include "shared/formpersone.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/fieldbinder.h"
#include "shared/querygrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace shared {

FormPersone::FormPersone(data::Query& query, platform::Prompts& prompts, std::function<QString()> idEnte,
                         const QString& messaggioNuovo, QWidget* parent)
    : QDialog(parent), m_query(query), m_prompts(prompts), m_idEnte(std::move(idEnte)),
      m_elenco(query, prompts, m_idEnte, messaggioNuovo), m_binder(new FieldBinder(query, prompts, this)) {}

void FormPersone::creaGrigliaECampi(const QString& titoloColonna, int larghezzaGriglia) {
    Grid = new QueryGrid(m_query, {{QStringLiteral("Cognome"), titoloColonna, {}}}, this);
    Grid->setMinimumWidth(larghezzaGriglia);

    // m_binder binds each box to the query field named beside it; the Email box is bound in lower
    // case.
    EdtTitolo = m_binder->lineEdit(this, QStringLiteral("Titolo"));
    EdtCognome = m_binder->lineEdit(this, QStringLiteral("Cognome"));
    EdtNome = m_binder->lineEdit(this, QStringLiteral("Nome"));
    EdtQualifica = m_binder->lineEdit(this, QStringLiteral("Qualifica"));
    EdtCodFisc = m_binder->lineEdit(this, QStringLiteral("Cod_FISC"));
    EdtIndirizzo = m_binder->lineEdit(this, QStringLiteral("Indirizzo"));
    EdtTelefono = m_binder->lineEdit(this, QStringLiteral("Telefono"));
    EdtCellulare = m_binder->lineEdit(this, QStringLiteral("Cellulare"));
    EdtEmail = m_binder->lineEdit(this, QStringLiteral("Email"), FieldBinder::Case::Lower);
}

void FormPersone::righeDatiPersonali(QFormLayout* form) {
    form->addRow(QStringLiteral("Titolo"), EdtTitolo);
    form->addRow(QStringLiteral("Cognome"), EdtCognome);
    form->addRow(QStringLiteral("Nome"), EdtNome);
    form->addRow(QStringLiteral("Qualifica"), EdtQualifica);
    form->addRow(QStringLiteral("Codice fiscale"), EdtCodFisc);
}

void FormPersone::righeContatti(QFormLayout* form) {
    form->addRow(QStringLiteral("Indirizzo"), EdtIndirizzo);
    auto* telefoni = new QHBoxLayout;
    telefoni->addWidget(EdtTelefono);
    telefoni->addWidget(EdtCellulare);
    form->addRow(QStringLiteral("Telefono / Cellulare"), telefoni);
    form->addRow(QStringLiteral("e_mail"), EdtEmail);
}

void FormPersone::collegaPulsanti(QPushButton* salva, QPushButton* nuovo, QPushButton* elimina) {
    connect(salva, &QPushButton::clicked, this, [this] { m_elenco.Salva(); });
    connect(nuovo, &QPushButton::clicked, this, [this] {
        // The focus moves to Titolo only when the list accepted the new row.
        if (m_elenco.Nuovo())
            EdtTitolo->setFocus();
    });
    connect(elimina, &QPushButton::clicked, this, [this] { m_elenco.Elimina(); });
    connect(Grid, &QueryGrid::rowPicked, this, [this](int row) { m_elenco.rigaScelta(row); });
}

bool FormPersone::rileggi() {
    // The query is closed before its parameter changes, so that open() reads the rows again. With
    // no idEnte function the parameter is empty text.
    m_query.close();
    m_query.setParam(QStringLiteral("vId_Ente"), m_idEnte ? m_idEnte() : QString());
    if (!m_query.open()) {
        m_prompts.error(m_query.lastError());
        return false;
    }
    return true;
}

} // namespace shared
