/*
 * Builds the financial summary of the observatory forms in SQL. sqlRighe turns each work's amounts
 * into exact integers with the helpers of importi.h and splits the budget sources over the three
 * years. scriviScheda1 sums those rows into the single row of RiepilogoScheda1, and
 * ImpostaRiepilogoScheda1 runs the whole rebuild in one transaction between two range checks. The
 * SQL texts are built once into function statics, with the body bound as :e and the open year as
 * :y. righeRiepilogo, didascaliaRiepilogo and totaleOltreMassimo share the six-row layout of form
 * 1 for the summary tab and its messages.
 */
#include "tolvschede/osservatorio/riepilogo.h"

#include "data/connection.h"
#include "platform/money.h"
#include "shared/formato.h"
#include "shared/valoredigitato.h"
#include "tolvschede/osservatorio/importi.h"
#include "tolvschede/schede/lettura.h"

#include <QStringList>
#include <QVariantList>

namespace tolvschede {

namespace {

// The budget sources of a work and the summary columns they are split into.
struct Fonte {
    const char* spesa;
    const char* riepilogo;
};
// Index f of a source names the integer column fN in sqlRighe. This order therefore fixes the
// order of the share columns, source by source and then year by year.
constexpr Fonte kFonti[] = {
    {"SpesaProprio", "Staziamenti_bilancio"},
    {"SpesaProvincia", "Provincia"},
    {"SpesaRegione", "Regione"},
    {"SpesaStato", "Stato"},
    {"SpesaCEE", "Cee"},
    {"SpesaMutuoContributo", "MutuoContributo"},
    {"SpesaMutuoSenzaContributo", "MutuoSenzaContributo"},
};

// Copied as they are.
constexpr const char* kCopiati[] = {"Denominazione",
                                    "TipoProgetto",
                                    "LivelloProgetto",
                                    "ConformitaUrbanistica",
                                    "ConformitaAmbientale",
                                    "RealizazioneAnnoincorso",
                                    "Tolv_Anno",
                                    "Finalita",
                                    "Cod_Categoria",
                                    "ModCapitalePrivato",
                                    "CodAmministrazione",
                                    "CUI",
                                    "TrimInizio",
                                    "TrimFine",
                                    "Priorita"};

QString s(const char* text) {
    return QString::fromLatin1(text);
}

// One summary row per Id_Progetto: a work entered twice is summed up once, at the place of its first
// row, with the values of its last.
QString sqlRighe() {
    // colonne and valori grow in step: the n-th target column of RiepilogoProgetti receives the
    // n-th value expression, which reads from the CTE n.
    QStringList colonne{QStringLiteral("Id_Ente"), QStringLiteral("Id_Progetto"),
                        QStringLiteral("Id_Responsabile")};
    QStringList valori{QStringLiteral(":e"), QStringLiteral("Id_Progetto"),
                       QStringLiteral("Id_Responsabile")};
    // Cost and commitments in whole euro, rounded after the conversion so the decimals typed in thousands
    // count; the amounts of the sources in ten-thousandths of a thousand (tenths of a euro).
    QStringList interi{
        sqlMezzoPari(sqlDiecimillesimi(QStringLiteral("CostoProgetto")), QStringLiteral("10")) +
        QStringLiteral(" AS c")};
    // Each commitment ik is rounded in the same way as c. Example: 12.3455 thousand is 123455
    // tenths of a euro, and 12345.5 has the odd quotient 12345, so it becomes 12346 euro. 12.3445
    // gives 12344.5, whose quotient is even, so it stays 12344.
    for (int k = 1; k <= 3; ++k)
        interi.append(sqlMezzoPari(sqlDiecimillesimi(QStringLiteral("Impegno_Spesa_Anno%1").arg(k)),
                                   QStringLiteral("10")) +
                      QStringLiteral(" AS i%1").arg(k));
    // f0..f6 follow the order of kFonti and stay in unrounded tenths of a euro, so the split below
    // divides the exact amount.
    for (int f = 0; f < int(std::size(kFonti)); ++f)
        interi.append(sqlDiecimillesimi(s(kFonti[f].spesa)) + QStringLiteral(" AS f%1").arg(f));
    // Project financing and transferred assets are not split; fpf and fal only feed the own-year
    // columns below.
    interi.append(sqlDiecimillesimi(QStringLiteral("SpesaProjectFinancing")) + QStringLiteral(" AS fpf"));
    interi.append(sqlDiecimillesimi(QStringLiteral("SpesaAlieni")) + QStringLiteral(" AS fal"));

    // A source's share of year k in euro: the source in euro (tenths / 10) x ik / c.
    for (int f = 0; f < int(std::size(kFonti)); ++f)
        for (int k = 1; k <= 3; ++k) {
            colonne.append(s(kFonti[f].riepilogo) + QString::number(k));
            // Example: a source of 5000 euro (f = 50000 tenths) with i1 = 300 and c = 1000 gives
            // 50000 x 300 / (10 x 1000) = 1500 euro for year 1. The c = 0 branch avoids the
            // division when the cost rounds to nothing. Each share is rounded on its own.
            valori.append(
                QStringLiteral("CASE WHEN c = 0 THEN 0 ELSE %1 END")
                    .arg(sqlMezzoPari(QStringLiteral("f%1 * i%2").arg(f).arg(k), QStringLiteral("10 * c"))));
        }
    // Private capital and transferred assets count in the work's own year only.
    for (const auto& [campo, fonte] :
         {std::pair{"Capitali_privati", "fpf"}, std::pair{"Trasferimento_immobili", "fal"}})
        for (int k = 1; k <= 3; ++k) {
            colonne.append(s(campo) + QString::number(k));
            // There is no ELSE, so the other two years get NULL rather than 0; scriviScheda1
            // counts them as 0. Dividing by 10.0 turns tenths into euro with up to one decimal,
            // without rounding.
            valori.append(
                QStringLiteral("CASE WHEN Tolv_Anno = :y + %1 THEN %2 / 10.0 END").arg(k - 1).arg(s(fonte)));
        }
    // CostoAnnoK and CostoProgetto take the rounded whole euro from the CTE, not the typed
    // thousands.
    for (int k = 1; k <= 3; ++k) {
        colonne.append(QStringLiteral("CostoAnno%1").arg(k));
        valori.append(QStringLiteral("i%1").arg(k));
    }
    colonne.append(QStringLiteral("CostoProgetto"));
    valori.append(QStringLiteral("c"));
    // These columns are read from the work's last row, so a repeated Id_Progetto keeps the texts
    // of its latest entry.
    for (const char* campo : kCopiati) {
        colonne.append(s(campo));
        valori.append(s(campo));
    }
    // o tags every row with the lowest and highest Id_ProgettoOs of its Id_Progetto. n keeps only
    // the highest row and adds the integer columns, with MATERIALIZED asking SQLite to compute it
    // as its own table. The insert is ordered by the lowest. Example: rows 4 and 9 of one work
    // give a single summary row with row 9's values, placed where row 4 was. Rows with a NULL
    // Id_Progetto share one partition.
    return QStringLiteral("INSERT INTO RiepilogoProgetti (%1) "
                          "WITH o AS (SELECT *, MIN(Id_ProgettoOs) OVER w AS primo, "
                          "MAX(Id_ProgettoOs) OVER w AS ultimo FROM ProgettiOsservatorio WHERE Id_Ente = :e "
                          "WINDOW w AS (PARTITION BY Id_Progetto)), "
                          "n AS MATERIALIZED (SELECT o.*, %2 FROM o WHERE Id_ProgettoOs = ultimo) "
                          "SELECT %3 FROM n ORDER BY primo")
        .arg(colonne.join(QStringLiteral(", ")), interi.join(QStringLiteral(", ")),
             valori.join(QStringLiteral(", ")));
}

// The fifteen totals of form 1, in the order of the columns of RiepilogoScheda1.
struct Totale {
    QString colonna;
    QStringList addendi; // columns of RiepilogoProgetti
};
// Each year adds five totals, so index i belongs to year i / 5 + 1; for example i = 7 is Mutui2.
// Entrate_vincolate adds four columns and Mutui two; each of the others takes one.
QList<Totale> totali() {
    QList<Totale> out;
    for (int k = 1; k <= 3; ++k) {
        const QString n = QString::number(k);
        out.append(
            {QStringLiteral("Staziamenti_bilancio") + n, {QStringLiteral("Staziamenti_bilancio") + n}});
        out.append({QStringLiteral("Entrate_vincolate") + n,
                    {QStringLiteral("Provincia") + n, QStringLiteral("Regione") + n,
                     QStringLiteral("Stato") + n, QStringLiteral("Cee") + n}});
        out.append({QStringLiteral("Mutui") + n,
                    {QStringLiteral("MutuoContributo") + n, QStringLiteral("MutuoSenzaContributo") + n}});
        out.append({QStringLiteral("Capitali_privati") + n, {QStringLiteral("Capitali_privati") + n}});
        out.append(
            {QStringLiteral("Trasferimento_immobili") + n, {QStringLiteral("Trasferimento_immobili") + n}});
    }
    return out;
}

// Sums the RiepilogoProgetti columns in one SELECT and binds the sums as :t0..:t14. They are
// written to the table's first row, or inserted as a new row with id 1 when the table has no row.
bool scriviScheda1(data::Connection& db, const QString& idEnte, QString* error) {
    const QList<Totale> t = totali();
    QStringList somme, assegnazioni,
        colonne{QStringLiteral("Id_RiepilogoScheda1"), QStringLiteral("Id_Ente")},
        valori{QStringLiteral("1"), QStringLiteral(":e")};
    for (int i = 0; i < t.size(); ++i) {
        QStringList parti;
        // Each addend is converted on its own, so the NULL own-year cells from sqlRighe count as 0
        // and the sum stays a whole number of ten-thousandths. The outer IFNULL gives 0 for an
        // empty RiepilogoProgetti.
        for (const QString& a : t[i].addendi)
            parti.append(sqlDiecimillesimi(a));
        somme.append(QStringLiteral("IFNULL(SUM(%1), 0)").arg(parti.join(QStringLiteral(" + "))));
        assegnazioni.append(QStringLiteral("%1 = :t%2").arg(t[i].colonna).arg(i));
        colonne.append(t[i].colonna);
        valori.append(QStringLiteral(":t%1").arg(i));
    }
    QVariantList riga;
    if (!db.firstRow(QStringLiteral("SELECT %1 FROM RiepilogoProgetti").arg(somme.join(QStringLiteral(", "))),
                     {}, &riga, error))
        return false;
    QVariantMap params{{QStringLiteral("e"), idEnte}};
    // riga holds the sums in the order of somme, which is the order of t. Each sum is bound as a
    // Money built from the raw integer.
    for (int i = 0; i < t.size(); ++i)
        params.insert(QStringLiteral("t%1").arg(i),
                      platform::Money::fromRaw(riga.value(i).toLongLong()).toVariant());
    int aggiornate = 0;
    // The form has one row: the first of the table.
    if (!db.exec(QStringLiteral("UPDATE RiepilogoScheda1 SET Id_Ente = :e, %1 "
                                "WHERE rowid = (SELECT MIN(rowid) FROM RiepilogoScheda1)")
                     .arg(assegnazioni.join(QStringLiteral(", "))),
                 params, error, &aggiornate))
        return false;
    // In an empty table MIN(rowid) is NULL and matches no row, so nothing is updated and control
    // falls through to the insert. Otherwise only the first row changes.
    if (aggiornate > 0)
        return true;
    return db.exec(QStringLiteral("INSERT INTO RiepilogoScheda1 (%1) VALUES (%2)")
                       .arg(colonne.join(QStringLiteral(", ")), valori.join(QStringLiteral(", "))),
                   params, error);
}

// The first of the body's works with an amount beyond the largest of a work (in thousands of euro), which
// its summary row could not hold in euro.
QString sqlOperaOltreMassimo() {
    // Thirteen amounts are checked: the cost, the three commitments, project financing,
    // transferred assets and the seven sources. Each is compared in ten-thousandths and by
    // absolute value, so a large negative amount is refused too.
    QStringList campi{QStringLiteral("CostoProgetto"),         QStringLiteral("Impegno_Spesa_Anno1"),
                      QStringLiteral("Impegno_Spesa_Anno2"),   QStringLiteral("Impegno_Spesa_Anno3"),
                      QStringLiteral("SpesaProjectFinancing"), QStringLiteral("SpesaAlieni")};
    for (const Fonte& f : kFonti)
        campi.append(s(f.spesa));
    QStringList oltre;
    for (const QString& c : campi)
        oltre.append(QStringLiteral("ABS(%1) > :m").arg(sqlDiecimillesimi(c)));
    // LIMIT 1 after ORDER BY Id_ProgettoOs returns only the earliest offending row, so the message
    // names one work at a time.
    return QStringLiteral("SELECT Denominazione FROM ProgettiOsservatorio WHERE Id_Ente = :e AND (%1) "
                          "ORDER BY Id_ProgettoOs LIMIT 1")
        .arg(oltre.join(QStringLiteral(" OR ")));
}

} // namespace

const QList<RigaRiepilogo>& righeRiepilogo() {
    // The list is built once, on first use. totaleOltreMassimo indexes it and its own six row
    // pointers by the same i, so the two orders must match. Capitali_privati and
    // Trasferimento_immobili are the only rows marked not modificabile.
    static const QList<RigaRiepilogo> righe = {
        {QStringLiteral("Stanziamenti di bilancio"), QStringLiteral("Staziamenti_bilancio"),
         QStringLiteral("vSommaBilancio"), true},
        {QStringLiteral("Entrate aventi destinazione vincolata per legge"),
         QStringLiteral("Entrate_vincolate"), QStringLiteral("vSommaVincolate"), true},
        {QStringLiteral("Entrate acquisite mediante contrazione di mutuo"), QStringLiteral("Mutui"),
         QStringLiteral("vSommaMutuo"), true},
        {QStringLiteral("Entrate acquisite mediante apporti di capitali privati"),
         QStringLiteral("Capitali_privati"), QStringLiteral("vSommaCapitali_privati"), false},
        {QStringLiteral("Trasferimento di immobili art. 53, commi 6-7 decreto legislativo n. 163/2006"),
         QStringLiteral("Trasferimento_immobili"), QStringLiteral("vSommaTrasferimento_immobili"), false},
        {QStringLiteral("Altro"), QStringLiteral("Altro"), QStringLiteral("vSommaAltro"), true},
    };
    return righe;
}

QString didascaliaRiepilogo(const QString& riga, int anno, int annoAperto) {
    // Example: riga "Mutui", anno 3 and annoAperto 2025 give "Mutui - impegni anno 2027". An anno
    // of 0 or below gives the triennium caption.
    return riga + QStringLiteral(" - ") +
           (anno > 0 ? QStringLiteral("impegni anno %1").arg(annoAperto + anno - 1)
                     : QStringLiteral("TOTALE TRIENNIO"));
}

QString totaleOltreMassimo(const RigaScheda1& scheda1, int annoAperto) {
    const platform::Money massimo = platform::Money::max();
    // A value within the maximum yields an empty string, so each checked cell appends either a
    // message or an empty entry.
    const auto oltre = [&](platform::Money valore, const QString& riga, int anno) {
        return valore > massimo ? shared::messaggioOltreMassimo(valore, massimo,
                                                                didascaliaRiepilogo(riga, anno, annoAperto))
                                : QString();
    };
    // The same six rows in the same order as righeRiepilogo, each read through RigaScheda1's
    // yearly values.
    const RigaScheda1::Anni* righe[] = {
        &scheda1.Staziamenti_bilancio, &scheda1.Entrate_vincolate,      &scheda1.Mutui,
        &scheda1.Capitali_privati,     &scheda1.Trasferimento_immobili, &scheda1.Altro};
    QStringList fuori;
    // The checks go row by row, years 1 to 3 before the triennium, and then through the yearly and
    // overall totals. The first message in this order is the one returned.
    for (int i = 0; i < righeRiepilogo().size(); ++i) {
        for (int k = 1; k <= 3; ++k)
            fuori.append(oltre((*righe[i])[k - 1], righeRiepilogo()[i].testo, k));
        fuori.append(oltre(RigaScheda1::triennio(*righe[i]), righeRiepilogo()[i].testo, 0));
    }
    for (int k = 1; k <= 3; ++k)
        fuori.append(oltre(scheda1.anno(k), kRigaTotali, k));
    fuori.append(oltre(scheda1.totaleTriennio(), kRigaTotali, 0));
    // Removing the empty entries keeps the messages in check order; value(0) gives an empty string
    // when none is left.
    fuori.removeAll(QString());
    return fuori.value(0);
}

shared::Esito ImpostaRiepilogoScheda1(data::Connection& db, const QString& idEnte, int anno) {
    // The statement is built once per process and reused; only :e and :y change between calls.
    static const QString righe = sqlRighe();
    auto fallito = [](const QString& motivo) {
        return shared::Esito::fallito(QStringLiteral("Riepilogo finanziario non aggiornato: ") + motivo);
    };
    data::Transaction tx(db);
    if (!tx.ok())
        return fallito(tx.error());
    QString error;
    static const QString oltreMassimo = sqlOperaOltreMassimo();
    QVariantList opera;
    // The range check runs before anything is deleted, so a refused work leaves the summaries as
    // they were. The limit is bound as the raw value of kMassimoImportoOpera.
    if (!db.firstRow(
            oltreMassimo,
            {{QStringLiteral("e"), idEnte}, {QStringLiteral("m"), shared::kMassimoImportoOpera.raw()}},
            &opera, &error))
        return fallito(error);
    if (!opera.isEmpty())
        return fallito(
            QStringLiteral("l'opera \"%1\" ha un importo oltre il massimo di %2 (in migliaia di "
                           "euro); correggilo nella scheda dell'opera.")
                .arg(opera.value(0).toString(), shared::formatEsatto(shared::kMassimoImportoOpera)));
    RigaScheda1 scheda1;
    // The order of steps matters. The whole table is emptied (not only the rows of :e), refilled
    // and summed into form 1. The row is then read back, so the check below sees the stored
    // totals, the user's Altro included.
    if (!db.exec(QStringLiteral("DELETE FROM RiepilogoProgetti"), {}, &error) ||
        !db.exec(righe, {{QStringLiteral("e"), idEnte}, {QStringLiteral("y"), anno}}, &error) ||
        !scriviScheda1(db, idEnte, &error) || !leggiScheda1(db, idEnte, &scheda1, &error))
        return fallito(error);
    // Totals are checked only after writing, because the sum of several works that each fit can
    // still pass the maximum. Returning here skips the commit.
    if (const QString fuori = totaleOltreMassimo(scheda1, anno); !fuori.isEmpty())
        return fallito(fuori);
    if (!tx.commit())
        return fallito(tx.error());
    return {};
}

} // namespace tolvschede
