#include "data/query.h"
#include "platform/fonts.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "shared/formato.h"
#include "shared/printing/fulllist.h"
#include "shared/printing/pageengine.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"

#include <QTest>

using shared::printing::FullListOptions;
using shared::printing::PageEngine;
using shared::printing::WorkRow;

namespace {

const QString kTotal = QStringLiteral(
    "SPESA COMPLESSIVA PREVISTA PER LA REALIZZAZIONE DELL'INTERO PROGRAMMA DELLE OPERE PUBBLICHE");
const QString kLongName =
    QStringLiteral("Lavori di adeguamento sismico, impiantistico e funzionale della scuola media statale "
                   "Giovanni Pascoli di via Roma, con la sistemazione delle aree esterne, dei parcheggi "
                   "e della palestra comunale annessa al plesso scolastico");

WorkRow work(int n) {
    WorkRow w;
    w.idProgetto = n;
    w.sector = QStringLiteral("Viabilità");
    w.subSector = QStringLiteral("Viabilità interna");
    w.name = QStringLiteral("Strada %1").arg(n);
    w.workType = QStringLiteral("Manutenzione");
    w.designLevel = QStringLiteral("Esecutiva");
    w.prioGen = w.prioSet = w.prioCat = n;
    w.sources = {QStringLiteral("Propria")};
    w.zone = QStringLiteral("Centro");
    w.cost = platform::Money::fromUnits(100 * n);
    return w;
}

std::vector<WorkRow> works(int count) {
    std::vector<WorkRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(work(i));
    return rows;
}

bool isRule(const Drawn& d) {
    return d.kind == Drawn::Kind::Line && qRound(d.line.x1()) == 500 && qRound(d.line.x2()) == 6640 &&
           d.line.y1() >= 1400;
}

// The row rules of a page, from the heads' rule down.
QList<int> rules(const RecordedPage& page) {
    QList<int> ys;
    for (const Drawn& d : page.items)
        if (isRule(d))
            ys.append(qRound(d.line.y1()));
    std::sort(ys.begin(), ys.end());
    return ys;
}

// Every text of the rows lies between two row rules, none goes below the body box, each row holds one
// work. Gives what is wrong (empty when nothing) and counts the page's rows.
QString checkRows(const RecordedPage& page, int* rows) {
    const QList<int> ys = rules(page);
    if (ys.isEmpty() || ys.first() != 1400)
        return QStringLiteral("no heads' rule");
    for (int y : ys)
        if (y > 4550)
            return QStringLiteral("a rule at %1, below the body box").arg(y);
    QList<int> works(ys.size(), 0);
    for (const Drawn& d : page.items) {
        if (d.kind != Drawn::Kind::Text || d.top() < 1400 || d.font.pointSize() != 8)
            continue;
        const auto band = std::upper_bound(ys.begin(), ys.end(), d.top()) - ys.begin() - 1;
        if (band + 1 >= ys.size() || d.bottom() > ys[band + 1])
            return QStringLiteral("'%1' at %2-%3 runs over the rule below it")
                .arg(d.text)
                .arg(d.top())
                .arg(d.bottom());
        if (d.text == QLatin1String("Gen."))
            ++works[band];
    }
    // The slot of the total has no "Gen.": only work rows are counted.
    *rows = 0;
    for (int n : works) {
        if (n > 1)
            return QStringLiteral("two works in one row");
        *rows += n;
    }
    return {};
}

#define ROWS_OF(page, count)                                                                                 \
    do {                                                                                                     \
        const QString problem = checkRows(page, &count);                                                     \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                    \
    } while (false)

} // namespace

// The full list of works as the three programs print it, on a recording printer.
class TestFullList : public QObject {
    Q_OBJECT

