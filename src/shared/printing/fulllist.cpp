/*
 * Turns a query of works into WorkRow values and draws them as the full list on the shared list
 * grid. readWorkRows checks the fields once, resolves their positions and reads every row by
 * position. printFullList picks one of two fixed column sets by variant, builds the grid's
 * headings and rules from it, adds the optional total slot, and lets printListGrid call layOutWork
 * for each row. The priority and source helpers do not depend on the variant.
 */
#include "shared/printing/fulllist.h"

#include "data/query.h"
#include "platform/printer.h"
#include "shared/codetables.h"
#include "shared/formato.h"
#include "shared/printing/pageengine.h"

namespace shared::printing {

namespace {

// Also the step between the sector and sub-sector lines and between successive priority and source
// lines.
constexpr int kPitch = 100; // the pitch of the fixed lines of a row (sector, priorities, sources)

const char* const kTotalText =
    "SPESA COMPLESSIVA PREVISTA PER LA REALIZZAZIONE DELL'INTERO PROGRAMMA DELLE OPERE PUBBLICHE";

// What differs between the two layouts.
struct Columns {
    bool number;         // the "N." column
    int sectorX;         // sector and sub-sector names
    int nameWidthPixels; // the width of the hidden memo box the names were wrapped in
    bool zone;           // the zone in place of the sources
    // The x positions of the vertical rules; the legend adds one at 730 for its N. column.
    std::vector<int> rules;
};

const Columns& columnsOf(FullListOptions::Variant variant) {
    // The programme layout starts the sector names at 550; the legend starts them at 750, to the
    // right of the N. column's rule.
    static const Columns programme{false, 550, 200, false, {1910, 3320, 3940, 4460, 5020, 5920}};
    static const Columns legend{true, 750, 185, true, {730, 1910, 3320, 3940, 4460, 5020, 5920}};
    return variant == FullListOptions::Variant::Legend ? legend : programme;
}

ListGrid fullListGrid(const FullListOptions& options, const Columns& columns) {
    const bool legend = options.variant == FullListOptions::Variant::Legend;
    ListGrid grid;
    grid.subtitle = options.subtitle;
    if (legend)
        grid.headings.push_back({500, 200, 1200, QStringLiteral("N.")});
    grid.headings.insert(grid.headings.end(), {{500, legend ? 1210 : 1410, 1200, QStringLiteral("Settore")},
                                               {1910, 1410, 1200, QStringLiteral("Denominazione dell'opera")},
                                               {3320, 620, 1200, QStringLiteral("Tipo di opera")},
                                               {3940, 520, 1150, QStringLiteral("Livello di")},
                                               {3940, 520, 1250, QStringLiteral("Progettazione")},
                                               {4460, 560, 1150, QStringLiteral("Ordine")},
                                               {4460, 560, 1250, QStringLiteral("di priorità")}});
    // The third value puts two-line headings at 1150 and 1250, while one-line headings sit at 1200
    // between them.
    if (legend) {
        grid.headings.push_back({5020, 900, 1200, QStringLiteral("Zona di appartenenza")});
    } else {
        grid.headings.push_back({5020, 900, 1150, QStringLiteral("Fonti di finanziamento")});
        grid.headings.push_back({5020, 900, 1250, QStringLiteral("e rispettivi capitoli di bilancio")});
    }
    grid.headings.push_back({5920, 740, 1150, QStringLiteral("Spesa prevista")});
    grid.headings.push_back({5920, 740, 1250, QStringLiteral("in migliaia di euro")});
    grid.lines = {{500, 1400, 6640, 1400}};
    for (int x : columns.rules)
        grid.rules.push_back({x});
    return grid;
}

// The texts of a work's row.
void layOutWork(GridRow& row, const WorkRow& work, const Columns& columns) {
    const int s = kGridRowText;
    if (columns.number)
        row.text(row.X(550), s, QString::number(work.prioGen));
    // Sector and sub-sector stay in their column: a long name goes on a further line.
    const int sectorWidth = 1910 - 50 - columns.sectorX;
    const int sectorX = row.X(columns.sectorX);
    const int sectorLines = row.lines(sectorX, s, work.sector + u':', sectorWidth, kPitch);
    // The sub-sector starts below however many lines the sector took; for example, a sector
    // wrapped onto 2 lines puts the sub-sector at s + 200.
    row.lines(sectorX, s + kPitch * sectorLines, work.subSector, sectorWidth, kPitch);
    // The name's wrap width is converted from screen pixels: 200 for the programme layout and 185
    // for the legend.
    row.lines(row.X(1960), s, work.name, PageEngine::fromScreenPixels(columns.nameWidthPixels));
    // Type and level sit one pitch below the row's first line, centred across the same x and width
    // as their headings.
    row.centred(3320, 620, s + 100, work.workType);
    row.centred(3940, 520, s + 100, work.designLevel);
    layOutPriorities(row, s, work);
    if (columns.zone)
        row.lines(row.X(5100), s, work.zone, PageEngine::fromScreenPixels(118));
    else
        layOutSources(row, row.X(5150), s, work);
    row.right(row.X(6400), s + 100, formatN(work.cost, 8, 0));
}

// The fields read, by position; the work's name, sector and sub-sector come first, as each kind of
// query names them.
QStringList rowFields(WorkColumns columns) {
    // Joined queries call the work Denominazione_2, so it comes first and index 0 is always the
    // work's name.
    QStringList names = columns == WorkColumns::Joined
                            ? QStringList{QStringLiteral("Denominazione_2"), QStringLiteral("Denominazione"),
                                          QStringLiteral("Denominazione_1")}
                            : QStringList{QStringLiteral("Denominazione")};
    names +=
        {QStringLiteral("Id_Progetto"), QStringLiteral("TipoProgetto"), QStringLiteral("LivelloProgetto"),
         QStringLiteral("PrioGen"),     QStringLiteral("PrioSet"),      QStringLiteral("PrioCat"),
         QStringLiteral("Zona"),        QStringLiteral("Responsabile"), QStringLiteral("CostoProgetto")};
    // The nine flag fields follow the fixed fields in fundingSources() order, which readWorkRows
    // relies on when it computes `flags`.
    for (const FundingSource& f : fundingSources())
        names.append(QString::fromLatin1(f.flagField));
    return names;
}

} // namespace

const std::array<FundingSource, 9>& fundingSources() {
    static const std::array<FundingSource, 9> sources{{
        {"FinProprio", "Propria"},
        {"FinProvincia", "Provincia"},
        {"FinRegione", "Regione"},
        {"FinStato", "Stato"},
        {"FinCEE", "U.E."},
        {"FinMutuoContributo", "Mutuo con contributo"},
        {"FinMutuoSenzaContributo", "Mutuo senza contributo"},
        {"FinProjectFinancing", "Finanziamento privato"},
        {"FinAlieni", "Alienazione immobili"},
    }};
    return sources;
}

std::vector<WorkRow> readWorkRows(const data::Query& query, WorkColumns columns) {
    const QStringList names = rowFields(columns);
    QString error;
    // A missing field fails the whole printout before any row is read.
    if (!query.requireFields(names, &error))
        throw PrintFailure(error);
    // Field positions once, values by position: the lists run over every work of a year.
    std::vector<int> at;
    for (const QString& n : names)
        at.push_back(query.fieldIndex(n));
    std::array<QString, 9> labels;
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i] = QString::fromUtf8(fundingSources()[i].label);
    // Index layout for Joined: 0 is the work's name, 1 and 2 the sector names, 3 Id_Progetto
    // through 11 CostoProgetto, and 12 to 20 the flags. WorksOnly gives first 1 and flags 10.
    const int joined = columns == WorkColumns::Joined ? 2 : 0; // the sector's and sub-sector's names
    const int first = 1 + joined;                              // Id_Progetto
    const int flags = first + 9;

