// The tab "Progetti" of the observatory editor: the card of the current row, its boxes, amounts and
// choosers.

#include "tolvschede/editor/schede.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/benialieni.h"
#include "shared/campoimporto.h"
#include "shared/codetables.h"
#include "shared/fieldbinder.h"
#include "shared/memoriga.h"
#include "shared/querygrid.h"
#include "shared/rifiuto.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/codici.h"
#include "tolvschede/editor/scelte.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tolvschede {

namespace {

const QString kSi = QStringLiteral("si");
const QString kNo = QStringLiteral("no");
// The fixed height shared by the source boxes, the amount boxes, the "Mutuo" label and its blank
// partner, so that the two grids built side by side in creaRigaFinanziamento stay level row by
// row.
constexpr int kAltezzaRiga = 22;

// The type boxes of this program, in their order on the card; 5, 6 and 9 are not offered.
const QList<std::pair<int, QString>>& tipiOpera() {
    // The first number is the code stored in TipoProgetto. gruppoScelta keys ChkTipo by these
    // codes, so 5, 6 and 9 still get boxes that creaRigaClassi hides. A row stored with one of
    // them ticks a hidden box and shows none ticked.
    static const QList<std::pair<int, QString>> tipi = {
        {1, QStringLiteral("Manutenz. ord")},  {2, QStringLiteral("Restauro")},
        {3, QStringLiteral("Recupero")},       {4, QStringLiteral("Ristrutturazione")},
        {5, QStringLiteral("Ampliamento")},    {6, QStringLiteral("Completamento")},
        {7, QStringLiteral("Opera nuova")},    {8, QStringLiteral("Demolizione")},
        {9, QStringLiteral("Manut. straod.")},
    };
    return tipi;
}
// Codes 1 to 5 are stored in LivelloProgetto. They are laid out two per row, so the five entries
// take three grid rows.
const QList<std::pair<int, QString>>& livelliProgetto() {
    static const QList<std::pair<int, QString>> livelli = {
        {1, QStringLiteral("Studio fattibilità")}, {2, QStringLiteral("Preliminare")},
        {3, QStringLiteral("Definitiva")},         {4, QStringLiteral("Esecutiva")},
        {5, QStringLiteral("Stima dei costi ")},
    };
    return livelli;
}
// Codes 1 to 3 are stored in Priorita and shown in a single column.
const QList<std::pair<int, QString>>& priorita() {
    static const QList<std::pair<int, QString>> p = {{1, QStringLiteral("1  massima priorità")},
                                                     {2, QStringLiteral("2  media priorità")},
                                                     {3, QStringLiteral("3  minima priorità")}};
    return p;
}

// Only the box itself is made here. Its CampoImporto, which reads and writes the amount, is
// attached by the caller.
QLineEdit* casellaImporto(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setFixedHeight(kAltezzaRiga);
    e->setMaximumWidth(130);
    return e;
}

// A group of boxes of which one is ticked, in `colonne` columns.
QGroupBox* gruppoScelta(QWidget* parent, const QString& titolo, const QList<std::pair<int, QString>>& voci,
                        int colonne, QMap<int, QCheckBox*>* caselle) {
    // The boxes are not exclusive by themselves: sceltaCliccata and impostaCaselleScelta are what
    // keep a single one ticked.
    auto* box = new QGroupBox(titolo, parent);
    auto* l = new QGridLayout(box);
    int n = 0;
    // Boxes fill row by row. With colonne 2 the nth entry goes to row n/2, column n%2, so the
    // fifth entry (n = 4) lands at row 2, column 0.
    for (const auto& [codice, testo] : voci) {
        auto* c = new QCheckBox(testo, box);
        // The map is keyed by the stored code, not by position, so callers find a box by the value
        // the row holds.
        caselle->insert(codice, c);
        l->addWidget(c, n / colonne, n % colonne);
        ++n;
    }
    // An empty stretching row below the last one keeps the boxes packed at the top when the group
    // is taller than its content.
    l->setRowStretch(l->rowCount(), 1);
    return box;
}

} // namespace

QWidget* TFrmSchede::creaSchedaProgetti() {
    auto* pagina = new QWidget(PgcSchede);
    // The grid on osservatorio() shows only the Denominazione column, under the heading "Progetti
    // n. 0".
    DBGridProgetti0 = new shared::QueryGrid(
        osservatorio(), {{QStringLiteral("Denominazione"), QStringLiteral("Progetti  n. 0"), {}, false}},
        pagina);
    DBGridProgetti0->setObjectName(QStringLiteral("DBGridProgetti0"));
    DBGridProgetti0->setMinimumWidth(200);
    DBGridProgetti0->setMaximumWidth(280);
    collegaGriglia(DBGridProgetti0);

    auto* scorrimento = new QScrollArea(pagina);
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    // The card must exist before creaSceltaProgetti, which hooks clicks on EdtResponsabile,
    // EdtZona and the other editors made inside it. The chooser lists are parented to the card, so
    // they scroll with it.
    QWidget* cartella = creaCartella();
    m_cartella = cartella;
    scorrimento->setWidget(cartella);
    creaSceltaProgetti(cartella);

    auto* riga = new QHBoxLayout(pagina);
    riga->addWidget(DBGridProgetti0);
    // Stretch 1 gives the scroll area all the spare width, while the grid stays between 200 and
    // 280 pixels.
    riga->addWidget(scorrimento, 1);
    return pagina;
}

