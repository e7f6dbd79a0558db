/*
 * Main workspace window of an opened year. A sector tree on the left chooses which projects the
 * shared QrProgetti query lists in the grid on the right, and the menus open the tables,
 * statistics, priority reordering, prints, backup and year duplication. Every reload of the list
 * goes through caricaLista, which first asks puoRicaricare whether unsaved edits on QrProgetti may
 * be dropped; if they are kept, the tree returns to its previous node. The window registers with
 * the year session, so it hides when the year closes and reloads when a different year than the
 * one requested was opened. The Stampe helper is created on first use.
 */
#include "tolvproject/workspace/archivio.h"

#include "platform/inifile.h"
#include "platform/longtask.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "shared/codetables.h"
#include "shared/ente.h"
#include "shared/finestra.h"
#include "shared/formato.h"
#include "shared/messaggio.h"
#include "shared/openyear.h"
#include "shared/querygrid.h"
#include "shared/responsabile.h"
#include "shared/sessioneanno.h"
#include "shared/yearmenu.h"
#include "shared/zone.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/backup/backupmenu.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/editor/editor.h"
#include "tolvproject/lists/listaopere.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/priorities/priolista.h"
#include "tolvproject/priorities/riordinaemergenza.h"
#include "tolvproject/priorities/riordinapriorita.h"
#include "tolvproject/records/consiglieri.h"
#include "tolvproject/records/responsabiletolv.h"
#include "tolvproject/records/ufficio.h"
#include "tolvproject/reports/listeprogetti.h"
#include "tolvproject/reports/schedecheck.h"
#include "tolvproject/reports/stampe.h"
#include "tolvproject/statistics/statistiche.h"
#include "tolvproject/workspace/duplica.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tolvproject {

namespace {

// Windows line ending used to build the multi-line message texts.
const QString kCrLf = QStringLiteral("\r\n");
// Role under which each tree item stores its node's position in shared::sectorTree();
// nodoSelezionato and selezionaNodo read it back.
constexpr int kPosizione = Qt::UserRole;

// The support line of the emergency question: a setting of the installation.
QString lineaAssistenza(const platform::Paths& paths) {
    // A settings file that cannot be loaded, or that lacks the entry, leaves the support line
    // empty in the emergency message.
    platform::IniFile ini(platform::Paths::resolveExisting(paths.settingsFile()));
    if (!ini.load())
        return QString();
    return ini.value(QStringLiteral("DAVIDE"), QStringLiteral("Assistenza")).value_or(QString());
}

} // namespace

