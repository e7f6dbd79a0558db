#include "mappa/mainwindow.h"

#include "mappa/cartografia.h"
#include "mappa/lblprogetti.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "shared/finestra.h"

namespace mappa {

TFrmMain::TFrmMain(MappaApp& app)
    : FinestraPrincipale(app, {QStringLiteral("Cartografia"), QStringLiteral("Apri archivio anno "),
                               QStringLiteral("Apri programma anno  ...")}),
      m_app(app) {}

void TFrmMain::annoIniziale(const QString& anno) {
    m_app.FrmModuloDati->AnnoArchivio = anno;
}

bool TFrmMain::apriPerLogin(const QString& anno) {
    m_app.FrmModuloDati->AnnoArchivio = anno;
    return m_app.FrmModuloDati->Inizializza_Database();
}

bool TFrmMain::apriAnno(const QString& anno) {
    // An open label editor is closed while its year is still open, so that year's labelled map is written.
    if (m_app.FrmLblProgetti->isVisible())
        m_app.FrmLblProgetti->close();
    m_app.FrmModuloDati->AnnoArchivio = anno;
    if (!m_app.FrmModuloDati->Inizializza_Database())
        return false;
    TFrmCartografia* vista = m_app.FrmCartografia.get();
    if (vista->isVisible())
        vista->aggiornaTitolo();
    else
        shared::mostraATuttoSchermo(vista);
    vista->raise();
    vista->activateWindow();
    return true;
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    if (m_app.FrmLblProgetti->isVisible())
        m_app.FrmLblProgetti->close();
    FinestraPrincipale::closeEvent(event);
}

shared::TfrmGetPass& TFrmMain::dialogoLogin() {
    return *m_app.frmGetPass;
}

shared::TFrmMessaggio& TFrmMain::moduloMessaggi() {
    return *m_app.FrmMessaggio;
}

} // namespace mappa
