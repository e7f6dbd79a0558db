/*
 * Edits the office and adoption details kept on the body's Ente row, in a dialog whose line edits
 * a FieldBinder ties to the data module's QrEnte. showModal first places QrEnte on the body's row,
 * or appends one, and fills in the official's name and the signature image before running the
 * dialog. OK posts the row through Conferma and leaves the dialog open. Closing cancels anything
 * not posted and refreshes the edits. The official's name comes from the testoLblResponsabile
 * callback when it is set, otherwise from the Ente row through a query of the dialog's own.
 */
#include "tolvproject/records/ufficio.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/fieldbinder.h"
#include "shared/finestra.h"
#include "shared/stemma.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/records/responsabiletolv.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvproject {

// The binder is created before the edits, since it makes each of them bound to a field of QrEnte;
// Email is bound with Case::Lower.
TFrmUfficio::TFrmUfficio(TolvProjectApp& app, QWidget* parent)
    : QDialog(parent), m_app(app),
      m_binder(new shared::FieldBinder(app.FrmModuloDati->QrEnte, app.prompts(), this)) {
    setObjectName(QStringLiteral("FrmUfficio"));
    setWindowTitle(QStringLiteral("Dati Ufficio comunale TOLV"));
    using Case = shared::FieldBinder::Case;
    // Section headings are labels in the bold version of their own font.
    auto heading = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };

    LblResponsabileUfficio = new QLabel(this);
    EdtUfficio = m_binder->lineEdit(this, QStringLiteral("Ufficio"));
    EdtIndirizzo = m_binder->lineEdit(this, QStringLiteral("Indirizzo"));
    EdtCap = m_binder->lineEdit(this, QStringLiteral("CAP"));
    EdtTelefono = m_binder->lineEdit(this, QStringLiteral("Telefono"));
    EdtFax = m_binder->lineEdit(this, QStringLiteral("Fax"));
    EdtPrefisso = m_binder->lineEdit(this, QStringLiteral("Prefisso"));
    EdtEmail = m_binder->lineEdit(this, QStringLiteral("Email"), Case::Lower);
    EdtDataPubblicazione = m_binder->lineEdit(this, QStringLiteral("DataPubblicazione"));
    EdtTipoProvvedimento = m_binder->lineEdit(this, QStringLiteral("Tipo_Provvedimento"));
    EdtNumeroProvvedimento = m_binder->lineEdit(this, QStringLiteral("Numero_Provvedimento"));
    EdtDataApprovazione = m_binder->lineEdit(this, QStringLiteral("Data_Approvazione"));
    // The label is fixed at 200 by 80 pixels; showModal scales the signature to this size.
    ImgFirma = new QLabel(this);
    ImgFirma->setFixedSize(200, 80);
    ImgFirma->setFrameShape(QFrame::StyledPanel);
    ImgFirma->setAlignment(Qt::AlignCenter);

    auto* form = new QFormLayout;
    form->addRow(heading(QStringLiteral("Ufficio responsabile")));
    form->addRow(QStringLiteral("Responsabile Ufficio"), LblResponsabileUfficio);
    form->addRow(QStringLiteral("Ufficio  Tolv"), EdtUfficio);
    auto* indirizzo = new QHBoxLayout;
    indirizzo->addWidget(EdtIndirizzo, 4);
    indirizzo->addWidget(EdtCap, 1);
    form->addRow(QStringLiteral("Indirizzo / CAP"), indirizzo);
    auto* telefoni = new QHBoxLayout;
    telefoni->addWidget(EdtTelefono, 3);
    telefoni->addWidget(EdtFax, 3);
    telefoni->addWidget(EdtPrefisso, 1);
    form->addRow(QStringLiteral("Telefono/Fax/Prefisso"), telefoni);
    form->addRow(QStringLiteral("E-mail"), EdtEmail);
    form->addRow(heading(QStringLiteral("Adempimenti Tolv ")));
    form->addRow(QStringLiteral("Data di pubblicazione "), EdtDataPubblicazione);
    form->addRow(QStringLiteral("Delibera di adozione "), EdtTipoProvvedimento);
    auto* delibera = new QHBoxLayout;
    delibera->addWidget(EdtNumeroProvvedimento);
    delibera->addWidget(EdtDataApprovazione);
    form->addRow(QStringLiteral("Numero delibera / del "), delibera);
    form->addRow(QStringLiteral("Firma digitalizzata  (frmato JPG)"), ImgFirma);

    BtnOK = new QPushButton(QStringLiteral("   &OK    "), this);
    BtnChiudi = new QPushButton(QStringLiteral("Chiudi "), this);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(shared::rigaPulsanti({BtnOK, BtnChiudi}));

    connect(BtnOK, &QPushButton::clicked, this, &TFrmUfficio::Conferma);
    // Closing gives Accepted; showModal then drops whatever was not posted with OK.
    connect(BtnChiudi, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

TFrmUfficio::~TFrmUfficio() = default;

// Keeps up to 70 characters from index 29. A fresh choice's prefix, "Dirigente responsabile Tolv:
// ", is 29 characters, so the name starts at once. The rebuilt label's prefix ends in two blanks
// and is 30 characters, so the result begins with one blank.
QString TFrmUfficio::responsabileUfficio(const QString& etichetta) {
    return etichetta.mid(29, 70);
}

QString TFrmUfficio::etichettaDaEnte() {
    // Its own query on the officials, so that a list open elsewhere stays as it is.
    data::Query officials(QStringLiteral("QrResponsabileUfficio"), data::Query::Mode::ReadOnly);
    // The query is read-only, uses the SQL that QrResponsabile starts from and QrEnte's
    // connection. EtichettaResponsabile opens and closes it, and it is destroyed on return.
    officials.setSql(TFrmModuloDati::sqlIniziale(QStringLiteral("QrResponsabile")));
    officials.setConnection(m_app.FrmModuloDati->QrEnte.connection());
    return EtichettaResponsabile(m_app.FrmModuloDati->QrEnte, officials, m_app.IdEnte());
}

int TFrmUfficio::showModal() {
    data::Query& ente = m_app.FrmModuloDati->QrEnte;
    // When set, the callback gives the workspace label as it stands; otherwise the label is
    // rebuilt from the stored row.
    const QString etichetta = testoLblResponsabile ? testoLblResponsabile() : etichettaDaEnte();
    LblResponsabileUfficio->setText(responsabileUfficio(etichetta));
    // The body's own row, or a new one for it: never another body's row, which OK would overwrite.
    if (!ente.locate(QStringLiteral("Id_Ente"), m_app.IdEnte(), true) && !ente.append()) {
        // With neither the body's row nor a new one, the error is shown, the dialog is not run and
        // Rejected is given.
        m_app.prompts().error(ente.lastError());
        return QDialog::Rejected;
    }
    setWindowTitle(QStringLiteral("Dati Ufficio comunale TOLV"));
    const QString firma = m_app.paths().imagesDir() + QStringLiteral("/ImgFirma.bmp");
    // The image is cleared first, so a signature from an earlier showing does not stay when the
    // file is gone or unreadable. A found image is scaled to the label, keeping its proportions.
    ImgFirma->clear();
    if (QFileInfo::exists(firma)) {
        const QImage image = shared::immagineOVuota(firma);
        if (!image.isNull())
            ImgFirma->setPixmap(QPixmap::fromImage(
                image.scaled(ImgFirma->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // The dialog is run through the prompts object, whose result is the dialog's result.
    const int result = m_app.prompts().exec(*this);
    // Closed without "OK": what was typed is dropped, not posted later by whoever moves the row next, nor a
    // text a box refused left to stop that post.
    if (ente.state() == data::Query::State::Edit || ente.state() == data::Query::State::Insert)
        ente.cancel();
    // After the cancel the edits are reloaded, so the next showing starts from the stored values.
    m_binder->refresh();
    return result;
}

bool TFrmUfficio::Conferma() {
    data::Query& ente = m_app.FrmModuloDati->QrEnte;
    // On a row appended by showModal, edit leaves the query in Insert state, which is the case
    // taken below.
    bool ok = ente.edit();
    // A year without the body's row gets one, under the body's code.
    if (ok && ente.state() == data::Query::State::Insert)
        ok = ente.setValue(QStringLiteral("Id_Ente"), m_app.IdEnte());
    // A failure is shown and the row keeps its edits, so the user can correct them and press OK
    // again.
    if (!ok || !ente.post()) {
        m_app.prompts().error(ente.lastError());
        return false;
    }
    return true;
}

} // namespace tolvproject
