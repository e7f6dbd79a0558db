#include "tolvproject/mainwindow/mainwindow.h"

#include "platform/displaymode.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/processstart.h"
#include "platform/prompts.h"
#include "shared/bodyname.h"
#include "shared/finestra.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/sessioneanno.h"
#include "shared/stemma.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/backup/wbdownload.h"
#include "tolvproject/mainwindow/passwordbox.h"
#include "tolvproject/mainwindow/pictures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace tolvproject {

namespace {

const QString kTitolo = QStringLiteral("Tolv");
const QString kSezione = QStringLiteral("DAVIDE");
const QColor kMaroon(128, 0, 0);

QLabel* figura(QWidget* parent, const QString& name, const QRect& place) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

} // namespace

TFrmMain::TFrmMain(TolvProjectApp& app)
    : FinestraPrincipale(app, {kTitolo, QStringLiteral("Apri progamma anno "),
                               QStringLiteral("Apri progamma anno  . . . ")}),
      m_app(app) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    QWidget* client = centralWidget();

    // Places as the window had them: everything hangs from the logo.
    ImgLogo = figura(client, QStringLiteral("ImgLogo"), QRect(130, 150, 244, 601));
    ImgLogo->setPixmap(logoVerticale());
    ImgStemma->setGeometry(ImgLogo->x() + ImgLogo->width() - 20, ImgLogo->y() + 100, 100, 110);
    ImgStemma->clear(); // the body's arms come with the settings
    ImgTolv = figura(client, QStringLiteral("ImgTolv"),
                     QRect(ImgStemma->x() - 10, ImgStemma->y() + ImgStemma->height() - 10, 501, 184));
    ImgTolv->setPixmap(nomeProdotto());

    LblNome_Ente->setWordWrap(false);
    LblNome_Ente->move(ImgStemma->x(), ImgLogo->y() + ImgLogo->height() - 150);
    LblAnno =
        shared::etichetta(client, QStringLiteral("LblAnno"), kMaroon, QStringLiteral("Century Gothic"), 13);
    LblAnno->move(ImgTolv->x() + 360, ImgTolv->y() + 145);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        LblPenta->move(screen->geometry().width() - 50, screen->geometry().height() - 100);
    // The year label says which year is open, whichever window opened it.
    connect(&app.annoAperto(), &shared::OpenYear::opened, this, [this](const QString& anno) {
        LblAnno->setText(QStringLiteral("anno ") + anno);
        LblAnno->adjustSize();
    });

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    MnuUtilita = bar->addMenu(QStringLiteral("Utilità"));
    MnuCambiaPassword = MnuUtilita->addAction(QStringLiteral("Cambia Password"));
    MnuUtilita->addSeparator();
    QMenu* risoluzione = MnuUtilita->addMenu(QStringLiteral("Risoluzione schermo "));
    RisoluzioneottimaleTolv1 = risoluzione->addAction(QStringLiteral("Risoluzione ottimale Tolv "));
    risoluzione->addSeparator();
    Vecchiarisoluzione1 = risoluzione->addAction(QStringLiteral("Precedente  risoluzione "));

    MnuCollegamenti = bar->addMenu(QStringLiteral("Collegamenti"));
    MnuSchedeosservatorio1 = MnuCollegamenti->addAction(QStringLiteral("Schede Osservatorio  LL PP"));
    MnuCollegamenti->addSeparator();
    MnuCartografia1 = MnuCollegamenti->addAction(QStringLiteral("Cartografia"));

    MnuServizioInternet = bar->addMenu(QStringLiteral("Servizio Internet - Recupera archivi "));
    RecuperaarchivioserverOrvena1 =
        MnuServizioInternet->addAction(QStringLiteral("Recupera  archivio dati dal  server Orvena "));
    MnuServizioInternet->addSeparator();
    RecuperastemmaserverOrvena1 =
        MnuServizioInternet->addAction(QStringLiteral("Recupera  stemma comunale dal  server Orven"));
    connect(RecuperaarchivioserverOrvena1, &QAction::triggered, this,
            &TFrmMain::RecuperaarchivioserverOrvena1Click);
    connect(RecuperastemmaserverOrvena1, &QAction::triggered, this,
            &TFrmMain::RecuperastemmaserverOrvena1Click);

    connect(MnuCambiaPassword, &QAction::triggered, this, &TFrmMain::MnuCambiaPasswordClick);
    connect(RisoluzioneottimaleTolv1, &QAction::triggered, this, &TFrmMain::RisoluzioneottimaleTolv1Click);
    connect(Vecchiarisoluzione1, &QAction::triggered, this, &TFrmMain::Vecchiarisoluzione1Click);
    connect(MnuSchedeosservatorio1, &QAction::triggered, this, &TFrmMain::MnuSchedeosservatorio1Click);
    connect(MnuCartografia1, &QAction::triggered, this, &TFrmMain::MnuCartografia1Click);
}

