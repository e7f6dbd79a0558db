#include "installer/installer.h"

#include "data/connection.h"
#include "platform/pdfprinter.h"
#include "platform/printers.h"
#include "support/environment.h"
#include "support/pdftools.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/windowfit.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/statistics/etichettabarra.h"
#include "tolvproject/statistics/statistiche.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using tolvproject::GraficoStatistiche;
using tolvproject::TFrmStatistiche;
using tolvproject::TolvProjectApp;
using tolvproject::statistiche::EtichettaBarra;
using tolvproject::statistiche::Pagina;

namespace {

const QDate kOggi(2026, 6, 1);
// The demo programme of this day's year; the year before, its works with names of one long word.
const int kDemo = 2026;
const int kParoleLunghe = 2025;
const QString kParolaLunga = QStringLiteral("Zonaindustrialeconsortiledellavallealtadelfiume");

const QRegularExpression kNumeroPercento(QStringLiteral("[0-9.,]+ %"));

qreal corpo(const QFont& f) {
    return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
}

// What every mark laid out must be: each line within the width (but a number alone, too wide even in
// the smallest type), no character lost or moved, every number with its "%" on one line, the type made
// smaller only where a word does not fit, and a word broken only in the smallest type.
void verificaEtichetta(const QString& testo, const QFont& base, qreal larghezza, const EtichettaBarra& e) {
    const QFontMetricsF metriche(e.font);
    const qreal minimo = corpo(base) * 2 / 3 - 0.01;
    QVERIFY2(corpo(e.font) <= corpo(base) && corpo(e.font) >= minimo, qPrintable(e.font.toString()));
    for (const QString& riga : e.righe)
        QVERIFY2(metriche.horizontalAdvance(riga) <= larghezza ||
                     kNumeroPercento.match(riga).captured() == riga,
                 qPrintable(riga));
    QString senzaSpazi = testo;
    senzaSpazi.remove(u' ');
    QCOMPARE(e.righe.join(QString()).remove(u' '), senzaSpazi);
    for (auto it = kNumeroPercento.globalMatch(testo); it.hasNext();) {
        const QString unita = it.next().captured();
        QVERIFY2(std::any_of(e.righe.cbegin(), e.righe.cend(),
                             [&](const QString& r) { return r.contains(unita); }),
                 qPrintable(e.righe.join(u'|')));
    }
    const QStringList parole = testo.split(u' ', Qt::SkipEmptyParts);
    const QFontMetricsF intere(base);
    const bool entranoTutte = std::all_of(parole.cbegin(), parole.cend(), [&](const QString& p) {
        return intere.horizontalAdvance(p) <= larghezza;
    });
    if (entranoTutte)
        QCOMPARE(e.font, base);
    bool spezzata = false;
    for (const QString& parola : parole)
        spezzata = spezzata ||
                   (parola != u'%' && !std::any_of(e.righe.cbegin(), e.righe.cend(), [&](const QString& r) {
                        return r.split(u' ').contains(parola);
                    }));
    if (spezzata)
        QVERIFY2(corpo(e.font) < corpo(base) * 2 / 3 + 0.01, qPrintable(e.righe.join(u'|')));
}

// The numbers of a page followed, on their line, by "%": the percentages as they read on paper.
QStringList percentuali(const QList<PdfWord>& parole, int pagina) {
    QStringList out;
    for (const PdfWord& n : parole) {
        if (n.page != pagina || !QRegularExpression(QStringLiteral("^[0-9.,]+$")).match(n.text).hasMatch())
            continue;
        for (const PdfWord& p : parole)
            if (p.page == pagina && p.text == u'%' && std::abs(p.box.top() - n.box.top()) < 0.5 &&
                p.box.left() > n.box.right() && p.box.left() - n.box.right() < n.box.height())
                out.append(n.text + QStringLiteral(" %"));
    }
    out.sort();
    return out;
}

// The words of a page as one text, ligatures read as their letters.
QString testoPagina(const QList<PdfWord>& parole, int pagina) {
    QStringList out;
    for (const PdfWord& p : parole)
        if (p.page == pagina)
            out.append(p.text.normalized(QString::NormalizationForm_KC));
    return out.join(u' ');
}

} // namespace

