#include "mappa/carte.h"
#include "mappa/cartografia.h"
#include "mappa/etichette.h"
#include "mappa/lblprogetti.h"
#include "mappa/mainwindow.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "mappa/vistamappa.h"
#include "mappafixture.h"
#include "shared/openyear.h"
#include "shared/querygrid.h"
#include "support/environment.h"
#include "support/sceltaanno.h"
#include "support/scriptedprompts.h"
#include "support/sostituzionefermata.h"
#include "support/strictwarnings.h"
#include "support/testfiles.h"
#include "support/testpictures.h"
#include "tolvproject/installation.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

using mappa::Etichetta;
using mappa::MappaApp;

namespace {

// Sees the events of the object it filters.
class FiltroEventi : public QObject {
public:
    explicit FiltroEventi(std::function<void(QEvent*)> f) : m_f(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        m_f(e);
        return false;
    }

private:
    std::function<void(QEvent*)> m_f;
};

} // namespace

// The cartography program on a year of two mapped zones: the data module, the viewer with its zone
// chooser, the hit test and the search, and the label editor with the labelled maps it leaves.
class TestCartografia : public QObject {
    Q_OBJECT

    std::unique_ptr<TestInstallation> m_inst;
    ScriptedPrompts m_prompts;
    std::unique_ptr<MappaApp> m_app;
    QHash<QString, int> m_ids;
    int m_centro = 0, m_borgo = 0, m_senzaMappa = 0;

    std::shared_ptr<data::Connection> db() { return m_inst->years().inspect(2026); }
    mappa::TFrmCartografia& vista() { return *m_app->FrmCartografia; }
    mappa::TFrmLblProgetti& editor() { return *m_app->FrmLblProgetti; }
    data::Query& zone() { return m_app->FrmModuloDati->QrZone; }