QWidget* TFrmSchede::creaCartella() {
    auto* cartella = new QWidget;
    // The binder is created before any row of the card is built, because creaRigaInBasso binds its
    // editors through it.
    m_binder = new shared::FieldBinder(osservatorio(), m_app.prompts(), this);
    auto* colonna = new QVBoxLayout(cartella);

    auto* nome = new QGroupBox(QStringLiteral("DENOMINAZIONE DELL'OPERA"), cartella);
    MemoDenominazione = new shared::MemoRiga(nome);
    MemoDenominazione->setFixedHeight(48);
    m_binder->bind(MemoDenominazione, QStringLiteral("Denominazione"));
    (new QVBoxLayout(nome))->addWidget(MemoDenominazione);
    colonna->addWidget(nome);
    colonna->addWidget(creaRigaFinanziamento(cartella));
    colonna->addWidget(creaRigaClassi(cartella));
    colonna->addWidget(creaRigaInBasso(cartella));
    colonna->addStretch();
    return cartella;
}

QWidget* TFrmSchede::creaRigaFinanziamento(QWidget* parent) {
    auto* riga = new QWidget(parent);
    auto* l = new QHBoxLayout(riga);
    l->setContentsMargins(0, 0, 0, 0);
    auto* fonti = new QGroupBox(
        QStringLiteral("   FONTI  DI  FINANZIAMENTO     e  rispettivo  capitolo  di  bilancio"), riga);
    auto* importi = new QGroupBox(QStringLiteral("    FINANZIAMENTO       (in migliaia di euro)"), riga);
    auto* lf = new QGridLayout(fonti);
    auto* li = new QGridLayout(importi);
    // r is shared by both grids. Once the loan heading has been added, it runs one ahead of i.
    int r = 0;
    for (int i = 0; i < NumeroFonti; ++i) {
        // Before source 5 one extra row is spent: the "Mutuo" label on the left and a blank label
        // of the same height on the right. Source 5 therefore sits at row 6, and every later
        // source one row below its index.
        if (i == 5) {
            // The two loans sit under their heading, and the amounts keep level with them.
            auto* mutuo = new QLabel(QStringLiteral("Mutuo"), fonti);
            mutuo->setFixedHeight(kAltezzaRiga);
            lf->addWidget(mutuo, r, 0);
            auto* vuota = new QLabel(importi);
            vuota->setFixedHeight(kAltezzaRiga);
            li->addWidget(vuota, r++, 0);
        }
        ChkFonte[i] = new QCheckBox(fontiOsservatorio()[i].casella, fonti);
        ChkFonte[i]->setFixedHeight(kAltezzaRiga);
        lf->addWidget(ChkFonte[i], r, 0);
        // clicked is emitted only by user clicks, not by setChecked. The redraws in aggiornaFlag
        // therefore never re-enter fonteCliccata.
        connect(ChkFonte[i], &QCheckBox::clicked, this,
                [this, i](bool spuntata) { fonteCliccata(i, spuntata); });
        EdtImporto[i] = casellaImporto(importi);
        // eventFilter sees each mouse press on this box first, so an amount can be refused while
        // its source is unticked.
        EdtImporto[i]->installEventFilter(this);
        // The CampoImporto reads and writes the source's own amount field on osservatorio().
        m_importi[i] = new shared::CampoImporto(EdtImporto[i], osservatorio(), fontiOsservatorio()[i].importo,
                                                m_app.prompts(), this);
        m_importi[i]->setDidascalia(fontiOsservatorio()[i].casella);
        m_importi[i]->setModificaConDecimali(true);
        // An amount that would take the cost beyond a work's largest is refused in its box.
        m_importi[i]->setVerifica([this, i](platform::Money importo) {
            return verificaCosto(osservatorio().record(), i, importo);
        });
        // Leaving the box runs importoLasciato for this source, which brings the row in line with
        // the new amount.
        connect(m_importi[i], &shared::CampoImporto::lasciato, this, [this, i] { importoLasciato(i); });
        li->addWidget(EdtImporto[i], r++, 0);
    }
    // This amount is not typed: mostraSpesaAlieni writes it from the assets dialog's sum.
    EdtImporto[FonteAlieni]->setReadOnly(true); // the sum of the work's assets
    // A stretching row after the last one, in both grids at the same index, keeps sources and
    // amounts packed at the top and level.
    lf->setRowStretch(r, 1);
    li->setRowStretch(r, 1);
    // The sources, the amounts and the priority column share the width in the ratio 3:2:2.
    l->addWidget(fonti, 3);
    l->addWidget(importi, 2);

    auto* ordine =
        gruppoScelta(riga, QStringLiteral("      ORDINE        PRIORITA' "), priorita(), 1, &ChkPriorita);
    for (auto it = ChkPriorita.cbegin(); it != ChkPriorita.cend(); ++it)
        connect(it.value(), &QCheckBox::clicked, this, [this, codice = it.key()](bool spuntata) {
            sceltaCliccata(ChkPriorita, QStringLiteral("Priorita"), codice, spuntata);
        });
    auto* destra = new QVBoxLayout;
    destra->addWidget(ordine);
    destra->addStretch();
    l->addLayout(destra, 2);
    return riga;
}

