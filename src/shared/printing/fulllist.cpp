#include "shared/printing/fulllist.h"

#include "data/query.h"
#include "platform/printer.h"
#include "shared/codetables.h"
#include "shared/formato.h"
#include "shared/printing/pageengine.h"

namespace shared::printing {

namespace {

const QString kFont = QStringLiteral("Ms San Serif");

// The page, in layout units.
constexpr int kLeft = 500;
constexpr int kRight = 6640;
constexpr int kBodyTop = 1100;
constexpr int kHeadRule = 1400;
constexpr int kBodyBottom = 4550;
constexpr int kRowHeight = 450; // the least height of a row, and the height of the total's slot
constexpr int kRowsPerPage = 7;
// Room kept under the lowest text of a row that grows past the least height.
constexpr int kRowPadding = 20;
// The first line of a row, below its top rule.
constexpr int kRowText = 50;
// The pitch of the fixed lines of a row (sector, priorities, sources).
constexpr int kPitch = 100;

const char* const kTotalText =
    "SPESA COMPLESSIVA PREVISTA PER LA REALIZZAZIONE DELL'INTERO PROGRAMMA DELLE OPERE PUBBLICHE";

// What differs between the two layouts.
struct Columns {
    bool number;         // the "N." column
    int sectorX;         // sector and sub-sector names
    int nameWidthPixels; // the width of the hidden memo box the names were wrapped in
    bool zone;           // the zone in place of the sources
    std::vector<int> rules;
};

const Columns& columnsOf(FullListOptions::Variant variant) {
    static const Columns programme{false, 550, 200, false, {1910, 3320, 3940, 4460, 5020, 5920}};
    static const Columns legend{true, 750, 185, true, {730, 1910, 3320, 3940, 4460, 5020, 5920}};
    return variant == FullListOptions::Variant::Legend ? legend : programme;
}

// A text of a row: x in device pixels, y in layout units below the row's top rule.
struct Placed {
    int x;
    int y;
    QString text;
};

// Draws the pages: lays each row out once, measures it, and places it where there is room.
class FullList {
public:
    FullList(PageEngine& engine, const FullListOptions& options)
        : m_e(engine), m_p(engine.printer()), m_options(options), m_columns(columnsOf(options.variant)) {}

    void print(const std::vector<WorkRow>& rows) {
        m_p.setFontName(kFont);
        m_e.CalcolaPrnParametro();
        m_p.setFontSize(8);
        m_lineHeight = unitsDown(m_e.textHeight(QStringLiteral("Ag")));
        m_prioX = m_e.X(4460) + m_e.textWidth(QStringLiteral("Categoria"));

        size_t next = 0;
        std::vector<Placed> texts;
        int height = layOut(rows.empty() ? WorkRow{} : rows[0], texts);
        for (bool firstPage = true;; firstPage = false) {
            if (!firstPage)
                m_e.newPage();
            heads();
            int top = kHeadRule;
            for (int n = 0; next < rows.size() && n < kRowsPerPage; ++n) {
                // A row taller than a whole page still goes alone on one.
                if (n > 0 && top + height > kBodyBottom)
                    break;
                m_p.setFontSize(8);
                for (const Placed& t : texts)
                    m_e.textOut(t.x, m_e.Y(top + t.y), t.text);
                top += height;
                m_e.line(kLeft, top, kRight, top);
                if (++next < rows.size())
                    height = layOut(rows[next], texts);
            }
            closePage(top);
            if (next < rows.size())
                continue;
            if (!m_options.total)
                return;
            if (top + kRowHeight > kBodyBottom) {
                // No room left for the total: it goes in the first slot of a page of its own.
                m_e.newPage();
                heads();
                top = kHeadRule;
                closePage(top);
            }
            total(top);
            return;
        }
    }

private:
    int unitsDown(int pixels) const {
        const int scale = m_e.ScalaY() > 0 ? m_e.ScalaY() : 100;
        return (pixels * 100 + scale - 1) / scale;
    }

