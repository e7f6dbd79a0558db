#include "shared/finestraprincipale.h"

#include "data/connection.h"
#include "platform/inifile.h"
#include "platform/prompts.h"
#include "platform/trace.h"
#include "shared/bodyname.h"
#include "shared/finestra.h"
#include "shared/getpasswd.h"
#include "shared/imagelists.h"
#include "shared/lavoriinterrotti.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/programma.h"
#include "shared/sceltaanno.h"
#include "shared/sessioneanno.h"
#include "shared/stemma.h"
#include "shared/yearmenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

namespace shared {

namespace {

const QString kSezione = QStringLiteral("DAVIDE");

// Writes a trace line the first time the login dialog is painted: the start-up is over for the user.
class PrimoDisegno : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            platform::trace(QStringLiteral("login shown"));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

FinestraPrincipale::FinestraPrincipale(Programma& programma, Testi testi, QWidget* parent)
    : QMainWindow(parent), ImageList2(imageList2()), m_programma(programma) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(testi.titolo);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Client"));
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Qt::white);
    client->setPalette(pal);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    ImgStemma = new QLabel(client);
    ImgStemma->setObjectName(QStringLiteral("ImgStemma"));
    ImgStemma->setGeometry(120, 120, 87, 100);
    ImgStemma->setAlignment(Qt::AlignCenter);
    // The default coat of arms, until the body's own is read.
    const QImage predefinito =
        immagineOVuota(platform::Paths::resolveExisting(programma.paths().defaultCoatOfArms()));
    if (!predefinito.isNull())
        ImgStemma->setPixmap(
            QPixmap::fromImage(predefinito.scaled(ImgStemma->size(), Qt::IgnoreAspectRatio)));
    const QColor maroon(128, 0, 0);
    LblNome_Ente =
        etichetta(client, QStringLiteral("LblNome_Ente"), maroon, QStringLiteral("Century Gothic"), 16);
    LblNome_Ente->setWordWrap(true);
    // On the white of the window, whatever picture lies under it.
    LblNome_Ente->setAutoFillBackground(true);
    QPalette bianco = LblNome_Ente->palette();
    bianco.setColor(QPalette::Window, Qt::white);
    LblNome_Ente->setPalette(bianco);
    LblNome_Ente->setGeometry(ImgStemma->x() + ImgStemma->width() + 24, ImgStemma->y() + 30, 700, 60);
    LblNome_Ente->hide(); // shown by the login
    LblPenta =
        etichetta(client, QStringLiteral("LblPenta"), QColor(0, 128, 0), QStringLiteral("MS LineDraw"), 35);
    LblPenta->setText(QStringLiteral("{"));
    LblPenta->adjustSize();

    MnuArchivio = menuBar()->addMenu(QStringLiteral("&Archivio"));
    MnuAnni = MnuArchivio->addMenu(testi.voceAnni);
    MnuAnni->setObjectName(QStringLiteral("MnuAnni"));
    MnuArchivio->addSeparator();
    MnuAnnoDigitato = MnuArchivio->addAction(testi.voceAnnoDigitato);
    MnuArchivio->addSeparator();
    MnuFine = MnuArchivio->addAction(QStringLiteral("Fine"));
    connect(MnuAnnoDigitato, &QAction::triggered, this, &FinestraPrincipale::MnuApriAnnoDigitatoClick);
    connect(MnuFine, &QAction::triggered, this, &FinestraPrincipale::MnuFineClick);
    // A year a restore replaced under this program is opened again as the year menu opens it.
    programma.sessione().setRiapertura([this](const QString& anno) { return apriAnno(anno); });
}

FinestraPrincipale::~FinestraPrincipale() = default;

// --- show and activation -------------------------------------------------------------------------------

void FinestraPrincipale::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_mostrata)
        return;
    m_mostrata = true;
    if (FormShow())
        // Not every window manager activates a new window; the login must run in any case.
        QTimer::singleShot(0, this, &FinestraPrincipale::FormActivate);
}

void FinestraPrincipale::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void FinestraPrincipale::closeEvent(QCloseEvent* event) {
    if (!m_programma.terminated() && !puoTerminare()) {
        event->ignore();
        return;
    }
    event->accept();
    m_programma.terminate(0);
}

bool FinestraPrincipale::puoTerminare() {
    return m_programma.sessione().chiudiFinestre();
}

bool FinestraPrincipale::FormShow() {
    // Before anything reads a year: whichever program starts first after a kill finds the year there.
    const LavoriInterrotti lavori = completaLavoriInterrotti(m_programma.paths(), QDir::tempPath());
    for (const QString& rimossa : lavori.rimossi)
        platform::trace(QStringLiteral("removed what a stopped work left: ") + rimossa);
    for (const QString& avviso : lavori.avvisi)
        m_programma.prompts().message(platform::Prompts::Icon::Warning, QStringLiteral("Messaggio"), avviso);
    AnnoCorrente = m_programma.clock().today().year();
    annoIniziale(QString::number(AnnoCorrente));
    if (!ReadyIni())
        return false;
    PrimaAttivazione = true;
    PredisponeMenusubArchivio();
    return true;
}

