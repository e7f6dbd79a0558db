/*
 * A card window for the current work of the data module's shared list QrProgetti, holding its
 * name, type, design level, priorities, funding sources with their amounts, and the zone,
 * reference year, annual-list and responsible row. Text boxes are bound to the current row through
 * FieldBinder and CampoImporto; the check boxes and priorities are refilled by aggiorna whenever
 * the list resets, moves, or changes its current row. Pick lists and the private-capital panel
 * float over the central widget: the event filter opens them on a click and focus changes close
 * them. The card registers with the year session so that its unsaved values can be reported,
 * dropped or asked about, and every close request is routed through "Chiudi".
 */
#include "tolvproject/card/scheda.h"

#include "data/query.h"
#include "data/querymodel.h"
#include "platform/prompts.h"
#include "shared/campoimporto.h"
#include "shared/codetables.h"
#include "shared/fieldbinder.h"
#include "shared/finestra.h"
#include "shared/memoriga.h"
#include "shared/messaggio.h"
#include "shared/querygrid.h"
#include "shared/sessioneanno.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/workspace/archivio.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tolvproject {

namespace {

// Flags are compared exactly with these texts, so a null value or any other text reads as
// unchecked.
const QString kSi = QStringLiteral("si");
const QString kNo = QStringLiteral("no");
// Shared by the amount boxes, the funding check boxes and the "Mutuo" spacers, so the two funding
// grids keep their rows level.
constexpr int kAltezzaRiga = 24;

// Only focus that comes from Tab, Shift+Tab or a shortcut counts. A mouse click also brings focus
// in, but it is handled once, on MouseButtonPress; a programmatic setFocus is not taken as
// entering the box.
bool ingressoDaTastiera(QEvent* event) {
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
}

// Right-aligned and at the shared row height, so that amounts line up with their source check
// boxes.
QLineEdit* casellaImporto(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setFixedHeight(kAltezzaRiga);
    return e;
}

} // namespace

TFrmScheda::TFrmScheda(TolvProjectApp& app) : m_app(app) {
    setObjectName(QStringLiteral("FrmScheda"));
    // Maximized and without title-bar buttons: "Chiudi" is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Must exist before creaFinestra, whose panels bind their boxes through it.
    m_binder = new shared::FieldBinder(progetti(), app.prompts(), this);
    creaFinestra();
    creaListe();

    data::Query& p = progetti();
    // The three signals refill the check boxes and priorities; a change on a row other than the
    // current one is ignored because none of that row is shown.
    connect(&p, &data::Query::reset, this, &TFrmScheda::aggiorna);
    connect(&p, &data::Query::currentChanged, this, &TFrmScheda::aggiorna);
    connect(&p, &data::Query::rowChanged, this, [this](int row) {
        if (row == progetti().recNo())
            aggiorna();
    });
    // While the card is hidden the session's answer counts as carried out at once and chiudiCon is
    // not called; while it is visible, the answer goes through chiudiCon, whose false keeps things
    // as they were.
    app.sessione().registra(
        this, {.nonSalvato = [this] { return nonSalvato(); },
               .abbandona = [this] { abbandona(); },
               .domanda = [this] { return domandaPerAnno(); },
               .risposta = [this](shared::Risposta r) { return !isVisible() || chiudiCon(r); }});
}

TFrmScheda::~TFrmScheda() = default;

data::Query& TFrmScheda::progetti() const {
    // The card has no query of its own: it edits the row the workspace and the budget window also
    // see.
    return m_app.FrmModuloDati->QrProgetti;
}

int TFrmScheda::annoAperto() const {
    // QString::toInt gives 0 when the archive year is not a number.
    return m_app.FrmModuloDati->AnnoArchivio.toInt();
}

// --- the window ----------------------------------------------------------------------------------------

