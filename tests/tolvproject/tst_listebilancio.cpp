#include "paginelista.h"
#include "platform/fonts.h"
#include "programmafixture.h"
#include "support/strictwarnings.h"
#include "tolvproject/reports/listebilancio.h"
#include "tolvproject/reports/schedecheck.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using tolvproject::ListeBilancio;

namespace {

// The right edges of the amounts in the filled list's rows: the three years and the cost.
const int kFine[4] = {3460, 4160, 4860, 5560};

// An amount as printed ("%8.0n"), read back.
qint64 importo(const QString& testo) {
    QString t = testo.trimmed();
    t.remove(u'.');
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? v : -1;
}

// The amounts printed with their right edge at x, those of the rows and, apart, the total row's
// (at the height of "SPESA COMPLESSIVA").
struct Colonna {
    qint64 righe = 0;
    int quante = 0;
    std::optional<qint64> totale;
};
Colonna colonnaImporti(const QList<RecordedPage>& pages, int x) {
    Colonna c;
    for (const RecordedPage& p : pages) {
        const Drawn* spesa = p.text(QStringLiteral("SPESA COMPLESSIVA"));
        for (const Drawn& d : p.items) {
            if (d.kind != Drawn::Kind::Text || d.top() <= 1450 || d.top() >= 4550 || qAbs(d.right() - x) > 1)
                continue;
            if (spesa && d.top() == spesa->top())
                c.totale = importo(d.text);
            else {
                c.righe += importo(d.text);
                ++c.quante;
            }
        }
    }
    return c;
}

} // namespace

// The budget-reference lists, filled and blank, for the whole programme and the annual list.
class TestListeBilancio : public QObject {
    Q_OBJECT

    ProgrammaDiProva m_p;

    tolvproject::TFrmArchivio& ws() { return *m_p.app->FrmArchivio; }
    tolvproject::ReportState& stato() { return ws().Stampa; }
    int indice(int id) { return m_p.indice(id); }
    // `n` works of the body with commitments i, 2i, 3i and cost 6i + 1 (they never add up), the odd ones
    // in the annual list; works of another body that would change every sum.
    void opere(int n) {
        for (int i = 1; i <= n; ++i)
            m_p.lavoro(QStringLiteral("Opera %1").arg(i), {{"Impegno_Spesa_Anno1", i},
                                                           {"Impegno_Spesa_Anno2", 2 * i},
                                                           {"Impegno_Spesa_Anno3", 3 * i},
                                                           {"CostoProgetto", 6 * i + 1},
                                                           {"Rif_Bilancio", QStringLiteral("Cap. %1").arg(i)},
                                                           {"RealizazioneAnnoincorso", i % 2 ? "si" : "no"}});
        m_p.lavoro(QStringLiteral("Di un altro ente"), {{"Id_Ente", "002"},
                                                        {"Impegno_Spesa_Anno1", 5000},
                                                        {"CostoProgetto", 9000},
                                                        {"RealizazioneAnnoincorso", "si"}});
    }
    // One of the four entries, confirmed, the page before the first given as `dopo` when asked.
    bool stampa(bool compilata, bool annuale, const QString& dopo = QStringLiteral("0")) {
        m_p.prompts.questionAnswers = {true};
        m_p.prompts.inputAnswers = {dopo};
        if (compilata)
            annuale ? ws().MnuBilancioListaannualeClick() : ws().MnuBilancioInteroprogrammaClick();
        else
            annuale ? ws().mnuListannualeClick() : ws().MnuInteroprogrammaClick();
        return !m_p.laser->jobs.isEmpty();
    }

private Q_SLOTS:
    void initTestCase() { platform::installFontSubstitutes(); }
    void init() {
        failOnDataWarnings();
        m_p.make();
    }
    void cleanup() { m_p.close(); }