TFrmArchivio::TFrmArchivio(TolvProjectApp& app) : m_app(app) {
    setObjectName(QStringLiteral("FrmArchivio"));
    setWindowState(Qt::WindowMaximized);
    setStyleSheet(QStringLiteral("QMainWindow { background: white; }"));

    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);

    LblCaption = shared::titoloProgramma(centro);
    colonna->addWidget(LblCaption);
    ProgressBar1 = new QProgressBar(centro);
    ProgressBar1->setRange(1, 94);
    ProgressBar1->hide();
    colonna->addWidget(ProgressBar1);

    LblResponsabile = new QLabel(centro);
    LblResponsabile->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblResponsabile->setStyleSheet(QStringLiteral("color: maroon;"));
    colonna->addWidget(LblResponsabile);

    auto* divisore = new QSplitter(Qt::Horizontal, centro);
    TreeViewArchivio = new QTreeWidget(divisore);
    creaAlbero();
    auto* destra = new QWidget(divisore);
    auto* colonnaDestra = new QVBoxLayout(destra);
    colonnaDestra->setContentsMargins(0, 0, 0, 0);
    LblHeaderProgetti = new QLabel(destra);
    LblHeaderProgetti->setAlignment(Qt::AlignCenter);
    LblHeaderProgetti->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    colonnaDestra->addWidget(LblHeaderProgetti);
    // A reference to the data module's shared query. The grid displays it, and reloads elsewhere
    // replace its rows in place.
    data::Query& progetti = m_app.FrmModuloDati->QrProgetti;
    DBGridSubSettore = new shared::QueryGrid(
        progetti, {{QStringLiteral("Denominazione"), QStringLiteral("Progetti"), {}, false}}, destra);
    DBGridSubSettore->setObjectName(QStringLiteral("DBGridSubSettore"));
    DBGridSubSettore->horizontalHeader()->setStretchLastSection(true);
    DBGridSubSettore->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(DBGridSubSettore, &shared::QueryGrid::rowPicked, this,
            [&progetti](int row) { (void)progetti.moveTo(row); }); // cached: any of its rows is reached
    colonnaDestra->addWidget(DBGridSubSettore, 1);
    PnlResponsabile = new TPnlResponsabile(m_app, destra);
    PnlResponsabile->hide();
    colonnaDestra->addWidget(PnlResponsabile);
    divisore->setStretchFactor(1, 1);
    // The tree shows its names whole; the list takes the rest.
    const int albero = shared::larghezzaAlbero(*TreeViewArchivio);
    // The tree gets its measured width, and the list gets the rest of 1260 pixels, never less than
    // 600. A 300-pixel tree leaves 960, and an 800-pixel tree still leaves 600.
    divisore->setSizes({albero, qMax(600, 1260 - albero)});
    colonna->addWidget(divisore, 1);

    auto* barra = new QHBoxLayout();
    barra->addWidget(new QLabel(QStringLiteral("Cerca progetto"), centro));
    EditCerca = new QLineEdit(centro);
    barra->addWidget(EditCerca, 1);
    BtnCerca = new QPushButton(QStringLiteral("Cerca Progetto     "), centro);
    BtnChiudi = new QPushButton(QStringLiteral("   Chiudi     "), centro);
    barra->addWidget(BtnCerca);
    barra->addWidget(BtnChiudi);
    colonna->addLayout(barra);
    setCentralWidget(centro);

    creaMenu();

    // currentItemChanged passes the new item and the old one. Only the old one is kept, so
    // nodoCambiato can return to it.
    connect(TreeViewArchivio, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem*, QTreeWidgetItem* prima) { nodoCambiato(prima); });
    connect(TreeViewArchivio, &QTreeWidget::itemDoubleClicked, this, &TFrmArchivio::TreeViewArchivioDblClick);
    connect(EditCerca, &QLineEdit::textEdited, this, [this] { Ricerca.testoCambiato(); });
    connect(DBGridSubSettore, &shared::QueryGrid::doubleClickedAnywhere, this,
            &TFrmArchivio::DBGridSubSettoreDblClick);
    connect(BtnCerca, &QPushButton::clicked, this, &TFrmArchivio::BtnCercaClick);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmArchivio::MnuEsciClick);
    connect(PnlResponsabile, &TPnlResponsabile::etichettaCambiata, LblResponsabile, &QLabel::setText);
    // The workspace shows an open year: when it closes (another program starts, a year is restored)
    // the workspace goes until a year is opened again; when another year takes its place it stays.
    shared::SessioneAnno& sessione = m_app.sessione();
    connect(&m_app.annoAperto(), &shared::OpenYear::closing, this, [this] {
        // While the session is switching to another year, the closing is part of that switch, so
        // the window stays visible.
        if (!m_app.sessione().cambioInCorso())
            hide();
    });
    connect(&sessione, &shared::SessioneAnno::annoCambiato, this,
            [this](const QString& richiesto, const QString& aperto) {
                // An empty opened year means no year could be opened, so the workspace hides.
                if (aperto.isEmpty()) {
                    hide();
                    return;
                }
                // The year before came back: with what the workspace listed.
                if (aperto != richiesto)
                    dopoApertura();
                aggiornaTitolo();
            });
    // The list the card and the budget window share is asked about after them: a reload or the year's
    // closing would drop what it holds.
    sessione.registra(this,
                      {.chiudi = [this] { return puoRicaricare(); },
                       .nonSalvato =
                           [this] {
                               return shared::valoriNonSalvati(
                                   {&m_app.FrmModuloDati->QrProgetti, QStringLiteral("Denominazione")});
                           },
                       .abbandona = [this] { m_app.FrmModuloDati->QrProgetti.cancelUpdates(); }},
                      shared::SessioneAnno::Turno::Elenco);
}

TFrmArchivio::~TFrmArchivio() = default;

void TFrmArchivio::creaAlbero() {
    // Items cannot be collapsed and expandAll opens every node, so all categories stay visible.
    // The mouse tracking and the hidden header shape how the tree shows.
    TreeViewArchivio->setHeaderHidden(true);
    TreeViewArchivio->setIndentation(30);
    TreeViewArchivio->setItemsExpandable(false);
    TreeViewArchivio->setRootIsDecorated(false);
    TreeViewArchivio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewArchivio->setMouseTracking(true);
    const QIcon relazione = style()->standardIcon(QStyle::SP_FileIcon);
    QIcon nodo = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The folder icon shows the open folder while its item is selected.
    nodo.addPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);

    QTreeWidgetItem* settore = nullptr;
    // sectorTree is flat and ordered. Each non-leaf node becomes a top-level item and the parent
    // of the leaves that follow it, while a leaf met before any non-leaf goes at the top level.
    for (const shared::SectorNode& n : shared::sectorTree()) {
        QTreeWidgetItem* item =
            n.isLeaf() && settore ? new QTreeWidgetItem(settore) : new QTreeWidgetItem(TreeViewArchivio);
        if (!n.isLeaf())
            settore = item;
        item->setText(0, n.text);
        // Stores the node's position in the flat tree, not its depth, so nodoSelezionato can index
        // sectorTree directly.
        item->setData(0, kPosizione, n.position);
        item->setIcon(0, n.isReport() ? relazione : nodo);
    }
    TreeViewArchivio->expandAll();
}