void TFrmScheda::creaFinestra() {
    // The central widget stacks, from the top, the panels, the cost row, the location row and the
    // grid, and only the grid takes the spare height.
    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    colonna->addWidget(creaPannelli());

    auto* totale = new QHBoxLayout;
    totale->addStretch();
    totale->addWidget(new QLabel(QStringLiteral("COSTO COMPLESSIVO DELL'OPERA"), centro));
    EdtCostoProgetto = casellaImporto(centro);
    // Nothing is typed here: the cost is read through CampoImporto from CostoProgetto, which
    // CalcolaCostoProgetto recomputes when an amount box is left.
    EdtCostoProgetto->setReadOnly(true);
    EdtCostoProgetto->setMaximumWidth(140);
    m_costo = new shared::CampoImporto(EdtCostoProgetto, progetti(), QStringLiteral("CostoProgetto"),
                                       m_app.prompts(), this);
    totale->addWidget(EdtCostoProgetto);
    colonna->addLayout(totale);
    colonna->addWidget(creaRigaLocalizzazione());

    // Only the work's name is listed, under the header "Progetti".
    DBGrid1 = new shared::QueryGrid(
        progetti(), {{QStringLiteral("Denominazione"), QStringLiteral("Progetti"), {}, false}}, centro);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The list is cached: any of its rows is reached.
    connect(DBGrid1, &shared::QueryGrid::rowPicked, this, [this](int row) { (void)progetti().moveTo(row); });
    colonna->addWidget(DBGrid1, 1);
    setCentralWidget(centro);

    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TlbNuovo = ToolBar1->addAction(QStringLiteral("Nuovo"));
    TlbElimina = ToolBar1->addAction(QStringLiteral("Elimina"));
    TlbSalva = ToolBar1->addAction(QStringLiteral(" Salva  "));
    TlbChiudi = ToolBar1->addAction(QStringLiteral("Chiudi"));

    QMenu* archivio = menuBar()->addMenu(QStringLiteral("Archivio"));
    MnuChiudi = archivio->addAction(QStringLiteral("Chiudi"));
    QMenu* progetto = menuBar()->addMenu(QStringLiteral("Progetto"));
    MnuSalvaProgetto = progetto->addAction(QStringLiteral("Salva Progetto"));
    MnuNuovoprogetto = progetto->addAction(QStringLiteral("Nuovo progetto"));
    MnuEliminaprogetto = progetto->addAction(QStringLiteral("Elimina progetto"));
    QMenu* stampa = menuBar()->addMenu(QStringLiteral("Stampa"));
    Schede1 = stampa->addAction(QStringLiteral("Schede selezionate"));
    connect(Schede1, &QAction::triggered, this, &TFrmScheda::Schede1Click);

    // Each toolbar button and its menu entry share one slot, so both paths behave the same.
    for (QAction* a : {TlbSalva, MnuSalvaProgetto})
        connect(a, &QAction::triggered, this, &TFrmScheda::MnuSalvaProgettoClick);
    for (QAction* a : {TlbNuovo, MnuNuovoprogetto})
        connect(a, &QAction::triggered, this, &TFrmScheda::MnuNuovoprogettoClick);
    for (QAction* a : {TlbElimina, MnuEliminaprogetto})
        connect(a, &QAction::triggered, this, &TFrmScheda::MnuEliminaprogettoClick);
    for (QAction* a : {TlbChiudi, MnuChiudi})
        connect(a, &QAction::triggered, this, &TFrmScheda::MnuChiudiClick);
}