QWidget* TFrmSchede::creaRigaClassi(QWidget* parent) {
    auto* riga = new QWidget(parent);
    auto* l = new QHBoxLayout(riga);
    l->setContentsMargins(0, 0, 0, 0);
    // Nine types in two columns fill rows 0 to 4, with type 9 alone in the last row.
    l->addWidget(gruppoScelta(riga, QStringLiteral("TIPO  DI  OPERA"), tipiOpera(), 2, &ChkTipo), 3);
    // Hiding keeps the boxes in the map, so impostaCaselleScelta can still tick them; their grid
    // cells are left empty.
    for (int nascosto : {5, 6, 9})
        ChkTipo[nascosto]->hide();
    // Hidden boxes are connected too, but they cannot be clicked while hidden.
    for (auto it = ChkTipo.cbegin(); it != ChkTipo.cend(); ++it)
        connect(it.value(), &QCheckBox::clicked, this, [this, codice = it.key()](bool spuntato) {
            sceltaCliccata(ChkTipo, QStringLiteral("TipoProgetto"), codice, spuntato);
        });
    l->addWidget(
        gruppoScelta(riga, QStringLiteral("LIVELLO  DI  PROGETTAZIONE"), livelliProgetto(), 2, &ChkLivello),
        2);
    for (auto it = ChkLivello.cbegin(); it != ChkLivello.cend(); ++it)
        connect(it.value(), &QCheckBox::clicked, this, [this, codice = it.key()](bool spuntato) {
            sceltaCliccata(ChkLivello, QStringLiteral("LivelloProgetto"), codice, spuntato);
        });
    return riga;
}

QWidget* TFrmSchede::creaRigaInBasso(QWidget* parent) {
    auto* riga = new QWidget(parent);
    auto* colonna = new QVBoxLayout(riga);
    colonna->setContentsMargins(0, 0, 0, 0);

    auto* prima = new QHBoxLayout;
    EdtResponsabile = m_binder->lineEdit(riga, QStringLiteral("Responsabile"));
    EdtAnnoRiferimento = m_binder->lineEdit(riga, QStringLiteral("Tolv_Anno"));
    // Not typed: annoScelto is what changes this field, from the year list.
    EdtAnnoRiferimento->setReadOnly(true); // chosen among the programme's three years
    EdtAnnoRiferimento->setMaximumWidth(60);
    ChkConformitaUrbanistica = new QCheckBox(QStringLiteral("Conformità urbanistica"), riga);
    ChkConformitaAmbientale = new QCheckBox(QStringLiteral("Conformità ambientale"), riga);
    ChkListaAnnuale = new QCheckBox(QStringLiteral("Lista annuale"), riga);
    prima->addWidget(new QLabel(QStringLiteral("Responsabile"), riga));
    prima->addWidget(EdtResponsabile, 2);
    prima->addWidget(new QLabel(QStringLiteral("Anno riferimento"), riga));
    prima->addWidget(EdtAnnoRiferimento);
    prima->addWidget(ChkConformitaUrbanistica);
    prima->addWidget(ChkConformitaAmbientale);
    prima->addWidget(ChkListaAnnuale);
    colonna->addLayout(prima);
    // These three boxes are not bound through m_binder. A click writes kSi or kNo directly, and
    // aggiornaFlag then redraws them from the row.
    const std::pair<QCheckBox*, QString> flag[] = {
        {ChkConformitaUrbanistica, QStringLiteral("ConformitaUrbanistica")},
        {ChkConformitaAmbientale, QStringLiteral("ConformitaAmbientale")},
        {ChkListaAnnuale, QStringLiteral("RealizazioneAnnoincorso")}};
    for (const auto& [casella, campo] : flag)
        connect(casella, &QCheckBox::clicked, this, [this, campo](bool spuntata) {
            // With no current row nothing is written, and aggiornaFlag clears the box the user
            // just ticked.
            if (rigaCorrente() && !osservatorio().setValue(campo, spuntata ? kSi : kNo))
                errore(osservatorio().lastError());
            aggiornaFlag();
        });

    auto* seconda = new QHBoxLayout;
    // Read-only, so the total is never typed into this box; the cost is recomputed through the
    // amounts' handlers.
    EdtCostoProgetto = m_binder->lineEdit(riga, QStringLiteral("CostoProgetto"));
    EdtCostoProgetto->setReadOnly(true);
    EdtCostoProgetto->setAlignment(Qt::AlignRight);
    EdtCostoProgetto->setMaximumWidth(140);
    EdtZona = m_binder->lineEdit(riga, QStringLiteral("Zona"));
    seconda->addWidget(new QLabel(QStringLiteral("COSTO COMPLESSIVO DELL'OPERA"), riga));
    seconda->addWidget(EdtCostoProgetto);
    seconda->addSpacing(20);
    seconda->addWidget(new QLabel(QStringLiteral("Zona"), riga));
    seconda->addWidget(EdtZona, 1);
    colonna->addLayout(seconda);

    auto* finalita = new QGroupBox(QStringLiteral("Finalità del progetto"), riga);
    auto* lf = new QFormLayout(finalita);
    // These show descriptions only. finalitaCliccata writes the Finalita code and
    // categoriaCliccata writes Cod_Categoria.
    EdtFinalita = m_binder->lineEdit(finalita, QStringLiteral("vFinalita"));
    EdtCategoria = m_binder->lineEdit(finalita, QStringLiteral("vCategoria"));
    for (QLineEdit* e : {EdtFinalita, EdtCategoria})
        e->setReadOnly(true); // chosen from their lists
    lf->addRow(QStringLiteral("Finalità "), EdtFinalita);
    lf->addRow(QStringLiteral("Categoria   "), EdtCategoria);
    colonna->addWidget(finalita);
    return riga;
}

