#include "platform/fonts.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "shared/openyear.h"
#include "support/pdftools.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/reports/relazioni.h"
#include "tolvproject/reports/stampe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using tolvproject::StampaRelazioni;
using tolvproject::Stampe;

namespace {

const QString kFooter =
    QStringLiteral("Comune di Esempio - Programma triennale delle opere pubbliche - anno 2026 - 2028");

// A text of `pages` pages, each one line "Pagina <n>".
QByteArray pagine(int pages) {
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 Pagina 1";
    for (int n = 2; n <= pages; ++n)
        rtf += "\\par\\page Pagina " + QByteArray::number(n);
    return rtf + "\\par}";
}

// Where each text page landed on the sheets of a job, from its first sheet: "1 2 | 3 -" is a sheet with
// pages 1 and 2, then one with page 3 on the left only. A page drawn anywhere but at the left margin of
// either half shows as "?".
QString halves(const RecordedJob& job, int fromPage, int leftX, int rightX) {
    static const QRegularExpression number(QStringLiteral("^Pagina (\\d+)$"));
    QStringList sheets;
    for (int i = fromPage - 1; i < job.pages.size(); ++i) {
        QString left = QStringLiteral("-");
        QString right = QStringLiteral("-");
        for (const Drawn& d : job.pages[i].all(Drawn::Kind::Text)) {
            const auto m = number.match(d.text);
            if (!m.hasMatch())
                continue;
            if (qAbs(d.left() - leftX) <= 2)
                left = m.captured(1);
            else if (qAbs(d.left() - rightX) <= 2)
                right = m.captured(1);
            else
                left = right = QStringLiteral("?");
        }
        sheets.append(left + u' ' + right);
    }
    return sheets.join(QStringLiteral(" | "));
}

} // namespace

class TestRelazioni : public QObject {
    Q_OBJECT

    TempYears m_years;
    ScriptedPrompts m_prompts;
    std::unique_ptr<shared::OpenYear> m_year;
    std::shared_ptr<RecordingPrinter> m_laser;
    std::unique_ptr<platform::PrinterRegistry> m_registry;
    std::unique_ptr<platform::Printer> m_printer;
    tolvproject::ReportState m_state;
    std::unique_ptr<Stampe> m_stampe;

