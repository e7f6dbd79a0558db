/*
 * Records which official is responsible for the programme and builds the text that names him. The
 * free functions work on two queries of the data module. The Ente row keeps the chosen tax code in
 * Resp_Cod_FISC, and the officials query is opened with the body's code as vId_Ente and searched
 * by Cod_FISC. The panel opens that officials query in Apri and writes a choice at once on each
 * click or movement key. It sends every new label out through etichettaCambiata. AggiornaEtichetta
 * rebuilds the label from the Ente row, and this closes the officials query that the panel's grid
 * reads.
 */
#include "tolvproject/records/responsabiletolv.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/querygrid.h"
#include "shared/sessioneanno.h"
#include "shared/validators.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvproject {

namespace {

QString campo(const data::Query& q, const char* field) {
    return q.asString(QString::fromLatin1(field));
}

// Ente stands on the body's row after a year is opened; it is moved only when it does not.
bool suRigaEnte(data::Query& qrEnte, const QString& idEnte) {
    // Gives false when the query is closed or has no current row. A row that already has the code,
    // compared without regard to case, is kept without a search; otherwise locate's result
    // decides.
    if (!qrEnte.isOpen() || qrEnte.recNo() < 0)
        return false;
    if (qrEnte.asString(QStringLiteral("Id_Ente")).compare(idEnte, Qt::CaseInsensitive) == 0)
        return true;
    return qrEnte.locate(QStringLiteral("Id_Ente"), idEnte, true);
}

} // namespace

QString etichettaResponsabileScelto(const data::Query& q) {
    return QStringLiteral("Dirigente responsabile Tolv: ") + campo(q, "Titolo") + u' ' + campo(q, "Nome") +
           u' ' + campo(q, "Cognome");
}

QString EtichettaResponsabile(data::Query& qrEnte, data::Query& qrResponsabile, const QString& idEnte) {
    if (!suRigaEnte(qrEnte, idEnte))
        return {};
    // An empty Resp_Cod_FISC means no official has been chosen: the label is empty and the
    // officials query is left as it was.
    const QString codice = qrEnte.asString(QStringLiteral("Resp_Cod_FISC"));
    if (codice.isEmpty())
        return {};
    // The query is closed before the parameter is set so that reopening reads this body's rows;
    // whatever its state before, it ends closed.
    qrResponsabile.close();
    qrResponsabile.setParam(QStringLiteral("vId_Ente"), idEnte);
    QString testo;
    // An official who is not found, or a failed open, gives an empty label. This label puts two
    // blanks between parts and ends with two blanks, where etichettaResponsabileScelto uses one.
    if (qrResponsabile.open() && qrResponsabile.locate(QStringLiteral("Cod_FISC"), codice, true)) {
        const QString sep = QStringLiteral("  ");
        testo = QStringLiteral("Dirigente responsabile Tolv:  ") + campo(qrResponsabile, "Titolo") + sep +
                campo(qrResponsabile, "Nome") + sep + campo(qrResponsabile, "Cognome") + sep;
    }
    qrResponsabile.close();
    return testo;
}

bool ScegliResponsabileTolv(data::Query& qrEnte, data::Query& qrResponsabile, platform::Prompts& prompts,
                            const QString& idEnte, QString* etichetta) {
    // The official is the current row of qrResponsabile; a closed query or no current row refuses
    // the choice without a message.
    if (!qrResponsabile.isOpen() || qrResponsabile.recNo() < 0)
        return false;
    // Written as stored, so that the search that rebuilds the label finds it again.
    const QString codice = qrResponsabile.asString(QStringLiteral("Cod_FISC"));
    // A code of blanks only counts as missing, but a code with blanks around it is stored
    // untrimmed.
    if (codice.trimmed().isEmpty()) {
        prompts.message(platform::Prompts::Icon::Warning, QStringLiteral("Messaggio"),
                        QStringLiteral("Il funzionario scelto non ha il codice fiscale:\n\rinseriscilo in "
                                       "\"Funzionari responsabili\" prima di farne il responsabile del "
                                       "programma."));
        return false;
    }
    if (!suRigaEnte(qrEnte, idEnte)) {
        // If the query is open, the body's row was not found; if it is closed, the query's own
        // last error is shown.
        prompts.error(qrEnte.isOpen() ? QStringLiteral("Dati dell'ente %1 non trovati").arg(idEnte)
                                      : qrEnte.lastError());
        return false;
    }
    // Edit, set and post run in this order and stop at the first failure.
    if (!qrEnte.edit() || !qrEnte.setValue(QStringLiteral("Resp_Cod_FISC"), codice) || !qrEnte.post()) {
        prompts.error(qrEnte.lastError());
        // The row goes back to what is stored, so the label and the table keep agreeing.
        qrEnte.cancel();
        return false;
    }
    if (etichetta)
        *etichetta = etichettaResponsabileScelto(qrResponsabile);
    return true;
}

