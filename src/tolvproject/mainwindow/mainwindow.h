#pragma once

#include "shared/finestraprincipale.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;

namespace tolvproject {

class TolvProjectApp;

// The main window of the main program: the shared main window (body label and arms, choice of the
// programme year, login) with the program's pictures and year label, "Utilità" (password change, screen
// resolution) and "Collegamenti" (the other two programs). Closing it ends the program.
class TFrmMain : public shared::FinestraPrincipale {
    Q_OBJECT
public:
    explicit TFrmMain(TolvProjectApp& app);

    // The body code (cdEnte of the settings file) is the open year's: TolvProjectApp::IdEnte.
    bool Connesso = false;    // result of the last VerificaConnessioneInternet
    int LarghezzaSchermo = 0; // screen size remembered by "Risoluzione ottimale Tolv "
    int AltezzaSchermo = 0;

    // Asks whether the machine is connected; the answer is also kept in Connesso.
    [[nodiscard]] bool VerificaConnessioneInternet();

    // "Fine": writes the open year as Datanno into the settings file, then the program ends.
    void MnuFineClick() override;
    // "Collegamenti": the year's windows and the year close, then the program starts. A program that
    // cannot start is named in a message and the year is open again; false then, and when a window kept
    // the year.
    bool MnuSchedeosservatorio1Click();
    bool MnuCartografia1Click();
    void RisoluzioneottimaleTolv1Click();
    void Vecchiarisoluzione1Click();
    // The download window on the server's year backups, or on its coats of arms.
    void RecuperaarchivioserverOrvena1Click();
    void RecuperastemmaserverOrvena1Click();
    void MnuCambiaPasswordClick();

    // A later copy of the program asked this one to show itself: restore it when minimised, else raise
    // it. Returns what was done ("restored" or "raised").
    QString mostraSuRichiesta();

    QLabel* ImgLogo = nullptr;
    QLabel* ImgTolv = nullptr;
    QLabel* LblAnno = nullptr;

    QMenu* MnuUtilita = nullptr; // "Utilità"
    QAction* MnuCambiaPassword = nullptr;
    QAction* RisoluzioneottimaleTolv1 = nullptr;
    QAction* Vecchiarisoluzione1 = nullptr;
    QMenu* MnuCollegamenti = nullptr; // "Collegamenti"
    QAction* MnuSchedeosservatorio1 = nullptr;
    QAction* MnuCartografia1 = nullptr;
    QMenu* MnuServizioInternet = nullptr; // "Servizio Internet - Recupera archivi "
    QAction* RecuperaarchivioserverOrvena1 = nullptr;
    QAction* RecuperastemmaserverOrvena1 = nullptr;

signals:
    // A year has just been opened from this window's year menu or input box.
    void annoAperto(const QString& anno);

protected:
    void annoIniziale(const QString& anno) override;
    [[nodiscard]] bool apriPerLogin(const QString& anno) override;
    [[nodiscard]] bool apriAnno(const QString& anno) override;
    shared::TfrmGetPass& dialogoLogin() override;
    shared::TFrmMessaggio& moduloMessaggi() override;
    // The programme's own texts put ": " in place of " di " for the body "410".
    QString etichettaEnte() const override;
    QString etichettaDopoLogin(const QString& nome) const override;
    QString titoloDopoLogin(const QString& nome) const override;
    // The body's arms are made from the default ones the first time, and copied into the year's web folder.
    void caricaStemma() override;
    // The decoration stays where the window put it.
    void collocaDecorazione() override {}

private:
    bool avviaProgramma(const QString& fileName);

    TolvProjectApp& m_app;
};

} // namespace tolvproject
