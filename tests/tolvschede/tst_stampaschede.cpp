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
#include <QMap>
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

// The demo programme is made for this day's year; the synthetic year of a thousand works is the next,
// and the one after holds long words besides.
const QDate kOggi(2030, 6, 1);
const int kDemo = 2030;
const int kMille = 2031;
const int kLunghe = 2032;

// What makes a column wide: a single word of 200 letters, a web address, a run of CUP codes joined by "/".
const QString kParolaLunga = QStringLiteral("Ristrutturazione").repeated(13).left(200);
const QString kIndirizzo =
    QStringLiteral("www.comune.valfiorita.it/amministrazione-trasparente/opere-pubbliche");
const QString kCodici = QStringLiteral("J51B21000010004/J51B21000020004/J51B21000030004/J51B21000040004/"
                                       "J51B21000050004/J51B21000060004");
const QStringList kDescrizioniLunghe = {kParolaLunga, QStringLiteral("Pubblicazione su ") + kIndirizzo,
                                        QStringLiteral("Lavori CUP ") + kCodici};
// The smallest type that reads well on paper, in points.
const qreal kCorpoMinimo = 6.5;

// What a reader must find whole: the amounts, and the words of five letters or more.
const QRegularExpression kImporto(QStringLiteral("\\d{1,3}(?:\\.\\d{3})*,\\d\\d"));
const QRegularExpression kParola(QStringLiteral("\\p{L}{5,}"));

QSet<QString> trovati(const QRegularExpression& re, const QString& testo) {
    QSet<QString> out;
    for (auto it = re.globalMatch(testo); it.hasNext();)
        out.insert(it.next().captured());
    return out;
}

// Adds to a year folder the goods and services of long descriptions and large amounts.
void aggiungiForniture(data::Connection& db) {
    QString errore;
    QVERIFY2(db.exec(QStringLiteral("INSERT INTO Forniture (CodAmministrazione, Tipologia, CUI, Descrizione, "
                                    "CPV, Importo, Fonte, Id_Responsabile, CodFonte) SELECT 'F' || "
                                    "Id_Responsabile, 'Servizi', 'CUI' || Id_Responsabile, 'Manutenzione "
                                    "ordinaria degli impianti di riscaldamento degli edifici scolastici', "
                                    "'50720000-8', 1234567.5 * Id_Responsabile, 'Stanziamenti di bilancio', "
                                    "Id_Responsabile, '04' FROM Responsabile"),
                     {}, &errore),
             qPrintable(errore));
}

// Gives the long descriptions to three works of the year's annual list, to three assets and to three
// goods and services.
void aggiungiDescrizioniLunghe(data::Connection& db, int anno) {
    QString errore;
    for (int k = 0; k < kDescrizioniLunghe.size(); ++k) {
        const QVariantMap v{{QStringLiteral("d"), kDescrizioniLunghe[k]},
                            {QStringLiteral("y"), anno},
                            {QStringLiteral("k"), k},
                            {QStringLiteral("e"), QString::fromLatin1(installer::BodyCode)}};
        QVERIFY2(
            db.exec(QStringLiteral("UPDATE ProgettiOsservatorio SET Denominazione = :d WHERE Id_Progetto = "
                                   "(SELECT Id_Progetto FROM ProgettiOsservatorio WHERE Tolv_Anno = :y "
                                   "ORDER BY Id_Progetto LIMIT 1 OFFSET :k)"),
                    v, &errore),
            qPrintable(errore));
        QVERIFY2(
            db.exec(QStringLiteral("INSERT INTO Beni_Alienare (Id_Ente, Id_Progetto, Denominazione, Titolo, "
                                   "Anno, Valore_Stimato) VALUES (:e, 1, :d, 'piena proprietà', :y, "
                                   "1250.5 + :k)"),
                    v, &errore),
            qPrintable(errore));
        QVERIFY2(
            db.exec(QStringLiteral("INSERT INTO Forniture (CodAmministrazione, Tipologia, CUI, Descrizione, "
                                   "CPV, Importo, Fonte, Id_Responsabile, CodFonte) SELECT 'L' || :k, "
                                   "'Forniture', 'CUI' || :k, :d, '30192000-1', 98765.25, 'Mutuo', "
                                   "MIN(Id_Responsabile), '02' FROM Responsabile"),
                    v, &errore),
            qPrintable(errore));
    }
}

} // namespace

// The forms as "stampa questa pagina" prints them on the PDF printer, read back from the PDF, on the demo
// year and on a year of a thousand works: every amount of the page and every word of five letters or
// more whole, nothing beyond the paper's width, every row whole on one page under the table's head; with
// long words, the type no smaller than reads well.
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
        for (const int anno : {kMille, kLunghe})
            QVERIFY2(installer::makeSyntheticYear(m_dir.path(), anno, 1000, &errore), qPrintable(errore));
        QVERIFY(QDir().mkpath(platform::Paths(m_dir.path()).formsDir()));
        // The observatory copy of the works, and goods and services of long descriptions and large amounts.
        for (const int anno : {kDemo, kMille, kLunghe}) {
            auto db = data::Connection::open(m_dir.filePath(QStringLiteral("data/%1/tolv.sqlite").arg(anno)),
                                             &errore);
            QVERIFY2(db, qPrintable(errore));
            const shared::Esito copiati =
                tolvschede::TrasferisciProgetti(*db, QString::fromLatin1(installer::BodyCode), anno);
            QVERIFY2(copiati.ok(), qPrintable(copiati.errore()));
            aggiungiForniture(*db);
            if (anno == kLunghe)
                aggiungiDescrizioniLunghe(*db, anno);
        }
    }

