/*
 * Turns a list of works into rows of Progetti and Beni_Alienare inside one transaction. Each work
 * is checked against the sector tree and the three-year window, and its amounts are completed:
 * Alieni is summed from its assets, then come the total cost, the yearly commitments and the
 * flags. One Progetti row is inserted, followed by one Beni_Alienare row per asset carrying the
 * new project's key. The category codes come from the year's SubSettori rows, read before the
 * transaction starts.
 */
#include "programme.h"

#include "inserter.h"

#include "data/connection.h"
#include "shared/codetables.h"

#include <QHash>

namespace installer {

namespace {

// The order must match the Source enum: these names build the Fin and Spesa columns, which are
// filled by iterating spesa in index order.
const char* const kSourceNames[SourceCount] = {
    "Proprio",          "Provincia", "Regione", "Stato", "CEE", "MutuoContributo", "MutuoSenzaContributo",
    "ProjectFinancing", "Alieni"};

QString yesNo(bool yes) {
    return yes ? QStringLiteral("si") : QStringLiteral("no");
}

} // namespace

bool writeProgramme(data::Connection& db, const QString& bodyCode, int year, const QList<Work>& works,
                    QString* error) {
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };

    // The category of a work is its leaf's, as the year's own lookup rows give it.
    QHash<int, QString> categoryOf;
    {
        QVector<QVariantList> rows;
        if (!db.rows(QStringLiteral("SELECT Id_subSettore, Cod_Categoria FROM SubSettori"), {}, &rows))
            return fail(QStringLiteral("SubSettori illeggibile"));
        for (const QVariantList& r : rows)
            categoryOf.insert(r.value(0).toInt(), r.value(1).toString());
    }

    // This column order is the order of the row built below; changing one without the other shifts
    // values into the wrong columns.
    QStringList columns = {"Id_Ente",         "Id_Settore", "Id_SubSettore", "Denominazione", "TipoProgetto",
                           "LivelloProgetto", "PrioGen",    "PrioSet",       "PrioCat"};
    for (const char* s : kSourceNames)
        columns.append(QStringLiteral("Fin") + QLatin1String(s));
    columns += {"CodFinProprio", "CodFinProvincia", "CodFinRegione", "CodFinStato"};
    for (const char* s : kSourceNames)
        columns.append(QStringLiteral("Spesa") + QLatin1String(s));
    columns += {"CostoProgetto",
                "Impegno_Spesa_Anno1",
                "Impegno_Spesa_Anno2",
                "Impegno_Spesa_Anno3",
                "Zona",
                "ConformitaUrbanistica",
                "RealizazioneAnnoincorso",
                "Tolv_Anno",
                "Stato_Attuazione",
                "Responsabile",
                "Categoria",
                "Cod_Categoria",
                "Rif_Bilancio",
                "Id",
                "GeoX",
                "GeoY",
                "GeoNum",
                "SommaDisposizione",
                "ModCapitalePrivato"};

    data::Transaction tx(db);
    if (!tx.ok())
        return fail(tx.error());
    Inserter progetti(db, QStringLiteral("Progetti"), columns);
    Inserter beni(db, QStringLiteral("Beni_Alienare"),
                  {"Id_Ente", "Id_Progetto", "Denominazione", "Titolo", "Rilevanza", "Anno", "Valore_Stimato",
                   "Rif_Catastale", "Sezione1", "Foglio1", "Particella1", "Sub1"});
    if (!progetti.ok())
        return fail(progetti.error());
    if (!beni.ok())
        return fail(beni.error());

    // Running counters per sector and per category: PrioSet and PrioCat are a work's position
    // among the works of its sector and of its category, in list order. Example: the first and
    // fourth works both in sector 3 get PrioSet 1 and 2.
    QHash<int, int> inSector, inCategory;
    QVariantList row;
    row.reserve(columns.size());
    for (int i = 0; i < works.size(); ++i) {
        const Work& w = works[i];
        const QString which = QStringLiteral("Opera %1 (%2): ").arg(i + 1).arg(w.denominazione);
        const shared::SectorNode* leaf = shared::sectorTreeLeaf(w.idSubSettore);
        if (!leaf || leaf->kind != shared::SectorNode::Kind::Category)
            return fail(which + QStringLiteral("%1 non è una categoria").arg(w.idSubSettore));
        if (w.tolvAnno < year || w.tolvAnno > year + 2)
            return fail(which + QStringLiteral("anno %1 fuori dal triennio").arg(w.tolvAnno));

        // Alieni is replaced by the sum of the asset values. Example: Proprio 100, Stato 50 and
        // assets of 30 and 20 give Alieni 50 and cost 200.
        std::array<qint64, SourceCount> spesa = w.spesa;
        spesa[Alieni] = 0;
        for (const Asset& a : w.assets) {
            if (a.valore <= 0 || a.anno < year || a.anno > year + 2)
                return fail(
                    which +
                    QStringLiteral("bene '%1' senza valore o fuori dal triennio").arg(a.denominazione));
            spesa[Alieni] += a.valore;
        }
        qint64 cost = 0;
        for (qint64 s : spesa) {
            if (s < 0)
                return fail(which + QStringLiteral("importo negativo"));
            cost += s;
        }
        // A work must cost something, though any single source may be zero.
        if (cost <= 0)
            return fail(which + QStringLiteral("opera senza costo"));

        // Example: year 2024 and tolvAnno 2025 give slot 1, so the whole cost goes to
        // Impegno_Spesa_Anno2 and RealizazioneAnnoincorso is no.
        const int slot = w.tolvAnno - year; // 0, 1 or 2
        row.clear();
        row << bodyCode << leaf->idSettore << w.idSubSettore << w.denominazione << w.tipo << w.livello
            << i + 1 << ++inSector[leaf->idSettore] << ++inCategory[w.idSubSettore];
        for (qint64 s : spesa)
            row << yesNo(s > 0);
        // The four CodFin codes are written as zero.
        row << 0 << 0 << 0 << 0;
        for (qint64 s : spesa)
            row << double(s);
        const QString category = categoryOf.value(w.idSubSettore);
        // The same category code fills both Categoria and Cod_Categoria; the empty Id text is
        // stored as null by Inserter.
        row << double(cost) << double(slot == 0 ? cost : 0) << double(slot == 1 ? cost : 0)
            << double(slot == 2 ? cost : 0) << w.zona << yesNo(w.conforme) << yesNo(slot == 0) << w.tolvAnno
            << w.statoAttuazione << w.responsabile << category << category << w.rifBilancio << QString()
            << w.geoX << w.geoY << 0 << 0.0
            << (w.modCapitalePrivato.isEmpty() ? QVariant() : QVariant(w.modCapitalePrivato));
        qint64 id = 0;
        // The new row's key links its assets in Beni_Alienare.
        if (!progetti.insert(row, &id))
            return fail(which + progetti.error());
        for (const Asset& a : w.assets)
            if (!beni.insert({bodyCode, id, a.denominazione, a.titolo, a.rilevanza, a.anno, double(a.valore),
                              a.rifCatastale, a.sezione, a.foglio, a.particella, a.sub}))
                return fail(which + beni.error());
    }
    // Every earlier return leaves the transaction uncommitted; the rows are committed only here.
    if (!tx.commit())
        return fail(tx.error());
    return true;
}

} // namespace installer
