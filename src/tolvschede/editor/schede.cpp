#include "tolvschede/editor/schede.h"

#include "tolvschede/schede/note.h"
#include "tolvschede/schede/prnschede.h"
#include "tolvschede/schede/prnschedexml.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/campoimporto.h"
#include "shared/ente.h"
#include "shared/finestra.h"
#include "shared/messaggio.h"
#include "shared/querygrid.h"
#include "shared/responsabile.h"
#include "shared/rifiuto.h"
#include "shared/serverweb.h"
#include "shared/sessioneanno.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/editor/forniture.h"
#include "tolvschede/mainwindow/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvschede {

namespace {

// The information document of the program on the maker's web server.
const QString kDocumentoInformativo = QStringLiteral("/tolvbkp/vedav/infosimap.pdf");

QToolBar* barra(QWidget* parent, const QString& nome) {
    auto* b = new QToolBar(parent);
    b->setObjectName(nome);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMovable(false);
    return b;
}

// A button of a tool bar, its caption as written (blanks and dots are part of it).
QAction* pulsante(QToolBar* barra, const QIcon& icona, const QString& testo) {
    QAction* a = barra->addAction(icona, testo);
    a->setIconText(testo);
    return a;
}

// A tool button that drops its menu down.
QToolButton* pulsanteMenu(QToolBar* barra, const QString& testo, QMenu* menu) {
    auto* b = new QToolButton(barra);
    b->setText(testo);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(b);
    return b;
}

} // namespace

TFrmSchede::TFrmSchede(TolvSchedeApp& app) : m_app(app) {
    setObjectName(QStringLiteral("FrmSchede"));
    // Without border and title-bar buttons: the header's close button and "Chiudi" are the ways out.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    creaFinestra();
    creaBarre();
}

TFrmSchede::~TFrmSchede() {
    // A box destroyed with the focus says it was left: nothing here may answer it any more.
    for (QObject* figlio : findChildren<QObject*>())
        figlio->disconnect(this);
    // Nor may an amount box check or name what it holds through this window, half destroyed.
    qDeleteAll(findChildren<shared::CampoImporto*>());
    if (m_dm)
        osservatorio().disconnect(this);
}

data::Query& TFrmSchede::osservatorio() const {
    return m_dm->QrProgettiOsservatorio;
}

int TFrmSchede::annoAperto() const {
    return m_dm ? m_dm->AnnoArchivio.toInt() : 0;
}

bool TFrmSchede::rigaCorrente() const {
    return m_dm && osservatorio().isOpen() && osservatorio().recNo() >= 0;
}

void TFrmSchede::notifica(const QString& testo) {
    m_app.FrmMessaggio->showText(m_app.prompts(), testo);
}

void TFrmSchede::errore(const QString& testo) {
    m_app.prompts().error(testo);
}

// --- the window ----------------------------------------------------------------------------------------

void TFrmSchede::creaFinestra() {
    auto* centro = new QWidget(this);
    auto* colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);

    PnlIntestazione = new QFrame(centro);
    PnlIntestazione->setObjectName(QStringLiteral("PnlIntestazione"));
    static_cast<QFrame*>(PnlIntestazione)->setFrameShape(QFrame::Panel);
    auto* intestazione = new QHBoxLayout(PnlIntestazione);
    intestazione->setContentsMargins(4, 2, 4, 2);
    intestazione->addStretch();
    BtnChiudiIntestazione = new QToolButton(PnlIntestazione);
    BtnChiudiIntestazione->setIcon(m_app.FrmMain->ImageList2.value(2));
    BtnChiudiIntestazione->setToolTip(QStringLiteral("Chiudi"));
    BtnChiudiIntestazione->setAutoRaise(true);
    intestazione->addWidget(BtnChiudiIntestazione);
    connect(BtnChiudiIntestazione, &QToolButton::clicked, this, &TFrmSchede::TlbChiudiClick);
    colonna->addWidget(PnlIntestazione);

    PgcSchede = new QTabWidget(centro);
    PgcSchede->setObjectName(QStringLiteral("PgcSchede"));
    // The active tab on the info background, its caption in brown, 4 pixels below the tab's edge.
    PgcSchede->setStyleSheet(
        QStringLiteral("QTabBar::tab { padding: 4px 10px 3px 10px; }"
                       "QTabBar::tab:selected { background: %1; color: rgb(165, 42, 42); }")
            .arg(palette().color(QPalette::ToolTipBase).name()));
    colonna->addWidget(PgcSchede, 1);

    PgcMnu = new QStackedWidget(centro);
    PgcMnu->setObjectName(QStringLiteral("PgcMnu"));
    colonna->addWidget(PgcMnu);
    setCentralWidget(centro);
}