void TFrmSchede::creaSceltaProgetti(QWidget* pagina) {
    LstResponsabili = listaQuery(pagina, m_dm->QrResponsabile, QStringLiteral("vResponsabile"));
    LstZone = listaQuery(pagina, m_dm->QrZone, QStringLiteral("Denominazione"));
    LstCategorie = listaQuery(pagina, m_dm->QrCategorie, QStringLiteral("Descrizione"));
    // The list starts with three empty entries. annoScelto reads the double-clicked entry's text
    // as a number, which gives 0 for an empty entry.
    LstAnni = listaScelta(pagina, {QString(), QString(), QString()});
    QStringList finalita;
    // Entries keep the order of finalita(). finalitaCliccata stores position + 1, so the first
    // text here is stored as 1.
    for (const shared::CodeText& f : tolvschede::finalita())
        finalita.append(QString::fromUtf8(f.text));
    LstFinalita = listaScelta(pagina, finalita);
    // The filter lets Return or Enter close the zone list, since only a double click closes it
    // otherwise.
    LstZone->installEventFilter(this);

    // The officials grid and the categories grid open on the row's own.
    alClic(EdtResponsabile, [this] {
        nascondiScelte();
        // The list is set to the row QrResponsabile stands on, which DBGridProgetti0CellClick
        // locates on the row's official.
        LstResponsabili->setCurrentIndex(LstResponsabili->model()->index(m_dm->QrResponsabile.recNo(), 0));
        mostraSotto(LstResponsabili, EdtResponsabile, 250);
    });
    alClic(EdtAnnoRiferimento, [this] {
        nascondiScelte();
        mostraSotto(LstAnni, EdtAnnoRiferimento, altezzaScelta(LstAnni, 60, 3), 90);
    });
    alClic(EdtZona, [this] {
        nascondiScelte();
        mostraSotto(LstZone, EdtZona, 120);
    });
    alClic(EdtFinalita, [this] {
        nascondiScelte();
        mostraSotto(LstFinalita, EdtFinalita, altezzaScelta(LstFinalita, 0, 7));
    });
    alClic(EdtCategoria, [this] {
        nascondiScelte();
        LstCategorie->setCurrentIndex(LstCategorie->model()->index(m_dm->QrCategorie.recNo(), 0));
        mostraSotto(LstCategorie, EdtCategoria, 200);
    });
    // In the officials, zones, finalità and categories lists, a single click stores the value and
    // a double click only closes the list.
    connect(LstResponsabili, &QListView::clicked, this,
            [this](const QModelIndex& i) { responsabileCliccato(i.row()); });
    connect(LstResponsabili, &QListView::doubleClicked, LstResponsabili, &QWidget::hide);
    // A year is applied only on double click, because annoScelto moves the cost between years.
    connect(LstAnni, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { annoScelto(i->text().toInt()); });
    connect(LstZone, &QListView::clicked, this, [this](const QModelIndex& i) { zonaCliccata(i.row()); });
    connect(LstZone, &QListView::doubleClicked, LstZone, &QWidget::hide);
    connect(LstFinalita, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { finalitaCliccata(LstFinalita->row(i)); });
    connect(LstFinalita, &QListWidget::itemDoubleClicked, LstFinalita, &QWidget::hide);
    connect(LstCategorie, &QListView::clicked, this,
            [this](const QModelIndex& i) { categoriaCliccata(i.row()); });
    connect(LstCategorie, &QListView::doubleClicked, LstCategorie, &QWidget::hide);

    // The panel stays hidden until fonteCliccata shows it under the project-financing box.
    PnlCapitalePrivato = new QFrame(pagina);
    PnlCapitalePrivato->setFrameShape(QFrame::Panel);
    PnlCapitalePrivato->setFrameShadow(QFrame::Raised);
    PnlCapitalePrivato->setAutoFillBackground(true);
    auto* lp = new QVBoxLayout(PnlCapitalePrivato);
    lp->addWidget(new QLabel(QStringLiteral("modalità di apporto di capitale privato"), PnlCapitalePrivato));
    LstCapitalePrivato = new QListWidget(PnlCapitalePrivato);
    // Each entry carries its code in Qt::UserRole, and modalitaScelta writes that code to
    // ModCapitalePrivato.
    for (const auto& [codice, testo] : shared::privateCapitalModes()) {
        auto* voce = new QListWidgetItem(testo, LstCapitalePrivato);
        voce->setData(Qt::UserRole, codice);
    }
    LstCapitalePrivato->setFixedHeight(altezzaScelta(LstCapitalePrivato, 0, 6));
    // The filter hides the whole panel when the list loses focus.
    LstCapitalePrivato->installEventFilter(this);
    EdtCapitalePrivato = new QLineEdit(PnlCapitalePrivato);
    EdtCapitalePrivato->setReadOnly(true);
    lp->addWidget(LstCapitalePrivato);
    lp->addWidget(EdtCapitalePrivato);
    PnlCapitalePrivato->hide();
    // A single click only previews the mode's text in EdtCapitalePrivato. Nothing is written until
    // a double click.
    connect(LstCapitalePrivato, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { modalitaCliccata(LstCapitalePrivato->row(i)); });
    connect(LstCapitalePrivato, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { modalitaScelta(LstCapitalePrivato->row(i)); });
}