    QString testo(const QString& name) const {
        return m_years.yearFolder(2026) + QStringLiteral("/Testo/") + name;
    }
    void scrivi(const QString& name, const QByteArray& content) {
        QVERIFY(QDir().mkpath(QFileInfo(testo(name)).path()));
        QFile f(testo(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QVariant indice(int id) {
        return m_years.inspect(2026)->scalar(
            QStringLiteral("SELECT Indice FROM SubSettori WHERE Id_subSettore=:i"), {{"i", id}});
    }
    // The section 33's text in a job already on page `giaStampate`; gives the sheets PrnRelLoad reports.
    bool stampaDaPagina(int giaStampate, const QString& file, int* fogli = nullptr) {
        m_state.FileRelazione = testo(file);
        m_state.IdSubSettoreCorrente = 33;
        m_state.TitoloSezione = QStringLiteral("Settore Edilizia");
        m_state.TitoloListaBreve = QStringLiteral("Edilizia scolastica");
        m_state.ContaPagine = giaStampate;
        int stampati = -1;
        const bool ok = m_stampe->run([&] {
            m_stampe->beginJob(QPageLayout::Landscape, QStringLiteral("Prova"));
            for (int p = 1; p < giaStampate; ++p)
                m_stampe->newPage();
            StampaRelazioni relazioni(*m_stampe);
            stampati = relazioni.PrnRelLoad();
            QVERIFY(m_stampe->endJob());
        });
        if (fogli)
            *fogli = stampati;
        return ok;
    }

private Q_SLOTS:
    void initTestCase() {
        platform::installFontSubstitutes();
        m_years.makeYear(2026);
        QVERIFY(m_years.inspect(2026)->exec(QStringLiteral(
            "INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente) VALUES ('123', 'Comune', 'Esempio')")));
    }

    void init() {
        failOnDataWarnings();
        m_prompts = ScriptedPrompts();
        m_state = {};
        QDir(m_years.yearFolder(2026) + QStringLiteral("/Testo")).removeRecursively();
        QVERIFY(m_years.inspect(2026)->exec(QStringLiteral("UPDATE SubSettori SET Indice = 0")));
        m_year = std::make_unique<shared::OpenYear>(platform::Paths(m_years.root()));
        m_year->setIdEnte(QStringLiteral("123"));
        QString error;
        QVERIFY2(m_year->open(QStringLiteral("2026"), &error), qPrintable(error));
        m_laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 600);
        m_registry = std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{m_laser}, QStringLiteral("Laser"));
        m_printer = std::make_unique<platform::Printer>(*m_registry);
        m_stampe = std::make_unique<Stampe>(*m_printer, *m_year, m_state, m_prompts);
    }
    void cleanup() {
        m_stampe.reset();
        m_printer.reset();
        m_year.reset();
    }

    // Two pages to a sheet, the odd one on the left at 1732 twips and the even one on the right at
    // 9016 twips (722 and 3757 pixels at 600 dpi); the right half only when its page exists.
    void pagesSideBySide_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("sheets");
        QTest::newRow("1 page") << 1 << "1 -";
        QTest::newRow("2 pages") << 2 << "1 2";
        QTest::newRow("3 pages") << 3 << "1 2 | 3 -";
        QTest::newRow("5 pages") << 5 << "1 2 | 3 4 | 5 -";
    }
    void pagesSideBySide() {
        QFETCH(int, pages);
        QFETCH(QString, sheets);
        scrivi(QStringLiteral("Rel33.RTF"), pagine(pages));
        int fogli = 0;
        QVERIFY(stampaDaPagina(1, QStringLiteral("Rel33.RTF"), &fogli));
        const RecordedJob& job = m_laser->lastJob();
        QVERIFY(job.finished);
        // The job's first page was the caller's; the text begins on a new one.
        QVERIFY(job.pages[0].items.isEmpty());
        QCOMPARE(halves(job, 2, 722, 3757), sheets);
        QCOMPARE(fogli, tolvproject::fogliPerPagine(pages));
        QCOMPARE(job.pages.size(), 1 + fogli);
        QCOMPARE(m_state.ContaPagine, 1 + fogli);
    }

    // A long text whose page breaks fall inside paragraphs: each line is drawn on one page only, so the
    // PDF's text (what search and copy find) holds every word once and none twice.
    void eachLineOnceInThePdf() {
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 ";
        QStringList parole;
        for (int p = 1; p <= 40; ++p) {
            for (int w = 1; w <= 45; ++w) {
                parole.append(QStringLiteral("p%1w%2").arg(p).arg(w));
                rtf += parole.last().toLatin1() + ' ';
            }
            rtf += "\\par ";
        }
        scrivi(QStringLiteral("Rel33.RTF"), rtf + '}');

        QTemporaryDir cartella;
        const QString file = cartella.filePath(QStringLiteral("relazione.pdf"));
        m_prompts.fileAnswers = {file};
        m_registry = std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{
                std::make_shared<platform::VirtualPdfPrinter>(m_prompts)},
            platform::virtualPdfPrinterName());
        m_printer = std::make_unique<platform::Printer>(*m_registry);
        m_stampe = std::make_unique<Stampe>(*m_printer, *m_year, m_state, m_prompts);
        int fogli = 0;
        QVERIFY2(stampaDaPagina(1, QStringLiteral("Rel33.RTF"), &fogli),
                 qPrintable(m_prompts.messages().join(u'|')));
        QVERIFY(fogli >= 3); // page breaks enough, most of them inside a paragraph