    // The lines of a text wrapped in a column, one under the other from y by `pitch`; how many.
    int lines(std::vector<Placed>& out, int x, int y, int pitch, const QString& text, int width) const {
        const QStringList wrapped = m_e.wrapLines(text, width);
        for (int i = 0; i < wrapped.size(); ++i)
            out.push_back({m_e.X(x), y + i * pitch, wrapped[i]});
        return int(wrapped.size());
    }

    void centred(std::vector<Placed>& out, int x0, int w, int y, const QString& text) const {
        out.push_back({m_e.X(x0) + (m_e.X(w) - m_e.textWidth(text)) / 2, y, text});
    }

    // The texts of a row and the row's height, in the 8 pt font.
    int layOut(const WorkRow& row, std::vector<Placed>& out) const {
        out.clear();
        const int s = kRowText;
        if (m_columns.number)
            out.push_back({m_e.X(550), s, QString::number(row.prioGen)});
        // Sector and sub-sector stay in their column: a long name goes on a further line.
        const int sectorWidth = 1910 - 50 - m_columns.sectorX;
        const int sectorLines = lines(out, m_columns.sectorX, s, kPitch, row.sector + u':', sectorWidth);
        lines(out, m_columns.sectorX, s + kPitch * sectorLines, kPitch, row.subSector, sectorWidth);
        lines(out, 1960, s, m_lineHeight, row.name, PageEngine::fromScreenPixels(m_columns.nameWidthPixels));
        centred(out, 3320, 620, s + 100, row.workType);
        centred(out, 3940, 520, s + 100, row.designLevel);
        const QString labels[] = {QStringLiteral("Gen."), QStringLiteral("Set."), QStringLiteral("Cat.")};
        const int values[] = {row.prioGen, row.prioSet, row.prioCat};
        for (int i = 0; i < 3; ++i) {
            out.push_back({m_prioX - m_e.textWidth(labels[i]), s + i * kPitch, labels[i]});
            out.push_back({m_prioX + m_e.X(50), s + i * kPitch, QString::number(values[i])});
        }
        if (m_columns.zone)
            lines(out, 5100, s, m_lineHeight, row.zone, PageEngine::fromScreenPixels(118));
        else
            for (int i = 0; i < row.sources.size(); ++i)
                out.push_back({m_e.X(5150), s + i * kPitch, row.sources[i]});
        const QString cost = formatN(row.cost.toDouble(), 8, 0);
        out.push_back({m_e.X(6400) - m_e.textWidth(cost), s + 100, cost});

        int bottom = 0;
        for (const Placed& t : out)
            bottom = std::max(bottom, t.y + m_lineHeight);
        return std::max(kRowHeight, bottom + kRowPadding);
    }

