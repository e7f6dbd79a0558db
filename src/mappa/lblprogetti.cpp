#include "mappa/lblprogetti.h"

#include "data/query.h"
#include "mappa/cartografia.h"
#include "mappa/etichette.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "mappa/vistamappa.h"
#include "platform/prompts.h"
#include "shared/finestra.h"
#include "shared/querygrid.h"
#include "shared/sessioneanno.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace mappa {

TFrmLblProgetti::TFrmLblProgetti(MappaApp& app) : FinestraMappa(app, QStringLiteral("FrmLblProgetti")) {
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Collegamento progetti"));
    MnuChiudiCollegamento = menu->addAction(QStringLiteral("Chiudi collegamemnto"));

    TlbOrigine = strumento(15, QStringLiteral("Origine coordinate"));
    TlbInserisci = strumento(0, QStringLiteral("Inserisci etichetta  "));
    TlbInserisci->setCheckable(true);
    TlbElimina = strumento(4, QStringLiteral("Elimina etichetta  "));
    TlbElimina->setCheckable(true);
    TlbCerca = strumento(13, QStringLiteral("Cerca progetto "));
    TlbReset = strumento(14, QStringLiteral("Reset numero progetto "));
    ToolBar1->addSeparator();
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(1, 4);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(1);
    TrackBar1->setValue(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setFixedWidth(120);
    TrackBar1->setToolTip(QStringLiteral("Zoom cartografia "));
    ToolBar1->addWidget(TrackBar1);

    ImageLt = new ImmaginePiccola(QSize(135, 81), this);
    ImageLt->setObjectName(QStringLiteral("ImageLt"));
    auto* pannello = new QWidget(this);
    pannello->setFixedWidth(300); // room for four-digit coordinates
    auto* testi = new QVBoxLayout(pannello);
    testi->setContentsMargins(0, 0, 0, 0);
    testi->addWidget(LblCoordinateCartesiane);
    testi->addWidget(LblCoordinateProgetto);
    testi->addWidget(LblProgetto, 1);
    // The grid joins once the data module exists (collegaDati).
    m_pannelloGriglia = new QWidget(this);
    auto* layoutGriglia = new QVBoxLayout(m_pannelloGriglia);
    layoutGriglia->setContentsMargins(0, 0, 0, 0);

    auto* basso = new QWidget(this);
    basso->setFixedHeight(97);
    auto* layoutBasso = new QHBoxLayout(basso);
    layoutBasso->setContentsMargins(4, 4, 4, 4);
    layoutBasso->addWidget(ImageLt, 0, Qt::AlignTop);
    layoutBasso->addWidget(pannello);
    layoutBasso->addWidget(m_pannelloGriglia, 1);

    auto* centro = new QWidget(this);
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CartoImage, 1);
    layout->addWidget(basso);
    setCentralWidget(centro);

    connect(MnuChiudiCollegamento, &QAction::triggered, this, &QWidget::close);
    connect(TlbOrigine, &QAction::triggered, this, &TFrmLblProgetti::TlbOrigineClick);
    connect(TlbInserisci, &QAction::triggered, this, &TFrmLblProgetti::TlbInserisciClick);
    connect(TlbElimina, &QAction::triggered, this, &TFrmLblProgetti::TlbEliminaClick);
    connect(TlbCerca, &QAction::triggered, this, &TFrmLblProgetti::TlbCercaClick);
    connect(TlbReset, &QAction::triggered, this, &TFrmLblProgetti::TlbResetClick);
    connect(CartoImage, &VistaMappa::premuto, this, &TFrmLblProgetti::mappaPremuta);
    connect(CartoImage, &VistaMappa::cliccato, this, &TFrmLblProgetti::mappaCliccata);
    shared::SessioneAnno& sessione = app.sessione();
    // Its positions are written as they are placed: closing writes the zone's labelled map, and nothing
    // is left to ask about.
    sessione.registra(
        this, {.chiudi = [this] { return !isVisible() || close(); }, .abbandona = [this] { abbandona(); }});
    connect(&sessione, &shared::SessioneAnno::riaperto, this, &TFrmLblProgetti::riscriviMappa);
}

