#include "platform/htmlview.h"
#include "platform/longtask.h"
#include "platform/paths.h"
#include "platform/plaintextview.h"
#include "platform/printerchooser.h"
#include "platform/printers.h"
#include "schedefixture.h"
#include "shared/ente.h"
#include "shared/openyear.h"
#include "support/environment.h"
#include "support/linkclick.h"
#include "support/recordingpresenter.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/schede/note.h"
#include "tolvschede/schede/prnschede.h"
#include "tolvschede/schede/prnschedexml.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

using osfixture::Y;
using tolvschede::Scheda;
using tolvschede::TolvSchedeApp;

namespace {

QByteArray leggi(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
bool scrivi(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// The windows of the forms, the notes and the XML file, as the editor opens them on an open year.
class TestFinestreSchede : public QObject {
    Q_OBJECT

    std::unique_ptr<TempYears> m_anni;
    ScriptedPrompts m_prompts;
    std::shared_ptr<RecordingPrinter> m_laser;
    std::unique_ptr<TolvSchedeApp> m_app;

    const platform::Paths& paths() const { return m_app->paths(); }
    QString xml() const { return paths().formsFile(QStringLiteral("pt_00123450789_2030.xml")); }
    std::shared_ptr<data::Connection> db() const { return m_app->annoAperto().connection(); }
    int beni() const { return db()->scalar(QStringLiteral("SELECT COUNT(*) FROM Beni_Alienare")).toInt(); }

    // 600 works of the body in the open year, "Opera numero 1" to "Opera numero 600".
    void seicentoOpere() {
        QVERIFY(db()->exec(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                "INSERT INTO ProgettiOsservatorio (Id_Ente, Id_Progetto, Denominazione, Tolv_Anno, Priorita, "
                "CostoProgetto, Impegno_Spesa_Anno1, SpesaProprio) "
                "SELECT '001', 100 + i, 'Opera numero ' || i, %1, 1, 1500, 1500, 1500 FROM n")
                .arg(Y)));
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_anni = std::make_unique<TempYears>();
        m_anni->makeYear(Y);
        schedefixture::annoSchede(*m_anni->inspect(Y));
        QVERIFY(QDir().mkpath(m_anni->root() + QStringLiteral("/Schede")));
        m_prompts = ScriptedPrompts();
        m_app =
            std::make_unique<TolvSchedeApp>(m_prompts, testEnvironment(m_anni->root(), QDate(2030, 6, 1)));
        m_laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 300);
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{m_laser}, QStringLiteral("Laser")));
        m_app->setIdEnte(osfixture::kEnte);
        m_app->DataModule1->AnnoArchivio = QString::number(Y);
        QVERIFY(m_app->DataModule1->Inizializza_Database());
    }
    void cleanup() {
        m_app.reset();
        m_anni.reset();
    }

    // The forms' window: each button writes its form and shows that file; form 2B deletes no asset,
    // not even one without value.
    void schede() {
        osfixture::dellEnte(*db(), QStringLiteral("Beni_Alienare"),
                            QStringLiteral("Id_Progetto=10 Denominazione='Senza_valore' Valore_Stimato=0"),
                            osfixture::kEnte);
        const int prima = beni();
        tolvschede::TFrmPrnSchede& f = *m_app->FrmPrnSchede;
        f.Mostra();
        QVERIFY(f.isVisible());
        QCOMPARE(f.LblHeader->text(), QStringLiteral("scheda 1 "));
        QCOMPARE(f.WBSchede->address(),
                 QUrl::fromLocalFile(paths().formsFile(QStringLiteral("tmpScheda1.html"))));
        QVERIFY(f.WBSchede->toPlainText().contains(QStringLiteral("QUADRO DELLE RISORSE DISPONIBILI")));

        const std::tuple<QToolButton*, const char*, const char*> pulsanti[] = {
            {f.TlbScheda2B, "scheda 2 B ", "tmpScheda2b.html"},
            {f.TlbScheda3, "scheda 3 ", "tmpScheda3.html"},
            {f.TlbScheda4, "scheda 4 ", "tmpScheda4.html"},
            {f.TlbScheda2, "scheda 2 ", "tmpScheda2.html"}};
        for (const auto& [pulsante, titolo, file] : pulsanti) {
            pulsante->click();
            QCOMPARE(f.LblHeader->text(), QString::fromLatin1(titolo));
            QCOMPARE(f.WBSchede->address().fileName(), QString::fromLatin1(file));
            QVERIFY(QFile::exists(paths().formsFile(QString::fromLatin1(file))));
        }
        QCOMPARE(beni(), prima);
        QVERIFY(m_prompts.shown.isEmpty());
        f.TlbCloseSchede->click();
        QVERIFY(!f.isVisible());
    }

    // Amounts of a million and more, and the total of form 3, stay each on one line in the forms shown.
    void importiInteri_data() {
        QTest::addColumn<QString>("pulsante");
        QTest::newRow("2") << "TlbScheda2";
        QTest::newRow("3") << "TlbScheda3";
    }
    void importiInteri() {
        QFETCH(QString, pulsante);
        QVERIFY(
            db()->exec(QStringLiteral("UPDATE ProgettiOsservatorio SET CostoProgetto = CostoProgetto * 1000, "
                                      "Impegno_Spesa_Anno1 = Impegno_Spesa_Anno1 * 1000, "
                                      "Impegno_Spesa_Anno2 = Impegno_Spesa_Anno2 * 1000, "
                                      "SpesaProprio = SpesaProprio * 1000")));
        QVERIFY(m_app->DataModule1->ImpostaRiepilogoScheda1());
        tolvschede::TFrmPrnSchede& f = *m_app->FrmPrnSchede;
        f.Mostra();
        f.findChild<QToolButton*>(pulsante)->click();
        QTRY_VERIFY(!f.WBSchede->loading());
        static const QRegularExpression milioni(QStringLiteral("^ *\\d{1,3}(\\.\\d{3}){2,},\\d\\d$"));
        int importi = 0;
        for (QTextBlock b = f.WBSchede->document()->begin(); b.isValid(); b = b.next()) {
            if (!milioni.match(b.text()).hasMatch())
                continue;
            ++importi;
            QVERIFY2(b.layout()->lineCount() == 1, qPrintable(b.text()));
        }
        QVERIFY(importi >= 2);
    }

    // A form of many works: its first rows at once, the others in parts with their progress in the tool
    // bar while the window goes on; then every work is in the page, and the progress is gone.
    void schedaLunga() {
        seicentoOpere();
        QVERIFY(m_app->DataModule1->ImpostaRiepilogoScheda1());
        tolvschede::TFrmPrnSchede& f = *m_app->FrmPrnSchede;
        f.Mostra();
        f.TlbScheda2->click();
        QVERIFY(f.WBSchede->loading());
        QVERIFY(f.PrbCaricamento->isVisible());
        QVERIFY(f.WBSchede->toPlainText().contains(QStringLiteral("Opera numero 1\n")));
        QVERIFY(!f.WBSchede->toPlainText().contains(QStringLiteral("Opera numero 600\n")));
        QTRY_VERIFY_WITH_TIMEOUT(!f.WBSchede->loading(), 120000);
        QVERIFY(!f.PrbCaricamento->isVisible());
        const QString pagina = f.WBSchede->toPlainText();
        QVERIFY(pagina.contains(QStringLiteral("Opera numero 600\n")));
        // The total comes last, after every work.
        QVERIFY(pagina.indexOf(QStringLiteral("TOTALE")) >
                pagina.indexOf(QStringLiteral("Opera numero 600\n")));
        QVERIFY(pagina.indexOf(QStringLiteral("Opera numero 600\n")) >
                pagina.indexOf(QStringLiteral("Opera numero 599\n")));
    }

    // A form that cannot be written is told; the page and the title shown stay those of the form before.
    void schedaNonScritta() {
        tolvschede::TFrmPrnSchede& f = *m_app->FrmPrnSchede;
        f.Mostra();
        QVERIFY(QDir(paths().formsDir()).removeRecursively());
        f.TlbScheda3->click();
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().contains(QStringLiteral("tmpScheda3.html")));
        QCOMPARE(f.LblHeader->text(), QStringLiteral("scheda 1 "));
        QCOMPARE(f.WBSchede->address().fileName(), QStringLiteral("tmpScheda1.html"));
    }

    // "stampa questa pagina", clicked where it stands at the foot of each form, prints the form on the
    // printer chosen, without the link, as a job named after the form's heading.
    void stampa_data() {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("sottotitolo");
        QTest::newRow("1") << "TlbScheda1"
                           << "Scheda 1: PROGRAMMA TRIENNALE DELLE OPERE PUBBLICHE 2030/2032"
                           << "QUADRODELLERISORSEDISPONIBILI";
        QTest::newRow("2") << "TlbScheda2"
                           << "SCHEDA 2: PROGRAMMA TRIENNALE DELLE OPERE PUBBLICHE 2030/2032"
                           << "ARTICOLAZIONEDELLACOPERTURAFINANZIARIA";
        QTest::newRow("2B") << "TlbScheda2B"
                            << "SCHEDA 2b: PROGRAMMA TRIENNALE DELLE OPERE PUBBLICHE 2030/2032"
                            << "Elencodegliimmobilidatrasferire";
        QTest::newRow("3") << "TlbScheda3"
                           << "SCHEDA 3: PROGRAMMA TRIENNALE DELLE OPERE PUBBLICHE 2030/2032"
                           << "ELENCOANNUALE";
        QTest::newRow("4") << "TlbScheda4"
                           << "SCHEDA 4: PROGRAMMA ANNUALE FORNITURE E SERVIZI 2030"
                           << "Art.271delD.P.R.5ottobre2010n.207";
    }
    void stampa() {
        QFETCH(QString, pulsante);
        QFETCH(QString, titolo);
        QFETCH(QString, sottotitolo);
        tolvschede::TFrmPrnSchede& f = *m_app->FrmPrnSchede;
        f.Mostra();
        f.findChild<QToolButton*>(pulsante)->click();
        QTRY_VERIFY(!f.WBSchede->loading());
        m_prompts.onExec = [](QDialog&) { return int(QDialog::Accepted); };

        // The link as the user sees it: scrolled into view, pressed in the middle of its text.
        const std::optional<QPoint> link = puntoDelTesto(*f.WBSchede, QStringLiteral("stampa questa pagina"));
        QVERIFY(link);
        QTest::mouseClick(f.WBSchede->viewport(), Qt::LeftButton, {}, *link);
        QTRY_COMPARE(m_laser->jobs.size(), 1);

        const RecordedJob& job = *m_laser->jobs.first();
        QVERIFY(job.finished);
        QCOMPARE(job.title, titolo);
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QStringList testi;
        for (const RecordedPage& p : job.pages)
            testi += p.texts();
        // Texts are drawn in runs: compared without blanks.
        const QString tutto = testi.join(QString()).remove(u' ');
        QVERIFY2(tutto.contains(sottotitolo), qPrintable(tutto));
        QVERIFY(tutto.contains(QStringLiteral("Ilresponsabiledelprogramma")));
        QVERIFY(!tutto.contains(QStringLiteral("stampaquestapagina")));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // The notes' window: files loaded (a missing one leaves its control as it was), each control saved
    // to its own file as lines ending in CR LF, and read back by CaricaNote.
    void note() {
        QVERIFY(scrivi(paths().formsFile(QStringLiteral("MemoScheda1.txt")), "uno\r\ndue"));
        QVERIFY(scrivi(paths().formsFile(QStringLiteral("MemoScheda2b.txt")), "citt\xE0\n"));
        tolvschede::TFrmNote& n = *m_app->FrmNote;
        n.MemoScheda3->setPlainText(QStringLiteral("scritta prima"));
        n.Mostra();
        QCOMPARE(n.MemoScheda1->toPlainText(), QStringLiteral("uno\ndue"));
        QCOMPARE(n.MemoScheda2b->toPlainText(), QStringLiteral("città"));
        QCOMPARE(n.MemoScheda3->toPlainText(), QStringLiteral("scritta prima"));

        n.Memo1->setPlainText(QStringLiteral("quarta"));
        n.TlbClosePanel->click();
        QCOMPARE(leggi(paths().formsFile(QStringLiteral("MemoScheda1.txt"))), QByteArray("uno\r\ndue\r\n"));
        QCOMPARE(leggi(paths().formsFile(QStringLiteral("MemoScheda2.txt"))), QByteArray());
        QCOMPARE(leggi(paths().formsFile(QStringLiteral("MemoScheda2b.txt"))), QByteArray("citt\xE0\r\n"));
        QCOMPARE(leggi(paths().formsFile(QStringLiteral("MemoScheda3.txt"))),
                 QByteArray("scritta prima\r\n"));
        QCOMPARE(leggi(paths().formsFile(QStringLiteral("MemoScheda4.txt"))), QByteArray("quarta\r\n"));
        const tolvschede::NoteSchede caricate = tolvschede::CaricaNote(paths());
        QCOMPARE(caricate.NotaScheda1, QStringLiteral("uno\r\ndue\r\n"));
        QCOMPARE(caricate.NotaScheda2b, QStringLiteral("città\r\n"));
        QCOMPARE(caricate.NotaScheda4, QStringLiteral("quarta\r\n"));
        QVERIFY(m_prompts.shown.isEmpty());

        // Nothing written is told.
        QVERIFY(QDir(paths().formsDir()).removeRecursively());
        QVERIFY(!n.Salva());
        QCOMPARE(m_prompts.messages().size(), 1);
        n.ToolButton2->click();
        QVERIFY(!n.isVisible());
    }

    // Characters the notes' code page cannot hold are saved as "?", as the files have always been
    // written, and the clerk is told which of them, note by note.
    void noteConCaratteriFuoriCodifica() {
        tolvschede::TFrmNote& n = *m_app->FrmNote;
        n.Mostra();
        QVERIFY(QTest::qWaitForWindowActive(&n));
        // Typed a character at a time, as a keyboard with those letters sends them.
        const auto digita = [](QPlainTextEdit* memo, const QString& testo) {
            QTest::mouseClick(memo->viewport(), Qt::LeftButton);
            for (qsizetype i = 0; i < testo.size(); ++i) {
                const qsizetype n = testo[i].isHighSurrogate() ? 2 : 1;
                QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, testo.mid(i, n), Qt::NoModifier);
                i += n - 1;
            }
        };
        digita(n.MemoScheda2, QStringLiteral("città αβ α"));
        digita(n.Memo1, QStringLiteral("ok \U0001F600"));
        QTest::mouseClick(n.TlbClosePanel, Qt::LeftButton);
        QCOMPARE(leggi(paths().formsFile(QStringLiteral("MemoScheda2.txt"))),
                 QByteArray("citt\xE0 ?? ?\r\n"));
        QCOMPARE(leggi(paths().formsFile(QStringLiteral("MemoScheda4.txt"))), QByteArray("ok ?\r\n"));
        QCOMPARE(m_prompts.messages(), QStringList{QStringLiteral(
                                           "Questi caratteri non si possono scrivere nelle note e sono stati "
                                           "salvati come \"?\":\nnota  - scheda 2: α β\nnota  - scheda 4: "
                                           "\U0001F600")});
        n.hide();
    }

    // "   Predispone   XML": the summaries rebuilt first, the question about the missing ID, the notes of
    // the files, the file written and shown.
    void predisponeXml() {
        QVERIFY(db()->exec(QStringLiteral("DELETE FROM RiepilogoProgetti")));
        QVERIFY(scrivi(paths().formsFile(QStringLiteral("MemoScheda3.txt")), "terza"));
        tolvschede::TFrmPrnSchedeXML& x = *m_app->FrmPrnSchedeXML;
        QVERIFY(x.PredisponeXML());
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(
            m_prompts.shown.first().text,
            QStringLiteral("ATTENZIONE\r\n\r\nManca l'ID Amministrazione \n\rSe vuoi inserire l'ID fornito "
                           "dalla Regione clicca  Yes\n\rdiversamente clicca  No  per continuare  "));
        QCOMPARE(x.file(), xml());
        const QByteArray scritto = leggi(xml());
        QVERIFY(scritto.contains("<scheda3>terza\r\n</scheda3>"));
        QCOMPARE(scritto.count("<intervento>"), 2);
        QVERIFY(scritto.contains("<id_ente>001</id_ente>"));
        QVERIFY(x.isVisible());
        QCOMPARE(x.LblHeader->text(), QStringLiteral("file  XML "));
        QVERIFY(x.WBSchedeXML->toPlainText().contains(QStringLiteral("\n  <id_ente>001</id_ente>\n")));

        // Yes: the body's dialog, and the export goes on with what it wrote.
        m_prompts.questionAnswers = {true};
        m_prompts.onExec = [](QDialog& d) {
            auto& ente = static_cast<shared::TFrmEnte&>(d);
            ente.EdtIdAmministrazione->setText(QStringLiteral("77"));
            return ente.Conferma() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        QVERIFY(x.PredisponeXML());
        QVERIFY(leggi(xml()).contains("<id_ente>77</id_ente>"));
        // With the ID there is no question.
        const qsizetype domande = m_prompts.shown.size();
        QVERIFY(x.PredisponeXML());
        QCOMPARE(m_prompts.shown.size(), domande);
    }

    // A long file: its first lines at once, the others in parts with their progress in the tool bar while
    // the window goes on; then the whole tree is shown, and the progress is gone.
    void xmlLungo() {
        seicentoOpere();
        tolvschede::TFrmPrnSchedeXML& x = *m_app->FrmPrnSchedeXML;
        QVERIFY(x.PredisponeXML());
        QVERIFY(x.WBSchedeXML->loading());
        QVERIFY(x.PrbCaricamento->isVisible());
        QVERIFY(x.WBSchedeXML->toPlainText().startsWith(QStringLiteral("<?xml")));
        QTRY_VERIFY_WITH_TIMEOUT(!x.WBSchedeXML->loading(), 120000);
        QVERIFY(!x.PrbCaricamento->isVisible());
        QCOMPARE(x.WBSchedeXML->toPlainText(), tolvschede::xmlLeggibile(leggi(xml())));
    }

    // A failed export is told, and the window does not go on showing the file of the export before.
    void xmlNonScritto() {
        tolvschede::TFrmPrnSchedeXML& x = *m_app->FrmPrnSchedeXML;
        QVERIFY(x.PredisponeXML());
        QVERIFY(QFile::remove(xml()));
        QVERIFY(QDir().mkpath(xml()));
        QVERIFY(!x.PredisponeXML());
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY(m_prompts.messages().first().contains(xml()));
        QVERIFY(!x.isVisible());
        QVERIFY(x.file().isEmpty());
        QVERIFY(x.WBSchedeXML->toPlainText().isEmpty());
    }

    // The file is made as long work is, with its progress and Annulla: the year held by another program
    // keeps the work going until the dialog shows. Let run, the works are counted to the last and the
    // file is written; cancelled, nothing is written or shown and nothing is told.
    void predisponeXmlComeLavoroLungo_data() {
        QTest::addColumn<bool>("annulla");
        QTest::newRow("let run") << false;
        QTest::newRow("Annulla") << true;
    }
    void predisponeXmlComeLavoroLungo() {
        QFETCH(bool, annulla);
        tolvschede::TFrmPrnSchedeXML& x = *m_app->FrmPrnSchedeXML;
        RecordingPresenter dialogo;
        platform::LongTask lavoro(dialogo);
        lavoro.setShowDelay(std::chrono::milliseconds(0));
        auto altro = m_anni->inspect(Y);
        m_prompts.onQuestion = [&](const QString&) {
            QVERIFY(altro->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        };
        bool libero = false;
        dialogo.onUpdate = [&](const platform::ProgressState&, const std::function<void()>& premiAnnulla) {
            if (libero)
                return;
            libero = true;
            if (annulla)
                premiAnnulla();
            QVERIFY(altro->exec(QStringLiteral("ROLLBACK")));
        };
        QCOMPARE(x.PredisponeXML(lavoro), !annulla);
        QCOMPARE(dialogo.title, QStringLiteral("Predisposizione del file XML"));
        QCOMPARE(dialogo.opened, 1);
        QCOMPARE(m_prompts.messages(), QStringList());
        QCOMPARE(QFile::exists(xml()), !annulla);
        QCOMPARE(x.isVisible(), !annulla);
        if (!annulla) {
            QCOMPARE(dialogo.states.last().maximum, 2);
            QCOMPARE(dialogo.states.last().value, 2);
            QCOMPARE(leggi(xml()).count("<intervento>"), 2);
        }
    }

    // The main program restores the year while the question about the missing ID is open, or while the
    // file is being made: no XML file is made from the year that went, and nothing is written into the
    // restored year before the clerk is told. The clerk is told once and the year is opened again;
    // neither the XML window nor the forms window goes on showing what it showed of the year that went,
    // and nothing of it is exported or printed. Made again, the file is the restored year's.
    void aYearRestoredUnderTheExportMakesNoFile_data() {
        QTest::addColumn<bool>("duranteLavoro");
        QTest::newRow("while the question is open") << false;
        QTest::newRow("while the file is made") << true;
    }
    void aYearRestoredUnderTheExportMakesNoFile() {
        QFETCH(bool, duranteLavoro);
        tolvschede::TFrmPrnSchede& f = *m_app->FrmPrnSchede;
        tolvschede::TFrmPrnSchedeXML& x = *m_app->FrmPrnSchedeXML;
        f.Mostra();
        f.TlbScheda2->click();
        QVERIFY(x.PredisponeXML()); // the file of the year without its ID, shown
        QVERIFY(f.isVisible() && x.isVisible());
        QVERIFY(QFile::remove(xml()));
        m_prompts.shown.clear();

        // The restored year has the ID, and its summary as the restore left it (none).
        auto ripristina = [this] {
            m_anni->ripristina(Y);
            auto ripristinato = m_anni->inspect(Y);
            QVERIFY(ripristinato->exec(QStringLiteral("UPDATE Ente SET Id_Amministrazione = 77")));
            QVERIFY(ripristinato->exec(QStringLiteral("DELETE FROM RiepilogoProgetti")));
        };
        RecordingPresenter dialogo;
        platform::LongTask lavoro(dialogo);
        lavoro.setShowDelay(std::chrono::milliseconds(0));
        std::shared_ptr<data::Connection> altro;
        m_prompts.onQuestion = [&](const QString&) {
            if (!duranteLavoro)
                return ripristina();
            // The year held until the progress shows: the work waits on the year that goes.
            altro = m_anni->inspect(Y);
            QVERIFY(altro->exec(QStringLiteral("BEGIN EXCLUSIVE")));
        };
        dialogo.onUpdate = [&](const platform::ProgressState&, const std::function<void()>&) {
            if (!altro)
                return;
            ripristina();
            QVERIFY(altro->exec(QStringLiteral("ROLLBACK")));
            altro.reset();
        };
        QVERIFY(!x.PredisponeXML(lavoro));
        QCOMPARE(dialogo.opened, duranteLavoro ? 1 : 0);
        QVERIFY(!QFile::exists(xml()));
        QCOMPARE(m_prompts.messages().size(), 1);
        QVERIFY2(m_prompts.messages().first().startsWith(
                     QStringLiteral("L'archivio dell'anno %1 è stato sostituito da un ripristino").arg(Y)),
                 qPrintable(m_prompts.messages().first()));
        QVERIFY(!m_app->annoAperto().connection()->fileReplaced());
        QCOMPARE(m_anni->inspect(Y)->scalar(QStringLiteral("SELECT COUNT(*) FROM RiepilogoProgetti")).toInt(),
                 0);
        QVERIFY(!x.isVisible());
        QVERIFY(x.file().isEmpty());
        QVERIFY(x.WBSchedeXML->toPlainText().isEmpty());
        QVERIFY(!f.isVisible());
        QVERIFY(f.WBSchede->toPlainText().trimmed().isEmpty());

        m_prompts.shown.clear();
        QVERIFY(!x.Esporta());
        QVERIFY(!f.Stampa());
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown.first().kind, QStringLiteral("message")); // no save dialog, no printer
        QVERIFY(x.PredisponeXML());
        QVERIFY(leggi(xml()).contains("<id_ente>77</id_ente>"));
    }

    // A restore found at the clerk's next press, on "   Esporta" of a file made before it: told, and both
    // windows of the year that went close; nothing is exported.
    void aRestoreFoundAtAPressClosesTheWindows() {
        tolvschede::TFrmPrnSchede& f = *m_app->FrmPrnSchede;
        tolvschede::TFrmPrnSchedeXML& x = *m_app->FrmPrnSchedeXML;
        f.Mostra();
        QVERIFY(x.PredisponeXML());
        m_prompts.shown.clear();
        m_anni->ripristina(Y);
        QTest::mouseClick(x.windowHandle(), Qt::LeftButton, {},
                          x.TlbScheda3->mapTo(&x, x.TlbScheda3->rect().center()));
        QCOMPARE(m_prompts.shown.size(), 1);
        QVERIFY(m_prompts.messages().first().startsWith(
            QStringLiteral("L'archivio dell'anno %1 è stato").arg(Y)));
        QVERIFY(!x.isVisible());
        QVERIFY(x.file().isEmpty());
        QVERIFY(!f.isVisible());
    }

    // "   Esporta": the file copied where the user says; a copy that fails is told.
    void esporta() {
        tolvschede::TFrmPrnSchedeXML& x = *m_app->FrmPrnSchedeXML;
        QVERIFY(x.PredisponeXML());
        const QString copia = m_anni->root() + QStringLiteral("/copia.xml");
        QVERIFY(scrivi(copia, "vecchio"));
        m_prompts.shown.clear();
        m_prompts.fileAnswers = {copia, m_anni->root() + QStringLiteral("/manca/copia.xml")};
        x.TlbScheda3->click();
        QCOMPARE(m_prompts.shown.first().kind, QStringLiteral("save"));
        QCOMPARE(m_prompts.shown.first().title, QStringLiteral("pt_00123450789_2030.xml"));
        QCOMPARE(m_prompts.shown.first().text, QStringLiteral("pt_00123450789_2030.xml"));
        QCOMPARE(leggi(copia), leggi(xml()));
        QVERIFY(!x.Esporta());
        QCOMPARE(m_prompts.messages().size(), 1);
        x.TlbColseSchede->click();
        QVERIFY(!x.isVisible());
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestFinestreSchede tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_finestreschede.moc"