void FinestraPrincipale::FormActivate() {
    if (!PrimaAttivazione || m_programma.terminated())
        return;
    Inserisci_PassWord();
}

bool FinestraPrincipale::ReadyIni() {
    platform::IniFile ini(platform::Paths::resolveExisting(m_programma.paths().settingsFile()));
    QString error;
    if (!ini.load(&error)) {
        if (!ini.exists())
            m_programma.prompts().showMessage(QStringLiteral("Manca il file di configurazione "));
        else
            m_programma.prompts().error(error);
        m_programma.terminate(0);
        return false;
    }
    // The body code becomes part of the names of backups, pictures and exports: letters and digits only,
    // and no longer than those names allow.
    const QString idEnte = ini.value(kSezione, u"cdEnte", QString());
    static const QRegularExpression codice(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!codice.match(idEnte).hasMatch() || idEnte.size() > kLunghezzaMassimaCodiceEnte) {
        m_programma.prompts().showMessage(QStringLiteral("Codice ente non valido in Tolv.ini"));
        m_programma.terminate(0);
        return false;
    }
    NomeIni = ini.value(kSezione, u"Nome", QString());
    DenominazioneIni = ini.value(kSezione, u"Denominazione", QString());
    m_programma.setIdEnte(idEnte);
    LblNome_Ente->setText(etichettaEnte());
    LblNome_Ente->adjustSize();
    caricaStemma();
    return true;
}

QString FinestraPrincipale::etichettaEnte() const {
    return bodyDisplayNameDi(DenominazioneIni, NomeIni);
}

void FinestraPrincipale::caricaStemma() {
    const QString proprio =
        platform::Paths::resolveExisting(m_programma.paths().coatOfArms(m_programma.IdEnte()));
    if (QFileInfo(proprio).isFile()) {
        const QImage image = immagineOVuota(proprio);
        if (!image.isNull())
            ImgStemma->setPixmap(QPixmap::fromImage(image.scaled(ImgStemma->size(), Qt::IgnoreAspectRatio)));
    }
}

void FinestraPrincipale::collocaDecorazione() {
    if (const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen())
        LblPenta->move(schermo->geometry().width() - 2 * LblPenta->width(),
                       schermo->geometry().height() - 3 * LblPenta->height());
}

// --- choice of the programme year ----------------------------------------------------------------------

void FinestraPrincipale::PredisponeMenusubArchivio() {
    AnnoCorrente = m_programma.clock().today().year();
    MnuAnni->clear();
    anniMenu = fillYearMenu(MnuAnni, AnnoCorrente);
    for (QAction* item : anniMenu)
        connect(item, &QAction::triggered, this, [this, item] { MenusubArchivioClick(item); });
}

void FinestraPrincipale::MenusubArchivioClick(QAction* item) {
    AnnoSelezionato = stripAccelerators(item->text());
    ApreAnnoSelezionato();
}

void FinestraPrincipale::MnuApriAnnoDigitatoClick() {
    const auto testo = m_programma.prompts().inputText(kArchivioDaAprire, kInserireAnno, kAnnoProposto);
    if (!testo)
        return; // cancelled: nothing is opened
    AnnoSelezionato = *testo;
    ApreAnnoSelezionato();
}

bool FinestraPrincipale::ApreAnnoSelezionato() {
    if (!yearFolderAvailable(m_programma.paths(), AnnoSelezionato)) {
        m_programma.prompts().showMessage(kMancanoDati + AnnoSelezionato);
        return false;
    }
    return apriAnno(AnnoSelezionato);
}

void FinestraPrincipale::MnuFineClick() {
    close();
}

// --- login ---------------------------------------------------------------------------------------------

void FinestraPrincipale::avviso(const QString& testo) {
    // Notices of the message form begin with LF CR, like its stored texts.
    moduloMessaggi().showText(m_programma.prompts(), QStringLiteral("\n\r") + testo);
}