QWidget* TFrmScheda::creaPannelli() {
    // Two rows, so that the card fits a 1280 x 1024 screen: the work and its classes, then its funding.
    auto* riga = new QWidget(this);
    auto* righe = new QVBoxLayout(riga);
    righe->setContentsMargins(0, 0, 0, 0);
    auto* pannelli = new QHBoxLayout;
    auto* finanziamento = new QHBoxLayout;
    righe->addLayout(pannelli);
    righe->addLayout(finanziamento);

    auto* nome = new QGroupBox(QStringLiteral("DENOMINAZIONE DELL'OPERA"), riga);
    MemoDenominazione = new shared::MemoRiga(nome);
    m_binder->bind(MemoDenominazione, QStringLiteral("Denominazione"));
    (new QVBoxLayout(nome))->addWidget(MemoDenominazione);
    pannelli->addWidget(nome, 3);

    // Builds one check box per code, in the given display order; its label is the text of the
    // code-table entry with the same code, left empty when none matches. The box is stored by code
    // in ChkTipo or ChkLivello, and its click goes to tipoCliccato or livelloCliccato with that
    // code.
    auto gruppo = [&](const QString& titolo, const QList<int>& codici, const QList<shared::CodeText>& testi,
                      bool tipo) {
        auto* box = new QGroupBox(titolo, riga);
        auto* l = new QVBoxLayout(box);
        for (int codice : codici) {
            QString testo;
            for (const shared::CodeText& t : testi)
                if (t.code == codice)
                    testo = QString::fromUtf8(t.text);
            auto* c = new QCheckBox(testo, box);
            l->addWidget(c);
            (tipo ? ChkTipo : ChkLivello).insert(codice, c);
            connect(c, &QCheckBox::clicked, this, [this, codice, tipo](bool spuntato) {
                tipo ? tipoCliccato(codice, spuntato) : livelloCliccato(codice, spuntato);
            });
        }
        l->addStretch();
        pannelli->addWidget(box, 2);
    };
    // Codes 5 and 6 are built like the rest, so they stay in ChkTipo and SetCheckTipoProgetto
    // still sets them.
    gruppo(QStringLiteral("TIPO  DI  OPERA"), {7, 8, 3, 4, 2, 1, 5, 6}, shared::workTypes(), true);
    // Hidden but kept in the map: a work of type 5 or 6 checks a box that cannot be seen, and no
    // visible one.
    ChkTipo[5]->hide();
    ChkTipo[6]->hide();
    gruppo(QStringLiteral("LIVELLO  DI  PROGETTAZIONE"), {4, 1, 2, 3, 5}, shared::designLevels(), false);

    // The priority boxes are read-only. The event filter turns a click on them, or keyboard entry,
    // into VerificaPriorita.
    auto* ordine = new QGroupBox(QStringLiteral("      ORDINE        PRIORITA' "), riga);
    auto* lo = new QGridLayout(ordine);
    int r = 0;
    // Each pair holds a pointer to the member, so one loop creates, stores and places all three
    // boxes.
    for (auto [testo, casella] : {std::pair{QStringLiteral("Generale"), &EdtPrioGen},
                                  std::pair{QStringLiteral("Settore"), &EdtPrioSet},
                                  std::pair{QStringLiteral("Categoria"), &EdtPrioCat}}) {
        *casella = new QLineEdit(ordine);
        (*casella)->setReadOnly(true);
        (*casella)->setMaximumWidth(70);
        (*casella)->installEventFilter(this);
        lo->addWidget(new QLabel(testo, ordine), r, 0);
        lo->addWidget(*casella, r++, 1);
    }
    lo->setRowStretch(r, 1);
    pannelli->addWidget(ordine, 1);

    auto* fonti = new QGroupBox(
        QStringLiteral("   FONTI  DI  FINANZIAMENTO     e  rispettivo  capitolo  di  bilancio"), riga);
    auto* importi = new QGroupBox(QStringLiteral("    FINANZIAMENTO       (in migliaia di euro)"), riga);
    auto* lf = new QGridLayout(fonti);
    auto* li = new QGridLayout(importi);
    // One row counter serves both grids, so source i's check box and its amount box always share a
    // row index.
    int riga2 = 0;
    for (int i = 0; i < NumeroFonti; ++i) {
        // The "Mutuo" heading and its blank twin in the amounts grid take one extra row: sources 0
        // to 4 sit on rows 0 to 4, the heading on row 5, and source 5 on row 6.
        if (i == 5) {
            // The two loans sit under their heading, and the amounts keep level with them.
            auto* mutuo = new QLabel(QStringLiteral("Mutuo"), fonti);
            mutuo->setFixedHeight(kAltezzaRiga);
            lf->addWidget(mutuo, riga2, 0);
            auto* vuota = new QLabel(importi);
            vuota->setFixedHeight(kAltezzaRiga);
            li->addWidget(vuota, riga2++, 0);
        }
        ChkFonte[i] = new QCheckBox(fontiFinanziamento()[i].casella, fonti);
        ChkFonte[i]->setFixedHeight(kAltezzaRiga);
        lf->addWidget(ChkFonte[i], riga2, 0);
        // The click sets the source's flag through fonteCliccata; project financing also calls
        // capitalePrivatoRilasciato.
        connect(ChkFonte[i], &QCheckBox::clicked, this, [this, i](bool spuntata) {
            fonteCliccata(i, spuntata);
            if (i == FonteProjectFinancing)
                capitalePrivatoRilasciato();
        });
        EdtImporto[i] = casellaImporto(importi);
        // Lets the filter catch a click on the amount of a source whose flag is not set.
        EdtImporto[i]->installEventFilter(this);
        m_importi[i] = new shared::CampoImporto(EdtImporto[i], progetti(), fontiFinanziamento()[i].importo,
                                                m_app.prompts(), this);
        m_importi[i]->setDidascalia(fontiFinanziamento()[i].casella);
        // An amount that would take the cost beyond a work's largest is refused in its box.
        m_importi[i]->setVerifica(
            [this, i](platform::Money importo) { return verificaCosto(progetti().record(), i, importo); });
        // Leaving an amount recomputes the cost only when the list is open and has a current row.
        connect(m_importi[i], &shared::CampoImporto::lasciato, this, [this] {
            if (progetti().isOpen() && progetti().recNo() >= 0)
                (void)CalcolaCostoProgetto(); // a failure is shown there
        });
        li->addWidget(EdtImporto[i], riga2++, 0);
    }
    // This amount is never typed here; a click on it, or keyboard entry, goes to importoCliccato
    // through the event filter.
    EdtImporto[FonteAlieni]->setReadOnly(true);
    lf->setRowStretch(riga2, 1);
    li->setRowStretch(riga2, 1);
    finanziamento->addWidget(fonti, 2);
    finanziamento->addWidget(importi, 1);
    finanziamento->addStretch(1);
    return riga;
}

