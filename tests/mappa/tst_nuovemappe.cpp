/*
 * Tests the cartography program's page of new maps: a picture picked from the viewer's menu, the
 * zoomed and scrolled view saved as zone maps through the chooser's saving form, refusal of text
 * files and of pictures that are too large or cut short, a map folder that cannot be written, and
 * the zones and body dialogs. Each test starts from a fresh installation that init builds with the
 * zones Centro and Borgo, some works, a 1600 x 1200 map for Centro only, and a four-colour
 * picture. Dialogs run through ScriptedPrompts: fileAnswers feeds file dialogs, questionAnswers
 * answers questions in turn, onExec stands in for a dialog's modal loop and returns its result,
 * and shown records every prompt.
 */
#include "mappa/carte.h"
#include "mappa/cartografia.h"
#include "mappa/lblprogetti.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "mappa/vistamappa.h"
#include "mappa/wbmappe.h"
#include "mappafixture.h"
#include "platform/pictureview.h"
#include "shared/ente.h"
#include "shared/zone.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/testfiles.h"
#include "support/testpictures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using mappa::MappaApp;

// Making zone maps from a picture on the page of new maps, and the body and zones dialogs of the
// cartography program.
class TestNuoveMappe : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    // The program is opened with these prompts, and the tests set answers on them afterwards for
    // each action they drive.
    ScriptedPrompts m_prompts;
    std::unique_ptr<MappaApp> m_app;
    // Zone ids as the fixture returns them from the zone names in init, not fixed numbers.
    int m_centro = 0, m_borgo = 0;
    QString m_figura; // a picture of four colours, 400 x 300, outside the program's folders

    // Each call asks the installation again for the 2026 year's connection, so queries see what
    // the program has written.
    std::shared_ptr<data::Connection> db() { return m_inst->years().inspect(2026); }
    mappa::TFrmCartografia& vista() { return *m_app->FrmCartografia; }
    mappa::TFrmWbMappe& pagina() { return *m_app->FrmWbMappe; }
    data::Query& zone() { return m_app->FrmModuloDati->QrZone; }
    // Zone maps live under Carte as mp<id>.jpg, the name the success messages use.
    QString mappa(int idZona) const { return m_inst->path(QStringLiteral("Carte/mp%1.jpg").arg(idZona)); }
    QString fileDi(const QString& nome, const QByteArray& contenuto) {
        const QString file = m_inst->path(nome);
        writeTestFile(file, contenuto);
        return file;
    }
    // "Nuove mappe territorio comunale  (JPG)" on a file.
    bool scegli(const QString& file) {
        // One answer only: the menu's file dialog gets this file, and the click's result says
        // whether the picture was taken.
        m_prompts.fileAnswers = {file};
        return vista().MnuNuoveMappeClick();
    }