// --- what differs from the other programs' main windows ------------------------------------------------

void TFrmMain::annoIniziale(const QString& anno) {
    LblAnno->setText(QStringLiteral("anno ") + anno);
    LblAnno->adjustSize();
    // The current year is the one the login opens.
    m_app.FrmModuloDati->AnnoArchivio = anno;
}

QString TFrmMain::etichettaEnte() const {
    return shared::bodyDisplayName(DenominazioneIni, NomeIni, m_app.IdEnte());
}

QString TFrmMain::etichettaDopoLogin(const QString&) const {
    return LblNome_Ente->text();
}

QString TFrmMain::titoloDopoLogin(const QString& nome) const {
    return QStringLiteral("Tolv - ") + nome;
}

shared::TfrmGetPass& TFrmMain::dialogoLogin() {
    return *m_app.frmGetPass;
}

shared::TFrmMessaggio& TFrmMain::moduloMessaggi() {
    return *m_app.FrmMessaggio;
}

bool TFrmMain::apriPerLogin(const QString& anno) {
    // The data layer's reason is shown by the data module.
    return m_app.FrmModuloDati->apriAnno(anno);
}

bool TFrmMain::apriAnno(const QString& anno) {
    // The windows of the year being left close first; the workspace shows the new one.
    if (!m_app.sessione().cambiaAnno(anno))
        return false;
    emit annoAperto(anno);
    return true;
}

void TFrmMain::caricaStemma() {
    // The body's coat of arms, made from the default one the first time; a picture that cannot be had
    // leaves the place empty and the start-up goes on.
    const platform::Paths& paths = m_app.paths();
    const QString idEnte = m_app.IdEnte();
    const QString proprio = platform::Paths::resolveExisting(paths.coatOfArms(idEnte));
    if (!QFileInfo::exists(proprio))
        QFile::copy(platform::Paths::resolveExisting(paths.defaultCoatOfArms()), proprio);
    const QImage image = shared::immagineOVuota(proprio);
    if (image.isNull())
        ImgStemma->clear();
    else
        ImgStemma->setPixmap(QPixmap::fromImage(
            image.scaled(ImgStemma->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));

    // The year's web folder keeps a copy; only into a folder that is there.
    const QString web = paths.webImagesDir(m_app.FrmModuloDati->AnnoArchivio) + QStringLiteral("/stm") +
                        idEnte + QStringLiteral(".bmp");
    if (!QFileInfo::exists(platform::Paths::resolveExisting(web)) && QFileInfo::exists(proprio))
        QFile::copy(proprio, web);
}

QString TFrmMain::mostraSuRichiesta() {
    QString done;
    if (isMinimized()) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        done = QStringLiteral("restored");
    } else {
        raise();
        activateWindow();
        done = QStringLiteral("raised");
    }
    // A modal form (the login) stays in front of the window it belongs to.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    return done;
}

// --- menus ---------------------------------------------------------------------------------------------

void TFrmMain::MnuFineClick() {
    // The year remembered for the next start is written only once the program really ends.
    if (!puoTerminare())
        return;
    platform::IniFile ini(platform::Paths::resolveExisting(m_app.paths().settingsFile()));
    QString error;
    // A settings file removed meanwhile is made again with this one key.
    if (!ini.load(&error) && ini.exists()) {
        m_app.prompts().error(error);
        return;
    }
    if (!ini.setValue(kSezione, u"Datanno", m_app.FrmModuloDati->AnnoArchivio, &error) || !ini.save(&error)) {
        m_app.prompts().error(error);
        return;
    }
    m_app.terminate(0);
}

