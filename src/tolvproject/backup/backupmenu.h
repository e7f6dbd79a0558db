#pragma once

#include "platform/longtask.h"
#include "shared/esito.h"

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace tolvproject {

class TFrmArchivio;
class TolvProjectApp;
struct ImpostazioniServer;

// Work of the backups and transfers (values only, no window), run off the window's thread with the
// progress dialog modal to `finestra`: bytes done of total under `etichetta`, Cancel until the last byte.
platform::TaskOutcome
conAvanzamento(QWidget* finestra, const QString& titolo, const QString& etichetta,
               const std::function<bool(const platform::ByteProgress&, QString*)>& lavoro);
// A service's Esito as the bool and error of that work.
inline bool riuscito(const shared::Esito& esito, QString* errore) {
    *errore = esito.errore();
    return esito.ok();
}

// What every exchange with the maker's server checks first: its settings (an invalid or missing Server.ini
// is said as such, before the connection is tested), then the connection. False when either fails, with
// the reason shown.
[[nodiscard]] bool prontoPerIlServer(TolvProjectApp& app, ImpostazioniServer* impostazioni);

// The workspace's entries for the year's backups and for the maker's server: "Salva  archivio in " >
// "Disco rigido" / "in . . . ", "Ripristina archivio " and the menu "Assistenza On line". Every zip,
// restore and upload runs off the window's thread with the progress dialog and can be cancelled.
class TBackupArchivio : public QObject {
    Q_OBJECT
public:
    TBackupArchivio(TolvProjectApp& app, TFrmArchivio& archivio);

    // The entries of the "&Archivio" menu, added at the end of it.
    void aggiungiVociArchivio(QMenu* archivio);
    // The menu "Assistenza On line", added at the end of the bar.
    void aggiungiMenuAssistenza(QMenuBar* barra);

    void MnuDiscoRigidoClick();
    void MnuSalvaInClick();
    void MnuRipristinaArchivioClick();
    void MnuSalvaArchivioServerClick();
    void MnuSalvaStemmaServerClick();

    // Restores data/<anno> from a year backup for the whole program: the year is closed first when it is
    // the open one, the restore runs with the progress dialog, then the year now in data/<anno> is opened
    // (after a failure, the year open before, untouched) and the workspace, when it was showing, shows it.
    // The progress dialog is modal to `finestra`. A failure or a cancel is shown; true when restored.
    [[nodiscard]] static bool RipristinaAnno(TolvProjectApp& app, QWidget* finestra, const QString& zip,
                                             const QString& anno, bool aggiornaModelli);

    QMenu* MnuSalvaArchivioIn = nullptr;
    QAction* MnuDiscoRigido = nullptr;
    QAction* MnuSalvaIn = nullptr;
    QAction* MnuRipristinaArchivio = nullptr;
    QMenu* MnuAssistenza = nullptr;
    QAction* MnuSalvaArchivioServer = nullptr;
    QAction* MnuSalvaStemmaServer = nullptr;

private:
    // The body has works in the open year; "Archivio vuoto" when not.
    bool archivioConProgetti();
    // The zip of the open year into `destinazione`; a failure or a cancel is shown.
    [[nodiscard]] bool comprimi(const QString& destinazione);
    // The FTP upload with the dialog; "Connessione non riuscita" when it fails.
    [[nodiscard]] bool invia(const ImpostazioniServer& impostazioni, const QString& locale,
                             const QString& remoto);
    void barra(int valore);

    TolvProjectApp& m_app;
    TFrmArchivio& m_archivio;
};

} // namespace tolvproject
