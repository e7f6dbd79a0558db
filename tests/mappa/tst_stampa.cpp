#include "mappa/carte.h"
#include "mappa/cartografia.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "mappa/stampacartografia.h"
#include "mappafixture.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printerchooser.h"
#include "support/pdftools.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/testfiles.h"
#include "support/testpictures.h"

#include <QAction>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

using mappa::MappaApp;

namespace {

const QString kNonCompilata = QStringLiteral("Attenzione ! \n\rNon hai compilato la cartografia");
const QString kEnte = QStringLiteral("  Comune di Alfa 2026   ");

// How many works a page of the legend lists.
int righe(const RecordedPage& page) {
    int n = 0;
    for (const Drawn& d : page.items)
        n += d.kind == Drawn::Kind::Text && d.text == QLatin1String("Gen.");
    return n;
}

} // namespace

// The prints of the cartography program: one zone's labelled map on the printer of the user's choice,
// and the set of the year's labelled maps with its cover and legend on the PDF printer.
class TestStampa : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<MappaApp> m_app;
    std::shared_ptr<RecordingPrinter> m_laser, m_pdf;
    // Zone ids whose order as text differs from their order as numbers.
    const int m_centro = 2, m_borgo = 10;

    std::shared_ptr<data::Connection> db() { return m_inst->years().inspect(2026); }
    mappa::TFrmCartografia& vista() { return *m_app->FrmCartografia; }
    QString etichettata(int idZona) const {
        return m_inst->path(QStringLiteral("data/2026/internet/tolvjpg/crt%1.jpg").arg(idZona));
    }
    // The print dialog, confirmed on the laser printer.
    void confermaStampante() {
        m_prompts.onExec = [](QDialog& d) {
            auto* scelta = qobject_cast<platform::PrinterChooserDialog*>(&d);
            return int(scelta && scelta->selectPrinter(QStringLiteral("Laser")) ? QDialog::Accepted
                                                                                : QDialog::Rejected);
        };
    }
    void apri(int idZona) {
        QVERIFY(m_app->FrmModuloDati->QrZone.locate(QStringLiteral("ID_Zona"), idZona));
        QVERIFY(m_app->FrmCarte->ApriFileClick());
    }
    // The works of the year: `n` of the body, on the centre's map.
    void opere(int n) {
        QVERIFY(db()->exec(QStringLiteral("DELETE FROM Progetti")));
        QStringList testo;
        for (int i = 1; i <= n; ++i)
            testo << QStringLiteral("Opera %1|Centro|%1|%2,40").arg(i).arg(20 * i);
        mappafixture::lavori(*db(), testo.join(u';'));
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_inst = mappafixture::installazione();
        auto d = db();
        QVERIFY(d->exec(QStringLiteral("INSERT INTO Zone (ID_Zona, Id_Ente, Denominazione) VALUES "
                                       "(2, '001', 'Centro'), (10, '001', 'Borgo d''Oro'), "
                                       "(7, '002', 'Altrove')")));
        mappafixture::lavori(*d, QStringLiteral("Asilo|Centro|1|100,100; Biblioteca|Centro|2|0,0; "
                                                "Campo|Borgo d'Oro|3|40,30"));
        mappafixture::lavori(*d, QStringLiteral("Edicola|Altrove|4|300,300"), QStringLiteral("002"));
        QVERIFY(
            d->exec(QStringLiteral("UPDATE Progetti SET LivelloProgetto = 5 WHERE Denominazione = 'Campo'")));
        mappafixture::scriviMappa(m_inst->path(QStringLiteral("Carte/mp2.jpg")), QSize(800, 600));
        // The labelled maps: a landscape one, a portrait one, and one of a zone that is gone.
        mappafixture::scriviMappa(etichettata(m_centro), QSize(800, 600), Qt::red);
        mappafixture::scriviMappa(etichettata(m_borgo), QSize(300, 600), Qt::blue);
        mappafixture::scriviMappa(etichettata(99), QSize(100, 100));

        m_prompts = ScriptedPrompts();
        m_app = mappafixture::programmaAperto(*m_inst, m_prompts);
        m_laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 600);
        m_pdf = std::make_shared<RecordingPrinter>(platform::virtualPdfPrinterName(), 600);
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{m_laser, m_pdf}, QStringLiteral("Laser")));
    }
    void cleanup() { m_app.reset(); }

    void fit_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QSize>("printed");
        QTest::newRow("smaller, wide: to the page's width")
            << QSize(400, 200) << QSize(1000, 1000) << QSize(1000, 500);
        QTest::newRow("smaller, tall: to the page's height")
            << QSize(200, 400) << QSize(1000, 1000) << QSize(500, 1000);
        QTest::newRow("smaller, wide, then too high")
            << QSize(400, 300) << QSize(4000, 2000) << QSize(2666, 2000);
        QTest::newRow("smaller, square") << QSize(300, 300) << QSize(1000, 800) << QSize(800, 800);
        QTest::newRow("larger: width first") << QSize(8000, 4000) << QSize(4000, 3000) << QSize(4000, 2000);
        QTest::newRow("larger: then the height")
            << QSize(4000, 4000) << QSize(3000, 2000) << QSize(2000, 2000);
        QTest::newRow("only wider") << QSize(5000, 100) << QSize(4000, 3000) << QSize(4000, 80);
        QTest::newRow("the page's own size") << QSize(1000, 500) << QSize(1000, 500) << QSize(1000, 500);
        QTest::newRow("truncated") << QSize(600, 700) << QSize(7016, 4961) << QSize(4252, 4961);
    }
    void fit() {
        QFETCH(QSize, picture);
        QFETCH(QSize, page);
        QFETCH(QSize, printed);
        QCOMPARE(mappa::adattaImmagine(picture, page), printed);
    }

    // Only crt<number>.jpg files are maps of a zone; they come in the order of their names as text.
    void theLabelledMapsAndTheirOrder() {
        QTemporaryDir dir;
        for (const char* nome : {"crt2.jpg", "crt10.jpg", "CRT3.JPG", "crtx.jpg", "crt.jpg", "crt4.jpg.bak",
                                 "mp1.jpg", "crt5.jpeg", "crt-6.jpg"}) {
            QFile f(dir.filePath(QString::fromLatin1(nome)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QList<int> ids;
        for (const mappa::MappaEtichettata& m : mappa::mappeEtichettate(dir.path()))
            ids << m.idZona;
        QCOMPARE(ids, (QList<int>{10, 2, 3}));
        QCOMPARE(mappa::mappeEtichettate(dir.path()).first().file, dir.filePath(QStringLiteral("crt10.jpg")));
    }

    // The set: cover, the maps in name order in their proportions, the legend of every work of the
    // table. The viewer keeps its list, the default printer comes back, a map whose zone is gone is
    // named in a note.
    void theSetOfMaps() {
        apri(m_centro);
        data::Query& zone = m_app->FrmModuloDati->QrZone;
        QVERIFY(zone.locate(QStringLiteral("ID_Zona"), m_centro));
        vista().MnuStampaCartografiaPdf->trigger();

        QCOMPARE(m_pdf->jobs.size(), 1);
        QVERIFY(m_laser->jobs.isEmpty());
        const RecordedJob& job = m_pdf->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.title, QStringLiteral("c001Cartografia2026"));
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QCOMPARE(job.pages.size(), 5); // cover, two maps, the legend's cover, one page of legend

        const RecordedPage& copertina = job.pages[0];
        for (const char* t : {"Comune di Alfa 2026", "Programma triennale delle opere pubbliche", "anno 2026",
                              "CARTOGRAFIA", "Triennio di riferimento 2026 - 2028"})
            QVERIFY2(copertina.text(QString::fromUtf8(t)), t);

        const QSize pagina(7016, 4961); // A4 landscape at 600 dpi
        const struct {
            QString zona;
            QSize mappa;
        } attese[] = {{QStringLiteral("Borgo d'Oro"), QSize(300, 600)},
                      {QStringLiteral("Centro"), QSize(800, 600)}};
        for (int i = 0; i < 2; ++i) {
            const RecordedPage& p = job.pages[1 + i];
            QVERIFY(p.text(kEnte));
            const Drawn* zona = p.text(QStringLiteral("     Mappa    ") + attese[i].zona);
            QVERIFY(zona);
            QCOMPARE(zona->top(), 200);
            const QList<Drawn> immagini = p.all(Drawn::Kind::Image);
            QCOMPARE(immagini.size(), 1);
            const QRectF r = immagini.first().rect;
            QCOMPARE(immagini.first().imageSize, attese[i].mappa);
            // In proportion, as large as the page less 200 pixels all round allows, centred.
            QVERIFY(qAbs(r.width() / r.height() -
                         double(attese[i].mappa.width()) / attese[i].mappa.height()) < 0.01);
            QVERIFY(r.left() >= 200 && r.top() >= 200 && r.right() <= pagina.width() - 200 + 1 &&
                    r.bottom() <= pagina.height() - 200 + 1);
            QVERIFY(qAbs(r.height() - (pagina.height() - 400)) <= 1);
            QVERIFY(qAbs(r.center().x() - pagina.width() / 2.0) <= 1);
        }
        QVERIFY(job.pages[3].text(QStringLiteral("Legenda")));
        const RecordedPage& legenda = job.pages[4];
        QVERIFY(legenda.text(QStringLiteral("Zona di appartenenza")));
        QCOMPARE(righe(legenda), 4); // every work of the table, of every body and zone, labelled or not
        for (const char* t : {"Asilo", "Biblioteca", "Campo", "Edicola", "Altrove", "Borgo d'Oro"})
            QVERIFY2(legenda.text(QString::fromUtf8(t)), t);
        QVERIFY(!legenda.text(QStringLiteral("Stima dei costi"))); // level 5 has no name here
        QVERIFY(
            legenda.text(QStringLiteral("Comune di Alfa 2026 - Programma triennale delle opere pubbliche - "
                                        "anno 2026 - 2028")));
        QVERIFY(legenda.text(QStringLiteral("pagina 5")));

        QCOMPARE(m_prompts.messages(), QStringList{QStringLiteral("Non sono state stampate queste mappe:\n\r"
                                                                  "crt99.jpg: la zona non esiste più")});
        QCOMPARE(m_app->printers().defaultName(), QStringLiteral("Laser"));
        QCOMPARE(m_app->printer().orientation(), QPageLayout::Portrait);
        // The viewer's list and the chooser's row are as they were.
        QCOMPARE(m_app->FrmModuloDati->QrProgetti.rowCount(), 2);
        QCOMPARE(zone.asInt(QStringLiteral("ID_Zona")), m_centro);
        QCOMPARE(vista().zonaAperta()->id, m_centro);
    }

    // A labelled map that cannot be read, or is not whole, is left out, not the set: the other maps
    // print, and the note after the set names each map left out with its reason.
    void anUnreadableMapIsLeftOut_data() {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("motivo");
        const QByteArray intera = pictureBytes(fourColours(QSize(300, 200)), "JPEG");
        QTest::newRow("not a picture") << QByteArray("non una mappa") << "Impossibile leggere la mappa";
        QTest::newRow("too large") << jpegClaiming(QSize(20000, 15000))
                                   << "La mappa è troppo grande (20000 x 15000 pixel; al massimo 16000 x "
                                      "12000 pixel)";
        QTest::newRow("cut at half") << intera.left(intera.size() / 2)
                                     << "crt10.jpg è danneggiata e non si può usare: i dati finiscono prima";
        QTest::newRow("claiming more than its bytes")
            << jpegClaiming(QSize(16000, 12000))
            << "crt10.jpg è danneggiata e non si può usare: l'intestazione dichiara 16000 x 12000 pixel";
    }
    void anUnreadableMapIsLeftOut() {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, motivo);
        writeTestFile(etichettata(m_borgo), contenuto);
        QVERIFY(stampa().PrnCartografia());
        const RecordedJob& job = m_pdf->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.pages.size(), 4); // cover, the centre's map, the legend's cover, the legend
        QVERIFY(job.pages[1].text(QStringLiteral("     Mappa    Centro")));
        QCOMPARE(stampa().zoneStampate(), QList<int>{m_centro});
        const QStringList note = m_prompts.messages();
        QCOMPARE(note.size(), 1);
        const QStringList righe = note.first().split(QStringLiteral("\n\r"));
        QCOMPARE(righe.size(), 3);
        QCOMPARE(righe[0], QStringLiteral("Non sono state stampate queste mappe:"));
        QCOMPARE(righe[1], QStringLiteral("crt99.jpg: la zona non esiste più"));
        QVERIFY2(righe[2].startsWith(QStringLiteral("crt10.jpg: ")) && righe[2].contains(motivo),
                 qPrintable(righe[2]));
    }

    // Seven works to a page of the legend, and no page of heads alone after a full one.
    void legendPages_data() {
        QTest::addColumn<int>("works");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("none") << 0 << QList<int>{0};
        QTest::newRow("6") << 6 << QList<int>{6};
        QTest::newRow("7") << 7 << QList<int>{7};
        QTest::newRow("14") << 14 << QList<int>{7, 7};
    }
    void legendPages() {
        QFETCH(int, works);
        QFETCH(QList<int>, perPage);
        opere(works);
        QVERIFY(stampa().PrnCartografia());
        const RecordedJob& job = m_pdf->lastJob();
        const QList<RecordedPage> lista = job.pages.mid(4); // after the cover, two maps, the legend's cover
        QList<int> contate;
        for (const RecordedPage& p : lista)
            contate << righe(p);
        QCOMPARE(contate, perPage);
        QVERIFY(lista.last().text(QStringLiteral("pagina %1").arg(job.pages.size())));
    }

    void nothingToPrint_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("no labelled map") << "maps";
        QTest::newRow("no zone of the body") << "zones";
    }
    void nothingToPrint() {
        QFETCH(QString, what);
        if (what == QLatin1String("maps"))
            QVERIFY(QDir(m_inst->path(QStringLiteral("data/2026/internet/tolvjpg"))).removeRecursively());
        else
            QVERIFY(db()->exec(QStringLiteral("DELETE FROM Zone WHERE Id_Ente = '001'")));
        QVERIFY(!stampa().PrnCartografia());
        QVERIFY(m_pdf->jobs.isEmpty());
        QCOMPARE(m_prompts.messages().first(), kNonCompilata);
        QCOMPARE(m_app->printers().defaultName(), QStringLiteral("Laser"));
    }

    // The set as the PDF printer writes it.
    void theSetIsAPdfFile() {
        QTemporaryDir dir;
        auto pdf = std::make_shared<platform::VirtualPdfPrinter>(m_prompts);
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{m_laser, pdf}, QStringLiteral("Laser")));
        const QString file = dir.filePath(QStringLiteral("mappe.pdf"));
        m_prompts.fileAnswers = {file};
        QVERIFY(vista().MnuStampaPdfClick());
        QCOMPARE(m_prompts.shown.first().kind, QStringLiteral("save"));
        QVERIFY(m_prompts.shown.first().text.endsWith(QStringLiteral("/c001Cartografia2026.pdf")));
        const auto info = pdfInfo(file);
        QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("5"));
        QStringList parole;
        for (const PdfWord& w : pdfWords(file))
            parole << w.text;
        QVERIFY(parole.contains(QStringLiteral("CARTOGRAFIA")));
        QVERIFY(parole.contains(QStringLiteral("Legenda")));
    }

    // Cancelled at the save dialog: the set is not printed, and no note tells what it left out.
    void aSetCancelledAtTheSaveDialogIsNotPrinted() {
        auto pdf = std::make_shared<platform::VirtualPdfPrinter>(m_prompts);
        m_app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{m_laser, pdf}, QStringLiteral("Laser")));
        m_prompts.fileAnswers = {std::nullopt};
        QVERIFY(!vista().MnuStampaPdfClick());
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown.first().kind, QStringLiteral("save"));
    }

    // One map: the open zone's labelled map, fitted to the page from its corner, on the printer chosen.
    void printingOneMap() {
        apri(m_centro);
        QVERIFY(m_app->FrmModuloDati->QrZone.locate(QStringLiteral("ID_Zona"), m_borgo)); // chosen, not open
        confermaStampante();
        m_prompts.questionAnswers = {false, true};
        QVERIFY(!vista().MnuStampaClick()); // No: no print dialog either
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown[0].title, QStringLiteral("Messaggio di conferma"));
        QCOMPARE(m_prompts.shown[0].text, QStringLiteral("Vuoi stampare la cartografia ?"));
        vista().MnuStampa->trigger();

        QCOMPARE(m_laser->jobs.size(), 1);
        const RecordedJob& job = m_laser->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.title, QStringLiteral("Centro"));
        QCOMPARE(job.pages.size(), 1);
        const RecordedPage& p = job.pages.first();
        const Drawn immagine = p.all(Drawn::Kind::Image).first();
        QCOMPARE(immagine.rect.toRect(), QRect(0, 0, 4961, 3720)); // A4 portrait at 600 dpi: 4961 wide
        const Drawn* ente = p.text(kEnte);
        QVERIFY(ente);
        QCOMPARE(QPoint(ente->left(), ente->top()), QPoint(350, 200));
        const Drawn* zona = p.text(QStringLiteral("     Mappa    Centro       "));
        QVERIFY(zona);
        QCOMPARE(zona->top(), 20);
        QVERIFY(qAbs(zona->rect.right() - 4961) <= 1);
    }

    // "Setup di Stampa" offers the paper and the orientation; the single map follows them: landscape on
    // A3, the map fitted to that sheet, the zone's name at its right edge.
    void oneMapAsTheSetUpSays() {
        apri(m_centro);
        m_prompts.onExec = [](QDialog& d) {
            auto* scelta = qobject_cast<platform::PrinterChooserDialog*>(&d);
            auto* formato = d.findChild<QComboBox*>(QStringLiteral("Formato"));
            auto* orizzontale = d.findChild<QRadioButton*>(QStringLiteral("Orizzontale"));
            if (!scelta || !formato || !orizzontale)
                return int(QDialog::Rejected);
            if (!scelta->selectPrinter(QStringLiteral("Laser")))
                return int(QDialog::Rejected);
            formato->setFocus();
            QTest::keyClicks(formato, QStringLiteral("A3"));
            QTest::mouseClick(orizzontale, Qt::LeftButton);
            return int(QDialog::Accepted);
        };
        vista().MnuSetupStampa->trigger();
        // The print dialog opens on what the set-up chose, and is confirmed as it stands.
        confermaStampante();
        m_prompts.questionAnswers = {true};
        vista().MnuStampa->trigger();

        const RecordedJob& job = m_laser->lastJob();
        QVERIFY(job.finished);
        QCOMPARE(job.orientation, QPageLayout::Landscape);
        QCOMPARE(job.paper.id(), QPageSize::A3);
        const RecordedPage& p = job.pages.first();
        // A3 landscape at 600 dpi is 9921 x 7016: the 800 x 600 map takes its height.
        QCOMPARE(p.all(Drawn::Kind::Image).first().rect.toRect(), QRect(0, 0, 9354, 7016));
        const Drawn* zona = p.text(QStringLiteral("     Mappa    Centro       "));
        QVERIFY(zona);
        QVERIFY(qAbs(zona->rect.right() - 9921) <= 1);
    }

    void aPrintThatDoesNotHappen_data() {
        QTest::addColumn<bool>("labelledMap");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("print dialog cancelled") << true << false;
        QTest::newRow("no labelled map") << false << true;
    }
    void aPrintThatDoesNotHappen() {
        QFETCH(bool, labelledMap);
        QFETCH(bool, confirmed);
        apri(m_centro);
        if (!labelledMap)
            QVERIFY(QFile::remove(etichettata(m_centro)));
        if (confirmed)
            confermaStampante();
        m_prompts.questionAnswers = {true};
        QVERIFY(!vista().MnuStampaClick());
        QVERIFY(m_laser->jobs.isEmpty());
        QCOMPARE(m_prompts.messages().size(), labelledMap ? 0 : 1);
        if (!labelledMap)
            QVERIFY(m_prompts.messages().first().contains(QStringLiteral("crt2.jpg")));
    }

    // Before a map is open, the zone of the chooser prints; with no zone at all, nothing does.
    void withoutAnOpenMap() {
        QVERIFY(!vista().MnuStampa->isEnabled());
        QVERIFY(vista().TlbStampa->isEnabled());
        QVERIFY(m_app->FrmModuloDati->QrZone.locate(QStringLiteral("ID_Zona"), m_borgo));
        confermaStampante();
        m_prompts.questionAnswers = {true};
        QVERIFY(vista().MnuStampaClick());
        QCOMPARE(m_laser->lastJob().title, QStringLiteral("Borgo d'Oro"));
    }

private:
    mappa::StampaCartografia& stampa() { return vista().stampa(); }
};

QTEST_MAIN(TestStampa)
#include "tst_stampa.moc"
