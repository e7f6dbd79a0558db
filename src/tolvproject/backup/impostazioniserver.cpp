/*
 * Reads the [SERVER] section of Server.ini into an ImpostazioniServer and builds from it the FTP
 * account, the remote paths of the backups and coats of arms, and the web list pages. leggi trims
 * the values and checks them. It collects every bad key into one error instead of stopping at the
 * first. The path builders put the checked site folder in front of fixed folders.
 * configuraConnettivita reads the file again and points the connectivity check at the web server's
 * host and port, or leaves it untouched when the file cannot be read.
 */
#include "tolvproject/backup/impostazioniserver.h"

#include "platform/connectivity.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/ziparchive.h"
#include "shared/serverweb.h"
#include "tolvproject/backup/backup.h"

namespace tolvproject {

namespace {

const QString& kSezione = shared::kSezioneServer;

// Strips every leading and trailing slash, so "/sito//" becomes "sito" and "/" becomes "". radice
// then adds exactly one slash.
QString senzaBarre(QString testo) {
    while (testo.endsWith(u'/'))
        testo.chop(1);
    while (testo.startsWith(u'/'))
        testo.remove(0, 1);
    return testo;
}

// The site's folder from the account's root ("" when the site is the root itself).
QString radice(const QString& cartellaSito) {
    // "sito" gives "/sito", so a backup path begins "/sito/ovx/tolvbckp/backup/". An empty folder
    // gives "", and the path begins at "/ovx".
    return cartellaSito.isEmpty() ? QString() : u'/' + cartellaSito;
}

QUrl pagina(const QUrl& web, const QString& script, const QString& idEnte) {
    QUrl url = shared::sulServerWeb(web, QStringLiteral("/ovx/tolvbckp/") + script);
    // The body's id is percent-encoded, so an id such as "A&B" stays one value of codice instead
    // of adding a query parameter.
    url.setQuery(QStringLiteral("tipo=c&codice=") + QString::fromLatin1(QUrl::toPercentEncoding(idEnte)));
    return url;
}

} // namespace

shared::Risultato<ImpostazioniServer> ImpostazioniServer::leggi(const platform::Paths& paths) {
    platform::IniFile ini;
    const shared::Esito letto = shared::caricaServerIni(paths, &ini);
    // A missing or unreadable file is returned as it is, before any key is looked at.
    if (!letto.ok())
        return letto;
    ImpostazioniServer s;
    const auto valore = [&](const QString& chiave) {
        return ini.value(kSezione, chiave, QString()).trimmed();
    };
    s.hostFtp = valore(QStringLiteral("HostFtp"));
    s.utenteFtp = valore(QStringLiteral("UtenteFtp"));
    // The password is not trimmed, unlike the other keys: spaces at its ends are kept.
    s.passwordFtp = ini.value(kSezione, u"PasswordFtp", QString());
    s.cartellaSito = senzaBarre(valore(QStringLiteral("CartellaSito")));
    s.indirizzoWeb = shared::indirizzoWeb(ini);
    const QString porta = valore(QStringLiteral("PortaFtp"));
    // numero stays true when PortaFtp is absent, which keeps the default 21. "abc" or "70000"
    // fails toUShort. "0" parses but is refused on the next check.
    bool numero = true;
    if (!porta.isEmpty())
        s.portaFtp = porta.toUShort(&numero);
    // All problems are gathered so that one message names them, e.g. "…: HostFtp, PortaFtp".
    QStringList mancanti;
    if (s.hostFtp.isEmpty())
        mancanti << QStringLiteral("HostFtp");
    if (!numero || s.portaFtp == 0)
        mancanti << QStringLiteral("PortaFtp");
    if (!s.indirizzoWeb.isValid())
        mancanti << QStringLiteral("IndirizzoWeb");
    // The site's folder begins every path on the FTP server: folders below the account's root, nothing
    // that climbs out of it or that a server could read another way.
    if (!s.cartellaSito.isEmpty() && !platform::isSafeEntryName(s.cartellaSito))
        mancanti << QStringLiteral("CartellaSito");
    if (!mancanti.isEmpty())
        return shared::Esito::fallito(
            QStringLiteral("Impostazioni del server mancanti o non valide in %1: %2")
                .arg(paths.serverSettingsFile(), mancanti.join(QStringLiteral(", "))));
    return s;
}

platform::FtpAccount ImpostazioniServer::account() const {
    // Host, port, user and password, in the order FtpAccount's members take them.
    return {hostFtp, portaFtp, utenteFtp, passwordFtp};
}

QString ImpostazioniServer::percorsoBackup(const QString& idEnte, const QString& anno,
                                           const QDate& oggi) const {
    return radice(cartellaSito) + QStringLiteral("/ovx/tolvbckp/backup/") + nomeBackup(idEnte, anno, oggi);
}

QString ImpostazioniServer::percorsoStemma(const QString& idEnte, const QString& anno,
                                           const QDate& oggi) const {
    return radice(cartellaSito) + QStringLiteral("/ovx/tolvbckp/stemma/") +
           nomeStemmaServer(idEnte, anno, oggi);
}

QUrl ImpostazioniServer::paginaBackup(const QString& idEnte) const {
    return pagina(indirizzoWeb, QStringLiteral("listdown.php"), idEnte);
}

QUrl ImpostazioniServer::paginaStemmi(const QString& idEnte) const {
    return pagina(indirizzoWeb, QStringLiteral("listdownstemma.php"), idEnte);
}

void configuraConnettivita(platform::Connectivity& connettivita, const platform::Paths& paths) {
    const auto impostazioni = ImpostazioniServer::leggi(paths);
    // Without valid settings the connectivity object keeps whatever server it already had.
    if (!impostazioni.ok())
        return;
    const QUrl& web = impostazioni->indirizzoWeb;
    const bool sicuro = web.scheme().toLower() == u"https";
    connettivita.setServer(web.host(), quint16(web.port(sicuro ? 443 : 80)));
}

} // namespace tolvproject