void TFrmSchede::nascondiScelte() {
    // PnlTrimestre and the other pointers are tested, so the method also works when a chooser has
    // not been created.
    for (QWidget* w : std::initializer_list<QWidget*>{LstResponsabili, LstAnni, LstZone, LstFinalita,
                                                      LstCategorie, PnlCapitalePrivato, PnlTrimestre})
        if (w)
            w->hide();
}

bool TFrmSchede::eventFilter(QObject* watched, QEvent* event) {
    // A press on an amount box runs importoCliccato. When the source was unticked the press is
    // consumed, so the box never takes the focus.
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < NumeroFonti; ++i)
            if (watched == EdtImporto[i]) {
                // The tick is read before importoCliccato runs, so the decision follows what the
                // user saw when pressing.
                const bool scelta = ChkFonte[i]->isChecked();
                importoCliccato(i);
                return !scelta; // a source not chosen takes no amount
            }
    // When the list loses focus the panel is hidden, for example when the user clicks elsewhere on
    // the card.
    if (event->type() == QEvent::FocusOut && watched == LstCapitalePrivato)
        PnlCapitalePrivato->hide();
    if (event->type() == QEvent::KeyPress && watched == LstZone) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true consumes the key, so Return or Enter only closes the zone list and does
        // nothing else.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LstZone->hide();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- the card refresh ----------------------------------------------------------------------------------

void TFrmSchede::impostaCaselleScelta() {
    const bool riga = rigaCorrente();
    const auto spunta = [&](const QMap<int, QCheckBox*>& caselle, const QString& campo) {
        // With no current row the code is 0 and every box is cleared. A stored code with no box,
        // such as 0 or 12, also leaves all boxes unticked, while TipoProgetto 7 ticks only "Opera
        // nuova".
        const int codice = riga ? osservatorio().asInt(campo) : 0;
        for (auto it = caselle.cbegin(); it != caselle.cend(); ++it)
            it.value()->setChecked(riga && it.key() == codice);
    };
    spunta(ChkTipo, QStringLiteral("TipoProgetto"));
    spunta(ChkLivello, QStringLiteral("LivelloProgetto"));
    spunta(ChkPriorita, QStringLiteral("Priorita"));
}

