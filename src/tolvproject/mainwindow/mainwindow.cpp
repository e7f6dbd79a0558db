#include "tolvproject/mainwindow/mainwindow.h"

#include "platform/displaymode.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/processstart.h"
#include "platform/prompts.h"
#include "shared/bodyname.h"
#include "shared/imagelists.h"
#include "shared/openyear.h"
#include "shared/stemma.h"
#include "shared/yearmenu.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/backup/wbdownload.h"
#include "tolvproject/mainwindow/pictures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace tolvproject {

namespace {

const QString kTitolo = QStringLiteral("Tolv");
const QString kSezione = QStringLiteral("DAVIDE");
const QColor kMaroon(128, 0, 0);

QLabel* etichetta(QWidget* parent, const QString& name, const QColor& colour, const QString& family,
                  int pixels) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f(family);
    f.setPixelSize(pixels);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

QLabel* figura(QWidget* parent, const QString& name, const QRect& place) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(place);
    return l;
}

} // namespace

TFrmMain::TFrmMain(TolvProjectApp& app) : ImageList2(shared::imageList2()), m_app(app) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(kTitolo);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Qt::white);
    client->setPalette(pal);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // Places as the window had them: everything hangs from the logo.
    ImgLogo = figura(client, QStringLiteral("ImgLogo"), QRect(130, 150, 244, 601));
    ImgLogo->setPixmap(logoVerticale());
    ImgStemma = figura(client, QStringLiteral("ImgStemma"),
                       QRect(ImgLogo->x() + ImgLogo->width() - 20, ImgLogo->y() + 100, 100, 110));
    ImgStemma->setAlignment(Qt::AlignCenter);
    ImgTolv = figura(client, QStringLiteral("ImgTolv"),
                     QRect(ImgStemma->x() - 10, ImgStemma->y() + ImgStemma->height() - 10, 501, 184));
    ImgTolv->setPixmap(nomeProdotto());

    const QString gothic = QStringLiteral("Century Gothic");
    LblNome_Ente = etichetta(client, QStringLiteral("LblNome_Ente"), kMaroon, gothic, 16);
    LblNome_Ente->move(ImgStemma->x(), ImgLogo->y() + ImgLogo->height() - 150);
    LblNome_Ente->hide(); // shown by the login
    LblAnno = etichetta(client, QStringLiteral("LblAnno"), kMaroon, gothic, 13);
    LblAnno->move(ImgTolv->x() + 360, ImgTolv->y() + 145);
    LblPenta =
        etichetta(client, QStringLiteral("LblPenta"), QColor(0, 128, 0), QStringLiteral("MS LineDraw"), 35);
    LblPenta->setText(QStringLiteral("{"));
    LblPenta->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        LblPenta->move(screen->geometry().width() - 50, screen->geometry().height() - 100);

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    MnuArchivio = bar->addMenu(QStringLiteral("&Archivio"));
    MnuArchivio1 = MnuArchivio->addMenu(QStringLiteral("Apri progamma anno "));
    MnuArchivio1->setObjectName(QStringLiteral("MnuArchivio1"));
    MnuArchivio->addSeparator();
    MnuApriprogammaanno = MnuArchivio->addAction(QStringLiteral("Apri progamma anno  . . . "));
    MnuArchivio->addSeparator();
    MnuFine = MnuArchivio->addAction(QStringLiteral("Fine"));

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

    connect(MnuApriprogammaanno, &QAction::triggered, this, &TFrmMain::MnuApriprogammaannoClick);
    connect(MnuFine, &QAction::triggered, this, &TFrmMain::MnuFineClick);
    connect(MnuCambiaPassword, &QAction::triggered, this, &TFrmMain::MnuCambiaPasswordClick);
    connect(RisoluzioneottimaleTolv1, &QAction::triggered, this, &TFrmMain::RisoluzioneottimaleTolv1Click);
    connect(Vecchiarisoluzione1, &QAction::triggered, this, &TFrmMain::Vecchiarisoluzione1Click);
    connect(MnuSchedeosservatorio1, &QAction::triggered, this, &TFrmMain::MnuSchedeosservatorio1Click);
    connect(MnuCartografia1, &QAction::triggered, this, &TFrmMain::MnuCartografia1Click);
}

// --- show and activation -------------------------------------------------------------------------------

void TFrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_mostrata)
        return;
    m_mostrata = true;
    if (FormShow())
        // Not every window manager activates a new window; the login must run in any case.
        QTimer::singleShot(0, this, &TFrmMain::FormActivate);
}

void TFrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    m_app.terminate(0);
}

