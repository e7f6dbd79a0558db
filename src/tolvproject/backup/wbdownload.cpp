/*
 * Dialog that lists the body's files on the server and turns a clicked link into a download and,
 * when the user agrees, a restore. Recupera checks the server first, stores Modalita and runs the
 * window modally. showEvent queues Naviga, which picks the list page from Modalita. caricaPagina
 * fetches and parses that page off the window's thread and fills the view. Document_OnClick
 * downloads the linked file into the backup folder with a cancellable progress dialog and reloads
 * the list. It then tells the file's kind from its name and hands the file to the matching restore
 * helper.
 */
#include "tolvproject/backup/wbdownload.h"

#include "platform/cp1252.h"
#include "platform/linklistview.h"
#include "platform/longtask.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "shared/ente.h"
#include "shared/finestra.h"
#include "shared/stemma.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/backup/backup.h"
#include "tolvproject/backup/backupmenu.h"
#include "tolvproject/backup/impostazioniserver.h"
#include "tolvproject/mainwindow/mainwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvproject {

namespace {

// The two values of Modalita that Naviga accepts.
const QString kArchivioZip = QStringLiteral("archiviozip");
const QString kStemma = QStringLiteral("vstemma");
const QString kSpiacente = QStringLiteral("Spiacente !\r\n\r\nNon è stato possibile effettuare il download ");
const QString kAggiornato = QStringLiteral("Il programma è stato aggiornato correttamente ");

} // namespace

TFrmWbDownLoad::TFrmWbDownLoad(TolvProjectApp& app) : m_app(app) {
    setObjectName(QStringLiteral("FrmWbDownLoad"));
    setWindowTitle(QStringLiteral("Tolv"));
    // Only the title, system menu and close button are requested, so the frame offers no minimize
    // or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    auto* colonna = new QVBoxLayout(this);
    LblCaption = shared::titoloProgramma(this);
    colonna->addWidget(LblCaption);
    WbDownLoad = new platform::LinkListView(this);
    WbDownLoad->setObjectName(QStringLiteral("WbDownLoad"));
    colonna->addWidget(WbDownLoad, 1);
    BtnChiudi = new QPushButton(QStringLiteral("   Chiudi     "), this);
    colonna->addLayout(shared::rigaPulsanti({BtnChiudi}));

    // Chiudi rejects the dialog, which ends the exec started in Recupera.
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(WbDownLoad, &platform::LinkListView::linkClicked, this, &TFrmWbDownLoad::Document_OnClick);
}

void TFrmWbDownLoad::Recupera(const QString& modalita) {
    ImpostazioniServer impostazioni;
    // When the settings or the connection fail, the window is never opened.
    if (!prontoPerIlServer(m_app, &impostazioni))
        return;
    // Set before exec, because Naviga reads it when the first show queues it.
    Modalita = modalita;
    // Maximized even where no window manager maximizes a dialog: sized to the screen first.
    shared::adattaAlloSchermo(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    m_app.prompts().exec(*this);
}

// Every show queues a fresh load, so reopening the window reloads the list.
void TFrmWbDownLoad::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The page loads once the window is on the screen, so its progress shows over it.
    QTimer::singleShot(0, this, &TFrmWbDownLoad::Naviga);
}

void TFrmWbDownLoad::Naviga() {
    // An unknown mode shows an empty view rather than a page.
    if (Modalita != kArchivioZip && Modalita != kStemma) {
        WbDownLoad->clearPage();
        return;
    }
    // The settings are read again here, so a Server.ini broken since Recupera is reported and
    // leaves the view empty.
    const auto impostazioni = ImpostazioniServer::leggi(m_app.paths());
    if (!impostazioni.ok()) {
        WbDownLoad->clearPage();
        m_app.prompts().error(impostazioni.errore());
        return;
    }
    caricaPagina(Modalita == kArchivioZip ? impostazioni->paginaBackup(m_app.IdEnte())
                                          : impostazioni->paginaStemmi(m_app.IdEnte()));
}