void TFrmArchivio::creaMenu() {
    QMenu* archivio = menuBar()->addMenu(QStringLiteral("&Archivio"));
    MnuApriProgammaAnno = archivio->addMenu(QStringLiteral("Apri progamma anno"));
    // One action per year offered for the current year. The action's text, without its &
    // accelerators, is the year that ApriAnno opens.
    VoceAnno = shared::fillYearMenu(MnuApriProgammaAnno, m_app.clock().today().year());
    for (QAction* voce : VoceAnno)
        connect(voce, &QAction::triggered, this, [this, voce] {
            const QString anno = shared::stripAccelerators(voce->text());
            // Only a successful opening records the year on the main window.
            if (ApriAnno(anno))
                m_app.FrmMain->AnnoSelezionato = anno;
        });
    MnuApriProgrammaAnnoInput = archivio->addAction(QStringLiteral("Apri programma anno . . . "));
    MnuDuplica = archivio->addAction(QStringLiteral("Duplica"));
    // Stays disabled until aggiornaDuplica sees an opened year.
    MnuDuplica->setEnabled(false);
    // Created before the separator and Esci, so the backup items land between Duplica and Esci in
    // the menu.
    Backup = new TBackupArchivio(m_app, *this);
    Backup->aggiungiVociArchivio(archivio);
    archivio->addSeparator();
    MnuEsci = archivio->addAction(QStringLiteral("&Esci"));
    connect(MnuApriProgrammaAnnoInput, &QAction::triggered, this, &TFrmArchivio::MnuApriProgrammaAnnoClick);
    connect(MnuDuplica, &QAction::triggered, this, &TFrmArchivio::MnuDuplicaClick);
    connect(MnuEsci, &QAction::triggered, this, &TFrmArchivio::MnuEsciClick);

    QMenu* tabelle = menuBar()->addMenu(QStringLiteral("Tabelle"));
    MnuZone = tabelle->addAction(QStringLiteral("Zone"));
    MnuFunzionari = tabelle->addAction(QStringLiteral("Funzionari responsabili"));
    MnuResponsabileTolv = tabelle->addAction(QStringLiteral("Responsabile  TOLV"));
    MnuDatiComunali = tabelle->addAction(QStringLiteral("Dati comunali"));
    MnuConsiglieri = tabelle->addAction(QStringLiteral("Amministratori e Consiglieri  "));
    MnuApprovazione = tabelle->addAction(QStringLiteral("Approvazione Tolv"));
    connect(MnuZone, &QAction::triggered, this, [this] { m_app.FrmZone->showModal(); });
    connect(MnuFunzionari, &QAction::triggered, this, [this] { m_app.FrmResponsabile->showModal(); });
    connect(MnuResponsabileTolv, &QAction::triggered, this, [this] { PnlResponsabile->Apri(); });
    connect(MnuDatiComunali, &QAction::triggered, this, [this] { m_app.FrmEnte->showModal(); });
    connect(MnuConsiglieri, &QAction::triggered, this, [this] { m_app.FrmConsiglieri->showModal(); });
    connect(MnuApprovazione, &QAction::triggered, this, [this] { m_app.FrmUfficio->showModal(); });

    QMenu* funzioni = menuBar()->addMenu(QStringLiteral("&Funzioni"));
    MnuStatistiche = funzioni->addMenu(QStringLiteral("Statistiche"));
    MnuGrafici = MnuStatistiche->addAction(QStringLiteral("Grafici"));
    connect(MnuGrafici, &QAction::triggered, this, &TFrmArchivio::MnuGraficiClick);
    MnuRiordinaPriorita = funzioni->addAction(QStringLiteral("Riordina priorità"));
    MnuRiordinaEmergenza = funzioni->addAction(QStringLiteral("Riordina  priorità in emergenza"));
    connect(MnuRiordinaPriorita, &QAction::triggered, this, &TFrmArchivio::MnuRiordinaPrioritaClick);
    connect(MnuRiordinaEmergenza, &QAction::triggered, this, &TFrmArchivio::MnuRiordinaEmergenzaClick);

    QMenu* menuStampe = menuBar()->addMenu(QStringLiteral("&Stampe"));
    MnuStampaCopertina = menuStampe->addAction(QStringLiteral("Stampa copertina del programma"));
    MnuStampaCopertinaSettore = menuStampe->addAction(QStringLiteral("Stampa copertina settore"));
    MnuImpostaStampante = menuStampe->addAction(QStringLiteral("Imposta stampante"));
    connect(MnuStampaCopertina, &QAction::triggered, this, [this] { stampe().printProgrammeCover(); });
    connect(MnuStampaCopertinaSettore, &QAction::triggered, this,
            [this] { stampe().printSectorCover(nodoSelezionato()); });
    connect(MnuImpostaStampante, &QAction::triggered, this, [this] { stampe().setUpPrinter(); });
    // Each helper appends to the Stampe menu in this order. creaMenuListe also adds to
    // MnuStatistiche, which must already exist.
    creaMenuProgramma(menuStampe);
    creaMenuListe(menuStampe);
    creaMenuBilancio(menuStampe);
    // The project forms, each in a job of its own.
    QAction* schedeAnnuale = menuStampe->addAction(QStringLiteral("Schede lista annuale"));
    QAction* schedeTriennale = menuStampe->addAction(QStringLiteral("Schede programma triennale"));
    schedeAnnuale->setObjectName(QStringLiteral("MnuSchedelistaannuale"));
    schedeTriennale->setObjectName(QStringLiteral("Schedeprogrammatriennale"));
    connect(schedeAnnuale, &QAction::triggered, this, [this] {
        // The LongTask lives for the whole handler, so the printing runs within its scope and ends
        // when the lambda returns.
        platform::LongTask lavoro(this);
        MnuSchedelistaannualeClick(stampe(), lavoro);
    });
    connect(schedeTriennale, &QAction::triggered, this, [this] {
        platform::LongTask lavoro(this);
        SchedeprogrammatriennaleClick(stampe(), lavoro);
    });

    MnuEliminaProgetto = new QAction(QStringLiteral("&Elimina progetto"), this);
    MnuInfoProgetto = new QAction(QStringLiteral("Info progetto"), this);
    auto* separatore = new QAction(this);
    separatore->setSeparator(true);
    // With ActionsContextMenu set on the grid, these three actions form its right-click menu.
    DBGridSubSettore->addActions({MnuEliminaProgetto, separatore, MnuInfoProgetto});
    connect(MnuEliminaProgetto, &QAction::triggered, this, &TFrmArchivio::MnuEliminaProgettoClick);
    connect(MnuInfoProgetto, &QAction::triggered, this, &TFrmArchivio::MnuInfoProgettoClick);
    Backup->aggiungiMenuAssistenza(menuBar());
}