void TFrmSchede::creaBarre() {
    const QList<QIcon>& icone = m_app.FrmMain->ImageList2;

    TlbProgetti = barra(PgcMnu, QStringLiteral("TlbProgetti"));
    auto* selezioni = new QMenu(TlbProgetti);
    PMnListaAnnuale = selezioni->addAction(QStringLiteral("Lista annuale"));
    PMnAltriAnni = selezioni->addAction(QStringLiteral("Altri anni"));
    PMnProgettiTriennio = selezioni->addAction(QStringLiteral("Progetti triennio"));
    BtnSeleziona = pulsanteMenu(TlbProgetti, QStringLiteral("   Seleziona   "), selezioni);
    BtnSeleziona->setIcon(icone.value(13));
    TlbProgetti->addSeparator();
    TlbTrasferisci = pulsante(TlbProgetti, icone.value(14), QStringLiteral("Progetti  tolv  "));
    TlbProgetti->addSeparator();
    auto* tabelle = new QMenu(TlbProgetti);
    MnuDatiComunali = tabelle->addAction(QStringLiteral("   Dati comunali   "));
    MnuFunzionari = tabelle->addAction(QStringLiteral("   Funzionari responsabili"));
    BtnTabelle = pulsanteMenu(TlbProgetti, QStringLiteral("Tabelle"), tabelle);
    BtnTabelle->setIcon(icone.value(19));
    TlbProgetti->addSeparator();
    TlbNoteProgetti = pulsante(TlbProgetti, icone.value(12), QStringLiteral("   Note "));
    TlbProgetti->addSeparator();
    TlbSalvaProgetti = pulsante(TlbProgetti, icone.value(3), QStringLiteral("   Salva  "));
    TlbProgetti->addSeparator();
    TlbChiudiProgetti = pulsante(TlbProgetti, icone.value(2), QStringLiteral("   Chiudi  "));

    TlbRiepilogo = barra(PgcMnu, QStringLiteral("TlbRiepilogo"));
    TlbSalvaRiepilogo = pulsante(TlbRiepilogo, icone.value(3), QStringLiteral("   Salva  "));
    TlbRiepilogo->addSeparator();
    TlbMostraSchede = pulsante(TlbRiepilogo, icone.value(5), QStringLiteral("   Mostra   Schede      "));
    TlbRiepilogo->addSeparator();
    TlbXML = pulsante(TlbRiepilogo, icone.value(19), QStringLiteral("   Predispone   XML"));
    TlbRiepilogo->addSeparator();
    TlbChiudiRiepilogo = pulsante(TlbRiepilogo, icone.value(2), QStringLiteral("   Chiudi  "));

    TlbForniture = barra(PgcMnu, QStringLiteral("TlbForniture"));
    TlbNoteForniture = pulsante(TlbForniture, icone.value(12), QStringLiteral("Note"));
    TlbNuovoFornitura = pulsante(TlbForniture, icone.value(0), QStringLiteral("Nuovo"));
    TlbEliminaFornitura = pulsante(TlbForniture, icone.value(4), QStringLiteral("Elimina"));
    TlbSalvaForniture = pulsante(TlbForniture, icone.value(3), QStringLiteral("  Salva  "));
    TlbForniture->addSeparator();
    TlbChiudiForniture = pulsante(TlbForniture, icone.value(2), QStringLiteral("Chiudi"));
    TlbForniture->addSeparator();
    TlbInfo = pulsante(TlbForniture, icone.value(18), QStringLiteral("info ..."));

    // In the order of the pages.
    PgcMnu->addWidget(TlbProgetti);
    PgcMnu->addWidget(TlbRiepilogo);
    PgcMnu->addWidget(TlbForniture);

    connect(PMnListaAnnuale, &QAction::triggered, this, &TFrmSchede::PMnListaAnnualeClick);
    connect(PMnAltriAnni, &QAction::triggered, this, &TFrmSchede::PMnAltriAnniClick);
    connect(PMnProgettiTriennio, &QAction::triggered, this, &TFrmSchede::PMnProgettiTriennioClick);
    connect(TlbTrasferisci, &QAction::triggered, this, &TFrmSchede::TlbTrasferisciClick);
    connect(MnuDatiComunali, &QAction::triggered, this, &TFrmSchede::MnuDatiComunaliClick);
    connect(MnuFunzionari, &QAction::triggered, this, &TFrmSchede::MnuFunzionariClick);
    connect(TlbSalvaProgetti, &QAction::triggered, this, &TFrmSchede::TlbSalvaProgettiClick);
    connect(TlbSalvaRiepilogo, &QAction::triggered, this, &TFrmSchede::TlbSalvaRiepilogoClick);
    connect(TlbInfo, &QAction::triggered, this, &TFrmSchede::TlbInfoClick);
    // The notes, the forms and the XML file: windows of their own, not modal.
    for (QAction* note : {TlbNoteProgetti, TlbNoteForniture})
        connect(note, &QAction::triggered, this, [this] { m_app.FrmNote->Mostra(); });
    connect(TlbMostraSchede, &QAction::triggered, this, [this] { m_app.FrmPrnSchede->Mostra(); });
    connect(TlbXML, &QAction::triggered, this, [this] { m_app.FrmPrnSchedeXML->PredisponeXML(); });
    for (QAction* chiudi : {TlbChiudiProgetti, TlbChiudiRiepilogo, TlbChiudiForniture})
        connect(chiudi, &QAction::triggered, this, &TFrmSchede::TlbChiudiClick);
}