void TFrmSchede::aggiornaFlag() {
    const bool riga = rigaCorrente();
    // A box is ticked only when the field holds exactly kSi. Null, empty or "SI" all show
    // unticked.
    const auto si = [&](const QString& campo) { return riga && osservatorio().asString(campo) == kSi; };
    for (int i = 0; i < NumeroFonti; ++i)
        ChkFonte[i]->setChecked(si(fontiOsservatorio()[i].flag));
    ChkConformitaUrbanistica->setChecked(si(QStringLiteral("ConformitaUrbanistica")));
    ChkConformitaAmbientale->setChecked(si(QStringLiteral("ConformitaAmbientale")));
    ChkListaAnnuale->setChecked(si(QStringLiteral("RealizazioneAnnoincorso")));
}

void TFrmSchede::DBGridProgetti0CellClick() {
    // The choice boxes are redrawn first, even with no current row, so a stale tick never survives
    // a move.
    impostaCaselleScelta();
    if (rigaCorrente()) {
        data::Query& q = osservatorio();
        // The lists show the row's category and official when they have them; nothing is written here.
        if (m_dm->QrCategorie.isOpen())
            (void)m_dm->QrCategorie.locate(u"Cod_Categoria", q.value(u"Cod_Categoria"), true);
        if (m_dm->QrResponsabile.isOpen())
            (void)m_dm->QrResponsabile.locate(u"Id_Responsabile", q.value(u"Id_Responsabile"));
        // Merely looking at a row gives it its default code, written with the next save: the program's,
        // not the clerk's.
        const data::Query::ProgramScope programma(q);
        // The code is set only when empty, as the text of recNo() + 1 (recNo 4 gives "5"). If
        // edit() fails, nothing is set and the error is shown.
        const bool ok = q.edit() && (!q.asString(u"CodAmministrazione").isEmpty() ||
                                     q.setValue(u"CodAmministrazione", QString::number(q.recNo() + 1)));
        if (!ok)
            errore(q.lastError());
    }
    // The flags and parameters are redrawn last, after the row has possibly entered edit.
    aggiornaFlag();
    ImpostaParametri();
}

// --- boxes ---------------------------------------------------------------------------------------------

void TFrmSchede::sceltaCliccata(const QMap<int, QCheckBox*>& caselle, const QString& campo, int codice,
                                bool spuntata) {
    if (!spuntata || !rigaCorrente())
        return; // clearing a box leaves the code stored
    // The clicked box stays ticked and all its siblings are cleared, giving one choice per field.
    for (auto it = caselle.cbegin(); it != caselle.cend(); ++it)
        it.value()->setChecked(it.key() == codice);
    // The field takes the numeric code, for example 2 for "Restauro" or "Media priorità".
    if (!osservatorio().setValue(campo, codice))
        errore(osservatorio().lastError());
}

void TFrmSchede::fonteCliccata(int fonte, bool spuntata) {
    data::Query& q = osservatorio();
    // With no current row, redrawing resets the box the user just clicked.
    if (!rigaCorrente()) {
        aggiornaFlag();
        return;
    }
    const FonteOsservatorio& f = fontiOsservatorio()[fonte];
    // conImporto is true only for an amount strictly above zero, so a null or zero amount never
    // triggers the question.
    const bool conImporto = q.asMoney(f.importo) > platform::Money();
    // The question is asked only when unticking project financing or assets with an amount. Other
    // sources just store kNo and keep their amount.
    if (!spuntata && conImporto && (fonte == FonteProjectFinancing || fonte == FonteAlieni)) {
        const QString domanda =
            fonte == FonteProjectFinancing
                ? QStringLiteral("Vuoi cancellare il finaziamento privato ?")
                : QStringLiteral("Vuoi cancellare il finaziamento dei beni da alienare ?");
        PnlCapitalePrivato->hide();
        // No: the box is ticked again, and nothing else changes.
        if (!m_app.prompts().question(QStringLiteral("Messaggio"), domanda)) {
            aggiornaFlag();
            return;
        }
        if (fonte == FonteAlieni) {
            // The assets go, and the row is written without them, together.
            IdProgettoCorrente = q.asInt(u"Id_Progetto");
            const shared::Esito fatto =
                EliminaBeniAlienare(*q.connection(), m_app.IdEnte(), IdProgettoCorrente);
            if (!fatto.ok()) {
                errore(fatto.errore());
                aggiornaFlag();
                return;
            }
            // The assets query is closed so that it holds none of the rows just deleted.
            if (m_dm->QrAlieni.isOpen())
                m_dm->QrAlieni.close();
        } else {
            EdtCapitalePrivato->clear();
        }
        // The row shows what the choice left: no amount, no mode, and the cost without it.
        const bool ok = q.setValue(f.importo, 0.0) &&
                        (fonte != FonteProjectFinancing || q.setValue(u"ModCapitalePrivato", QVariant())) &&
                        q.setValue(f.flag, kNo);
        if (const shared::Esito costo = ok ? CalcolaCostoProgetto(q) : shared::Esito::fallito(q.lastError());
            !costo.ok())
            errore(costo.errore());
        aggiornaFlag();
        return;
    }
    // In every other case the flag simply follows the box, as kSi or kNo.
    if (!q.setValue(f.flag, spuntata ? kSi : kNo))
        errore(q.lastError());
    // Ticking project financing with no amount opens the modes panel under the box. Its width is
    // at least 300 but never more than the page: a 220 hint on a 900 page gives 300, and a 400
    // hint on a 350 page gives 350.
    if (fonte == FonteProjectFinancing) {
        if (spuntata && !conImporto) {
            nascondiScelte();
            EdtCapitalePrivato->setText(q.asString(u"vModCapitaleprivato"));
            QWidget* pagina = PnlCapitalePrivato->parentWidget();
            PnlCapitalePrivato->adjustSize();
            mostraSotto(PnlCapitalePrivato, ChkFonte[fonte], PnlCapitalePrivato->sizeHint().height(),
                        qMin(pagina->width(), qMax(PnlCapitalePrivato->sizeHint().width(), 300)));
        } else {
            PnlCapitalePrivato->hide();
        }
    }
    aggiornaFlag();
}

