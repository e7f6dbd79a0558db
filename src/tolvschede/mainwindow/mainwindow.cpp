/*
 * Connects the shared main window to this program's application object. The base class drives
 * login and the choice of year through the overridden hooks, and each hook works on the app's
 * DataModule1 or its session. The window also adds the "Tabelle" menu. The project transfer runs
 * on the open year's connection and then reopens the two project queries, so the editor shows the
 * rewritten rows.
 */
#include "tolvschede/mainwindow/mainwindow.h"

#include "platform/prompts.h"
#include "shared/ente.h"
#include "shared/openyear.h"
#include "shared/sessioneanno.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/editor/schede.h"
#include "tolvschede/osservatorio/trasferimento.h"

#include <QMenuBar>

namespace tolvschede {

TFrmMain::TFrmMain(TolvSchedeApp& app)
    : FinestraPrincipale(app, {QStringLiteral("Tolv schede"), QStringLiteral("Apri archivio anno "),
                               QStringLiteral("Apri archivio anno . . . ")}),
      m_app(app) {
    MnuTabelle = menuBar()->addMenu(QStringLiteral("Tabelle"));
    MnuDaticomunali = MnuTabelle->addAction(QStringLiteral("Dati comunali"));
    connect(MnuDaticomunali, &QAction::triggered, this, &TFrmMain::MnuDaticomunaliClick);
}

void TFrmMain::MnuDaticomunaliClick() {
    m_app.FrmEnte->showModal();
}

void TFrmMain::annoIniziale(const QString& anno) {
    m_app.DataModule1->AnnoArchivio = anno;
}

bool TFrmMain::apriPerLogin(const QString& anno) {
    // AnnoArchivio must be set before AttivaEnte, so that the activation works on the login year;
    // AttivaEnte's result is the login's result.
    m_app.DataModule1->AnnoArchivio = anno;
    return m_app.DataModule1->AttivaEnte();
}

bool TFrmMain::apriAnno(const QString& anno) {
    // When the session cannot switch years, the editor is not shown and annoAperto is not emitted.
    if (!m_app.sessione().cambiaAnno(anno))
        return false;
    m_app.FrmSchede->Mostra();
    Q_EMIT annoAperto(anno);
    return true;
}

shared::TfrmGetPass& TFrmMain::dialogoLogin() {
    return *m_app.frmGetPass;
}

shared::TFrmMessaggio& TFrmMain::moduloMessaggi() {
    return *m_app.FrmMessaggio;
}

bool TFrmMain::ConfermaTrasferisciProgetti() {
    if (!m_app.prompts().question(
            QStringLiteral("Messaggio di conferma"),
            QStringLiteral("Vuoi trasferire i progetti tolv\n\rper inserirli nelle schede "
                           "dell'Osservatorio ?")))
        return false;
    return TrasferisciProgetti();
}

bool TFrmMain::TrasferisciProgetti() {
    TDataModule1& dm = *m_app.DataModule1;
    shared::OpenYear& anno = m_app.annoAperto();
    // A closed year gives no connection to transfer on, so nothing is attempted; the message names
    // the data module's year.
    if (!anno.isOpen()) {
        m_app.prompts().error(QStringLiteral("L'archivio dell'anno %1 non è aperto").arg(dm.AnnoArchivio));
        return false;
    }
    const shared::Esito esito =
        tolvschede::TrasferisciProgetti(*anno.connection(), m_app.IdEnte(), dm.AnnoArchivio.toInt());
    if (!esito.ok()) {
        m_app.prompts().error(esito.errore());
        return false;
    }
    // Both lists show what was written, QrProgettiOsservatorio in the selection the editor gave it.
    for (data::Query* q : {&dm.QrProgetti, &dm.QrProgettiOsservatorio}) {
        // Each query is closed before its connection and its vId_Ente parameter are set again, and
        // is then reopened. The first query that fails to open ends the method, so a failure on
        // QrProgetti leaves QrProgettiOsservatorio closed.
        q->close();
        q->setConnection(anno.connection());
        q->setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
        if (!q->open()) {
            m_app.prompts().error(q->lastError());
            return false;
        }
    }
    return true;
}

} // namespace tolvschede