void TFrmSchede::collegaModuloDati(TDataModule1& dataModule) {
    m_dm = &dataModule;
    PgcSchede->addTab(creaSchedaProgetti(), QStringLiteral("Progetti"));
    PgcSchede->addTab(creaSchedaArticolazione(), QStringLiteral("  Articolazione finanziaria    "));
    PagForniture = new Forniture(m_dm->QrForniture, m_dm->QrResponsabile, m_app.prompts(), PgcSchede);
    PgcSchede->addTab(PagForniture, QStringLiteral("Forniture e servizi "));
    PgcSchede->addTab(creaSchedaRiepilogo(), QStringLiteral("   Riepilogo finanziario   "));
    impostaScheda(SchedaProgetti);
    connect(PgcSchede, &QTabWidget::currentChanged, this, [this](int indice) {
        if (!m_cambiando)
            CambiaScheda(indice);
    });

    connect(PagForniture, &Forniture::grigliaUsata, this, &TFrmSchede::DBGridProgetti0CellClick);
    connect(TlbNuovoFornitura, &QAction::triggered, PagForniture, &Forniture::TlbNuovoClick);
    connect(TlbEliminaFornitura, &QAction::triggered, PagForniture, &Forniture::TlbEliminaClick);
    connect(TlbSalvaForniture, &QAction::triggered, PagForniture, &Forniture::TlbOkClick);

    data::Query& q = osservatorio();
    connect(&q, &data::Query::reset, this, &TFrmSchede::segueRiga);
    connect(&q, &data::Query::currentChanged, this, &TFrmSchede::segueRiga);
    connect(&q, &data::Query::rowChanged, this, [this](int riga) {
        if (riga == osservatorio().recNo())
            aggiornaFlag();
    });
    // What is typed here reaches the table only with "Salva": a change of year asks about it first, and
    // a year that a restore replaced names it and lets it go before anything of it can be written into
    // the restored year.
    m_app.sessione().registra(this, {.nonSalvato = [this] { return nonSalvato(); },
                                     .abbandona =
                                         [this] {
                                             nascondiScelte();
                                             for (data::Query* q : elenchiModificabili())
                                                 q->close();
                                         },
                                     .domanda = [this] { return domandaPerAnno(); },
                                     .risposta = [this](shared::Risposta r) { return chiudiCon(r); }});
}