void TFrmArchivio::creaMenuListe(QMenu* menuStampe) {
    MnuListaProgetti = MnuStatistiche->addAction(QStringLiteral("Lista dei progetti"));
    connect(MnuListaProgetti, &QAction::triggered, this, &TFrmArchivio::MnuListaProgettiClick);

    menuStampe->addSeparator();
    using Gestore = void (TFrmArchivio::*)();
    // Each entry holds where to store the two created actions and the member functions to connect,
    // so three submenus, each with a full and a short print, are built by one loop.
    struct Voce {
        const char* testo;
        QAction** completa;
        Gestore stampaCompleta;
        QAction** breve;
        Gestore stampaBreve;
    };
    for (const Voce& v :
         {Voce{"Lista priorità generale", &MnuListaPrioritaGeneraleCompleta,
               &TFrmArchivio::MnuListaPrioritaGeneraleCompletaClick, &MnuListaprioritaGeneraleBreve,
               &TFrmArchivio::MnuListaprioritaGeneraleBreveClick},
          Voce{"Lista priorità per settore", &MnuListaprioritaSettoreCompleta,
               &TFrmArchivio::MnuListaprioritaSettoreCompletaClick, &MnuListaprioritaSettoreBreve,
               &TFrmArchivio::MnuListaprioritaSettoreBreveClick},
          Voce{"Lista priorità per categoria", &MnuListaprioritaCategoriaCompleta,
               &TFrmArchivio::MnuListaprioritaCategoriaCompletaClick, &MnuListaprioritaCategoriaBreve,
               &TFrmArchivio::MnuListaprioritaCategoriaBreveClick}}) {
        QMenu* sotto = menuStampe->addMenu(QString::fromUtf8(v.testo));
        *v.completa = sotto->addAction(QStringLiteral("Stampa completa"));
        *v.breve = sotto->addAction(QStringLiteral("Stampa breve"));
        // connect takes a member-function pointer chosen per entry and calls it on this when the
        // action fires.
        connect(*v.completa, &QAction::triggered, this, v.stampaCompleta);
        connect(*v.breve, &QAction::triggered, this, v.stampaBreve);
    }
    Listaselezionata1 = menuStampe->addAction(QStringLiteral("Lista selezionata"));
    connect(Listaselezionata1, &QAction::triggered, this, &TFrmArchivio::Listaselezionata1Click);
}

void TFrmArchivio::MnuListaPrioritaGeneraleCompletaClick() {
    // Each click builds a temporary ListeProgetti working on the window's single Stampe instance.
    ListeProgetti(stampe()).MnuListaCompletaClick(ListaPriorita::Generale);
}
void TFrmArchivio::MnuListaprioritaGeneraleBreveClick() {
    ListeProgetti(stampe()).MnuListaBreveClick(ListaPriorita::Generale);
}
void TFrmArchivio::MnuListaprioritaSettoreCompletaClick() {
    ListeProgetti(stampe()).MnuListaCompletaClick(ListaPriorita::Settore);
}
void TFrmArchivio::MnuListaprioritaSettoreBreveClick() {
    ListeProgetti(stampe()).MnuListaBreveClick(ListaPriorita::Settore);
}
void TFrmArchivio::MnuListaprioritaCategoriaCompletaClick() {
    ListeProgetti(stampe()).MnuListaCompletaClick(ListaPriorita::Categoria);
}
void TFrmArchivio::MnuListaprioritaCategoriaBreveClick() {
    ListeProgetti(stampe()).MnuListaBreveClick(ListaPriorita::Categoria);
}

Stampe& TFrmArchivio::stampe() {
    // Created on first use and then kept for the window's life. It shares the app's printer,
    // opened year and prompts, plus this window's Stampa.
    if (!m_stampe)
        m_stampe = std::make_unique<Stampe>(m_app.printer(), m_app.annoAperto(), Stampa, m_app.prompts());
    return *m_stampe;
}

// --- messages ----------------------------------------------------------------------------------------

void TFrmArchivio::notifica(const QString& testo) {
    m_app.FrmMessaggio->showText(m_app.prompts(), testo);
}

bool TFrmArchivio::domanda(const QString& testo) {
    return m_app.FrmMessaggio->ask(m_app.prompts(), testo);
}

// --- showing -----------------------------------------------------------------------------------------

