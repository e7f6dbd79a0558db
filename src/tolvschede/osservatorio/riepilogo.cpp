#include "tolvschede/osservatorio/riepilogo.h"

#include "data/connection.h"
#include "platform/money.h"
#include "tolvschede/osservatorio/importi.h"

#include <QStringList>
#include <QVariantList>

namespace tolvschede {

namespace {

// The budget sources of a work and the summary columns they are split into.
struct Fonte {
    const char* spesa;
    const char* riepilogo;
};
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
    QStringList colonne{QStringLiteral("Id_Ente"), QStringLiteral("Id_Progetto"),
                        QStringLiteral("Id_Responsabile")};
    QStringList valori{QStringLiteral(":e"), QStringLiteral("Id_Progetto"),
                       QStringLiteral("Id_Responsabile")};
    // Cost and commitments in whole euro, rounded after the conversion so the decimals typed in thousands
    // count; the amounts of the sources in ten-thousandths of a thousand (tenths of a euro).
    QStringList interi{
        sqlMezzoPari(sqlDiecimillesimi(QStringLiteral("CostoProgetto")), QStringLiteral("10")) +
        QStringLiteral(" AS c")};
    for (int k = 1; k <= 3; ++k)
        interi.append(sqlMezzoPari(sqlDiecimillesimi(QStringLiteral("Impegno_Spesa_Anno%1").arg(k)),
                                   QStringLiteral("10")) +
                      QStringLiteral(" AS i%1").arg(k));
    for (int f = 0; f < int(std::size(kFonti)); ++f)
        interi.append(sqlDiecimillesimi(s(kFonti[f].spesa)) + QStringLiteral(" AS f%1").arg(f));
    interi.append(sqlDiecimillesimi(QStringLiteral("SpesaProjectFinancing")) + QStringLiteral(" AS fpf"));
    interi.append(sqlDiecimillesimi(QStringLiteral("SpesaAlieni")) + QStringLiteral(" AS fal"));

    // A source's share of year k in euro: the source in euro (tenths / 10) x ik / c.
    for (int f = 0; f < int(std::size(kFonti)); ++f)
        for (int k = 1; k <= 3; ++k) {
            colonne.append(s(kFonti[f].riepilogo) + QString::number(k));
            valori.append(
                QStringLiteral("CASE WHEN c = 0 THEN 0 ELSE %1 END")
                    .arg(sqlMezzoPari(QStringLiteral("f%1 * i%2").arg(f).arg(k), QStringLiteral("10 * c"))));
        }
    // Private capital and transferred assets count in the work's own year only.
    for (const auto& [campo, fonte] :
         {std::pair{"Capitali_privati", "fpf"}, std::pair{"Trasferimento_immobili", "fal"}})
        for (int k = 1; k <= 3; ++k) {
            colonne.append(s(campo) + QString::number(k));
            valori.append(
                QStringLiteral("CASE WHEN Tolv_Anno = :y + %1 THEN %2 / 10.0 END").arg(k - 1).arg(s(fonte)));
        }
    for (int k = 1; k <= 3; ++k) {
        colonne.append(QStringLiteral("CostoAnno%1").arg(k));
        valori.append(QStringLiteral("i%1").arg(k));
    }
    colonne.append(QStringLiteral("CostoProgetto"));
    valori.append(QStringLiteral("c"));
    for (const char* campo : kCopiati) {
        colonne.append(s(campo));
        valori.append(s(campo));
    }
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

bool scriviScheda1(data::Connection& db, const QString& idEnte, QString* error) {
    const QList<Totale> t = totali();
    QStringList somme, assegnazioni,
        colonne{QStringLiteral("Id_RiepilogoScheda1"), QStringLiteral("Id_Ente")},
        valori{QStringLiteral("1"), QStringLiteral(":e")};
    for (int i = 0; i < t.size(); ++i) {
        QStringList parti;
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
    if (aggiornate > 0)
        return true;
    return db.exec(QStringLiteral("INSERT INTO RiepilogoScheda1 (%1) VALUES (%2)")
                       .arg(colonne.join(QStringLiteral(", ")), valori.join(QStringLiteral(", "))),
                   params, error);
}

} // namespace

shared::Esito ImpostaRiepilogoScheda1(data::Connection& db, const QString& idEnte, int anno) {
    static const QString righe = sqlRighe();
    auto fallito = [](const QString& motivo) {
        return shared::Esito::fallito(QStringLiteral("Riepilogo finanziario non aggiornato: ") + motivo);
    };
    data::Transaction tx(db);
    if (!tx.ok())
        return fallito(tx.error());
    QString error;
    if (!db.exec(QStringLiteral("DELETE FROM RiepilogoProgetti"), {}, &error) ||
        !db.exec(righe, {{QStringLiteral("e"), idEnte}, {QStringLiteral("y"), anno}}, &error) ||
        !scriviScheda1(db, idEnte, &error))
        return fallito(error);
    if (!tx.commit())
        return fallito(tx.error());
    return {};
}

} // namespace tolvschede