class TestEtichetteGrafici : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;

    QString pdf(const QString& nome) const { return m_dir.filePath(nome + QStringLiteral(".pdf")); }

    void apri(int anno) {
        m_prompts = ScriptedPrompts();
        m_app = std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_dir.path(), kOggi));
        m_app->setIdEnte(QString::fromLatin1(installer::BodyCode));
        // The PDF printer is the default one: every print is read back from its file.
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{
                std::make_shared<platform::VirtualPdfPrinter>(m_prompts)},
            platform::virtualPdfPrinterName()));
        m_app->FrmModuloDati->AnnoArchivio = QString::number(anno);
        QVERIFY(m_app->FrmModuloDati->Inizializza_Database());
    }

    // "Funzioni" > "Statistiche" > "Grafici", and `fai` on the statistics window shown on the screen.
    void conLeStatistiche(const std::function<void(TFrmStatistiche&)>& fai) {
        bool fatto = false;
        m_prompts.onExec = [&](QDialog& d) {
            auto* w = qobject_cast<TFrmStatistiche*>(&d);
            if (!w)
                return int(QDialog::Rejected);
            w->show();
            if (QTest::qWaitForWindowExposed(w))
                fai(*w);
            fatto = true;
            w->hide();
            return int(QDialog::Rejected);
        };
        m_app->FrmArchivio->MnuGrafici->trigger();
        QVERIFY(fatto);
    }

