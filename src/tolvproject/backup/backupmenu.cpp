/*
 * Puts the backup commands on the menus and runs them: TBackupArchivio adds the workspace's
 * archive entries and the "Assistenza On line" menu, and each click checks, asks, then hands the
 * backup functions of backup.h to conAvanzamento, which runs them as a LongTask and gives back ok,
 * cancelled or an error to report. A local save compresses the open year into BackUp/ or a chosen
 * folder through comprimi. A server save compresses into BackUp/ first, then uploads that file
 * with invia, moving the workspace's ProgressBar1 through barra. RipristinaAnno keeps a fixed
 * order: it tests the year's lock, closes the year's windows, closes the year when it is the one
 * restored, runs RipristinaTolvZip, then reopens the year.
 */
#include "tolvproject/backup/backupmenu.h"

#include "data/exclusivelock.h"
#include "data/query.h"
#include "platform/network.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/trace.h"
#include "shared/finestra.h"
#include "shared/openyear.h"
#include "shared/sessioneanno.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/backup/backup.h"
#include "tolvproject/backup/impostazioniserver.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/workspace/archivio.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>

namespace tolvproject {

namespace {

const QString kMessaggio = QStringLiteral("Messaggio");
// Shown by both local saves once comprimi has returned true.
const QString kCopiaEffettuata =
    QStringLiteral("La copia di salvataggio è stata effettuata correttamente\n\r");

// Opens a year after a restore as the program shows it: through the workspace when it was showing.
// False when it could not be opened (the reason was shown).
bool apriDopoRipristino(TolvProjectApp& app, const QString& anno, bool conArchivio) {
    // conArchivio is whether the workspace was visible before the restore, since closing the year
    // hides it: when it was, FrmArchivio opens the year and is shown full screen again. Otherwise
    // only the data module is pointed at the year.
    if (conArchivio) {
        if (!app.FrmArchivio->ApriAnno(anno))
            return false;
        shared::mostraATuttoSchermo(app.FrmArchivio.get());
        return true;
    }
    // The data module is given the year before its database is initialised.
    app.FrmModuloDati->AnnoArchivio = anno;
    return app.FrmModuloDati->Inizializza_Database();
}

} // namespace

// `lavoro` returns false and fills *errore when it fails. Its byte progress is turned into the
// task's progress by byteProgressTo, and `etichetta` is shown as the task's label.
platform::TaskOutcome
conAvanzamento(QWidget* finestra, const QString& titolo, const QString& etichetta,
               const std::function<bool(const platform::ByteProgress&, QString*)>& lavoro) {
    platform::LongTask task(finestra);
    // The label and the job are captured by copy, so the task holds its own copies rather than the
    // caller's references.
    return task.run(titolo, [etichetta, lavoro](platform::Progress& avanzamento, QString* errore) {
        avanzamento.setLabel(etichetta);
        return lavoro(platform::byteProgressTo(avanzamento), errore);
    });
}

// The workspace is the QObject parent, so this object is deleted with it; m_app is held by
// reference and must outlive it.
TBackupArchivio::TBackupArchivio(TolvProjectApp& app, TFrmArchivio& archivio)
    : QObject(&archivio), m_app(app), m_archivio(archivio) {}

void TBackupArchivio::aggiungiVociArchivio(QMenu* archivio) {
    MnuSalvaArchivioIn = archivio->addMenu(QStringLiteral("Salva  archivio in "));
    MnuDiscoRigido = MnuSalvaArchivioIn->addAction(QStringLiteral("Disco rigido"));
    MnuSalvaIn = MnuSalvaArchivioIn->addAction(QStringLiteral("in . . . "));
    MnuRipristinaArchivio = archivio->addAction(QStringLiteral("Ripristina archivio "));
    connect(MnuDiscoRigido, &QAction::triggered, this, &TBackupArchivio::MnuDiscoRigidoClick);
    connect(MnuSalvaIn, &QAction::triggered, this, &TBackupArchivio::MnuSalvaInClick);
    connect(MnuRipristinaArchivio, &QAction::triggered, this, &TBackupArchivio::MnuRipristinaArchivioClick);
}

void TBackupArchivio::aggiungiMenuAssistenza(QMenuBar* barra) {
    MnuAssistenza = barra->addMenu(QStringLiteral("Assistenza On line"));
    MnuSalvaArchivioServer = MnuAssistenza->addAction(QStringLiteral("Salva archivio nel server  Orvena   "));
    MnuSalvaStemmaServer = MnuAssistenza->addAction(QStringLiteral("Salva stemma nel server Orvena"));
    connect(MnuSalvaArchivioServer, &QAction::triggered, this, &TBackupArchivio::MnuSalvaArchivioServerClick);
    connect(MnuSalvaStemmaServer, &QAction::triggered, this, &TBackupArchivio::MnuSalvaStemmaServerClick);
}

// --- local backups ----------------------------------------------------------------------------------

bool TBackupArchivio::archivioConProgetti() {
    QString errore;
    // Counts the projects of the open year's Progetti table.
    const auto conta = m_app.annoAperto().query(
        QStringLiteral("QrContaProgetti"),
        QStringLiteral("SELECT COUNT(*) AS Numero FROM Progetti WHERE Id_Ente = :vId_Ente"), {}, &errore);
    // A query that fails on an open year is reported as an error. When no year is open, the
    // failure falls through to "Archivio vuoto", the same as a count of zero.
    if (!conta && m_app.annoAperto().isOpen()) {
        m_app.prompts().error(errore);
        return false;
    }
    if (!conta || conta->asInt(u"Numero") == 0) {
        m_app.prompts().showMessage(QStringLiteral("Archivio vuoto"));
        return false;
    }
    return true;
}

// Everything the job needs (paths, year, destination) is copied into it. Cancel and failure each
// get their own message here; success is left for the caller to tell. Returns true only when
// Comprimiarchivio succeeded.
bool TBackupArchivio::comprimi(const QString& destinazione) {
    const platform::Paths paths = m_app.paths();
    const QString anno = m_app.FrmModuloDati->AnnoArchivio;
    const platform::TaskOutcome esito =
        conAvanzamento(&m_archivio, QStringLiteral("Copia di salvataggio dell'archivio %1").arg(anno),
                       QDir::toNativeSeparators(destinazione),
                       [paths, anno, destinazione](const auto& avanzamento, QString* errore) {
                           return riuscito(Comprimiarchivio(paths, anno, destinazione, avanzamento), errore);
                       });
    if (esito.cancelled())
        m_app.prompts().showMessage(QStringLiteral("Copia di salvataggio annullata."));
    else if (!esito.ok())
        m_app.prompts().error(QStringLiteral("La copia di salvataggio non è riuscita.\n\n") + esito.error);
    return esito.ok();
}

void TBackupArchivio::MnuDiscoRigidoClick() {
    if (!archivioConProgetti())
        return;
    if (!m_app.prompts().question(
            kMessaggio,
            QStringLiteral("Vuoi effettuare una copia di salvataggio di Tolv nel disco rigido ?")))
        return;
    // For example, body "001", year "2016" and 10 December 2026 give
    // BackUp/c001tolv2016_10_12_26.zip, which replaces any backup of the same year made that day.
    const QString nome = nomeBackup(m_app.IdEnte(), m_app.FrmModuloDati->AnnoArchivio, m_app.clock().today());
    if (!comprimi(m_app.paths().backupDir() + u'/' + nome))
        return;
    m_app.prompts().showMessage(kCopiaEffettuata);
    m_app.prompts().beep();
}

void TBackupArchivio::MnuSalvaInClick() {
    if (!archivioConProgetti())
        return;
    if (!m_app.prompts().question(kMessaggio,
                                  QStringLiteral("Vuoi effettuare una copia di salvataggio di Tolv ?")))
        return;
    const QString nome = nomeBackup(m_app.IdEnte(), m_app.FrmModuloDati->AnnoArchivio, m_app.clock().today());
    // The dialog proposes the archive folder with the backup's own name.
    const auto scelto = m_app.prompts().saveFileName(nome, m_app.paths().archiveDir() + u'/' + nome,
                                                     QStringLiteral("ZIP files (*.zip)"));
    // Only the folder chosen counts: the file keeps the backup's own name.
    if (scelto && comprimi(QFileInfo(*scelto).absolutePath() + u'/' + nome))
        m_app.prompts().showMessage(kCopiaEffettuata);
    // The beep sounds whatever happened, a closed dialog included.
    m_app.prompts().beep();
}

// --- restore ------------------------------------------------------------------------------------------

bool TBackupArchivio::RipristinaAnno(TolvProjectApp& app, QWidget* finestra, const QString& zip,
                                     const QString& anno, bool aggiornaModelli) {
    // The previously open year (`prima`) is empty when no year was open, so it never matches
    // `anno`.
    shared::OpenYear& aperto = app.annoAperto();
    // Read before anything is closed, because closing the year hides the workspace.
    const bool conArchivio = app.FrmArchivio->isVisible();
    const QString prima = aperto.isOpen() ? aperto.year() : QString();
    const QString nonRipristinato =
        QStringLiteral("NON Ripristino: l'archivio %1 è rimasto com'era.\n\n").arg(anno);
    const QString annullato =
        QStringLiteral("Ripristino annullato: l'archivio %1 è rimasto com'era.").arg(anno);
    // A year another program is writing into is told before this program lets go of it (the restore
    // itself holds the year from its swap's first step to its last).
    {
        // The lock is taken only as a test: it is released when this block ends, before the
        // windows are asked to close.
        data::ExclusiveLock prova;
        QString inUso;
        if (!prova.take(app.paths().yearDatabase(anno), &inUso)) {
            app.prompts().error(nonRipristinato + inUso);
            return false;
        }
    }
    // The restored year ends up open, so the windows of the year open now close first, each asking
    // about what was typed and not saved: asked afterwards, a "Sì" would write the year that went into
    // the one restored. Keeping that work keeps the year as it is.
    if (!app.sessione().chiudiFinestre()) {
        app.prompts().showMessage(annullato);
        return false;
    }
    // The open year's folder is about to be replaced: nothing of the program may hold it (closing it
    // also hides the workspace).
    if (prima == anno) {
        // Only when the restored year is the open one; another open year stays open through the
        // restore.
        app.FrmModuloDati->Chiude_Database();
        aperto.close();
    }
    const platform::Paths paths = app.paths();
    // The body code is read here and captured, so the job uses the body of the moment the restore
    // began.
    const platform::TaskOutcome esito = conAvanzamento(
        finestra, QStringLiteral("Ripristino dell'archivio %1").arg(anno), QDir::toNativeSeparators(zip),
        [paths, zip, anno, idEnte = app.IdEnte(), aggiornaModelli](const auto& avanzamento, QString* errore) {
            return riuscito(RipristinaTolvZip(paths, zip, anno, idEnte, aggiornaModelli, avanzamento),
                            errore);
        });
    if (esito.ok()) {
        // Success is told only of a year that opens; the one replaced is kept in its copy folder.
        if (!apriDopoRipristino(app, anno, conArchivio)) {
            app.prompts().error(QStringLiteral("L'archivio %1 è stato ripristinato ma non si apre: "
                                               "l'archivio precedente è in %2")
                                    .arg(anno, QDir::toNativeSeparators(app.paths().yearCopyDir(anno))));
            return false;
        }
        return true;
    }
    // On failure or cancel, data/<anno> is untouched, so the year closed before the restore is
    // reopened in the view it had.
    if (prima == anno) // the year closed for nothing is there as it was
        apriDopoRipristino(app, prima, conArchivio);
    if (esito.cancelled())
        app.prompts().showMessage(annullato);
    else
        app.prompts().error(nonRipristinato + esito.error);
    return false;
}

// The dialog lists only files beginning with "c" and the body code, but the name is still checked
// by annoDelBackup. For example, c001tolv2016_10_12_26.zip for body "001" gives "2016", while
// C001tolv2016... is refused because case counts.
void TBackupArchivio::MnuRipristinaArchivioClick() {
    const QString idEnte = m_app.IdEnte();
    const auto scelto =
        m_app.prompts().openFileName(QStringLiteral("Ripristina archivio"), m_app.paths().backupDir(),
                                     QStringLiteral("ZIP files (c%1*.zip)").arg(idEnte));
    if (!scelto)
        return;
    const auto anno = annoDelBackup(QFileInfo(*scelto).fileName(), idEnte);
    if (!anno) {
        m_app.prompts().showMessage(QStringLiteral("Il file selezionato non è archivio di Tolv"));
        return;
    }
    m_app.prompts().showMessage(QDir::toNativeSeparators(*scelto) + QStringLiteral("     ") + *anno);
    // The workspace goes while its year is closed: the dialog belongs to the main window.
    if (RipristinaAnno(m_app, m_app.FrmMain.get(), *scelto, *anno, false)) {
        m_app.prompts().showMessage(*anno);
        m_app.prompts().showMessage(*anno);
        m_app.prompts().message(platform::Prompts::Icon::None, QStringLiteral("Ripristino"),
                                QStringLiteral("Ripristino da BackUp effettuato correttamente"));
    }
    // The beep sounds whatever the outcome, a failed name check excepted.
    m_app.prompts().beep();
}

// --- the server ---------------------------------------------------------------------------------------

void TBackupArchivio::barra(int valore) {
    // Zero or less hides the bar; any other value shows it, capped at the bar's maximum, so 150
    // with a maximum of 100 shows 100.
    QProgressBar* b = m_archivio.ProgressBar1;
    if (valore <= 0) {
        b->hide();
        return;
    }
    b->show();
    b->setValue(std::min(valore, b->maximum()));
}

// The settings are read before the network test, so a settings error is reported as such.
// `impostazioni` is written only when both checks pass.
bool prontoPerIlServer(TolvProjectApp& app, ImpostazioniServer* impostazioni) {
    // Settings that name no usable server would fail the connection test and be taken for no network.
    const auto lette = ImpostazioniServer::leggi(app.paths());
    if (!lette.ok()) {
        app.prompts().error(lette.errore());
        return false;
    }
    if (!app.FrmMain->VerificaConnessioneInternet()) {
        app.prompts().showMessage(kNonConnesso);
        return false;
    }
    *impostazioni = lette.valore();
    return true;
}

bool TBackupArchivio::invia(const ImpostazioniServer& impostazioni, const QString& locale,
                            const QString& remoto) {
    // invia hides the bar itself on failure, so its callers return without touching the bar again.
    barra(50);
    const platform::FtpAccount account = impostazioni.account();
    const platform::TaskOutcome esito =
        conAvanzamento(&m_archivio, QStringLiteral("Invio al server Orvena"), QFileInfo(locale).fileName(),
                       [account, locale, remoto](const auto& avanzamento, QString* errore) {
                           return platform::ftpUpload(account, locale, remoto, errore, avanzamento);
                       });
    if (!esito.ok()) {
        barra(0);
        if (esito.cancelled()) {
            m_app.prompts().showMessage(
                QStringLiteral("Invio annullato: il server non ha ricevuto il file."));
        } else {
            // The transfer's own error goes only to the trace; the user is shown the generic
            // connection message.
            platform::trace(esito.error);
            m_app.prompts().showMessage(kConnessioneNonRiuscita);
        }
        return false;
    }
    barra(90);
    barra(100);
    return true;
}

// The sequence is: projects check, settings and network, compress into BackUp/ under today's name,
// then upload that same file to the server path built from the same body, year and date.
void TBackupArchivio::MnuSalvaArchivioServerClick() {
    if (!archivioConProgetti())
        return;
    ImpostazioniServer impostazioni;
    if (!prontoPerIlServer(m_app, &impostazioni))
        return;
    const QString idEnte = m_app.IdEnte();
    const QString anno = m_app.FrmModuloDati->AnnoArchivio;
    const QDate oggi = m_app.clock().today();
    const QString locale = m_app.paths().backupDir() + u'/' + nomeBackup(idEnte, anno, oggi);
    barra(10);
    // A failed or cancelled compress has already been reported by comprimi; only the bar is reset
    // here.
    if (!comprimi(locale)) {
        barra(0);
        return;
    }
    barra(40);
    if (!invia(impostazioni, locale, impostazioni.percorsoBackup(idEnte, anno, oggi)))
        return;
    m_app.prompts().showMessage(QStringLiteral("L'archivio Tolv") + anno +
                                QStringLiteral(" è stato salvato nel server Orvena"));
    barra(0);
}

// Unlike the archive upload, this needs no projects in the year. The chosen bitmap is sent as it
// is, with no check of the recommended size, under a server path built from the body, the open
// year and today's date.
void TBackupArchivio::MnuSalvaStemmaServerClick() {
    ImpostazioniServer impostazioni;
    if (!prontoPerIlServer(m_app, &impostazioni))
        return;
    if (!m_app.prompts().question(kMessaggio,
                                  QStringLiteral("Dimensioni consigliate\r\nbitmap 330x380 pixels\r\n"
                                                 "profondità in bit 24\r\nVuoi salvare lo stemma "
                                                 "nel server Orvena ?")))
        return;
    const QString idEnte = m_app.IdEnte();
    const auto scelto =
        m_app.prompts().openFileName(QStringLiteral("Apri"), m_app.paths().imagesDir(),
                                     QStringLiteral("Bitmap files (*.bmp);;stm%1 (stm%1.bmp)").arg(idEnte));
    if (!scelto)
        return;
    barra(10);
    barra(40);
    if (!invia(impostazioni, *scelto,
               impostazioni.percorsoStemma(idEnte, m_app.FrmModuloDati->AnnoArchivio, m_app.clock().today())))
        return;
    m_app.prompts().showMessage(QStringLiteral("Lo stemma è stato salvato nel server Orvena"));
    barra(0);
}

} // namespace tolvproject
