/*
 * Keeps the project card's rules apart from its widgets. It holds the table of funding sources,
 * the cost as a sum of truncated amounts, the yes/no flags kept in step with the amounts, and the
 * write of the works list that gives priorities to new works. Values the card derives go through
 * imposta, under the query's ProgramScope. scriviProgetti and scriviProgettiAllineati open a
 * single transaction on priorita's connection, and scriviSenzaConfermare prices and writes the
 * pending rows inside it. Only after a successful commit does conferma mark those rows done and
 * collect the new ids; any earlier failure returns with the edits still pending in the list.
 */
#include "tolvproject/card/schedalogica.h"

#include "data/connection.h"
#include "data/query.h"
#include "shared/recordwrite.h"
#include "shared/valoredigitato.h"
#include "tolvproject/priorities/priorita.h"

#include <QHash>
#include <QSet>

namespace tolvproject {

namespace {

// The stored values of every yes/no field here. allineaFonti compares the current flag with these
// before writing, so the spelling must match what the table holds.
const QString kSi = QStringLiteral("si");
const QString kNo = QStringLiteral("no");

// A value the card works out or sets by default, not the clerk's (a change he made stays his).
bool imposta(data::Query& q, const QString& campo, const QVariant& valore) {
    const data::Query::ProgramScope programma(q);
    return q.setValue(campo, valore);
}

} // namespace

// Order matters: an entry's index is the fonte number used by ChkFonte, EdtImporto, FonteAlieni
// and FonteProjectFinancing. scriviTotaliBeni also reads the amount columns back in this order.
// Each entry gives the box caption, flag field, amount field and question asked before clearing
// the source.
const std::array<FonteFinanziamento, NumeroFonti>& fontiFinanziamento() {
    static const std::array<FonteFinanziamento, NumeroFonti> fonti = {{
        {QStringLiteral("Propria"), QStringLiteral("FinProprio"), QStringLiteral("SpesaProprio"),
         QStringLiteral("Vuoi cancellare il finaziamento proprio ?")},
        {QStringLiteral("Provincia"), QStringLiteral("FinProvincia"), QStringLiteral("SpesaProvincia"),
         QStringLiteral("Vuoi cancellare il finaziamento della Provincia ?")},
        {QStringLiteral("Regione"), QStringLiteral("FinRegione"), QStringLiteral("SpesaRegione"),
         QStringLiteral("Vuoi cancellare il finaziamento della Regione ?")},
        {QStringLiteral("Stato"), QStringLiteral("FinStato"), QStringLiteral("SpesaStato"),
         QStringLiteral("Vuoi cancellare il finaziamento dello Stato ?")},
        {QStringLiteral("U.E."), QStringLiteral("FinCEE"), QStringLiteral("SpesaCEE"),
         QStringLiteral("Vuoi cancellare il finaziamento U.E. ?")},
        {QStringLiteral("con contr. statale"), QStringLiteral("FinMutuoContributo"),
         QStringLiteral("SpesaMutuoContributo"), QStringLiteral("Vuoi cancellare il mutuo con contributo ?")},
        {QStringLiteral("senza contributo"), QStringLiteral("FinMutuoSenzaContributo"),
         QStringLiteral("SpesaMutuoSenzaContributo"),
         QStringLiteral("Vuoi cancellare il mutuo senza contributo ?")},
        {QStringLiteral("Finanziam. privato"), QStringLiteral("FinProjectFinancing"),
         QStringLiteral("SpesaProjectFinancing"),
         QStringLiteral("Vuoi cancellare il finaziamento privato ?")},
        {QStringLiteral("Alienazione imm."), QStringLiteral("FinAlieni"), QStringLiteral("SpesaAlieni"),
         QStringLiteral("Vuoi cancellare il finaziamento dei beni da alienare ?")},
    }};
    return fonti;
}

// Each amount is truncated before it is added, and the truncated amounts are returned too, so the
// cost always equals the sum of the amounts written back with it.
CostoCalcolato calcolaCosto(const std::array<QVariant, NumeroFonti>& importi) {
    CostoCalcolato c;
    for (int i = 0; i < NumeroFonti; ++i) {
        c.importi[i] = platform::Money::fromVariant(importi[i]).truncated();
        c.costo += c.importi[i];
    }
    return c;
}

namespace {

// Reads the nine amount fields of the row, in fontiFinanziamento order.
std::array<QVariant, NumeroFonti> importiDi(const data::RecordView& progetto) {
    std::array<QVariant, NumeroFonti> importi;
    for (int i = 0; i < NumeroFonti; ++i)
        importi[i] = progetto.value(fontiFinanziamento()[i].importo);
    return importi;
}

} // namespace

// Checks an amount before it is written: the row's other amounts plus importo in place of source
// fonte, with the total held against the maximum. Nothing is written.
shared::Esito verificaCosto(const data::RecordView& progetto, int fonte, platform::Money importo) {
    std::array<QVariant, NumeroFonti> importi = importiDi(progetto);
    importi[fonte] = importo.toVariant();
    return shared::nelMassimoOpera(calcolaCosto(importi).costo, kDidascaliaCosto);
}

// Puts the row in edit and refuses a total above the maximum before any write. It then writes back
// each truncated amount and CostoProgetto. A failure partway leaves the earlier amounts set in the
// row.
shared::Esito CalcolaCostoProgetto(data::Query& progetti) {
    const auto rifiutato = [&] { return shared::Esito::fallito(progetti.lastError()); };
    if (!progetti.edit())
        return rifiutato();
    const CostoCalcolato c = calcolaCosto(importiDi(progetti.record()));
    if (shared::Esito nelMassimo = shared::nelMassimoOpera(c.costo, kDidascaliaCosto); !nelMassimo.ok())
        return nelMassimo;
    for (int i = 0; i < NumeroFonti; ++i)
        if (!imposta(progetti, fontiFinanziamento()[i].importo, c.importi[i].toVariant()))
            return rifiutato();
    if (!imposta(progetti, QStringLiteral("CostoProgetto"), c.costo.toVariant()))
        return rifiutato();
    return {};
}

// Works on the stored row through SQL rather than the list. It reads the work's amounts, puts
// somma in place of SpesaAlieni, checks both somma and the new total, then updates only
// SpesaAlieni and CostoProgetto.
shared::Esito scriviTotaliBeni(data::Connection& db, const QString& idEnte, int idProgetto,
                               platform::Money somma) {
    if (shared::Esito nelMassimo = shared::nelMassimoOpera(somma, fontiFinanziamento()[FonteAlieni].casella);
        !nelMassimo.ok())
        return nelMassimo;
    QStringList colonne;
    for (const FonteFinanziamento& f : fontiFinanziamento())
        colonne.append(f.importo);
    const QVariantMap chiave{{QStringLiteral("e"), idEnte}, {QStringLiteral("p"), idProgetto}};
    QVariantList riga;
    QString errore;
    // The columns are selected in fontiFinanziamento order, so riga.value(i) is source i's stored
    // amount.
    if (!db.firstRow(QStringLiteral("SELECT %1 FROM Progetti WHERE Id_Ente = :e AND Id_Progetto = :p")
                         .arg(colonne.join(QStringLiteral(", "))),
                     chiave, &riga, &errore))
        return shared::Esito::fallito(errore);
    // No row means the work is not in the table.
    if (riga.isEmpty())
        return shared::Esito::fallito(shared::messaggioOperaNonInArchivio());
    std::array<QVariant, NumeroFonti> importi;
    for (int i = 0; i < NumeroFonti; ++i)
        importi[i] = i == FonteAlieni ? somma.toVariant() : riga.value(i);
    const platform::Money costo = calcolaCosto(importi).costo;
    if (shared::Esito nelMassimo = shared::nelMassimoOpera(costo, kDidascaliaCosto); !nelMassimo.ok())
        return nelMassimo;
    QVariantMap valori = chiave;
    valori.insert(QStringLiteral("s"), somma.toVariant());
    valori.insert(QStringLiteral("c"), costo.toVariant());
    if (!db.exec(QStringLiteral("UPDATE Progetti SET SpesaAlieni = :s, CostoProgetto = :c "
                                "WHERE Id_Ente = :e AND Id_Progetto = :p"),
                 valori, &errore))
        return shared::Esito::fallito(errore);
    return {};
}

// Each flag becomes "si" exactly when its amount is above zero, otherwise "no". The first refused
// write returns false and leaves later flags as they were.
bool allineaFonti(data::Query& progetti) {
    for (const FonteFinanziamento& f : fontiFinanziamento()) {
        const QString flag = progetti.asMoney(f.importo) > platform::Money() ? kSi : kNo;
        // Only a flag that differs is set, so a row that agrees stays unchanged.
        if (progetti.asString(f.flag) != flag && !imposta(progetti, f.flag, flag))
            return false;
    }
    return true;
}

// Rows whose Id_Progetto is null (works never written) are skipped, so only stored works are
// listed.
QList<int> idElenco(const data::Query& progetti) {
    QList<int> ids;
    if (!progetti.isOpen())
        return ids;
    const int chiave = progetti.fieldIndex(u"Id_Progetto");
    ids.reserve(progetti.rowCount());
    for (int r = 0; r < progetti.rowCount(); ++r)
        if (const QVariant id = progetti.valueAt(r, chiave); !id.isNull())
            ids.append(id.toInt());
    return ids;
}

// A single UPDATE for the stored works of idProgetti sets each flag from its amount; for example,
// 0.00004 rounds to 0 and gives "no". The OR of IS NOT tests limits it to rows where some flag
// differs, a null flag included, so rows already in step are left alone.
shared::Risultato<int> RefreshFonteFinanziamentoCheck(data::Connection& db, const QString& idEnte,
                                                      const QList<int>& idProgetti) {
    // Amounts compared as the card keeps them, to the ten-thousandth.
    QStringList imposta, differisce;
    for (const FonteFinanziamento& f : fontiFinanziamento()) {
        const QString voluto =
            QStringLiteral("CASE WHEN ROUND(IFNULL(%1, 0), 4) > 0 THEN 'si' ELSE 'no' END").arg(f.importo);
        imposta.append(f.flag + QStringLiteral(" = ") + voluto);
        differisce.append(f.flag + QStringLiteral(" IS NOT ") + voluto);
    }
    return eseguiInTransazione(
        db,
        QStringLiteral("UPDATE Progetti SET %1 WHERE Id_Ente = :e AND Id_Progetto IN "
                       "(SELECT CAST(value AS INTEGER) FROM json_each(:ids)) AND (%2)")
            .arg(imposta.join(QStringLiteral(", ")), differisce.join(QStringLiteral(" OR "))),
        {{QStringLiteral("e"), idEnte}, {QStringLiteral("ids"), idsJson(idProgetti)}});
}

// Resets every source flag, ConformitaUrbanistica and RealizazioneAnnoincorso to "no", stopping at
// the first refused write. Amounts are untouched.
bool RefreshDBCheckBox(data::Query& progetti) {
    for (const FonteFinanziamento& f : fontiFinanziamento())
        if (!imposta(progetti, f.flag, kNo))
            return false;
    return imposta(progetti, QStringLiteral("ConformitaUrbanistica"), kNo) &&
           imposta(progetti, QStringLiteral("RealizazioneAnnoincorso"), kNo);
}

// Complete means a non-blank name, a type and a level above zero, and a cost above zero.
bool progettoCompleto(const data::RecordView& p) {
    return !p.asString(u"Denominazione").trimmed().isEmpty() && p.asInt(u"TipoProgetto") > 0 &&
           p.asInt(u"LivelloProgetto") > 0 && p.asMoney(u"CostoProgetto") > platform::Money();
}

// Checks the current row first, then only the other rows with pending changes in parte, and
// returns the first incomplete row. It returns -1 when none is incomplete or there is no current
// row.
int primoIncompleto(const data::Query& progetti, int parte) {
    if (!progetti.isOpen() || progetti.recNo() < 0)
        return -1;
    if (!progettoCompleto(progetti.record()))
        return progetti.recNo();
    for (int r = 0; r < progetti.rowCount(); ++r)
        if (r != progetti.recNo() && progetti.rowChange(r, parte) != data::Query::RowChange::None &&
            !progettoCompleto(progetti.recordAt(r)))
            return r;
    return -1;
}

// The flag is written only if the year was accepted; a year equal to annoAperto gives "si".
bool impostaAnnoRiferimento(data::Query& progetti, int anno, int annoAperto) {
    return progetti.setValue(QStringLiteral("Tolv_Anno"), anno) &&
           imposta(progetti, QStringLiteral("RealizazioneAnnoincorso"), anno == annoAperto ? kSi : kNo);
}

// Clears the three years' commitments to 0 and Rif_Bilancio to an empty string, stopping at the
// first refused write.
bool azzeraImpegni(data::Query& progetti) {
    for (const char* campo : {"Impegno_Spesa_Anno1", "Impegno_Spesa_Anno2", "Impegno_Spesa_Anno3"})
        if (!imposta(progetti, QString::fromLatin1(campo), 0.0))
            return false;
    return imposta(progetti, QStringLiteral("Rif_Bilancio"), QString());
}

// The parts are joined with single spaces even when one is empty, so a missing title leaves a
// leading space.
QString testoResponsabile(const QString& titolo, const QString& nome, const QString& cognome) {
    return titolo + u' ' + nome + u' ' + cognome;
}

namespace {

// The writes of scriviProgetti inside the caller's transaction; the list takes them as done only once the
// caller has committed (confirmUpdates), so a refused commit leaves it holding every edit.
EsitoScrittura scriviSenzaConfermare(data::Query& progetti, const Priorita& priorita, int parte) {
    EsitoScrittura esito;
    // The inserted rows are gathered before any move, since pricing them means making each one
    // current in turn.
    QList<int> nuove;
    for (int r = 0; r < progetti.rowCount(); ++r)
        if (progetti.rowChange(r, parte) == data::Query::RowChange::Inserted)
            nuove.append(r);
    // The places of the new works are counted inside the transaction that writes them.
    const int corrente = progetti.recNo();
    int generali = 0;
    QHash<int, int> perSettore;
    QHash<int, int> perCategoria;
    // Each new work takes the place priorita.nuovo gives, plus the number of new works before it
    // in this loop that share the same scope. For example, two new works in one sector where nuovo
    // gives PrioSet 7 get 7 and 8.
    for (int r : nuove) {
        if (r != progetti.recNo() && !progetti.moveTo(r)) {
            esito.errore = progetti.lastError();
            return esito;
        }
        const int settore = progetti.asInt(u"Id_Settore");
        const int categoria = progetti.asInt(u"Id_SubSettore");
        const auto n = priorita.nuovo(settore, categoria);
        if (!n.ok()) {
            esito.errore = n.errore();
            return esito;
        }
        if (!imposta(progetti, QStringLiteral("PrioGen"), n->PrioGen + generali++) ||
            !imposta(progetti, QStringLiteral("PrioSet"), n->PrioSet + perSettore[settore]++) ||
            !imposta(progetti, QStringLiteral("PrioCat"), n->PrioCat + perCategoria[categoria]++)) {
            esito.errore = progetti.lastError();
            return esito;
        }
    }
    // Back on the clerk's row, which the cached query always reaches; the cache is written by key whatever
    // row is current.
    if (corrente != progetti.recNo())
        (void)progetti.moveTo(corrente);
    // Writes the pending changes of parte; the list still holds them as pending until conferma
    // runs.
    if (!progetti.writeUpdates(parte)) {
        esito.errore = progetti.lastError();
        return esito;
    }
    esito.ok = true;
    return esito;
}

// The list takes what was committed as done; the works written for the first time give their new ids.
void conferma(data::Query& progetti, EsitoScrittura& esito) {
    // Rows that are Inserted before confirmUpdates and no longer after it are the works just
    // stored. Their Id_Progetto is read after confirming.
    QList<int> nuove;
    for (int r = 0; r < progetti.rowCount(); ++r)
        if (progetti.rowChange(r) == data::Query::RowChange::Inserted)
            nuove.append(r);
    progetti.confirmUpdates();
    for (int r : std::as_const(nuove))
        if (progetti.rowChange(r) != data::Query::RowChange::Inserted)
            esito.nuovi.append(progetti.valueAt(r, u"Id_Progetto").toInt());
}

} // namespace

EsitoScrittura scriviProgetti(data::Query& progetti, const Priorita& priorita, int parte) {
    // Nothing in the list is confirmed unless this transaction commits; each failure returns
    // before conferma.
    data::Transaction tx(priorita.connection());
    if (!tx.ok())
        return {.errore = tx.error()};
    EsitoScrittura esito = scriviSenzaConfermare(progetti, priorita, parte);
    if (!esito.ok)
        return esito;
    if (!tx.commit())
        return {.errore = tx.error()};
    conferma(progetti, esito);
    return esito;
}

EsitoScrittura scriviProgettiAllineati(data::Query& progetti, const Priorita& priorita, int parte) {
    EsitoScrittura esito;
    data::Transaction tx(priorita.connection());
    if (!tx.ok()) {
        esito.errore = tx.error();
        return esito;
    }
    // The rows with changes of their own (few: those typed on) take their flags in the list.
    const int corrente = progetti.recNo();
    QSet<int> nellaLista;
    bool ok = true;
    for (int r = 0; r < progetti.rowCount() && ok; ++r) {
        if (progetti.rowChange(r, parte) == data::Query::RowChange::None)
            continue;
        // ok ends the loop at the first failure. A new row has no id, so it is absent both here
        // and from idElenco.
        ok = (r == progetti.recNo() || progetti.moveTo(r)) && allineaFonti(progetti);
        if (const QVariant id = progetti.value(u"Id_Progetto"); ok && !id.isNull())
            nellaLista.insert(id.toInt());
    }
    if (corrente >= 0 && corrente != progetti.recNo())
        (void)progetti.moveTo(corrente); // as above: always reached, and nothing depends on it
    if (!ok) {
        esito.errore = progetti.lastError();
        return esito;
    }
    QList<int> nellaTabella = idElenco(progetti);
    // For example, with ids 1, 2 and 3 in the list and 2 typed on, the SQL aligns only 1 and 3.
    nellaTabella.removeIf([&](int id) { return nellaLista.contains(id); });
    const auto allineati =
        RefreshFonteFinanziamentoCheck(priorita.connection(), priorita.idEnte(), nellaTabella);
    if (!allineati.ok()) {
        esito.errore = allineati.errore();
        return esito;
    }
    esito = scriviSenzaConfermare(progetti, priorita, parte);
    if (!esito.ok)
        return esito;
    if (!tx.commit())
        return {.errore = tx.error()};
    conferma(progetti, esito);
    // The count from the SQL alignment is reported only once the commit has succeeded.
    esito.allineati = allineati.valore();
    return esito;
}

// Shows on the row the places a new work would take in its sector and category, written as derived
// values. Unlike the write, it adds no offset for other new works in the list.
shared::Esito mostraPrioritaNuovo(data::Query& progetti, const Priorita& priorita) {
    const auto n = priorita.nuovo(progetti.asInt(u"Id_Settore"), progetti.asInt(u"Id_SubSettore"));
    if (!n.ok())
        return n;
    if (imposta(progetti, QStringLiteral("PrioGen"), n->PrioGen) &&
        imposta(progetti, QStringLiteral("PrioSet"), n->PrioSet) &&
        imposta(progetti, QStringLiteral("PrioCat"), n->PrioCat))
        return {};
    return shared::Esito::fallito(progetti.lastError());
}

} // namespace tolvproject
