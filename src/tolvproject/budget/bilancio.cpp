#include "tolvproject/budget/bilancio.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/querymodel.h"
#include "platform/prompts.h"
#include "shared/campoimporto.h"
#include "shared/finestra.h"
#include "shared/formato.h"
#include "shared/querygrid.h"
#include "shared/rifiuto.h"
#include "shared/sessioneanno.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/budget/bilanciologica.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/card/schedalogica.h"
#include "tolvproject/priorities/priolista.h"
#include "tolvproject/workspace/archivio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace tolvproject {

namespace {

const QString kTitolo = QStringLiteral("Risorse finanziarie");
const QString kSelezione = QStringLiteral(" Select * FROM Progetti WHERE Progetti.\"Id_Ente\"=:vId_Ente");
const QString kAnnuale = QStringLiteral(" AND Progetti.\"RealizazioneAnnoincorso\"='si'");
const QString kOrdine = QStringLiteral(" ORDER BY Progetti.\"PrioGen\"");
const QString kImpegni[3] = {QStringLiteral("Impegno_Spesa_Anno1"), QStringLiteral("Impegno_Spesa_Anno2"),
                             QStringLiteral("Impegno_Spesa_Anno3")};
const QString kDifferenti =
    QStringLiteral("   L'importo degli impegni è differente dal costo complessivo del progetto   \r\n\r\n"
                   "   Se vuoi adeguare il costo del progetto alle somme impegnate  \r\n"
                   "   modifica gli importi delle fonti di finanziamento   ");

QString titoloAnno(int anno) {
    return QStringLiteral("importo anno ") + QString::number(anno);
}

QLineEdit* casellaImporto(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(160);
    return e;
}

} // namespace

TFrmBilancio::TFrmBilancio(TolvProjectApp& app) : m_app(app), m_parte(data::Query::newPart()) {
    setObjectName(QStringLiteral("FrmBilancio"));
    setWindowTitle(kTitolo);
    setWindowState(Qt::WindowMaximized);
    creaFinestra();
    creaMenu();
    impostaColonne();

    data::Query& p = progetti();
    connect(&p, &data::Query::reset, this, &TFrmBilancio::aggiornaAnno);
    connect(&p, &data::Query::currentChanged, this, &TFrmBilancio::aggiornaAnno);
    connect(&p, &data::Query::rowChanged, this, [this](int row) {
        if (row == progetti().recNo())
            aggiornaAnno();
    });
    // Leaving the panel for another control of this window checks the work (not a dialog taking the
    // focus, nor another window); how it was left decides what the click that left it does.
    for (QWidget* w : PnlRisorse->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* prima, QWidget* ora) {
        if (!m_salvando && prima && ora && ora->window() == this && PnlRisorse->isAncestorOf(prima) &&
            !PnlRisorse->isAncestorOf(ora))
            PnlRisorseExit();
    });
    app.sessione().registra(
        this, {.nonSalvato = [this] { return nonSalvato(); },
               .abbandona =
                   [this] {
                       progetti().cancelUpdates(m_parte);
                       hide();
                   },
               .domanda = [this] { return isVisible() ? domandaChiusura() : shared::Risposta::No; },
               .risposta = [this](shared::Risposta r) { return !isVisible() || chiudiCon(r); }});
}

TFrmBilancio::~TFrmBilancio() {
    // The boxes destroyed with the window hand the focus on: nothing here may answer that any more.
    disconnect(qApp, nullptr, this, nullptr);
    for (QWidget* w : PnlRisorse->findChildren<QWidget*>())
        w->removeEventFilter(this);
}

data::Query& TFrmBilancio::progetti() const {
    return m_app.FrmModuloDati->QrProgetti;
}

int TFrmBilancio::annoAperto() const {
    return m_app.FrmModuloDati->AnnoArchivio.toInt();
}

// --- the window ----------------------------------------------------------------------------------------

