/*
 * Keeps the observatory editor's rules for its rows apart from the window. The nine funding
 * sources feed the cost: leaving an amount sets that source's flag and recomputes CostoProgetto.
 * The chosen reference year moves the whole cost onto one of the three commitments. The file also
 * builds the quarter values and their warnings, and the SQL text of the selections. The functions
 * that take a Query act on its current record, and their computed writes run under a ProgramScope.
 * The functions that take a Connection write by SQL to every observatory row of a work, so the
 * assets to be sold and the totals change together.
 */
#include "tolvschede/editor/schedelogica.h"

#include "data/connection.h"
#include "data/query.h"
#include "shared/didascalia.h"
#include "shared/recordwrite.h"
#include "shared/valoredigitato.h"
#include "tolvschede/osservatorio/importi.h"

namespace tolvschede {

namespace {

// The two values every flag field is given.
const QString kSi = QStringLiteral("si");
const QString kNo = QStringLiteral("no");

} // namespace

// Built once on first call. The index order is the panel order, and FonteProjectFinancing (7) and
// FonteAlieni (8) in the header depend on it.
const std::array<FonteOsservatorio, NumeroFonti>& fontiOsservatorio() {
    static const std::array<FonteOsservatorio, NumeroFonti> fonti = {{
        {QStringLiteral("Propria"), QStringLiteral("FinProprio"), QStringLiteral("SpesaProprio")},
        {QStringLiteral("Provincia"), QStringLiteral("FinProvincia"), QStringLiteral("SpesaProvincia")},
        {QStringLiteral("Regione"), QStringLiteral("FinRegione"), QStringLiteral("SpesaRegione")},
        {QStringLiteral("Stato"), QStringLiteral("FinStato"), QStringLiteral("SpesaStato")},
        {QStringLiteral("U.E."), QStringLiteral("FinCEE"), QStringLiteral("SpesaCEE")},
        {QStringLiteral("con contr. statale"), QStringLiteral("FinMutuoContributo"),
         QStringLiteral("SpesaMutuoContributo")},
        {QStringLiteral("senza contributo"), QStringLiteral("FinMutuoSenzaContributo"),
         QStringLiteral("SpesaMutuoSenzaContributo")},
        {QStringLiteral("Finanziam. privato"), QStringLiteral("FinProjectFinancing"),
         QStringLiteral("SpesaProjectFinancing")},
        {QStringLiteral("Alienazione imm."), QStringLiteral("FinAlieni"), QStringLiteral("SpesaAlieni")},
    }};
    return fonti;
}

platform::Money costoEsatto(const data::RecordView& riga) {
    platform::Money costo;
    for (const FonteOsservatorio& f : fontiOsservatorio())
        costo += riga.asMoney(f.importo);
    return costo;
}

// Swaps the stored amount of the source for the proposed one. A cost of 500 with 100 stored for
// the source and 300 proposed checks 700.
shared::Esito verificaCosto(const data::RecordView& riga, int fonte, platform::Money importo) {
    return shared::nelMassimoOpera(
        costoEsatto(riga) - riga.asMoney(fontiOsservatorio()[fonte].importo) + importo, kDidascaliaCosto);
}

shared::Esito CalcolaCostoProgetto(data::Query& osservatorio) {
    const platform::Money costo = costoEsatto(osservatorio.record());
    // The check comes before the write, so a refused cost leaves CostoProgetto as it was.
    if (shared::Esito nelMassimo = shared::nelMassimoOpera(costo, kDidascaliaCosto); !nelMassimo.ok())
        return nelMassimo;
    const data::Query::ProgramScope programma(osservatorio); // worked out, not typed
    if (!osservatorio.setValue(u"CostoProgetto", costo.toVariant()))
        return shared::Esito::fallito(osservatorio.lastError());
    return {};
}

shared::Esito importoLasciato(data::Query& osservatorio, int fonte) {
    const FonteOsservatorio& f = fontiOsservatorio()[fonte];
    // Reads the stored amount: above zero gives "si", while zero or below gives "no".
    const bool finanziato = osservatorio.asMoney(f.importo) > platform::Money();
    bool segue = false;
    {
        // The scope ends with the block, before CalcolaCostoProgetto opens its own scope for the
        // cost.
        const data::Query::ProgramScope programma(osservatorio); // the flag follows the amount
        segue = osservatorio.setValue(f.flag, finanziato ? kSi : kNo);
    }
    if (!segue)
        return shared::Esito::fallito(osservatorio.lastError());
    return CalcolaCostoProgetto(osservatorio);
}

bool spostaCosto(data::Query& osservatorio, int anno, int annoAperto) {
    // The cost is read before the year is written. The year itself is written outside the scope,
    // as a typed value.
    const QVariant costo = osservatorio.asMoney(u"CostoProgetto").toVariant();
    bool ok = osservatorio.setValue(u"Tolv_Anno", anno);
    // The commitments and the flag follow the year chosen.
    const data::Query::ProgramScope programma(osservatorio);
    // With annoAperto 2025 and anno 2026, the commitments become 0, the cost and 0, and the flag
    // is "no". A year outside 2025..2027 zeroes all three. The loop stops at the first failed
    // write.
    for (int k = 0; k < 3 && ok; ++k)
        ok = osservatorio.setValue(QStringLiteral("Impegno_Spesa_Anno%1").arg(k + 1),
                                   anno == annoAperto + k ? costo : QVariant(0.0));
    return ok && osservatorio.setValue(u"RealizazioneAnnoincorso", anno == annoAperto ? kSi : kNo);
}

platform::Money totaleTriennio(const data::RecordView& riga) {
    return riga.asMoney(u"Impegno_Spesa_Anno1") + riga.asMoney(u"Impegno_Spesa_Anno2") +
           riga.asMoney(u"Impegno_Spesa_Anno3");
}

bool impegniNonTornano(const data::RecordView& riga) {
    return totaleTriennio(riga) != riga.asMoney(u"CostoProgetto");
}

QString valoreTrimestre(int anno, int trimestre) {
    // Plain concatenation, so a quarter of 1..4 adds one digit to the year.
    return QString::number(anno) + QString::number(trimestre);
}

QStringList avvisiTrimestri(ModoTrimestre modo, const QString& trimInizio, const QString& trimFine,
                            int tolvAnno, int annoScelto, int annoAperto) {
    QStringList avvisi;
    // Raised only when the start is being set, the row is in the open year's list and the chosen
    // year comes after it.
    if (modo == TrimestreInizio && tolvAnno == annoAperto && annoScelto > annoAperto)
        avvisi.append(kAvvisoListaAnnuale);
    // With either quarter missing there is no order to judge.
    if (!trimInizio.isEmpty() && !trimFine.isEmpty() && trimFine.toInt() < trimInizio.toInt())
        avvisi.append(kAvvisoOrdineTrimestri);
    return avvisi;
}

QString sqlSelezione(Selezione selezione) {
    // With the triennium nothing more is added; the other two selections add the year test after
    // the trailing space.
    const QString triennio = QStringLiteral(
        "Select * FROM ProgettiOsservatorio WHERE ProgettiOsservatorio.\"Id_Ente\"=:vId_Ente ");
    switch (selezione) {
    case Selezione::ListaAnnuale:
        return triennio + QStringLiteral(" AND ProgettiOsservatorio.\"Tolv_Anno\"=:vData_Anno");
    case Selezione::AltriAnni:
        return triennio + QStringLiteral(" AND ProgettiOsservatorio.\"Tolv_Anno\"<>:vData_Anno");
    case Selezione::ProgettiTriennio:
        break;
    }
    return triennio;
}

const QList<FonteFornitura>& fontiForniture() {
    // Each source has a two-digit code, "01" to "04", and "altro" takes kFonteNonScelta.
    static const QList<FonteFornitura> fonti = {
        {QStringLiteral("Risorse acquisite mediante finanziamenti UE/Regioni"), QStringLiteral("01")},
        {QStringLiteral("Risorse acquisite mediante contrazioni di mutuo"), QStringLiteral("02")},
        {QStringLiteral("Risorse acquisite mediante apporti di capitali privati"), QStringLiteral("03")},
        {QStringLiteral("Stanziamenti di bilancio"), QStringLiteral("04")},
        {QStringLiteral("altro"), kFonteNonScelta},
    };
    return fonti;
}

shared::Esito scriviTotaliBeni(data::Connection& db, const QString& idEnte, int idProgetto,
                               platform::Money somma) {
    // The sum is checked first, naming the caption of the "Alienazione imm." box, before any
    // statement runs.
    if (shared::Esito nelMassimo = shared::nelMassimoOpera(somma, fontiOsservatorio()[FonteAlieni].casella);
        !nelMassimo.ok())
        return nelMassimo;
    // The cost of each row, added in ten-thousandths so that it is exact.
    QStringList addendi{QStringLiteral(":s")};
    for (int i = 0; i < NumeroFonti; ++i)
        if (i != FonteAlieni)
            addendi.append(sqlDiecimillesimi(fontiOsservatorio()[i].importo));
    const QString costo = addendi.join(QStringLiteral(" + "));
    const QVariantMap params{
        {QStringLiteral("e"), idEnte}, {QStringLiteral("p"), idProgetto}, {QStringLiteral("s"), somma.raw()}};
    QVariantList massimo;
    QString errore;
    // One query counts the work's rows and finds the largest cost any of them would reach. No row
    // means the work is not archived, and a largest cost over the limit refuses the change, so no
    // row is written in either case.
    if (!db.firstRow(QStringLiteral("SELECT COUNT(*), MAX(%1) FROM ProgettiOsservatorio "
                                    "WHERE Id_Ente = :e AND Id_Progetto = :p")
                         .arg(costo),
                     params, &massimo, &errore))
        return shared::Esito::fallito(errore);
    if (massimo.value(0).toInt() == 0)
        return shared::Esito::fallito(shared::messaggioOperaNonInArchivio());
    if (shared::Esito nelMassimo = shared::nelMassimoOpera(
            platform::Money::fromRaw(massimo.value(1).toLongLong()), kDidascaliaCosto);
        !nelMassimo.ok())
        return nelMassimo;
    // Every row of the work is updated by one statement. FinAlieni is "si" only for a sum above
    // zero.
    if (!db.exec(QStringLiteral("UPDATE ProgettiOsservatorio SET SpesaAlieni = :s / 10000.0, "
                                "FinAlieni = CASE WHEN :s > 0 THEN 'si' ELSE 'no' END, "
                                "CostoProgetto = (%1) / 10000.0 WHERE Id_Ente = :e AND Id_Progetto = :p")
                     .arg(costo),
                 params, &errore))
        return shared::Esito::fallito(errore);
    return {};
}

shared::Esito EliminaBeniAlienare(data::Connection& db, const QString& idEnte, int idProgetto) {
    QString errore;
    // Every failure returns before the commit, so the deletion and the totals are committed only
    // together.
    data::Transaction tx(db);
    if (!tx.ok())
        return shared::Esito::fallito(tx.error());
    if (!db.exec(QStringLiteral("DELETE FROM Beni_Alienare WHERE Id_Ente = :e AND Id_Progetto = :p"),
                 {{QStringLiteral("e"), idEnte}, {QStringLiteral("p"), idProgetto}}, &errore))
        return shared::Esito::fallito(errore);
    // A zero sum stores SpesaAlieni 0, FinAlieni "no" and a cost made of the other eight amounts.
    if (shared::Esito totali = scriviTotaliBeni(db, idEnte, idProgetto, platform::Money()); !totali.ok())
        return totali;
    if (!tx.commit())
        return shared::Esito::fallito(tx.error());
    return {};
}

const QHash<QString, QString>& didascalieOsservatorio() {
    // Built once from the shared work captions. The inserts override or add entries, and each
    // source's flag maps to its box caption, so FinRegione maps to "Regione".
    static const QHash<QString, QString> didascalie = [] {
        QHash<QString, QString> d = shared::didascalieOpera();
        d.insert(QStringLiteral("Priorita"), QStringLiteral("ORDINE PRIORITA'"));
        d.insert(QStringLiteral("Finalita"), QStringLiteral("Finalità"));
        d.insert(QStringLiteral("Cod_Categoria"), QStringLiteral("Categoria"));
        d.insert(QStringLiteral("ConformitaAmbientale"), QStringLiteral("Conformità ambientale"));
        for (const FonteOsservatorio& f : fontiOsservatorio())
            d.insert(f.flag, f.casella);
        return d;
    }();
    return didascalie;
}

} // namespace tolvschede
