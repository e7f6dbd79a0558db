/*
 * Shows the body's works in a dialog of tabs, each with a summary on the left and the works' grid
 * on the right. Every grid shows the same QPrnProgetti query, reloaded by caricaLista from the SQL
 * condition and parameters held in CondizioneFiltro and ParametriFiltro. A tab change replaces
 * that condition with the tab's, a choice in the combo narrows it, and the Lista annuale button
 * toggles a filter on the rows already loaded. The prints reuse the same condition, parameters and
 * row filter with all columns. A double click on a row opens the project card on the same work,
 * reloading the workspace's list when it lacks it.
 */
#include "tolvproject/lists/listaopere.h"

#include "platform/prompts.h"
#include "shared/bodyname.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "shared/querygrid.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/lists/listaoperelogica.h"
#include "tolvproject/reports/listeprogetti.h"
#include "tolvproject/workspace/archivio.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvproject {

namespace {

// What the grids show of a work; the prints read every field through a query of their own.
const QString kColonne = QStringLiteral(
    "Progetti.\"Id_Progetto\", Progetti.\"Denominazione\" AS \"Denominazione_2\", Progetti.\"PrioGen\", "
    "Progetti.\"PrioSet\", Progetti.\"PrioCat\", Progetti.\"CostoProgetto\", Progetti.\"Tolv_Anno\", "
    "Progetti.\"RealizazioneAnnoincorso\"");
// A row filter set on the loaded list through setFilter, kept apart from CondizioneFiltro, which
// goes into the SQL.
const QString kFiltroAnnuale = QStringLiteral("RealizazioneAnnoincorso='si'");

// A null sum shows as an empty label rather than as 0.
QString migliaia(const QVariant& v) {
    return v.isNull() ? QString() : shared::formatMigliaia(v.toDouble());
}

// Ten labels, one per summary row; mostraSomme pairs label i with sum field i, and the tenth,
// "Spesa complessiva", shows the sum of CostoProgetto.
const char* const kFonti[] = {"Propria",
                              "Provincia",
                              "Regione",
                              "Stato",
                              "CEE",
                              "Mutuo con contributo statale",
                              "Mutuo senza contributo statale",
                              "Finanziamento privato",
                              "Beni da alienare",
                              "Spesa complessiva"};

// Heading shared by every tab's summary column.
QLabel* titoloRiepilogo(QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("Somma prevista  (in migliaia di euro)"), parent);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

} // namespace