void TFrmLblProgetti::abbandona() {
    // The year went: the editor goes without writing the labelled map from what it read of that year; the
    // map is written again once the restored year is open.
    if (isVisible() && m_app.FrmCartografia->zonaAperta())
        m_daRiscrivere = {*m_app.FrmCartografia->zonaAperta(), m_app.FrmCartografia->FileMappa};
    hide();
    rilascia();
}

void TFrmLblProgetti::riscriviMappa() {
    const std::optional<ZonaDaRiscrivere> zona = std::exchange(m_daRiscrivere, std::nullopt);
    // From the restored year's works and the zone's map file as it now is.
    TFrmCartografia& vista = *m_app.FrmCartografia;
    if (zona && vista.apriZona(zona->zona, zona->fileMappa))
        (void)vista.SalvaCartaWeb(); // a failure is shown there
}

TFrmLblProgetti::~TFrmLblProgetti() = default;

void TFrmLblProgetti::collegaDati() {
    data::Query& q = etichette();
    DBGrid1 = new shared::QueryGrid(q,
                                    {{QStringLiteral("NLabel"), QStringLiteral("N."), {}},
                                     {QStringLiteral("Denominazione"), QStringLiteral("Progetto"), {}}},
                                    m_pannelloGriglia);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->setColumnWidth(0, 30);
    DBGrid1->setColumnWidth(1, 635);
    DBGrid1->setMinimumWidth(200);
    MnuEliminaEtichetta = new QAction(QStringLiteral("Elimina etichetta "), DBGrid1);
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid1->addAction(MnuEliminaEtichetta);
    m_pannelloGriglia->layout()->addWidget(DBGrid1);

    connect(MnuEliminaEtichetta, &QAction::triggered, this, &TFrmLblProgetti::MnuEliminaEtichettaClick);
    collegaGriglia(DBGrid1);
}

data::Query& TFrmLblProgetti::elenco() const {
    return m_app.FrmModuloDati->QrLblProgetti;
}

void TFrmLblProgetti::mostra() {
    const auto immagine = m_app.FrmCartografia->immagineMappa();
    if (!immagine.ok()) {
        m_app.prompts().error(immagine.errore());
        return;
    }
    CartoImage->setMappa(immagine.valore());
    ImageLt->clear();
    impostaModo(Mostrato);
    ridisegna();
    setWindowTitle(m_app.FrmCartografia->titolo(false));
    Ricerca.RicercaAttiva = false;
    shared::mostraATuttoSchermo(this);
    raise();
    activateWindow();
}

void TFrmLblProgetti::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    m_elencoRiletto = false;
    // A year replaced under the program is told first; its labelled map is then written from the
    // restored year, never from what was read of the year that went.
    if (m_app.sessione().verificaSostituito())
        return;
    TFrmCartografia& vista = *m_app.FrmCartografia;
    // The labelled map is drawn from the works reread: when they cannot be read (the reason has been
    // shown) the map on disk is left as it is rather than written without its labels.
    m_elencoRiletto = vista.LoadQrProgetti();
    if (m_elencoRiletto)
        (void)vista.SalvaCartaWeb(); // a failure is shown there, and the window closes all the same
    rilascia();
}

void TFrmLblProgetti::rilascia() {
    // Every showing reads the map again; kept, a large map would stay in memory beside the next one.
    CartoImage->azzera();
    ImageLt->clear();
}

void TFrmLblProgetti::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    ImageLt->clear();
}

void TFrmLblProgetti::ridisegna() {
    CartoImage->setEtichette(etichetteDi(etichette()));
}

bool TFrmLblProgetti::scriviPosizione(QPoint posizione) {
    data::Query& q = etichette();
    bool ok = q.isOpen() && q.recNo() >= 0 && (q.state() != data::Query::State::Browse || q.edit()) &&
              q.setValue(kGeoX, posizione.x()) && q.setValue(kGeoY, posizione.y()) && q.applyUpdates();
    if (!ok) {
        const QString errore = q.lastError();
        // What is drawn and listed stays what the table holds.
        q.cancelUpdates();
        m_app.prompts().error(errore);
    }
    ridisegna();
    return ok;
}

// --- the mouse on the map -----------------------------------------------------------------------------