QWidget* TFrmScheda::creaRigaLocalizzazione() {
    auto* riga = new QWidget(this);
    auto* l = new QHBoxLayout(riga);
    l->setContentsMargins(0, 0, 0, 0);
    EdtZona = new QLineEdit(riga);
    m_binder->bind(EdtZona, QStringLiteral("Zona"));
    EdtAnnoRiferimento = new QLineEdit(riga);
    EdtAnnoRiferimento->setReadOnly(true); // picked among the programme's three years
    EdtAnnoRiferimento->setMaximumWidth(70);
    m_binder->bind(EdtAnnoRiferimento, QStringLiteral("Tolv_Anno"));
    // Not bound through the binder: aggiorna sets it from RealizazioneAnnoincorso, and clicks go
    // to listaAnnualeCliccata.
    ChkListaAnnuale = new QCheckBox(QStringLiteral("Lista annuale"), riga);
    EdtResponsabile = new QLineEdit(riga);
    m_binder->bind(EdtResponsabile, QStringLiteral("Responsabile"));
    ChkConformita = new QCheckBox(QStringLiteral("Conformità urbanistica"), riga);
    l->addWidget(new QLabel(QStringLiteral("Zona"), riga));
    l->addWidget(EdtZona, 2);
    l->addWidget(new QLabel(QStringLiteral("Anno riferimento"), riga));
    l->addWidget(EdtAnnoRiferimento);
    l->addWidget(ChkListaAnnuale);
    l->addWidget(new QLabel(QStringLiteral("Responsabile"), riga));
    l->addWidget(EdtResponsabile, 2);
    l->addWidget(ChkConformita);
    // A click on these boxes opens their pick list, by way of the event filter.
    for (QWidget* w : {EdtZona, EdtAnnoRiferimento, EdtResponsabile})
        w->installEventFilter(this);
    connect(ChkListaAnnuale, &QCheckBox::clicked, this, &TFrmScheda::listaAnnualeCliccata);
    connect(ChkConformita, &QCheckBox::clicked, this, [this](bool spuntata) {
        // Written straight to the current row as "si" or "no"; a failed write is shown.
        if (!progetti().setValue(u"ConformitaUrbanistica", spuntata ? kSi : kNo))
            errore(progetti().lastError());
    });
    return riga;
}

