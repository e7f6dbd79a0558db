/*
 * Rebuilds the body's ProgettiOsservatorio rows from its Progetti rows. Four SQL statements run in
 * order inside one transaction, bound to :e for the body and :y for the open year. The first two
 * rewrite Progetti itself: they derive the funding flags, clamp the year into the programme's
 * three years and move the whole cost into that year's commitment. The old observatory rows are
 * then deleted, and the normalized works are copied across with design level, priority and
 * official translated on the way.
 */
#include "tolvschede/osservatorio/trasferimento.h"

#include "data/connection.h"
#include "tolvschede/codici.h"

#include <QStringList>

namespace tolvschede {

namespace {

// Nine sources, each with a Fin flag and a Spesa amount; the name is spliced into both column
// names.
constexpr const char* kFonti[] = {
    "Proprio",          "Provincia", "Regione", "Stato", "CEE", "MutuoContributo", "MutuoSenzaContributo",
    "ProjectFinancing", "Alieni"};

QString s(const char* text) {
    return QString::fromLatin1(text);
}

// The funding flags from the amounts, and the year brought into the three of the programme.
QString sqlNormalizza() {
    QStringList set;
    for (const char* f : kFonti)
        set.append(QStringLiteral("Fin%1 = CASE WHEN Spesa%1 > 0 THEN 'si' ELSE 'no' END").arg(s(f)));
    // Example with :y = 2025: a NULL year or 2023 becomes 2025, 2029 becomes 2027, and 2026 is
    // kept.
    set.append(QStringLiteral("Tolv_Anno = CASE WHEN IFNULL(Tolv_Anno, 0) < :y THEN :y "
                              "WHEN Tolv_Anno > :y + 2 THEN :y + 2 ELSE Tolv_Anno END"));
    return QStringLiteral("UPDATE Progetti SET %1 WHERE Id_Ente = :e").arg(set.join(QStringLiteral(", ")));
}

// The whole cost in the work's year: a split of it over the three years is replaced.
QString sqlImpegni() {
    QStringList set;
    // This runs after sqlNormalizza, so a year from :y to :y + 2 puts the whole cost into
    // commitment 1, 2 or 3 and sets the other two to 0.
    for (int k = 1; k <= 3; ++k)
        set.append(QStringLiteral("Impegno_Spesa_Anno%1 = CASE WHEN Tolv_Anno = :y + %2 "
                                  "THEN IFNULL(CostoProgetto, 0) ELSE 0 END")
                       .arg(k)
                       .arg(k - 1));
    set.append(QStringLiteral("RealizazioneAnnoincorso = CASE WHEN Tolv_Anno = :y THEN 'si' ELSE 'no' END"));
    return QStringLiteral("UPDATE Progetti SET %1 WHERE Id_Ente = :e").arg(set.join(QStringLiteral(", ")));
}

QString sqlCopia() {
    QStringList colonne, valori;
    auto copia = [&](const QString& campo) {
        colonne.append(campo);
        valori.append(QStringLiteral("p.") + campo);
    };
    for (const char* c :
         {"Id_Progetto", "Id", "Id_Ente", "Id_Settore", "Id_SubSettore", "Denominazione", "TipoProgetto"})
        copia(s(c));
    // The two programs number the design levels differently.
    QStringList livelli;
    // Only levels 1 to 5 whose number changes get a WHEN branch; every other value passes through
    // the ELSE unchanged.
    for (int l = 1; l <= 5; ++l)
        if (livelloDaProgramma(l) != l)
            livelli.append(QStringLiteral("WHEN %1 THEN %2").arg(l).arg(livelloDaProgramma(l)));
    colonne.append(QStringLiteral("LivelloProgetto"));
    valori.append(
        QStringLiteral("CASE p.LivelloProgetto %1 ELSE p.LivelloProgetto END").arg(livelli.join(u' ')));
    colonne.append(QStringLiteral("Priorita"));
    // After normalization the year is :y, :y + 1 or :y + 2, which gives priority 1, 2 or 3.
    valori.append(QStringLiteral("CASE p.Tolv_Anno WHEN :y THEN 1 WHEN :y + 1 THEN 2 ELSE 3 END"));
    for (const char* f : kFonti)
        copia(QStringLiteral("Fin") + s(f));
    for (const char* f : kFonti)
        copia(QStringLiteral("Spesa") + s(f));
    for (const char* c :
         {"CostoProgetto", "Impegno_Spesa_Anno1", "Impegno_Spesa_Anno2", "Impegno_Spesa_Anno3", "Zona",
          "ConformitaUrbanistica", "RealizazioneAnnoincorso", "Tolv_Anno", "GeoX", "GeoY", "GeoNum",
          "Cod_Categoria", "ModCapitalePrivato", "Categoria", "Responsabile"})
        copia(s(c));
    colonne.append(QStringLiteral("Id_Responsabile"));
    // A card whose Responsabile matches no name gets a NULL Id_Responsabile through the LEFT JOIN.
    // The rows are inserted in order of PrioGen and then Id_Progetto.
    valori.append(QStringLiteral("f.id"));
    // An official is found by the name the card stored: title, first name and surname joined by single
    // blanks, compared exactly; of several so named the last in the table.
    return QStringLiteral(
               "INSERT INTO ProgettiOsservatorio (%1) "
               "WITH f AS (SELECT IFNULL(Titolo, '') || ' ' || IFNULL(Nome, '') || ' ' || IFNULL(Cognome, "
               "'') "
               "AS nome, MAX(Id_Responsabile) AS id FROM Responsabile WHERE Id_Ente = :e GROUP BY 1) "
               "SELECT %2 FROM Progetti p LEFT JOIN f ON f.nome = p.Responsabile WHERE p.Id_Ente = :e "
               "ORDER BY p.PrioGen, p.Id_Progetto")
        .arg(colonne.join(QStringLiteral(", ")), valori.join(QStringLiteral(", ")));
}

} // namespace

shared::Esito TrasferisciProgetti(data::Connection& db, const QString& idEnte, int anno) {
    // The order is required. The normalization must come before the commitments, which read the
    // clamped year, and the delete must come before the copy so that each work appears once. The
    // statements are built once and cached.
    static const QStringList passi{sqlNormalizza(), sqlImpegni(),
                                   QStringLiteral("DELETE FROM ProgettiOsservatorio WHERE Id_Ente = :e"),
                                   sqlCopia()};
    auto fallito = [](const QString& motivo) {
        return shared::Esito::fallito(QStringLiteral("Trasferimento dei progetti non riuscito: ") + motivo);
    };
    data::Transaction tx(db);
    if (!tx.ok())
        return fallito(tx.error());
    const QVariantMap params{{QStringLiteral("e"), idEnte}, {QStringLiteral("y"), anno}};
    QString error;
    // Every statement gets the same two parameters. The first one that fails stops the run before
    // the commit.
    for (const QString& sql : passi)
        if (!db.exec(sql, params, &error))
            return fallito(error);
    if (!tx.commit())
        return fallito(tx.error());
    return {};
}

} // namespace tolvschede
