/*
 * Reads a work's three commitments and cost from a row of the list, compares them, formats the
 * total for its box, and writes the spread of every listed work's cost by year in a single
 * statement. The row functions only read; distribuisciRisorse alone writes, and it reads nothing
 * back.
 */
#include "tolvproject/budget/bilanciologica.h"

#include "data/query.h"
#include "shared/formato.h"
#include "tolvproject/priorities/priorita.h"

namespace tolvproject {

namespace {
// Index a of ImpegniProgetto::anni reads the column at the same index, so positions 0, 1 and 2
// stay those of the years y, y + 1 and y + 2.
const QString kImpegni[3] = {QStringLiteral("Impegno_Spesa_Anno1"), QStringLiteral("Impegno_Spesa_Anno2"),
                             QStringLiteral("Impegno_Spesa_Anno3")};
} // namespace

// True as soon as one year is above a default-constructed Money; zero or negative commitments in
// all three years give false.
bool ImpegniProgetto::qualcunoSopraZero() const {
    for (const platform::Money& m : anni)
        if (m > platform::Money())
            return true;
    return false;
}

ImpegniProgetto impegniDi(const data::RecordView& p) {
    ImpegniProgetto i;
    for (int a = 0; a < 3; ++a)
        i.anni[a] = p.asMoney(kImpegni[a]);
    i.costo = p.asMoney(u"CostoProgetto");
    return i;
}

bool impegniDifferenti(const data::RecordView& progetto) {
    return impegniDi(progetto).differenti();
}

QString testoTotale(platform::Money totale) {
    return shared::formatN(totale, 8, 0);
}

shared::Risultato<int> distribuisciRisorse(data::Connection& db, const QString& idEnte,
                                           const QList<int>& idProgetti, int annoAperto) {
    // :y is bound once to the open year and offset in SQL. With y = 2024 and Tolv_Anno 2025, Anno2
    // takes the cost and the flag becomes 'no'. IFNULL makes a missing cost 0. The ids go in as a
    // JSON array expanded by json_each, and rows of other bodies are never touched.
    return eseguiInTransazione(
        db,
        QStringLiteral(
            "UPDATE Progetti SET "
            "Impegno_Spesa_Anno1 = CASE WHEN Tolv_Anno = :y THEN IFNULL(CostoProgetto, 0) ELSE 0 END, "
            "Impegno_Spesa_Anno2 = CASE WHEN Tolv_Anno = :y + 1 THEN IFNULL(CostoProgetto, 0) ELSE 0 END, "
            "Impegno_Spesa_Anno3 = CASE WHEN Tolv_Anno = :y + 2 THEN IFNULL(CostoProgetto, 0) ELSE 0 END, "
            "RealizazioneAnnoincorso = CASE WHEN Tolv_Anno = :y THEN 'si' "
            "WHEN Tolv_Anno IN (:y + 1, :y + 2) THEN 'no' ELSE RealizazioneAnnoincorso END "
            "WHERE Id_Ente = :e AND Id_Progetto IN (SELECT CAST(value AS INTEGER) FROM json_each(:ids))"),
        {{QStringLiteral("e"), idEnte},
         {QStringLiteral("ids"), idsJson(idProgetti)},
         {QStringLiteral("y"), annoAperto}});
}

} // namespace tolvproject
