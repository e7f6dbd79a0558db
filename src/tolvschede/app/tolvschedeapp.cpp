/*
 * Builds the forms program's forms and data module in a fixed order and wires them to each other
 * and to the year session. It also takes them down before the year is closed. Several shared forms
 * get a query of DataModule1 and callbacks that call IdEnte() each time they run, so they read the
 * body id at the moment of use rather than at construction.
 */
#include "tolvschede/app/tolvschedeapp.h"

#include "shared/benialieni.h"
#include "shared/ente.h"
#include "shared/getpasswd.h"
#include "shared/messaggio.h"
#include "shared/responsabile.h"
#include "shared/sessioneanno.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/editor/schede.h"
#include "tolvschede/mainwindow/mainwindow.h"
#include "tolvschede/schede/note.h"
#include "tolvschede/schede/prnschede.h"
#include "tolvschede/schede/prnschedexml.h"

#include <QCoreApplication>

namespace tolvschede {

TolvSchedeApp::TolvSchedeApp(platform::Prompts& prompts, platform::Environment environment)
    : Programma(prompts, std::move(environment)) {
    // The title of the program's plain message boxes.
    QCoreApplication::setApplicationName(QStringLiteral("Tolv Schede"));
    FrmMain = std::make_unique<TFrmMain>(*this);
    // FrmMain must exist first, because the password dialog takes one of its images.
    frmGetPass = std::make_unique<shared::TfrmGetPass>(FrmMain->ImageList2.value(6));
    // Without title-bar buttons in this program.
    FrmMessaggio = std::make_unique<shared::TFrmMessaggio>(false);
    FrmSchede = std::make_unique<TFrmSchede>(*this);
    DataModule1 = std::make_unique<TDataModule1>(annoAperto(), prompts);
    // Opening a year through the session runs the data module's apriAnno, so a year can be opened
    // this way only once DataModule1 exists.
    sessione().setPassiApertura([this](const QString& anno) { return DataModule1->apriAnno(anno); });
    // FrmSchede was created before the data module and is bound to its queries only here.
    FrmSchede->collegaModuloDati(*DataModule1);
    FrmBeniAlieni = std::make_unique<shared::TFrmBeniAlieni>(
        DataModule1->QrAlieni, prompts, [this] { return IdEnte(); },
        shared::TFrmBeniAlieni::Variante::Schede);
    FrmEnte = std::make_unique<shared::TFrmEnte>(
        DataModule1->QrEnte, prompts, [this] { return IdEnte(); }, [this] { return paths().imagesDir(); },
        shared::TFrmEnte::Variante::Schede);
    FrmResponsabile = std::make_unique<shared::TFrmResponsabile>(DataModule1->QrResponsabile, prompts,
                                                                 [this] { return IdEnte(); });
    FrmPrnSchedeXML = std::make_unique<TFrmPrnSchedeXML>(*this);
    // The export's question about the missing ID opens the body's dialog of this program.
    FrmPrnSchedeXML->MostraDatiComunali = [this] { FrmEnte->showModal(); };
    FrmNote = std::make_unique<TFrmNote>(*this);
    FrmPrnSchede = std::make_unique<TFrmPrnSchede>(*this);
}

TolvSchedeApp::~TolvSchedeApp() {
    // The forms and their queries go first, then the year they read.
    FrmPrnSchede.reset();
    FrmNote.reset();
    FrmPrnSchedeXML.reset();
    FrmResponsabile.reset();
    FrmEnte.reset();
    FrmBeniAlieni.reset();
    FrmSchede.reset();
    DataModule1.reset();
    FrmMessaggio.reset();
    frmGetPass.reset();
    FrmMain.reset();
    chiudiAnno();
}

QWidget* TolvSchedeApp::finestraPrincipale() const {
    // Handed to the base class as the main window. The pointer does not own the form; FrmMain
    // keeps ownership.
    return FrmMain.get();
}

} // namespace tolvschede