void FinestraPrincipale::Inserisci_PassWord() {
    // Cleared before the dialog shows, so the login runs once whatever happens after.
    PrimaAttivazione = false;
    TfrmGetPass& dialogo = dialogoLogin();
    if (platform::tracing())
        dialogo.installEventFilter(new PrimoDisegno(&dialogo));
    platform::Prompts& prompts = m_programma.prompts();
    const int risultato = prompts.exec(dialogo);
    if (m_programma.terminated())
        return;
    // No way round the password: a login that is not confirmed, or a year or body row that cannot be
    // read, ends the program.
    if (risultato != TfrmGetPass::OK) {
        avviso(QStringLiteral("Password non inserita: il programma termina."));
        m_programma.terminate(0);
        return;
    }
    if (!AttivaProgramma()) {
        m_programma.terminate(1);
        return;
    }
    const auto ente = readBodyRow(*m_programma.annoAperto().connection(), m_programma.IdEnte());
    if (!ente.ok()) {
        prompts.error(ente.errore());
        m_programma.terminate(1);
        return;
    }
    if (dialogo.fldPass->text().toUpper() == ente->password.toUpper()) {
        platform::trace(QStringLiteral("login accepted"));
        return;
    }
    prompts.beep();
    moduloMessaggi().showCode(prompts, 2);
    m_programma.terminate(0);
}

FinestraPrincipale::AnnoNonApribile FinestraPrincipale::apriAnnoLogin(const QString& anno) {
    const auto nonSiApre = [&anno](const QString& perche) {
        return AnnoNonApribile{QStringLiteral("L'archivio dell'anno %1 non si apre").arg(anno), perche};
    };
    const AnnoNonApribile senzaEnte{
        QStringLiteral("Nell'archivio dell'anno %1 mancano i dati dell'ente").arg(anno), {}};
    if (!yearFolderAvailable(m_programma.paths(), anno))
        return {QStringLiteral("Mancano i dati relativi all'anno %1").arg(anno), {}};
    OpenYear& aperto = m_programma.annoAperto();
    QString errore;
    // A year another program holds makes this wait, with the notice, as any statement does.
    if (!aperto.openUnlessOpen(anno, &errore))
        return nonSiApre(errore);
    data::Connection& db = *aperto.connection();
    // A year without its body table is a matter of the data, not a fault of the program's SQL.
    const QVariant tabella =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                 "AND name = 'Ente' COLLATE NOCASE"),
                  {}, &errore);
    if (!tabella.isValid())
        return nonSiApre(errore);
    if (tabella.toInt() == 0)
        return senzaEnte;
    const auto ente = readBodyRow(db, m_programma.IdEnte());
    if (!ente.ok())
        return nonSiApre(ente.errore());
    if (ente->idEnte.isEmpty())
        return senzaEnte;
    return {};
}

bool FinestraPrincipale::AttivaProgramma() {
    AnnoCorrente = m_programma.clock().today().year();
    QString anno = QString::number(AnnoCorrente);
    // The current year may be missing (the first days of January, before it is made), or held by another
    // program: the years there are are offered instead, so that one of them can be opened.
    QStringList scartati;
    for (AnnoNonApribile problema = apriAnnoLogin(anno); !problema.motivo.isEmpty();
         problema = apriAnnoLogin(anno)) {
        m_programma.annoAperto().close();
        scartati.append(anno);
        QStringList anni = anniDisponibili(m_programma.paths());
        for (const QString& s : std::as_const(scartati))
            anni.removeAll(s);
        const std::optional<QString> scelto =
            anni.isEmpty() ? std::nullopt
                           : scegliAnno(m_programma.prompts(), problema.motivo, problema.dettaglio, anni);
        if (!scelto) {
            avviso(problema.motivo + QStringLiteral(": il programma termina."));
            return false;
        }
        anno = *scelto;
    }
    if (!apriPerLogin(anno) || !m_programma.annoAperto().isOpen()) {
        avviso(QStringLiteral("L'archivio dell'anno %1 non si apre: il programma termina.").arg(anno));
        return false;
    }
    const auto ente = readBodyRow(*m_programma.annoAperto().connection(), m_programma.IdEnte());
    if (!ente.ok() || ente->idEnte.isEmpty()) {
        avviso(QStringLiteral("Nell'archivio dell'anno %1 mancano i dati dell'ente: il programma termina.")
                   .arg(anno));
        return false;
    }
    const QString nome = bodyDisplayNameDi(ente->denominazione, ente->nome);
    LblNome_Ente->setText(etichettaDopoLogin(nome));
    LblNome_Ente->adjustSize();
    LblNome_Ente->show();
    // Over the pictures a program places after it (the main program's logo reaches under its first
    // letters).
    LblNome_Ente->raise();
    setWindowTitle(titoloDopoLogin(nome));
    collocaDecorazione();
    return true;
}

// --- pictures ------------------------------------------------------------------------------------------

bool FinestraPrincipale::BitmapToJPegConvert() {
    const Esito fatto = shared::BitmapToJPegConvert(m_programma.paths().imagesDir(), m_programma.IdEnte());
    if (!fatto.ok())
        m_programma.prompts().error(fatto.errore());
    return fatto.ok();
}

Esito FinestraPrincipale::ConvertiBmpInJpeg(const QString& source, const QString& target) {
    return shared::ConvertiBmpInJpeg(source, target);
}

} // namespace shared