void TFrmBilancio::creaFinestra() {
    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    LblHeader = new QLabel(kTitolo, centro);
    LblHeader->setAlignment(Qt::AlignCenter);
    LblHeader->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    colonna->addWidget(LblHeader);

    DBGrid1 = new shared::QueryGrid(progetti(), {}, centro);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Every cell of a work whose commitments do not add up to its cost is red.
    DBGrid1->queryModel()->setRowBackground([](const data::RecordView& r) -> QVariant {
        return impegniDifferenti(r) ? QVariant(QColor(255, 0, 0)) : QVariant();
    });
    colonna->addWidget(DBGrid1, 1);
    connect(DBGrid1, &shared::QueryGrid::rowPicked, this, [this](int row) {
        (void)progetti().moveTo(row); // the list is cached: any of its rows is reached
        ImpostaParametri();
    });
    connect(DBGrid1, &shared::QueryGrid::doubleClickedAnywhere, this, &TFrmBilancio::DBGrid1DblClick);

    PnlRisorse = new QWidget(centro);
    PnlRisorse->setObjectName(QStringLiteral("PnlRisorse"));
    auto* riga = new QHBoxLayout(PnlRisorse);
    riga->setContentsMargins(0, 0, 0, 0);
    auto* risorse =
        new QGroupBox(QStringLiteral("RISORSE FINANZIARIE  (espresse in migliaia di euro )"), PnlRisorse);
    auto* griglia = new QGridLayout(risorse);
    for (int a = 0; a < 3; ++a) {
        LblImpegno[a] = new QLabel(risorse);
        EdtImpegno[a] = casellaImporto(risorse);
        LblImpegno[a]->setBuddy(EdtImpegno[a]);
        griglia->addWidget(LblImpegno[a], 0, a);
        griglia->addWidget(EdtImpegno[a], 1, a);
        m_impegni[a] =
            new shared::CampoImporto(EdtImpegno[a], progetti(), kImpegni[a], m_app.prompts(), this);
        m_impegni[a]->setParte(m_parte);
        connect(m_impegni[a], &shared::CampoImporto::lasciato, this, &TFrmBilancio::ImpostaParametri);
    }
    auto* lblTotale = new QLabel(QStringLiteral("   TOTALE    TRIENNIO"), risorse);
    EdtTotale = casellaImporto(risorse);
    EdtTotale->setReadOnly(true);
    lblTotale->setBuddy(EdtTotale);
    griglia->addWidget(lblTotale, 0, 3);
    griglia->addWidget(EdtTotale, 1, 3);
    riga->addWidget(risorse, 3);

    auto* progetto = new QGroupBox(QStringLiteral("PROGETTO"), PnlRisorse);
    auto* griglia2 = new QGridLayout(progetto);
    auto* lblCosto = new QLabel(QStringLiteral("Costo progetto "), progetto);
    EdtCosto = casellaImporto(progetto);
    EdtCosto->setReadOnly(true);
    lblCosto->setBuddy(EdtCosto);
    m_costo = new shared::CampoImporto(EdtCosto, progetti(), QStringLiteral("CostoProgetto"), m_app.prompts(),
                                       this);
    auto* lblAnno = new QLabel(QStringLiteral("Anno riferimento"), progetto);
    CmbAnno = new QComboBox(progetto);
    lblAnno->setBuddy(CmbAnno);
    griglia2->addWidget(lblCosto, 0, 0);
    griglia2->addWidget(EdtCosto, 1, 0);
    griglia2->addWidget(lblAnno, 0, 1);
    griglia2->addWidget(CmbAnno, 1, 1);
    riga->addWidget(progetto, 2);
    connect(CmbAnno, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            annoScelto(CmbAnno->itemData(i).toInt());
    });
    colonna->addWidget(PnlRisorse);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    BtnSalva = new QPushButton(QStringLiteral(" Salva  "), centro);
    BtnChiudi = new QPushButton(QStringLiteral("Chiudi"), centro);
    pulsanti->addWidget(BtnSalva);
    pulsanti->addWidget(BtnChiudi);
    colonna->addLayout(pulsanti);
    connect(BtnSalva, &QPushButton::clicked, this, &TFrmBilancio::BtnSalvaClick);
    connect(BtnChiudi, &QPushButton::clicked, this, &QWidget::close);
    setCentralWidget(centro);
}