void TFrmArchivio::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    aggiornaTitolo();
}

void TFrmArchivio::aggiornaTitolo() {
    // The title follows the data module's AnnoArchivio, which is why annoCambiato and showEvent
    // both call this.
    setWindowTitle(QStringLiteral("Tolv anno ") + m_app.FrmModuloDati->AnnoArchivio +
                   QStringLiteral(" - Archivio"));
    // Also refreshes the official's label, which PnlResponsabile sends on to LblResponsabile
    // through etichettaCambiata.
    PnlResponsabile->AggiornaEtichetta();
}

void TFrmArchivio::closeEvent(QCloseEvent* event) {
    // The close box only hides the workspace.
    event->accept();
    // The window is accepted and hidden, not destroyed, so its queries and widgets stay for the
    // next time it is shown.
    hide();
}

// --- the list ------------------------------------------------------------------------------------------

bool TFrmArchivio::puoRicaricare(int parte) {
    data::Query& progetti = m_app.FrmModuloDati->QrProgetti;
    // What is typed in a box not left yet counts too, and a text a box refused (it waits there): the
    // reload would show the boxes the table again.
    const bool rifiutato = !progetti.updateRecord(parte);
    // A closed query, or one with no refused text and no pending updates, can be reloaded without
    // asking.
    if (!progetti.isOpen() || (!rifiutato && !progetti.updatesPending(parte)))
        return true;
    // A reload would throw away what was typed on the project card and not saved yet.
    if (!domanda(QStringLiteral(
            "\n\r\n\rCi sono modifiche al progetto non ancora salvate.\n\rVuoi abbandonarle ?")))
        return false;
    // The user agreed to abandon the edits, so the edits for that parte are discarded before the
    // reload.
    progetti.cancelUpdates(parte);
    return true;
}

bool TFrmArchivio::caricaLista(const SelezioneLista& selezione, bool aggiornaIntestazione) {
    // A tree that gets the focus after its year closed has nothing to list.
    if (!m_app.annoAperto().isOpen())
        return true;
    // Edits the user kept also return true. The caller sees no error, and the list simply stays as
    // it was.
    if (!puoRicaricare())
        return true;
    data::Query& progetti = m_app.FrmModuloDati->QrProgetti;
    // Copies the selection's parameters and adds the body code, which the project queries take as
    // vId_Ente.
    QVariantMap params = selezione.params;
    params.insert(QStringLiteral("vId_Ente"), m_app.IdEnte());
    // A year another program holds leaves the list and its header as they were.
    if (!progetti.reopen(selezione.sql, params)) {
        // The query's own error is shown, and false tells callers such as archivioNonVuoto that
        // the user has already been told.
        m_app.prompts().error(progetti.lastError());
        return false;
    }
    // Only when asked does the load record the print scope in AmbitoStampa and rewrite the header,
    // which includes the row count.
    if (aggiornaIntestazione) {
        AmbitoStampa = selezione.ambito;
        LblHeaderProgetti->setText(
            intestazioneLista(m_app.FrmModuloDati->AnnoArchivio, selezione, progetti.rowCount()));
    }
    return true;
}

bool TFrmArchivio::ProgettiChangeAllSettore() {
    // Lists every project of the body, whatever node is selected.
    return caricaLista(selezioneTutti());
}

void TFrmArchivio::nodoCambiato(QTreeWidgetItem* prima) {
    // Edits that may be dropped, or none at all, let the newly selected node's list load at once.
    if (puoRicaricare()) {
        TreeViewArchivioCambia();
        return;
    }
    // The edits were kept, and with them the list: the tree goes back to the node the list shows, once
    // the click that chose the other one is over (it would select that one again).
    QTimer::singleShot(0, this, [this, prima] {
        // The blocker stops currentItemChanged from calling nodoCambiato again while the old node
        // is put back.
        const QSignalBlocker fermo(TreeViewArchivio);
        TreeViewArchivio->setCurrentItem(prima);
    });
}

void TFrmArchivio::TreeViewArchivioCambia() {
    // No current item, or a position outside the tree, loads nothing.
    if (const shared::SectorNode* nodo = nodoSelezionato())
        caricaLista(selezionePerNodo(*nodo));
}

const shared::SectorNode* TFrmArchivio::nodoSelezionato() const {
    const QTreeWidgetItem* item = TreeViewArchivio->currentItem();
    if (!item)
        return nullptr;
    const int posizione = item->data(0, kPosizione).toInt();
    const auto& albero = shared::sectorTree();
    // A stored position outside sectorTree gives null rather than indexing past its end.
    return posizione >= 0 && posizione < albero.size() ? &albero[posizione] : nullptr;
}

void TFrmArchivio::selezionaNodo(int posizione) {
    // Walks every item and selects the first with that position; an unknown position changes
    // nothing. Selecting emits currentItemChanged, so the node's list loads through nodoCambiato.
    for (QTreeWidgetItemIterator it(TreeViewArchivio); *it; ++it)
        if ((*it)->data(0, kPosizione).toInt() == posizione) {
            TreeViewArchivio->setCurrentItem(*it);
            return;
        }
}