    ScriptedPrompts m_prompts;
    std::shared_ptr<RecordingPrinter> m_device =
        std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 600);
    platform::PrinterRegistry m_registry{{m_device}, QStringLiteral("Laser")};
    platform::Printer m_printer{m_registry};

    QList<RecordedPage> print(const std::vector<WorkRow>& rows, const FullListOptions& options) {
        PageEngine engine(m_printer, m_prompts);
        engine.setHeading({QStringLiteral("Comune di Prova"), QStringLiteral("2026"), QString()});
        bool delivered = false;
        const bool ok = engine.run([&] {
            engine.beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            shared::printing::printFullList(engine, rows, options);
            delivered = engine.endJob();
        });
        if (!ok || !delivered)
            qFatal("the list failed: %s", qPrintable(m_prompts.messages().join(u'|')));
        return m_device->lastJob().pages;
    }

private Q_SLOTS:
    void initTestCase() { platform::installFontSubstitutes(); }
    void init() { failOnDataWarnings(); }

    // Seven rows of the least height fill a page; the total takes the slot after the last row, on a page
    // of its own when there is none left.
    void pagination_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("withTotal");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::addColumn<int>("totalTop"); // top of the total's slot on the last page; 0: no total
        QTest::newRow("none") << 0 << true << QList<int>{0} << 1400;
        QTest::newRow("6") << 6 << true << QList<int>{6} << 1400 + 6 * 450;
        QTest::newRow("7") << 7 << true << QList<int>{7, 0} << 1400;
        QTest::newRow("13") << 13 << true << QList<int>{7, 6} << 1400 + 6 * 450;
        QTest::newRow("7 without total") << 7 << false << QList<int>{7} << 0;
        QTest::newRow("none, without total") << 0 << false << QList<int>{0} << 0;
    }
    void pagination() {
        QFETCH(int, count);
        QFETCH(bool, withTotal);
        QFETCH(QList<int>, rowsPerPage);
        QFETCH(int, totalTop);
        FullListOptions options;
        options.subtitle = QStringLiteral("Elenco per priorità generale");
        if (withTotal)
            options.total = platform::Money::fromUnits(123456);
        const QList<RecordedPage> pages = print(works(count), options);
        QCOMPARE(pages.size(), rowsPerPage.size());
        for (int i = 0; i < pages.size(); ++i) {
            int rows = 0;
            ROWS_OF(pages[i], rows);
            QCOMPARE(rows, rowsPerPage[i]);
            QVERIFY(pages[i].text(QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE")));
            QCOMPARE(qRound(pages[i].text(options.subtitle)->rect.right()), 6490);
            QCOMPARE(pages[i].text(QStringLiteral("pagina %1").arg(i + 1))->top(), 4600);
        }
        const Drawn* total = pages.last().text(kTotal);
        QCOMPARE(total != nullptr, withTotal);
        if (withTotal) {
            QCOMPARE(total->top(), totalTop + 150);
            QCOMPARE(total->font.pointSize(), 9);
            const Drawn* sum = pages.last().text(QStringLiteral(" 123.456"));
            QVERIFY(sum);
            QCOMPARE(sum->top(), totalTop + 250);
            QVERIFY(qAbs(sum->rect.right() - 6440) <= 1);
            QVERIFY(rules(pages.last()).contains(totalTop + 450));
        }
        for (int i = 0; i + 1 < pages.size(); ++i)
            QVERIFY(!pages[i].text(kTotal));
    }

    // A row grows with what it holds (a long name, nine sources, a long sub-sector), never over the next
    // row or the footer, and the page breaks where the rows no longer fit.
    void rowsAreAsTallAsTheirContent() {
        std::vector<WorkRow> rows = works(7);
        rows[1].name = kLongName;
        rows[3].sources.clear();
        for (const auto& f : shared::printing::fundingSources())
            rows[3].sources.append(QString::fromUtf8(f.label));
        rows[4].subSector =
            QStringLiteral("Reti distribuzione energia elettrica e gas per le frazioni montane");
        FullListOptions options;
        options.total = platform::Money::fromUnits(1);
        const QList<RecordedPage> pages = print(rows, options);
        int listed = 0;
        for (const RecordedPage& p : pages) {
            int onPage = 0;
            ROWS_OF(p, onPage);
            listed += onPage;
        }
        QCOMPARE(listed, 7);
        QCOMPARE(pages.size(), 2);

        const RecordedPage& first = pages[0];
        const QList<int> ys = rules(first);
        // The long name's row: taller than the least height, its lines one under the other.
        QVERIFY(ys[2] - ys[1] > 450);
        QList<const Drawn*> nameLines;
        for (const Drawn& d : first.items)
            if (d.kind == Drawn::Kind::Text && d.left() == 1960 && d.top() > ys[1] && d.top() < ys[2])
                nameLines.append(&d);
        QVERIFY(nameLines.size() >= 6);
        for (int i = 1; i < nameLines.size(); ++i)
            QCOMPARE(nameLines[i]->top(), nameLines[i - 1]->top() + qRound(nameLines[0]->rect.height()));
        // Nine sources, in their order, 100 apart from the row's first line.
        const Drawn* propria = nullptr;
        for (const Drawn& d : first.items)
            if (d.text == QLatin1String("Propria") && d.top() > ys[3] && d.top() < ys[4])
                propria = &d;
        QVERIFY(propria);
        QCOMPARE(propria->top(), ys[3] + 50);
        QCOMPARE(first.text(QStringLiteral("Alienazione immobili"))->top(), ys[3] + 50 + 800);
        QCOMPARE(first.text(QStringLiteral("Alienazione immobili"))->left(), 5150);
        // A long sub-sector goes on a further line inside its column.
        QVERIFY(first.text(QStringLiteral("Viabilità:")));
        for (const Drawn& d : first.items)
            if (d.kind == Drawn::Kind::Text && d.left() == 550 && d.top() > 1400)
                QVERIFY2(d.right() <= 1910, qPrintable(d.text));
        // The column rules reach the last row.
        for (const Drawn& d : first.all(Drawn::Kind::Line))
            if (qRound(d.line.x1()) == 1910 && d.line.x1() == d.line.x2())
                QCOMPARE(qRound(d.line.y2()), ys.last());
    }

    // The cost in the format "%8.0n": thousands separators, no decimals, at least eight characters,
    // right-aligned to x 6400 on the row's second line.
    void costs_data() {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "       0";
        QTest::newRow("units") << qint64(70000) << "       7";
        QTest::newRow("thousands") << qint64(12340000) << "   1.234";
        QTest::newRow("half rounds away") << qint64(9995000) << "   1.000";
        QTest::newRow("millions") << qint64(12345678) * 10000 << "12.345.678";
        QTest::newRow("negative") << qint64(-25000000) << "  -2.500";
    }
    void costs() {
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        QCOMPARE(shared::formatN(platform::Money::fromRaw(raw).toDouble(), 8, 0), text);
        WorkRow w = work(1);
        w.cost = platform::Money::fromRaw(raw);
        const RecordedPage page = print({w}, {}).first();
        const Drawn* cost = page.text(text);
        QVERIFY(cost);
        QCOMPARE(cost->top(), 1400 + 50 + 100);
        QVERIFY(qAbs(cost->rect.right() - 6400) <= 1);
    }

    // The maps' legend: the number column, the narrower sector column, the zone in place of the sources.
    void legendVariant() {
        std::vector<WorkRow> rows = works(2);
        rows[0].zone = QStringLiteral("Zona artigianale di Sant'Angelo e frazioni della collina");
        FullListOptions options;
        options.variant = FullListOptions::Variant::Legend;
        options.subtitle = QStringLiteral("Legenda");
        const RecordedPage page = print(rows, options).first();
        int listed = 0;
        ROWS_OF(page, listed);
        QCOMPARE(listed, 2);
        QVERIFY(page.text(QStringLiteral("N.")));
        QVERIFY(page.text(QStringLiteral("Zona di appartenenza")));
        QVERIFY(!page.text(QStringLiteral("Fonti di finanziamento")));
        QVERIFY(!page.text(QStringLiteral("Propria")));
        QVERIFY(!page.text(kTotal));
        const Drawn* settore = page.text(QStringLiteral("Settore"));
        QVERIFY(qAbs(settore->rect.center().x() - (500 + 1210 / 2)) <= 1);
        QCOMPARE(page.text(QStringLiteral("Viabilità:"))->left(), 750);
        const Drawn* number = nullptr;
        for (const Drawn& d : page.items)
            if (d.text == QLatin1String("2") && d.left() == 550)
                number = &d;
        QVERIFY(number);
        QCOMPARE(number->top(), 1400 + 450 + 50);
        // The zone wrapped in its column, from x 5100.
        int zoneLines = 0;
        for (const Drawn& d : page.items)
            if (d.kind == Drawn::Kind::Text && d.left() == 5100 && d.top() < 1850) {
                ++zoneLines;
                QVERIFY(d.right() <= 5920);
            }
        QVERIFY(zoneLines >= 2);
        bool rule730 = false;
        for (const Drawn& d : page.all(Drawn::Kind::Line))
            rule730 = rule730 || (qRound(d.line.x1()) == 730 && qRound(d.line.y2()) == 1400 + 900);
        QVERIFY(rule730);
    }

    // The rows read from the join of sectors, sub-sectors and works: a source only when its flag is
    // exactly "si", in the fixed order; the names from the three Denominazione columns.
    void readWorkRows() {
        TempYears years;
        years.makeYear(2026);
        auto db = years.inspect(2026);
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO Progetti (Id_Ente, Denominazione, Id_Settore, Id_SubSettore, TipoProgetto, "
            "LivelloProgetto, PrioGen, FinProprio, FinProvincia, FinRegione, FinStato, FinCEE, "
            "FinMutuoContributo, FinMutuoSenzaContributo, FinProjectFinancing, FinAlieni, CostoProgetto) "
            "VALUES ('001', 'Depuratore', 4, 19, 7, 5, 1, 'no', 'si', 'SI', 'si ', NULL, 'si', 'sì', 'no', "
            "'si', 250)")));
        data::Query q(QStringLiteral("QPrnProgetti"));
        q.setConnection(db);
        q.setSql(QStringLiteral("SELECT * FROM Settori, SubSettori, Progetti WHERE "
                                "Settori.Id_Settore=SubSettori.Id_Settore AND "
                                "SubSettori.Id_SubSettore=Progetti.Id_SubSettore"));
        QVERIFY(q.open());
        const std::vector<WorkRow> rows = shared::printing::readWorkRows(q);
        QCOMPARE(rows.size(), size_t(1));
        const WorkRow& w = rows[0];
        QCOMPARE(w.sources, (QStringList{QStringLiteral("Provincia"), QStringLiteral("Mutuo con contributo"),
                                         QStringLiteral("Alienazione immobili")}));
        QCOMPARE(w.name, QStringLiteral("Depuratore"));
        QVERIFY(!w.sector.isEmpty() && !w.subSector.isEmpty() && w.sector != w.subSector);
        QCOMPARE(w.workType, QStringLiteral("Opera nuova"));
        QCOMPARE(w.designLevel, QStringLiteral("Stima dei costi"));
        QCOMPARE(w.cost, platform::Money::fromUnits(250));

        // A query without the fields the list prints is a failure of the printout.
        data::Query bare(QStringLiteral("QrSettori"));
        bare.setConnection(db);
        bare.setSql(QStringLiteral("SELECT * FROM Settori"));
        QVERIFY(bare.open());
        QVERIFY_THROWS_EXCEPTION(shared::printing::PrintFailure, shared::printing::readWorkRows(bare));
    }
};

QTEST_MAIN(TestFullList)
#include "tst_fulllist.moc"