void TFrmLblProgetti::mappaPremuta(QPoint punto) {
    Click = punto;
    data::Query& q = etichette();
    if (ModoEtichette == Inserisci) {
        if (!q.isOpen() || q.recNo() < 0) {
            // No work to place: the zone has none.
            m_app.prompts().showMessage(QStringLiteral(" Nessun progetto selezionato "));
            return;
        }
        if (posizionata(q.asInt(kGeoX), q.asInt(kGeoY))) {
            m_app.prompts().showMessage(QStringLiteral("L'etichetta esiste già  "));
            return;
        }
        // A corner in the map's first row or column would be stored as 0, which means no label: the
        // label goes one pixel in, where it shows.
        scriviPosizione(QPoint(std::max(Click.x(), 1), std::max(Click.y(), 1)));
    } else if (ModoEtichette == Elimina) {
        IdProgettoSelezionato = etichettaColpita(CartoImage->etichette(), Click);
        if (IdProgettoSelezionato == 0 || !q.locate(kIdProgetto, IdProgettoSelezionato)) {
            m_app.prompts().showMessage(QStringLiteral("L'etichetta non esiste   "));
            return;
        }
        scriviPosizione(QPoint(0, 0));
    }
}

void TFrmLblProgetti::mappaCliccata() {
    if (ModoEtichette == Mostrato || ModoEtichette == Origine)
        localizzaEtichettaPremuta();
}

void TFrmLblProgetti::mappaMossa(QPoint punto) {
    FinestraMappa::mappaMossa(punto);
    if (isMinimized() || CartoImage->mappa().isNull())
        return;
    ImageLt->setPixmap(QPixmap::fromImage(immagineLente(CartoImage->mappa(), CartoImage->etichette(), punto,
                                                        ImageLt->size(), TrackBar1->value())));
}

// --- tool bar and grid --------------------------------------------------------------------------------

void TFrmLblProgetti::impostaModo(int modo) {
    ModoEtichette = modo;
    // Only the mode in force shows pressed; while one of insert and delete is down the other waits.
    TlbInserisci->setChecked(modo == Inserisci);
    TlbElimina->setChecked(modo == Elimina);
    TlbInserisci->setEnabled(modo != Elimina);
    TlbElimina->setEnabled(modo != Inserisci);
}

void TFrmLblProgetti::TlbOrigineClick() {
    impostaModo(Origine);
    CartoImage->setCursore(Qt::ArrowCursor);
    CartoImage->scorriA(QPoint(0, 0));
}

void TFrmLblProgetti::TlbInserisciClick(bool premuto) {
    // Released, the button gives back the showing mode: a click then places nothing.
    impostaModo(premuto ? Inserisci : Mostrato);
    if (premuto)
        CartoImage->setCursore(Qt::ArrowCursor);
}

void TFrmLblProgetti::TlbEliminaClick(bool premuto) {
    impostaModo(premuto ? Elimina : Mostrato);
    if (premuto)
        CartoImage->setCursore(Qt::ArrowCursor);
}

void TFrmLblProgetti::TlbCercaClick() {
    Ricerca.cerca(etichette(), QStringLiteral("Denominazione"), m_app.prompts(), IdProgettoSelezionato);
    CartoImage->setCursore(Qt::PointingHandCursor);
}

void TFrmLblProgetti::TlbResetClick() {
    data::Query& q = etichette();
    if (!q.isOpen() || q.recNo() < 0)
        return;
    if (!m_app.prompts().question(QStringLiteral("Conferma"),
                                  QStringLiteral("Vuoi effettuare il reset del progetto n. ") +
                                      q.asString(QStringLiteral("PrioGen")) + QStringLiteral("\n\r") +
                                      QStringLiteral(" non visualizzato in cartografia ?")))
        return;
    scriviPosizione(QPoint(0, 0));
}

void TFrmLblProgetti::MnuEliminaEtichettaClick() {
    data::Query& q = etichette();
    if (!q.isOpen() || q.recNo() < 0)
        return;
    if (q.asInt(kGeoX) <= 0 && q.asInt(kGeoY) <= 0) {
        m_app.prompts().showMessage(QStringLiteral(" Non c'è nessuna etichetta da eliminare "));
        return;
    }
    if (!m_app.prompts().question(QStringLiteral("Messaggio"),
                                  QStringLiteral("Vuoi eliminare l'etichetta n. ?")))
        return;
    scriviPosizione(QPoint(0, 0));
}

} // namespace mappa