void TFrmBilancio::creaMenu() {
    QMenu* risorse = menuBar()->addMenu(kTitolo);
    Risorseperanno1 = risorse->addAction(QStringLiteral("Distrinuisci risorse per anno"));
    MnuEsci = risorse->addAction(QStringLiteral("Esci"));
    connect(Risorseperanno1, &QAction::triggered, this, &TFrmBilancio::Risorseperanno1Click);
    connect(MnuEsci, &QAction::triggered, this, &QWidget::close);

    QMenu* seleziona = menuBar()->addMenu(QStringLiteral("Seleziona"));
    MnuTuttoIlProgramma = seleziona->addAction(QStringLiteral("Tutto il programma"));
    MnuListaAnnuale = seleziona->addAction(QStringLiteral("Lista annuale"));
    connect(MnuTuttoIlProgramma, &QAction::triggered, this, &TFrmBilancio::TuttoIlProgrammaClick);
    connect(MnuListaAnnuale, &QAction::triggered, this, &TFrmBilancio::ListaAnnualeOpen);

    // The prints are the workspace's own entries.
    QMenu* stampe = menuBar()->addMenu(QStringLiteral("Stampe"));
    QMenu* compilata = stampe->addMenu(kTitolo);
    MnuBilancioInteroprogramma = compilata->addAction(QStringLiteral("Intero programma"));
    MnuBilamncioListaannuale = compilata->addAction(QStringLiteral("Lista annuale"));
    QMenu* vuota = stampe->addMenu(QStringLiteral("Lista vuota"));
    MnuVuotaInteroprogramma = vuota->addAction(QStringLiteral("Intero programma"));
    MnuVuotaListaannuale = vuota->addAction(QStringLiteral("Lista annuale"));
    TFrmArchivio* ws = m_app.FrmArchivio.get();
    connect(MnuBilancioInteroprogramma, &QAction::triggered, ws,
            &TFrmArchivio::MnuBilancioInteroprogrammaClick);
    connect(MnuBilamncioListaannuale, &QAction::triggered, ws, &TFrmArchivio::MnuBilancioListaannualeClick);
    connect(MnuVuotaInteroprogramma, &QAction::triggered, ws, &TFrmArchivio::MnuInteroprogrammaClick);
    connect(MnuVuotaListaannuale, &QAction::triggered, ws, &TFrmArchivio::mnuListannualeClick);
}

void TFrmBilancio::Mostra() {
    FormShow();
    shared::mostraATuttoSchermo(this);
    raise();
    activateWindow();
}

bool TFrmBilancio::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        if (auto* w = qobject_cast<QWidget*>(watched))
            m_uscita = shared::uscita(*static_cast<QFocusEvent*>(event), *w);
    return QMainWindow::eventFilter(watched, event);
}

void TFrmBilancio::closeEvent(QCloseEvent* event) {
    // Created once: closing only hides it, once what was typed is saved, dropped or kept with the window.
    if (!chiudiCon(domandaChiusura())) {
        event->ignore();
        return;
    }
    event->accept();
}

shared::Risposta TFrmBilancio::domandaChiusura() {
    data::Query& p = progetti();
    // A commitment typed in a box not left yet counts too, and one its box refused (it waits there);
    // what the card's boxes hold is the card's to ask about.
    const bool rifiutato = !p.updateRecord(m_parte);
    if (!p.isOpen() || (!rifiutato && !p.updatesPending(m_parte)))
        return shared::Risposta::No;
    return shared::chiediSalvataggio(
        m_app.prompts(), this, QStringLiteral("Attenzione !"),
        QStringLiteral("Vuoi salvare gli impegni modificati in \"%1\" ?").arg(windowTitle()));
}

bool TFrmBilancio::chiudiCon(shared::Risposta risposta) {
    if (!rispondi(risposta))
        return false;
    hide();
    return true;
}

bool TFrmBilancio::rispondi(shared::Risposta risposta) {
    switch (risposta) {
    case shared::Risposta::Si:
        // Through the check of the commitments against the cost: refused, the window stays.
        return BtnSalvaClick();
    case shared::Risposta::No:
        if (progetti().updatesPending(m_parte)) {
            progetti().cancelUpdates(m_parte);
            ImpostaParametri();
        }
        shared::scartaDigitato(*this); // a text a box refused goes with the rest
        return true;
    case shared::Risposta::Annulla:
        break;
    }
    return false;
}

QList<shared::ValoreNonSalvato> TFrmBilancio::nonSalvato() const {
    if (!isVisible())
        return {};
    // The reference year is chosen in a list, not typed in a bound box.
    return shared::valoriNonSalvati(
        *this, {{.query = &progetti(),
                 .campoNome = QStringLiteral("Denominazione"),
                 .parte = m_parte,
                 .didascalie = {{QStringLiteral("Tolv_Anno"), QStringLiteral("Anno riferimento")}}}});
}