private Q_SLOTS:
    void init() {
        // Set before the installation is built, so a data warning during setup fails the test too.
        failOnDataWarnings();
        m_inst = mappafixture::installazione();
        auto d = db();
        m_centro = mappafixture::zona(*d, QStringLiteral("Centro"));
        m_borgo = mappafixture::zona(*d, QStringLiteral("Borgo"));
        mappafixture::lavori(*d, QStringLiteral("Asilo|Centro|1|100,100; Campo|Borgo|2|0,0"));
        // Only Centro has a map, so saving for Centro must ask before replacing it, while saving
        // for Borgo writes at once.
        mappafixture::scriviMappa(mappa(m_centro), QSize(1600, 1200));

        QDir().mkpath(m_inst->path(QStringLiteral("altrove")));
        m_figura = m_inst->path(QStringLiteral("altrove/pianta.png"));
        QVERIFY(fourColours(QSize(400, 300)).save(m_figura));

        // Cleared before the program opens, so no answers or records from an earlier test carry
        // over.
        m_prompts = ScriptedPrompts();
        m_app = mappafixture::programmaAperto(*m_inst, m_prompts);
    }
    void cleanup() {
        // The program goes before the installation whose files and data it still uses.
        m_app.reset();
        m_inst.reset();
    }

    // The view, zoomed and scrolled, saved for two zones from the chooser's saving form: a new map at
    // once, an existing one only when the user says so, warned that its labels may no longer match.
    void savingTheViewForZones() {
        // Centro becomes the open zone, so the viewer's map and title refer to it throughout the
        // test.
        QVERIFY(zone().locate(QStringLiteral("ID_Zona"), m_centro));
        QVERIFY(m_app->FrmCarte->ApriFileClick());
        QVERIFY(scegli(m_figura));
        QVERIFY(pagina().isVisible());
        QVERIFY(pagina().BtnNuovaMappa->isVisible());
        // The viewer's map stays the open zone's.
        QCOMPARE(vista().FileMappa, mappa(m_centro));

        platform::PictureView& vistaFigura = *pagina().WbMappa;
        vistaFigura.setZoom(8.0);
        // At zoom 8 the scroll is 195 x 8, 145 x 8, so the picture's centre (200, 150) lands at
        // 1600 - 1560 = 40 and 1200 - 1160 = 40 in the view.
        vistaFigura.scrollTo(QPoint(1560, 1160)); // the picture's point 195, 145 at the view's corner
        QCOMPARE(vistaFigura.state().scroll, QPoint(1560, 1160));
        // A saved map is expected to be the view's size less 16 pixels each way; it must exceed 60
        // so the colour samples below fit in it.
        const QSize attesa = vistaFigura.size() - QSize(16, 16);
        QVERIFY(attesa.width() > 60 && attesa.height() > 60);

        bool forma = false;
        // Borgo has no map and asks nothing, so the answers go to Centro's two saves: No, then
        // Yes.
        m_prompts.questionAnswers = {false, true};
        // Only the chooser is driven; any other dialog that opens is rejected.
        m_prompts.onExec = [&](QDialog& d) {
            mappa::TFrmCarte& scelta = *m_app->FrmCarte;
            if (&d != &scelta)
                return int(QDialog::Rejected);
            // The saving form shows Salva and hides the open button.
            forma = !scelta.BtnApriFile->isVisibleTo(&scelta) && scelta.BtnSalva->isVisibleTo(&scelta);
            if (!zone().locate(QStringLiteral("ID_Zona"), m_borgo))
                return int(QDialog::Rejected);
            scelta.BtnSalva->click();
            if (!zone().locate(QStringLiteral("ID_Zona"), m_centro))
                return int(QDialog::Rejected);
            scelta.BtnSalva->click(); // No
            // QCOMPARE returns from the function it is in, so it sits in a void lambda inside this
            // int-returning one; the size shows that the No kept Centro's old map.
            [&] { QCOMPARE(QImage(mappa(m_centro)).size(), QSize(1600, 1200)); }();
            scelta.BtnSalva->click(); // Yes
            scelta.BtnChiudi->click();
            return d.result();
        };
        pagina().BtnSalvaMappa->click();
        QVERIFY(forma);

        // The refused save gives no success message, so Borgo's message comes first and Centro's
        // follows the Yes.
        QCOMPARE(m_prompts.messages(),
                 (QStringList{QStringLiteral("La mappa mp%1 è stata salvata correttamente").arg(m_borgo),
                              QStringLiteral("La mappa mp%1 è stata salvata correttamente").arg(m_centro)}));
        QStringList domande;
        for (const auto& s : m_prompts.shown)
            if (s.kind == QLatin1String("question"))
                domande << s.title + u'|' + s.text;
        QCOMPARE(domande.size(), 2);
        // Both questions come from Centro's saves, and their text comes from the program's own
        // question builder.
        QCOMPARE(domande[0], QStringLiteral("Messaggio|") + mappa::domandaSostituzione(1));
        QVERIFY(domande[0].startsWith(QStringLiteral("Messaggio|Il file esiste\n\rvuoi sostituirlo ?\n\r")));

        for (int id : {m_borgo, m_centro}) {
            const QImage salvata(mappa(id));
            QCOMPARE(salvata.size(), attesa);
            // Eight times enlarged, the picture's centre 40 pixels right of and below the corner.
            for (auto [punto, colore] : {std::pair{QPoint(20, 20), QColor(Qt::red)},
                                         {QPoint(60, 20), QColor(Qt::green)},
                                         {QPoint(20, 60), QColor(Qt::blue)},
                                         {QPoint(60, 60), QColor(Qt::yellow)}}) {
                const QColor c = salvata.pixelColor(punto);
                QVERIFY2(qAbs(c.red() - colore.red()) < 40 && qAbs(c.green() - colore.green()) < 40 &&
                             qAbs(c.blue() - colore.blue()) < 40,
                         qPrintable(c.name()));
            }
        }
        // The viewer now shows the open zone's new map.
        QCOMPARE(vista().CartoImage->mappa().size(), attesa);
        // The title still names Centro, the zone whose new map the viewer now shows.
        QCOMPARE(vista().windowTitle(),
                 QStringLiteral("Comune di Alfa 2026 - Tolv anno 2026 - Cartografia: Centro"));
    }

    // Saving the view as the map of the open zone, with the label editor open, keeps the chooser open, so
    // that the same view can be saved for another zone too; the editor follows the new map.
    void savingTheOpenZonesMapKeepsTheChooser() {
        QVERIFY(zone().locate(QStringLiteral("ID_Zona"), m_centro));
        // A real mouse click on the open button, unlike the direct call in the test above.
        QTest::mouseClick(m_app->FrmCarte->BtnApriFile, Qt::LeftButton);
        QCOMPARE(vista().FileMappa, mappa(m_centro));
        // Opens the label editor, which must follow the map replaced below.
        vista().MnuCreaCollegamento->trigger();
        QVERIFY(m_app->FrmLblProgetti->isVisible());
        QVERIFY(scegli(m_figura));
        // Read once the page is visible, since the view's size sets the saved map's size.
        const QSize attesa = pagina().WbMappa->size() - QSize(16, 16);
        bool apertaDopo = false;
        m_prompts.questionAnswers = {true};
        m_prompts.onExec = [&](QDialog& d) {
            mappa::TFrmCarte& scelta = *m_app->FrmCarte;
            if (&d != &scelta)
                return int(QDialog::Rejected);
            // onExec stands in for exec, so the dialog is shown here; without it the visibility
            // check below would fail whatever the program does.
            d.show(); // as the modal loop shows it
            if (!zone().locate(QStringLiteral("ID_Zona"), m_centro))
                return int(QDialog::Rejected);
            // The single Yes in questionAnswers goes to this replacement; Borgo's save asks
            // nothing.
            QTest::mouseClick(scelta.BtnSalva, Qt::LeftButton); // replaces the open zone's map: Yes
            // Saving the open zone's map must not close the chooser, or the Borgo save would click
            // a hidden dialog.
            apertaDopo = scelta.isVisible();
            if (!zone().locate(QStringLiteral("ID_Zona"), m_borgo))
                return int(QDialog::Rejected);
            QTest::mouseClick(scelta.BtnSalva, Qt::LeftButton);
            QTest::mouseClick(scelta.BtnChiudi, Qt::LeftButton);
            return d.result();
        };
        pagina().BtnSalvaMappa->click();
        QVERIFY(apertaDopo);
        QCOMPARE(m_prompts.messages(),
                 (QStringList{QStringLiteral("La mappa mp%1 è stata salvata correttamente").arg(m_centro),
                              QStringLiteral("La mappa mp%1 è stata salvata correttamente").arg(m_borgo)}));
        QCOMPARE(QImage(mappa(m_borgo)).size(), attesa);
        QVERIFY(m_app->FrmLblProgetti->isVisible());
        QCOMPARE(m_app->FrmLblProgetti->CartoImage->mappa().size(), attesa);
    }

    // Only pictures are taken; without one there is nothing to save.
    void onlyPictures() {
        // Before any picture the save button is off, and a direct save for a zone fails without
        // writing a file.
        QVERIFY(!pagina().BtnSalvaMappa->isEnabled());
        QVERIFY(!pagina().salvaPerZona({m_borgo, QStringLiteral("Borgo")}));
        QVERIFY(!QFile::exists(mappa(m_borgo)));

        // Text bytes under a .jpg name, so only the content can give it away.
        const QString testo = fileDi(QStringLiteral("altrove/note.jpg"), "non sono una figura");
        QVERIFY(!scegli(testo));
        QVERIFY(!pagina().isVisible());
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));

        // A picture beyond what the programs open is called too large, not "not a picture".
        QVERIFY(!scegli(fileDi(QStringLiteral("altrove/scansione.jpg"), jpegClaiming(QSize(12000, 16001)))));
        QCOMPARE(
            m_prompts.shown.last().text,
            QStringLiteral("La mappa è troppo grande (12000 x 16001 pixel; al massimo 16000 x 12000 pixel)"));
        // One cut short is damaged, named with the reason, and nothing can be saved from it.
        const QByteArray intera = pictureBytes(fourColours(QSize(400, 300)), "JPEG");
        // Half of a valid JPEG of the four-colour picture.
        const QString tronca = fileDi(QStringLiteral("altrove/tronca.jpg"), intera.left(intera.size() / 2));
        QVERIFY(!scegli(tronca));
        QVERIFY(!pagina().isVisible());
        QVERIFY2(m_prompts.shown.last().text.startsWith(QStringLiteral("La mappa ") + tronca +
                                                        QStringLiteral(" è danneggiata e non si può usare: "
                                                                       "i dati finiscono prima")),
                 qPrintable(m_prompts.shown.last().text));
        QVERIFY(!pagina().BtnSalvaMappa->isEnabled());

        QVERIFY(scegli(m_figura));
        QVERIFY(pagina().BtnSalvaMappa->isEnabled());
        m_prompts.fileAnswers = {testo};
        // A refused picture leaves the page's current one in place.
        QVERIFY(!pagina().NuovaMappaClick());
        QCOMPARE(pagina().WbMappa->file(), m_figura);
        // One message for each of the three refusals from the menu, plus one for this refusal.
        QCOMPARE(m_prompts.messages().size(), 4);

        const QString altra = m_inst->path(QStringLiteral("altrove/altra.bmp"));
        QVERIFY(QImage(QSize(50, 40), QImage::Format_RGB32).save(altra, "BMP"));
        m_prompts.fileAnswers = {altra};
        // BMP pictures are taken too, and the viewer's map stays empty because this test opened no
        // zone.
        QVERIFY(pagina().NuovaMappaClick());
        QCOMPARE(pagina().WbMappa->picture().size(), QSize(50, 40));
        QVERIFY(vista().FileMappa.isEmpty());

        // Closing the page gives the viewer back.
        pagina().BtnChiudi->click();
        QVERIFY(!pagina().isVisible());
        QVERIFY(vista().isVisible());
    }

    // A file that cannot be written: the reason, and no success message.
    void aMapThatCannotBeWritten() {
        QVERIFY(scegli(m_figura));
        // A file named Carte where the folder was makes the map's write fail.
        QVERIFY(QDir(m_inst->path(QStringLiteral("Carte"))).removeRecursively());
        fileDi(QStringLiteral("Carte"), "un file al posto della cartella");
        QVERIFY(!pagina().salvaPerZona({m_borgo, QStringLiteral("Borgo")}));
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        // The error is the only message: no success message follows a failed write.
        QCOMPARE(m_prompts.messages().size(), 1);
    }

    // The zones and the body's record from the viewer's menu, in this program's variants: a zone needs
    // its name, and the zones stay open as the chooser's list.
    void theZonesAndTheBody() {
        // The shared zones dialog runs in the variant for this program.
        QCOMPARE(m_app->FrmZone->variante(), shared::TFrmZone::Variante::Cartografia);
        m_prompts.onExec = [&](QDialog& d) {
            shared::TFrmZone& f = *m_app->FrmZone;
            if (&d != &f)
                return int(QDialog::Rejected);
            f.BtnNuovo->click();
            // Saving before a name is given gives the message checked below and saves nothing.
            f.BtnSalva->click(); // no name yet
            f.EdtDenominazione->setText(QStringLiteral("Porto"));
            // Typed by the user, thousands grouped the Italian way.
            f.show();
            [&] { QVERIFY(QTest::qWaitForWindowActive(&f)); }();
            f.EdtPopResidente->setFocus();
            // Typed with the Italian thousands point; stored as 6240.
            QTest::keyClicks(f.EdtPopResidente, QStringLiteral("6.240"));
            QTest::keyClick(f.EdtPopResidente, Qt::Key_Tab);
            f.BtnChiudi->click();
            return d.result();
        };
        vista().MnuZoneComunali->trigger();
        QCOMPARE(db()->scalar(QStringLiteral("SELECT Pop_Residente FROM Zone WHERE Denominazione = 'Porto'"))
                     .toInt(),
                 6240);
        QCOMPARE(m_prompts.messages(), QStringList{QStringLiteral("Inserisci la denominazione della zona")});
        QVERIFY(zone().isOpen());
        // Centro, Borgo and the new Porto: the zones query stays open and includes the row just
        // added.
        QCOMPARE(zone().rowCount(), 3);
        QVERIFY(zone().locate(QStringLiteral("Denominazione"), QStringLiteral("Porto")));
        // The new zone is given the body 001.
        QCOMPARE(
            db()->scalar(QStringLiteral("SELECT Id_Ente FROM Zone WHERE Denominazione = 'Porto'")).toString(),
            QStringLiteral("001"));

        m_prompts.onExec = [&](QDialog& d) {
            shared::TFrmEnte& f = *m_app->FrmEnte;
            if (&d != &f)
                return int(QDialog::Rejected);
            [&] {
                // In this variant the body's name box is absent and the crest download menu is
                // present.
                QVERIFY(!f.EdtNomeEnte && f.MnuDownLoadStemma);
                QCOMPARE(f.LblDenominazione->text(), QStringLiteral("Comune"));
            }();
            f.show();
            [&] { QVERIFY(QTest::qWaitForWindowActive(&f)); }();
            f.EdtPopResidente->setFocus();
            // Ctrl+A selects the current value, so the typed one replaces it.
            QTest::keyClick(f.EdtPopResidente, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f.EdtPopResidente, QStringLiteral("1.500"));
            QTest::keyClick(f.EdtPopResidente, Qt::Key_Tab);
            f.BtnOK->click();
            return d.result();
        };
        vista().MnuDatiComunali->trigger();
        QCOMPARE(db()->scalar(QStringLiteral("SELECT Pop_Residente FROM Ente WHERE ID_Ente = '001'")).toInt(),
                 1500);
    }

    // In this program's zones dialog too a refused value stays in its box for the correction, and the
    // description moves on with Tab like any box: a tab pasted into it is a blank.
    void theZonesKeepARefusedValueAndTheDescriptionTakesNoTab() {
        QString nome;
        m_prompts.onExec = [&](QDialog& d) {
            shared::TFrmZone& f = *m_app->FrmZone;
            if (&d != &f)
                return int(QDialog::Rejected);
            f.show();
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(&f));
                nome = f.EdtDenominazione->text();
                f.EdtSuperficie->setFocus();
                // A letter O in place of a zero, so the value is refused and focus stays in the
                // box.
                QTest::keyClicks(f.EdtSuperficie, QStringLiteral("2.75O"));
                QTest::keyClick(f.EdtSuperficie, Qt::Key_Tab);
                QCOMPARE(m_prompts.messages(),
                         QStringList{
                             QStringLiteral("'2.75O' non è un valore valido per il campo Superficie (kmq)")});
                QCOMPARE(QApplication::focusWidget(), f.EdtSuperficie);
                QTest::keyClicks(f.EdtSuperficie, QStringLiteral("2,75"));
                QTest::keyClick(f.EdtSuperficie, Qt::Key_Tab);
                // Perimetro was never typed, so it is stored as NULL and the query shows it as
                // '-'.
                QCOMPARE(f.EdtPerimetro->text(), QString());

                f.MemoDescrizione->setFocus();
                QTest::keyClicks(f.MemoDescrizione, QStringLiteral("Piazza"));
                // Tab moves focus out of the description instead of inserting a tab.
                QTest::keyClick(f.MemoDescrizione, Qt::Key_Tab);
                QVERIFY(QApplication::focusWidget() != f.MemoDescrizione);
                // Backtab brings focus back, and the text shows no tab was added.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
                QCOMPARE(QApplication::focusWidget(), f.MemoDescrizione);
                QCOMPARE(f.MemoDescrizione->toPlainText(), QStringLiteral("Piazza"));
                // The pasted tab must arrive as a blank.
                QApplication::clipboard()->setText(QStringLiteral(" e\tvie"));
                QTest::keyClick(f.MemoDescrizione, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(f.MemoDescrizione, Qt::Key_V, Qt::ControlModifier);
                QCOMPARE(f.MemoDescrizione->toPlainText(), QStringLiteral("Piazza e vie"));
            }();
            QTest::mouseClick(f.BtnSalva, Qt::LeftButton);
            f.BtnChiudi->click();
            return d.result();
        };
        vista().MnuZoneComunali->trigger();
        QCOMPARE(m_prompts.messages().size(), 1);
        // One query joins the three stored values; 2,75 typed with the Italian comma is stored as
        // 2.75.
        QCOMPARE(db()->scalar(QStringLiteral("SELECT Superficie || '|' || IFNULL(Perimetro, '-') || '|' || "
                                             "Dscrizione FROM Zone WHERE Denominazione = :n"),
                              {{QStringLiteral("n"), nome}})
                     .toString(),
                 QStringLiteral("2.75|-|Piazza e vie"));
    }
};

QTEST_MAIN(TestNuoveMappe)
#include "tst_nuovemappe.moc"