TPnlResponsabile::TPnlResponsabile(TolvProjectApp& app, QWidget* parent) : QFrame(parent), m_app(app) {
    setObjectName(QStringLiteral("PnlResponsabile"));
    setFrameShape(QFrame::StyledPanel);
    // The grid shows the shared QrResponsabile: a first column with no field or heading, 12 pixels
    // wide, then the surname, stretched to the panel's width.
    data::Query& q = m_app.FrmModuloDati->QrResponsabile;
    DBGridResponsabile = new shared::QueryGrid(
        q,
        {{QString(), QString(), {}},
         {QStringLiteral("Cognome"), QStringLiteral("Responsabile del programma triennale"), {}}},
        this);
    DBGridResponsabile->setObjectName(QStringLiteral("DBGridResponsabile"));
    DBGridResponsabile->horizontalHeader()->setStretchLastSection(true);
    DBGridResponsabile->setColumnWidth(0, 12);
    BtnChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridResponsabile);
    layout->addWidget(BtnChiudi, 0, Qt::AlignRight);
    hide();

    connect(DBGridResponsabile, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { Scegli(index.row()); });
    // Each movement key, as tastoDiSpostamento judges it, writes the row it lands on, so walking
    // the grid with the arrows posts every official passed over.
    connect(DBGridResponsabile, &shared::QueryGrid::keyReleased, this, [this](int key) {
        if (shared::tastoDiSpostamento(key))
            Scegli(DBGridResponsabile->currentIndex().row());
    });
    connect(BtnChiudi, &QPushButton::clicked, this, &TPnlResponsabile::Chiudi);
    // A choice is written when it is made: the panel has nothing to ask about.
    m_app.sessione().registra(this, {.chiudi = [this] {
                                  if (!isHidden())
                                      Chiudi();
                                  return true;
                              }});
}

bool TPnlResponsabile::Apri() {
    data::Query& q = m_app.FrmModuloDati->QrResponsabile;
    q.close();
    q.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
    // The body's officials are reread at each opening; on error the panel stays hidden.
    if (!q.open()) {
        m_app.prompts().error(q.lastError());
        return false;
    }
    if (q.isEmpty()) {
        m_app.prompts().showMessage(QStringLiteral("La lista dei funzionari responsabili è vuota \n\r"));
        return false;
    }
    show();
    raise();
    return true;
}

bool TPnlResponsabile::Scegli(int row) {
    data::Query& q = m_app.FrmModuloDati->QrResponsabile;
    // A negative row is refused. The query moves only when the row is not already current, and a
    // failed move refuses the choice.
    if (row < 0 || (row != q.recNo() && !q.moveTo(row)))
        return false;
    QString testo;
    if (!ScegliResponsabileTolv(m_app.FrmModuloDati->QrEnte, q, m_app.prompts(), m_app.IdEnte(), &testo))
        return false;
    // The label changes only after the Ente row has been posted.
    impostaEtichetta(testo);
    return true;
}

void TPnlResponsabile::Chiudi() {
    m_app.FrmModuloDati->QrResponsabile.close();
    hide();
}

QString TPnlResponsabile::AggiornaEtichetta() {
    // The rebuilt label is emitted even when empty, which clears the workspace label.
    impostaEtichetta(EtichettaResponsabile(m_app.FrmModuloDati->QrEnte, m_app.FrmModuloDati->QrResponsabile,
                                           m_app.IdEnte()));
    return m_etichetta;
}

void TPnlResponsabile::impostaEtichetta(const QString& testo) {
    m_etichetta = testo;
    Q_EMIT etichettaCambiata(testo);
}

} // namespace tolvproject
