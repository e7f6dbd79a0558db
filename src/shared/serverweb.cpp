/*
 * Finds the web server named in the server settings file: the file is loaded, its address is
 * checked, and paths are joined onto that address.
 */
#include "shared/serverweb.h"

#include "platform/inifile.h"
#include "platform/paths.h"

namespace shared {

Esito caricaServerIni(const platform::Paths& paths, platform::IniFile* ini) {
    *ini = platform::IniFile(platform::Paths::resolveExisting(paths.serverSettingsFile()));
    QString errore;
    // A failed load reports the loader's reason only when the file exists; otherwise the message
    // names the missing file.
    if (ini->load(&errore))
        return {};
    return Esito::fallito(
        ini->exists() ? errore
                      : QStringLiteral("Impostazioni del server mancanti o non valide: manca il file %1")
                            .arg(paths.serverSettingsFile()));
}

QUrl indirizzoWeb(const platform::IniFile& ini) {
    const QUrl web(ini.value(kSezioneServer, u"IndirizzoWeb", QString()).trimmed());
    const QString schema = web.scheme().toLower();
    if (!web.isValid() || web.host().isEmpty() || (schema != u"http" && schema != u"https"))
        return {};
    return web;
}

Risultato<QUrl> leggiIndirizzoWeb(const platform::Paths& paths) {
    platform::IniFile ini;
    const Esito letto = caricaServerIni(paths, &ini);
    if (!letto.ok())
        return letto;
    const QUrl web = indirizzoWeb(ini);
    if (!web.isValid())
        return Esito::fallito(
            QStringLiteral("Impostazioni del server mancanti o non valide in %1: IndirizzoWeb")
                .arg(paths.serverSettingsFile()));
    return web;
}

QUrl sulServerWeb(const QUrl& web, const QString& percorso) {
    QString base = web.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + percorso);
}

} // namespace shared