private:
    // The form of a button printed from the window of the year, as "stampa questa pagina" prints it on the
    // PDF printer: the PDF's words, and the text of the page the window shows.
    void stampaScheda(int anno, const QString& pulsante, QList<PdfWord>* parole, QString* testo,
                      qreal* altezzaPerPunto = nullptr) {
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
        // In the window a line breaks only between words.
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
        *testo = pagina.toPlainText();
        *parole = pdfWords(pdf);
        QVERIFY(!parole->isEmpty());
        const qreal larghezza =
            pdfInfo(pdf).value(QStringLiteral("Page size")).section(u' ', 0, 0).toDouble();
        QVERIFY(larghezza > 800); // landscape A4
        for (const PdfWord& p : std::as_const(*parole))
            QVERIFY2(p.box.right() <= larghezza, qPrintable(p.text));
        if (altezzaPerPunto)
            *altezzaPerPunto = pdfBoxHeightPerPoint(pdf);
    }

    // The amounts and the words of five letters or more of the page that the PDF does not hold whole,
    // but for those inside `spezzabili`.
    static QStringList nonInteri(const QList<PdfWord>& parole, const QString& testo,
                                 const QStringList& spezzabili = {}) {
        QSet<QString> stampati;
        for (const PdfWord& p : parole) {
            // Ligatures read back as their letters ("ﬁ" as "fi").
            const QString t = p.text.normalized(QString::NormalizationForm_KC);
            stampati.insert(t);
            stampati.unite(trovati(kParola, t));
        }
        QStringList mancanti;
        for (const QString& t : trovati(kImporto, testo) + trovati(kParola, testo))
            if (!stampati.contains(t) && std::none_of(spezzabili.cbegin(), spezzabili.cend(),
                                                      [&](const QString& s) { return s.contains(t); }))
                mancanti.append(t);
        mancanti.sort();
        return mancanti;
    }

private Q_SLOTS:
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
        QList<PdfWord> parole;
        QString testo;
        stampaScheda(anno, pulsante, &parole, &testo);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(trovati(kImporto, testo).size() > 2, qPrintable(testo.left(200)));
        const QStringList mancanti = nonInteri(parole, testo);
        QVERIFY2(mancanti.isEmpty(), qPrintable(mancanti.mid(0, 30).join(QStringLiteral(" | "))));

        // Every page of the table of works, assets or goods has its head ("Descrizione ..." among it) above
        // its first amount.
        QMap<int, const PdfWord*> testa, primoImporto;
        // Where works are named "Intervento n. ...", a page's first line in the column of the names starts
        // a name: no work's name goes on at the top of a page.
        QMap<int, const PdfWord*> primoNome;
        const qreal colonnaNomi = [&] {
            for (const PdfWord& p : parole)
                if (p.text == QLatin1String("Intervento"))
                    return p.box.left();
            return qreal(-1);
        }();
        for (const PdfWord& p : parole) {
            if (p.text.startsWith(QLatin1String("descrizione"), Qt::CaseInsensitive) &&
                !testa.contains(p.page))
                testa.insert(p.page, &p);
            if (kImporto.match(p.text).hasMatch() && !primoImporto.contains(p.page))
                primoImporto.insert(p.page, &p);
        }
        for (const PdfWord& p : parole) {
            const PdfWord* t = testa.value(p.page);
            if (t && p.box.top() > t->box.bottom() && qAbs(p.box.left() - colonnaNomi) < 0.5 &&
                (!primoNome.contains(p.page) || p.box.top() < primoNome[p.page]->box.top()))
                primoNome.insert(p.page, &p);
        }
        for (const PdfWord* p : std::as_const(primoNome))
            QVERIFY2(p->text == QLatin1String("Intervento"),
                     qPrintable(QStringLiteral("%1 at the top of page %2").arg(p->text).arg(p->page)));
        for (auto it = primoImporto.cbegin();
             it != primoImporto.cend() && pulsante != QLatin1String("TlbScheda1"); ++it) {
            const PdfWord* t = testa.value(it.key());
            QVERIFY2(t && t->box.bottom() < it.value()->box.top(), qPrintable(QString::number(it.key())));
        }
    }

    // A long word in a column (a word of 200 letters, a web address, codes joined by "/") does not make the
    // whole form small: the type stays at what reads well on paper, the word breaks, after a join where it
    // can, and its pieces read back in order; every amount and every other word whole.
    void paroleLunghe_data() {
        QTest::addColumn<QString>("pulsante");
        for (const char* scheda : {"2", "3", "2B", "4"})
            QTest::addRow("form %s", scheda) << QStringLiteral("TlbScheda%1").arg(scheda);
    }
    void paroleLunghe() {
        QFETCH(QString, pulsante);
        QList<PdfWord> parole;
        QString testo;
        qreal altezzaPerPunto = 0;
        stampaScheda(kLunghe, pulsante, &parole, &testo, &altezzaPerPunto);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(altezzaPerPunto > 0);
        const PdfWord* minimo = &parole.first();
        for (const PdfWord& p : std::as_const(parole))
            if (p.box.height() < minimo->box.height())
                minimo = &p;
        const qreal corpo = minimo->box.height() / altezzaPerPunto;
        QVERIFY2(corpo >= kCorpoMinimo - 0.01,
                 qPrintable(QStringLiteral("%1 pt: %2").arg(corpo).arg(minimo->text)));
        for (const QString& parola : {kParolaLunga, kIndirizzo, kCodici})
            QVERIFY2(!pdfPieces(parole, parola).isEmpty(), qPrintable(parola));
        const QStringList mancanti = nonInteri(parole, testo, {kParolaLunga});
        QVERIFY2(mancanti.isEmpty(), qPrintable(mancanti.mid(0, 30).join(QStringLiteral(" | "))));
    }
};

TOLV_TEST_MAIN_1280(TestStampaSchede)
#include "tst_stampaschede.moc"