TFrmListaOpere::TFrmListaOpere(TolvProjectApp& app, QWidget* parent) : QDialog(parent), m_app(app) {
    setObjectName(QStringLiteral("FrmListaOpere"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    PnlHeader = new QLabel(QStringLiteral("Lista dei progetti"), this);
    PnlHeader->setAlignment(Qt::AlignCenter);
    PnlHeader->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    LblSelezionati = new QLabel(this);
    PgcLista = new QTabWidget(this);
    // The pages are created in tab order, so a page's index in PgcLista is its scheda number.
    for (int s = 0; s < NumeroSchede; ++s)
        PgcLista->addTab(creaScheda(s), titoloScheda(s));

    LblFiltro = new QLabel(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setMinimumContentsLength(30);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    TlbListaannuale = new QPushButton(QStringLiteral("Lista annuale"), this);
    BtnStampa = new QToolButton(this);
    BtnStampa->setText(QStringLiteral("  Stampa     "));
    // The button opens its menu on press; it has no action of its own.
    BtnStampa->setPopupMode(QToolButton::InstantPopup);
    PopupMenuPrint = new QMenu(BtnStampa);
    Listabreve1 = PopupMenuPrint->addAction(QStringLiteral("Lista breve"));
    Listacompleta1 = PopupMenuPrint->addAction(QStringLiteral("Lista completa"));
    BtnStampa->setMenu(PopupMenuPrint);
    BtnChiudi = new QPushButton(QStringLiteral("  Chiudi"), this);
    for (QPushButton* b : {TlbListaannuale, BtnChiudi})
        b->setAutoDefault(false);

    auto* basso = new QHBoxLayout;
    basso->addWidget(LblFiltro);
    basso->addWidget(ComboBox1);
    basso->addStretch(1);
    basso->addWidget(TlbListaannuale);
    basso->addWidget(BtnStampa);
    basso->addWidget(BtnChiudi);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(PnlHeader);
    colonna->addWidget(LblSelezionati);
    colonna->addWidget(PgcLista, 1);
    colonna->addLayout(basso);

    connect(PgcLista, &QTabWidget::currentChanged, this, [this] { PgcListaChange(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(TlbListaannuale, &QPushButton::clicked, this, [this] { TlbListaannualeClick(); });
    connect(Listabreve1, &QAction::triggered, this, [this] { Listabreve1Click(); });
    connect(Listacompleta1, &QAction::triggered, this, [this] { Listacompleta1Click(); });
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmListaOpere::~TFrmListaOpere() = default;

// Builds one tab's page: the 330-pixel summary column and the list grid, which is recorded in
// Griglie[scheda] and takes the remaining width.
QWidget* TFrmListaOpere::creaScheda(int scheda) {
    TFrmModuloDati& dm = *m_app.FrmModuloDati;
    auto* pagina = new QWidget(this);
    auto* riga = new QHBoxLayout(pagina);

    auto* riepilogo = new QWidget(pagina);
    riepilogo->setFixedWidth(330);
    auto* colonna = new QVBoxLayout(riepilogo);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(titoloRiepilogo(riepilogo));
    // The source and year tabs get ten label rows; the other tabs get a grid over their own
    // summary query.
    if (scheda == SchedaFonte || scheda == SchedaAnno) {
        auto& somme = scheda == SchedaFonte ? SommeFonti : SommeAnno;
        auto* form = new QFormLayout;
        for (int i = 0; i < 10; ++i) {
            somme[i] = new QLabel(riepilogo);
            somme[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            form->addRow(QString::fromUtf8(kFonti[i]), somme[i]);
        }
        colonna->addLayout(form);
        colonna->addStretch(1);
    } else {
        struct Riepilogo {
            data::Query* query;
            const char* campo;
            const char* titolo;
        };
        const Riepilogo r[] = {
            {&dm.QSettoreIntervento, "vSettore", "Settore             di intervento"},
            {&dm.QTipoProgetto, "vTipoProgetto", "Tipo       di opera"},
            {&dm.QLivelloProgetto, "vLivelloProgetto", "Livello            di progettazione"},
            {&dm.QZone, "Zona", "Zona              di intervento"}};
        // The other tabs are taken at scheda - 1 from this table, so tabs 1 to 4 are sector, type,
        // level and zone, in that order.
        const Riepilogo& q = r[scheda - 1];
        // The summary grid shows the grouping field and the summed CostoProgetto in thousands.
        auto* griglia =
            new shared::QueryGrid(*q.query,
                                  {{QString::fromLatin1(q.campo), QString::fromUtf8(q.titolo), {}, false},
                                   {sumOf(QStringLiteral("CostoProgetto")), QStringLiteral("Importo"),
                                    migliaia, false, Qt::AlignRight | Qt::AlignVCenter}},
                                  riepilogo);
        griglia->horizontalHeader()->setStretchLastSection(false);
        griglia->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        griglia->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        // Fourteen rows in view; the others scroll.
        griglia->setMinimumHeight(griglia->verticalHeader()->defaultSectionSize() * 14 +
                                  griglia->horizontalHeader()->sizeHint().height() + 4);
        colonna->addWidget(griglia);
        auto* totale = new QHBoxLayout;
        totale->addWidget(new QLabel(QStringLiteral("Spesa complessiva"), riepilogo));
        // The total label of each grid tab is filled in apriRiepiloghi, with the same total for
        // all four.
        TotaliRiepilogo[scheda - 1] = new QLabel(riepilogo);
        TotaliRiepilogo[scheda - 1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totale->addWidget(TotaliRiepilogo[scheda - 1]);
        colonna->addLayout(totale);
        colonna->addStretch(1);
    }
    riga->addWidget(riepilogo);

    QList<data::QueryModel::Column> colonne{
        {QStringLiteral("Denominazione_2"), QStringLiteral("Progetto"), {}, false},
        // Numbers stand right-aligned, as amounts are read.
        {QStringLiteral("PrioGen"),
         QStringLiteral("Priorità gen."),
         {},
         false,
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("PrioSet"),
         QStringLiteral("Priorità set"),
         {},
         false,
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("PrioCat"),
         QStringLiteral("Priorità cat."),
         {},
         false,
         Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("CostoProgetto"), QStringLiteral("Importo"), migliaia, false,
         Qt::AlignRight | Qt::AlignVCenter}};
    // Only the year tab shows a work's reference year and its annual-list mark.
    if (scheda == SchedaAnno)
        colonne += {{QStringLiteral("Tolv_Anno"), QStringLiteral("anno riferimento"), {}, false},
                    {QStringLiteral("RealizazioneAnnoincorso"), QStringLiteral("Lista annuale"), {}, false}};
    // All tabs share this query, so the rows loaded for the current tab are what every grid shows.
    auto* griglia = new shared::QueryGrid(QPrnProgetti, colonne, pagina);
    griglia->setObjectName(QStringLiteral("DBGrid%1").arg(scheda + 1));
    griglia->horizontalHeader()->setStretchLastSection(false);
    griglia->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // A list that is only read: any of its rows is reached.
    connect(griglia, &shared::QueryGrid::rowPicked, this,
            [this](int row) { (void)QPrnProgetti.moveTo(row); });
    // A double click anywhere on the grid opens the card on the current row.
    connect(griglia, &shared::QueryGrid::doubleClickedAnywhere, this, [this] { mostrascheda(); });
    Griglie[scheda] = griglia;
    riga->addWidget(griglia, 1);
    return pagina;
}

// The list and summaries are loaded before the dialog is shown, then it is set over the primary
// screen's free area.
int TFrmListaOpere::showModal() {
    FormShow();
    // Over the whole screen, as a maximized window.
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        setGeometry(schermo->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return m_app.prompts().exec(*this);
}

// --- showing ---------------------------------------------------------------------------------------------

bool TFrmListaOpere::apri(data::Query& q) {
    // A failed open is shown to the user here, so callers only check the result.
    if (q.open())
        return true;
    m_app.prompts().error(q.lastError());
    return false;
}

// Resets the dialog to its opening state each time it is shown: the source tab, its condition, no
// row filter, the open year's connection.
void TFrmListaOpere::FormShow() {
    PnlHeader->setText(QStringLiteral("Lista dei progetti"));
    {
        // Blocking signals keeps the tab change from running PgcListaChange and loading the list a
        // second time.
        const QSignalBlocker fermo(PgcLista);
        PgcLista->setCurrentIndex(SchedaFonte);
    }
    const FiltroListaOpere f = filtroScheda(SchedaFonte, m_app.annoAperto().yearNumber());
    CondizioneFiltro = f.condizione;
    ParametriFiltro = f.params;
    // Closed before the connection changes, so the query does not stay open on another year's
    // connection.
    QPrnProgetti.close();
    QPrnProgetti.setConnection(m_app.annoAperto().connection());
    (void)QPrnProgetti.setFilter(QString());
    // The row filter was just cleared, so the button goes back to offering the annual list.
    TlbListaannuale->setText(QStringLiteral("Lista annuale"));
    (void)caricaLista(); // a failure is shown there and the list stays empty
    // The summaries are opened before RiempiCombo, which reads the zone rows from QZone.
    apriRiepiloghi();
    RiempiCombo();
    aggiornaTitolo();
    aggiornaConteggio();
}

// Reopens the six summary queries for the current body, and QAnno for the open year.
void TFrmListaOpere::apriRiepiloghi() {
    TFrmModuloDati& dm = *m_app.FrmModuloDati;
    // Every query is closed and given its parameters first, so none keeps another body's rows.
    for (data::Query* q : {&dm.QFonteFinanziamento, &dm.QSettoreIntervento, &dm.QTipoProgetto,
                           &dm.QLivelloProgetto, &dm.QZone, &dm.QAnno}) {
        q->close();
        q->setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
    }
    dm.QAnno.setParam(QStringLiteral("vTolv_Anno"), m_app.annoAperto().yearNumber());
    // The first query that fails to open is shown and stops the rest: those after it stay closed
    // and the labels keep their old text.
    for (data::Query* q : {&dm.QFonteFinanziamento, &dm.QSettoreIntervento, &dm.QTipoProgetto,
                           &dm.QLivelloProgetto, &dm.QZone, &dm.QAnno})
        if (!apri(*q))
            return;
    mostraSomme(SommeFonti, dm.QFonteFinanziamento);
    mostraSomme(SommeAnno, dm.QAnno);
    // The summaries count all the body's works, whatever is listed.
    const QString totale = migliaia(dm.QFonteFinanziamento.value(sumOf(QStringLiteral("CostoProgetto"))));
    // The same total is shown on the four grid tabs.
    for (QLabel* l : TotaliRiepilogo)
        l->setText(totale);
}

// Label i gets sum i: campiSpesa's fields in order, and CostoProgetto tenth.
void TFrmListaOpere::mostraSomme(std::array<QLabel*, 10>& etichette, const data::Query& somme) {
    const QStringList campi = campiSpesa() + QStringList{QStringLiteral("CostoProgetto")};
    for (int i = 0; i < 10; ++i)
        etichette[i]->setText(migliaia(somme.value(sumOf(campi[i]))));
}

// The body's name is cached together with the year it was read for, and re-read from the year's
// database each time the year is open.
void TFrmListaOpere::aggiornaTitolo() {
    const QString anno = m_app.annoAperto().year();
    // A change of year drops the cached name, so a year that cannot be read gives an empty name
    // rather than another year's.
    if (m_annoEnte != anno)
        m_ente.clear();
    if (m_app.annoAperto().isOpen()) {
        const auto riga = shared::readBodyRow(*m_app.annoAperto().connection(), m_app.IdEnte());
        // On a read error the cached name stays, and the error is shown.
        if (riga.ok()) {
            m_ente = shared::bodyDisplayNameDi(riga.valore().denominazione, riga.valore().nome);
            m_annoEnte = anno;
        } else {
            m_app.prompts().error(riga.errore());
        }
    }
    // The title also tells whether the annual row filter is on.
    setWindowTitle(titoloListaOpere(m_ente, anno, listaAnnuale()));
}

void TFrmListaOpere::aggiornaConteggio() {
    LblSelezionati->setText(QStringLiteral("Progetti selezionati n. ") +
                            QString::number(QPrnProgetti.rowCount()));
}

// Reloads the list with the current SQL condition; the body id is added on a copy, so
// ParametriFiltro itself never holds it.
bool TFrmListaOpere::caricaLista() {
    QVariantMap params = ParametriFiltro;
    params.insert(QStringLiteral("vId_Ente"), m_app.IdEnte());
    // A year another program holds leaves the list as it was.
    if (QPrnProgetti.reopen(sqlListaOpere(kColonne, CondizioneFiltro), params))
        return true;
    // On failure the error is shown and false returned.
    m_app.prompts().error(QPrnProgetti.lastError());
    return false;
}

// --- filters -----------------------------------------------------------------------------------------------

void TFrmListaOpere::RiempiCombo() {
    // Refills the combo with the current tab's choices; only the zone tab lists the zones read
    // into QZone.
    const int scheda = PgcLista->currentIndex();
    QStringList zone;
    if (scheda == SchedaZona) {
        const data::Query& q = m_app.FrmModuloDati->QZone;
        for (int r = 0; r < q.rowCount(); ++r)
            zone.append(q.valueAt(r, u"Zona").toString());
    }
    // Blocked so clearing and filling the combo does not run ComboBox1Change.
    const QSignalBlocker fermo(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(vociFiltro(scheda, zone, m_app.annoAperto().yearNumber()));
    // No entry is chosen, so the list keeps the tab's own condition until the user picks one.
    ComboBox1->setCurrentIndex(-1);
    LblFiltro->setText(etichettaFiltro(scheda));
    // The year tab has no annual-list button.
    TlbListaannuale->setVisible(scheda != SchedaAnno);
}

// Narrows the list to the chosen entry: the condition, parameters and heading come from
// filtroVoce; index -1 means nothing is chosen and does nothing.
void TFrmListaOpere::ComboBox1Change() {
    const int scheda = PgcLista->currentIndex();
    const int voce = ComboBox1->currentIndex();
    if (voce < 0)
        return;
    const int anno = m_app.annoAperto().yearNumber();
    const FiltroListaOpere f = filtroVoce(scheda, voce, ComboBox1->currentText(), anno);
    CondizioneFiltro = f.condizione;
    ParametriFiltro = f.params;
    PnlHeader->setText(f.intestazione);
    // On the year tab the entry's index is an offset from the open year: entry 2 reads the sums of
    // the year two after it.
    if (scheda == SchedaAnno) {
        data::Query& q = m_app.FrmModuloDati->QAnno;
        q.close();
        q.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
        q.setParam(QStringLiteral("vTolv_Anno"), anno + voce);
        // When QAnno fails to open, the error is shown and the year labels keep their old sums.
        if (apri(q))
            mostraSomme(SommeAnno, q);
    }
    (void)caricaLista(); // as above
    aggiornaConteggio();
}

// A tab change drops any combo choice: the tab's own condition is loaded and the combo refilled
// for the new tab.
void TFrmListaOpere::PgcListaChange() {
    const FiltroListaOpere f = filtroScheda(PgcLista->currentIndex(), m_app.annoAperto().yearNumber());
    CondizioneFiltro = f.condizione;
    ParametriFiltro = f.params;
    PnlHeader->setText(f.intestazione);
    (void)caricaLista(); // as above
    aggiornaConteggio();
    RiempiCombo();
}

// Toggles the annual row filter on the loaded list; the SQL condition is not touched.
void TFrmListaOpere::TlbListaannualeClick() {
    const bool annuale = !listaAnnuale();
    // When the filter cannot be set, the error is shown and the button, title and count stay as
    // they were.
    if (!QPrnProgetti.setFilter(annuale ? kFiltroAnnuale : QString())) {
        m_app.prompts().error(QPrnProgetti.lastError());
        return;
    }
    // The button then offers the other view.
    TlbListaannuale->setText(annuale ? QStringLiteral("Programma triennale")
                                     : QStringLiteral("Lista annuale"));
    aggiornaTitolo();
    aggiornaConteggio();
}

// --- the card and the prints -----------------------------------------------------------------------------

void TFrmListaOpere::mostrascheda() {
    // Opens the card on the list's current work; when the card does not accept the selection,
    // nothing happens.
    TFrmScheda& scheda = *m_app.FrmScheda;
    if (!scheda.verificaSelezione(QPrnProgetti))
        return;
    data::Query& progetti = m_app.FrmModuloDati->QrProgetti;
    // The card works on QrProgetti, so the same work has to be current there.
    const int id = QPrnProgetti.asInt(u"Id_Progetto");
    // The card shows the current work of the programme's list: it must be this one, not another.
    if (!progetti.isOpen() || !progetti.locate(u"Id_Progetto", id)) {
        // When the work is not in the loaded list, the workspace's list is reloaded and the search
        // tried once more; a second miss opens nothing.
        m_app.FrmArchivio->ProgettiChangeAllSettore();
        if (!progetti.isOpen() || !progetti.locate(u"Id_Progetto", id))
            return;
    }
    scheda.Mostra(TFrmScheda::Modalita::Consultazione);
}

// The print reads all columns with the list's SQL condition, and gets the row filter and the
// heading shown on the dialog.
void TFrmListaOpere::Listabreve1Click() {
    ListeProgetti(m_app.FrmArchivio->stampe())
        .stampaListaOpereBreve(sqlListaOpere(QStringLiteral("*"), CondizioneFiltro), ParametriFiltro,
                               QPrnProgetti.filter(), PnlHeader->text());
}

// The complete list also gets the text of the combo's current entry.
void TFrmListaOpere::Listacompleta1Click() {
    ListeProgetti(m_app.FrmArchivio->stampe())
        .stampaListaOpereCompleta(sqlListaOpere(QStringLiteral("*"), CondizioneFiltro), ParametriFiltro,
                                  QPrnProgetti.filter(), PnlHeader->text(), ComboBox1->currentText());
}

} // namespace tolvproject
