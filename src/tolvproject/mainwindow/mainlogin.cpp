// The login of the main window and the password change.
#include "tolvproject/mainwindow/mainwindow.h"

#include "platform/prompts.h"
#include "platform/trace.h"
#include "shared/bodyname.h"
#include "shared/getpasswd.h"
#include "shared/messaggio.h"
#include "shared/yearmenu.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/mainwindow/passwordbox.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace tolvproject {

namespace {

// Notices of the message form begin with LF CR, like its stored texts.
QString avviso(const QString& text) {
    return QStringLiteral("\n\r") + text;
}

// Writes a trace line the first time the login dialog is painted: the start-up is over for the user.
class PrimoDisegno : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            platform::trace(QStringLiteral("login shown"));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void TFrmMain::Inserisci_PassWord() {
    // Cleared before the dialog shows, so the login runs once whatever happens after.
    PrimaAttivazione = false;
    shared::TfrmGetPass& dialog = *m_app.frmGetPass;
    if (platform::tracing())
        dialog.installEventFilter(new PrimoDisegno(&dialog));
    platform::Prompts& prompts = m_app.prompts();
    const int risultato = prompts.exec(dialog);
    if (m_app.terminated())
        return;

    // No way round the password: a login that is not confirmed, or a year or body row that cannot be
    // read, ends the program.
    if (risultato != shared::TfrmGetPass::OK) {
        m_app.FrmMessaggio->showText(prompts,
                                     avviso(QStringLiteral("Password non inserita: il programma termina.")));
        m_app.terminate(0);
        return;
    }
    if (!AttivaProgramma()) {
        m_app.terminate(1);
        return;
    }
    const QString digitata = dialog.fldPass->text().toUpper();
    const QString memorizzata = m_app.FrmModuloDati->QrEnte.asString(u"PassWord").toUpper();
    if (digitata == memorizzata) {
        platform::trace(QStringLiteral("login accepted"));
        return;
    }
    prompts.beep();
    m_app.FrmMessaggio->showCode(prompts, 2);
    m_app.terminate(0);
}

bool TFrmMain::AttivaProgramma() {
    TFrmModuloDati& dm = *m_app.FrmModuloDati;
    const QString anno = dm.AnnoArchivio;
    if (!shared::yearFolderAvailable(m_app.paths(), anno)) {
        m_app.FrmMessaggio->showText(
            m_app.prompts(),
            avviso(QStringLiteral("Mancano i dati relativi all'anno %1: il programma termina.").arg(anno)));
        return false;
    }
    if (!dm.Inizializza_Database()) {
        // The data layer's reason has been shown already.
        m_app.FrmMessaggio->showText(
            m_app.prompts(),
            avviso(QStringLiteral("L'archivio dell'anno %1 non si apre: il programma termina.").arg(anno)));
        return false;
    }
    data::Query& ente = dm.QrEnte;
    if (ente.isEmpty()) {
        m_app.FrmMessaggio->showText(
            m_app.prompts(),
            avviso(
                QStringLiteral("Nell'archivio dell'anno %1 mancano i dati dell'ente: il programma termina.")
                    .arg(anno)));
        return false;
    }
    // Without a row of this body the row the query stands on (the first) serves.
    ente.locate(u"Id_Ente", m_app.IdEnte(), true);
    LblNome_Ente->show();
    setWindowTitle(QStringLiteral("Tolv - ") +
                   shared::bodyDisplayNameDi(ente.asString(u"Denominazione"), ente.asString(u"Nome_Ente")));
    return true;
}

void TFrmMain::MnuCambiaPasswordClick() {
    data::Query& ente = m_app.FrmModuloDati->QrEnte;
    platform::Prompts& prompts = m_app.prompts();
    if (!ente.isOpen() || ente.isEmpty()) {
        // After starting one of the other programs no year is open until one is chosen again.
        prompts.error(QStringLiteral("Nessun archivio aperto: aprire un anno dal menu Archivio."));
        return;
    }
    TFrmPassWord& form = *m_app.FrmPassWord;
    form.PasswordAttuale = ente.asString(u"PassWord");
    if (form.esegui() != 1 || !form.Confermato)
        return;
    ente.locate(u"Id_Ente", m_app.IdEnte(), true);
    if (!ente.edit() || !ente.setValue(u"PassWord", form.fldNew1->text().toUpper()) || !ente.post()) {
        prompts.error(ente.lastError());
        ente.cancel();
        return;
    }
    m_app.FrmMessaggio->showCode(prompts, 5);
}

} // namespace tolvproject