bool TFrmMain::avviaProgramma(const QString& fileName) {
    const QString programma = m_app.paths().program(fileName);
    const QString nonSiAvvia =
        QStringLiteral("Il programma %1 non si avvia: il file %2 manca o non è eseguibile.")
            .arg(fileName, QDir::toNativeSeparators(programma));
    // A program that is not there closes nothing.
    if (!platform::canStart(programma)) {
        m_app.prompts().error(nonSiAvvia);
        return false;
    }
    // The other program shares the year's files: ours is closed, queries and file, until a year is
    // opened again. The windows of the year close first, each asking about what was typed and not saved,
    // so no edit is dropped with the queries and no window stays on a closed year.
    if (!m_app.sessione().chiudiFinestre())
        return false;
    shared::OpenYear& aperto = m_app.annoAperto();
    const QString anno = aperto.isOpen() ? aperto.year() : QString();
    m_app.FrmModuloDati->Chiude_Database();
    aperto.close();
    if (platform::startDetached(programma))
        return true;
    // It did not start after all: the year is open again, with the workspace on it.
    m_app.prompts().error(nonSiAvvia);
    if (!anno.isEmpty())
        (void)apriAnno(anno); // a failure is shown there
    return false;
}

bool TFrmMain::MnuSchedeosservatorio1Click() {
    return avviaProgramma(QStringLiteral("TolvSchedeProject"));
}

bool TFrmMain::MnuCartografia1Click() {
    return avviaProgramma(QStringLiteral("MappaProject"));
}

void TFrmMain::RisoluzioneottimaleTolv1Click() {
    const QSize size = platform::primaryScreenSize();
    LarghezzaSchermo = size.width();
    AltezzaSchermo = size.height();
    (void)platform::setDisplayMode(1280, 1024); // a display without the mode keeps its own, silently
}

void TFrmMain::Vecchiarisoluzione1Click() {
    (void)platform::setDisplayMode(LarghezzaSchermo, AltezzaSchermo); // as above
}

// --- password change ----------------------------------------------------------------------------------

void TFrmMain::MnuCambiaPasswordClick() {
    data::Query& ente = m_app.FrmModuloDati->QrEnte;
    platform::Prompts& prompts = m_app.prompts();
    if (!ente.isOpen() || ente.isEmpty()) {
        // After starting one of the other programs no year is open until one is chosen again.
        prompts.error(QStringLiteral("Nessun archivio aperto: aprire un anno dal menu Archivio."));
        return;
    }
    // The body's own row, or nothing: the password of another row is never read nor changed.
    auto rigaEnte = [&] {
        if (ente.locate(u"Id_Ente", m_app.IdEnte(), true))
            return true;
        prompts.error(QStringLiteral("Nell'archivio dell'anno %1 mancano i dati dell'ente %2: la password "
                                     "non è stata cambiata.")
                          .arg(m_app.FrmModuloDati->AnnoArchivio, m_app.IdEnte()));
        return false;
    };
    if (!rigaEnte())
        return;
    TFrmPassWord& form = *m_app.FrmPassWord;
    form.PasswordAttuale = ente.asString(u"PassWord");
    if (form.esegui() != 1 || !form.Confermato || !rigaEnte())
        return;
    if (!ente.edit() || !ente.setValue(u"PassWord", form.fldNew1->text().toUpper()) || !ente.post()) {
        prompts.error(ente.lastError());
        ente.cancel();
        return;
    }
    m_app.FrmMessaggio->showCode(prompts, 5);
}

// --- server exchange ------------------------------------------------------------------------------------

void TFrmMain::RecuperaarchivioserverOrvena1Click() {
    m_app.FrmWbDownLoad->Recupera(QStringLiteral("archiviozip"));
}

void TFrmMain::RecuperastemmaserverOrvena1Click() {
    m_app.FrmWbDownLoad->Recupera(QStringLiteral("vstemma"));
}

// --- services for the other forms ----------------------------------------------------------------------

bool TFrmMain::VerificaConnessioneInternet() {
    Connesso = false;
    Connesso = m_app.connectivity().isConnected();
    return Connesso;
}

} // namespace tolvproject
