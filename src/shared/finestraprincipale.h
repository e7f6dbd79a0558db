#pragma once

#include "platform/folders.h"
#include "shared/esito.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QMenu;

namespace shared {

class Programma;
class TFrmMessaggio;
class TfrmGetPass;

// The longest body code a settings file may give: the longest name built from it, a backup while it is
// written (".c" + code + "tolv2026_10_12_26.zip" with the programs' own mark, 8 hex digits and the zip
// library's ".XXXXXX" after it), stays within the 255 bytes a file name may take. A longer one is refused
// at start with "Codice ente non valido in Tolv.ini".
inline constexpr int kLunghezzaMassimaCodiceEnte =
    255 - int(sizeof(".ctolv2026_10_12_26.zip") - 1 + platform::kOwnMark.size() + 8 + sizeof(".XXXXXX") - 1);

// The main window of the three programs: the body's label and coat of arms, the choice of the programme
// year ("&Archivio": five year items and an input box, "Fine") and the login at the first activation.
// What a program opens for the login and for a year, the windows it shows then and the details where the
// programs differ are its own (the virtual steps below).
//
// As in the main program the login cannot be skipped: a login that is not confirmed or a wrong password
// ends the program. A current year that cannot be opened (missing, or held by another program) gives
// the choice of the years there are; the password is then checked against the chosen year's body row.
class FinestraPrincipale : public QMainWindow {
    Q_OBJECT
public:
    struct Testi {
        QString titolo;           // the caption until the login
        QString voceAnni;         // the submenu of the five year items
        QString voceAnnoDigitato; // the entry that asks for a year
    };
    FinestraPrincipale(Programma& programma, Testi testi, QWidget* parent = nullptr);
    ~FinestraPrincipale() override;

    int AnnoCorrente = 0;    // calendar year of today, set at show and at the login
    QString AnnoSelezionato; // the year text last chosen or typed
    bool PrimaAttivazione = false;
    QString NomeIni;          // Nome of the settings file
    QString DenominazioneIni; // Denominazione

    // Tool-bar pictures that the program's dialogs take by index (shared/imagelists.h).
    const QList<QIcon> ImageList2;

    QLabel* LblNome_Ente = nullptr;
    QLabel* ImgStemma = nullptr;
    QLabel* LblPenta = nullptr;
    QMenu* MnuArchivio = nullptr;
    QMenu* MnuAnni = nullptr;
    QAction* MnuAnnoDigitato = nullptr;
    QAction* MnuFine = nullptr;
    QList<QAction*> anniMenu; // the five year items

    // First show: the work a kill stopped half-way put right (completaLavoriInterrotti, telling where what
    // could not go is), today's year, the settings file, the year items. False when the settings file is
    // missing (the program has then been ended).
    [[nodiscard]] bool FormShow();
    // The first activation runs the login; later ones do nothing.
    void FormActivate();
    // Reads Tolv.ini: the body code, Nome and Denominazione; the body label (" di ", whatever the body)
    // and the body's coat of arms when its file exists. A missing file ends the program with
    // "Manca il file di configurazione ".
    [[nodiscard]] bool ReadyIni();
    void PredisponeMenusubArchivio();
    void MenusubArchivioClick(QAction* item);
    // The input box "Archivio da aprire"; cancelled, nothing is opened.
    void MnuApriAnnoDigitatoClick();
    // Opens AnnoSelezionato when its folder exists, else "  Mancano i dati relativi all'anno " + year.
    bool ApreAnnoSelezionato();
    void Inserisci_PassWord();
    // Closes the main window, which ends the program (see closeEvent).
    virtual void MnuFineClick();
    // Whether the program may end: the year's windows close first, every one asked about what was typed in
    // it and not saved (SessioneAnno::chiudiFinestre). False when one keeps its work (Annulla, Escape, a
    // save refused): the program, and every window with what was typed in it, stay.
    [[nodiscard]] bool puoTerminare();

    // The body's coat of arms as JPEG beside its bitmap (the body dialog uses it).
    [[nodiscard]] bool BitmapToJPegConvert();
    static Esito ConvertiBmpInJpeg(const QString& source, const QString& target);

protected:
    // The program's steps.
    // The body label from the settings file: " di " whatever the body.
    virtual QString etichettaEnte() const;
    // The body's coat of arms, when its file exists.
    virtual void caricaStemma();
    // The body label and the caption once the login has found the body's row (`nome`: its display name
    // with " di ").
    virtual QString etichettaDopoLogin(const QString& nome) const { return nome; }
    virtual QString titoloDopoLogin(const QString& nome) const { return QStringLiteral("   ") + nome; }
    // Where the decoration goes once the login is over: near the screen's lower right corner.
    virtual void collocaDecorazione();
    // The year the program starts on (its data module's AnnoArchivio), at the first show.
    virtual void annoIniziale(const QString& anno) = 0;
    // What the login opens of the current year (at least the open year and the body's row). False when it
    // cannot: the reason has been shown and the program ends.
    [[nodiscard]] virtual bool apriPerLogin(const QString& anno) = 0;
    // Opens a chosen year whose folder exists and shows the program's window on it.
    [[nodiscard]] virtual bool apriAnno(const QString& anno) = 0;
    virtual TfrmGetPass& dialogoLogin() = 0;
    virtual TFrmMessaggio& moduloMessaggi() = 0;

    Programma& programma() const { return m_programma; }

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The close box, and "Fine": the program ends once puoTerminare() lets it.
    void closeEvent(QCloseEvent* event) override;

private:
    // What keeps a year from being opened at the login: a first line, and the data layer's reason.
    struct AnnoNonApribile {
        QString motivo; // empty: the year is open, with the body's row
        QString dettaglio;
    };
    // Opens a year for the login: its folder, its database and its body's row.
    AnnoNonApribile apriAnnoLogin(const QString& anno);
    // Opens the current year, or a year the user chooses when it cannot be; the body's label and caption.
    // False when none was opened: the reason has been shown.
    [[nodiscard]] bool AttivaProgramma();
    void avviso(const QString& testo);

    Programma& m_programma;
    bool m_mostrata = false;
};

} // namespace shared
