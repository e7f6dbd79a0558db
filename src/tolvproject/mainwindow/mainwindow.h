#pragma once

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QMenu;

namespace tolvproject {

class TolvProjectApp;

// The main window: the body's pictures and label, the choice of the programme year, the way out, and
// the login at its first activation. Closing it ends the program.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmMain(TolvProjectApp& app);

    // The body code (cdEnte of the settings file) is the open year's: TolvProjectApp::IdEnte.
    QString NomeIni;          // Nome
    QString DenominazioneIni; // Denominazione
    int AnnoCorrente = 0;     // calendar year of today, set at show and whenever a year menu is built
    QString AnnoSelezionato;  // the year text last chosen or typed
    bool PrimaAttivazione = false;
    bool Connesso = false;    // result of the last VerificaConnessioneInternet
    int LarghezzaSchermo = 0; // screen size remembered by "Risoluzione ottimale Tolv "
    int AltezzaSchermo = 0;

    // Tool-bar pictures that the other forms take by index (shared/imagelists.h).
    const QList<QIcon> ImageList2;

    // Asks whether the machine is connected; the answer is also kept in Connesso.
    bool VerificaConnessioneInternet();
    // Writes Images/stm<IdEnte>.jpg from Images/stm<IdEnte>.bmp when the bitmap exists; a failed
    // conversion is shown in the standard error box and gives false.
    bool BitmapToJPegConvert();
    // Loads a bitmap file and saves it as JPEG with the writer's default quality.
    static bool ConvertiBmpInJpeg(const QString& source, const QString& target, QString* error = nullptr);

    // First show: today's year, the settings file, the coat of arms, the body label, the year items.
    // False when the settings file is missing (the program has then been ended).
    bool FormShow();
    // The first activation runs the login; later ones do nothing.
    void FormActivate();
    // Reads Tolv.ini; shows "Manca il file di configurazione " and ends the program when it is missing.
    bool ReadyIni();
    void PredisponeMenusubArchivio();

    // The choice of year: a year item, or the input box. Both come to ApreAnnoSelezionato.
    void MenusubArchivioClick(QAction* item);
    void MnuApriprogammaannoClick();
    // Opens AnnoSelezionato: refuses a year without its folder, then Inizializza_Database. True when the
    // year is open; annoAperto has then been emitted.
    bool ApreAnnoSelezionato();

    void MnuFineClick();
    void MnuSchedeosservatorio1Click();
    void MnuCartografia1Click();
    void RisoluzioneottimaleTolv1Click();
    void Vecchiarisoluzione1Click();
    // The download window on the server's year backups, or on its coats of arms.
    void RecuperaarchivioserverOrvena1Click();
    void RecuperastemmaserverOrvena1Click();

    // Login (mainlogin.cpp).
    void Inserisci_PassWord();
    bool AttivaProgramma();
    void MnuCambiaPasswordClick();

    // A later copy of the program asked this one to show itself: restore it when minimised, else raise
    // it. Returns what was done ("restored" or "raised").
    QString mostraSuRichiesta();

    QLabel* ImgLogo = nullptr;
    QLabel* ImgStemma = nullptr;
    QLabel* ImgTolv = nullptr;
    QLabel* LblNome_Ente = nullptr;
    QLabel* LblAnno = nullptr;
    QLabel* LblPenta = nullptr;

    QMenu* MnuArchivio = nullptr;  // "&Archivio"
    QMenu* MnuArchivio1 = nullptr; // "Apri progamma anno ": the year items
    QAction* MnuApriprogammaanno = nullptr;
    QAction* MnuFine = nullptr;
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
    QList<QAction*> anniMenu; // the five year items

signals:
    // A year has just been opened from this window's year menu or input box.
    void annoAperto(const QString& anno);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void caricaStemma();
    void avviaProgramma(const QString& fileName);
    // The plain message box of the program, titled with the application's title.
    void messaggio(const QString& text);

    TolvProjectApp& m_app;
    bool m_mostrata = false;
};

} // namespace tolvproject
