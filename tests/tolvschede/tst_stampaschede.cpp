#include "installer/installer.h"

#include "data/connection.h"
#include "platform/cp1252.h"
#include "platform/htmlview.h"
#include "platform/paths.h"
#include "platform/pdfprinter.h"
#include "platform/printers.h"
#include "support/environment.h"
#include "support/linkclick.h"
#include "support/pdftools.h"
#include "support/scriptedprompts.h"
#include "support/windowfit.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/osservatorio/trasferimento.h"
#include "tolvschede/schede/prnschede.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

using tolvschede::TolvSchedeApp;

namespace {

// The demo programme is made for this day's year; the synthetic year of a thousand works is the next.
const QDate kOggi(2030, 6, 1);
const int kDemo = 2030;
const int kMille = 2031;

// What a reader must find whole: the amounts, and the words of five letters or more.
const QRegularExpression kImporto(QStringLiteral("\\d{1,3}(?:\\.\\d{3})*,\\d\\d"));
const QRegularExpression kParola(QStringLiteral("\\p{L}{5,}"));

QSet<QString> trovati(const QRegularExpression& re, const QString& testo) {
    QSet<QString> out;
    for (auto it = re.globalMatch(testo); it.hasNext();)
        out.insert(it.next().captured());
    return out;
}

} // namespace

// The forms as "stampa questa pagina" prints them on the PDF printer, read back from the PDF, on the demo
// year and on a year of a thousand works: every amount of the page and every word of five letters or
// more whole, and nothing beyond the paper's width.
class TestStampaSchede : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;

private Q_SLOTS:
    void initTestCase() {
        QString errore;
        QVERIFY2(installer::makeDemoInstallation(m_dir.path(), QString(), &errore, nullptr,
                                                 platform::Clock::fixed(kOggi)),
                 qPrintable(errore));
        QVERIFY2(installer::makeSyntheticYear(m_dir.path(), kMille, 1000, &errore), qPrintable(errore));
        QVERIFY(QDir().mkpath(platform::Paths(m_dir.path()).formsDir()));
        // The observatory copy of the works, and goods and services of long descriptions and large amounts.
        for (const int anno : {kDemo, kMille}) {
            auto db = data::Connection::open(m_dir.filePath(QStringLiteral("data/%1/tolv.sqlite").arg(anno)),
                                             &errore);
            QVERIFY2(db, qPrintable(errore));
            const shared::Esito copiati =
                tolvschede::TrasferisciProgetti(*db, QString::fromLatin1(installer::BodyCode), anno);
            QVERIFY2(copiati.ok(), qPrintable(copiati.errore()));
            const QString forniture = QStringLiteral("INSERT INTO Forniture (CodAmministrazione, Tipologia, "
                                                     "CUI, Descrizione, CPV, Importo, Fonte, "
                                                     "Id_Responsabile, CodFonte) SELECT 'F' || "
                                                     "Id_Responsabile, 'Servizi', 'CUI' || Id_Responsabile, "
                                                     "'Manutenzione ordinaria degli impianti di "
                                                     "riscaldamento degli edifici scolastici', '50720000-8', "
                                                     "1234567.5 * Id_Responsabile, 'Stanziamenti di "
                                                     "bilancio', Id_Responsabile, '04' FROM Responsabile");
            QVERIFY2(db->exec(forniture, {}, &errore), qPrintable(errore));
        }
    }

    void stampa_data() {
        QTest::addColumn<int>("anno");
        QTest::addColumn<QString>("pulsante");
        for (const auto& [anno, nome] : {std::pair{kDemo, "demo"}, std::pair{kMille, "1000 works"}})
            for (const char* scheda : {"1", "2", "2B", "3", "4"})
                QTest::addRow("%s, form %s", nome, scheda)
                    << anno << QStringLiteral("TlbScheda%1").arg(scheda);
    }
    void stampa() {
        QFETCH(int, anno);
        QFETCH(QString, pulsante);
        m_prompts = ScriptedPrompts();
        TolvSchedeApp app(m_prompts, testEnvironment(m_dir.path(), kOggi));
        const QString pdf = m_dir.filePath(QStringLiteral("scheda.pdf"));
        QFile::remove(pdf);
        app.setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{
                std::make_shared<platform::VirtualPdfPrinter>(m_prompts)},
            platform::virtualPdfPrinterName()));
        app.setIdEnte(QString::fromLatin1(installer::BodyCode));
        app.DataModule1->AnnoArchivio = QString::number(anno);
        QVERIFY(app.DataModule1->Inizializza_Database());
        QVERIFY(app.DataModule1->ImpostaRiepilogoScheda1());

        tolvschede::TFrmPrnSchede& f = *app.FrmPrnSchede;
        f.Mostra();
        f.findChild<QToolButton*>(pulsante)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.WBSchede->loading(), 120000);
        // In the window, too, a line breaks only between words.
        for (QTextBlock b = f.WBSchede->document()->begin(); b.isValid(); b = b.next())
            for (int l = 1; l < b.layout()->lineCount(); ++l)
                QVERIFY2(b.text().at(b.layout()->lineAt(l).textStart() - 1).isSpace(), qPrintable(b.text()));

        // The link clicked where it stands, the printer's dialog confirmed, the file saved where told.
        m_prompts.onExec = [](QDialog&) { return int(QDialog::Accepted); };
        m_prompts.fileAnswers = {pdf};
        const std::optional<QPoint> link = puntoDelTesto(*f.WBSchede, QStringLiteral("stampa questa pagina"));
        QVERIFY(link);
        QTest::mouseClick(f.WBSchede->viewport(), Qt::LeftButton, {}, *link);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 300000);
        QVERIFY2(m_prompts.messages().isEmpty(), qPrintable(m_prompts.messages().join(u'\n')));

        // What the page says, as the file the window shows holds it.
        QFile file(f.WBSchede->address().toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTextDocument pagina;
        pagina.setHtml(tolvschede::paginaStampata(platform::decodeCp1252(file.readAll())));
        const QString testo = pagina.toPlainText();

        const QList<PdfWord> parole = pdfWords(pdf);
        QVERIFY(!parole.isEmpty());
        const qreal larghezza =
            pdfInfo(pdf).value(QStringLiteral("Page size")).section(u' ', 0, 0).toDouble();
        QVERIFY(larghezza > 800); // landscape A4
        QSet<QString> stampati;
        for (const PdfWord& p : parole) {
            QVERIFY2(p.box.right() <= larghezza, qPrintable(p.text));
            // Ligatures read back as their letters ("ﬁ" as "fi").
            const QString t = p.text.normalized(QString::NormalizationForm_KC);
            stampati.insert(t);
            stampati.unite(trovati(kParola, t));
        }
        QStringList mancanti;
        const QSet<QString> attesi = trovati(kImporto, testo) + trovati(kParola, testo);
        for (const QString& t : attesi)
            if (!stampati.contains(t))
                mancanti.append(t);
        mancanti.sort();
        QVERIFY2(trovati(kImporto, testo).size() > 2, qPrintable(testo.left(200)));
        QVERIFY2(mancanti.isEmpty(), qPrintable(mancanti.mid(0, 30).join(QStringLiteral(" | "))));
    }
};

TOLV_TEST_MAIN_1280(TestStampaSchede)
#include "tst_stampaschede.moc"
