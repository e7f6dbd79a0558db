/*
 * Tests the HTML pages of the standard forms on a year folder that the fixture fills afresh before
 * each test. pagina() runs compilaScheda with fixed notes and returns the page, and righeScheda()
 * reduces it to its table rows for one comparison. riempiModello is tested on its own, placeholder
 * by placeholder, and modelli checks how every template is built. file() checks what ProduciScheda
 * writes to disk, and what it does when the forms folder is missing.
 */
#include "platform/paths.h"
#include "schedefixture.h"
#include "support/strictwarnings.h"
#include "tolvschede/schede/modelli.h"
#include "tolvschede/schede/schedehtml.h"

#include <QDir>
#include <QFile>
#include <QTest>

using osfixture::inserisci;
using osfixture::kEnte;
using osfixture::Y;
using schedefixture::compatte;
using schedefixture::righe;
using tolvschede::Scheda;

// The standard forms as HTML pages: the templates filled, the rows of each form, the files.
class TestSchedeHtml : public QObject {
    Q_OBJECT

    osfixture::AnnoNuovo m_anno;

    // Each test gets the connection of the year that init() has just made.
    data::Connection& db() { return m_anno.db(); }
    QString pagina(Scheda scheda) {
        // Both notes end in CR LF: form 1 prints the first note as written, and form 2 prints the
        // second with "<due>" escaped.
        tolvschede::ContestoSchede c{kEnte, Y, {}};
        c.note.NotaScheda1 = QStringLiteral("nota\r\ndue\r\n");
        c.note.NotaScheda2 = QStringLiteral("nota <due>\r\n");
        const auto p = tolvschede::compilaScheda(db(), scheda, c);
        // qFatal ends the whole run, because QVERIFY returns void and cannot be used in a function
        // that returns a QString.
        if (!p.ok())
            qFatal("%s", qPrintable(p.errore()));
        return p.valore();
    }
    // Cells are joined by "|" and rows by "; ", as the expected strings show.
    QString righeScheda(Scheda scheda) { return compatte(righe(pagina(scheda))); }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        // The new year must exist before annoSchede writes the form data into its connection.
        m_anno.nuovo();
        schedefixture::annoSchede(db());
    }
    // Runs once, after the last test.
    void cleanupTestCase() { m_anno.chiudi(); }

    void riempiModello_data() {
        QTest::addColumn<QString>("modello");
        QTest::addColumn<QStringList>("valori");
        QTest::addColumn<QString>("atteso");
        // Eleven values, v0 to v10, so that Campo[1] and Campo[10] are both in range.
        QStringList undici;
        for (int i = 0; i <= 10; ++i)
            undici.append(QStringLiteral("v%1").arg(i));
        // Only the first match of a placeholder is replaced; the second Campo[0] stays as written.
        QTest::newRow("first occurrence only") << "Campo[0] Campo[0]" << QStringList{"a"} << "a Campo[0]";
        // Campo[1] must not match the start of Campo[10], or the output would read "v11" instead
        // of "v10".
        QTest::newRow("1 is not the start of 10") << "Campo[10] Campo[1] Campo[0]" << undici << "v10 v1 v0";
        // Values whose placeholder is missing (Campo[0], Campo[1]) are skipped without error.
        QTest::newRow("a placeholder not there") << "x Campo[2]" << QStringList{"a", "b", "c"} << "x c";
        // <, >, & and " become entities, while CR LF passes through unchanged.
        QTest::newRow("values escaped") << "<p>Campo[0]</p>" << QStringList{"<b>R&D \"x\"</b>\r\n"}
                                        << "<p>&lt;b&gt;R&amp;D &quot;x&quot;&lt;/b&gt;\r\n</p>";
        // Replaced text is not scanned again: value 0 is the text "Campo[1]" and stays that way,
        // while the real Campo[1] becomes x.
        QTest::newRow("a value naming a placeholder")
            << "Campo[0]|Campo[1]" << QStringList{"Campo[1]", "x"} << "Campo[1]|x";
        // The rows replace only the first row marker; the second one stays in the page.
        QTest::newRow("rows at the first marker") << "<!--TestoRepeat-->Campo[0]<!--TestoRepeat-->"
                                                  << QStringList{"a"} << "<tr></tr>a<!--TestoRepeat-->";
    }
    void riempiModello() {
        QFETCH(QString, modello);
        QFETCH(QStringList, valori);
        QFETCH(QString, atteso);
        QCOMPARE(tolvschede::riempiModello(modello, valori, QStringLiteral("<tr></tr>")), atteso);
    }

    // Every template has the shared head and tail, the placeholders of its values and, but form 1, the row
    // marker after its table's head rows; its lines end in CR LF; an apostrophe is written as itself
    // ("all'art. 12", "DELL'INTERVENTO"), not escaped.
    void modelli() {
        for (Scheda s : tolvschede::kSchede) {
            const QString m = tolvschede::modelloScheda(s);
            // Form 1 has Campo[0]..Campo[31]; each other form has Campo[0]..Campo[3].
            const int valori = s == Scheda::S1 ? 32 : 4;
            for (int n = 0; n < valori; ++n)
                QVERIFY2(m.contains(QStringLiteral("Campo[%1]").arg(n)),
                         qPrintable(tolvschede::numeroScheda(s)));
            QCOMPARE(m.count(QStringLiteral("<!--TestoRepeat-->")), s == Scheda::S1 ? 0 : 1);
            if (s != Scheda::S1)
                QVERIFY(m.contains(QStringLiteral("</thead>\r\n<!--TestoRepeat-->")));
            QVERIFY2(!m.contains(QStringLiteral("\\'")), qPrintable(tolvschede::numeroScheda(s)));
            // Each "\r\n" holds one '\n', so equal counts mean there is no bare LF.
            QCOMPARE(m.count(u'\n'), m.count(QStringLiteral("\r\n")));
            QVERIFY(m.contains(QStringLiteral("<title>print_interventi</title>\r\n")));
            QVERIFY(m.endsWith(QStringLiteral("stampa questa pagina</a></div>\r\n</body>\r\n</html>\r\n")));
        }
    }

    // Form 1: the resources of the rebuild, with the goods and services in the first year and the totals
    // of their source's row; codes other than 01..04 count as "Altro".
    void scheda1_data() {
        QTest::addColumn<QStringList>("forniture");
        QTest::addColumn<QString>("capitali");
        QTest::addColumn<QString>("altro");
        QTest::addColumn<QString>("totali");
        // The columns are three years and a total; only rows 2 (capital), 5 (other) and 6 (totals)
        // depend on the supplies.
        QTest::newRow("no supplies") << QStringList() << "100.500,00|0,00|0,00|100.500,00"
                                     << "1.000,50|0,00|-5,00|995,50"
                                     << "201.000,50|150.000,00|-5,00|350.995,50";
        // Code 03 adds 1000 to the capital row (100.500 → 101.500). Codes 05 and 99 and a missing
        // code add 10+20+30=60 to Altro (995,50 → 1.055,50), so the totals grow by 1060
        // (350.995,50 → 352.055,50).
        QTest::newRow("by source") << QStringList{"CodFonte='03' Importo=1000", "CodFonte='05' Importo=10",
                                                  "CodFonte='99' Importo=20", "Importo=30"}
                                   << "101.500,00|0,00|0,00|101.500,00"
                                   << "1.060,50|0,00|-5,00|1.055,50"
                                   << "202.060,50|150.000,00|-5,00|352.055,50";
    }
    void scheda1() {
        QFETCH(QStringList, forniture);
        QFETCH(QString, capitali);
        QFETCH(QString, altro);
        QFETCH(QString, totali);
        for (const QString& f : forniture)
            inserisci(db(), QStringLiteral("Forniture"), f);
        const QString p = pagina(Scheda::S1);
        static const QRegularExpression importo(
            QStringLiteral("<td align=\"right\">(?:<b>)?([^<]*)(?:</b>)?</td>"));
        QStringList v;
        for (auto m = importo.globalMatch(p); m.hasNext();)
            v.append(m.next().captured(1).trimmed());
        // Seven rows of four amounts, plus one last cell.
        QCOMPARE(v.size(), 29);
        // Row r is cells 4r..4r+3, for example row 2 is cells 8..11.
        const auto riga = [&](int r) { return QStringList(v.mid(4 * r, 4)).join(u'|'); };
        QCOMPARE(riga(0), QStringLiteral("0,00|50.000,00|0,00|50.000,00"));
        QCOMPARE(riga(1), QStringLiteral("0,00|0,00|0,00|0,00"));
        QCOMPARE(riga(2), capitali);
        QCOMPARE(riga(3), QStringLiteral("49.500,00|0,00|0,00|49.500,00"));
        QCOMPARE(riga(4), QStringLiteral("50.000,00|100.000,00|0,00|150.000,00"));
        QCOMPARE(riga(5), altro);
        QCOMPARE(riga(6), totali);
        QCOMPARE(v.last(), QStringLiteral("7,00"));
        // The heading spans Y to Y+2 and names the body of the fixture.
        QVERIFY(p.contains(
            QStringLiteral("OPERE PUBBLICHE 2030/2032<br>\r\nDELL'AMMINISTRAZIONE Valfiorita<br>")));
        QVERIFY(p.contains(QStringLiteral("<p align=\"left\">  Nota:  nota\r\ndue\r\n</p>")));
    }

    // Form 2: the works in order of year, numbered so; each total under its own column.
    void scheda2() {
        const QString p = pagina(Scheda::S2);
        // Quote and ampersand are escaped but "à" stays a character. In the total row, a total of
        // the fourth amount column and of the columns after the flag is shown as &nbsp;.
        QCOMPARE(compatte(righe(p)),
                 QStringLiteral(
                     "1|A1|012|345|678|06|A02 05|Scuola &quot;Dante&quot; &amp; palestra à|1|"
                     "100.000,00|200.000,00|0,00|300.000,00|S|100.500,00|99; "
                     "2|B2|012|345|678||Z99 99|Strada comunale|2|0,00|50.000,00|0,00|50.000,00|N|0,00|; "
                     "&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;|TOTALE|"
                     "100.000,00|250.000,00|0,00|&nbsp;|&nbsp;|100.500,00|&nbsp;"));
        QVERIFY(p.contains(QStringLiteral("<p align=\"left\">Note: nota &lt;due&gt;\r\n</p>")));
        QVERIFY(p.contains(QStringLiteral("<p>Il responsabile del programma</p>\r\n<p></p>")));
    }

    // Form 2B: every asset of the folder with the number of its work in form 2, its value in euro in the
    // column of its year; a year without assets has no total.
    void scheda2b_data() {
        QTest::addColumn<QString>("togli");
        QTest::addColumn<QString>("atteso");
        // No asset is removed here, so all four appear, including "Altrui", which has no work
        // number.
        QTest::newRow("every asset")
            << QString()
            << "1|Ex scuola|N|S|30.250,00|0,00|0,00; |Altrui|N|S|0,00|0,00|5.000,00; "
               "1|Terreno &lt;via Roma&gt;|S|N|0,00|19.250,00|0,00; 1|Altro ente|N|S|1.000,00|0,00|0,00; "
               "&nbsp;|&nbsp;|&nbsp;|TOTALE|31.250,00|19.250,00|5.000,00";
        // "Altrui" is the only asset of the third year, so after its deletion that column's total
        // cell is empty instead of 0,00.
        QTest::newRow("none in the third year")
            << "Altrui"
            << "1|Ex scuola|N|S|30.250,00|0,00|0,00; 1|Terreno &lt;via Roma&gt;|S|N|0,00|19.250,00|0,00; "
               "1|Altro ente|N|S|1.000,00|0,00|0,00; &nbsp;|&nbsp;|&nbsp;|TOTALE|31.250,00|19.250,00|";
    }
    void scheda2b() {
        QFETCH(QString, togli);
        QFETCH(QString, atteso);
        // Deletes the assets named togli before the page is built.
        QVERIFY(db().exec(QStringLiteral("DELETE FROM Beni_Alienare WHERE Denominazione = :d"),
                          {{QStringLiteral("d"), togli}}));
        QCOMPARE(righeScheda(Scheda::S2b), atteso);
    }

    // Form 3: the works of the year with their official; the year's total under "Importo annualità".
    void scheda3_data() {
        QTest::addColumn<int>("funzionario");
        QTest::addColumn<QString>("nome");
        // Official 3 belongs to the body, so the name appears; official 1 does not, so both name
        // cells stay empty.
        QTest::newRow("the body's official") << 3 << "Rossi|Mario";
        QTest::newRow("another body's") << 1 << "|";
    }
    void scheda3() {
        QFETCH(int, funzionario);
        QFETCH(QString, nome);
        // No WHERE clause, so every work of the summary gets this official.
        QVERIFY(db().exec(QStringLiteral("UPDATE RiepilogoProgetti SET Id_Responsabile = :f"),
                          {{QStringLiteral("f"), funzionario}}));
        // Fills the three cells shown as %1 in the expected row.
        const QString vuota = QStringLiteral("&nbsp;-&nbsp;");
        QCOMPARE(righeScheda(Scheda::S3),
                 QStringLiteral("A1|%1|%1|Scuola &quot;Dante&quot; &amp; palestra à|%1|%2|100.000,00|"
                                "300.000,00|CPA|S|N|1|PD|2°/2030|4°/2031; "
                                "&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;|TOTALE|201.000,50|"
                                "&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;|&nbsp;")
                     .arg(vuota, nome));
    }

    // Form 4: the goods and services; a type that is neither shows none, an unknown official no name.
    void scheda4() {
        // Servizi gives si|no, and 1000.5 is printed as 1.000,50.
        inserisci(db(), QStringLiteral("Forniture"),
                  QStringLiteral("CodAmministrazione='F1' Tipologia='Servizi' CUI='C1' Descrizione='Pulizie' "
                                 "CPV='90910000' Importo=1000.5 Id_Responsabile=3 CodFonte='01'"));
        // Official 1 is not the body's, so both name cells are blank.
        inserisci(db(), QStringLiteral("Forniture"),
                  QStringLiteral("Tipologia='Forniture' Descrizione='Carta_&_toner' Importo=20 "
                                 "Id_Responsabile=1 CodFonte='04'"));
        // Lavori is neither type, so both flags are empty, and a missing amount prints as 0,00.
        inserisci(db(), QStringLiteral("Forniture"),
                  QStringLiteral("Tipologia='Lavori' Descrizione='Altro'"));
        QCOMPARE(righeScheda(Scheda::S4),
                 QStringLiteral("F1|si|no|C1|Pulizie|90910000|Rossi|Mario|1.000,50|01; "
                                "|no|si||Carta &amp; toner||||20,00|04; ||||Altro||||0,00|"));
        QVERIFY(pagina(Scheda::S4).contains(QStringLiteral("FORNITURE E SERVIZI 2030<br>")));
    }

    // The page as its file: Windows-1252 without a byte-order mark, CR LF.
    void file() {
        QTemporaryDir dir;
        // Paths are rooted in a temporary folder, so the forms folder can be created and then
        // removed.
        const platform::Paths paths(dir.path());
        // ProduciScheda needs this folder, as the second half of the test shows.
        QVERIFY(QDir().mkpath(paths.formsDir()));
        const auto file = tolvschede::ProduciScheda(db(), paths, Scheda::S2, {kEnte, Y, {}});
        QVERIFY2(file.ok(), qPrintable(file.errore()));
        // Form 2 is written to Schede/tmpScheda2.html.
        QCOMPARE(file.valore(), dir.path() + QStringLiteral("/Schede/tmpScheda2.html"));
        QFile f(file.valore());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        // The first bytes are "<html>", so no byte-order mark comes before them.
        QVERIFY(b.startsWith("<html>\r\n<head>"));
        // In Windows-1252, à is the single byte 0xE0.
        QVERIFY(b.contains("palestra \xE0</td>"));
        // Byte 0x92 is the Windows-1252 right single quotation mark.
        QVERIFY(b.contains("dell\x92intervento"));
        QCOMPARE(b.count('\n'), b.count("\r\n"));

        // Without the folder nothing is written, and the failure names the file.
        QVERIFY(QDir(paths.formsDir()).removeRecursively());
        // Form 1 is asked for with the folder gone, so the write has nowhere to go.
        const auto mancante = tolvschede::ProduciScheda(db(), paths, Scheda::S1, {kEnte, Y, {}});
        QVERIFY(!mancante.ok());
        QVERIFY(mancante.errore().contains(QStringLiteral("tmpScheda1.html")));
    }
};

// Runs on a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestSchedeHtml)
#include "tst_schedehtml.moc"
