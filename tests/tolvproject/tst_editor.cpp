/*
 * Drives the report text editor of the application through its windows: opening report texts from
 * the workspace tree, creating and saving their RTF files, the question about unsaved changes,
 * inserting outside files through converters found on PATH, the project card opened from a text,
 * printing and find and replace. Each test starts in init from a new temporary year 2026 holding
 * one body and the five works of kLavori, with a recording printer and scripted prompts. Modal
 * dialogs never block: ScriptedPrompts answers them, and rispondi decides how the unsaved-changes
 * question is answered. The helper apri stands for a double click in the tree and reports whether
 * the editor really moved to that text.
 */
#include "data/connection.h"
#include "platform/printers.h"
#include "platform/richtextdialogs.h"
#include "platform/richtextfile.h"
#include "platform/richtextview.h"
#include "shared/codetables.h"
#include "support/environment.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/editor/editor.h"
#include "tolvproject/reports/relazioni.h"
#include "tolvproject/reports/stampe.h"
#include "tolvproject/workspace/archivio.h"

#include "priofixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

using tolvproject::TFrmEditor;
using tolvproject::TolvProjectApp;

// Works of the fixture: name, sector, category, PrioGen/PrioSet/PrioCat. A and C share category 33
// ("Edilizia scolastica", sector 6).
static const char* const kLavori = "A 6 33 1 1 1; B 4 19 2 1 1; C 6 33 3 2 2; D 10 74 4 1 1; E 4 20 5 2 1";

class TestEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<TempYears> m_years;
    // Answers modal forms through onExec and file pickers through fileAnswers, and records the
    // messages shown; init replaces it before the app is built, so no script or message carries
    // over between tests.
    ScriptedPrompts m_prompts;
    std::unique_ptr<TolvProjectApp> m_app;
    // The only printer registered and the default one, kept so that the jobs it receives can be
    // inspected.
    std::shared_ptr<RecordingPrinter> m_laser;
    // Filled only by the handler set in rispondi and cleared in init, so its size counts the
    // questions asked during one test.
    QStringList m_domande; // texts of the questions about unsaved changes

    TFrmEditor& ed() { return *m_app->FrmEditor; }
    tolvproject::TFrmArchivio& ws() { return *m_app->FrmArchivio; }
    // Connection to year 2026 used for direct queries, beside the one the application opens.
    std::shared_ptr<data::Connection> db() { return m_years->inspect(2026); }
    // For example, id 19 gives <year folder>/Testo/Rel19.RTF, the path the editor is expected to
    // use for subsector 19.
    QString testo(int id) const {
        return m_years->yearFolder(2026) + QStringLiteral("/Testo/Rel%1.RTF").arg(id);
    }
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // an empty one.
    QByteArray contenuto(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Makes the parent folders first, which also lets a test put a plain file where a folder is
    // expected.
    void scrivi(const QString& file, const QByteArray& bytes) {
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The plain text of a stored report.
    QString letto(const QString& file) {
        QTextDocument d;
        QString error;
        // A load failure returns the error in angle brackets, so a failed comparison shows why the
        // file could not be read.
        if (!platform::loadTextFile(d, file, platform::RtfFormat, &error))
            return QStringLiteral("<") + error + u'>';
        return platform::documentText(d);
    }
    // The question about unsaved changes answers `risposta`; other modal forms are cancelled.
    void rispondi(QMessageBox::StandardButton risposta) {
        // Only the message box named DomandaSalvataggio gets `risposta` and has its text recorded;
        // every other modal form is rejected.
        m_prompts.onExec = [this, risposta](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d); box && d.objectName() == u"DomandaSalvataggio") {
                m_domande.append(box->text());
                return int(risposta);
            }
            return int(QDialog::Rejected);
        };
    }
    // A double click on the tree node of a report text.
    bool apri(int idSubSettore) {
        // The general report is the first node of the sector tree; any other id is looked up as a
        // leaf of the tree.
        const shared::SectorNode* nodo = idSubSettore == shared::GeneralReportId
                                             ? &shared::sectorTree().first()
                                             : shared::sectorTreeLeaf(idSubSettore);
        ws().selezionaNodo(nodo->position);
        ws().TreeViewArchivioDblClick();
        // A refused opening (Cancel, or a file that cannot be read) leaves the previous
        // IdRelazione in place, so this returns false.
        return ed().isVisible() && ed().IdRelazione == idSubSettore;
    }
    // The category code of a subsector, used to check both the workspace state and the saved
    // project.
    QString codice(int idSubSettore) {
        return db()
            ->scalar(QStringLiteral("SELECT Cod_Categoria FROM SubSettori WHERE Id_subSettore = :i"),
                     {{"i", idSubSettore}})
            .toString();
    }

