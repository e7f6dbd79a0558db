#include "tolvproject/priorities/priogen.h"

#include "platform/prompts.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/priorities/priolista.h"
#include "tolvproject/workspace/archivio.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace tolvproject {

TFrmPrio::TFrmPrio(TolvProjectApp& app, QWidget* parent) : QDialog(parent), m_app(app) {
    setObjectName(QStringLiteral("FrmPrio"));
    resize(760, 520);

    Header = intestazionePriorita(this);
    DBGrid1 = grigliaPriorita(this, QGen, false);

    LblNuovaPriorita = new QLabel(this);
    EditPriorita = new QLineEdit(this);
    EditPriorita->setMaximumWidth(80);
    BtnCambiaPriorita = new QPushButton(QStringLiteral("  Cambia Priorità     "), this);
    BtnChiudi = new QPushButton(QStringLiteral("  Chiudi"), this);
    BtnCambiaPriorita->setAutoDefault(false);
    BtnChiudi->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LblNuovaPriorita);
    bottom->addWidget(EditPriorita);
    bottom->addStretch();
    bottom->addWidget(BtnCambiaPriorita);
    bottom->addWidget(BtnChiudi);
    impaginaPriorita(this, Header, DBGrid1, bottom);

    connect(BtnCambiaPriorita, &QPushButton::clicked, this, &TFrmPrio::CambiaPriorita);
    connect(EditPriorita, &QLineEdit::returnPressed, this, &TFrmPrio::CambiaPriorita);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmPrio::Chiudi);
}

TFrmPrio::~TFrmPrio() = default;

int TFrmPrio::Mostra(const QString& TipoPriorita, int IdProgettoCorrente, int IdSubSettoreCorrente) {
    m_ambito = ambitoDaTesto(TipoPriorita).value_or(AmbitoPriorita::Generale);
    m_idProgetto = IdProgettoCorrente;
    m_idSubSettoreLista = IdSubSettoreCorrente;
    m_idSettore = m_idSubSettore = 0;
    QString err;
    auto prio = prioritaAnnoAperto(m_app);
    if (prio.ok()) {
        const auto p = prio->progetto(IdProgettoCorrente);
        if (!p.ok())
            err = p.errore();
        else if (p.valore()) {
            m_idSettore = p.valore()->Id_Settore;
            m_idSubSettore = p.valore()->Id_SubSettore;
        }
    } else {
        err = prio.errore();
    }
    if (!err.isEmpty()) {
        m_app.prompts().error(err);
        return QDialog::Rejected;
    }

    const QString anno = QStringLiteral("Tolv anno ") + m_app.FrmModuloDati->AnnoArchivio;
    switch (m_ambito) {
    case AmbitoPriorita::Generale:
        setWindowTitle(anno + QStringLiteral(" - Priorità generale"));
        Header->setText(QStringLiteral("Cambia Priorità generale"));
        LblNuovaPriorita->setText(QStringLiteral("Nuova priorità generale"));
        break;
    case AmbitoPriorita::Settore:
        setWindowTitle(anno + QStringLiteral(" - Priorità di settore"));
        Header->setText(QStringLiteral("Cambia Priorità di settore"));
        LblNuovaPriorita->setText(QStringLiteral("Nuova priorità di settore"));
        break;
    case AmbitoPriorita::Categoria:
        setWindowTitle(anno + QStringLiteral(" - Priorità di categoria"));
        Header->setText(QStringLiteral("Cambia Priorità di categoria"));
        LblNuovaPriorita->setText(QStringLiteral("Nuova priorità di categoria"));
        break;
    }
    if (!carica())
        return QDialog::Rejected;
    EditPriorita->clear();
    EditPriorita->setFocus();
    vaiAlProgetto();

    const int result = m_app.prompts().exec(*this);
    // However the dialog went away, the card gets its list back on the work.
    if (QGen.isOpen())
        Chiudi();
    return result;
}

bool TFrmPrio::carica() {
    QString err;
    if (!caricaListaPriorita(m_app, QGen, m_ambito, m_idSettore, m_idSubSettore, &err)) {
        m_app.prompts().error(err);
        return false;
    }
    return true;
}

void TFrmPrio::vaiAlProgetto() {
    // Only where the list shows: the move itself is by the work's id.
    (void)QGen.locate(u"Id_Progetto", m_idProgetto);
}

void TFrmPrio::CambiaPriorita() {
    const std::optional<int> nuova = prioritaDigitata(m_app, EditPriorita->text());
    if (!nuova)
        return;
    vaiAlProgetto();
    (void)spostaPriorita(m_app, m_ambito, m_idProgetto, *nuova); // a refusal or failure is shown there
    EditPriorita->clear();
}

void TFrmPrio::aggiornaLista() {
    if (!QGen.isOpen())
        return;
    if (carica())
        vaiAlProgetto();
}

void TFrmPrio::Chiudi() {
    TFrmModuloDati& dm = *m_app.FrmModuloDati;
    data::Query& progetti = dm.QrProgetti;
    // Back on the work in the list, best effort: nothing is written here. What another window typed on the
    // list and did not save (the budget window's commitments) goes with it only if the clerk agrees; kept,
    // the list stays as it is, and so does a list of a year another program holds.
    if (!m_app.FrmArchivio->puoRicaricare()) {
        QGen.close();
        QDialog::reject();
        return;
    }
    if (progetti.reopen(QStringLiteral(" Select * FROM Progetti WHERE Progetti.\"Id_SubSettore\"=:vIdSettore "
                                       "AND Progetti.\"Id_Ente\"=:vId_Ente"),
                        {{QStringLiteral("vIdSettore"), m_idSubSettoreLista},
                         {QStringLiteral("vId_Ente"), m_app.IdEnte()}}))
        (void)progetti.locate(u"Id_Progetto", m_idProgetto);
    else
        m_app.prompts().error(progetti.lastError());
    QGen.close();
    QDialog::reject();
}

void TFrmPrio::reject() {
    // The close box and Esc do what "  Chiudi" does.
    Chiudi();
}

} // namespace tolvproject