bool TFrmArchivio::archivioNonVuoto() {
    // A list that could not be read has been told already: it is not an empty archive.
    if (!ProgettiChangeAllSettore())
        return false;
    // After a successful load, a closed or empty query means there are no projects: the user is
    // told and callers stop.
    if (m_app.FrmModuloDati->QrProgetti.isOpen() && !m_app.FrmModuloDati->QrProgetti.isEmpty())
        return true;
    m_app.prompts().showMessage(QStringLiteral("Archivio vuoto"));
    return false;
}

// --- opening a year ----------------------------------------------------------------------------------

void TFrmArchivio::aggiornaDuplica(const QString& anno) {
    // A non-numeric year converts to 0, which leaves the item disabled.
    const int y = anno.toInt();
    const int corrente = m_app.clock().today().year();
    // Names the opened year and the next one, so year 20 gives "Duplica archivio anno 20 su 21".
    // It is enabled only when the opened year is the current one or the one before.
    MnuDuplica->setText(QStringLiteral("Duplica archivio anno %1 su %2").arg(anno).arg(y + 1));
    MnuDuplica->setEnabled(corrente - 1 <= y && y <= corrente);
}

// Used when the main window has opened a year. It reloads the whole list, updates the duplicate
// item and brings the workspace forward, full screen and focused.
void TFrmArchivio::annoApertoDalMain(const QString& anno) {
    ProgettiChangeAllSettore();
    aggiornaDuplica(anno);
    shared::mostraATuttoSchermo(this);
    raise();
    activateWindow();
}

bool TFrmArchivio::ApriAnno(const QString& anno) {
    // A year without its folder is reported, with the year appended to the message, and the
    // session is not touched.
    if (!shared::yearFolderAvailable(m_app.paths(), anno)) {
        m_app.prompts().showMessage(shared::kMancanoDati + anno);
        return false;
    }
    // A refused change returns false with no further message here, and the list is not reloaded.
    if (!m_app.sessione().cambiaAnno(anno))
        return false;
    // dopoApertura loads the list of the new year once.
    dopoApertura();
    aggiornaDuplica(anno);
    return true;
}

void TFrmArchivio::MnuApriProgrammaAnnoClick() {
    // inputText gives an empty optional when the user cancels.
    const auto anno =
        m_app.prompts().inputText(shared::kArchivioDaAprire, shared::kInserireAnno, shared::kAnnoProposto);
    if (anno) // cancelled: nothing is opened; a failure is shown there
        (void)ApriAnno(*anno);
}

// Closes the three lookup queries before setting the body parameter, so the next open uses it. It
// then opens them in order and stops at the first failure, whose error is shown; QrCategorie gets
// no parameter.
bool TFrmArchivio::apriTabelleAnno() {
    TFrmModuloDati& dm = *m_app.FrmModuloDati;
    dm.QrZone.close();
    dm.QrZone.setParam(QStringLiteral("vIdEnte"), m_app.IdEnte());
    dm.QrCategorie.close();
    dm.QrResponsabile.close();
    dm.QrResponsabile.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
    for (data::Query* q : {&dm.QrZone, &dm.QrCategorie, &dm.QrResponsabile})
        if (!q->open()) {
            m_app.prompts().error(q->lastError());
            return false;
        }
    // On the body's official; without one the list stays on its first row.
    (void)dm.QrResponsabile.locate(QStringLiteral("Cod_FISC"),
                                   dm.QrEnte.asString(QStringLiteral("Resp_Cod_FISC")), true);
    return true;
}

void TFrmArchivio::dopoApertura() {
    // The tree is expanded and focused before loading, so that a selected node decides which list
    // is loaded.
    TreeViewArchivio->expandAll();
    TreeViewArchivio->setFocus();
    // The list of the selected node replaces the whole list at once: load it only once.
    if (nodoSelezionato())
        TreeViewArchivioCambia();
    else
        ProgettiChangeAllSettore();
}

// --- works -----------------------------------------------------------------------------------------------

void TFrmArchivio::DBGridSubSettoreDblClick() {
    data::Query& progetti = m_app.FrmModuloDati->QrProgetti;
    // Only when FrmScheda->verificaSelezione accepts the query are the current ids stored and the
    // card opened.
    if (!m_app.FrmScheda->verificaSelezione(progetti))
        return;
    // The three ids are stored on the workspace before the card opens in consultation mode.
    IdProgettoCorrente = progetti.asInt(QStringLiteral("Id_Progetto"));
    IdSettoreCorrente = progetti.asInt(QStringLiteral("Id_Settore"));
    IdSubSettoreCorrente = progetti.asInt(QStringLiteral("Id_SubSettore"));
    m_app.FrmScheda->Mostra(TFrmScheda::Modalita::Consultazione);
}

void TFrmArchivio::TreeViewArchivioDblClick() {
    if (const shared::SectorNode* nodo = nodoSelezionato())
        apriRelazioneDalNodo(m_app, *nodo);
}