// The lists and the panel are children of the central widget but sit in no layout, so they overlay
// the card where mostraLista or resize puts them. They start hidden.
void TFrmScheda::creaListe() {
    TFrmModuloDati& dm = *m_app.FrmModuloDati;
    QWidget* centro = centralWidget();
    // A read-only list of one field of a data-module query, 119 pixels high, watched by the event
    // filter for Enter.
    auto vista = [&](data::Query& q, const QString& campo) {
        auto* v = new QListView(centro);
        auto* model = new data::QueryModel(&q, v);
        model->setColumns({{campo, campo, {}, false}});
        v->setModel(model);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setFixedHeight(119);
        v->installEventFilter(this);
        v->hide();
        return v;
    };
    LstZone = vista(dm.QrZone, QStringLiteral("Denominazione"));
    LstResponsabili = vista(dm.QrResponsabile, QStringLiteral("Cognome"));
    // A single click picks the zone; a double click only hides the list.
    connect(LstZone, &QListView::clicked, this, [this](const QModelIndex& i) { zonaScelta(i.row()); });
    connect(LstZone, &QListView::doubleClicked, LstZone, &QWidget::hide);
    connect(LstResponsabili, &QListView::clicked, this,
            [this](const QModelIndex& i) { responsabileScelto(i.row()); });
    connect(LstResponsabili, &QListView::doubleClicked, LstResponsabili, &QWidget::hide);

    LstAnni = new QListWidget(centro);
    // Three empty items, which FormShow fills with the programme's three years.
    LstAnni->addItems({QString(), QString(), QString()});
    LstAnni->setFixedSize(90, 70);
    LstAnni->hide();
    connect(LstAnni, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { annoScelto(item->text().toInt()); });

    PnlCapitalePrivato = new QFrame(centro);
    PnlCapitalePrivato->setFrameShape(QFrame::Panel);
    PnlCapitalePrivato->setAutoFillBackground(true);
    auto* lp = new QVBoxLayout(PnlCapitalePrivato);
    lp->addWidget(new QLabel(QStringLiteral("modalità di apporto di capitale privato"), PnlCapitalePrivato));
    EdtCapitalePrivato = new QLineEdit(PnlCapitalePrivato);
    lp->addWidget(EdtCapitalePrivato);
    LstCapitalePrivato = new QListWidget(PnlCapitalePrivato);
    // Each mode carries its code in Qt::UserRole, and the click handlers receive the row.
    for (const auto& [codice, testo] : shared::privateCapitalModes()) {
        auto* item = new QListWidgetItem(testo, LstCapitalePrivato);
        item->setData(Qt::UserRole, codice);
    }
    lp->addWidget(LstCapitalePrivato);
    PnlCapitalePrivato->resize(320, 200);
    PnlCapitalePrivato->hide();
    connect(LstCapitalePrivato, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { modalitaCliccata(LstCapitalePrivato->row(item)); });
    connect(LstCapitalePrivato, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { modalitaScelta(LstCapitalePrivato->row(item)); });

    // A pick list or the private-capital panel goes once the focus leaves it (and the box it serves).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ora) {
        // Focus moving to nothing or to another window is ignored, so switching applications
        // leaves the lists open.
        if (!ora || ora->window() != this)
            return;
        // A list stays open while focus is on the box it serves, on the list itself, or inside it;
        // anywhere else in the card hides it.
        for (auto [lista, box] : {std::pair<QWidget*, QWidget*>{LstZone, EdtZona},
                                  std::pair<QWidget*, QWidget*>{LstResponsabili, EdtResponsabile},
                                  std::pair<QWidget*, QWidget*>{LstAnni, EdtAnnoRiferimento}})
            if (lista->isVisible() && ora != box && !lista->isAncestorOf(ora) && ora != lista)
                lista->hide();
        // The panel survives focus on the project-financing check box, whose click opens it.
        if (PnlCapitalePrivato->isVisible() && !PnlCapitalePrivato->isAncestorOf(ora) &&
            ora != ChkFonte[FonteProjectFinancing])
            PnlCapitalePrivato->hide();
    });
}

// spostamento moves the list right of the box's left edge, in pixels.
void TFrmScheda::mostraLista(QWidget* lista, QWidget* box, int spostamento) {
    QWidget* centro = centralWidget();
    const QPoint sotto = box->mapTo(centro, QPoint(spostamento, box->height()));
    // Above the box when there is no room under it.
    const int y = sotto.y() + lista->height() <= centro->height()
                      ? sotto.y()
                      : box->mapTo(centro, QPoint()).y() - lista->height();
    // qMax keeps the top edge inside the central widget when there is no room above either.
    lista->move(sotto.x(), qMax(0, y));
    // The year list keeps its fixed 90-pixel width; the others are as wide as the box, but never
    // narrower than 160.
    if (lista != LstAnni)
        lista->setFixedWidth(qMax(box->width(), 160));
    lista->raise();
    lista->show();
    // With the focus on the list, the focusChanged handler does not hide it at once.
    lista->setFocus();
}

// --- the boxes from the row ------------------------------------------------------------------------------

