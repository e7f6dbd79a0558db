/*
 * Builds the program's main map window on top of FinestraMappa: menus, a toolbar, the map view, an
 * overview thumbnail, and a stacked panel that flips between the works grid over QrProgetti and a
 * read-only details box. A zone comes in through apriZona, which reads the picture and the zone's
 * works before any state changes. LoadCartografia then draws the map, the overview, the count and
 * the labels, and enables the actions that need a map; azzera, tied to the data module's
 * databaseChiuso, undoes all of this. ModoMappa, set by the toolbar, decides what pointer moves on
 * the overview and clicks on the map do. The details panel is written through the local Scrittura
 * helper, and prints go through one StampaCartografia made on first use.
 */
#include "mappa/cartografia.h"

#include "data/query.h"
#include "mappa/carte.h"
#include "mappa/etichette.h"
#include "mappa/lblprogetti.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "mappa/stampacartografia.h"
#include "mappa/vistamappa.h"
#include "mappa/wbmappe.h"
#include "platform/prompts.h"
#include "shared/bodyname.h"
#include "shared/ente.h"
#include "shared/formato.h"
#include "shared/querygrid.h"
#include "shared/zone.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace mappa {

namespace {

// The dark red of the details' headings and of the works count.
const QColor kMarrone(128, 0, 0);

// The overview: the whole map within the box, in proportion. A fast reduction first, so a large map
// costs little, then a smooth one.
QImage panoramica(const QImage& mappa, QSize box) {
    // A null map gives a null overview. For a box of 135x80, a 2000x1000 map is wider than 540, so
    // it is first cut down fast to 540x270 and then smoothly to 135x67. A map within four boxes
    // goes straight to the smooth step.
    if (mappa.isNull())
        return {};
    QImage ridotta = mappa;
    if (mappa.width() > 4 * box.width() || mappa.height() > 4 * box.height())
        ridotta = mappa.scaled(box * 4, Qt::KeepAspectRatio, Qt::FastTransformation);
    return ridotta.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The details panel written a paragraph at a time.
class Scrittura {
public:
    // The cursor is built on the document, then the box is cleared and the cursor is made again on
    // the cleared document, so writing starts at the top of an empty text.
    explicit Scrittura(QTextEdit* box) : m_cursore(box->document()) {
        box->clear();
        m_cursore = QTextCursor(box->document());
        // 10-point characters for every paragraph; the same format later carries the colour and
        // weight set between calls.
        m_formato.setFontPointSize(10);
    }
    void centrata(bool c) { m_allineamento = c ? Qt::AlignHCenter : Qt::AlignLeft; }
    void colore(const QColor& c) { m_formato.setForeground(c); }
    void coloreTesto() { m_formato.clearForeground(); }
    void grassetto(bool g) { m_formato.setFontWeight(g ? QFont::Bold : QFont::Normal); }
    // One paragraph: with a bullet, or indented by `rientro` pixels.
    void riga(const QString& testo, bool puntata = false, int rientro = 0) {
        QTextBlockFormat blocco;
        blocco.setAlignment(m_allineamento);
        blocco.setTextIndent(rientro);
        // The cleared document already holds one empty block, and the first paragraph takes it
        // over; inserting a block there would leave an empty first line. Each later paragraph is a
        // new block with the current alignment, indent and character format.
        if (m_primo) {
            m_cursore.setBlockFormat(blocco);
            m_cursore.setBlockCharFormat(m_formato);
            m_primo = false;
        } else {
            m_cursore.insertBlock(blocco, m_formato);
        }
        // With puntata the new block becomes an item of a disc-bulleted list.
        if (puntata)
            m_cursore.createList(QTextListFormat::ListDisc);
        m_cursore.insertText(testo, m_formato);
    }

private:
    QTextCursor m_cursore;
    QTextCharFormat m_formato;
    Qt::Alignment m_allineamento = Qt::AlignLeft;
    bool m_primo = true;
};

} // namespace

TFrmCartografia::TFrmCartografia(MappaApp& app) : FinestraMappa(app, QStringLiteral("FrmCartografia")) {
    MnuArchivioCartografia = menuBar()->addMenu(QStringLiteral("   Archivio Cartografia  "));
    MnuOpen = MnuArchivioCartografia->addAction(QStringLiteral("Open"));
    MnuSalvaCome = MnuArchivioCartografia->addAction(QStringLiteral("Salva come"));
    MnuArchivioCartografia->addSeparator();
    MnuStampa = MnuArchivioCartografia->addAction(QStringLiteral("Stampa"));
    MnuSetupStampa = MnuArchivioCartografia->addAction(QStringLiteral("Setup di Stampa"));
    MnuArchivioCartografia->addSeparator();
    MnuChiudi = MnuArchivioCartografia->addAction(QStringLiteral("Chiudi"));
    MnuNuoveMappe = menuBar()->addMenu(QStringLiteral("Nuove mappe"));
    MnuNuoveMappeTerritorio =
        MnuNuoveMappe->addAction(QStringLiteral("Nuove mappe territorio comunale  (JPG)"));
    MnuNuoveMappe->addSeparator();
    MnuZoneComunali = MnuNuoveMappe->addAction(QStringLiteral("Zone comunali"));
    MnuDatiComunali = MnuNuoveMappe->addAction(QStringLiteral("Dati comunali"));
    MnuCollegamentoProgetti = menuBar()->addMenu(QStringLiteral("Collegamento progetti"));
    MnuCreaCollegamento = MnuCollegamentoProgetti->addAction(QStringLiteral("Crea collegamento"));
    MnuStampaPdf = menuBar()->addMenu(QStringLiteral("Stampa  Pdf  "));
    MnuStampaCartografiaPdf = MnuStampaPdf->addAction(QStringLiteral("Stampa cartografia Pdf  "));
    // "Salva come" has no action of its own; it only comes alive with a map, as the others.
    azioniConMappa = {MnuCollegamentoProgetti->menuAction(), MnuSalvaCome, MnuStampa, MnuSetupStampa};

    TlbOpen = strumento(1, QStringLiteral("File open"));
    TlbMuovi = strumento(16, QStringLiteral("Muovi cartografia"));
    TlbOrigine = strumento(15, QStringLiteral("Origine coordinate"));
    TlbInfo = strumento(18, QStringLiteral("Info progetto"));
    TlbCerca = strumento(13, QStringLiteral("Cerca progetto"));
    // Enabled from the start: without a map it prints the chooser's zone.
    TlbStampa = strumento(5, QStringLiteral("  Stampa  cartografia   "));

    data::Query& qrProgetti = app.FrmModuloDati->QrProgetti;
    // The grid shares QrProgetti with elenco(), so its current row is the work whose details
    // MostraInfo writes. The first two columns get fixed widths of 30 and 226 without stretching,
    // inside the panel's fixed 224-pixel width.
    DBGrid1 = new shared::QueryGrid(qrProgetti,
                                    {{QStringLiteral("NLabel"), QStringLiteral("N."), {}},
                                     {QStringLiteral("Denominazione_2"), QStringLiteral("Progetto"), {}}},
                                    this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnWidth(0, 30);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->setColumnWidth(1, 226);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setFixedWidth(224);
    // The two pages of PageControl1 are the grid and the details box themselves; the mode commands
    // switch between them.
    TabProgetti = DBGrid1;
    TabInfo = RichEdit1;
    PageControl1->addWidget(TabProgetti);
    PageControl1->addWidget(TabInfo);

    // The overview picture is scaled to this 135x80 widget's size in LoadCartografia.
    ImageLt = new ImmaginePiccola(QSize(135, 80), this);
    ImageLt->setObjectName(QStringLiteral("ImageLt"));
    ImageLt->setCursor(Qt::ArrowCursor);
    LblCoordinateCartesiane->setFixedWidth(300); // room for four-digit coordinates
    LblNumProgetti = new QLabel(this);
    LblNumProgetti->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = LblNumProgetti->palette();
    pal.setColor(QPalette::WindowText, kMarrone);
    LblNumProgetti->setPalette(pal);

    auto* riga = new QHBoxLayout;
    riga->addWidget(LblCoordinateCartesiane);
    riga->addWidget(LblCoordinateProgetto, 1);
    riga->addWidget(LblNumProgetti);
    auto* testi = new QVBoxLayout;
    testi->addLayout(riga);
    testi->addWidget(LblProgetto, 1);
    // A bottom strip of fixed height holds the overview on the left and the coordinate, count and
    // work labels beside it.
    auto* basso = new QWidget(this);
    basso->setFixedHeight(96);
    auto* layoutBasso = new QHBoxLayout(basso);
    layoutBasso->setContentsMargins(4, 4, 4, 4);
    layoutBasso->addWidget(ImageLt, 0, Qt::AlignTop);
    layoutBasso->addLayout(testi, 1);

    auto* alto = new QHBoxLayout;
    alto->setContentsMargins(0, 0, 0, 0);
    alto->addWidget(CartoImage, 1);
    alto->addWidget(PageControl1);
    auto* centro = new QWidget(this);
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(alto, 1);
    layout->addWidget(basso);
    setCentralWidget(centro);

    // The map's actions start disabled; LoadCartografia enables them and azzera disables them
    // again.
    abilitaAzioniMappa(false);

    connect(MnuOpen, &QAction::triggered, this, &TFrmCartografia::MnuOpenClick);
    connect(TlbOpen, &QAction::triggered, this, &TFrmCartografia::MnuOpenClick);
    // "Chiudi" only hides the window, so the open zone and its map are still there when it is
    // shown again.
    connect(MnuChiudi, &QAction::triggered, this, &QWidget::hide);
    connect(MnuCreaCollegamento, &QAction::triggered, this, &TFrmCartografia::MnuCreaCollegamentoClick);
    connect(TlbMuovi, &QAction::triggered, this, &TFrmCartografia::TlbMuoviClick);
    connect(TlbOrigine, &QAction::triggered, this, &TFrmCartografia::TlbOrigineClick);
    connect(TlbInfo, &QAction::triggered, this, &TFrmCartografia::TlbInfoClick);
    connect(TlbCerca, &QAction::triggered, this, &TFrmCartografia::TlbCercaClick);
    connect(MnuStampa, &QAction::triggered, this, &TFrmCartografia::MnuStampaClick);
    connect(TlbStampa, &QAction::triggered, this, &TFrmCartografia::MnuStampaClick);
    connect(MnuSetupStampa, &QAction::triggered, this, &TFrmCartografia::MnuSetupStampaClick);
    connect(MnuStampaCartografiaPdf, &QAction::triggered, this, &TFrmCartografia::MnuStampaPdfClick);
    connect(MnuNuoveMappeTerritorio, &QAction::triggered, this, &TFrmCartografia::MnuNuoveMappeClick);
    connect(MnuZoneComunali, &QAction::triggered, this, &TFrmCartografia::MnuZoneClick);
    connect(MnuDatiComunali, &QAction::triggered, this, &TFrmCartografia::MnuDatiComunaliClick);
    connect(ImageLt, &ImmaginePiccola::mosso, this, &TFrmCartografia::panoramicaMossa);
    connect(ImageLt, &ImmaginePiccola::cliccato, this, &TFrmCartografia::panoramicaCliccata);
    connect(CartoImage, &VistaMappa::premuto, this, &TFrmCartografia::mappaPremuta);
    connect(CartoImage, &VistaMappa::cliccato, this, &TFrmCartografia::mappaCliccata);
    collegaGriglia(DBGrid1);
    // Opening a year closes every query: the map of the year before goes with them.
    connect(app.FrmModuloDati.get(), &TFrmModuloDati::databaseChiuso, this, &TFrmCartografia::azzera);
}

TFrmCartografia::~TFrmCartografia() = default;

// The list that FinestraMappa works on is QrProgetti, the same query that progetti() returns.
data::Query& TFrmCartografia::elenco() const {
    return m_app.FrmModuloDati->QrProgetti;
}

void TFrmCartografia::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A show event coming from the window system leaves everything as it was. Only a show made by
    // the program resets the pointer mode to Origine, ends an active search and refreshes the
    // caption.
    if (event->spontaneous())
        return;
    ModoMappa = Origine;
    Ricerca.RicercaAttiva = false;
    aggiornaTitolo();
}

QString TFrmCartografia::titolo(bool conZona) const {
    const data::Query& ente = m_app.FrmModuloDati->QrEnte;
    // The year is AnnoArchivio as the data module holds it; ": " and the open zone's name are
    // added only with conZona and an open zone.
    QString t = shared::bodyDisplayNameDi(ente.asString(QStringLiteral("Denominazione")),
                                          ente.asString(QStringLiteral("Nome_Ente"))) +
                QStringLiteral(" - Tolv anno ") + m_app.FrmModuloDati->AnnoArchivio +
                QStringLiteral(" - Cartografia");
    if (conZona && m_zona)
        t += QStringLiteral(": ") + m_zona->denominazione;
    return t;
}

void TFrmCartografia::aggiornaTitolo() {
    setWindowTitle(titolo());
}

void TFrmCartografia::abilitaAzioniMappa(bool abilita) {
    for (QAction* a : azioniConMappa)
        a->setEnabled(abilita);
}

// --- the map ------------------------------------------------------------------------------------------

shared::Risultato<QImage> TFrmCartografia::immagineMappa() {
    // The view's picture is reused only when FileMappa is set, is the very file that picture was
    // decoded from, and the view still holds it. Otherwise FileMappa is decoded again, so a
    // changed FileMappa never gets the old picture.
    if (!FileMappa.isEmpty() && FileMappa == m_fileDecodificato && !CartoImage->mappa().isNull())
        return CartoImage->mappa();
    return leggiMappa(FileMappa);
}

bool TFrmCartografia::apriZona(const ZonaAperta& zona, const QString& fileMappa) {
    // The picture is decoded first: a file that cannot be read is reported and nothing of the open
    // zone changes.
    const auto immagine = leggiMappa(fileMappa);
    if (!immagine.ok()) {
        m_app.prompts().error(immagine.errore());
        return false;
    }
    // The label editor works on the open zone's map: it is closed on the zone it was shown for (which
    // writes that zone's labelled map) and shown again on the map opened now. When it could not read the
    // works again (the reason has been told), the zone open stays.
    TFrmLblProgetti& editor = *m_app.FrmLblProgetti;
    const bool editorAperto = editor.isVisible();
    if (editorAperto && (!editor.close() || !editor.elencoRiletto()))
        return false;
    // The zone's works are read before anything of the zone open goes: when they cannot be (another
    // program holds the year) its grid, its map and its labels stay as they were, and the reason is
    // told once.
    if (!m_app.FrmModuloDati->apriZona(zona.denominazione)) {
        mostraElenco(); // as the lists now stand: as they were, unless only one of the two could be read
        return false;
    }
    // From here on the zone is committed. FileMappa, m_zona and m_fileDecodificato are set
    // together, which lets immagineMappa reuse the view's picture.
    FileMappa = fileMappa;
    m_zona = zona;
    m_fileDecodificato = fileMappa;
    // The picture goes into the view before LoadCartografia, because the overview is built from
    // the view's picture.
    CartoImage->setMappa(immagine.valore());
    LoadCartografia();
    if (editorAperto) {
        // The chooser is modal: shown over it, the editor could not be reached. Its saving form stays, so
        // that the view just saved for this zone can be saved for others too.
        if (m_app.FrmCarte->inApertura())
            m_app.FrmCarte->done(QDialog::Accepted);
        // The editor is shown again on the new map only when it was open before.
        editor.mostra();
    }
    return true;
}

void TFrmCartografia::LoadCartografia() {
    const QImage& immagine = CartoImage->mappa();
    // The view returns to the top-left corner, the overview is built from the same picture, the
    // works page comes to the front, and the count and labels follow. Then the map's actions are
    // enabled and the caption names the new zone.
    CartoImage->scorriA(QPoint(0, 0));
    ImageLt->setPixmap(QPixmap::fromImage(panoramica(immagine, ImageLt->size())));
    PageControl1->setCurrentWidget(TabProgetti);
    mostraElenco();
    abilitaAzioniMappa(true);
    aggiornaTitolo();
}

void TFrmCartografia::mostraElenco() {
    // The count is the query's rowCount as it stands, for example "Progetti selezionati n. 12   ",
    // and LblLoad redraws the labels from the same rows.
    LblNumProgetti->setText(QStringLiteral("Progetti selezionati n. %1   ").arg(progetti().rowCount()));
    LblLoad();
}

bool TFrmCartografia::LoadQrProgetti() {
    // Without an open zone, nullopt is passed to the data module. The count and labels are
    // refreshed even when reading fails, so they show the list as it now stands; the result is the
    // module's.
    const bool ok = m_app.FrmModuloDati->apriProgetti(m_zona ? std::optional<QString>(m_zona->denominazione)
                                                             : std::nullopt);
    mostraElenco();
    return ok;
}

bool TFrmCartografia::LoadQrLblProgetti() {
    // The same zone rule as LoadQrProgetti, but nothing is redrawn here.
    return m_app.FrmModuloDati->apriLblProgetti(m_zona ? std::optional<QString>(m_zona->denominazione)
                                                       : std::nullopt);
}

void TFrmCartografia::LblLoad() {
    // The labels come from QrProgetti's rows as they stand and are handed to the view in place of
    // the ones it held.
    CartoImage->setEtichette(etichetteDi(progetti()));
}

shared::Esito TFrmCartografia::SalvaCartaWeb() {
    // Without an open zone, nothing is read or written, no message is shown and a default Esito is
    // returned.
    if (!m_zona)
        return {};
    // The zone's map as it is on disk now: another copy of the program or a restore of the maps may have
    // replaced the one shown.
    const auto immagine = leggiMappa(FileMappa);
    // Each later step runs only while the outcome is still good, so the first failure is the one
    // reported, and at most one message is shown.
    shared::Esito esito = immagine;
    // A closed list has no labels: the map would be written bare over the labelled one.
    if (esito.ok() && !progetti().isOpen())
        esito = shared::Esito::fallito(
            QStringLiteral("I progetti della zona non sono stati letti: la mappa con le etichette non "
                           "è stata aggiornata"));
    if (esito.ok())
        esito =
            scriviMappaEtichettata(immagine.valore(), etichetteDi(progetti()),
                                   m_app.paths().labelledMap(m_app.FrmModuloDati->AnnoArchivio, m_zona->id));
    if (!esito.ok())
        m_app.prompts().error(esito.errore());
    return esito;
}

void TFrmCartografia::azzera() {
    // The label editor is hidden and released first. Then the view's picture, the overview, the
    // open zone, both file names, the picked work and the search are cleared, so a later search
    // starts afresh, and the caption drops the zone.
    m_app.FrmLblProgetti->hide();
    m_app.FrmLblProgetti->rilascia();
    CartoImage->azzera();
    ImageLt->clear();
    m_zona.reset();
    FileMappa.clear();
    m_fileDecodificato.clear();
    IdProgettoSelezionato = 0;
    Ricerca.RicercaAttiva = false;
    LblNumProgetti->clear();
    LblCoordinateCartesiane->clear();
    LblCoordinateProgetto->clear();
    RichEdit1->clear();
    abilitaAzioniMappa(false);
    aggiornaTitolo();
}

// --- commands -----------------------------------------------------------------------------------------

void TFrmCartografia::MnuOpenClick() {
    m_app.FrmCarte->mostraApertura();
}

void TFrmCartografia::MnuCreaCollegamentoClick() {
    m_app.FrmLblProgetti->mostra();
}

StampaCartografia& TFrmCartografia::stampa() {
    // Made the first time a print, a setup or the PDF is asked for; that one object then serves
    // each later call.
    if (!m_stampa)
        m_stampa = std::make_unique<StampaCartografia>(m_app.printer(), m_app.annoAperto(), m_app.prompts());
    return *m_stampa;
}

bool TFrmCartografia::MnuStampaClick() {
    if (!m_app.prompts().question(QStringLiteral("Messaggio di conferma"),
                                  QStringLiteral("Vuoi stampare la cartografia ?")))
        return false;
    // The zone of the map on the screen; before one is open, the zone chosen in the chooser.
    const std::optional<ZonaAperta> zona = m_zona ? m_zona : m_app.FrmCarte->zonaSelezionata();
    if (!zona) {
        m_app.prompts().showMessage(QStringLiteral("Attenzione ! \n\rNon hai compilato la cartografia"));
        return false;
    }
    // The printout object is made here only after the confirmation and the zone check.
    return stampa().PrintImage(*zona);
}

bool TFrmCartografia::MnuSetupStampaClick() {
    return stampa().setUpPrinter();
}

bool TFrmCartografia::MnuStampaPdfClick() {
    return stampa().PrnCartografia();
}

bool TFrmCartografia::MnuNuoveMappeClick() {
    const auto scelto = m_app.prompts().openFileName(
        QStringLiteral("Apri"), m_app.paths().mapsDir(),
        QStringLiteral("JPEG  files (*.jpg *.jpeg *.JPG *.JPEG);;Bitmap files (*.bmp *.BMP)"));
    // The picture is only shown on the page of new maps: the map on this window and its zone stay, so
    // no zone's labels are placed on a picture that is not its map.
    return scelto && !scelto->isEmpty() && m_app.FrmWbMappe->mostra(*scelto);
}

void TFrmCartografia::MnuZoneClick() {
    m_app.FrmZone->showModal();
}

void TFrmCartografia::MnuDatiComunaliClick() {
    m_app.FrmEnte->showModal();
    // The caption is rebuilt after the dialog, from QrEnte as it stands then.
    aggiornaTitolo();
}

void TFrmCartografia::TlbMuoviClick() {
    // In Muovi mode, pointer moves over the overview scroll the map (see panoramicaMossa).
    ModoMappa = Muovi;
    ImageLt->setCursor(Qt::ArrowCursor);
    CartoImage->setCursore(Qt::PointingHandCursor);
}

void TFrmCartografia::TlbOrigineClick() {
    PageControl1->setCurrentWidget(TabProgetti);
    ModoMappa = Origine;
    // Back to the works page and the map's top-left corner; Origine is one of the two modes in
    // which a picked label writes its details.
    CartoImage->scorriA(QPoint(0, 0));
    CartoImage->setCursore(Qt::PointingHandCursor);
}

void TFrmCartografia::TlbInfoClick() {
    ModoMappa = Info;
    PageControl1->setCurrentWidget(TabInfo);
    // Info mode shows the details page with just its heading until a work is picked.
    Scrittura s(RichEdit1);
    s.centrata(true);
    s.riga(QString());
    s.colore(kMarrone);
    s.riga(QStringLiteral("Info  Progetto"));
    CartoImage->setCursore(Qt::PointingHandCursor);
}

void TFrmCartografia::TlbCercaClick() {
    // A search needs an open list. Ricerca looks through Denominazione_2 and gets
    // IdProgettoSelezionato, and MostraInfo writes the current row only in the Origine and Info
    // modes.
    if (!progetti().isOpen())
        return;
    Ricerca.cerca(progetti(), QStringLiteral("Denominazione_2"), m_app.prompts(), IdProgettoSelezionato);
    MostraInfo();
    CartoImage->setCursore(Qt::PointingHandCursor);
}

void TFrmCartografia::panoramicaCliccata() {
    // After a click on the overview, later pointer moves no longer scroll and MostraInfo writes
    // nothing until a mode is chosen again.
    ModoMappa = Nessuno;
}

void TFrmCartografia::panoramicaMossa(QPoint punto) {
    if (ModoMappa != Muovi)
        return;
    // The overview covers the whole map: its point under the pointer goes to the view's corner.
    const QPixmap p = ImageLt->pixmap();
    // The pixmap's own size is used, not the widget's, because keeping the proportions can leave
    // it smaller than the box. The checks keep the divisions off zero. For example, with a
    // 2000x1000 map and a 135x67 overview, the point (27, 10) scrolls to (400, 149), the products
    // being formed before the integer division.
    if (!p.isNull() && p.width() > 0 && p.height() > 0) {
        const QSize mappa = CartoImage->mappa().size();
        CartoImage->scorriA(
            QPoint(punto.x() * mappa.width() / p.width(), punto.y() * mappa.height() / p.height()));
    }
    // The label shows the point on the overview, not the map position it maps to.
    LblCoordinateCartesiane->setText(
        QStringLiteral("Coordinate    X = %1,     Y = %2").arg(punto.x()).arg(punto.y()));
}

void TFrmCartografia::mappaPremuta(QPoint punto) {
    // The pressed point is kept for the label test made when the click completes.
    Click = punto;
}

void TFrmCartografia::mappaCliccata() {
    // Only with an open list, and only when a label is found under the press, are the details of
    // the work written.
    if (progetti().isOpen() && localizzaEtichettaPremuta())
        MostraInfo();
}

void TFrmCartografia::MostraInfo() {
    // Nessuno and Muovi leave the panel untouched.
    if (ModoMappa != Origine && ModoMappa != Info)
        return;
    const data::Query& q = progetti();
    Scrittura s(RichEdit1);
    s.centrata(true);
    s.riga(QString());
    s.grassetto(true);
    s.colore(kMarrone);
    // An NLabel below 1 leaves the heading without a number.
    const int numero = q.asInt(QStringLiteral("NLabel"));
    s.riga(QStringLiteral("Info  Progetto  ") + (numero >= 1 ? QString::number(numero) : QString()));
    s.centrata(false);
    s.coloreTesto();
    s.riga(QString());
    s.riga(QString());
    s.riga(QStringLiteral("Progetto"), true);
    s.grassetto(false);
    s.riga(q.asString(QStringLiteral("Denominazione_2")), false, 10);
    s.riga(QString());
    // The stored cost is in thousands of euro.
    s.riga(QStringLiteral("Costo dell'opera:  ") +
               shared::formatN(platform::Money::fromVariant(q.value(QStringLiteral("CostoProgetto"))) * 1000,
                               8, 0) +
               QStringLiteral("  euro"),
           true);
    s.riga(QString());
    s.riga(q.asString(QStringLiteral("Denominazione")), true);
    s.riga(QStringLiteral("Categoria:  ") + q.asString(QStringLiteral("Denominazione_1")), false, 10);
    s.riga(QString());
    s.riga(QStringLiteral("Priorità generale:  ") + q.asString(QStringLiteral("PrioGen")), true);
    s.riga(QStringLiteral("Priorità di settore: ") + q.asString(QStringLiteral("PrioSet")), false, 10);
    s.riga(QStringLiteral("Priorità di categoria:  ") + q.asString(QStringLiteral("PrioCat")), false, 10);
    // Four more bulleted items follow, each after an empty line, each joining its label text to
    // the value of its field.
    const std::pair<const char*, const char*> voci[] = {{"Tipologia di intervento:  ", "VcfTipOpera"},
                                                        {"Livello di progettazione:  ", "VcfLivelloProgetto"},
                                                        {"Zona:  ", "Zona"},
                                                        {"Funzionario responsabile:  ", "Responsabile"}};
    for (const auto& [testo, campo] : voci) {
        s.riga(QString());
        s.riga(QString::fromUtf8(testo) + q.asString(QString::fromLatin1(campo)), true);
    }
    s.riga(QString());
}

} // namespace mappa