        QMap<QString, int> volte;
        for (const PdfWord& w : pdfWords(file))
            if (w.text.startsWith(u'p') && w.text.contains(u'w'))
                ++volte[w.text];
        QStringList doppie, mancanti;
        for (const QString& p : std::as_const(parole)) {
            if (volte.value(p) > 1)
                doppie.append(p);
            else if (volte.value(p) == 0)
                mancanti.append(p);
        }
        QVERIFY2(doppie.isEmpty(), qPrintable(QStringLiteral("twice: ") + doppie.join(u' ')));
        QVERIFY2(mancanti.isEmpty(), qPrintable(QStringLiteral("missing: ") + mancanti.join(u' ')));
    }

    // Every sheet: the frame first (head box, body box, middle rule), the titles, the footer and the
    // job's page number; sizes set, the typeface left as the canvas held it.
    void eachSheetIsFramed() {
        scrivi(QStringLiteral("Rel33.RTF"), pagine(3));
        m_printer->setFontName(QStringLiteral("Arial"));
        QVERIFY(stampaDaPagina(1, QStringLiteral("Rel33.RTF")));
        const RecordedJob& job = m_laser->lastJob();
        for (int sheet = 1; sheet <= 2; ++sheet) {
            const RecordedPage& page = job.pages[sheet];
            const QList<Drawn> boxes = page.all(Drawn::Kind::Rect);
            QCOMPARE(boxes.size(), 2);
            QCOMPARE(boxes[0].rect, QRectF(QPointF(500, 246), QPointF(6640, 700)));
            QCOMPARE(boxes[1].rect, QRectF(QPointF(500, 800), QPointF(6640, 4560)));
            const QList<Drawn> lines = page.all(Drawn::Kind::Line);
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines[0].line, QLineF(3580, 900, 3580, 4460));
            // The frame comes before the text, which is drawn over it.
            QCOMPARE(page.items.first().kind, Drawn::Kind::Rect);

            const Drawn* title = page.text(QStringLiteral("Settore Edilizia"));
            QVERIFY(title);
            QVERIFY(qAbs(title->rect.right() - 3580) <= 1);
            QCOMPARE(title->top(), 400);
            QCOMPARE(title->font.pointSize(), 12);
            QCOMPARE(title->family(), QStringLiteral("Liberation Sans"));
            const Drawn* subtitle = page.text(QStringLiteral("Edilizia scolastica"));
            QVERIFY(subtitle);
            QCOMPARE(subtitle->left(), 550);
            QCOMPARE(subtitle->top(), 500);
            QCOMPARE(subtitle->font.pointSize(), 10);
            const Drawn* footer = page.text(kFooter);
            QVERIFY(footer);
            QCOMPARE(footer->left(), 500);
            QCOMPARE(footer->top(), 4600);
            QCOMPARE(footer->font.pointSize(), 9);
            const Drawn* label = page.text(QStringLiteral("pagina %1").arg(sheet + 1));
            QVERIFY(label);
            QVERIFY(qAbs(label->rect.right() - 6640) <= 1);
        }
    }

    // A text printed from page 9 of a job: its index mark is 9 and it ends the counter on its last sheet.
    void marksTheIndexAndCountsTheSheets() {
        scrivi(QStringLiteral("Rel33.RTF"), pagine(5));
        int fogli = 0;
        QVERIFY(stampaDaPagina(8, QStringLiteral("Rel33.RTF"), &fogli));
        QCOMPARE(fogli, 3);
        QCOMPARE(m_state.ContaPagine, 11);
        QCOMPARE(indice(33).toInt(), 9);
        const RecordedJob& job = m_laser->lastJob();
        QCOMPARE(job.pages.size(), 11);
        for (int p = 9; p <= 11; ++p)
            QVERIFY(job.pages[p - 1].text(QStringLiteral("pagina %1").arg(p)));
        QCOMPARE(halves(job, 9, 722, 3757), QStringLiteral("1 2 | 3 4 | 5 -"));
    }

    // Nothing to print: no page, no mark, the counter unchanged. A file in other case than the program
    // asks for (a year brought over from Windows) is found.
    void textsWithoutCharacters_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("sheets");
        QTest::newRow("missing") << "Rel139.RTF" << QByteArray() << 0;
        QTest::newRow("only paragraph breaks")
            << "Rel33.RTF" << QByteArray("{\\rtf1\\ansi \\par\\par\\page\\par}") << 0;
        QTest::newRow("an empty table")
            << "Rel33.RTF"
            << QByteArray("{\\rtf1\\ansi\\trowd\\cellx2000\\cellx4000\\intbl\\cell\\cell\\row}") << 0;
        QTest::newRow("a blank is a character") << "Rel33.RTF" << QByteArray("{\\rtf1\\ansi  \\par}") << 1;
        QTest::newRow("other case") << "rel33.rtf" << pagine(2) << 1;
    }
    void textsWithoutCharacters() {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, sheets);
        if (!content.isEmpty())
            scrivi(file, content);
        int fogli = -1;
        QVERIFY(stampaDaPagina(4, QStringLiteral("Rel33.RTF"), &fogli));
        QCOMPARE(fogli, sheets);
        QCOMPARE(m_laser->lastJob().pages.size(), 4 + sheets);
        QCOMPARE(m_state.ContaPagine, 4 + sheets);
        QCOMPARE(indice(33).toInt(), sheets ? 5 : 0);
    }

    // The editor's own print: a job of its own, wider pages (left at 1732 twips, right at 9216: 722 and
    // 3840 pixels), framed to 6660 with the report's name, the label at 6350; the editing geometry after.
    void editorsPrint() {
        platform::RichTextControl control;
        tolvproject::carattereBase(control);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("t.rtf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pagine(3));
        file.close();
        QVERIFY(control.load(file.fileName(), platform::RtfFormat));
        m_state.ContaPagine = 7;
        QVERIFY(tolvproject::stampaTestoEditor(*m_stampe, control, 19));

        const RecordedJob& job = m_laser->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QCOMPARE(halves(job, 1, 722, 3840), QStringLiteral("1 2 | 3 -"));
        for (int sheet = 1; sheet <= 2; ++sheet) {
            const RecordedPage& page = job.pages[sheet - 1];
            const QList<Drawn> boxes = page.all(Drawn::Kind::Rect);
            QCOMPARE(boxes.size(), 2);
            QCOMPARE(boxes[0].rect, QRectF(QPointF(500, 246), QPointF(6660, 700)));
            QCOMPARE(boxes[1].rect, QRectF(QPointF(500, 800), QPointF(6660, 4560)));
            QCOMPARE(page.all(Drawn::Kind::Line).value(0).line, QLineF(3580, 900, 3580, 4460));
            QList<const Drawn*> names;
            for (const Drawn& d : page.items)
                if (d.kind == Drawn::Kind::Text && d.text == QLatin1String("Depuratori"))
                    names.append(&d);
            QCOMPARE(names.size(), 2);
            QVERIFY(qAbs(names[0]->rect.right() - 3580) <= 1);
            QCOMPARE(names[0]->top(), 400);
            QCOMPARE(names[0]->font.pointSize(), 16);
            QCOMPARE(names[1]->left(), 550);
            QCOMPARE(names[1]->top(), 500);
            QCOMPARE(names[1]->font.pointSize(), 12);
            QVERIFY(page.text(kFooter));
            const Drawn* label = page.text(QStringLiteral("pagina %1").arg(sheet));
            QVERIFY(label);
            QCOMPARE(label->left(), 6350);
            QCOMPARE(label->font.pointSize(), 9);
        }
        // Neither the counter nor the index belong to this print.
        QCOMPARE(m_state.ContaPagine, 7);
        QCOMPARE(indice(19).toInt(), 0);
        QCOMPARE(control.pageGeometry(), platform::PageGeometry{});

        // A printer that fails: the error is shown and the editing geometry comes back all the same.
        m_laser->failNewPageAt = 2;
        QVERIFY(!tolvproject::stampaTestoEditor(*m_stampe, control, 19));
        QVERIFY(m_laser->lastJob().aborted);
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(control.pageGeometry(), platform::PageGeometry{});
    }

    // A file that is not RTF abandons the print with the reason; so does a call without a job.
    void unreadableTextAbandonsThePrint() {
        scrivi(QStringLiteral("Rel33.RTF"), "questo non è RTF");
        QVERIFY(!stampaDaPagina(2, QStringLiteral("Rel33.RTF")));
        QVERIFY(m_laser->lastJob().aborted);
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().contains(QStringLiteral("RTF")));
        QCOMPARE(indice(33).toInt(), 0);

        scrivi(QStringLiteral("Rel33.RTF"), pagine(1));
        m_state.FileRelazione = testo(QStringLiteral("Rel33.RTF"));
        StampaRelazioni relazioni(*m_stampe);
        QVERIFY(!m_stampe->run([&] { relazioni.PrnRelLoad(); }));
        QCOMPARE(m_prompts.messages().size(), 2);
        QCOMPARE(indice(33).toInt(), 0);
    }
};

QTEST_MAIN(TestRelazioni)
#include "tst_relazioni.moc"