void TFrmScheda::aggiorna() {
    // Guards against re-entry while the boxes are being refilled.
    if (m_aggiornando)
        return;
    m_aggiornando = true;
    data::Query& p = progetti();
    // With the list closed or without a current row, every box is emptied and every check box
    // cleared.
    const bool riga = p.isOpen() && p.recNo() >= 0;
    SetCheckTipoProgetto();
    SetCheckLivelloProgetto();
    // A null priority gives an empty box, not "0".
    auto intero = [&](QStringView campo) {
        return riga && !p.isNull(campo) ? QString::number(p.asInt(campo)) : QString();
    };
    EdtPrioGen->setText(intero(u"PrioGen"));
    EdtPrioSet->setText(intero(u"PrioSet"));
    EdtPrioCat->setText(intero(u"PrioCat"));
    for (int i = 0; i < NumeroFonti; ++i)
        ChkFonte[i]->setChecked(riga && p.asString(fontiFinanziamento()[i].flag) == kSi);
    ChkListaAnnuale->setChecked(riga && p.asString(u"RealizazioneAnnoincorso") == kSi);
    ChkConformita->setChecked(riga && p.asString(u"ConformitaUrbanistica") == kSi);
    m_aggiornando = false;
}

void TFrmScheda::SetCheckTipoProgetto() {
    data::Query& p = progetti();
    // With no current row the code is 0, which no box carries, so every type box is cleared;
    // otherwise only the box whose key equals the code is checked.
    const int codice = p.isOpen() && p.recNo() >= 0 ? p.asInt(u"TipoProgetto") : 0;
    for (auto it = ChkTipo.cbegin(); it != ChkTipo.cend(); ++it)
        it.value()->setChecked(it.key() == codice);
}

void TFrmScheda::SetCheckLivelloProgetto() {
    data::Query& p = progetti();
    // Same rule for the design level: code 0 clears all five boxes.
    const int codice = p.isOpen() && p.recNo() >= 0 ? p.asInt(u"LivelloProgetto") : 0;
    for (auto it = ChkLivello.cbegin(); it != ChkLivello.cend(); ++it)
        it.value()->setChecked(it.key() == codice);
}

// --- showing --------------------------------------------------------------------------------------------

TFrmScheda::Modalita TFrmScheda::modalita() const {
    // The mode is read back from TlbNuovo's state, which Mostra sets.
    return TlbNuovo->isEnabled() ? Modalita::Completa : Modalita::Consultazione;
}

void TFrmScheda::Mostra(Modalita modalita) {
    const bool completa = modalita == Modalita::Completa;
    for (QAction* a : {MnuNuovoprogetto, TlbNuovo, MnuEliminaprogetto, TlbElimina})
        a->setEnabled(completa);
    // In consultation mode the priority boxes are disabled, and the event filter then skips
    // VerificaPriorita for them.
    for (QLineEdit* e : {EdtPrioGen, EdtPrioSet, EdtPrioCat})
        e->setEnabled(completa);

    // Opened from a modal window, the card must be modal above it or it could not be used.
    QWidget* modale = QApplication::activeModalWidget();
    // Opened above another modal window, the card becomes application modal; otherwise it is not
    // modal.
    const Qt::WindowModality voluta = modale && modale != this ? Qt::ApplicationModal : Qt::NonModal;
    // Qt applies a modality change only when the window is shown again, so a visible card whose
    // modality must change is hidden first.
    if (isVisible() && windowModality() != voluta && !(modale == this))
        hide();
    if (!isVisible())
        setWindowModality(voluta);
    // FormShow runs only on a Mostra made while m_aperta is false; later calls just refresh the
    // title and raise the window.
    if (!m_aperta) {
        FormShow();
        m_aperta = true;
    }
    aggiornaTitolo();
    shared::mostraATuttoSchermo(this);
    raise();
    activateWindow();
}

void TFrmScheda::FormShow() {
    SetCheckTipoProgetto();
    SetCheckLivelloProgetto();
    TFrmModuloDati& dm = *m_app.FrmModuloDati;
    // The zone and responsible lists are reopened for the current body; a failed open is shown and
    // the showing goes on.
    dm.QrZone.close();
    dm.QrZone.setParam(QStringLiteral("vIdEnte"), m_app.IdEnte());
    if (!dm.QrZone.open())
        errore(dm.QrZone.lastError());
    dm.QrResponsabile.close();
    dm.QrResponsabile.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
    if (!dm.QrResponsabile.open())
        errore(dm.QrResponsabile.lastError());
    MemoDenominazione->setFocus();
    DBGrid1->setEnabled(true);
    data::Query& p = progetti();
    // A non-empty list starts on its works. An open but empty list starts a new work in place. A
    // closed list leaves NuovoInCorso as it was.
    if (p.isOpen() && !p.isEmpty()) {
        NuovoInCorso = false;
    } else if (p.isOpen()) {
        // A category without works opens on a new one, written only by a save; a failure is shown there.
        (void)nuovoInPosto();
        NuovoInCorso = true;
    }
    // With open year 2024 the reference-year list offers 2024, 2025 and 2026.
    const int y = annoAperto();
    for (int i = 0; i < 3; ++i)
        LstAnni->item(i)->setText(QString::number(y + i));
    aggiorna();
}