// --- showing and the list --------------------------------------------------------------------------------

void TFrmBilancio::impostaColonne() {
    const int y = annoAperto();
    QList<data::QueryModel::Column> colonne{
        {QStringLiteral("Denominazione"), QStringLiteral("Progetti"), {}, false}};
    auto importo = [](const QVariant& v) { return shared::formatMigliaia(v.toDouble()); };
    for (int a = 0; a < 3; ++a) {
        colonne.append({kImpegni[a], titoloAnno(y + a), importo, false, Qt::AlignRight | Qt::AlignVCenter});
        LblImpegno[a]->setText(titoloAnno(y + a));
    }
    colonne.append({QStringLiteral("CostoProgetto"), QStringLiteral("Costo progetto"), importo, false,
                    Qt::AlignRight | Qt::AlignVCenter});
    DBGrid1->queryModel()->setColumns(colonne);
    QHeaderView* h = DBGrid1->horizontalHeader();
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c) {
        h->setSectionResizeMode(c, QHeaderView::Fixed);
        h->resizeSection(c, 150);
    }
    CmbAnno->clear();
    for (int a = 0; a < 3; ++a)
        CmbAnno->addItem(QString::number(y + a), y + a);
}

void TFrmBilancio::FormShow() {
    impostaColonne();
    setWindowTitle(kTitolo);
    LblHeader->setText(kTitolo);
    EdtTotale->clear();
    TuttoIlProgrammaClick();
}

bool TFrmBilancio::carica(bool listaAnnuale) {
    data::Query& p = progetti();
    // A reload drops what was typed: the commitments typed here are saved or dropped as the clerk says,
    // and what the card typed on the list goes only if the clerk agrees.
    if (!rispondi(domandaChiusura()) || !m_app.FrmArchivio->puoRicaricare(data::Query::kListPart))
        return false;
    // A year another program holds leaves the grid as it was.
    if (!p.reopen(kSelezione + (listaAnnuale ? kAnnuale : QString()) + kOrdine,
                  {{QStringLiteral("vId_Ente"), m_app.IdEnte()}})) {
        m_app.prompts().error(p.lastError());
        return false;
    }
    ImpostaParametri();
    return true;
}

bool TFrmBilancio::TuttoIlProgrammaClick() {
    return carica(false);
}

bool TFrmBilancio::ListaAnnualeOpen() {
    return carica(true);
}

void TFrmBilancio::aggiornaAnno() {
    const data::Query& p = progetti();
    const QVariant anno = p.isOpen() && p.recNo() >= 0 ? p.value(u"Tolv_Anno") : QVariant();
    const int i = anno.isNull() ? -1 : CmbAnno->findData(anno.toInt());
    CmbAnno->setCurrentIndex(i);
    // A year outside the three of the programme is shown as it is, until another is chosen.
    CmbAnno->setPlaceholderText(i < 0 && !anno.isNull() ? QString::number(anno.toInt()) : QString());
}

// --- the check and the write ----------------------------------------------------------------------------

void TFrmBilancio::ImpostaParametri() {
    const data::Query& p = progetti();
    const ImpegniProgetto i = impegniDi(p.record());
    Totale = i.totale();
    Costo = i.costo;
    EdtTotale->setText(testoTotale(Totale));
}

bool TFrmBilancio::VerificaImpegnoSpesa() {
    return verifica(shared::Uscita::Tasto);
}

bool TFrmBilancio::verifica(shared::Uscita uscita) {
    data::Query& p = progetti();
    if (!p.isOpen() || p.isEmpty())
        return false;
    if (p.asInt(u"Id_Progetto") != IdProgettoVerifica && !p.locate(u"Id_Progetto", IdProgettoVerifica))
        return false;
    ImpostaParametri();
    // What was typed here is written together: every work it was typed for passes the check first (the
    // card may have moved the list away from one), the work in the panel before the others.
    int rifiutata = Totale != Costo ? p.recNo() : -1;
    if (rifiutata < 0)
        for (int r : p.changedRows(m_parte))
            if (impegniDifferenti(p.recordAt(r))) {
                rifiutata = r;
                break;
            }
    if (rifiutata >= 0) {
        if (rifiutata != p.recNo())
            (void)p.moveTo(rifiutata); // the cached list reaches any of its rows
        ImpostaParametri();
        const auto avvisa = [this] {
            m_app.prompts().message(platform::Prompts::Icon::Warning, QStringLiteral("Attenzione !"),
                                    kDifferenti);
        };
        // Nothing is written: the typed commitments stay, shown with their total, for the clerk to
        // correct in the panel. Without any, there is only the message.
        if (p.updatesPending(m_parte))
            shared::rifiutoAllUscita(EdtImpegno[0], uscita, avvisa);
        else
            avvisa();
        return false;
    }
    const bool scritto = ApplyProgetto();
    ImpostaParametri();
    return scritto;
}