void TFrmArchivio::MnuEliminaProgettoClick() {
    data::Query& progetti = m_app.FrmModuloDati->QrProgetti;
    IdProgettoCorrente = progetti.asInt(QStringLiteral("Id_Progetto"));
    if (!progetti.isOpen() || progetti.isEmpty()) {
        notifica(QStringLiteral("\n\r\n\rNon ci sono progetti da eliminere"));
        return;
    }
    // The deletion is confirmed first, then puoRicaricare may ask about unsaved edits. Declining
    // either question stops here.
    if (!domanda(QStringLiteral("\n\r\n\rVuoi eliminare il progetto selezionato ?")))
        return;
    if (!puoRicaricare())
        return;
    // The renumbering, the row and its assets to be sold go in one transaction.
    if (!eliminaProgetto(m_app, IdProgettoCorrente))
        return;
    // After a deletion the list is reloaded from the selected node, or as the whole archive when
    // no node is selected.
    TreeViewArchivio->setFocus();
    if (nodoSelezionato())
        TreeViewArchivioCambia();
    else
        ProgettiChangeAllSettore();
}

void TFrmArchivio::MnuInfoProgettoClick() {
    TFrmModuloDati& dm = *m_app.FrmModuloDati;
    data::Query& p = dm.QrProgetti;
    if (!p.isOpen() || p.isEmpty()) {
        notifica(QStringLiteral("\n\r\n\rNon è stato selezionato alcun progetto"));
        return;
    }
    // Opens a lookup query, finds the id, reads its Denominazione and then closes it. A failed
    // open or lookup gives an empty name.
    auto nome = [](data::Query& q, const QString& chiave, int valore) {
        QString testo;
        if (q.open() && q.locate(chiave, valore))
            testo = q.asString(QStringLiteral("Denominazione"));
        q.close();
        return testo;
    };
    const QString settore =
        nome(dm.QrSettori, QStringLiteral("Id_Settore"), p.asInt(QStringLiteral("Id_Settore")));
    const QString categoria =
        nome(dm.QrSubSettori, QStringLiteral("Id_SubSettore"), p.asInt(QStringLiteral("Id_SubSettore")));
    const QString vuota = kCrLf;
    QString testo;
    // Each riga appends its text and a CRLF; the extra vuota lines separate the groups in the
    // message.
    auto riga = [&testo](const QString& t) { testo += t + kCrLf; };
    riga(QStringLiteral("Progetto"));
    riga(p.asString(QStringLiteral("Denominazione")));
    testo += vuota;
    riga(
        QStringLiteral("Costo dell'opera:  ") +
        shared::formatN(platform::Money::fromVariant(p.value(QStringLiteral("CostoProgetto"))) * 1000, 8, 0) +
        QStringLiteral("  euro"));
    testo += vuota;
    riga(settore);
    riga(QStringLiteral("Categoria:  ") + categoria);
    testo += vuota;
    riga(QStringLiteral("Priorità generale:  ") + p.asString(QStringLiteral("PrioGen")));
    riga(QStringLiteral("Priorità di settore: ") + p.asString(QStringLiteral("PrioSet")));
    riga(QStringLiteral("Priorità di categoria:  ") + p.asString(QStringLiteral("PrioCat")));
    testo += vuota;
    riga(QStringLiteral("Tipologia di intervento:  ") + p.asString(QStringLiteral("VcfTipOpera")));
    testo += vuota;
    riga(QStringLiteral("Livello di progettazione:  ") + p.asString(QStringLiteral("VcfLivelloProgetto")));
    testo += vuota;
    riga(QStringLiteral("Zona:  ") + p.asString(QStringLiteral("Zona")));
    testo += vuota;
    riga(QStringLiteral("Funzionario responsabile:  ") + p.asString(QStringLiteral("Responsabile")));
    m_app.prompts().showMessage(testo);
}

void TFrmArchivio::BtnCercaClick() {
    const auto esito = Ricerca.cerca(m_app.FrmModuloDati->QrProgetti, EditCerca->text(), IdProgettoCorrente);
    // Only the Trovato outcome shows no message. The others report a missing text, no hit, or the
    // end of the search with the number of projects found.
    switch (esito.esito) {
    case RicercaProgetti::Esito::TestoVuoto:
        m_app.prompts().showMessage(QStringLiteral("Il testo da cercare non è stato indicato"));
        break;
    case RicercaProgetti::Esito::NessunoTrovato:
        m_app.prompts().showMessage(QStringLiteral("Nessun progetto trovato"));
        break;
    case RicercaProgetti::Esito::Terminata:
        m_app.prompts().showMessage(QStringLiteral("Ricerca terminata  \n\rSono stati trovati  ") +
                                    QString::number(esito.trovati) + QStringLiteral("  progetti  "));
        break;
    case RicercaProgetti::Esito::Trovato:
        break;
    }
}

// --- year ------------------------------------------------------------------------------------------------

