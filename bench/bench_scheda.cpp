// The project card on a synthetic year of 10,000 works, opened from the workspace with "Relazione
// generale" listed (every work of the body): " Salva  " after a change of name, and "Chiudi" answered
// "Sì", which also brings the funding flags of every listed work into line with its amounts (a thousand
// of them out of line before each run).
#include "benchpdf.h"
#include "benchutil.h"

#include "data/connection.h"
#include "data/query.h"
#include "shared/openyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int year = 2027;
    const int works = 10000;
    // Its prompts answer "Vuoi salvare prima di uscire ? " with yes; the checks below tell a failed write.
    ProgrammaSuPdf programma(year, works);
    tolvproject::TolvProjectApp& tolv = *programma.tolv;
    QString error;
    tolvproject::TFrmArchivio& ws = *tolv.FrmArchivio;
    tolvproject::TFrmScheda& card = *tolv.FrmScheda;
    data::Query& progetti = tolv.FrmModuloDati->QrProgetti;
    ws.show();
    ws.selezionaNodo(0); // "Relazione generale"
    if (progetti.rowCount() != works)
        qFatal("the workspace lists %d works", progetti.rowCount());

    // The card on a work in the middle of the list, as a double click on the workspace's grid opens it.
    auto apri = [&] {
        if (card.isVisible())
            return;
        if (!progetti.moveTo(works / 2))
            qFatal("no work %d", works / 2);
        ws.DBGridSubSettoreDblClick();
        QCoreApplication::processEvents();
        if (!card.isVisible())
            qFatal("the card did not open");
    };
    int giro = 0;
    auto rinomina = [&] {
        apri();
        card.MemoDenominazione->setPlainText(QStringLiteral("Intervento rinominato %1").arg(++giro));
    };
    auto scritto = [&](const char* what) {
        const QString nome = QStringLiteral("Intervento rinominato %1").arg(giro);
        QString err;
        const QVariant n =
            tolv.annoAperto().connection()->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE "
                                                                  "Denominazione = :n"),
                                                   {{QStringLiteral("n"), nome}}, &err);
        if (n.toInt() != 1 || progetti.updatesPending())
            qFatal("%s: the work was not written %s", what, qPrintable(err));
    };

    const BenchResult salva = timeIt(
        9,
        [&] {
            card.TlbSalva->trigger();
            QCoreApplication::processEvents();
        },
        rinomina);
    scritto("Salva");
    report(QStringLiteral("card \" Salva  \", %1 works listed").arg(works), salva, 50);

    // Another program's view of the year, to put flags out of line between runs.
    auto altro = data::Connection::open(
        data::databaseFileIn(programma.dir.path() + QStringLiteral("/data/%1").arg(year)), &error);
    if (!altro)
        qFatal("%s", qPrintable(error));
    const BenchResult chiudi = timeIt(
        9,
        [&] {
            card.TlbChiudi->trigger();
            QCoreApplication::processEvents();
        },
        [&] {
            if (!altro->exec(
                    QStringLiteral("UPDATE Progetti SET FinStato = CASE FinStato WHEN 'si' THEN 'no' "
                                   "ELSE 'si' END WHERE Id_Progetto % 10 = 0"),
                    {}, &error))
                qFatal("%s", qPrintable(error));
            rinomina();
        });
    scritto("Chiudi");
    if (card.isVisible())
        qFatal("the card is still open");
    const QVariant fuoriLinea = altro->scalar(QStringLiteral(
        "SELECT COUNT(*) FROM Progetti WHERE FinStato IS NOT CASE WHEN ROUND(IFNULL(SpesaStato, 0), 4) > 0 "
        "THEN 'si' ELSE 'no' END"));
    if (fuoriLinea.toInt() != 0)
        qFatal("%d works keep a flag out of line", fuoriLinea.toInt());
    report(QStringLiteral("card \"Chiudi\" -> \"Sì\" (1,000 flags to align), %1 works").arg(works), chiudi,
           300);
    return 0;
}