QList<data::Query*> TFrmSchede::elenchiModificabili() const {
    return {&osservatorio(), &m_dm->QrForniture, &m_dm->QrScheda1};
}

QList<shared::ValoreNonSalvato> TFrmSchede::nonSalvatoIn(const data::Query& elenco) const {
    // The code the card gives a row it shows is the program's (set as such), not something typed.
    if (&elenco == &m_dm->QrForniture)
        return shared::valoriNonSalvati(*this, {{&elenco, QStringLiteral("Descrizione")}});
    if (&elenco == &m_dm->QrScheda1)
        return shared::valoriNonSalvati(*this, {{&elenco, {}, QStringLiteral("Riepilogo finanziario")}});
    return shared::valoriNonSalvati(*this, {{.query = &elenco,
                                             .campoNome = QStringLiteral("Denominazione"),
                                             .didascalie = didascalieOsservatorio()}});
}

QList<shared::ValoreNonSalvato> TFrmSchede::nonSalvato() const {
    QList<shared::ValoreNonSalvato> valori;
    for (const data::Query* q : elenchiModificabili())
        valori += nonSalvatoIn(*q);
    return valori;
}

QList<data::Query*> TFrmSchede::elenchiDigitati() const {
    QList<data::Query*> digitati;
    for (data::Query* elenco : elenchiModificabili())
        if (!nonSalvatoIn(*elenco).isEmpty())
            digitati.append(elenco);
    return digitati;
}

shared::Risposta TFrmSchede::domandaPerAnno() {
    return domandaSu(elenchiDigitati());
}

shared::Risposta TFrmSchede::domandaSu(const QList<data::Query*>& digitati) {
    // The tabs whose lists hold what the clerk typed.
    const std::pair<data::Query*, int> elenchi[] = {{&osservatorio(), SchedaProgetti},
                                                    {&m_dm->QrForniture, SchedaForniture},
                                                    {&m_dm->QrScheda1, SchedaRiepilogo}};
    QStringList schede;
    for (const auto& [elenco, scheda] : elenchi)
        if (digitati.contains(elenco))
            schede.append(u'"' + PgcSchede->tabText(scheda).simplified() + u'"');
    if (schede.isEmpty())
        return shared::Risposta::No;
    const QString dove = schede.size() == 1 ? schede.first()
                                            : schede.mid(0, schede.size() - 1).join(QStringLiteral(", ")) +
                                                  QStringLiteral(" e ") + schede.last();
    return shared::chiediSalvataggio(m_app.prompts(), this, QStringLiteral("Attenzione !"),
                                     QStringLiteral("Vuoi salvare quanto modificato in %1 ?").arg(dove));
}

bool TFrmSchede::chiudiCon(shared::Risposta risposta) {
    if (risposta == shared::Risposta::Annulla)
        return false; // the editor, what was typed in it and the year stay
    // Refused or failed, the editor stays with what was typed, and the year.
    if (risposta == shared::Risposta::Si && !salvaElenchi(elenchiDigitati()))
        return false;
    // What was not saved goes with the year.
    nascondiScelte();
    for (data::Query* q : elenchiModificabili())
        if (q->isOpen())
            q->cancelUpdates();
    hide();
    return true;
}

