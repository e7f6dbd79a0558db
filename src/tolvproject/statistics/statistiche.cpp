/*
 * Builds and runs the statistics dialog for one programme list: a tab per page, each holding a
 * chart and a side panel of sums, plus a menu bar, a tool bar and three chart pop-up menus whose
 * entries are all made through voce. The chart settings live in one OpzioniGrafici that
 * cambiaOpzioni changes, passes to every chart and mirrors back onto the checkable entries. Mostra
 * calls apri, which opens each page's data-module query for the current body, fills the charts and
 * panels and goes back to the first page; it then runs the window modally and closes the queries
 * afterwards. Switching tab or picking a combo entry changes the field a page sums and refills its
 * chart and grid. The annual window's close entry flags the triennial window, which then closes
 * too and reopens the database.
 */
#include "tolvproject/statistics/statistiche.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/bodyname.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "shared/querygrid.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/lists/listaopere.h"
#include "tolvproject/statistics/gallery.h"
#include "tolvproject/statistics/stampastatistiche.h"
#include "tolvproject/workspace/archivio.h"

#include <QActionGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tolvproject {

using statistiche::OpzioniGrafici;
using statistiche::Pagina;

namespace {

const QString kSommaPrevista = QStringLiteral("Somma prevista  (in migliaia di euro)");
const QString kSpesaComplessiva = QStringLiteral("Spesa complessiva");
// Heading of the comparison panel, naming the three flag columns that the grid titles only by
// number.
const QString kIntestazioneComparazione1 = QStringLiteral(
    "(1) bene da alienare                              (2) conformità urbanistica                        "
    "(3) realizzazione nell'anno in corso");
const QString kIntestazioneComparazione2 = QStringLiteral("1       2      3         n. progetti");
// Fixed width, in pixels, of the side panel on every page, so the chart takes all the width that
// resizing adds.
constexpr int kLarghezzaPannello = 300;

// A bold, word-wrapped caption for the side panels; the parent takes ownership of the label.
QLabel* titolo(const QString& testo, QWidget* parent) {
    auto* l = new QLabel(testo, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// An empty right-aligned label that riempiPannelli fills later with a formatted sum.
QLabel* importo(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Formatter for the grids' "Somma" column: the value is read as a double and shown in thousands.
QString migliaia(const QVariant& v) {
    return shared::formatMigliaia(v.toDouble());
}

} // namespace

// The layout must carry its menu bar before creaMenu runs, and every chart must exist before the
// signal loop below, so the order of the steps here matters.
TFrmStatistiche::TFrmStatistiche(TolvProjectApp& app, statistiche::Lista lista)
    : m_app(app), m_config(statistiche::Configurazione::di(lista)) {
    // The triennial and annual windows are told apart by object name only, since both are the same
    // class.
    setObjectName(lista == statistiche::Lista::Triennale ? QStringLiteral("FrmStatistiche")
                                                         : QStringLiteral("FrmStatisticheai"));
    // Every page starts out summing the cost field, the same field each grid is built with in
    // creaPagina.
    m_campi.fill(statistiche::campoCosto());

    auto* colonna = new QVBoxLayout(this);
    auto* barraMenu = new QMenuBar(this);
    colonna->setMenuBar(barraMenu);

    auto* strumenti = new QToolBar(this);
    strumenti->setToolButtonStyle(Qt::ToolButtonTextOnly);
    colonna->addWidget(strumenti);

    LblHeader = new QLabel(this);
    LblHeader->setObjectName(QStringLiteral("LblHeader"));
    LblHeader->setAlignment(Qt::AlignCenter);
    QFont intestazione = LblHeader->font();
    intestazione.setBold(true);
    intestazione.setPointSize(intestazione.pointSize() + 3);
    LblHeader->setFont(intestazione);
    LblHeader->setStyleSheet(QStringLiteral("color: maroon;"));
    colonna->addWidget(LblHeader);

    PageControl1 = new QTabWidget(this);
    for (Pagina p : statistiche::pagine())
        PageControl1->addTab(creaPagina(p), statistiche::titoloScheda(p));
    colonna->addWidget(PageControl1, 1);

    auto* basso = new QHBoxLayout;
    LblCombo = new QLabel(QStringLiteral("Fonte di finanziamento"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems(statistiche::vociScelta());
    basso->addWidget(LblCombo);
    basso->addWidget(ComboBox1);
    basso->addStretch();
    PnlTorta = new QWidget(this);
    auto* torta = new QHBoxLayout(PnlTorta);
    torta->setContentsMargins(0, 0, 0, 0);
    EdtRotazione = new QSpinBox(PnlTorta);
    EdtRotazione->setRange(0, 360);
    EdtEsplosione = new QSpinBox(PnlTorta);
    EdtEsplosione->setRange(0, 100);
    torta->addWidget(new QLabel(QStringLiteral("Rotazione"), PnlTorta));
    torta->addWidget(EdtRotazione);
    torta->addWidget(new QLabel(QStringLiteral("Esplosione"), PnlTorta));
    torta->addWidget(EdtEsplosione);
    // Covered while the bars are shown, without the row changing its layout.
    QSizePolicy politica = PnlTorta->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    PnlTorta->setSizePolicy(politica);
    PnlTorta->hide();
    basso->addWidget(PnlTorta);
    colonna->addLayout(basso);

    creaMenu();
    // Tool bar entries get no menu, so voce creates them owned by the window; they are keyed by
    // their exact captions, spaces included.
    strumenti->addAction(voce(nullptr, QStringLiteral(" Stampa   "), [this] { MnuStampaGraficoClick(); }));
    strumenti->addAction(voce(nullptr, QStringLiteral(" Gallery"), [this] { MnuGalleriaClick(); }));
    strumenti->addAction(voce(nullptr, QStringLiteral(" Chiudi"), [this] { MnuChiudiClick(); }));

    // The tab index is taken to be the page's number, which holds because the tabs are added in
    // the order of statistiche::pagine().
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { mostraPagina(Pagina(i)); });
    // activated fires only on a user's choice, so the setCurrentIndex(0) calls in apri and
    // mostraPagina do not reach ComboBox1Change.
    connect(ComboBox1, &QComboBox::activated, this, &TFrmStatistiche::ComboBox1Change);
    // Each spin box change goes through cambiaOpzioni, so every chart gets the new angle or
    // explosion at once.
    connect(EdtRotazione, &QSpinBox::valueChanged, this,
            [this](int v) { cambiaOpzioni([v](OpzioniGrafici& o) { o.rotazione = v; }); });
    connect(EdtEsplosione, &QSpinBox::valueChanged, this,
            [this](int v) { cambiaOpzioni([v](OpzioniGrafici& o) { o.esplosione = v; }); });
    // m_grafici was filled by creaPagina while the tabs were built above, so every slot is set
    // here.
    for (GraficoStatistiche* g : m_grafici) {
        connect(g, &GraficoStatistiche::doppioClic, this, &TFrmStatistiche::MnuZoomClick);
        connect(g, &GraficoStatistiche::menuRichiesto, this,
                [this](GraficoStatistiche::Zona zona, const QPoint& dove) {
                    // Any zone that is neither a series nor the legend gets the background menu.
                    QMenu* menu = zona == GraficoStatistiche::Zona::Serie     ? PopupSerie
                                  : zona == GraficoStatistiche::Zona::Legenda ? PopupLegenda
                                                                              : PopupSfondo;
                    menu->popup(dove);
                });
    }
    resize(1180, 860);
    // A change that alters nothing still pushes the starting options to every chart, sets the pie
    // panel's visibility and syncs the checks. It has to follow creaMenu because aggiornaSpunte
    // looks up both Zoom entries.
    cambiaOpzioni([](OpzioniGrafici&) {});
}

TFrmStatistiche::~TFrmStatistiche() = default;

// The page's widget is parented to the window; the chart and the panel are stored under the page's
// number for later lookup.
QWidget* TFrmStatistiche::creaPagina(Pagina pagina) {
    auto* pagine = new QWidget(this);
    auto* riga = new QHBoxLayout(pagine);
    auto* grafico = new GraficoStatistiche(pagina, pagine);
    grafico->setMinimumSize(320, 240);
    m_grafici[size_t(pagina)] = grafico;
    riga->addWidget(grafico, 1);

    auto* pannello = new QWidget(pagine);
    pannello->setFixedWidth(kLarghezzaPannello);
    m_pannelli[size_t(pagina)] = pannello;
    auto* colonna = new QVBoxLayout(pannello);
    colonna->setContentsMargins(0, 0, 0, 0);
    // The comparison page gets a two-line heading; every other page gets the single "Somma
    // prevista" heading.
    if (pagina == Pagina::Comparazione) {
        colonna->addWidget(titolo(kIntestazioneComparazione1, pannello));
        colonna->addWidget(titolo(kIntestazioneComparazione2, pannello));
    } else {
        colonna->addWidget(titolo(kSommaPrevista, pannello));
    }
    if (pagina == Pagina::Fonte) {
        auto* griglia = new QGridLayout;
        // Label i and m_sommeFonte[i] both belong to fonti()[i], and riempiPannelli relies on that
        // pairing by index.
        for (int i = 0; i < statistiche::fonti().size(); ++i) {
            griglia->addWidget(new QLabel(statistiche::fonti()[i].vocePannello, pannello), i, 0);
            m_sommeFonte.append(importo(pannello));
            griglia->addWidget(m_sommeFonte.last(), i, 1);
        }
        colonna->addLayout(griglia);
        colonna->addStretch();
    } else {
        // Records the field this grid was built with, so riempiGrafico can skip rebuilding the
        // columns while the page keeps that field.
        m_campiGriglie[size_t(pagina)] = statistiche::campoCosto();
        auto* griglia =
            new shared::QueryGrid(query(pagina), colonneGriglia(pagina, statistiche::campoCosto()), pannello);
        griglia->setObjectName(QStringLiteral("Griglia_") + statistiche::nomeFileGrafico(pagina));
        // The flags and the count are narrow: only a name takes the room left.
        griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        if (pagina != Pagina::Comparazione)
            griglia->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        griglia->verticalHeader()->hide();
        m_griglie[size_t(pagina)] = griglia;
        colonna->addWidget(griglia, 1);
    }
    auto* totale = new QHBoxLayout;
    totale->addWidget(titolo(kSpesaComplessiva, pannello));
    // One total label per page; riempiPannelli writes the same total into each of them.
    m_spesaComplessiva.append(importo(pannello));
    totale->addWidget(m_spesaComplessiva.last());
    colonna->addLayout(totale);
    riga->addWidget(pannello);
    return pagine;
}

// The comparison grid lists the three flags and a count; the other pages list the page's label
// field under the tab's title. Either way the sum of `campo` comes last, so comparison has five
// columns and the rest two.
QList<data::QueryModel::Column> TFrmStatistiche::colonneGriglia(Pagina pagina, const QString& campo) const {
    QList<data::QueryModel::Column> colonne;
    if (pagina == Pagina::Comparazione)
        colonne = {{QStringLiteral("FinAlieni"), QStringLiteral("1"), {}},
                   {QStringLiteral("ConformitaUrbanistica"), QStringLiteral("2"), {}},
                   {QStringLiteral("RealizazioneAnnoincorso"), QStringLiteral("3"), {}},
                   {QStringLiteral("COUNT(*)"), QStringLiteral("n. progetti"), {}}};
    else
        colonne = {{statistiche::campoEtichetta(pagina), statistiche::titoloScheda(pagina), {}}};
    colonne.append({campo, QStringLiteral("Somma"), migliaia});
    return colonne;
}

// --- menus ---------------------------------------------------------------------------------------------

QAction* TFrmStatistiche::voce(QMenu* menu, const QString& testo, const std::function<void()>& azione,
                               const std::function<bool(const OpzioniGrafici&)>& spunta,
                               const QString& chiave) {
    // With no menu the action is parented to the window so it outlives the call; with a menu the
    // menu owns it.
    auto* a = menu ? menu->addAction(testo) : new QAction(testo, this);
    connect(a, &QAction::triggered, this, [azione] { azione(); });
    if (spunta) {
        a->setCheckable(true);
        // Only entries with a predicate get a check mark; aggiornaSpunte later sets each one from
        // its predicate over m_opzioni.
        m_spunte.append({a, spunta});
    }
    // QHash::insert replaces an existing key, so two entries with the same caption would leave
    // only the later one. That is why the pop-up entries pass keys prefixed "popup/".
    m_azioni.insert(chiave.isEmpty() ? testo : chiave, a);
    return a;
}

QAction* TFrmStatistiche::azione(const QString& testo) const {
    return m_azioni.value(testo);
}

void TFrmStatistiche::creaMenu() {
    // The cast holds only because the constructor gave the layout a QMenuBar before calling this.
    auto* barra = static_cast<QMenuBar*>(layout()->menuBar());
    // Wraps a change to the options into a no-argument action that runs it through cambiaOpzioni.
    auto cambia = [this](std::function<void(OpzioniGrafici&)> f) { return [this, f] { cambiaOpzioni(f); }; };

    QMenu* programma = barra->addMenu(m_config.menuProgramma);
    voce(programma, m_config.voceAltraLista, [this] { MnuAltraListaClick(); });
    voce(programma, m_config.voceChiudi, [this] { MnuChiudiStatisticheClick(); });

    QMenu* pagine = barra->addMenu(m_config.menuStatistiche);
    const QList<std::pair<QString, Pagina>> vociPagine{
        {QStringLiteral("per  &Fonte di finanziamento"), Pagina::Fonte},
        {QStringLiteral("per  &Settore di intervento"), Pagina::Settore},
        {QStringLiteral("per  &Tipo di opera"), Pagina::Tipo},
        {QStringLiteral("per  &Livello di progettazione"), Pagina::Livello},
        {QStringLiteral("per Zona di intervento"), Pagina::Zona}};
    // Five entries, one per page from Fonte to Zona; the comparison page is reached only by its
    // tab. Changing the tab fires currentChanged, which leads to mostraPagina.
    for (const auto& [testo, pagina] : vociPagine)
        voce(pagine, testo, [this, p = pagina] { PageControl1->setCurrentIndex(int(p)); });

    QMenu* lista = barra->addMenu(QStringLiteral("Lista progetti   "));
    voce(lista, QStringLiteral("Mostra lista progetti"), [this] { m_app.FrmListaOpere->showModal(); });

    QMenu* grafici = barra->addMenu(QStringLiteral("&Grafici"));
    voce(grafici, QStringLiteral("Titolo grafico"), cambia([](OpzioniGrafici& o) { o.titoli = !o.titoli; }),
         [](const OpzioniGrafici& o) { return o.titoli; });
    voce(grafici, QStringLiteral("&Galleria"), [this] { MnuGalleriaClick(); });
    voce(grafici, QStringLiteral("Zoom"), [this] { MnuZoomClick(); });
    voce(grafici, QStringLiteral("Sfondo  Gradient"),
         cambia([](OpzioniGrafici& o) { o.sfondoGradiente = !o.sfondoGradiente; }),
         [](const OpzioniGrafici& o) { return o.sfondoGradiente; });

    // The marks: on or off, and their style (radio items), in the menu bar and on a series.
    auto etichette = [&](QMenu* menu, const QString& interruttore, bool serie) {
        const QString prefisso = serie ? QStringLiteral("popup/") : QString();
        voce(
            menu, interruttore, cambia([](OpzioniGrafici& o) { o.etichette = !o.etichette; }),
            [](const OpzioniGrafici& o) { return o.etichette; }, prefisso + interruttore);
        menu->addSeparator();
        // The group makes the style items exclusive, so choosing one unchecks the others.
        auto* gruppo = new QActionGroup(menu);
        for (const statistiche::VoceStile& v : statistiche::vociStile()) {
            const QString testo = serie ? v.voceSerie : v.voce;
            QAction* a = voce(
                menu, testo, cambia([s = v.stile](OpzioniGrafici& o) { o.stile = s; }),
                [s = v.stile](const OpzioniGrafici& o) { return o.stile == s; }, prefisso + testo);
            gruppo->addAction(a);
        }
    };
    etichette(barra->addMenu(QStringLiteral("Etichette")), QStringLiteral("Etichetthe"), false);

    using Posizioni = std::initializer_list<std::pair<QString, Qt::Alignment>>;
    auto legenda = [&](QMenu* menu, const QString& interruttore, Posizioni posizioni, const QString& prefisso) {
        voce(
            menu, interruttore, cambia([](OpzioniGrafici& o) { o.legenda = !o.legenda; }),
            [](const OpzioniGrafici& o) { return o.legenda; }, prefisso + interruttore);
        // Position items are not grouped: the check on the one matching posizioneLegenda comes
        // from its predicate. Clicking the position that is already checked makes Qt uncheck it,
        // and aggiornaSpunte checks it again.
        for (const auto& [testo, a] : posizioni)
            voce(
                menu, testo, cambia([a](OpzioniGrafici& o) { o.posizioneLegenda = a; }),
                [a](const OpzioniGrafici& o) { return o.posizioneLegenda == a; }, prefisso + testo);
    };
    MnuLegenda = barra->addMenu(QStringLiteral("Legenda"));
    legenda(MnuLegenda, QStringLiteral("Legenda"),
            {{QStringLiteral("Legenda a sinistra"), Qt::AlignLeft},
             {QStringLiteral("Legenda a destra"), Qt::AlignRight},
             {QStringLiteral("Legenda in basso"), Qt::AlignBottom},
             {QStringLiteral("Legenda in alto"), Qt::AlignTop}},
            QString());

    QMenu* stampe = barra->addMenu(QStringLiteral("Stam&pe"));
    voce(stampe, QStringLiteral("Stampa grafico"), [this] { MnuStampaGraficoClick(); });
    voce(stampe, QStringLiteral("Stampa schermo"), [this] { MnuStampaSchermoClick(); });
    voce(stampe, m_config.vocePdf, [this] { MnuPdfClick(); });

    QMenu* salva = barra->addMenu(QStringLiteral("Salva grafico"));
    voce(salva, QStringLiteral("Salva  (BitMap)"), [this] { MnuSalvaBitmapClick(); });
    voce(salva, QStringLiteral("Salva  (Metafile)"), [this] { MnuSalvaMetafileClick(); });
    // Kept where users know it; it has never saved anything.
    voce(salva, QStringLiteral("Salva ( JPEG )"), [] {});

    // The pop-up menus of a chart: on a bar or slice, on the background, on the legend.
    PopupSerie = new QMenu(this);
    etichette(PopupSerie, QStringLiteral("Etichette"), true);
    PopupSfondo = new QMenu(this);
    const QString p = QStringLiteral("popup/");
    voce(
        PopupSfondo, QStringLiteral("Titolo grafico"),
        cambia([](OpzioniGrafici& o) { o.titoli = !o.titoli; }),
        [](const OpzioniGrafici& o) { return o.titoli; }, p + QStringLiteral("Titolo grafico"));
    voce(
        PopupSfondo, QStringLiteral("Zoom"), [this] { MnuZoomClick(); }, {}, p + QStringLiteral("Zoom"));
    voce(
        PopupSfondo, QStringLiteral("Legenda"), cambia([](OpzioniGrafici& o) { o.legenda = !o.legenda; }),
        [](const OpzioniGrafici& o) { return o.legenda; }, p + QStringLiteral("Legenda"));
    QMenu* assi = PopupSfondo->addMenu(QStringLiteral("Assi"));
    voce(
        assi, QStringLiteral("Label Stile"), cambia([](OpzioniGrafici& o) { o.assi = !o.assi; }),
        [](const OpzioniGrafici& o) { return o.assi; }, p + QStringLiteral("Label Stile"));
    voce(
        PopupSfondo, QStringLiteral("Sfondo Gradient"),
        cambia([](OpzioniGrafici& o) { o.sfondoGradiente = !o.sfondoGradiente; }),
        [](const OpzioniGrafici& o) { return o.sfondoGradiente; }, p + QStringLiteral("Sfondo Gradient"));
    PopupLegenda = new QMenu(this);
    legenda(PopupLegenda, QStringLiteral("Leggenda"),
            {{QStringLiteral("Legenda a destra"), Qt::AlignRight},
             {QStringLiteral("Legende a sinistra"), Qt::AlignLeft},
             {QStringLiteral("Legenda in alto"), Qt::AlignTop},
             {QStringLiteral("Legenda in basso"), Qt::AlignBottom}},
            p);
    // The Zoom entries have no predicate, so voce left them uncheckable; they are made checkable
    // here and follow m_zoom in aggiornaSpunte. Both keys must exist, or value() returns a null
    // action.
    m_azioni.value(QStringLiteral("Zoom"))->setCheckable(true);
    m_azioni.value(p + QStringLiteral("Zoom"))->setCheckable(true);
}

// Runs after every change of the options and of zoom, and overrides whatever checked state Qt gave
// the item just clicked.
void TFrmStatistiche::aggiornaSpunte() {
    for (const auto& [a, spunta] : m_spunte)
        a->setChecked(spunta(m_opzioni));
    for (const QString& z : {QStringLiteral("Zoom"), QStringLiteral("popup/Zoom")})
        m_azioni.value(z)->setChecked(m_zoom);
}

// The one way the options change: the edit is applied, every chart gets the same options, the pie
// controls show only when the options' torta flag is set, and the checks are resynced.
void TFrmStatistiche::cambiaOpzioni(const std::function<void(OpzioniGrafici&)>& cambia) {
    cambia(m_opzioni);
    for (GraficoStatistiche* g : m_grafici)
        g->applica(m_opzioni);
    PnlTorta->setVisible(m_opzioni.torta);
    aggiornaSpunte();
}

// Reached from both Zoom entries and from a double click on any chart; each one flips the same
// flag.
void TFrmStatistiche::MnuZoomClick() {
    // The charts take the room of the header and of the panels.
    m_zoom = !m_zoom;
    LblHeader->setVisible(!m_zoom);
    for (QWidget* p : m_pannelli)
        p->setVisible(!m_zoom);
    aggiornaSpunte();
}

// --- showing -------------------------------------------------------------------------------------------

data::Query& TFrmStatistiche::query(Pagina pagina) const {
    // Queries are found by name among the data module's queries; a missing name is a fatal error
    // that stops the program.
    const QString nome = statistiche::nomeQuery(m_config.lista, pagina);
    for (data::Query* q : m_app.FrmModuloDati->queries())
        if (q->name() == nome)
            return *q;
    qFatal("the data module has no query %s", qPrintable(nome));
}

bool TFrmStatistiche::apri() {
    shared::OpenYear& anno = m_app.annoAperto();
    for (Pagina p : statistiche::pagine()) {
        data::Query& q = query(p);
        // Each query is closed before the body's id is set, so reopening the window reads the
        // current body.
        q.close();
        q.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
        if (!q.open()) {
            // On the first query that fails, its error is shown and every page's query is closed,
            // including those already opened.
            m_app.prompts().error(q.lastError());
            chiudiQuery();
            return false;
        }
    }
    // The name stays empty when there is no connection or the body's row cannot be read; the
    // caption is built from it either way.
    QString nome;
    if (anno.connection()) {
        const auto ente = shared::readBodyRow(*anno.connection(), m_app.IdEnte());
        if (ente.ok())
            nome = shared::bodyDisplayNameDi(ente->denominazione, ente->nome);
    }
    setWindowTitle(m_config.didascalia(nome, anno.year()));
    // Each chart is filled with the field its page currently holds in m_campi.
    for (Pagina p : statistiche::pagine())
        riempiGrafico(p);
    riempiPannelli();

    // The first page, under the window's own first header.
    {
        // Blocking the signal stops mostraPagina from running, so the page's own header and combo
        // reset are not applied and the opening header below stays.
        const QSignalBlocker blocca(PageControl1);
        PageControl1->setCurrentIndex(int(Pagina::Fonte));
    }
    LblHeader->setText(statistiche::intestazioneIniziale(m_config.lista));
    // Fonte is not the comparison page, so the legend menu is shown; it is also hidden on Fonte's
    // page because the funding source page has no value choice.
    MnuLegenda->menuAction()->setVisible(true);
    ComboBox1->setCurrentIndex(0);
    LblCombo->hide();
    ComboBox1->hide();
    return true;
}

// Returns the exec result, or Rejected without showing the window when apri fails.
int TFrmStatistiche::Mostra() {
    if (!apri())
        return QDialog::Rejected;
    // Cleared before each run so a flag left from an earlier run cannot close the database.
    m_chiudiTutto = false;
    const int esito = m_app.prompts().exec(*this);
    chiudiQuery();
    // Set while the window was up, either by its own close entry or by the annual window's.
    if (m_chiudiTutto) {
        m_chiudiTutto = false;
        TFrmModuloDati& dm = *m_app.FrmModuloDati;
        dm.Chiude_Database();
        // The reports of the workspace read the body's row: it is opened again on the body.
        dm.Apre_DataBase();
        m_app.FrmArchivio->ProgettiChangeAllSettore();
    }
    return esito;
}

// Fonte's chart always uses the funding-source points, whatever field is stored; the other pages
// sum the chosen field.
void TFrmStatistiche::riempiGrafico(Pagina pagina) {
    const data::Query& q = query(pagina);
    const QString& campo = m_campi[size_t(pagina)];
    grafico(pagina)->imposta(pagina == Pagina::Fonte ? statistiche::puntiFonte(q)
                                                     : statistiche::puntiPagina(pagina, q, campo));
    // The grid beside the chart sums what the chart shows.
    shared::QueryGrid* griglia = m_griglie[size_t(pagina)];
    // Fonte has no grid (null slot), and a grid already showing `campo` keeps its columns.
    if (!griglia || m_campiGriglie[size_t(pagina)] == campo)
        return;
    m_campiGriglie[size_t(pagina)] = campo;
    // The new columns replace the old ones, so the first column's stretch is set again for them.
    griglia->queryModel()->setColumns(colonneGriglia(pagina, campo));
    if (pagina != Pagina::Comparazione)
        griglia->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void TFrmStatistiche::riempiPannelli() {
    const data::Query& fonte = query(Pagina::Fonte);
    const QList<statistiche::RigaSomma> somme = statistiche::sommeFonte(fonte);
    // Stops at the shorter list, so a sum with no label or a label with no sum is skipped.
    for (int i = 0; i < somme.size() && i < m_sommeFonte.size(); ++i)
        m_sommeFonte[i]->setText(shared::formatMigliaia(somme[i].somma));
    const QString totale = shared::formatMigliaia(statistiche::spesaComplessiva(fonte));
    for (QLabel* l : m_spesaComplessiva)
        l->setText(totale);
}

Pagina TFrmStatistiche::paginaCorrente() const {
    return Pagina(PageControl1->currentIndex());
}

// Called on every tab change, and also directly; a direct call switches the tab with signals
// blocked so that currentChanged does not call it again.
void TFrmStatistiche::mostraPagina(Pagina pagina) {
    if (PageControl1->currentIndex() != int(pagina)) {
        const QSignalBlocker blocca(PageControl1);
        PageControl1->setCurrentIndex(int(pagina));
    }
    // Entering a page always goes back to the cost sum and to the combo's first entry, so an
    // earlier choice on that page is dropped.
    m_campi[size_t(pagina)] = statistiche::campoCosto();
    riempiGrafico(pagina);
    LblHeader->setText(statistiche::intestazionePagina(m_config.lista, pagina));
    // The legend menu is hidden on the comparison page only.
    MnuLegenda->menuAction()->setVisible(pagina != Pagina::Comparazione);
    ComboBox1->setCurrentIndex(0);
    LblCombo->setVisible(pagina != Pagina::Fonte);
    ComboBox1->setVisible(pagina != Pagina::Fonte);
}

// Does nothing on Fonte's page, where the combo is hidden. A call from code with an index other
// than the combo's own moves the combo to match.
void TFrmStatistiche::ComboBox1Change(int indice) {
    const Pagina pagina = paginaCorrente();
    if (pagina == Pagina::Fonte)
        return;
    if (ComboBox1->currentIndex() != indice)
        ComboBox1->setCurrentIndex(indice);
    m_campi[size_t(pagina)] = statistiche::campoScelta(indice);
    riempiGrafico(pagina);
    LblHeader->setText(statistiche::intestazioneScelta(m_config.lista, pagina, indice));
}

// --- closing -------------------------------------------------------------------------------------------

void TFrmStatistiche::chiudiQuery() {
    for (Pagina p : statistiche::pagine())
        query(p).close();
    if (m_config.lista == statistiche::Lista::Triennale)
        m_app.FrmModuloDati->QAnno.close();
}

void TFrmStatistiche::MnuChiudiClick() {
    // Reject ends exec with the flag unset, so Mostra closes only this window's queries.
    reject();
}

// From the annual window: the triennial window's flag is set and the annual window closes. Its
// Mostra returns into the triennial window's MnuAltraListaClick, which sees the flag and closes as
// well; the triennial Mostra then closes and reopens the database.
void TFrmStatistiche::MnuChiudiStatisticheClick() {
    // The annual window is shown over the triennial one, which closes after it and does the rest.
    TFrmStatistiche* triennale =
        m_config.lista == statistiche::Lista::Triennale ? this : m_app.FrmStatistiche.get();
    triennale->m_chiudiTutto = true;
    done(QDialog::Accepted);
}

void TFrmStatistiche::MnuAltraListaClick() {
    // From the annual window this only closes it, which hands control back to the triennial
    // window's call below.
    if (m_config.lista == statistiche::Lista::Annuale) {
        done(QDialog::Accepted);
        return;
    }
    // The annual window runs modally inside this call; when it returns, the flag tells whether it
    // asked for both windows to close.
    m_app.FrmStatisticheai->Mostra();
    if (m_chiudiTutto)
        done(QDialog::Accepted);
}

void TFrmStatistiche::MnuGalleriaClick() {
    // The gallery receives this window so it can work with its charts and options.
    m_app.FrmGallery->Mostra(*this);
}

} // namespace tolvproject
