/*
 * Ties the shared main window's year handling to this program's forms. The starting year is handed
 * to the data module, and a login opens its year through the data module. A year chosen from the
 * menu is switched by the session and then shown in the viewer. The login dialog and the message
 * form are the ones the application object owns.
 */
#include "mappa/mainwindow.h"

#include "mappa/cartografia.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "shared/finestra.h"
#include "shared/sessioneanno.h"

namespace mappa {

TFrmMain::TFrmMain(MappaApp& app)
    : FinestraPrincipale(app, {QStringLiteral("Cartografia"), QStringLiteral("Apri archivio anno "),
                               QStringLiteral("Apri programma anno  ...")}),
      m_app(app) {}

void TFrmMain::annoIniziale(const QString& anno) {
    m_app.FrmModuloDati->AnnoArchivio = anno;
}

bool TFrmMain::apriPerLogin(const QString& anno) {
    return m_app.FrmModuloDati->apriAnno(anno);
}

bool TFrmMain::apriAnno(const QString& anno) {
    // The year's windows close first: an open label editor writes its zone's labelled map while its year is
    // still open.
    if (!m_app.sessione().cambiaAnno(anno))
        return false;
    TFrmCartografia* vista = m_app.FrmCartografia.get();
    // A viewer already on screen only takes the new year in its title; a hidden one is shown full
    // screen.
    if (vista->isVisible())
        vista->aggiornaTitolo();
    else
        shared::mostraATuttoSchermo(vista);
    // Either way the viewer comes in front of the main window and takes the focus.
    vista->raise();
    vista->activateWindow();
    return true;
}

shared::TfrmGetPass& TFrmMain::dialogoLogin() {
    return *m_app.frmGetPass;
}

shared::TFrmMessaggio& TFrmMain::moduloMessaggi() {
    return *m_app.FrmMessaggio;
}

} // namespace mappa
