// The project card's operations on the works: save, new, delete, close, and the writes behind the
// assets dialog and the change of priority.

#include "tolvproject/card/scheda.h"

#include "data/connection.h"
#include "data/query.h"
#include "platform/prompts.h"
#include "shared/benialieni.h"
#include "shared/didascalia.h"
#include "shared/querygrid.h"
#include "shared/rifiuto.h"
#include "shared/sessioneanno.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/priorities/priogen.h"
#include "tolvproject/priorities/priolista.h"
#include "tolvproject/workspace/archivio.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>

namespace tolvproject {

namespace {

const QString kSqlCategoria =
    QStringLiteral(" Select * FROM Progetti WHERE Progetti.\"Id_SubSettore\"=:vIdSettore AND "
                   "Progetti.\"Id_Ente\"=:vId_Ente");

} // namespace

bool TFrmScheda::verificaSelezione(const data::Query& lista) {
    if (lista.isOpen() && !lista.isEmpty())
        return true;
    notifica(QStringLiteral("\n\r\n\rNon è stato selezionato alcun progetto"));
    return false;
}

// --- writes ---------------------------------------------------------------------------------------------

bool TFrmScheda::scrivi(bool allineaElenco) {
    data::Query& p = progetti();
    const auto prio = prioritaAnnoAperto(m_app);
    EsitoScrittura esito;
    if (!prio.ok())
        esito.errore = prio.errore();
    else if (allineaElenco)
        esito = scriviProgettiAllineati(p, prio.valore(), data::Query::kListPart);
    else
        esito = scriviProgetti(p, prio.valore(), data::Query::kListPart);
    if (!esito.ok) {
        m_app.prompts().message(
            platform::Prompts::Icon::Critical, QStringLiteral("Messaggio"),
            QStringLiteral("Salvataggio non riuscito: i dati inseriti non sono stati registrati.\n\n") +
                esito.errore);
        return false; // the list holds what was typed, the card's and any other window's
    }
    if (!esito.nuovi.isEmpty()) {
        m_nuovi += esito.nuovi;
        prioritaCambiate(m_app);
    }
    // The list shows the flags as they now stand, unless a reload would drop what another window typed.
    if (esito.allineati > 0 && !p.updatesPending() && !p.refresh())
        errore(p.lastError());
    if (p.isOpen() && p.recNo() >= 0)
        m_app.FrmArchivio->IdProgettoCorrente = p.asInt(u"Id_Progetto");
    return true;
}

bool TFrmScheda::CalcolaCostoProgetto() {
    const shared::Esito fatto = tolvproject::CalcolaCostoProgetto(progetti());
    if (!fatto.ok())
        errore(fatto.errore());
    return fatto.ok();
}

bool TFrmScheda::ApplyProgetto() {
    return applica(false);
}

bool TFrmScheda::applica(bool allineaElenco) {
    data::Query& p = progetti();
    if (!p.isOpen() || p.recNo() < 0)
        return true;
    if (!shared::prendiDigitato(p, m_app.prompts(), data::Query::kListPart))
        return false;
    bool categoria = p.edit();
    if (categoria) {
        const data::Query::ProgramScope programma(p);
        categoria = p.setValue(u"Categoria", p.value(u"Cod_Categoria"));
    }
    if (!categoria) {
        errore(p.lastError());
        return false;
    }
    m_app.FrmArchivio->IdProgettoCorrente = p.asInt(u"Id_Progetto");
    return CalcolaCostoProgetto() && scrivi(allineaElenco);
}

bool TFrmScheda::nuovoInPosto() {
    data::Query& p = progetti();
    const TFrmArchivio& ws = *m_app.FrmArchivio;
    const data::Query::ProgramScope programma(p); // the new row's defaults
    if (!p.append() || !p.setValue(u"Id_Settore", ws.IdSettoreCorrente) ||
        !p.setValue(u"Id_SubSettore", ws.IdSubSettoreCorrente) || !p.setValue(u"Id_Ente", m_app.IdEnte()) ||
        !p.setValue(u"Cod_Categoria", ws.CodCategoriaCorrente) || !tolvproject::RefreshDBCheckBox(p)) {
        errore(p.lastError());
        return false;
    }
    // The places shown now; the write counts them again.
    const auto prio = prioritaAnnoAperto(m_app);
    const shared::Esito esito =
        prio.ok() ? mostraPrioritaNuovo(p, prio.valore()) : static_cast<const shared::Esito&>(prio);
    if (!esito.ok()) {
        errore(esito.errore());
        return false;
    }
    return true;
}

bool TFrmScheda::ApriDataBase() {
    data::Query& p = progetti();
    p.close();
    p.setSql(kSqlCategoria);
    p.setParam(QStringLiteral("vIdSettore"), IdSubSettoreScheda);
    p.setParam(QStringLiteral("vId_Ente"), m_app.IdEnte());
    if (p.open())
        return true;
    errore(p.lastError());
    return false;
}

// --- the tool bar -----------------------------------------------------------------------------------------

bool TFrmScheda::MnuSalvaProgettoClick() {
    return salva(false);
}

bool TFrmScheda::salva(bool allineaElenco) {
    // The amount box being left has its amount taken first, and so has every box not left yet.
    EdtCostoProgetto->setFocus();
    data::Query& p = progetti();
    if (!shared::prendiDigitato(p, m_app.prompts(), data::Query::kListPart))
        return false;
    if (!p.isOpen() || p.recNo() < 0)
        return false;
    if (!CalcolaCostoProgetto())
        return false;
    const int incompleto = primoIncompleto(p, data::Query::kListPart);
    if (incompleto >= 0) {
        // Shows the work to complete; the save is refused whether or not the list gets there.
        if (incompleto != p.recNo())
            (void)p.moveTo(incompleto);
        notifica(QStringLiteral("\n\r\n\rProgetto non completo\n\rCi sono altri campi da compilare"));
        return false;
    }
    if (!applica(allineaElenco))
        return false;
    DBGrid1->setEnabled(true);
    NuovoInCorso = false;
    m_nuovi.clear();
    return true;
}

bool TFrmScheda::MnuNuovoprogettoClick() {
    if (NuovoInCorso) {
        m_app.prompts().showMessage(QStringLiteral("Stai già inserendo un nuovo progetto"));
        return false;
    }
    if (!progetti().isOpen() || !nuovoInPosto())
        return false;
    SetCheckTipoProgetto();
    SetCheckLivelloProgetto();
    MemoDenominazione->setFocus();
    NuovoInCorso = true;
    DBGrid1->setEnabled(false);
    // Written at once, still without a name; a failed write leaves it to the next save.
    return ApplyProgetto();
}

bool TFrmScheda::MnuEliminaprogettoClick() {
    data::Query& p = progetti();
    if (!p.isOpen())
        return false;
    IdSubSettoreScheda = p.recNo() >= 0 ? p.asInt(u"Id_SubSettore") : IdSubSettoreScheda;
    MemoDenominazione->setFocus();
    if (!shared::prendiDigitato(p, m_app.prompts(), data::Query::kListPart))
        return false;
    if (p.recNo() >= 0 && progettoCompleto(p.record()) && p.updatesPending(data::Query::kListPart) &&
        !scrivi())
        return false;

    int memorizzati = 0;
    for (int r = 0; r < p.rowCount(); ++r)
        if (p.rowChange(r) != data::Query::RowChange::Inserted)
            ++memorizzati;
    if (memorizzati == 0) {
        notifica(QStringLiteral("\n\r\n\rNon ci sono progetti da eliminere"));
        return false;
    }
    if (!domanda(QStringLiteral("\n\r\n\rVuoi eliminare il progetto selezionato ?")))
        return false;
    // The list is read again after the deletion: what another window typed on it goes only if the clerk
    // agrees (the card's own was written above).
    if (p.rowChange(p.recNo()) != data::Query::RowChange::Inserted && !m_app.FrmArchivio->puoRicaricare())
        return false;
    if (p.rowChange(p.recNo()) == data::Query::RowChange::Inserted) {
        // Not in the table yet: there is only the row of the list to drop.
        if (!p.deleteRow())
            errore(p.lastError());
        return true;
    }
    const int id = p.asInt(u"Id_Progetto");
    m_app.FrmArchivio->IdProgettoCorrente = id;
    // Out of the three orders, the row and its assets to be sold: one transaction.
    if (!eliminaProgetto(m_app, id))
        return false;
    m_nuovi.removeAll(id);
    if (!ApriDataBase())
        return false;
    if (p.isEmpty()) {
        (void)nuovoInPosto(); // a failure is shown there
        NuovoInCorso = true;
    } else {
        DBGrid1->setEnabled(true);
        NuovoInCorso = false;
    }
    SetCheckTipoProgetto();
    SetCheckLivelloProgetto();
    return true;
}

bool TFrmScheda::MnuChiudiClick() {
    return chiudi(false);
}

shared::Risposta TFrmScheda::domandaPerAnno() {
    return isVisible() ? domandaChiusura(true) : shared::Risposta::No;
}

bool TFrmScheda::chiudiCon(shared::Risposta risposta) {
    if (risposta == shared::Risposta::Annulla)
        return false; // the card, what was typed in it and the year stay
    if (risposta == shared::Risposta::Si) {
        // Every listed work's flags follow its amounts, written with the save; an incomplete work or a
        // failed write keeps the card open on what was typed, and nothing is written.
        if (!salva(true))
            return false;
    } else {
        shared::scartaDigitato(*this); // a text a box refused goes with the rest
        if (daSalvare())
            scarta();
    }
    m_app.FrmModuloDati->QrZone.close();
    for (QWidget* w : {static_cast<QWidget*>(LstZone), static_cast<QWidget*>(LstResponsabili),
                       static_cast<QWidget*>(LstAnni), static_cast<QWidget*>(PnlCapitalePrivato)})
        w->hide();
    m_aperta = false;
    hide();
    return true;
}

bool TFrmScheda::chiudi(bool conAnnulla) {
    return chiudiCon(domandaChiusura(conAnnulla));
}

bool TFrmScheda::daSalvare() {
    const data::Query& p = progetti();
    const bool senzaNome = p.isOpen() && p.recNo() >= 0 && p.asString(u"Denominazione").trimmed().isEmpty();
    return p.isOpen() && (p.updatesPending(data::Query::kListPart) || senzaNome);
}

shared::Risposta TFrmScheda::domandaChiusura(bool conAnnulla) {
    MemoDenominazione->setFocus();
    // What was typed counts as a change to save, a text a box refused too (it waits in its box).
    const bool rifiutato = !progetti().updateRecord(data::Query::kListPart);
    if (!rifiutato && !daSalvare())
        return shared::Risposta::No;
    const QString titolo = QStringLiteral("Attenzione !");
    const QString testo = QStringLiteral("Vuoi salvare prima di uscire ? ");
    if (conAnnulla)
        return shared::chiediSalvataggio(m_app.prompts(), this, titolo, testo);
    return m_app.prompts().question(titolo, testo) ? shared::Risposta::Si : shared::Risposta::No;
}

void TFrmScheda::abbandona() {
    // The year went: nothing is written, not even the removal of the works written as new.
    progetti().cancelUpdates(data::Query::kListPart);
    m_nuovi.clear();
    NuovoInCorso = false;
    m_aperta = false;
    hide();
}

QList<shared::ValoreNonSalvato> TFrmScheda::nonSalvato() const {
    if (!isVisible())
        return {};
    // The captions of what the card changes through its check boxes and lists, and of its boxes that sit
    // under a heading rather than beside a label of their own.
    static const QHash<QString, QString> didascalie = [] {
        QHash<QString, QString> d = shared::didascalieOpera();
        for (const FonteFinanziamento& f : fontiFinanziamento())
            d.insert(f.flag, f.casella);
        return d;
    }();
    return shared::valoriNonSalvati(*this, {{.query = &progetti(),
                                             .campoNome = QStringLiteral("Denominazione"),
                                             .parte = data::Query::kListPart,
                                             .didascalie = didascalie}});
}

void TFrmScheda::scarta() {
    data::Query& p = progetti();
    // The card's own changes: what another window typed on the list stays, with that window.
    p.cancelUpdates(data::Query::kListPart);
    // A work this card wrote as new and that still has no name in the table is not a work: it goes.
    // Any other work keeps what the table holds.
    bool eliminati = false;
    if (!m_nuovi.isEmpty()) {
        QString err;
        if (const auto prio = prioritaAnnoAperto(m_app); prio.ok()) {
            for (int id : std::as_const(m_nuovi)) {
                const QVariant categoria = prio->connection().scalar(
                    QStringLiteral(
                        "SELECT Id_SubSettore FROM Progetti WHERE Id_Progetto = :p AND Id_Ente = :e "
                        "AND TRIM(IFNULL(Denominazione, '')) = ''"),
                    {{QStringLiteral("p"), id}, {QStringLiteral("e"), m_app.IdEnte()}}, &err);
                if (!categoria.isValid())
                    continue;
                IdSubSettoreScheda = categoria.toInt();
                m_app.FrmArchivio->IdProgettoCorrente = id;
                eliminati = eliminaProgetto(m_app, id) || eliminati;
            }
        } else {
            errore(prio.errore());
        }
    }
    m_nuovi.clear();
    NuovoInCorso = false;
    DBGrid1->setEnabled(true);
    // The list shows the table again (the works that went, the places of the others); what another window
    // typed on it stays, with that window.
    if (p.isOpen() && (eliminati || !p.updatesPending()) && !p.refreshKeepingChanges())
        errore(p.lastError());
}

// --- the assets dialog, the priorities --------------------------------------------------------------------

bool TFrmScheda::EliminaAlieni() {
    const int id = m_app.FrmArchivio->IdProgettoCorrente;
    if (id <= 0)
        return true; // a work not written has no assets
    const auto prio = prioritaAnnoAperto(m_app);
    if (!prio.ok()) {
        errore(prio.errore());
        return false;
    }
    QString err;
    // The work's stored amount, flag and cost go with its assets, so the stored row always adds up.
    data::Connection& db = prio->connection();
    const QVariantMap params{{QStringLiteral("e"), m_app.IdEnte()}, {QStringLiteral("p"), id}};
    data::Transaction tx(db);
    if (!tx.ok() ||
        !db.exec(QStringLiteral("DELETE FROM Beni_Alienare WHERE Id_Ente = :e AND Id_Progetto = :p"), params,
                 &err) ||
        !db.exec(
            QStringLiteral("UPDATE Progetti SET FinAlieni = 'no' WHERE Id_Ente = :e AND Id_Progetto = :p"),
            params, &err)) {
        errore(err.isEmpty() ? tx.error() : err);
        return false;
    }
    if (const shared::Esito totali = scriviTotaliBeni(db, m_app.IdEnte(), id, platform::Money());
        !totali.ok()) {
        errore(totali.errore());
        return false;
    }
    if (!tx.commit()) {
        errore(tx.error());
        return false;
    }
    return true;
}

void TFrmScheda::apriBeniAlieni() {
    if (!ApplyProgetto())
        return;
    data::Query& p = progetti();
    if (p.recNo() < 0 || !p.edit())
        return;
    const int id = p.asInt(u"Id_Progetto");
    m_app.FrmArchivio->IdProgettoCorrente = id;
    shared::TFrmBeniAlieni& beni = *m_app.FrmBeniAlieni;
    beni.LblProgetto->setText(p.asString(u"Denominazione"));
    shared::TFrmBeniAlieni::Lavoro lavoro;
    lavoro.idProgetto = id;
    lavoro.annoAperto = annoAperto();
    lavoro.scriviTotali = [this, id](data::Connection& db, platform::Money somma) {
        return scriviTotaliBeni(db, m_app.IdEnte(), id, somma);
    };
    lavoro.totaliScritti = [this, id](platform::Money somma) { mostraSpesaAlieni(id, somma); };
    beni.Mostra(lavoro);
    // The amounts, the assets' total among them, cut to whole thousands; stored by the next save.
    if (p.isOpen() && p.recNo() >= 0 && p.asInt(u"Id_Progetto") == id)
        (void)CalcolaCostoProgetto(); // a failure is shown there
}

void TFrmScheda::mostraSpesaAlieni(int idProgetto, platform::Money somma) {
    data::Query& p = progetti();
    if (!p.isOpen() || (p.asInt(u"Id_Progetto") != idProgetto && !p.locate(u"Id_Progetto", idProgetto)))
        return;                                   // not listed: nothing shows it
    const data::Query::ProgramScope programma(p); // the assets' sum, not typed
    if (p.asMoney(u"SpesaAlieni") != somma && !p.setValue(u"SpesaAlieni", somma.toVariant()))
        errore(p.lastError());
}

void TFrmScheda::VerificaPriorita(const QString& tipo) {
    TipoPriorita = tipo;
    if (!ApplyProgetto())
        return;
    data::Query& p = progetti();
    if (!p.isOpen() || p.recNo() < 0)
        return;
    const int id = p.asInt(u"Id_Progetto");
    m_app.FrmArchivio->IdProgettoCorrente = id;
    m_app.FrmPrio->Mostra(TipoPriorita, id, m_app.FrmArchivio->IdSubSettoreCorrente);
}

} // namespace tolvproject