// The full card shows the sector and category heading; consultation shows the workspace's
// selection header.
void TFrmScheda::aggiornaTitolo() {
    const QString anno = QStringLiteral("Tolv anno ") + m_app.FrmModuloDati->AnnoArchivio;
    if (TlbNuovo->isEnabled())
        setWindowTitle(anno + QStringLiteral(" - ") + m_app.FrmArchivio->IntestazioneSettoreCategoria);
    else
        setWindowTitle(anno + QStringLiteral(" - Scheda di consultazione - Selezionati: ") +
                       m_app.FrmArchivio->LblHeaderProgetti->text());
}

void TFrmScheda::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The title is rebuilt each time the card becomes active, so it follows the archive year and
    // the workspace headers.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        aggiornaTitolo();
}

void TFrmScheda::closeEvent(QCloseEvent* event) {
    // Any way of closing the window goes through "Chiudi" and its question.
    if (m_aperta) {
        event->ignore();
        MnuChiudiClick();
        return;
    }
    event->accept();
}

bool TFrmScheda::eventFilter(QObject* watched, QEvent* event) {
    const bool premuto = event->type() == QEvent::MouseButtonPress;
    // A press or keyboard entry on an enabled priority box runs VerificaPriorita. Returning
    // premuto swallows the mouse press, but lets the focus event through.
    if (premuto || ingressoDaTastiera(event)) {
        for (auto [casella, tipo] : {std::pair{EdtPrioGen, QStringLiteral("Generale")},
                                     std::pair{EdtPrioSet, QStringLiteral("Settore")},
                                     std::pair{EdtPrioCat, QStringLiteral("Categoria")}})
            if (watched == casella && casella->isEnabled()) {
                VerificaPriorita(tipo);
                return premuto;
            }
        if (watched == EdtImporto[FonteAlieni]) {
            importoCliccato(FonteAlieni);
            return premuto;
        }
    }
    if (premuto) {
        // A press on an amount whose source flag is not "si" goes to importoCliccato and is
        // swallowed, so the box gets no cursor. The loop stops before FonteAlieni, which the
        // branch above handles.
        for (int i = 0; i < FonteAlieni; ++i)
            if (watched == EdtImporto[i] && progetti().isOpen() && progetti().recNo() >= 0 &&
                progetti().asString(fontiFinanziamento()[i].flag) != kSi) {
                importoCliccato(i);
                return true;
            }
        // Clicks on the zone, responsible and year boxes open their lists and are swallowed. The
        // year list is shifted 8 pixels right.
        if (watched == EdtZona) {
            mostraLista(LstZone, EdtZona);
            return true;
        }
        if (watched == EdtResponsabile) {
            mostraLista(LstResponsabili, EdtResponsabile);
            return true;
        }
        if (watched == EdtAnnoRiferimento) {
            mostraLista(LstAnni, EdtAnnoRiferimento, 8);
            return true;
        }
    }
    // Entering the zone box from the keyboard raises the list where it last stood, without moving
    // it or taking the focus, unlike mostraLista.
    if (watched == EdtZona && ingressoDaTastiera(event)) {
        // Entering the box shows the zones where they last stood.
        LstZone->raise();
        LstZone->show();
    }
    // Enter in the zone or responsible list only closes it; the pick itself happens on a click.
    if (event->type() == QEvent::KeyPress && (watched == LstZone || watched == LstResponsabili)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            static_cast<QWidget*>(watched)->hide();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- messages -------------------------------------------------------------------------------------------

void TFrmScheda::notifica(const QString& testo) {
    // Shown through the application's message window with the shared prompts.
    m_app.FrmMessaggio->showText(m_app.prompts(), testo);
}

bool TFrmScheda::domanda(const QString& testo) {
    // The message window's answer to the question, returned as it comes.
    return m_app.FrmMessaggio->ask(m_app.prompts(), testo);
}

void TFrmScheda::errore(const QString& testo) {
    // Errors go straight to the prompts' error display, not through the message window.
    m_app.prompts().error(testo);
}

} // namespace tolvproject