private Q_SLOTS:
    // Order matters: the year and its data come first, then the app is built on that folder, and
    // the database is initialised only after AnnoArchivio is set.
    void init() {
        failOnDataWarnings();
        m_years = std::make_unique<TempYears>();
        m_years->makeYear(2026);
        auto c = db();
        QVERIFY(c->exec(QStringLiteral(
            "INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente) VALUES ('001', 'Comune', 'Prova')")));
        priofixture::inserisci(*c, QString::fromLatin1(kLavori));
        // Drops this test's own connection before the application opens the same year.
        c.reset();
        m_prompts = ScriptedPrompts();
        m_domande.clear();
        m_app =
            std::make_unique<TolvProjectApp>(m_prompts, testEnvironment(m_years->root(), QDate(2026, 6, 1)));
        m_laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 600);
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{m_laser}, QStringLiteral("Laser")));
        m_app->setIdEnte(QStringLiteral("001"));
        m_app->FrmModuloDati->AnnoArchivio = QStringLiteral("2026");
        QVERIFY(m_app->FrmModuloDati->Inizializza_Database());
        ws().ProgettiChangeAllSettore();
    }
    // The app is destroyed before the temporary years whose folder it was given.
    void cleanup() {
        m_app.reset();
        m_years.reset();
    }

    // The tree opens the general report, a sector's report and a category; a sector node opens nothing.
    void treeOpensReportTexts_data() {
        // Columns: tree position, report id opened (0 when nothing opens), expected window title,
        // whether "Mostra progetti" is enabled, and the sector the workspace ends on (0 when it is
        // not checked).
        QTest::addColumn<int>("posizione");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("progetti");
        QTest::addColumn<int>("settore");
        QTest::newRow("Relazione generale")
            << 0 << 139 << "Tolv anno 2026 - Relazione generale" << false << 0;
        // A sector's own node: id 0, so the editor stays hidden.
        QTest::newRow("Settore Ambiente") << shared::sectorTreeTop(4)->position << 0 << "" << false << 0;
        // The sector's own report (18) keeps the project commands disabled, while the category
        // Depuratori (19) enables them.
        QTest::newRow("its report") << shared::sectorTreeLeaf(18)->position << 18
                                    << "Tolv anno 2026 - Settore Ambiente - Relazione sul settore" << false
                                    << 4;
        QTest::newRow("Depuratori") << shared::sectorTreeLeaf(19)->position << 19
                                    << "Tolv anno 2026 - Settore Ambiente - Depuratori" << true << 4;
    }
    void treeOpensReportTexts() {
        QFETCH(int, posizione);
        QFETCH(int, id);
        QFETCH(QString, caption);
        QFETCH(bool, progetti);
        QFETCH(int, settore);
        ws().selezionaNodo(posizione);
        ws().TreeViewArchivioDblClick();
        // The editor becomes visible only for rows with a report id.
        QCOMPARE(ed().isVisible(), id != 0);
        if (id == 0)
            return;
        QCOMPARE(ed().IdRelazione, id);
        QCOMPARE(ed().windowTitle(), caption);
        QCOMPARE(ed().MnuMostraProgetti->isEnabled(), progetti);
        QCOMPARE(ed().TlbProgetti->isEnabled(), progetti);
        // cleanPath makes the comparison ignore differences of separators and doubled slashes.
        QCOMPARE(QDir::cleanPath(ed().FileRelazione), QDir::cleanPath(testo(id)));
        QCOMPARE(ws().IdSettoreCorrente, settore);
        // The general report has sector 0, so the workspace's sector and category fields are
        // checked only for the rows of a sector.
        if (settore) {
            QCOMPARE(ws().IdSubSettoreCorrente, id);
            QCOMPARE(ws().CodCategoriaCorrente, codice(id));
            // The header is the title minus its year prefix, for example "Settore Ambiente -
            // Depuratori".
            QCOMPARE(ws().IntestazioneSettoreCategoria,
                     caption.mid(QStringLiteral("Tolv anno 2026 - ").size()));
        }
    }

    // A missing file: an empty text typed in Times New Roman 12; changing the view is no change of the
    // text; the first save makes the Testo folder.
    void missingFileStartsEmptyInTimesNewRoman12() {
        QVERIFY(apri(19));
        QVERIFY(ed().Documento.isEmpty());
        QCOMPARE(ed().Documento.document()->defaultFont().family(), QStringLiteral("Times New Roman"));
        // Cycles through view modes 1, 2 and back to 0; none of these changes may mark the text as
        // modified.
        for (int modo : {1, 2, 0}) {
            ed().setViewMode(modo);
            QCOMPARE(ed().TXTextControl1->viewMode(), modo);
        }
        QVERIFY(!ed().Modificato);
        // Typed as keystrokes, so the stored character format is the editor's default typing
        // format.
        QTest::keyClicks(ed().TXTextControl1, QStringLiteral("Relazione"));
        QVERIFY(ed().Modificato);
        // The Testo folder must not exist before the first save, which is what has to create it.
        QVERIFY(!QDir(m_years->yearFolder(2026) + QStringLiteral("/Testo")).exists());
        QVERIFY(ed().MnuSalvaClick());
        QVERIFY(!ed().Modificato);

        QTextDocument stored;
        QVERIFY(platform::loadTextFile(stored, testo(19), platform::RtfFormat));
        QCOMPARE(platform::documentText(stored), QStringLiteral("Relazione"));
        // The first fragment of the first block carries the format of the typed characters.
        const QTextCharFormat typed = stored.begin().begin().fragment().charFormat();
        QCOMPARE(typed.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
        QCOMPARE(typed.fontPointSize(), 12.0);
    }

    // Closing: asked only when the text changed; Yes saves and closes, No closes, Cancel stays; a save
    // that fails keeps the window open with the error.
    void closeQuestion_data() {
        QTest::addColumn<bool>("cambia");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("salvataggioImpossibile");
        QTest::addColumn<bool>("scritto");
        QTest::addColumn<bool>("chiusa");
        QTest::newRow("unchanged") << false << 0 << false << false << true;
        QTest::newRow("changed, Yes") << true << int(QMessageBox::Yes) << false << true << true;
        QTest::newRow("changed, No") << true << int(QMessageBox::No) << false << false << true;
        QTest::newRow("changed, Cancel") << true << int(QMessageBox::Cancel) << false << false << false;
        QTest::newRow("changed, Yes, save fails") << true << int(QMessageBox::Yes) << true << false << false;
    }
    void closeQuestion() {
        QFETCH(bool, cambia);
        QFETCH(int, risposta);
        QFETCH(bool, salvataggioImpossibile);
        QFETCH(bool, scritto);
        QFETCH(bool, chiusa);
        // The text exists before opening; `prima` holds its bytes so that the rows that write
        // nothing can check that they are unchanged.
        scrivi(testo(19), "{\\rtf1\\ansi Testo di prima\\par}");
        QVERIFY(apri(19));
        const QByteArray prima = contenuto(testo(19));
        // Replaces the Testo folder with a plain file of the same name, so the save cannot create
        // the file and fails.
        if (salvataggioImpossibile) {
            // The folder is gone and a file stands where it was.
            QVERIFY(QDir(m_years->yearFolder(2026) + QStringLiteral("/Testo")).removeRecursively());
            scrivi(m_years->yearFolder(2026) + QStringLiteral("/Testo"), "non una cartella");
        }
        // Inserted at the cursor, which sits at the start after loading, hence the expected
        // "Aggiunto. Testo di prima".
        if (cambia)
            ed().TXTextControl1->insertPlainText(QStringLiteral("Aggiunto. "));
        rispondi(QMessageBox::StandardButton(risposta));
        ed().MnuEsci->trigger();

        QCOMPARE(m_domande.size(), cambia ? 1 : 0);
        if (cambia)
            QCOMPARE(
                m_domande.first(),
                QStringLiteral("Vuoi salvare le modifiche Tolv anno 2026 - Settore Ambiente - Depuratori?"));
        QCOMPARE(ed().isVisible(), !chiusa);
        // When the save is impossible the folder is gone, so the file's bytes are not compared.
        if (scritto)
            QCOMPARE(letto(testo(19)), QStringLiteral("Aggiunto. Testo di prima"));
        else if (!salvataggioImpossibile)
            QCOMPARE(contenuto(testo(19)), prima);
        // An error message appears only in the row whose save fails.
        QCOMPARE(m_prompts.messages().size(), salvataggioImpossibile ? 1 : 0);
        // The flag stays set only while the window is open with unwritten changes: Cancel gives
        // true && !false && !false = true, and No gives false because the window closed.
        QCOMPARE(ed().Modificato, cambia && !scritto && !chiusa);
    }

    // Another report while the text has unsaved changes: asked first; Cancel keeps everything as it was.
    void openingAnotherTextAsksFirst() {
        QVERIFY(apri(19));
        ed().TXTextControl1->insertPlainText(QStringLiteral("Depuratori nuovi"));
        rispondi(QMessageBox::Cancel);
        // Cancel refuses the opening and leaves the report id, title, workspace subsector and
        // typed text all as they were.
        QVERIFY(!apri(20));
        QCOMPARE(ed().IdRelazione, 19);
        QCOMPARE(ed().windowTitle(), QStringLiteral("Tolv anno 2026 - Settore Ambiente - Depuratori"));
        QCOMPARE(ws().IdSubSettoreCorrente, 19);
        QCOMPARE(ed().Documento.text(), QStringLiteral("Depuratori nuovi"));

        // Yes saves 19 first, then opens 20 from an empty file; the two answers make two recorded
        // questions.
        rispondi(QMessageBox::Yes);
        QVERIFY(apri(20));
        QCOMPARE(letto(testo(19)), QStringLiteral("Depuratori nuovi"));
        QVERIFY(ed().Documento.isEmpty());
        QVERIFY(!ed().Modificato);
        QCOMPARE(ws().IdSubSettoreCorrente, 20);
        QCOMPARE(m_domande.size(), 2);
    }

    // A year brought over from Windows: its texts are found in any case, and a new one goes beside them.
    void textsInOtherCase() {
        // A folder and file named in other cases: 20 must still be found, and 19 must be saved
        // beside it in TESTO, not in a new Testo.
        const QString cartella = m_years->yearFolder(2026) + QStringLiteral("/TESTO");
        scrivi(cartella + QStringLiteral("/rel20.rtf"), "{\\rtf1\\ansi Reti\\par}");
        QVERIFY(apri(20));
        QCOMPARE(ed().Documento.text(), QStringLiteral("Reti"));
        QVERIFY(apri(19));
        ed().TXTextControl1->insertPlainText(QStringLiteral("Depuratori"));
        QVERIFY(ed().MnuSalvaClick());
        QCOMPARE(letto(cartella + QStringLiteral("/Rel19.RTF")), QStringLiteral("Depuratori"));
        QCOMPARE(QDir(m_years->yearFolder(2026)).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("TESTO")});
    }

    // A file that cannot be read is not opened, so no save can put an empty text in its place.
    void unreadableFileIsNotOpened() {
        // Report 20's file holds text that is not RTF.
        scrivi(testo(20), "questo non è RTF");
        QVERIFY(apri(19));
        ed().TXTextControl1->insertPlainText(QStringLiteral("Depuratori"));
        // Even after No discards the changes of 19, the refused opening of 20 keeps 19 and its
        // typed text, shows one message and leaves the unreadable file untouched.
        rispondi(QMessageBox::No);
        QVERIFY(!apri(20));
        QCOMPARE(ed().IdRelazione, 19);
        QCOMPARE(ed().Documento.text(), QStringLiteral("Depuratori"));
        QCOMPARE(m_prompts.messages().size(), 1);
        QCOMPARE(contenuto(testo(20)), QByteArray("questo non è RTF"));
    }

    // The format of an inserted file comes from its extension after the last dot, in any case; what
    // cannot be read is refused and the text stays as it was. A Word document, of the old format or of
    // today's, goes through the converter installed (antiword reads only the old one). An insertion is
    // one step to undo.
    void insertByExtension_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("bytes");
        // An empty value means no converter is placed on PATH.
        QTest::addColumn<QString>("convertitore"); // the one installed, if any
        QTest::addColumn<QString>("inserito");     // empty: refused
        const QByteArray rtf("{\\rtf1\\ansi Testo {\\b RTF}\\par}");
        const QByteArray zip("PK\x03\x04");
        QTest::newRow(".Rtf") << "a.Rtf" << rtf << ""
                              << "Testo RTF";
        QTest::newRow(".TXT") << "c.TXT" << QByteArray("uno\r\ndue") << ""
                              << "uno\r\ndue";
        // The last extension, .txt, wins, so the RTF source is inserted as plain text; a name with
        // no dot is read as plain text too.
        QTest::newRow("the last dot counts") << "d.rtf.txt" << rtf << "" << QString::fromLatin1(rtf);
        QTest::newRow("no dot") << "ertf" << rtf << "" << QString::fromLatin1(rtf);
        QTest::newRow(".txm cannot be read") << "f.txm" << QByteArray("TX") << ""
                                             << "";
        QTest::newRow(".rtf that is not RTF") << "g.rtf" << QByteArray("testo") << ""
                                              << "";
        QTest::newRow(".doc without a converter") << "h.DOC" << QByteArray("\xd0\xcf\x11\xe0") << ""
                                                  << "";
        QTest::newRow(".doc, antiword") << "vecchia.doc" << QByteArray("\xd0\xcf\x11\xe0") << "antiword"
                                        << "Testo di Word";
        QTest::newRow(".docx without a converter") << "b.docx" << zip << ""
                                                   << "";
        // antiword alone cannot convert the newer format, so the insertion is refused.
        QTest::newRow(".docx, antiword alone") << "lettera.docx" << zip << "antiword"
                                               << "";
        QTest::newRow(".docx, LibreOffice") << "lettera.Docx" << zip << "soffice"
                                            << "Grassetto normale";
    }
    void insertByExtension() {
        QFETCH(QString, nome);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, convertitore);
        QFETCH(QString, inserito);
        QTemporaryDir dir;
        const QString file = dir.filePath(nome);
        scrivi(file, bytes);
        // The converters are looked for on PATH: only this folder, with what the row installs.
        if (!convertitore.isEmpty()) {
            // The fake soffice takes the value after --outdir as the output folder and the base
            // name of the last argument without its extension, then writes name.rtf there. The
            // fake antiword prints its text to standard output.
            const QString programma = dir.filePath(convertitore);
            scrivi(programma,
                   convertitore == QLatin1String("soffice")
                       ? "#!/bin/sh\nout=''; prev=''; for a in \"$@\"; do [ \"$prev\" = --outdir ] && "
                         "out=\"$a\"; prev=\"$a\"; done\nname=${prev##*/}; name=${name%.*}\n"
                         "printf '{\\\\rtf1\\\\ansi {\\\\b Grassetto} normale\\\\par}' > \"$out/$name.rtf\"\n"
                       : "#!/bin/sh\nprintf 'Testo di Word'\n");
            // Owner read and execute, so the script can be found on PATH and run.
            QVERIFY(QFile::setPermissions(programma, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        QVERIFY(apri(19));
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the temporary folder during the insertion and is restored right after,
        // before any comparison can end the test.
        qputenv("PATH", dir.path().toLocal8Bit());
        // The path returned by the file picker that MnuDocumentoClick opens.
        m_prompts.fileAnswers = {file};
        ed().MnuDocumentoClick();
        qputenv("PATH", path);
        QCOMPARE(ed().Documento.text(), inserito);
        // The text counts as modified only when something was inserted.
        QCOMPARE(ed().Modificato, !inserito.isEmpty());
        if (inserito.isEmpty()) {
            QCOMPARE(m_prompts.messages().size(), 1);
            QVERIFY(m_prompts.messages().first().startsWith(QStringLiteral("Can't import file: ") + file));
        } else {
            // A single undo empties the document, so the insertion was recorded as one step.
            ed().TXTextControl1->undo();
            QVERIFY(ed().Documento.isEmpty());
        }
    }

    // A Word document goes through a converter that takes its time: the window keeps working meanwhile.
    void aSlowConverterLeavesTheWindowWorking() {
        QTemporaryDir dir;
        const QString doc = dir.filePath(QStringLiteral("lungo.doc"));
        scrivi(doc, "\xd0\xcf\x11\xe0");
        const QString antiword = dir.filePath(QStringLiteral("antiword"));
        // A converter that sleeps 1 second before printing its text.
        scrivi(antiword, "#!/bin/sh\n/bin/sleep 1\nprintf 'Convertito'\n");
        QVERIFY(QFile::setPermissions(antiword, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QVERIFY(apri(19));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir.path().toLocal8Bit());
        bool eventiServiti = false;
        // Fires after 100 ms; it runs before inserisciDocumento returns only if events are
        // processed while the converter works.
        QTimer::singleShot(100, [&] { eventiServiti = true; });
        const bool inserito = ed().inserisciDocumento(doc);
        qputenv("PATH", path);
        QVERIFY(eventiServiti); // served while the converter ran, not after
        QVERIFY(inserito);
        QCOMPARE(ed().Documento.text(), QStringLiteral("Convertito"));
    }

    // "Mostra progetti" opens the card in full mode on the text's category, even after the workspace
    // looked at a work of another one; a new work saved there comes last in each priority order.
    void projectsOfTheCategory() {
        // Opens category 33, then makes the workspace look at work D of category 74 through its
        // card, which is then closed.
        QVERIFY(apri(33));
        ws().selezionaNodo(0);
        QVERIFY(m_app->FrmModuloDati->QrProgetti.locate(u"Denominazione", QStringLiteral("D")));
        ws().DBGridSubSettoreDblClick();
        QCOMPARE(ws().IdSubSettoreCorrente, 74);
        QVERIFY(m_app->FrmScheda->MnuChiudiClick());

        // The card must open on the editor's category 33, not on 74: the works listed are A and C,
        // hence 2 rows.
        ed().TlbProgetti->trigger();
        tolvproject::TFrmScheda& card = *m_app->FrmScheda;
        QVERIFY(card.isVisible());
        QVERIFY(!ed().isVisible());
        QVERIFY(card.TlbNuovo->isEnabled());
        QCOMPARE(card.windowTitle(),
                 QStringLiteral("Tolv anno 2026 - Settore Edilizia - Edilizia scolastica"));
        QCOMPARE(m_app->FrmModuloDati->QrProgetti.rowCount(), 2);

        QVERIFY(card.MnuNuovoprogettoClick());
        card.MemoDenominazione->setPlainText(QStringLiteral("F"));
        card.ChkTipo[7]->click();
        card.ChkLivello[1]->click();
        card.ChkFonte[0]->click();
        QVERIFY(m_app->FrmModuloDati->QrProgetti.setValue(u"SpesaProprio", 500));
        QVERIFY(card.MnuSalvaProgettoClick());
        // F is the sixth work overall, the third in sector 6 after A and C, and the third in
        // category 33 after A (1) and C (2), hence F:6,3,3.
        QCOMPARE(priofixture::stato(*db()),
                 QStringLiteral("A:1,1,1 B:2,1,1 C:3,2,2 D:4,1,1 E:5,2,1 F:6,3,3"));
        QVariantList riga;
        QVERIFY(db()->firstRow(QStringLiteral("SELECT Id_Settore, Id_SubSettore, Cod_Categoria FROM Progetti "
                                              "WHERE Denominazione = 'F'"),
                               {}, &riga));
        // The new work takes the sector, subsector and category code of the text's category.
        QCOMPARE(riga, (QVariantList{6, 33, codice(33)}));
    }

    // A print of another report in between (the workspace's, then the editor's own) never moves the
    // file "Salva" writes.
    void printThenSaveWritesTheEditorsOwnFile() {
        const QByteArray presentazione("{\\rtf1\\ansi Presentazione\\par}");
        scrivi(testo(139), presentazione);
        QVERIFY(apri(19));
        ed().TXTextControl1->insertPlainText(QStringLiteral("Testo dei depuratori"));

        tolvproject::Stampe& stampe = ws().stampe();
        // The workspace's print state points at the general report, 139, for the print in between.
        ws().Stampa.FileRelazione = testo(139);
        ws().Stampa.IdSubSettoreCorrente = 139;
        QVERIFY(stampe.run([&] {
            stampe.beginJob(QPageLayout::Landscape, QStringLiteral("Presentazione del programma"));
            tolvproject::StampaRelazioni relazioni(stampe);
            QCOMPARE(relazioni.PrnRelLoad(), 1);
            QVERIFY(stampe.endJob());
        }));
        // The editor's print must use its own report and its unsaved text, not the file set up for
        // the workspace's print.
        QVERIFY(ed().MnuStampaClick());
        QCOMPARE(m_laser->jobs.size(), 2);
        // The editor's job is named after its own report, not after the job before.
        QCOMPARE(m_laser->lastJob().title, QStringLiteral("Depuratori"));
        // The editor prints its own text, not the one printed in between.
        QVERIFY(m_laser->lastJob().pages.value(0).text(QStringLiteral("Testo dei depuratori")));
        for (const RecordedPage& pagina : m_laser->lastJob().pages)
            QVERIFY(!pagina.text(QStringLiteral("Presentazione")));

        QVERIFY(ed().MnuSalvaClick());
        QCOMPARE(letto(testo(19)), QStringLiteral("Testo dei depuratori"));
        // Saving afterwards writes report 19 and leaves 139's bytes exactly as they were.
        QCOMPARE(contenuto(testo(139)), presentazione);
    }

    // Find and replace: every occurrence in one step to undo, case and whole words as asked.
    void replaceAll() {
        QVERIFY(apri(19));
        ed().TXTextControl1->insertPlainText(QStringLiteral("Rete e reti; la RETE nuova"));
        platform::FindReplaceDialog& dialog = *ed().FindDialog;
        ed().MnuSostituisci->trigger();
        QVERIFY(dialog.isVisible());
        dialog.findText->setText(QStringLiteral("rete"));
        dialog.replaceText->setText(QStringLiteral("rete idrica"));
        dialog.wholeWords->setChecked(true);
        // Whole words, ignoring case: "Rete" and "RETE" match but "reti" does not, so 2
        // replacements.
        QCOMPARE(dialog.replaceAllClicked(), 2);
        QCOMPARE(ed().Documento.text(), QStringLiteral("rete idrica e reti; la rete idrica nuova"));
        // One undo restores the text before any replacement, so replace-all is a single step.
        ed().TXTextControl1->undo();
        QCOMPARE(ed().Documento.text(), QStringLiteral("Rete e reti; la RETE nuova"));
        dialog.matchCase->setChecked(true);
        dialog.findText->setText(QStringLiteral("RETE"));
        QVERIFY(dialog.findNextClicked());
        // With case matched, "RETE" is found only at offset 16, after "Rete e reti; la ".
        QCOMPARE(ed().TXTextControl1->textCursor().selectionStart(), 16);
        dialog.findText->setText(QStringLiteral("fogna"));
        QVERIFY(!dialog.findNextClicked());
        // A search that fails returns false and shows "Testo non trovato: " followed by the
        // searched text.
        QCOMPARE(m_prompts.messages().last(), QStringLiteral("Testo non trovato: fogna"));
    }
};

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