bool TFrmSchede::salvaElenchi(const QList<data::Query*>& digitati) {
    for (data::Query* elenco : digitati) {
        const bool salvato = elenco == &osservatorio()      ? TlbSalvaProgettiClick()
                             : elenco == &m_dm->QrForniture ? PagForniture->TlbOkClick()
                                                            : m_dm->ApplyScheda1();
        if (!salvato)
            return false;
    }
    return true;
}

void TFrmSchede::segueRiga() {
    // Without a row there is nothing to complete: typing would make an observatory row of no work.
    const bool riga = rigaCorrente();
    m_cartella->setEnabled(riga);
    m_articolazione->setEnabled(riga);
    impostaCaselleScelta();
    aggiornaFlag();
    ImpostaParametri();
}

void TFrmSchede::collegaGriglia(shared::QueryGrid* griglia) {
    connect(griglia, &shared::QueryGrid::rowPicked, this, [this](int riga) {
        if (osservatorio().moveTo(riga) || osservatorio().recNo() == riga)
            DBGridProgetti0CellClick();
    });
    connect(griglia, &shared::QueryGrid::keyReleased, this, [this](int key) {
        if (shared::tastoDiSpostamento(key))
            DBGridProgetti0CellClick();
    });
}

// --- showing -------------------------------------------------------------------------------------------

void TFrmSchede::Mostra() {
    FormShow();
    shared::mostraATuttoSchermo(this);
    raise();
    activateWindow();
}

void TFrmSchede::FormShow() {
    const int y = annoAperto();
    for (int k = 0; k < 3; ++k) {
        LblRiepilogoAnno[k]->setText(QStringLiteral("impegni anno ") + QString::number(y + k));
        LblImpegno[k]->setText(QStringLiteral("importo anno ") + QString::number(y + k));
        LstAnni->item(k)->setText(QString::number(y + k));
        LstAnniTrimestre->item(k)->setText(QString::number(y + k));
    }
    // The rows again, with the statement and the year of the selection last chosen: what was not saved
    // goes.
    data::Query& q = osservatorio();
    q.close();
    q.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
    if (!q.open())
        errore(q.lastError());
    aggiornaTitoliGriglie();
    impostaScheda(SchedaProgetti);
    nascondiScelte();
    DBGridProgetti0CellClick();
}

void TFrmSchede::aggiornaTitoliGriglie() {
    const QString titolo = QStringLiteral("Progetti  n. ") +
                           QString::number(osservatorio().isOpen() ? osservatorio().rowCount() : 0);
    for (shared::QueryGrid* g : {DBGridProgetti0, DBGridProgetti1})
        g->queryModel()->setColumns({{QStringLiteral("Denominazione"), titolo, {}, false}});
}

// --- selections ----------------------------------------------------------------------------------------

bool TFrmSchede::ApplicaSelezione(Selezione selezione) {
    m_selezione = selezione;
    m_annoSelezione = annoAperto();
    data::Query& q = osservatorio();
    q.close();
    q.setSql(sqlSelezione(selezione));
    q.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
    q.setParam(QStringLiteral("vData_Anno"), m_annoSelezione);
    const bool aperta = q.open();
    if (!aperta)
        errore(q.lastError());
    aggiornaTitoliGriglie();
    DBGridProgetti0CellClick();
    return aperta;
}

bool TFrmSchede::PMnProgettiTriennioClick() {
    return puoRileggere() && ApplicaSelezione(Selezione::ProgettiTriennio);
}

bool TFrmSchede::PMnListaAnnualeClick() {
    return puoRileggere() && ApplicaSelezione(Selezione::ListaAnnuale);
}

bool TFrmSchede::PMnAltriAnniClick() {
    return puoRileggere() && ApplicaSelezione(Selezione::AltriAnni);
}

bool TFrmSchede::puoRileggere() {
    // The list of works is read again: what was typed on it is saved, given up or kept.
    const QList<data::Query*> lista{&osservatorio()};
    const shared::Risposta risposta =
        nonSalvatoIn(osservatorio()).isEmpty() ? shared::Risposta::No : domandaSu(lista);
    return risposta == shared::Risposta::No || (risposta == shared::Risposta::Si && salvaElenchi(lista));
}