    // Each list shows the works of its set; the filled list's total row holds the sums of the rows it
    // printed (for the whole programme too, where the annual list's sums would not add up); the blank
    // list's total row holds no amount.
    void totalsAreTheSumsOfTheRows_data() {
        QTest::addColumn<bool>("compilata");
        QTest::addColumn<bool>("annuale");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("titolo");
        QTest::newRow("filled, whole programme")
            << true << false << 9 << "Lista progetti con riferimento bilancio";
        QTest::newRow("filled, annual list")
            << true << true << 5 << "Lista progetti con riferimento bilancio";
        QTest::newRow("blank, whole programme") << false << false << 9 << "Progetti programma triennale";
        QTest::newRow("blank, annual list") << false << true << 5 << "Progetti lista annuale";
    }
    void totalsAreTheSumsOfTheRows() {
        QFETCH(bool, compilata);
        QFETCH(bool, annuale);
        QFETCH(int, righe);
        QFETCH(QString, titolo);
        opere(9);
        m_p.open();
        QVERIFY(stampa(compilata, annuale));
        QCOMPARE(stato().CondizioneLista, annuale ? tolvproject::kCondizioneListaAnnuale : QString());
        QCOMPARE(m_p.prompts.shown[0].text,
                 QStringLiteral("Vuoi stampare la lista con i riferimenti di bilancio ?"));
        QCOMPARE(m_p.prompts.shown.size(), compilata ? 2 : 1); // only the filled list asks for the page
        const RecordedJob& job = m_p.laser->lastJob();
        QCOMPARE(job.title, titolo);
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        const QList<RecordedPage> lista = job.pages.mid(1);
        const QStringList nomi = paginelista::colonna(lista, 820, 1450);
        QCOMPARE(nomi.size(), righe);
        QVERIFY(!nomi.contains(QStringLiteral("Di un altro ente")));
        QVERIFY(lista.last().text(QStringLiteral("SPESA COMPLESSIVA")));

        const Colonna costo = colonnaImporti(lista, compilata ? kFine[3] : 5660);
        QCOMPARE(costo.quante, righe);
        for (int i = 0; i < 4 && compilata; ++i) {
            const Colonna c = colonnaImporti(lista, kFine[i]);
            QCOMPARE(c.quante, righe);
            // The cost's total ends 100 left of the rows' amounts.
            const Colonna t = i < 3 ? c : colonnaImporti(lista, kFine[3] - 100);
            QVERIFY(t.totale);
            QCOMPARE(*t.totale, c.righe);
        }
        if (!compilata) {
            const Drawn* spesa = lista.last().text(QStringLiteral("SPESA COMPLESSIVA"));
            for (const Drawn& d : lista.last().items)
                QVERIFY2(d.kind != Drawn::Kind::Text || d.top() != spesa->top() || d.text == spesa->text,
                         qPrintable(d.text));
        }
    }

    // Seven rows a page; the total in the slot after the last row, or at the top of a page of its own.
    // The filled list marks the index and numbers its pages after the page given, the blank list from 1.
    void pages_data() {
        QTest::addColumn<bool>("compilata");
        QTest::addColumn<int>("opere");
        QTest::addColumn<QList<int>>("perPagina");
        QTest::addColumn<QString>("primaEtichetta");
        QTest::newRow("filled, 10") << true << 10 << QList<int>{7, 3} << "pagina 12";
        QTest::newRow("filled, 14") << true << 14 << QList<int>{7, 7, 0} << "pagina 12";
        QTest::newRow("blank, 14") << false << 14 << QList<int>{7, 7, 0} << "pagina 1";
    }
    void pages() {
        QFETCH(bool, compilata);
        QFETCH(int, opere);
        QFETCH(QList<int>, perPagina);
        QFETCH(QString, primaEtichetta);
        this->opere(opere);
        m_p.open();
        stato().ContaPagine = 10;
        QVERIFY(stampa(compilata, false, QStringLiteral("10")));
        const RecordedJob& job = m_p.laser->lastJob();
        QCOMPARE(job.pages.size(), 1 + perPagina.size());
        QVERIFY(job.pages[0].text(compilata ? QStringLiteral(" Articolazione finanziaria della lista annuale")
                                            : QStringLiteral("Elenco con riferimento bilancio")));
        QVERIFY(job.pages[1].text(primaEtichetta));
        int numero = 0;
        for (int i = 0; i < perPagina.size(); ++i) {
            QStringList attesi;
            for (int k = 0; k < perPagina[i]; ++k)
                attesi.append(QString::number(++numero));
            QCOMPARE(paginelista::numeri(job.pages[i + 1], 1450), attesi);
        }
        QCOMPARE(indice(144), compilata ? 11 : 0);
        // The last label printed: the cover is 11, the list goes on from 12.
        QCOMPARE(stato().ContaPagine, compilata ? 10 + int(job.pages.size()) : 11);

        const RecordedPage& ultima = job.pages.last();
        const int t = perPagina.last();
        const int cima = 1400 + 450 * t;
        const Drawn* spesa = ultima.text(QStringLiteral("SPESA COMPLESSIVA"));
        QVERIFY(spesa);
        QVERIFY(paginelista::linea(ultima, 500, cima + 450, 6640, cima + 450));
        QVERIFY(paginelista::linea(ultima, 5760, cima, 5760, cima + 450));
        if (t > 0) {
            QCOMPARE(spesa->top(), cima + 150);
            QVERIFY(!paginelista::linea(ultima, 750, 1400, 750, 1450));
        } else {
            // At the top, below the heads' rule at 1450, and the rule at 750 reaching it.
            QCOMPARE(spesa->top(), 1600);
            QVERIFY(paginelista::linea(ultima, 750, 1400, 750, 1450));
            if (compilata)
                QVERIFY(colonnaImporti({ultima}, kFine[3]).totale);
        }
    }