    void heads() const {
        m_p.setFontName(kFont);
        m_e.headBox();
        m_p.setFontSize(12);
        m_e.textCentred(500, 6160, 400, QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"));
        m_e.box(kLeft, 775, kRight, 1025);
        m_p.setFontSize(11);
        m_e.textRight(6640 - 150, 850, m_options.subtitle);
        m_e.box(kLeft, kBodyTop, kRight, kBodyBottom);

        m_p.setFontSize(8);
        const bool legend = m_options.variant == FullListOptions::Variant::Legend;
        if (legend)
            m_e.textCentred(500, 200, 1200, QStringLiteral("N."));
        m_e.textCentred(500, legend ? 1210 : 1410, 1200, QStringLiteral("Settore"));
        m_e.textCentred(1910, 1410, 1200, QStringLiteral("Denominazione dell'opera"));
        m_e.textCentred(3320, 620, 1200, QStringLiteral("Tipo di opera"));
        m_e.textCentred(3940, 520, 1150, QStringLiteral("Livello di"));
        m_e.textCentred(3940, 520, 1250, QStringLiteral("Progettazione"));
        m_e.textCentred(4460, 560, 1150, QStringLiteral("Ordine"));
        m_e.textCentred(4460, 560, 1250, QStringLiteral("di priorità"));
        if (legend) {
            m_e.textCentred(5020, 900, 1200, QStringLiteral("Zona di appartenenza"));
        } else {
            m_e.textCentred(5020, 900, 1150, QStringLiteral("Fonti di finanziamento"));
            m_e.textCentred(5020, 900, 1250, QStringLiteral("e rispettivi capitoli di bilancio"));
        }
        m_e.textCentred(5920, 740, 1150, QStringLiteral("Spesa prevista"));
        m_e.textCentred(5920, 740, 1250, QStringLiteral("in migliaia di euro"));
        m_e.line(kLeft, kHeadRule, kRight, kHeadRule);
    }

    // The column rules down to the last row's rule, the footer and the page label.
    void closePage(int bottom) const {
        for (int x : m_columns.rules)
            m_e.line(x, kBodyTop, x, bottom);
        m_e.footer();
        m_e.pageLabel(m_p.pageNumber());
    }

    // The grand total in the slot from `top`, in the footer's 9 pt.
    void total(int top) const {
        m_e.line(5920, top, 5920, top + kRowHeight);
        m_e.line(kLeft, top + kRowHeight, kRight, top + kRowHeight);
        m_e.textAt(550, top + 150, QString::fromUtf8(kTotalText));
        m_e.textRight(6640 - 200, top + 250, formatN(m_options.total->toDouble(), 8, 0));
    }

    PageEngine& m_e;
    platform::Printer& m_p;
    const FullListOptions& m_options;
    const Columns& m_columns;
    int m_lineHeight = 0;
    int m_prioX = 0;
};

const QStringList kRowFields = {QStringLiteral("Id_Progetto"),     QStringLiteral("Denominazione"),
                                QStringLiteral("Denominazione_1"), QStringLiteral("Denominazione_2"),
                                QStringLiteral("TipoProgetto"),    QStringLiteral("LivelloProgetto"),
                                QStringLiteral("PrioGen"),         QStringLiteral("PrioSet"),
                                QStringLiteral("PrioCat"),         QStringLiteral("Zona"),
                                QStringLiteral("CostoProgetto")};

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

std::vector<WorkRow> readWorkRows(const data::Query& query) {
    QStringList names = kRowFields;
    for (const FundingSource& f : fundingSources())
        names.append(QString::fromLatin1(f.flagField));
    QString error;
    if (!query.requireFields(names, &error))
        throw PrintFailure(error);
    // Field positions once, values by position: the lists run over every work of a year.
    std::vector<int> at;
    for (const QString& n : names)
        at.push_back(query.fieldIndex(n));
    std::array<QString, 9> labels;
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i] = QString::fromUtf8(fundingSources()[i].label);

    std::vector<WorkRow> rows;
    rows.reserve(size_t(query.rowCount()));
    for (int r = 0; r < query.rowCount(); ++r) {
        auto v = [&](int i) { return query.valueAt(r, at[i]); };
        WorkRow w;
        w.idProgetto = v(0).toInt();
        w.sector = v(1).toString();
        w.subSector = v(2).toString();
        w.name = v(3).toString();
        w.workType = v(4).isNull() ? QString() : workTypeText(v(4).toInt());
        w.designLevelCode = v(5).toInt();
        w.designLevel = v(5).isNull() ? QString() : designLevelText(w.designLevelCode);
        w.prioGen = v(6).toInt();
        w.prioSet = v(7).toInt();
        w.prioCat = v(8).toInt();
        w.zone = v(9).toString();
        w.cost = platform::Money::fromVariant(v(10));
        for (size_t i = 0; i < labels.size(); ++i)
            if (v(int(kRowFields.size() + i)).toString() == QLatin1String("si"))
                w.sources.append(labels[i]);
        rows.push_back(std::move(w));
    }
    return rows;
}

void printFullList(PageEngine& engine, const std::vector<WorkRow>& rows, const FullListOptions& options) {
    FullList(engine, options).print(rows);
}

} // namespace shared::printing