void TFrmWbDownLoad::caricaPagina(const QUrl& pagina) {
    // Carries the worker's result back to the window: ok false with errore set when the HTTP get
    // fails.
    struct Pagina {
        bool ok = false;
        QVector<platform::PageLine> righe;
        QString errore;
    };
    platform::LongTask lavoro(this);
    auto letta =
        lavoro.run(QStringLiteral("Elenco del server Orvena"), [pagina](platform::Progress& avanzamento) {
            Pagina p;
            QByteArray html;
            p.ok = platform::httpGet(pagina, &html, &p.errore, platform::byteProgressTo(avanzamento, true));
            // Read off the window's thread: a list of many thousand files is a long page.
            if (p.ok)
                p.righe = platform::pageLines(platform::decodeUtf8OrCp1252(html));
            return p;
        });
    // Two ways to fail: the task itself (its error is in letta.error) or the download (the error
    // is in the value's errore). A cancel only empties the view, without a message.
    if (!letta.ok() || !letta.value->ok) {
        WbDownLoad->clearPage();
        if (!letta.cancelRequested)
            m_app.prompts().error(QStringLiteral("L'elenco del server non è disponibile.\n\n") +
                                  (letta.ok() ? letta.value->errore : letta.error));
        return;
    }
    WbDownLoad->showLines(pagina, std::move(letta.value->righe));
}

void TFrmWbDownLoad::Document_OnClick(const QUrl& indirizzo) {
    // The page's address is taken before the download, so the same list can be reloaded
    // afterwards.
    const QUrl pagina = WbDownLoad->address();
    const QString nome = NomeFileDaUrl(indirizzo);
    // A link that yields no file name downloads nothing.
    if (nome.isEmpty()) {
        m_app.prompts().showMessage(kSpiacente);
        return;
    }
    // Paths and id are copied into the lambda by value, since the work runs off the window's
    // thread.
    const platform::Paths paths = m_app.paths();
    const QString idEnte = m_app.IdEnte();
    const QString cartella = paths.backupDir();
    const QString locale = cartella + u'/' + nome;
    const platform::TaskOutcome esito = conAvanzamento(
        this, QStringLiteral("Download di %1").arg(nome), nome,
        [paths, idEnte, indirizzo, cartella, locale](const auto& avanzamento, QString* errore) {
            // mkpath also succeeds when BackUp/ already exists.
            if (!QDir().mkpath(cartella)) {
                *errore = QStringLiteral("Impossibile creare la cartella %1").arg(cartella);
                return false;
            }
            return ScaricaFile(paths, idEnte, indirizzo, locale, errore, avanzamento);
        });
    // A cancel is checked before the error, so it gets its own message.
    if (esito.cancelled()) {
        m_app.prompts().showMessage(QStringLiteral("Download annullato."));
        return;
    }
    if (!esito.ok()) {
        // Nothing was kept: a file of that name in BackUp/ is as it was.
        m_app.prompts().showMessage(kSpiacente + QStringLiteral("\n\n") + esito.error);
        return;
    }
    // The list shows what the server holds now.
    if (!pagina.isEmpty())
        caricaPagina(pagina);
    // The kind is judged from the file name alone, e.g. a backup, the maps or a coat of arms.
    const TipoScaricato tipo = tipoScaricato(nome);
    if (tipo == TipoScaricato::Altro) {
        // Nothing of the program uses it: it is only there.
        m_app.prompts().showMessage(QStringLiteral("Download effettuato con successo\n\rIl file %1 è nella "
                                                   "cartella BackUp")
                                        .arg(nome));
        return;
    }
    // A refusal leaves the downloaded file in BackUp/, unused.
    if (!m_app.prompts().question(
            QStringLiteral("Messaggio"),
            QStringLiteral("Download effettuato con successo\n\rVuoi sostituire l'archivio "
                           "esistente con quello scaricato ?")))
        return;
    switch (tipo) {
    case TipoScaricato::Cartografia:
        ripristinaCartografia(locale);
        break;
    case TipoScaricato::Stemma:
        RipristinaImage(locale);
        break;
    case TipoScaricato::Archivio:
        RipristinaArchivioZip(locale);
        break;
    // Unreachable here, since Altro has already returned above; it keeps the switch complete.
    case TipoScaricato::Altro:
        break;
    }
}