    // The year columns are headed by the open year and the two after it; a budget reference longer
    // than its column wraps in it from the top of the row; the amounts of the first row one device
    // pixel below their line.
    void headsAndRows() {
        m_p.lavoro(QStringLiteral("Rotatoria"),
                   {{"Impegno_Spesa_Anno2", 1500},
                    {"CostoProgetto", 1500},
                    {"Rif_Bilancio", QStringLiteral("CAPITOLO 23456 ARTICOLO 12/B")}});
        m_p.open();
        QVERIFY(stampa(true, false));
        const RecordedPage& p = m_p.laser->lastJob().pages[1];
        for (const char* anno : {"2026", "2027", "2028"})
            QCOMPARE(p.text(QString::fromLatin1(anno))->top(), 1320);
        QCOMPARE(p.text(QStringLiteral("ELENCO DELLE OPERE PROGRAMMATE"))->font.pointSize(), 12);
        QCOMPARE(p.text(QStringLiteral("N."))->font.pointSize(), 7);
        const QStringList riferimento = paginelista::colonna({p}, 5810, 1450);
        for (const QString& riga : riferimento)
            QVERIFY(p.text(riga)->right() <= 6640);
        QVERIFY(riferimento.size() >= 2);
        QCOMPARE(riferimento.join(u' '), QStringLiteral("CAPITOLO 23456 ARTICOLO 12/B"));
        QCOMPARE(p.text(riferimento[0])->top(), 1500);
        QCOMPARE(p.text(QStringLiteral("Rotatoria"))->top(), 1500);
        const Drawn* anno2 = p.text(QStringLiteral("   1.500"));
        QCOMPARE(anno2->top(), 1601);
        QVERIFY(qAbs(anno2->rect.right() - kFine[1]) <= 1);
        QCOMPARE(p.text(QStringLiteral("1"))->top(), 1600);
    }

    // No work in the chosen set: "Archivio vuoto" and no question, no job; "No" prints nothing either.
    void nothingToPrint() {
        m_p.lavoro(QStringLiteral("Triennale"), {{"CostoProgetto", 10}});
        m_p.open();
        for (bool compilata : {true, false}) {
            m_p.prompts.shown.clear();
            QVERIFY(!stampa(compilata, true));
            QCOMPARE(m_p.prompts.messages(), QStringList{QStringLiteral("Archivio vuoto")});
            QCOMPARE(m_p.prompts.shown.size(), 1);
        }
        m_p.prompts.questionAnswers = {false};
        ws().MnuBilancioInteroprogrammaClick();
        QVERIFY(m_p.laser->jobs.isEmpty());
        QCOMPARE(indice(144), 0);

        // Within the whole programme: an empty set adds no page and no mark.
        tolvproject::Stampe& s = ws().stampe();
        int pagine = -1;
        QVERIFY(s.run([&] {
            s.beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            s.PrnCopertina();
            stato().CondizioneLista = tolvproject::kCondizioneListaAnnuale;
            pagine = ListeBilancio(s).ListaRiferimentoBilancioCompilato(tolvproject::Inizio::NuovaPagina);
            QVERIFY(s.endJob());
        }));
        QCOMPARE(pagine, 0);
        QCOMPARE(m_p.laser->lastJob().pages.size(), 1);
        QCOMPARE(indice(144), 0);
    }

    // "Lista riferimento bilancio" in the workspace's "&Stampe".
    void menuEntries() {
        m_p.open();
        const QList<std::tuple<QAction*, QString>> voci{
            {ws().MnuBilancioInteroprogramma, "Bilancio compilato"},
            {ws().MnuBilancioListaannuale, "Bilancio compilato"},
            {ws().MnuInteroprogramma, "Bilancio vuoto"},
            {ws().mnuListannuale, "Bilancio vuoto"}};
        for (const auto& [azione, menu] : voci) {
            auto* sotto = qobject_cast<QMenu*>(azione->parent());
            QCOMPARE(sotto->title(), menu);
            QCOMPARE(qobject_cast<QMenu*>(sotto->parent())->title(),
                     QStringLiteral("Lista riferimento bilancio"));
            m_p.prompts.shown.clear();
            azione->trigger();
            QCOMPARE(m_p.prompts.messages(), QStringList{QStringLiteral("Archivio vuoto")});
        }
        QCOMPARE(ws().MnuBilancioInteroprogramma->text(), QStringLiteral("Intero programma"));
        QCOMPARE(ws().mnuListannuale->text(), QStringLiteral("Lista annuale"));
    }
};

QTEST_MAIN(TestListeBilancio)
#include "tst_listebilancio.moc"
