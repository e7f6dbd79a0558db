#pragma once

#include "shared/esito.h"

#include <QString>
#include <QUrl>

namespace platform {
class IniFile;
class Paths;
} // namespace platform

// The maker's server as an installation names it: the file Server.ini beside the programs, section
// [SERVER]. The main program reads all of it for its exchanges (tolvproject/backup/impostazioniserver.h);
// the forms program only the web server, for the information document.
namespace shared {

inline const QString kSezioneServer = QStringLiteral("SERVER");

// Loads Server.ini into `ini`; a missing file is reported by name.
Esito caricaServerIni(const platform::Paths& paths, platform::IniFile* ini);

// IndirizzoWeb of a loaded Server.ini: an http or https address with a host; an invalid QUrl otherwise.
QUrl indirizzoWeb(const platform::IniFile& ini);

// The web server of Server.ini; a missing file or an unusable address is reported by name.
Risultato<QUrl> leggiIndirizzoWeb(const platform::Paths& paths);

// A path ("/ovx/...") on a web server: the server's address without query, fragment and trailing "/",
// followed by the path.
QUrl sulServerWeb(const QUrl& web, const QString& percorso);

} // namespace shared
