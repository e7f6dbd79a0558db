/*
 * Builds the supplies and services tab: a grid of descriptions on the left and, on the right,
 * fields bound to the current row of qrForniture. FieldBinder writes most fields, and the amount
 * goes through CampoImporto. Type, official and funding source are filled by pick lists that drop
 * down under a clicked field and write the chosen value into the row. The toolbar handlers require
 * a filled Descrizione before appending or saving, and they report failures through Prompts.
 */
#include "tolvschede/editor/forniture.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/campoimporto.h"
#include "shared/fieldbinder.h"
#include "shared/querygrid.h"
#include "shared/recordwrite.h"
#include "tolvschede/editor/scelte.h"
#include "tolvschede/editor/schedelogica.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QVBoxLayout>

namespace tolvschede {

namespace {

const QString kMessaggio = QStringLiteral("Messaggio");

} // namespace

Forniture::Forniture(data::Query& qrForniture, data::Query& qrResponsabile, platform::Prompts& prompts,
                     QWidget* parent)
    : QWidget(parent), m_forniture(qrForniture), m_responsabili(qrResponsabile), m_prompts(prompts),
      m_binder(new shared::FieldBinder(qrForniture, prompts, this)) {
    setObjectName(QStringLiteral("Forniture"));
    DBGridForniture = new shared::QueryGrid(
        qrForniture, {{QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), {}, false}}, this);
    DBGridForniture->setObjectName(QStringLiteral("DBGridForniture"));
    DBGridForniture->setMinimumWidth(220);
    DBGridForniture->setMaximumWidth(320);
    // The picked grid row becomes the query's current row first, so grigliaUsata is emitted with
    // qrForniture already on the chosen row.
    connect(DBGridForniture, &shared::QueryGrid::rowPicked, this, [this](int riga) {
        shared::spostaSuRiga(m_forniture, riga);
        Q_EMIT grigliaUsata();
    });
    // Only keys that move through the grid signal grigliaUsata; other keys do not.
    connect(DBGridForniture, &shared::QueryGrid::keyReleased, this, [this](int key) {
        if (shared::tastoDiSpostamento(key))
            Q_EMIT grigliaUsata();
    });

    EdtCodAmministrazione = m_binder->lineEdit(this, QStringLiteral("CodAmministrazione"));
    EdtTipologia = m_binder->lineEdit(this, QStringLiteral("Tipologia"));
    EdtCUI = m_binder->lineEdit(this, QStringLiteral("CUI"));
    EdtCPV = m_binder->lineEdit(this, QStringLiteral("CPV"));
    EdtDescrizione = m_binder->lineEdit(this, QStringLiteral("Descrizione"));
    // The official's name is shown read-only. It changes only through LstResponsabili, which
    // writes Id_Responsabile.
    EdtResponsabile = m_binder->lineEdit(this, QStringLiteral("vResponsabile"));
    EdtResponsabile->setReadOnly(true);
    // The amount is not bound by the binder; CampoImporto reads and writes Importo, with decimals
    // allowed.
    EdtImporto = new QLineEdit(this);
    EdtImporto->setAlignment(Qt::AlignRight);
    m_importo = new shared::CampoImporto(EdtImporto, qrForniture, QStringLiteral("Importo"), prompts, this);
    m_importo->setModificaConDecimali(true);
    m_importo->setMassimo(platform::Money::max()); // euro, not a work's thousands
    // Read-only for the same reason: LstFonti writes CodFonte and Fonte together.
    EdtFonte = m_binder->lineEdit(this, QStringLiteral("Fonte"));
    EdtFonte->setReadOnly(true);

    auto* titolo = new QLabel(QStringLiteral("forniture e servizi "), this);
    QFont grande = titolo->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    titolo->setFont(grande);
    auto* campi = new QFormLayout;
    campi->addRow(titolo);
    campi->addRow(QStringLiteral("Codice interno Amministrazione"), EdtCodAmministrazione);
    campi->addRow(QStringLiteral("Tipologia"), EdtTipologia);
    campi->addRow(QStringLiteral("Codice CUI"), EdtCUI);
    campi->addRow(QStringLiteral("Codice CPV "), EdtCPV);
    campi->addRow(QStringLiteral("Descrizione   "), EdtDescrizione);
    campi->addRow(QStringLiteral("Responsabile del procedimento"), EdtResponsabile);
    campi->addRow(QStringLiteral("Importo presunto "), EdtImporto);
    campi->addRow(QStringLiteral("Fonte finanziaria "), EdtFonte);
    auto* scheda = new QWidget(this);
    scheda->setMaximumWidth(900);
    auto* destra = new QVBoxLayout(scheda);
    destra->setContentsMargins(0, 0, 0, 0);
    destra->addLayout(campi);
    destra->addStretch();
    auto* riga = new QHBoxLayout(this);
    riga->addWidget(DBGridForniture);
    riga->addWidget(scheda, 1);

    // Type offers two fixed texts, and officials come from vResponsabile of qrResponsabile.
    // Sources follow fontiForniture in its order, so a row of LstFonti is also an index into
    // fontiForniture.
    LstTipologia = listaScelta(this, {QStringLiteral("Servizi"), QStringLiteral("Forniture")});
    LstResponsabili = listaQuery(this, qrResponsabile, QStringLiteral("vResponsabile"));
    QStringList fonti;
    for (const FonteFornitura& f : fontiForniture())
        fonti.append(f.testo);
    LstFonti = listaScelta(this, fonti);