bool TFrmBilancio::ApplyProgetto() {
    data::Query& p = progetti();
    if (!p.isOpen() || p.isEmpty())
        return false;
    if (!data::writeRecord(p, {}, m_parte)) {
        m_app.prompts().error(p.lastError());
        return false;
    }
    return true;
}

void TFrmBilancio::PnlRisorseExit() {
    const data::Query& p = progetti();
    if (!p.isOpen() || p.recNo() < 0)
        return;
    if (p.rowChange(p.recNo(), m_parte) == data::Query::RowChange::None &&
        !impegniDi(p.record()).qualcunoSopraZero())
        return;
    IdProgettoVerifica = p.asInt(u"Id_Progetto");
    (void)verifica(m_uscita); // a refusal is told there
}

bool TFrmBilancio::BtnSalvaClick() {
    {
        // The check follows here: leaving the panel does not check once more.
        const QScopedValueRollback salvando(m_salvando, true);
        DBGrid1->setFocus();
    }
    data::Query& p = progetti();
    // A commitment typed in a box not left yet counts too (not what the card's boxes hold).
    if (!shared::prendiDigitato(p, m_app.prompts(), m_parte))
        return false;
    if (!p.isOpen() || p.isEmpty())
        return false;
    IdProgettoVerifica = p.asInt(u"Id_Progetto");
    return verifica(shared::Uscita::Tasto);
}

bool TFrmBilancio::Risorseperanno1Click() {
    data::Query& p = progetti();
    if (!p.isOpen() || p.isEmpty())
        return false;
    // A commitment its box refuses stays there, and nothing is distributed.
    if (!shared::prendiDigitato(p, m_app.prompts(), m_parte))
        return false;
    // The list is read again once distributed: what the card typed on it goes only if the clerk agrees.
    if (!m_app.FrmArchivio->puoRicaricare(data::Query::kListPart))
        return false;
    const auto prio = prioritaAnnoAperto(m_app);
    if (!prio.ok()) {
        m_app.prompts().error(prio.errore());
        return false;
    }
    // What was typed here and not written yet (a reference year among it) goes first, in the same
    // transaction: the distribution reads the table. Refused, the transaction takes everything back and
    // the list still holds what was typed, to be saved or dropped as before.
    QString errore;
    {
        data::Transaction tx(prio->connection());
        if (!tx.ok()) {
            errore = tx.error();
        } else if (!p.writeUpdates(m_parte)) {
            errore = p.lastError();
        } else {
            const auto distribuite =
                distribuisciRisorse(prio->connection(), m_app.IdEnte(), idElenco(p), annoAperto());
            if (!distribuite.ok())
                errore = distribuite.errore();
            else if (!tx.commit())
                errore = tx.error();
        }
    }
    if (!errore.isEmpty()) {
        m_app.prompts().error(errore);
        ImpostaParametri();
        return false;
    }
    p.confirmUpdates();
    // The grid shows what the table now holds, from the first work; a year another program holds keeps
    // the grid as it was, and says so.
    const bool letta = p.reopen(p.sql());
    if (!letta)
        m_app.prompts().error(p.lastError());
    ImpostaParametri();
    return letta;
}

void TFrmBilancio::annoScelto(int anno) {
    data::Query& p = progetti();
    if (!p.isOpen() || p.recNo() < 0)
        return;
    const data::Query::PartScope parte(p, m_parte);
    if (!impostaAnnoRiferimento(p, anno, annoAperto()))
        m_app.prompts().error(p.lastError());
}

void TFrmBilancio::DBGrid1DblClick() {
    data::Query& p = progetti();
    if (!m_app.FrmScheda->verificaSelezione(p))
        return;
    m_app.FrmArchivio->IdProgettoCorrente = p.asInt(u"Id_Progetto");
    m_app.FrmScheda->Mostra(TFrmScheda::Modalita::Consultazione);
}

} // namespace tolvproject
