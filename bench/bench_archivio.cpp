// The archive workspace on a synthetic year of 10,000 works: changing the tree node reloads the list,
// "Cerca Progetto" over all the works, and the duplication of the year.
#include "benchutil.h"
#include "installer/installer.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "shared/codetables.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/workspace/archivio.h"
#include "tolvproject/workspace/duplica.h"

#include "data/query.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The search's own end messages are expected; any other message stops the benchmark.
class Avvisi : public SilentPrompts {
public:
    // Only the text decides: the icon and title are ignored, so a message that matches neither the
    // exact "Nessun progetto trovato" nor the "Ricerca terminata" prefix still goes on to
    // SilentPrompts::message, even when its title is the search's own.
    void message(Icon icon, const QString& title, const QString& text) override {
        if (text != QLatin1String("Nessun progetto trovato") &&
            !text.startsWith(QLatin1String("Ricerca terminata")))
            SilentPrompts::message(icon, title, text);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The temporary folder holds the synthetic year, its database and its texts, and every path
    // below is built under it.
    QTemporaryDir dir;
    QString error;
    // The same current year names the synthetic data, the Testo folder and AnnoArchivio, so the
    // texts and the opened archive match the year that was built.
    const int year = QDate::currentDate().year();
    if (!installer::makeSyntheticYear(dir.path(), year, 10000, &error))
        qFatal("%s", qPrintable(error));
    // Report texts as a year has them: one per leaf, a few kilobytes each.
    QDir().mkpath(dir.path() + QStringLiteral("/data/%1/Testo").arg(year));
    // The QFile is built for every node, but the && opens it only when the node is a leaf, so no
    // file is written for sectors.
    for (const shared::SectorNode& n : shared::sectorTree()) {
        QFile f(dir.path() + QStringLiteral("/data/%1/Testo/Rel%2.RTF").arg(year).arg(n.idSubSettore));
        if (n.isLeaf() && f.open(QIODevice::WriteOnly))
            f.write(QByteArray("{\\rtf1\\ansi ") + QByteArray(4000, 'x') + "}");
    }

    Avvisi prompts;
    tolvproject::TolvProjectApp tolv(prompts, {platform::Paths(dir.path()), {}, {}});
    tolv.setIdEnte(QString::fromLatin1(installer::BodyCode));
    tolv.FrmModuloDati->AnnoArchivio = QString::number(year);
    // AnnoArchivio is set just above this call, which opens the year it names.
    if (!tolv.FrmModuloDati->Inizializza_Database())
        qFatal("cannot open the year");
    tolvproject::TFrmArchivio& ws = *tolv.FrmArchivio;
    ws.show();

    struct Nodo {
        QString nome;
        int posizione;
    };
    // Position 0 is the tree's root, the whole body; the other two positions come from looking up
    // a sector by its top id and a category by its leaf id.
    const QList<Nodo> nodi = {
        {QStringLiteral("\"Relazione generale\" (all 10,000 works)"), 0},
        {QStringLiteral("a sector (\"Settore Edilizia\")"), shared::sectorTreeTop(6)->position},
        {QStringLiteral("a category (\"Edilizia scolastica\")"), shared::sectorTreeLeaf(33)->position},
    };
    for (const Nodo& n : nodi) {
        // The second lambda puts the tree on an empty category before each timed run, so each
        // timed selection is a real change of node.
        const BenchResult r = timeIt(
            9,
            [&] {
                ws.selezionaNodo(n.posizione);
                // The events are processed inside the timed lambda, so the list's reload and
                // repaint count in the time.
                QCoreApplication::processEvents();
            },
            [&] {
                ws.selezionaNodo(shared::sectorTreeLeaf(81)->position); // an empty category in between
                QCoreApplication::processEvents();
            });
        report(QStringLiteral("tree node -> list: ") + n.nome, r, 50);
    }

    // "Cerca Progetto     " clicked over every work of the body, the search beginning on the first.
    ws.selezionaNodo(0);
    // The search moves this query's cursor; the check after each case reads its row.
    data::Query& progetti = tolv.FrmModuloDati->QrProgetti;
    struct Ricerca {
        QString nome;
        QString testo;
        int riga; // where the list must stand afterwards
    };
    // The last row is taken after selezionaNodo(0) has loaded the whole body, so with 10,000 works
    // it is 9999, where "n. 10000 -" must stop.
    const QList<Ricerca> ricerche = {
        {QStringLiteral("no match"), QStringLiteral("nessuna opera ha questo nome"), 0},
        {QStringLiteral("match at the last row"), QStringLiteral("n. 10000 -"), progetti.rowCount() - 1},
    };
    for (const Ricerca& c : ricerche) {
        const BenchResult r = timeIt(
            9,
            [&] {
                ws.BtnCerca->click();
                QCoreApplication::processEvents();
            },
            [&] {
                // Before each run the cursor goes back to the first row and the search text is set
                // again, so each timed click starts from row 0.
                progetti.first();
                ws.EditCerca->setText(c.testo);
                ws.Ricerca.testoCambiato();
                QCoreApplication::processEvents();
            });
        // Checked after the last run: "no match" must leave the cursor on row 0, where the setup
        // put it.
        if (progetti.recNo() != c.riga)
            qFatal("the search stopped on row %d, not %d", progetti.recNo(), c.riga);
        report(QStringLiteral("\"Cerca Progetto\" over %1 works, %2").arg(progetti.rowCount()).arg(c.nome), r,
               100);
    }

    // There is no setup step, so each of the five runs duplicates the same year.
    const BenchResult dup = timeIt(5, [&] {
        if (const shared::Esito e =
                tolvproject::duplicaArchivio(platform::Paths(dir.path()), year, tolv.IdEnte());
            !e.ok())
            qFatal("%s", qPrintable(e.errore()));
    });
    report(QStringLiteral("duplication of the year (database and texts)"), dup, 1000);
    return 0;
}