// Runs in order: check the archive, ask before replacing Carte_copia, restore with the progress
// dialog, then report one of three outcomes.
void TFrmWbDownLoad::ripristinaCartografia(const QString& file) {
    const platform::Paths paths = m_app.paths();
    const QString nonRipristinata =
        QStringLiteral("La cartella Carte non è stata ripristinata ed è rimasta com'era.\n\n");
    // Checked before anything is asked: no answer is given for an archive that is then refused.
    if (const shared::Esito carte = verificaArchivioCarte(file, QFileInfo(file).fileName()); !carte.ok()) {
        m_app.prompts().error(nonRipristinata + carte.errore());
        return;
    }
    // The maps kept by an earlier restore are not replaced without asking.
    if (QFileInfo::exists(platform::Paths::resolveExisting(paths.mapsCopyDir())) &&
        !m_app.prompts().question(
            QStringLiteral("Messaggio"),
            QStringLiteral("La cartella Carte_copia contiene le carte salvate da un "
                           "ripristino precedente: vuoi sostituirla con la cartella Carte "
                           "attuale ?"))) {
        m_app.prompts().showMessage(
            QStringLiteral("Ripristino annullato: la cartella Carte è rimasta com'era."));
        return;
    }
    // riuscito turns the service's Esito into the bool and error text the progress dialog expects.
    const platform::TaskOutcome esito =
        conAvanzamento(this, QStringLiteral("Ripristino della cartella Carte"), QFileInfo(file).fileName(),
                       [paths, file](const auto& avanzamento, QString* errore) {
                           return riuscito(RipristinaCartografia(paths, file, avanzamento), errore);
                       });
    if (esito.cancelled())
        m_app.prompts().showMessage(
            QStringLiteral("Ripristino annullato: la cartella Carte è rimasta com'era."));
    else if (!esito.ok())
        m_app.prompts().error(nonRipristinata + esito.error);
    else
        m_app.prompts().showMessage(QStringLiteral("La cartelle Carte è stata ripristinata con successo !"));
}

// The image is imported into the images folder under the body's id. It is then shown in the main
// window scaled to the label, keeping its aspect ratio.
void TFrmWbDownLoad::RipristinaImage(const QString& file) {
    const shared::Risultato<QImage> stemma =
        shared::importaStemma(file, m_app.paths().imagesDir(), m_app.IdEnte());
    if (!stemma.ok()) {
        m_app.prompts().error(QStringLiteral("Lo stemma scaricato non è stato usato.\n\n") + stemma.errore());
        return;
    }
    QLabel* immagine = m_app.FrmMain->ImgStemma;
    immagine->setPixmap(QPixmap::fromImage(
        stemma.valore().scaled(immagine->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The coat of arms is in place; a failure to show it in the form is shown there.
    (void)m_app.FrmEnte->RicaricaStemma();
    // The download is removed only after a successful import. After a failure it stays in BackUp/.
    QFile::remove(file);
    m_app.prompts().showMessage(kAggiornato);
}

void TFrmWbDownLoad::RipristinaArchivioZip(const QString& file) {
    // The year is taken from the file name and the body's id. A name that is not this body's
    // backup gives no year.
    const auto anno = annoDelBackup(QFileInfo(file).fileName(), m_app.IdEnte());
    if (!anno) {
        m_app.prompts().showMessage(QStringLiteral("Il file scaricato non è archivio di Tolv"));
        return;
    }
    // Failures and cancels are shown inside RipristinaAnno, so only success needs a message here.
    if (TBackupArchivio::RipristinaAnno(m_app, this, file, *anno, true))
        m_app.prompts().showMessage(kAggiornato);
}

} // namespace tolvproject