    std::vector<WorkRow> rows;
    rows.reserve(size_t(query.rowCount()));
    for (int r = 0; r < query.rowCount(); ++r) {
        auto v = [&](int i) { return query.valueAt(r, at[i]); };
        WorkRow w;
        w.name = v(0).toString();
        if (joined) {
            w.sector = v(1).toString();
            w.subSector = v(2).toString();
        }
        w.idProgetto = v(first).toInt();
        // A null type or level leaves its text empty instead of looking up a code; designLevelCode
        // still becomes 0 in that case.
        w.workType = v(first + 1).isNull() ? QString() : workTypeText(v(first + 1).toInt());
        w.designLevelCode = v(first + 2).toInt();
        w.designLevel = v(first + 2).isNull() ? QString() : designLevelText(w.designLevelCode);
        w.prioGen = v(first + 3).toInt();
        w.prioSet = v(first + 4).toInt();
        w.prioCat = v(first + 5).toInt();
        w.zone = v(first + 6).toString();
        w.official = v(first + 7).toString();
        w.cost = platform::Money::fromVariant(v(first + 8));
        for (size_t i = 0; i < labels.size(); ++i)
            if (v(flags + int(i)).toString() == QLatin1String("si"))
                w.sources.append(labels[i]);
        rows.push_back(std::move(w));
    }
    return rows;
}

void layOutPriorities(GridRow& row, int y, const WorkRow& work) {
    // All three labels share one right edge, at the width "Categoria" would take from the column's
    // start; each value starts X(50) further right.
    const int x = row.X(4460) + row.width(QStringLiteral("Categoria"));
    const QString labels[] = {QStringLiteral("Gen."), QStringLiteral("Set."), QStringLiteral("Cat.")};
    const int values[] = {work.prioGen, work.prioSet, work.prioCat};
    for (int i = 0; i < 3; ++i) {
        row.right(x, y + i * kPitch, labels[i]);
        row.text(x + row.X(50), y + i * kPitch, QString::number(values[i]));
    }
}

void layOutSources(GridRow& row, int x, int y, const WorkRow& work) {
    // One line per funding source, each kPitch lower; a work with no source prints nothing here.
    for (int i = 0; i < work.sources.size(); ++i)
        row.text(x, y + i * kPitch, work.sources[i]);
}

GridTotal costTotal(const PageEngine& engine, const QString& label, platform::Money amount) {
    // The lambda copies the label and the amount but holds the engine by reference, so the engine
    // must outlive the grid's use of the total; the second argument is ignored.
    return {{5920}, [&engine, label, amount](int top, int) {
                engine.textAt(550, top + 150, label);
                engine.textRight(6640 - 200, top + 250, formatN(amount, 8, 0));
            }};
}

int printFullList(PageEngine& engine, const std::vector<WorkRow>& rows, const FullListOptions& options) {
    const Columns& columns = columnsOf(options.variant);
    ListGrid grid = fullListGrid(options, columns);
    grid.firstPage = options.firstPage;
    if (options.total)
        grid.total = costTotal(engine, QString::fromUtf8(kTotalText), *options.total);
    return printListGrid(engine, grid, rows.size(),
                         [&](size_t i, GridRow& row) { layOutWork(row, rows[i], columns); });
}

} // namespace shared::printing