void TFrmSchede::modalitaCliccata(int riga) {
    // item() is null for a row outside the list, in which case nothing changes.
    if (const QListWidgetItem* voce = LstCapitalePrivato->item(riga))
        EdtCapitalePrivato->setText(voce->text());
}

void TFrmSchede::modalitaScelta(int riga) {
    const QListWidgetItem* voce = LstCapitalePrivato->item(riga);
    // The code kept in Qt::UserRole is written, not the displayed text.
    if (voce && rigaCorrente() && !osservatorio().setValue(u"ModCapitalePrivato", voce->data(Qt::UserRole)))
        errore(osservatorio().lastError());
    PnlCapitalePrivato->hide();
    // Focus moves to the project-financing amount, so the amount is typed right after the mode.
    EdtImporto[FonteProjectFinancing]->setFocus();
}

// --- amounts -------------------------------------------------------------------------------------------

void TFrmSchede::importoCliccato(int fonte) {
    if (!rigaCorrente())
        return;
    data::Query& q = osservatorio();
    // An unticked source gets a null amount, not zero. Focus goes to its box and the user is asked
    // to choose the source first.
    if (!ChkFonte[fonte]->isChecked()) {
        // The field never gets the focus, so the cost is brought in line here, as leaving it would.
        if (!q.setValue(fontiOsservatorio()[fonte].importo, QVariant()))
            errore(q.lastError());
        else
            importoLasciato(fonte);
        ChkFonte[fonte]->setFocus();
        notifica(QStringLiteral("\n\r\n\rSeleziona prima la fonte di finanziamento"));
        return;
    }
    // A ticked assets source opens the dialog, because its amount is the sum of those assets.
    if (fonte == FonteAlieni)
        apriBeniAlieni();
}

void TFrmSchede::importoLasciato(int fonte) {
    if (!rigaCorrente())
        return;
    // The free function is named with its namespace, because inside a member function an
    // unqualified name would find this member first.
    if (const shared::Esito fatto = tolvschede::importoLasciato(osservatorio(), fonte); !fatto.ok())
        errore(fatto.errore());
}

void TFrmSchede::apriBeniAlieni() {
    data::Query& q = osservatorio();
    // The dialog names the work as typed.
    if (!shared::prendiDigitato(q, m_app.prompts()))
        return;
    // The callbacks capture id, so they act on this work even if the grid moves to another row
    // meanwhile.
    const int id = q.asInt(u"Id_Progetto");
    IdProgettoCorrente = id;
    shared::TFrmBeniAlieni& beni = *m_app.FrmBeniAlieni;
    beni.LblProgetto->setText(q.asString(u"Denominazione"));
    shared::TFrmBeniAlieni::Lavoro lavoro;
    lavoro.idProgetto = id;
    lavoro.annoAperto = annoAperto();
    // Every asset written takes the year of its work.
    lavoro.annoLavoro = [this, id]() -> std::optional<int> {
        data::Query& os = osservatorio();
        // When the work cannot be found or Tolv_Anno is null, no year is returned. Note that
        // locate moves the current row of osservatorio().
        if (!os.isOpen() || (os.asInt(u"Id_Progetto") != id && !os.locate(u"Id_Progetto", id)) ||
            os.isNull(u"Tolv_Anno"))
            return std::nullopt;
        return os.asInt(u"Tolv_Anno");
    };
    lavoro.scriviTotali = [this, id](data::Connection& db, platform::Money somma) {
        // The card's row, with what the clerk typed on it, must take the total as well.
        data::Query& os = osservatorio();
        // The cost check runs only when the work is in the selection; otherwise the totals are
        // written without it.
        if (os.isOpen() && (os.asInt(u"Id_Progetto") == id || os.locate(u"Id_Progetto", id)))
            if (shared::Esito costo = verificaCosto(os.record(), FonteAlieni, somma); !costo.ok())
                return costo;
        return scriviTotaliBeni(db, m_app.IdEnte(), id, somma);
    };
    lavoro.totaliScritti = [this, id](platform::Money somma) { mostraSpesaAlieni(id, somma); };
    lavoro.scriviOpera = [this] { return scriviOsservatorio(); };
    beni.Mostra(lavoro);
}