void TFrmArchivio::MnuDuplicaClick() {
    const QString anno = m_app.FrmModuloDati->AnnoArchivio;
    const int y = anno.toInt();
    // The question names the opened year and the next one, whose data are replaced by the copy.
    const QString domandaCopia = QStringLiteral("\r\nVuoi copiare l'archivio Tolv  \r\n") + anno +
                                 QStringLiteral("  sul  ") + QString::number(y + 1) + QStringLiteral("?") +
                                 kCrLf + QStringLiteral("se  Si ") + kCrLf +
                                 QStringLiteral("I dati prcedentemente inseriti saranno cancellati !");
    if (!domanda(domandaCopia))
        return;
    // The copy runs off the window's thread; it works on values, never on the window's queries.
    const platform::Paths paths = m_app.paths();
    const QString idEnte = m_app.IdEnte();
    platform::LongTask copia(this);
    // The lambda captures copies of the paths, the year and the body code. The copy's result
    // supplies both the error text and the task's success.
    const platform::TaskOutcome esito =
        copia.run(QStringLiteral("Copia dell'archivio %1 sul %2").arg(anno).arg(y + 1),
                  [paths, y, idEnte](platform::Progress& avanzamento, QString* error) {
                      const shared::Esito copiato =
                          duplicaArchivio(paths, y, idEnte, platform::copyProgressTo(avanzamento));
                      *error = copiato.errore();
                      return copiato.ok();
                  });
    // Cancelled and failed copies both tell the user the target year is unchanged. Only a
    // completed copy reports success.
    if (esito.cancelled()) {
        m_app.prompts().showMessage(
            QStringLiteral("Copia annullata: l'anno %1 è rimasto com'era.").arg(y + 1));
        return;
    }
    if (!esito.ok()) {
        m_app.prompts().error(
            QStringLiteral("La copia dell'archivio non è riuscita: l'anno %1 è rimasto com'era.\n\n")
                .arg(y + 1) +
            esito.error);
        return;
    }
    m_app.prompts().message(platform::Prompts::Icon::Information, QStringLiteral("Duplica"),
                            QStringLiteral("Copia effettuata correttamente"));
}

void TFrmArchivio::MnuEsciClick() {
    // The card and the year's other windows close first, each asking: none stays on a closed list.
    if (!m_app.sessione().chiudiFinestre())
        return;
    // The full list is loaded so the check below can see whether the archive has projects.
    ProgettiChangeAllSettore();
    TFrmModuloDati& dm = *m_app.FrmModuloDati;
    if (dm.QrProgetti.isOpen() && !dm.QrProgetti.isEmpty()) {
        // Chiude_Database runs only on a non-empty archive. The body's row is then reopened and
        // located for the code that reads it afterwards.
        dm.Chiude_Database();
        // The body's row; without one the first serves, as wherever the module reads it.
        if (dm.QrEnte.open())
            (void)dm.QrEnte.locate(QStringLiteral("Id_Ente"), m_app.IdEnte(), true);
        else
            m_app.prompts().error(dm.QrEnte.lastError());
    }
    hide();
}

void TFrmArchivio::MnuGraficiClick() {
    // Statistics open only on a non-empty archive; otherwise archivioNonVuoto has already told the
    // user.
    if (archivioNonVuoto())
        m_app.FrmStatistiche->Mostra();
}

// --- priorities ----------------------------------------------------------------------------------------

void TFrmArchivio::MnuRiordinaPrioritaClick() {
    if (!archivioNonVuoto())
        return;
    // The tree is fully expanded before the reorder form opens.
    TreeViewArchivio->expandAll();
    m_app.FrmRiordinaPriorita->Mostra();
}

void TFrmArchivio::MnuRiordinaEmergenzaClick() {
    if (!archivioNonVuoto())
        return;
    // The support line from the settings sits in the middle of the text. When it is missing, that
    // line stays blank.
    const QString testo =
        QStringLiteral("Questa è una procedura di emergenza. ") + kCrLf +
        QStringLiteral("Ti permette di ordinare le priorità scrivendo direttamente nella lista ") + kCrLf +
        QStringLiteral("oppure cliccando sul titolo della colonna che vuoi ordinare ") + kCrLf +
        QStringLiteral("In ogni caso conviene usarla previa richiesta di assistenza telefonica.  ") + kCrLf +
        lineaAssistenza(m_app.paths()) + kCrLf + kCrLf +
        QStringLiteral("Se vuoi usare la procedura clicca  OK  diversamente  Annulla  ") + kCrLf;
    // Only a positive answer opens the emergency reorder form.
    if (m_app.prompts().question(QStringLiteral("Attenzione !"), testo))
        m_app.FrmRiordinaEmergenza->Mostra();
}

// --- lists ---------------------------------------------------------------------------------------------

void TFrmArchivio::MnuListaProgettiClick() {
    if (!archivioNonVuoto())
        return;
    m_app.FrmListaOpere->showModal();
}

void TFrmArchivio::Listaselezionata1Click() {
    const data::Query& progetti = m_app.FrmModuloDati->QrProgetti;
    const QTreeWidgetItem* nodo = TreeViewArchivio->currentItem();
    QString titolo;
    // AmbitoStampa, set by caricaLista, chooses the title. Value 2 uses the node's text, value 3
    // joins the parent's and the node's texts with " - ", and any other value leaves the title
    // empty.
    if (nodo && AmbitoStampa == 2)
        titolo = nodo->text(0);
    else if (nodo && AmbitoStampa == 3)
        titolo =
            (nodo->parent() ? nodo->parent()->text(0) : QString()) + QStringLiteral(" - ") + nodo->text(0);
    // The last argument tells the list printer whether the project list is closed or empty.
    ListeProgetti(stampe()).Listaselezionata1Click(AmbitoStampa, progetti.asInt(u"Id_Settore"),
                                                   progetti.asInt(u"Id_SubSettore"), titolo,
                                                   !progetti.isOpen() || progetti.isEmpty());
}

} // namespace tolvproject
