#include "tolvproject/app/tolvprojectapp.h"

#include <QCoreApplication>
#include <QLabel>

#include "shared/benialieni.h"
#include "shared/ente.h"
#include "shared/getpasswd.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/responsabile.h"
#include "shared/sessioneanno.h"
#include "shared/zone.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/backup/impostazioniserver.h"
#include "tolvproject/backup/wbdownload.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/editor/editor.h"
#include "tolvproject/lists/listaopere.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/mainwindow/passwordbox.h"
#include "tolvproject/priorities/priogen.h"
#include "tolvproject/priorities/riordinaemergenza.h"
#include "tolvproject/priorities/riordinapriorita.h"
#include "tolvproject/records/consiglieri.h"
#include "tolvproject/records/ufficio.h"
#include "tolvproject/statistics/gallery.h"
#include "tolvproject/statistics/statistiche.h"
#include "tolvproject/workspace/archivio.h"

namespace tolvproject {

TolvProjectApp::TolvProjectApp(platform::Prompts& prompts, platform::Environment environment)
    : Programma(prompts, std::move(environment)) {
    // The network check asks the server of the installation's settings.
    configuraConnettivita(ambiente().connectivity, paths());
    // The title of the program's plain message boxes.
    QCoreApplication::setApplicationName(QStringLiteral("Tolv"));
    // The message form comes first: the password form takes its button pictures from it.
    FrmMessaggio = std::make_unique<shared::TFrmMessaggio>();
    // The data module before the main window, the main window before every form that takes pictures
    // from its ImageList2.
    FrmModuloDati = std::make_unique<TFrmModuloDati>(annoAperto(), prompts);
    // A year is open once the workspace's tables are read too, whichever window opened it.
    sessione().setPassiApertura([this](const QString& anno) {
        return FrmModuloDati->apriAnno(anno) && FrmArchivio->apriTabelleAnno();
    });
    FrmMain = std::make_unique<TFrmMain>(*this);
    frmGetPass = std::make_unique<shared::TfrmGetPass>(FrmMain->ImageList2.value(6));
    FrmPassWord = std::make_unique<TFrmPassWord>(*this);
    FrmArchivio = std::make_unique<TFrmArchivio>(*this);
    QObject::connect(FrmMain.get(), &TFrmMain::annoAperto, FrmArchivio.get(),
                     [this](const QString& anno) { FrmArchivio->annoApertoDalMain(anno); });
    FrmConsiglieri = std::make_unique<TFrmConsiglieri>(*this);
    FrmUfficio = std::make_unique<TFrmUfficio>(*this);
    // The office form prints the programme official as the workspace's label shows him.
    FrmUfficio->testoLblResponsabile = [this] { return FrmArchivio->LblResponsabile->text(); };
    FrmGallery = std::make_unique<TFrmGallery>(*this);
    FrmRiordinaEmergenza = std::make_unique<TFrmRiordinaEmergenza>(*this);
    FrmListaOpere = std::make_unique<TFrmListaOpere>(*this);
    FrmPrio = std::make_unique<TFrmPrio>(*this);
    FrmScheda = std::make_unique<TFrmScheda>(*this);
    FrmBeniAlieni = std::make_unique<shared::TFrmBeniAlieni>(FrmModuloDati->QrAlieni, prompts,
                                                             [this] { return IdEnte(); });
    FrmStatistiche = std::make_unique<TFrmStatistiche>(*this, statistiche::Lista::Triennale);
    FrmRiordinaPriorita = std::make_unique<TFrmRiordinaPriorita>(*this);
    FrmEnte = std::make_unique<shared::TFrmEnte>(
        FrmModuloDati->QrEnte, prompts, [this] { return IdEnte(); }, [this] { return paths().imagesDir(); });
    FrmWbDownLoad = std::make_unique<TFrmWbDownLoad>(*this);
    FrmEditor = std::make_unique<TFrmEditor>(*this);
    FrmZone = std::make_unique<shared::TFrmZone>(FrmModuloDati->QrZone, prompts, [this] { return IdEnte(); });
    FrmStatisticheai = std::make_unique<TFrmStatisticheai>(*this, statistiche::Lista::Annuale);
    FrmResponsabile = std::make_unique<shared::TFrmResponsabile>(FrmModuloDati->QrResponsabile, prompts,
                                                                 [this] { return IdEnte(); });
    FrmBilancio = std::make_unique<TFrmBilancio>(*this);
}

TolvProjectApp::~TolvProjectApp() {
    // The forms and their queries go first, in the reverse of their order, then the year they read.
    FrmBilancio.reset();
    FrmResponsabile.reset();
    FrmStatisticheai.reset();
    FrmZone.reset();
    FrmEditor.reset();
    FrmWbDownLoad.reset();
    FrmEnte.reset();
    FrmRiordinaPriorita.reset();
    FrmStatistiche.reset();
    FrmBeniAlieni.reset();
    FrmScheda.reset();
    FrmPrio.reset();
    FrmListaOpere.reset();
    FrmRiordinaEmergenza.reset();
    FrmGallery.reset();
    FrmUfficio.reset();
    FrmConsiglieri.reset();
    FrmArchivio.reset();
    FrmPassWord.reset();
    frmGetPass.reset();
    FrmMain.reset();
    FrmModuloDati.reset();
    FrmMessaggio.reset();
    chiudiAnno();
}

QWidget* TolvProjectApp::finestraPrincipale() const {
    return FrmMain.get();
}

} // namespace tolvproject