void TFrmSchede::mostraSpesaAlieni(int idProgetto, platform::Money somma) {
    data::Query& q = osservatorio();
    if (!q.isOpen() || (q.asInt(u"Id_Progetto") != idProgetto && !q.locate(u"Id_Progetto", idProgetto)))
        return; // not in the selection: nothing shows it
    // An unchanged sum writes nothing, so the row is not put into edit needlessly.
    if (q.asMoney(u"SpesaAlieni") == somma)
        return;
    // The amount, its flag and the cost that includes it, as the table now holds them for the row as
    // stored; the rest of what was typed on the row stays pending with them.
    const data::Query::ProgramScope programma(q); // the assets' sum, not typed
    // The sum is written first and importoLasciato then brings the flag and the cost in line. If
    // the write fails, the sync is skipped and the write's error is shown.
    shared::Esito fatto = q.setValue(u"SpesaAlieni", somma.toVariant())
                              ? tolvschede::importoLasciato(q, FonteAlieni)
                              : shared::Esito::fallito(q.lastError());
    if (!fatto.ok())
        errore(fatto.errore());
}

bool TFrmSchede::scriviOsservatorio() {
    // On failure the error is shown and false is returned, so the dialog can stop.
    if (data::writeRecord(osservatorio(), m_app.IdEnte()))
        return true;
    errore(osservatorio().lastError());
    return false;
}

// --- choosers ------------------------------------------------------------------------------------------

void TFrmSchede::responsabileCliccato(int riga) {
    data::Query& r = m_dm->QrResponsabile;
    // A row outside the query is ignored, as is any click when there is no current row or the
    // query is closed.
    if (!rigaCorrente() || !r.isOpen() || riga < 0 || riga >= r.rowCount())
        return;
    // The official is read from the row picked, never from the one the list was on.
    if (!r.moveTo(riga)) {
        errore(r.lastError());
        return;
    }
    data::Query& q = osservatorio();
    // Both the id and the name are written. If the id fails, the name is not attempted.
    if (!q.setValue(u"Id_Responsabile", r.value(u"Id_Responsabile")) ||
        !q.setValue(u"Responsabile", r.value(u"vResponsabile")))
        errore(q.lastError());
}

void TFrmSchede::annoScelto(int anno) {
    // spostaCosto receives the chosen year and the open year. The list then closes and focus moves
    // to "Lista annuale" whatever the outcome.
    if (rigaCorrente() && !spostaCosto(osservatorio(), anno, annoAperto()))
        errore(osservatorio().lastError());
    ChkListaAnnuale->setFocus();
    LstAnni->hide();
}

void TFrmSchede::zonaCliccata(int riga) {
    data::Query& z = m_dm->QrZone;
    // The zone is read with valueAt, without moving QrZone, and its name text is stored rather
    // than an id.
    if (rigaCorrente() && z.isOpen() && riga >= 0 && riga < z.rowCount() &&
        !osservatorio().setValue(u"Zona", z.valueAt(riga, u"Denominazione")))
        errore(osservatorio().lastError());
}

void TFrmSchede::finalitaCliccata(int riga) {
    // The position plus one is stored, so the third entry gives 3. Only negative rows are refused
    // here.
    if (rigaCorrente() && riga >= 0 && !osservatorio().setValue(u"Finalita", riga + 1))
        errore(osservatorio().lastError());
}

void TFrmSchede::categoriaCliccata(int riga) {
    data::Query& c = m_dm->QrCategorie;
    if (!rigaCorrente() || !c.isOpen() || riga < 0 || riga >= c.rowCount())
        return;
    // QrCategorie is moved to the picked row first, so that the code is read from that row.
    if (!c.moveTo(riga)) {
        errore(c.lastError());
        return;
    }
    // Only the code: the card shows the category's description from it.
    if (!osservatorio().setValue(u"Cod_Categoria", c.value(u"Cod_Categoria")))
        errore(osservatorio().lastError());
}

} // namespace tolvschede