    // Each field's click first hides every list, so at most one list is shown, under the clicked
    // field.
    alClic(EdtTipologia, [this] {
        nascondiScelte();
        mostraSotto(LstTipologia, EdtTipologia, altezzaScelta(LstTipologia, 35, 2));
    });
    alClic(EdtResponsabile, [this] {
        nascondiScelte();
        // When the officials' query is open, the list's current row is set from that query's
        // position before the list is shown.
        if (m_responsabili.isOpen())
            LstResponsabili->setCurrentIndex(LstResponsabili->model()->index(m_responsabili.recNo(), 0));
        mostraSotto(LstResponsabili, EdtResponsabile, 70);
    });
    alClic(EdtFonte, [this] {
        nascondiScelte();
        mostraSotto(LstFonti, EdtFonte, altezzaScelta(LstFonti, 80, int(fontiForniture().size())));
    });
    connect(LstTipologia, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { tipologiaCliccata(LstTipologia->row(i)); });
    // A single click has already written the value. The double click only closes the list and, for
    // the type, moves on to the CUI field.
    connect(LstTipologia, &QListWidget::itemDoubleClicked, this, [this] {
        LstTipologia->hide();
        EdtCUI->setFocus();
    });
    connect(LstResponsabili, &QListView::clicked, this,
            [this](const QModelIndex& i) { responsabileCliccato(i.row()); });
    connect(LstResponsabili, &QListView::doubleClicked, LstResponsabili, &QWidget::hide);
    connect(LstFonti, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { fonteCliccata(LstFonti->row(i)); });
    connect(LstFonti, &QListWidget::itemDoubleClicked, LstFonti, &QWidget::hide);
    // A list reopened on other rows has nothing to choose from until its field is clicked again.
    connect(&qrForniture, &data::Query::reset, this, &Forniture::nascondiScelte);
}

Forniture::~Forniture() = default;

bool Forniture::descrizioneCompilata() const {
    // Only Descrizione is checked. A row with an empty description counts as not filled, whatever
    // the other fields hold.
    return !EdtDescrizione->text().isEmpty();
}

void Forniture::messaggio(const QString& testo) {
    m_prompts.message(platform::Prompts::Icon::Information, kMessaggio, testo);
}

void Forniture::nascondiScelte() {
    for (QWidget* w : {static_cast<QWidget*>(LstTipologia), static_cast<QWidget*>(LstResponsabili),
                       static_cast<QWidget*>(LstFonti)})
        w->hide();
}

bool Forniture::ApplyForniture() {
    // A closed query gives false without any message.
    if (!m_forniture.isOpen())
        return false;
    return shared::saveRecord(m_forniture, m_prompts);
}

bool Forniture::TlbNuovoClick() {
    // A new row is appended only while the current row has a description; on success the focus
    // goes to the first field.
    if (!descrizioneCompilata()) {
        messaggio(QStringLiteral("Prima di inserire una nuova fornitura\n\rdevi compilare i campi vuoti"));
        return false;
    }
    if (!shared::appendRecord(m_forniture, m_prompts))
        return false;
    EdtCodAmministrazione->setFocus();
    return true;
}

bool Forniture::TlbEliminaClick() {
    return shared::deleteRecord(m_forniture, m_prompts,
                                QStringLiteral("Vuoi eliminare il record selezionato ?"));
}

bool Forniture::TlbOkClick() {
    if (!descrizioneCompilata()) {
        messaggio(QStringLiteral("Prima di salvare\n\rdevi compilare i campi vuoti"));
        return false;
    }
    return ApplyForniture();
}

void Forniture::tipologiaCliccata(int riga) {
    const QListWidgetItem* voce = LstTipologia->item(riga);
    // The row stores the item's own text, "Servizi" or "Forniture". A row with no item writes
    // nothing.
    if (voce && !m_forniture.setValue(u"Tipologia", voce->text()))
        m_prompts.error(m_forniture.lastError());
}

void Forniture::responsabileCliccato(int riga) {
    // This moves the cursor of qrResponsabile to the clicked row, then copies that row's
    // Id_Responsabile. A closed query, or a row it cannot move to, writes nothing.
    if (!m_responsabili.isOpen() || !m_responsabili.moveTo(riga))
        return;
    if (!m_forniture.setValue(u"Id_Responsabile", m_responsabili.value(u"Id_Responsabile")))
        m_prompts.error(m_forniture.lastError());
}

void Forniture::fonteCliccata(int riga) {
    // A row outside fontiForniture, such as -1, gives kFonteNonScelta and an empty text instead of
    // indexing out of range.
    const QString codice =
        riga >= 0 && riga < fontiForniture().size() ? fontiForniture()[riga].codice : kFonteNonScelta;
    const QString testo =
        riga >= 0 && riga < fontiForniture().size() ? fontiForniture()[riga].testo : QString();
    // CodFonte is written before Fonte, and if CodFonte fails, Fonte is not written at all. The
    // error shown is the query's last one.
    if (!m_forniture.setValue(u"CodFonte", codice) || !m_forniture.setValue(u"Fonte", testo))
        m_prompts.error(m_forniture.lastError());
}

} // namespace tolvschede
