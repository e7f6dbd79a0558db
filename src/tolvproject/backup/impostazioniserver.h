#pragma once

#include "platform/network.h"
#include "shared/esito.h"

#include <QDate>
#include <QString>
#include <QUrl>

namespace platform {
class Connectivity;
class Paths;
} // namespace platform

namespace tolvproject {

// The maker's server, a setting of the installation: the file Server.ini beside the programs, section
// [SERVER]:
//   HostFtp       FTP server that receives the backups and the coat of arms
//   PortaFtp      its port (21 when absent)
//   UtenteFtp, PasswordFtp   the FTP account
//   CartellaSito  the web site's folder, first step of every remote path
//   IndirizzoWeb  the web server that serves the list pages, e.g. http://www.example.it
struct ImpostazioniServer {
    QString hostFtp;
    quint16 portaFtp = 21;
    QString utenteFtp;
    QString passwordFtp;
    QString cartellaSito;
    QUrl indirizzoWeb;

    // Reads Server.ini; a missing file or key is reported by name.
    static shared::Risultato<ImpostazioniServer> leggi(const platform::Paths& paths);

    platform::FtpAccount account() const;
    // "/" + site folder + "/ovx/tolvbckp/backup/" + the backup's name, and the coat of arms' path.
    QString percorsoBackup(const QString& idEnte, const QString& anno, const QDate& oggi) const;
    QString percorsoStemma(const QString& idEnte, const QString& anno, const QDate& oggi) const;
    // The server's list pages of the body's year backups and coats of arms.
    QUrl paginaBackup(const QString& idEnte) const;
    QUrl paginaStemmi(const QString& idEnte) const;
};

// What the exchange with the server says, where more than one window says it.
inline const QString kNonConnesso = QStringLiteral("Il tuo computer non è connesso ad internet ");
inline const QString kConnessioneNonRiuscita = QStringLiteral("Connessione non riuscita");

// The network check asks whether the web server of Server.ini answers; without the file the machine
// counts as not connected. A check handed in by a test stays as it is.
void configuraConnettivita(platform::Connectivity& connettivita, const platform::Paths& paths);

} // namespace tolvproject