// --- tabs ----------------------------------------------------------------------------------------------

void TFrmSchede::impostaScheda(int indice) {
    m_cambiando = true;
    PgcSchede->setCurrentIndex(indice);
    m_cambiando = false;
    m_scheda = indice;
    PgcMnu->setCurrentIndex(indice == SchedaForniture   ? BarraForniture
                            : indice == SchedaRiepilogo ? BarraRiepilogo
                                                        : BarraProgetti);
    TlbTrasferisci->setVisible(indice == SchedaProgetti);
}

void TFrmSchede::archivioVuoto() {
    impostaScheda(SchedaProgetti);
    m_app.prompts().showMessage(QStringLiteral("Archivio vuoto "));
}

void TFrmSchede::CambiaScheda(int indice) {
    nascondiScelte();
    // What was typed on the card is the row's before another tab shows it. A text a box refused keeps the
    // tab it is on, and is told there, the box with the focus (asked again once it shows).
    if (!osservatorio().updateRecord()) {
        impostaScheda(m_scheda);
        (void)shared::prendiDigitato(osservatorio(), m_app.prompts());
        return;
    }
    // Nothing to show but the projects tab, where the transfer fills the archive. (Checked once: the
    // message is given once.)
    if (!rigaCorrente() || osservatorio().asString(u"Denominazione").isEmpty()) {
        archivioVuoto();
        return;
    }
    // The list of works is read again below but for the articolazione.
    if (indice != SchedaArticolazione && !puoRileggere()) {
        impostaScheda(m_scheda);
        return;
    }
    impostaScheda(indice);
    switch (indice) {
    case SchedaArticolazione:
        return; // the selection in force stays
    case SchedaRiepilogo: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        (void)AggiornaRiepilogo(); // selects every row itself; a failure is shown there
        QApplication::restoreOverrideCursor();
        return;
    }
    default:
        (void)ApplicaSelezione(Selezione::ProgettiTriennio); // a failure is shown there
    }
}

// --- tool bars -----------------------------------------------------------------------------------------

bool TFrmSchede::TlbTrasferisciClick() {
    if (!m_app.FrmMain->ConfermaTrasferisciProgetti())
        return false;
    aggiornaTitoliGriglie();
    DBGridProgetti0CellClick();
    return true;
}

bool TFrmSchede::TlbSalvaProgettiClick() {
    data::Query& q = osservatorio();
    if (!q.isOpen())
        return false;
    // The current row takes the body code; every change of every row is written.
    if (!data::writeRecord(q, q.isEmpty() ? QString() : m_app.IdEnte())) {
        errore(q.lastError());
        return false;
    }
    DBGridProgetti0CellClick();
    return true;
}

void TFrmSchede::TlbChiudiClick() {
    nascondiScelte();
    hide();
    m_app.FrmMain->raise();
    m_app.FrmMain->activateWindow();
}

bool TFrmSchede::TlbInfoClick() {
    const shared::Risultato<QUrl> web = shared::leggiIndirizzoWeb(m_app.paths());
    if (!web.ok()) {
        errore(web.errore());
        return false;
    }
    // The desktop's viewer shows it; nothing is awaited.
    QDesktopServices::openUrl(shared::sulServerWeb(web.valore(), kDocumentoInformativo));
    return true;
}

void TFrmSchede::MnuDatiComunaliClick() {
    m_app.FrmEnte->showModal();
}

void TFrmSchede::MnuFunzionariClick() {
    m_app.FrmResponsabile->showModal();
    // The officials' form closes its list when it closes; the card and the goods and services choose
    // from it, so it is read again.
    data::Query& r = m_dm->QrResponsabile;
    if (!r.isOpen()) {
        r.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
        if (!r.open())
            errore(r.lastError());
    }
}

} // namespace tolvschede