bool TFrmMain::FormShow() {
    const int anno = m_app.clock().today().year();
    LblAnno->setText(QStringLiteral("anno ") + QString::number(anno));
    LblAnno->adjustSize();
    AnnoCorrente = anno;
    // The current year is the one the login opens.
    m_app.FrmModuloDati->AnnoArchivio = QString::number(anno);
    if (!ReadyIni())
        return false;
    PrimaAttivazione = true;
    caricaStemma();
    LblNome_Ente->setText(shared::bodyDisplayName(DenominazioneIni, NomeIni, m_app.IdEnte()));
    LblNome_Ente->adjustSize();
    PredisponeMenusubArchivio();
    return true;
}

void TFrmMain::FormActivate() {
    if (!PrimaAttivazione || m_app.terminated())
        return;
    Inserisci_PassWord();
}

bool TFrmMain::ReadyIni() {
    platform::IniFile ini(platform::Paths::resolveExisting(m_app.paths().settingsFile()));
    QString error;
    if (!ini.load(&error)) {
        if (!ini.exists())
            messaggio(QStringLiteral("Manca il file di configurazione "));
        else
            m_app.prompts().error(error);
        m_app.terminate(0);
        return false;
    }
    m_app.setIdEnte(ini.value(kSezione, u"cdEnte", QString()));
    NomeIni = ini.value(kSezione, u"Nome", QString());
    DenominazioneIni = ini.value(kSezione, u"Denominazione", QString());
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
    QImageReader reader(proprio);
    const QImage image = reader.read();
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

// --- choice of the programme year ----------------------------------------------------------------------

void TFrmMain::PredisponeMenusubArchivio() {
    AnnoCorrente = m_app.clock().today().year();
    m_app.FrmModuloDati->AnnoArchivio = QString::number(AnnoCorrente);
    MnuArchivio1->clear();
    anniMenu = shared::fillYearMenu(MnuArchivio1, AnnoCorrente);
    for (QAction* item : anniMenu)
        connect(item, &QAction::triggered, this, [this, item] { MenusubArchivioClick(item); });
}

void TFrmMain::MenusubArchivioClick(QAction* item) {
    AnnoSelezionato = shared::stripAccelerators(item->text());
    ApreAnnoSelezionato();
}

void TFrmMain::MnuApriprogammaannoClick() {
    const auto testo =
        m_app.prompts().inputText(shared::kArchivioDaAprire, shared::kInserireAnno, shared::kAnnoProposto);
    if (!testo)
        return; // cancelled: nothing is opened
    AnnoSelezionato = *testo;
    ApreAnnoSelezionato();
}

bool TFrmMain::ApreAnnoSelezionato() {
    if (!shared::yearFolderAvailable(m_app.paths(), AnnoSelezionato)) {
        messaggio(shared::kMancanoDati + AnnoSelezionato);
        return false;
    }
    m_app.FrmModuloDati->AnnoArchivio = AnnoSelezionato;
    if (!m_app.FrmModuloDati->Inizializza_Database())
        return false;
    emit annoAperto(AnnoSelezionato);
    return true;
}

// --- menus ---------------------------------------------------------------------------------------------

void TFrmMain::MnuFineClick() {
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

void TFrmMain::avviaProgramma(const QString& fileName) {
    // The other program shares the year's files: ours is closed, queries and file, until a year is
    // opened again.
    m_app.FrmModuloDati->Chiude_Database();
    m_app.annoAperto().close();
    platform::startDetached(m_app.paths().program(fileName));
}

void TFrmMain::MnuSchedeosservatorio1Click() {
    avviaProgramma(QStringLiteral("TolvSchedeProject"));
}

void TFrmMain::MnuCartografia1Click() {
    avviaProgramma(QStringLiteral("MappaProject"));
}

void TFrmMain::RisoluzioneottimaleTolv1Click() {
    const QSize size = platform::primaryScreenSize();
    LarghezzaSchermo = size.width();
    AltezzaSchermo = size.height();
    platform::setDisplayMode(1280, 1024);
}

void TFrmMain::Vecchiarisoluzione1Click() {
    platform::setDisplayMode(LarghezzaSchermo, AltezzaSchermo);
}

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

bool TFrmMain::ConvertiBmpInJpeg(const QString& source, const QString& target, QString* error) {
    return shared::ConvertiBmpInJpeg(source, target, error);
}

bool TFrmMain::BitmapToJPegConvert() {
    QString error;
    if (!shared::BitmapToJPegConvert(m_app.paths().imagesDir(), m_app.IdEnte(), &error)) {
        m_app.prompts().error(error);
        return false;
    }
    return true;
}

void TFrmMain::messaggio(const QString& text) {
    m_app.prompts().showMessage(text);
}

} // namespace tolvproject