    // The login with the right password, then the year item of 2026: the viewer shows.
    void entra() {
        accediScegliendo(*m_app->FrmMain, m_prompts, QStringLiteral("segreta"), QString()); // 2026 is there
        QVERIFY(!m_app->terminated());
        m_app->FrmMain->anniMenu[2]->trigger();
        QVERIFY(vista().isVisible());
        m_prompts.shown.clear(); // what the tests look at comes after
    }
    // "Apri File " of the chooser on a zone.
    bool apri(int idZona) {
        if (!zone().locate(QStringLiteral("ID_Zona"), idZona))
            qFatal("no zone %d", idZona);
        return m_app->FrmCarte->ApriFileClick();
    }
    // A press and its click on the viewer's map.
    void clicca(QPoint p) { QTest::mouseClick(vista().CartoImage->tela(), Qt::LeftButton, {}, p); }
    QString titolo(const QString& zona = QString()) const {
        return QStringLiteral("Comune di Alfa 2026 - Tolv anno 2026 - Cartografia") +
               (zona.isEmpty() ? QString() : QStringLiteral(": ") + zona);
    }
    static QString coordinate(int x, int y) {
        return QStringLiteral("Coordinate di progetto    X = %1,     Y = %2").arg(x).arg(y);
    }
    QString etichette(const QVector<Etichetta>& e) const {
        QStringList out;
        for (const Etichetta& l : e)
            out << QStringLiteral("%1@%2,%3")
                       .arg(m_ids.key(l.idProgetto))
                       .arg(l.angolo.x())
                       .arg(l.angolo.y());
        return out.join(u' ');
    }
    QString correntiLbl() const {
        return m_app->FrmModuloDati->QrLblProgetti.asString(QStringLiteral("Denominazione"));
    }
    // A click on one of the editor's tool buttons, and on its map.
    void premi(QAction* pulsante) {
        QWidget* b = editor().ToolBar1->widgetForAction(pulsante);
        QVERIFY(b && b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void cliccaEditor(QPoint p) { QTest::mouseClick(editor().CartoImage->tela(), Qt::LeftButton, {}, p); }
    // The label editor on the centre's map, with Biblioteca (no label yet) as its current work.
    void editorSulCentro() {
        QVERIFY(apri(m_centro));
        vista().MnuCreaCollegamento->trigger();
        QVERIFY(editor().isVisible());
        QVERIFY(m_app->FrmModuloDati->QrLblProgetti.locate(QStringLiteral("Denominazione"),
                                                           QStringLiteral("Biblioteca")));
    }
    QString labelledMap(int idZona) const {
        return m_inst->path(QStringLiteral("data/2026/internet/tolvjpg/crt%1.jpg").arg(idZona));
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_inst = mappafixture::installazione();
        auto d = db();
        using namespace mappafixture;
        m_centro = zona(*d, QStringLiteral("Centro"));
        m_borgo = zona(*d, QStringLiteral("Borgo d'Oro"));
        m_senzaMappa = zona(*d, QStringLiteral("Senza mappa"));
        zona(*d, QStringLiteral("Centro"), QStringLiteral("002"));
        // Xenia, of another zone, is written first: the first row of the table under a click.
        m_ids = lavori(*d, QStringLiteral("Xenia|Borgo d'Oro|5|250,150; Asilo|Centro|1|100,100; "
                                          "Biblioteca|Centro|2|0,0; Campo|Borgo d'Oro|3|40,30; "
                                          "Duomo|Centro|12|105,105"));
        m_ids.insert(lavori(*d, QStringLiteral("Edicola|Centro|1|300,300"), QStringLiteral("002")));
        scriviMappa(m_inst->path(QStringLiteral("Carte/mp%1.jpg").arg(m_centro)), QSize(1600, 1200));
        scriviMappa(m_inst->path(QStringLiteral("Carte/mp%1.jpg").arg(m_borgo)), QSize(300, 200));
        m_prompts = ScriptedPrompts();
        m_app = mappafixture::programma(*m_inst, m_prompts);
    }
    void cleanup() { m_app.reset(); }

    void theLoginOpensTheYearAndTheYearItemShowsTheViewer() {
        entra();
        const mappa::TFrmModuloDati& modulo = *m_app->FrmModuloDati;
        QCOMPARE(modulo.QrZone.rowCount(), 3);
        QCOMPARE(modulo.QrLblProgetti.rowCount(), 5); // the body's works, every zone
        QVERIFY(!modulo.QrProgetti.isOpen());
        QCOMPARE(modulo.CartellaDati, m_inst->path(QStringLiteral("data/2026")));
        QCOMPARE(vista().windowTitle(), titolo());
        QVERIFY(!vista().MnuCollegamentoProgetti->menuAction()->isEnabled());
        QVERIFY(vista().CartoImage->mappa().isNull());
    }

    // A restore of the current year stopped between two steps of its swap, and this program started first
    // after it: its start finishes or undoes the swap, so the login opens the year (the old one while it
    // had not moved, the restored one once it had).
    void aSwapStoppedHalfWayIsPutRightAtTheStart_data() { casiSostituzioneFermata({}); }
    void aSwapStoppedHalfWayIsPutRightAtTheStart() {
        avvioDopoSostituzioneFermata(m_inst->root(), *m_app, *m_app->FrmMain, m_prompts,
                                     QStringLiteral("segreta"));
        QCOMPARE(zone().rowCount(), 3);
    }

    // A current year without its folder: the login opens the year chosen instead, and the data module
    // with it.
    void aJanuaryLoginOpensTheYearChosen() {
        m_app = std::make_unique<MappaApp>(m_prompts, testEnvironment(m_inst->root(), QDate(2027, 1, 2)));
        accediScegliendo(*m_app->FrmMain, m_prompts, QStringLiteral("segreta"), QStringLiteral("2026"));
        QVERIFY(!m_app->terminated());
        QCOMPARE(m_app->FrmModuloDati->CartellaDati, m_inst->path(QStringLiteral("data/2026")));
        QCOMPARE(zone().rowCount(), 3);
        QCOMPARE(m_app->FrmMain->windowTitle(), QStringLiteral("   Comune di Alfa 2026"));
    }

    void calculatedFields_data() {
        QTest::addColumn<QString>("posizione");
        QTest::addColumn<int>("prioGen");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("livello");
        QTest::addColumn<QVariant>("nLabel");
        QTest::addColumn<QString>("tipologia");
        QTest::addColumn<QString>("livelloTesto");
        QTest::newRow("labelled") << "10,20" << 4 << 1 << 1 << QVariant(4) << "Manutenzione"
                                  << "Preliminare";
        QTest::newRow("no GeoY") << "10,0" << 4 << 8 << 4 << QVariant() << "Demolizione"
                                 << "Studio fattibilità";
        QTest::newRow("no GeoX") << "-3,20" << 4 << 7 << 3 << QVariant() << "Opera nuova"
                                 << "Esecutiva";
        QTest::newRow("level 5, type 9") << "10,20" << 150 << 9 << 5 << QVariant(150) << ""
                                         << "";
    }
    void calculatedFields() {
        QFETCH(QString, posizione);
        QFETCH(int, prioGen);
        QFETCH(int, tipo);
        QFETCH(int, livello);
        QFETCH(QVariant, nLabel);
        QFETCH(QString, tipologia);
        QFETCH(QString, livelloTesto);
        const int id =
            mappafixture::lavori(*db(), QStringLiteral("Prova|Centro|%1|%2").arg(prioGen).arg(posizione))
                .value(QStringLiteral("Prova"));
        QVERIFY(db()->exec(QStringLiteral("UPDATE Progetti SET TipoProgetto = :t, LivelloProgetto = :l WHERE "
                                          "Id_Progetto = :id"),
                           {{"t", tipo}, {"l", livello}, {"id", id}}));
        entra();
        QVERIFY(apri(m_centro));
        for (data::Query* q : {&m_app->FrmModuloDati->QrProgetti, &m_app->FrmModuloDati->QrLblProgetti}) {
            QVERIFY(q->locate(QStringLiteral("Id_Progetto"), id));
            QCOMPARE(q->value(QStringLiteral("NLabel")), nLabel);
            QCOMPARE(q->asString(QStringLiteral("VcfTipOpera")), tipologia);
            QCOMPARE(q->asString(QStringLiteral("VcfLivelloProgetto")), livelloTesto);
        }
    }

    // The chooser opens a zone's map; the open zone, not the chooser's row, names the viewer.
    void openingZones() {
        entra();
        bool borgoAperto = false, senzaMappaAperta = true;
        QString titoloDopoApri;
        m_prompts.onExec = [&](QDialog& d) {
            if (&d != m_app->FrmCarte.get())
                return int(QDialog::Rejected);
            // The name with an apostrophe is a value like any other.
            borgoAperto = apri(m_borgo);
            titoloDopoApri = vista().windowTitle();
            senzaMappaAperta = apri(m_senzaMappa);
            if (!zone().locate(QStringLiteral("ID_Zona"), m_centro)) // chosen, not opened
                return int(QDialog::Rejected);
            m_app->FrmCarte->BtnChiudi->click();
            return d.result();
        };
        vista().MnuOpen->trigger();
        QVERIFY(borgoAperto);
        QVERIFY(!senzaMappaAperta);
        QCOMPARE(titoloDopoApri, titolo(QStringLiteral("Borgo d'Oro")));
        QCOMPARE(vista().zonaAperta(),
                 std::optional<mappa::ZonaAperta>({m_borgo, QStringLiteral("Borgo d'Oro")}));
        QCOMPARE(vista().windowTitle(), titolo(QStringLiteral("Borgo d'Oro")));
        QCOMPARE(vista().CartoImage->mappa().size(), QSize(300, 200));
        QCOMPARE(etichette(vista().CartoImage->etichette()), QStringLiteral("Campo@40,30 Xenia@250,150"));
        QCOMPARE(vista().LblNumProgetti->text(), QStringLiteral("Progetti selezionati n. 2   "));
        QCOMPARE(m_app->FrmModuloDati->QrLblProgetti.rowCount(), 2);
        QVERIFY(vista().MnuCollegamentoProgetti->menuAction()->isEnabled());
        QVERIFY(vista().MnuSalvaCome->isEnabled());
        const QString mancante =
            QStringList({QStringLiteral("Nella directory ") + m_inst->root() + QStringLiteral("/Carte/"),
                         QStringLiteral(" il file  \" mp%1.jpg\"  non esiste").arg(m_senzaMappa), QString(),
                         QStringLiteral("Attenzione"),
                         QStringLiteral("il nome del file deve essere uguale a quello "
                                        "memorizzato nell'archivio della cartografia")})
                .join(QStringLiteral("\n\r"));
        QCOMPARE(m_prompts.messages(), QStringList{mancante});
    }

    // A map that is not a picture, or not a whole one (cut short, or whose header claims more than its
    // bytes hold), is refused with its name and the reason, in the viewer and with the label editor open:
    // the open zone, its map and the editor stay, and nothing is written from the refused map.
    void aMapThatIsNotAWholePictureChangesNothing_data() {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<bool>("conEditor");
        QTest::addColumn<QString>("motivo");
        const QByteArray intera = pictureBytes(fourColours(QSize(300, 200)), "JPEG");
        QTest::newRow("not a picture")
            << QByteArray("non una mappa") << false << "Impossibile leggere la mappa";
        QTest::newRow("cut at half") << intera.left(intera.size() / 2) << false
                                     << "è danneggiata e non si può usare: i dati finiscono prima";
        QTest::newRow("cut at half, in the editor")
            << intera.left(intera.size() / 2) << true
            << "è danneggiata e non si può usare: i dati finiscono prima";
        QTest::newRow("claiming 16000 x 12000")
            << jpegClaiming(QSize(16000, 12000)) << true
            << "è danneggiata e non si può usare: l'intestazione dichiara";
    }
    void aMapThatIsNotAWholePictureChangesNothing() {
        QFETCH(QByteArray, contenuto);
        QFETCH(bool, conEditor);
        QFETCH(QString, motivo);
        entra();
        if (conEditor)
            editorSulCentro();
        else
            QVERIFY(apri(m_centro));
        const QString mappa = m_inst->path(QStringLiteral("Carte/mp%1.jpg").arg(m_borgo));
        writeTestFile(mappa, contenuto);
        const QString scritte = m_inst->path(QStringLiteral("data/2026/internet/tolvjpg"));
        const QStringList prima = QDir(scritte).entryList(QDir::Files);
        QVERIFY(!apri(m_borgo));
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QVERIFY2(m_prompts.shown.last().text.contains(mappa) && m_prompts.shown.last().text.contains(motivo),
                 qPrintable(m_prompts.shown.last().text));
        QCOMPARE(vista().zonaAperta()->id, m_centro);
        QCOMPARE(vista().CartoImage->mappa().size(), QSize(1600, 1200));
        QCOMPARE(m_app->FrmModuloDati->QrProgetti.rowCount(), 3);
        QCOMPARE(editor().isVisible(), conEditor);
        if (conEditor)
            QCOMPARE(editor().CartoImage->mappa().size(), QSize(1600, 1200));
        QCOMPARE(QDir(scritte).entryList(QDir::Files), prima);
    }

    // Another zone opened while another program holds the year, readers included: one message, and the
    // zone open stays as it was, its map, its labels and its works in the grid (the label editor, open on
    // it, has closed as it does on a held year, writing nothing).
    void aZoneOpenedOnAHeldYearLeavesTheOpenOne_data() {
        QTest::addColumn<bool>("conEditor");
        QTest::newRow("viewer") << false;
        QTest::newRow("label editor open") << true;
    }
    void aZoneOpenedOnAHeldYearLeavesTheOpenOne() {
        QFETCH(bool, conEditor);
        entra();
        if (conEditor)
            editorSulCentro();
        else
            QVERIFY(apri(m_centro));
        m_prompts.shown.clear();
        m_app->annoAperto().connection()->setBusyTimeout(20);
        {
            auto altro = db();
            QVERIFY(altro->exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(!apri(m_borgo));
            altro->rollback();
        }
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QCOMPARE(vista().zonaAperta()->id, m_centro);
        QCOMPARE(vista().windowTitle(), titolo(QStringLiteral("Centro")));
        QCOMPARE(vista().CartoImage->mappa().size(), QSize(1600, 1200));
        QCOMPARE(etichette(vista().CartoImage->etichette()), QStringLiteral("Asilo@100,100 Duomo@105,105"));
        QCOMPARE(vista().DBGrid1->model()->rowCount(), 3);
        QCOMPARE(vista().LblNumProgetti->text(), QStringLiteral("Progetti selezionati n. 3   "));
        QCOMPARE(m_app->FrmModuloDati->QrLblProgetti.rowCount(), 3);
        QVERIFY(!editor().isVisible());

        // Once the year is free the zone opens.
        QVERIFY(apri(m_borgo));
        QCOMPARE(etichette(vista().CartoImage->etichette()), QStringLiteral("Campo@40,30 Xenia@250,150"));
    }

    // Only the labels of the open map count, the topmost first; a label of another zone or body under
    // the click is no hit.
    void theHitTest() {
        entra();
        QVERIFY(apri(m_centro));
        vista().TlbInfo->trigger();
        const data::Query& progetti = m_app->FrmModuloDati->QrProgetti;
        clicca(QPoint(110, 110)); // Asilo and Duomo: Duomo is drawn over Asilo
        QCOMPARE(progetti.asString(QStringLiteral("Denominazione_2")), QStringLiteral("Duomo"));
        QCOMPARE(vista().IdProgettoSelezionato, m_ids.value(QStringLiteral("Duomo")));
        QCOMPARE(vista().LblCoordinateProgetto->text(), coordinate(105, 105));
        QCOMPARE(vista().LblProgetto->text(), QStringLiteral("Duomo"));
        const QString info = vista().RichEdit1->toPlainText();
        for (const char* riga : {"Info  Progetto  12", "Progetto", "Costo dell'opera:  1.234.000  euro",
                                 "Priorità generale:  12", "Tipologia di intervento:  Opera nuova",
                                 "Livello di progettazione:  Definitiva", "Zona:  Centro"})
            QVERIFY2(info.contains(QString::fromUtf8(riga)), riga);

        clicca(QPoint(103, 103)); // only Asilo's corner is left of and above it
        QCOMPARE(progetti.asString(QStringLiteral("Denominazione_2")), QStringLiteral("Asilo"));
        QVERIFY(m_prompts.messages().isEmpty());

        // Xenia (another zone) and Edicola (another body) lie here on their own maps.
        for (QPoint p : {QPoint(260, 160), QPoint(310, 310), QPoint(100, 100)}) {
            clicca(p);
            QCOMPARE(m_prompts.messages().last(), QStringLiteral(" Nessun progetto selezionato "));
            QCOMPARE(vista().LblCoordinateProgetto->text(), coordinate(0, 0));
        }
        QCOMPARE(m_prompts.messages().size(), 3);

        // Outside modes 2 and 3 the details stay as they were.
        vista().TlbMuovi->trigger();
        clicca(QPoint(110, 110));
        QVERIFY(vista().RichEdit1->toPlainText().contains(QStringLiteral("Info  Progetto  1\n")));
    }

    void aGridClickScrollsToTheLabel() {
        entra();
        QVERIFY(apri(m_centro));
        QApplication::processEvents();
        const data::Query& progetti = m_app->FrmModuloDati->QrProgetti;
        QVERIFY(vista().CartoImage->horizontalScrollBar()->maximum() > 100);
        vista().grigliaCliccata(0); // Asilo at 100,100
        QCOMPARE(vista().CartoImage->posizioneScorrimento(), QPoint(50, 50));
        QCOMPARE(vista().LblCoordinateProgetto->text(), coordinate(100, 100));
        vista().grigliaCliccata(1); // Biblioteca, no label: back to the corner
        QCOMPARE(progetti.asString(QStringLiteral("Denominazione_2")), QStringLiteral("Biblioteca"));
        QCOMPARE(vista().CartoImage->posizioneScorrimento(), QPoint(0, 0));
        QCOMPARE(vista().IdProgettoSelezionato, m_ids.value(QStringLiteral("Biblioteca")));
    }

    // While moving, the overview's point under the pointer goes to the view's corner; a click stops it.
    void theOverviewMovesTheMap() {
        entra();
        QVERIFY(apri(m_centro));
        QApplication::processEvents();
        const QSize panoramica = vista().ImageLt->pixmap().size();
        QCOMPARE(panoramica.height(), 80); // 1600 x 1200 in 135 x 80, in proportion
        vista().panoramicaMossa(QPoint(10, 20));
        QCOMPARE(vista().CartoImage->posizioneScorrimento(), QPoint(0, 0)); // not moving yet
        vista().TlbMuovi->trigger();
        vista().panoramicaMossa(QPoint(10, 20));
        QCOMPARE(vista().CartoImage->posizioneScorrimento(),
                 QPoint(10 * 1600 / panoramica.width(), 20 * 1200 / 80));
        QCOMPARE(vista().LblCoordinateCartesiane->text(), QStringLiteral("Coordinate    X = 10,     Y = 20"));
        vista().panoramicaCliccata();
        QCOMPARE(vista().ModoMappa, int(mappa::TFrmCartografia::Nessuno));
        vista().panoramicaMossa(QPoint(30, 30));
        QCOMPARE(vista().CartoImage->posizioneScorrimento(),
                 QPoint(10 * 1600 / panoramica.width(), 20 * 1200 / 80));
    }

    void theSearch() {
        entra();
        QVERIFY(apri(m_centro));
        data::Query& progetti = m_app->FrmModuloDati->QrProgetti;
        progetti.last(); // Duomo: where the search begins and ends
        auto corrente = [&] { return progetti.asString(QStringLiteral("Denominazione_2")); };
        m_prompts.inputAnswers = {QStringLiteral("I")};
        vista().TlbCercaClick();
        QCOMPARE(corrente(), QStringLiteral("Asilo"));
        vista().TlbCercaClick();
        QCOMPARE(corrente(), QStringLiteral("Biblioteca"));
        vista().TlbCercaClick();
        QCOMPARE(corrente(), QStringLiteral("Duomo"));
        QCOMPARE(m_prompts.messages(),
                 QStringList{QStringLiteral("Ricerca terminata  \n\rSono stati trovati  2  progetti  ")});
        // A new search; an empty text finds nothing.
        m_prompts.inputAnswers = {QString()};
        vista().TlbCercaClick();
        QCOMPARE(corrente(), QStringLiteral("Duomo"));
        QCOMPARE(m_prompts.messages().last(), QStringLiteral("Nessun progetto trovato"));
        QCOMPARE(m_prompts.shown.size(), 4); // two input boxes, two messages
    }

    void aChangeOfYearLeavesNoMap() {
        entra();
        QVERIFY(apri(m_centro));
        vista().MnuCreaCollegamento->trigger();
        QVERIFY(editor().isVisible());
        vista().TlbMuovi->trigger();
        {
            // The pointer moving over the overview.
            QMouseEvent mossa(QEvent::MouseMove, QPointF(10, 20),
                              vista().ImageLt->mapToGlobal(QPointF(10, 20)), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(vista().ImageLt, &mossa);
        }
        QCOMPARE(vista().LblCoordinateCartesiane->text(), QStringLiteral("Coordinate    X = 10,     Y = 20"));
        m_app->FrmMain->anniMenu[2]->trigger(); // the same year, opened again
        QVERIFY(vista().LblCoordinateCartesiane->text().isEmpty());
        QVERIFY(!vista().zonaAperta());
        QVERIFY(vista().CartoImage->mappa().isNull());
        QVERIFY(vista().CartoImage->etichette().isEmpty());
        QVERIFY(!vista().MnuCollegamentoProgetti->menuAction()->isEnabled());
        QVERIFY(vista().LblNumProgetti->text().isEmpty());
        QCOMPARE(vista().windowTitle(), titolo());
        QVERIFY(!editor().isVisible());
        clicca(QPoint(110, 110));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // The editor always works on the viewer's open map: opening another zone closes it on the zone it
    // was shown for (writing that zone's labelled map) and shows it on the new one; a change of year closes
    // it while its year is still open.
    void theEditorFollowsTheOpenMap() {
        entra();
        const QDir cartella(m_inst->path(QStringLiteral("data/2026/internet/tolvjpg")));
        QVERIFY(QDir(cartella).removeRecursively());
        QVERIFY(apri(m_centro));
        vista().MnuCreaCollegamento->trigger();
        data::Query& lbl = m_app->FrmModuloDati->QrLblProgetti;
        QVERIFY(lbl.locate(QStringLiteral("Denominazione"), QStringLiteral("Biblioteca")));
        editor().TlbInserisci->trigger();
        editor().mappaPremuta(QPoint(700, 500));

        QVERIFY(apri(m_borgo));
        QVERIFY(editor().isVisible());
        QCOMPARE(editor().CartoImage->mappa().size(), QSize(300, 200));
        QCOMPARE(etichette(editor().CartoImage->etichette()), QStringLiteral("Campo@40,30 Xenia@250,150"));
        QCOMPARE(cartella.entryList(QDir::Files), QStringList{QStringLiteral("crt%1.jpg").arg(m_centro)});
        QVERIFY(mappafixture::rosso(
            QImage(cartella.filePath(QStringLiteral("crt%1.jpg").arg(m_centro))).pixel(702, 502)));

        m_app->FrmMain->anniMenu[2]->trigger();
        QVERIFY(!editor().isVisible());
        QCOMPARE(cartella.entryList(QDir::Files), QStringList({QStringLiteral("crt%1.jpg").arg(m_centro),
                                                               QStringLiteral("crt%1.jpg").arg(m_borgo)}));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    void placingAndRemovingLabels() {
        entra();
        QVERIFY(apri(m_centro));
        vista().MnuCreaCollegamento->trigger();
        QCOMPARE(editor().windowTitle(), titolo());
        QCOMPARE(editor().CartoImage->mappa().size(), QSize(1600, 1200));
        QCOMPARE(etichette(editor().CartoImage->etichette()), QStringLiteral("Asilo@100,100 Duomo@105,105"));
        data::Query& lbl = m_app->FrmModuloDati->QrLblProgetti;
        const QString prima = mappafixture::posizioni(*db());

        editor().TlbInserisci->trigger();
        QCOMPARE(editor().ModoEtichette, int(mappa::TFrmLblProgetti::Inserisci));
        QVERIFY(!editor().TlbElimina->isEnabled());
        QVERIFY(lbl.locate(QStringLiteral("Denominazione"), QStringLiteral("Biblioteca")));
        editor().mappaPremuta(QPoint(50, 60));
        editor().mappaPremuta(QPoint(500, 600)); // it has one already
        QCOMPARE(m_prompts.messages(), QStringList{QStringLiteral("L'etichetta esiste già  ")});
        QCOMPARE(mappafixture::posizioni(*db()), QString(prima).replace(QStringLiteral("Biblioteca:0,0"),
                                                                        QStringLiteral("Biblioteca:50,60")));
        QCOMPARE(etichette(editor().CartoImage->etichette()),
                 QStringLiteral("Asilo@100,100 Biblioteca@50,60 Duomo@105,105"));

        editor().TlbInserisci->trigger(); // released
        QVERIFY(editor().TlbElimina->isEnabled());
        editor().TlbElimina->trigger();
        QVERIFY(!editor().TlbInserisci->isEnabled());
        editor().mappaPremuta(QPoint(60, 70));   // Biblioteca's label
        editor().mappaPremuta(QPoint(260, 160)); // Xenia, of another zone, is not on this map
        editor().mappaPremuta(QPoint(10, 10));
        QCOMPARE(m_prompts.messages().mid(1), QStringList({QStringLiteral("L'etichetta non esiste   "),
                                                           QStringLiteral("L'etichetta non esiste   ")}));
        QCOMPARE(mappafixture::posizioni(*db()), prima);
        QCOMPARE(etichette(editor().CartoImage->etichette()), QStringLiteral("Asilo@100,100 Duomo@105,105"));

        // In the other modes a click tells where the label under it is.
        editor().TlbOrigineClick();
        editor().mappaPremuta(QPoint(110, 110));
        editor().mappaCliccata();
        QCOMPARE(correntiLbl(), QStringLiteral("Duomo"));
        QCOMPARE(editor().LblCoordinateProgetto->text(), coordinate(105, 105));
    }

    // Insert and delete act only while their button is down: released, replaced by the origin, or on a new
    // showing of the editor, both buttons are up and a click on a label only tells where it is.
    void anEndedModeWritesNothing_data() {
        QTest::addColumn<bool>("inserisci");
        QTest::addColumn<QString>("fine");
        for (bool inserisci : {true, false})
            for (const char* fine : {"released", "origin", "shown again"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(inserisci ? "insert" : "delete", fine)))
                    << inserisci << QString::fromLatin1(fine);
    }
    void anEndedModeWritesNothing() {
        QFETCH(bool, inserisci);
        QFETCH(QString, fine);
        entra();
        editorSulCentro();
        QAction* pulsante = inserisci ? editor().TlbInserisci : editor().TlbElimina;
        QAction* altro = inserisci ? editor().TlbElimina : editor().TlbInserisci;
        premi(pulsante);
        QVERIFY(pulsante->isChecked());
        QVERIFY(!altro->isEnabled());
        if (fine == QLatin1String("released")) {
            premi(pulsante);
        } else if (fine == QLatin1String("origin")) {
            premi(editor().TlbOrigine);
        } else {
            editor().MnuChiudiCollegamento->trigger();
            vista().MnuCreaCollegamento->trigger();
            QVERIFY(m_app->FrmModuloDati->QrLblProgetti.locate(QStringLiteral("Denominazione"),
                                                               QStringLiteral("Biblioteca")));
        }
        for (QAction* a : {editor().TlbInserisci, editor().TlbElimina}) {
            QVERIFY(!a->isChecked());
            QVERIFY(a->isEnabled());
        }
        QCOMPARE(editor().ModoEtichette,
                 int(fine == QLatin1String("origin") ? mappa::TFrmLblProgetti::Origine
                                                     : mappa::TFrmLblProgetti::Mostrato));
        const QString prima = mappafixture::posizioni(*db());
        cliccaEditor(QPoint(103, 103)); // on Asilo's label
        QCOMPARE(mappafixture::posizioni(*db()), prima);
        QCOMPARE(correntiLbl(), QStringLiteral("Asilo"));
        QCOMPARE(editor().LblCoordinateProgetto->text(), coordinate(100, 100));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // With a button down a click on the map places the current work's label, or removes the one under
    // it; a label placed in the map's first column goes one pixel in, where it shows.
    void labelsPlacedAndRemovedByClicks() {
        entra();
        editorSulCentro();
        premi(editor().TlbInserisci);
        cliccaEditor(QPoint(0, 40));
        QVERIFY(mappafixture::posizioni(*db()).contains(QStringLiteral("Biblioteca:1,40")));
        QCOMPARE(etichette(editor().CartoImage->etichette()),
                 QStringLiteral("Asilo@100,100 Biblioteca@1,40 Duomo@105,105"));
        premi(editor().TlbInserisci);
        premi(editor().TlbElimina);
        cliccaEditor(QPoint(6, 45));
        cliccaEditor(QPoint(103, 103));
        QCOMPARE(mappafixture::posizioni(*db()),
                 QStringLiteral("Asilo:0,0 Biblioteca:0,0 Campo:40,30 Duomo:105,105 Edicola:300,300 "
                                "Xenia:250,150"));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // However the program ends with the editor open, the labelled map holds the label just placed.
    void endingTheProgramWritesTheLabelledMap_data() {
        QTest::addColumn<bool>("fine");
        QTest::newRow("Fine") << true;
        QTest::newRow("close box") << false;
    }
    void endingTheProgramWritesTheLabelledMap() {
        QFETCH(bool, fine);
        entra();
        mappafixture::scriviMappa(labelledMap(m_centro), QSize(1600, 1200)); // an old one, without it
        editorSulCentro();
        premi(editor().TlbInserisci);
        cliccaEditor(QPoint(642, 542));
        if (fine)
            m_app->FrmMain->MnuFine->trigger();
        else
            m_app->FrmMain->close();
        QVERIFY(m_app->terminated());
        const QImage fatta(labelledMap(m_centro));
        QVERIFY(mappafixture::rosso(fatta.pixel(644, 544)));
        QVERIFY(mappafixture::rosso(fatta.pixel(102, 102)));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // When the works cannot be reread as the editor closes, the labelled map is not written bare.
    void aListThatCannotBeReadLeavesTheLabelledMap() {
        entra();
        editorSulCentro();
        editor().MnuChiudiCollegamento->trigger();
        const QByteArray prima = readTestFile(labelledMap(m_centro));
        QVERIFY(!prima.isEmpty());
        vista().MnuCreaCollegamento->trigger();
        {
            // Another program holds the year, readers included, while the editor closes.
            m_app->annoAperto().connection()->setBusyTimeout(20);
            auto altro = db();
            QVERIFY(altro->exec(QStringLiteral("BEGIN EXCLUSIVE")));
            editor().MnuChiudiCollegamento->trigger();
            altro->rollback();
        }
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QCOMPARE(readTestFile(labelledMap(m_centro)), prima);
    }

    // Another zone opened from the chooser while the editor is open: the chooser goes, then the editor
    // shows on the new map.
    void theChooserClosesBeforeTheEditorShows() {
        entra();
        editorSulCentro();
        bool mostrato = false, sceltaVisibile = true;
        FiltroEventi spia([&](QEvent* e) {
            if (e->type() == QEvent::Show) {
                mostrato = true;
                sceltaVisibile = m_app->FrmCarte->isVisible();
            }
        });
        editor().installEventFilter(&spia);
        m_prompts.onExec = [&](QDialog& d) {
            if (&d != m_app->FrmCarte.get())
                return int(QDialog::Rejected);
            d.show(); // as the modal loop shows it
            if (!zone().locate(QStringLiteral("ID_Zona"), m_borgo))
                return int(QDialog::Rejected);
            QTest::mouseClick(m_app->FrmCarte->BtnApriFile, Qt::LeftButton);
            return d.result();
        };
        vista().MnuOpen->trigger();
        QVERIFY(mostrato);
        QVERIFY(!sceltaVisibile);
        QVERIFY(!m_app->FrmCarte->isVisible());
        QVERIFY(editor().isVisible());
        QCOMPARE(editor().CartoImage->mappa().size(), QSize(300, 200));
    }

    void theGridsPopUpAndTheReset() {
        QVERIFY(
            db()->exec(QStringLiteral("UPDATE Progetti SET GeoX = 70 WHERE Denominazione = 'Biblioteca'")));
        entra();
        QVERIFY(apri(m_centro));
        vista().MnuCreaCollegamento->trigger();
        data::Query& lbl = m_app->FrmModuloDati->QrLblProgetti;
        const QString prima = mappafixture::posizioni(*db());

        // Biblioteca has GeoX only: there is something to remove, and both go.
        QVERIFY(lbl.locate(QStringLiteral("Denominazione"), QStringLiteral("Biblioteca")));
        m_prompts.questionAnswers = {false, true};
        editor().MnuEliminaEtichetta->trigger();
        QCOMPARE(mappafixture::posizioni(*db()), prima);
        editor().MnuEliminaEtichetta->trigger();
        QCOMPARE(m_prompts.shown.last().text, QStringLiteral("Vuoi eliminare l'etichetta n. ?"));
        QVERIFY(mappafixture::posizioni(*db()).contains(QStringLiteral("Biblioteca:0,0")));
        editor().MnuEliminaEtichetta->trigger();
        QCOMPARE(m_prompts.messages().last(), QStringLiteral(" Non c'è nessuna etichetta da eliminare "));

        QVERIFY(lbl.locate(QStringLiteral("Denominazione"), QStringLiteral("Duomo")));
        m_prompts.questionAnswers = {true};
        editor().TlbResetClick();
        QCOMPARE(m_prompts.shown.last().text,
                 QStringLiteral(
                     "Vuoi effettuare il reset del progetto n. 12\n\r non visualizzato in cartografia ?"));
        QVERIFY(mappafixture::posizioni(*db()).contains(QStringLiteral("Duomo:0,0")));
        QCOMPARE(etichette(editor().CartoImage->etichette()), QStringLiteral("Asilo@100,100"));
        QVERIFY(lbl.value(QStringLiteral("NLabel")).isNull());
    }

    // Closing the editor rereads the viewer's works and writes the labelled map of the open zone.
    void closingTheEditorWritesTheOpenZonesLabelledMap() {
        entra();
        const QString cartella = m_inst->path(QStringLiteral("data/2026/internet/tolvjpg"));
        QVERIFY(QDir(cartella).removeRecursively());
        QVERIFY(apri(m_centro));
        QVERIFY(zone().locate(QStringLiteral("ID_Zona"), m_borgo)); // the chooser moved on, the map did not
        vista().MnuCreaCollegamento->trigger();
        data::Query& lbl = m_app->FrmModuloDati->QrLblProgetti;
        QVERIFY(lbl.locate(QStringLiteral("Denominazione"), QStringLiteral("Biblioteca")));
        editor().TlbInserisci->trigger();
        editor().mappaPremuta(QPoint(700, 500));
        editor().MnuChiudiCollegamento->trigger();

        QVERIFY(!editor().isVisible());
        QVERIFY(editor().CartoImage->mappa().isNull()); // a large map is not kept twice
        QCOMPARE(etichette(vista().CartoImage->etichette()),
                 QStringLiteral("Asilo@100,100 Biblioteca@700,500 Duomo@105,105"));
        QCOMPARE(QDir(cartella).entryList(QDir::Files),
                 QStringList{QStringLiteral("crt%1.jpg").arg(m_centro)});
        const QImage fatta(QDir(cartella).filePath(QStringLiteral("crt%1.jpg").arg(m_centro)));
        QCOMPARE(fatta.size(), QSize(1600, 1200));
        QVERIFY(mappafixture::rosso(fatta.pixel(702, 502)));
        QVERIFY(mappafixture::rosso(fatta.pixel(102, 102)));
        QVERIFY(!mappafixture::rosso(fatta.pixel(252, 152))); // Xenia is on the other zone's map
        QVERIFY(m_prompts.messages().isEmpty());
    }

    // The labelled map the restored year should have: the zone's map as it is on disk, with the labels of
    // the zone's works as the year's database holds them, written as the program writes it.
    QImage mappaAttesa(int idZona, const QString& zona) {
        data::Query lavori(QStringLiteral("QrAttesi"));
        lavori.setSql(mappa::TFrmModuloDati::sqlProgetti(true));
        lavori.setConnection(db());
        lavori.setParam(QStringLiteral("vId_Ente"), QStringLiteral("001"));
        lavori.setParam(QStringLiteral("vZona"), zona);
        if (!lavori.open())
            qFatal("%s", qPrintable(lavori.lastError()));
        const auto carta = mappa::leggiMappa(m_inst->path(QStringLiteral("Carte/mp%1.jpg").arg(idZona)));
        if (!carta.ok())
            qFatal("%s", qPrintable(carta.errore()));
        const QString file = m_inst->path(QStringLiteral("attesa.jpg"));
        const shared::Esito scritta =
            mappa::scriviMappaEtichettata(carta.valore(), mappa::etichetteDi(lavori), file);
        if (!scritta.ok())
            qFatal("%s", qPrintable(scritta.errore()));
        return QImage(file);
    }

    // The main program restores the year while the label editor is open, with Biblioteca's label at
    // (610,210) in the backup and the zone's map restored too: the first click, or the editor's close box,
    // is told that the year was replaced and is opened again, before anything else happens; no label is
    // placed; and the zone's labelled map is the restored year's, drawn from its works and the map as it
    // now is on disk, never from what the program read before.
    void aYearRestoredUnderTheProgramIsToldAndItsMapRedrawn_data() {
        QTest::addColumn<bool>("chiusura");
        QTest::newRow("a click on the map") << false;
        QTest::newRow("the editor's close box") << true;
    }
    void aYearRestoredUnderTheProgramIsToldAndItsMapRedrawn() {
        QFETCH(bool, chiusura);
        entra();
        editorSulCentro();
        premi(editor().TlbInserisci);
        m_inst->years().ripristina(2026);
        QVERIFY(db()->exec(
            QStringLiteral("UPDATE Progetti SET GeoX = 610, GeoY = 210 WHERE Denominazione = 'Biblioteca'")));
        mappafixture::scriviMappa(m_inst->path(QStringLiteral("Carte/mp%1.jpg").arg(m_centro)),
                                  QSize(1400, 1000), Qt::yellow);

        if (chiusura)
            editor().close();
        else
            cliccaEditor(QPoint(50, 60));
        QCOMPARE(
            m_prompts.messages(),
            QStringList{"L'archivio dell'anno 2026 è stato sostituito da un ripristino e viene aperto di "
                        "nuovo.\n\nNulla di quanto era stato digitato è andato perso."});
        QVERIFY(!editor().isVisible());
        QVERIFY(!m_app->annoAperto().connection()->fileReplaced());
        QVERIFY(mappafixture::posizioni(*db()).contains(QStringLiteral("Biblioteca:610,210")));
        const QImage fatta(labelledMap(m_centro));
        QCOMPARE(fatta.size(), QSize(1400, 1000));
        QVERIFY(mappafixture::rosso(fatta.pixel(612, 212)));
        QCOMPARE(fatta, mappaAttesa(m_centro, QStringLiteral("Centro")));
        // The viewer is back on the zone, with the restored labels.
        QCOMPARE(etichette(vista().CartoImage->etichette()),
                 QStringLiteral("Asilo@100,100 Biblioteca@610,210 Duomo@105,105"));
    }

    // A zone's map replaced on disk while its zone is open (a restore of the maps, another copy of the
    // program): closing the editor writes the labelled map from the map as it now is.
    void theLabelledMapIsDrawnFromTheMapOnDisk() {
        entra();
        editorSulCentro();
        mappafixture::scriviMappa(m_inst->path(QStringLiteral("Carte/mp%1.jpg").arg(m_centro)),
                                  QSize(1400, 1000), Qt::yellow);
        editor().MnuChiudiCollegamento->trigger();
        const QImage fatta(labelledMap(m_centro));
        QCOMPARE(fatta.size(), QSize(1400, 1000));
        QCOMPARE(fatta, mappaAttesa(m_centro, QStringLiteral("Centro")));
        QVERIFY(m_prompts.messages().isEmpty());
    }

    void failedWritesAreReported() {
        entra();
        QVERIFY(apri(m_centro));
        vista().MnuCreaCollegamento->trigger();
        data::Query& lbl = m_app->FrmModuloDati->QrLblProgetti;
        QVERIFY(lbl.locate(QStringLiteral("Denominazione"), QStringLiteral("Biblioteca")));
        const QString prima = mappafixture::posizioni(*db());
        {
            // Another program holds the year while the label is written.
            m_app->annoAperto().connection()->setBusyTimeout(20);
            auto altro = db();
            QVERIFY(altro->begin());
            editor().TlbInserisci->trigger();
            editor().mappaPremuta(QPoint(50, 60));
            altro->rollback();
        }
        QCOMPARE(m_prompts.shown.size(), 1);
        QCOMPARE(m_prompts.shown.last().title, QStringLiteral("Errore"));
        QCOMPARE(mappafixture::posizioni(*db()), prima);
        QCOMPARE(lbl.asInt(QStringLiteral("GeoX")), 0);
        QCOMPARE(etichette(editor().CartoImage->etichette()), QStringLiteral("Asilo@100,100 Duomo@105,105"));
        // Once the year is free the same press writes.
        editor().mappaPremuta(QPoint(50, 60));
        QVERIFY(mappafixture::posizioni(*db()).contains(QStringLiteral("Biblioteca:50,60")));

        // A file where the folder of the labelled maps should be.
        const QString cartella = m_inst->path(QStringLiteral("data/2026/internet/tolvjpg"));
        QVERIFY(QDir(cartella).removeRecursively());
        QFile intralcio(cartella);
        QVERIFY(intralcio.open(QIODevice::WriteOnly));
        intralcio.close();
        editor().close();
        QCOMPARE(m_prompts.shown.size(), 2);
        QVERIFY2(m_prompts.shown.last().text.contains(QStringLiteral("tolvjpg")),
                 qPrintable(m_prompts.shown.last().text));
    }
};

QTEST_MAIN(TestCartografia)
#include "tst_cartografia.moc"