private Q_SLOTS:
    void initTestCase() {
        QString errore;
        QVERIFY2(installer::makeDemoInstallation(m_dir.path(), QString(), &errore, nullptr,
                                                 platform::Clock::fixed(kOggi)),
                 qPrintable(errore));
        // The year before: each zone one long word (one with no place to break, one joined by "-"), and
        // private funding the largest source.
        auto db = data::Connection::open(
            m_dir.filePath(QStringLiteral("data/%1/tolv.sqlite").arg(kParoleLunghe)), &errore);
        QVERIFY2(db, qPrintable(errore));
        QVERIFY2(db->exec(QStringLiteral("UPDATE Progetti SET Zona = CASE Zona "
                                         "WHEN 'Centro storico' THEN :lunga "
                                         "WHEN 'Borgo Nuovo' THEN 'Sant''Antonio-Valfurva-Oltretorrente' "
                                         "WHEN 'Frazione San Rocco' THEN 'Roccacasalefiorita' ELSE Zona END"),
                          {{"lunga", kParolaLunga}}, &errore),
                 qPrintable(errore));
        QVERIFY2(
            db->exec(QStringLiteral("UPDATE Progetti SET SpesaProjectFinancing = SpesaProjectFinancing + "
                                    "5000, CostoProgetto = CostoProgetto + 5000 WHERE Id_Progetto = "
                                    "(SELECT MIN(Id_Progetto) FROM Progetti)"),
                     {}, &errore),
            qPrintable(errore));
    }

    void init() { failOnDataWarnings(); }
    void cleanup() { m_app.reset(); }

    // A mark in the width of its column.
    void impaginazione_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("misura");    // the width is this text's in the chart's type...
        QTest::addColumn<double>("quota");      // ...times this
        QTest::addColumn<QStringList>("righe"); // the lines expected, where they are certain
        QTest::newRow("fits on one line") << "Propria 40 %"
                                          << "Propria 40 %" << 1.0 << QStringList{"Propria 40 %"};
        QTest::newRow("the % stays with its number")
            << "Stato 24,96 %"
            << "Stato 24,96" << 1.02 << QStringList{"Stato", "24,96 %"};
        QTest::newRow("a word a little too wide: smaller type")
            << "Finanziamenti privati 13,37 %"
            << "Finanziamenti" << 0.9 << QStringList{"Finanziamenti"};
        QTest::newRow("one long word: broken")
            << kParolaLunga + QStringLiteral(" 7,5 %") << kParolaLunga << 0.3 << QStringList();
        QTest::newRow("a web address breaks after its /")
            << "www.comune.valfiorita.it/amministrazione 3 %"
            << "www.comune.valfiorita.it/" << 0.8 << QStringList{"www.comune.valfiorita.it/"};
        QTest::newRow("a number never breaks") << "Centro 100 %"
                                               << "100 %" << 0.5 << QStringList();
        QTest::newRow("a value of the total")
            << "Borgo 12,5 % di 1.250.000"
            << "Borgo 12,5 %" << 1.0 << QStringList{"Borgo 12,5 %", "di 1.250.000"};
    }
    void impaginazione() {
        QFETCH(QString, testo);
        QFETCH(QString, misura);
        QFETCH(double, quota);
        QFETCH(QStringList, righe);
        const QFont base;
        const qreal larghezza = QFontMetricsF(base).horizontalAdvance(misura) * quota;
        const EtichettaBarra e = tolvproject::statistiche::impaginaEtichetta(testo, base, larghezza);
        verificaEtichetta(testo, base, larghezza, e);
        if (QTest::currentTestFailed())
            return;
        if (!righe.isEmpty())
            QCOMPARE(e.righe.mid(0, righe.size()), righe);
    }

    // The source and zone charts of the demo, and of names of one long word: on the screen every bar has
    // its mark within its column; in the printed statistics every bar has its percentage, its "%" beside.
    void ogniBarraHaIlSuoMarchio_data() {
        QTest::addColumn<int>("anno");
        QTest::newRow("demo") << kDemo;
        QTest::newRow("names of one long word") << kParoleLunghe;
    }
    void ogniBarraHaIlSuoMarchio() {
        QFETCH(int, anno);
        apri(anno);
        QList<tolvproject::statistiche::DatiGrafico> dati;
        conLeStatistiche([&](TFrmStatistiche& w) {
            for (const char* voce : {"per  &Fonte di finanziamento", "per Zona di intervento"}) {
                w.azione(QString::fromLatin1(voce))->trigger();
                const GraficoStatistiche* g = w.grafico(w.paginaCorrente());
                dati.append(g->dati());
                const QMap<int, QRectF> mostrate = g->etichetteMostrate();
                QCOMPARE(mostrate.size(), g->dati().punti.size());
                for (auto it = mostrate.cbegin(); it != mostrate.cend(); ++it) {
                    const QRectF colonna = g->colonnaBarra(it.key());
                    QVERIFY2(it->left() >= colonna.left() && it->right() <= colonna.right(),
                             qPrintable(g->dati().punti[it.key()].etichetta));
                }
            }
            m_prompts.fileAnswers = {pdf(QStringLiteral("statistiche"))};
            w.azione(w.configurazione().vocePdf)->trigger();
        });
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().join(u'\n')));
        QCOMPARE(dati.size(), 2);

        const QList<PdfWord> parole = pdfWords(pdf(QStringLiteral("statistiche")));
        const std::pair<int, int> pagine[] = {{2, 0}, {6, 1}}; // the PDF's page, the chart
        for (const auto& [pagina, grafico] : pagine) {
            const tolvproject::statistiche::DatiGrafico& d = dati[grafico];
            QStringList attese;
            for (int i = 0; i < d.punti.size(); ++i)
                attese.append(tolvproject::statistiche::testoEtichetta(
                    tolvproject::statistiche::StileEtichette::Percento, d, i));
            attese.sort();
            QCOMPARE(percentuali(parole, pagina), attese);
        }
        if (anno == kDemo) {
            QVERIFY(percentuali(parole, 2).contains(QStringLiteral("13,37 %")));
            QVERIFY(percentuali(parole, 2).contains(QStringLiteral("24,96 %")));
        }
    }

    // A chart of one funding source, printed alone or in the statistics, names its source under its title
    // as the window's header does; the charts of the whole cost do not.
    void laFonteSceltaSullaPagina() {
        apri(kDemo);
        QString intestazione;
        conLeStatistiche([&](TFrmStatistiche& w) {
            w.azione(QStringLiteral("per  &Settore di intervento"))->trigger();
            w.ComboBox1->setFocus();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(w.ComboBox1, Qt::Key_Down);
            intestazione = w.LblHeader->text();
            m_prompts.questionAnswers = {true};
            m_prompts.fileAnswers = {pdf(QStringLiteral("grafico")), pdf(QStringLiteral("statistiche"))};
            w.azione(QStringLiteral("Stampa grafico"))->trigger();
            w.azione(w.configurazione().vocePdf)->trigger();
        });
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().join(u'\n')));
        const QString fonte = QStringLiteral("Fonte di finanziamento: Regione");
        QVERIFY2(intestazione.endsWith(fonte), qPrintable(intestazione));
        const QString titolo = QStringLiteral("Statistiche per settore di intervento ") + fonte;

        QVERIFY2(testoPagina(pdfWords(pdf(QStringLiteral("grafico"))), 1).contains(titolo),
                 qPrintable(testoPagina(pdfWords(pdf(QStringLiteral("grafico"))), 1)));
        const QList<PdfWord> statistiche = pdfWords(pdf(QStringLiteral("statistiche")));
        QVERIFY2(testoPagina(statistiche, 3).contains(titolo), qPrintable(testoPagina(statistiche, 3)));
        for (int pagina : {2, 4, 5, 6})
            QVERIFY2(!testoPagina(statistiche, pagina).contains(QStringLiteral("finanziamento:")),
                     qPrintable(testoPagina(statistiche, pagina)));
    }
};

TOLV_TEST_MAIN_1280(TestEtichetteGrafici)
#include "tst_etichettegrafici.moc"
