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
// and the one after, the same, is given long words.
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
// What a work, an asset and a good or service of that year are called when they hold no long word.
const QString kDescrizioneComune = QStringLiteral("Manutenzione straordinaria della scuola elementare");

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

// Gives a description to the first work of the year's annual list, to its last asset and to its last good
// or service.
void descrivi(data::Connection& db, int anno, const QString& descrizione) {
    const QVariantMap v{{QStringLiteral("d"), descrizione}, {QStringLiteral("y"), anno}};
    for (const char* sql :
         {"UPDATE ProgettiOsservatorio SET Denominazione = :d WHERE Id_Progetto = (SELECT Id_Progetto FROM "
          "ProgettiOsservatorio WHERE Tolv_Anno = :y ORDER BY Id_Progetto LIMIT 1)",
          "UPDATE Beni_Alienare SET Denominazione = :d WHERE rowid = (SELECT MAX(rowid) FROM Beni_Alienare)",
          "UPDATE Forniture SET Descrizione = :d WHERE rowid = (SELECT MAX(rowid) FROM Forniture)"}) {
        QString errore;
        QVERIFY2(db.exec(QString::fromLatin1(sql), v, &errore), qPrintable(errore));
    }
}

// Adds an asset and a good or service to the year, and names them and a work of its annual list by
// `kDescrizioneComune`.
void aggiungiDescrizioni(data::Connection& db, int anno) {
    QString errore;
    const QVariantMap v{{QStringLiteral("y"), anno},
                        {QStringLiteral("e"), QString::fromLatin1(installer::BodyCode)}};
    QVERIFY2(
        db.exec(QStringLiteral("INSERT INTO Beni_Alienare (Id_Ente, Id_Progetto, Denominazione, Titolo, "
                               "Anno, Valore_Stimato) VALUES (:e, 1, '', 'piena proprietà', :y, 1250.5)"),
                v, &errore),
        qPrintable(errore));
    QVERIFY2(db.exec(QStringLiteral("INSERT INTO Forniture (CodAmministrazione, Tipologia, CUI, Descrizione, "
                                    "CPV, Importo, Fonte, Id_Responsabile, CodFonte) SELECT 'L1', "
                                    "'Forniture', 'CUI1', '', '30192000-1', 98765.25, 'Mutuo', "
                                    "MIN(Id_Responsabile), '02' FROM Responsabile"),
                     {}, &errore),
             qPrintable(errore));
    descrivi(db, anno, kDescrizioneComune);
}

} // namespace

// The forms as "stampa questa pagina" prints them on the PDF printer, read back from the PDF, on the demo
// year and on a year of a thousand works: every amount of the page and every word of five letters or
// more whole, nothing beyond the paper's width, every row whole on one page under the table's head; a
// long word breaks in its column and leaves the type of the form as it is.
class TestStampaSchede : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    ScriptedPrompts m_prompts;
    // The type of each form of the year of long words when it holds none, by button.
    QMap<QString, qreal> m_corpoComune;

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
                aggiungiDescrizioni(*db, anno);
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
        // In the window a line breaks only between words, or as a browser breaks an address or codes: after
        // a slash or a hyphen.
        for (QTextBlock b = f.WBSchede->document()->begin(); b.isValid(); b = b.next()) {
            for (int l = 1; l < b.layout()->lineCount(); ++l) {
                const QChar prima = b.text().at(b.layout()->lineAt(l).textStart() - 1);
                QVERIFY2(prima.isSpace() || prima == u'/' || prima == u'-', qPrintable(b.text()));
            }
        }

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
        if (altezzaPerPunto) {
            *altezzaPerPunto = pdfBoxHeightPerPoint(pdf);
            QVERIFY(*altezzaPerPunto > 0);
        }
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

    // A long word in a column (a word of 200 letters, a web address, codes joined by "/") leaves the type of
    // the form as it is without it: the word breaks in its column, after its joins where it has them, and
    // its pieces read back in order; every amount and every other word whole.
    void paroleLunghe_data() {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("descrizione");
        QTest::addColumn<QString>("parola");
        for (const char* scheda : {"2", "3", "2B", "4"}) {
            const QString pulsante = QStringLiteral("TlbScheda%1").arg(scheda);
            QTest::addRow("form %s, 200 letters", scheda) << pulsante << kParolaLunga << kParolaLunga;
            QTest::addRow("form %s, web address", scheda)
                << pulsante << QStringLiteral("Pubblicazione su ") + kIndirizzo << kIndirizzo;
            QTest::addRow("form %s, CUP codes", scheda)
                << pulsante << QStringLiteral("Lavori CUP ") + kCodici << kCodici;
        }
    }
    void paroleLunghe() {
        QFETCH(QString, pulsante);
        QFETCH(QString, descrizione);
        QFETCH(QString, parola);
        if (!m_corpoComune.contains(pulsante)) {
            QList<PdfWord> parole;
            QString testo;
            qreal comune = 0;
            stampaDescritta(pulsante, kDescrizioneComune, &parole, &testo, &comune);
            if (QTest::currentTestFailed())
                return;
            m_corpoComune.insert(pulsante, comune);
        }
        QList<PdfWord> parole;
        QString testo;
        qreal corpo = 0;
        stampaDescritta(pulsante, descrizione, &parole, &testo, &corpo);
        if (QTest::currentTestFailed())
            return;
        const qreal comune = m_corpoComune.value(pulsante);
        QVERIFY2(qAbs(corpo - comune) < 0.05,
                 qPrintable(QStringLiteral("%1 pt, %2 pt without the long word").arg(corpo).arg(comune)));
        const QStringList pezzi = pdfPieces(parole, parola);
        QVERIFY2(!pezzi.isEmpty(), qPrintable(parola));
        if (parola != kParolaLunga) {
            for (const QString& pezzo : pezzi.mid(0, pezzi.size() - 1))
                QVERIFY2(QStringLiteral("/-_.").contains(pezzo.back()), qPrintable(pezzi.join(u'|')));
        }
        const QStringList mancanti = nonInteri(parole, testo, {kParolaLunga});
        QVERIFY2(mancanti.isEmpty(), qPrintable(mancanti.mid(0, 30).join(QStringLiteral(" | "))));
    }

private:
    // The form of a button printed from the year of long words, with `descrizione` given to a work, an
    // asset and a good or service: the PDF's words, the text of the page and the type of the form, in
    // points (that of its smallest word).
    void stampaDescritta(const QString& pulsante, const QString& descrizione, QList<PdfWord>* parole,
                         QString* testo, qreal* corpo) {
        {
            QString errore;
            auto db = data::Connection::open(
                m_dir.filePath(QStringLiteral("data/%1/tolv.sqlite").arg(kLunghe)), &errore);
            QVERIFY2(db, qPrintable(errore));
            descrivi(*db, kLunghe, descrizione);
            if (QTest::currentTestFailed())
                return;
        }
        qreal altezzaPerPunto = 0;
        stampaScheda(kLunghe, pulsante, parole, testo, &altezzaPerPunto);
        if (QTest::currentTestFailed())
            return;
        *corpo = pdfSmallestType(*parole, altezzaPerPunto);
    }
};

TOLV_TEST_MAIN_1280(TestStampaSchede)
#include "tst_stampaschede.moc"
