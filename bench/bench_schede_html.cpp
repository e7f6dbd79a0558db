// The HTML forms of a synthetic year of 10,000 works (and as many goods and services) in the forms
// window, on a 1280 x 1024 screen, each shown after another form: the time from a click on a form's button
// to the form on the screen, then until the last of its rows is in the view, and the longest the window
// went without answering meanwhile. Then form 2 printed on the PDF printer, which runs on a worker while the
// window goes on.
// Usage: bench_schede_html [--pdf FILE]   (FILE keeps the PDF of form 2)
#include "benchpdf.h"
#include "benchutil.h"

#include "data/connection.h"
#include "installer/installer.h"
#include "platform/cp1252.h"
#include "platform/documentprint.h"
#include "platform/environment.h"
#include "platform/htmlview.h"
#include "platform/longtask.h"
#include "platform/paths.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "shared/openyear.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/osservatorio/trasferimento.h"
#include "tolvschede/schede/prnschede.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The offscreen platform shows one screen of the size an office's monitor has.
void schermo1280() {
    const QString file = QDir::temp().filePath(QStringLiteral("tolv-bench-screen-1280x1024.json"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write("{\"screens\":[{\"name\":\"schermo\",\"x\":0,\"y\":0,\"width\":1280,\"height\":1024,"
                "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}") < 0)
        qFatal("cannot write %s", qPrintable(file));
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
}

QtMessageHandler messaggiQt = nullptr;

} // namespace

int main(int argc, char** argv) {
    schermo1280();
    // The offscreen platform's notices about window features it lacks are not what is measured.
    messaggiQt =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& where, const QString& text) {
            if (!text.startsWith(QLatin1String("This plugin does not support")))
                messaggiQt(type, where, text);
        });
    QApplication app(argc, argv);
    const QString keep = pdfToKeep(argc, argv);
    QTemporaryDir dir;
    QString error;
    const int year = 2010;
    const int works = 10000;
    const int forniture = 10000;
    const platform::Paths paths = syntheticYearForForms(dir.path(), year, works);
    const QString ente = QString::fromLatin1(installer::BodyCode);

    SilentPrompts prompts;
    platform::Environment ambiente;
    ambiente.paths = paths;
    tolvschede::TolvSchedeApp programma(prompts, ambiente);
    programma.setIdEnte(ente);
    tolvschede::TDataModule1& dm = *programma.DataModule1;
    dm.AnnoArchivio = QString::number(year);
    if (!dm.Inizializza_Database())
        qFatal("cannot open the year");
    data::Connection& db = *programma.annoAperto().connection();
    mustSucceed(tolvschede::TrasferisciProgetti(db, ente, year), "transfer");
    // The goods and services of a large body, each source and type in turn, officials among the body's.
    if (!db.exec(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO Forniture (CodAmministrazione, Tipologia, CUI, Descrizione, CPV, Importo, "
                "Fonte, "
                "Id_Responsabile, CodFonte) "
                "SELECT 'F' || i, CASE i % 2 WHEN 0 THEN 'Servizi' ELSE 'Forniture' END, 'CUI' || i, "
                "'Fornitura di materiale di consumo per gli uffici comunali, lotto ' || i, '30192000-1', "
                "1000 + (i * 7919) % 2500000, 'Stanziamenti di bilancio', "
                "(SELECT MIN(Id_Responsabile) FROM Responsabile), '0' || (1 + i % 5) FROM n")
                .arg(forniture),
            {}, &error))
        qFatal("cannot add the goods and services: %s", qPrintable(error));
    if (!dm.Inizializza_Database() || !dm.ImpostaRiepilogoScheda1())
        qFatal("cannot rebuild the summaries");

    tolvschede::TFrmPrnSchede& finestra = *programma.FrmPrnSchede;
    finestra.Mostra();
    QCoreApplication::processEvents();

    platform::HtmlView& vista = *finestra.WBSchede;
    // Until the form is whole in the view, with the longest time the window did not answer in between.
    const auto finoAllaFine = [&] {
        QElapsedTimer t;
        t.start();
        qint64 fermo = 0;
        while (vista.loading()) {
            const qint64 prima = t.nsecsElapsed();
            QCoreApplication::processEvents();
            fermo = std::max(fermo, t.nsecsElapsed() - prima);
        }
        return double(fermo) / 1e6;
    };

    struct Prova {
        QToolButton* pulsante;
        QToolButton* prima; // the form shown before it
        const char* nome;
        const char* titolo;
        const char* ultimo; // in the last row of the form's table
    };
    const Prova prove[] = {
        {finestra.TlbScheda1, finestra.TlbScheda4, "form 1", "scheda 1 ", "Totali"},
        {finestra.TlbScheda2, finestra.TlbScheda1, "form 2", "scheda 2 ", "TOTALE"},
        {finestra.TlbScheda3, finestra.TlbScheda1, "form 3", "scheda 3 ", "TOTALE"},
        {finestra.TlbScheda2B, finestra.TlbScheda1, "form 2B", "scheda 2 B ", "TOTALE"},
        {finestra.TlbScheda4, finestra.TlbScheda1, "form 4", "scheda 4 ", "lotto 10000"},
    };
    const int runs = 5;
    for (const Prova& p : prove) {
        std::vector<double> schermo, intera, pausa;
        for (int i = 0; i < runs; ++i) {
            p.prima->click();
            finestra.grab();
            finoAllaFine();
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            p.pulsante->click();
            // On the screen: the window painted with the form's page in the view.
            finestra.grab();
            schermo.push_back(double(t.nsecsElapsed()) / 1e6);
            pausa.push_back(finoAllaFine());
            intera.push_back(double(t.nsecsElapsed()) / 1e6);
            if (finestra.LblHeader->text() != QLatin1String(p.titolo))
                qFatal("%s is not shown", p.nome);
        }
        if (!vista.toPlainText().contains(QLatin1String(p.ultimo)))
            qFatal("%s is not shown whole", p.nome);
        const QString nome = QStringLiteral("%1 of %2 works").arg(QLatin1String(p.nome)).arg(works);
        report(nome + QStringLiteral(", from the button to the screen"), summarise(schermo), 1000);
        report(nome + QStringLiteral(", until every row is in the view"), summarise(intera));
        report(nome + QStringLiteral(", longest wait of the window meanwhile"), summarise(pausa), 250);
    }

    // Printed as "stampa questa pagina" prints it, without the link, on the PDF printer.
    const QString pdf = dir.filePath(QStringLiteral("scheda2.pdf"));
    SaveTo salva(pdf);
    programma.setPrinters(std::make_unique<platform::PrinterRegistry>(
        std::vector<std::shared_ptr<platform::PrinterDriver>>{
            std::make_shared<platform::VirtualPdfPrinter>(salva)},
        platform::virtualPdfPrinterName()));
    QFile file(paths.formsFile(QStringLiteral("tmpScheda2.html")));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("form 2 was not written");
    const QString pagina = tolvschede::paginaStampata(platform::decodeCp1252(file.readAll()));
    platform::Printer& stampante = programma.printer();
    stampante.setOrientation(QPageLayout::Landscape);
    const BenchResult stampa = timeIt(1, [&] {
        platform::LongTask lavoro;
        QString errore;
        if (!platform::printHtml(pagina, stampante, QStringLiteral("SCHEDA 2"), lavoro, &errore))
            qFatal("form 2 was not printed: %s", qPrintable(errore));
    });
    report(QStringLiteral("form 2 of %1 works on the PDF printer (%2 KB)")
               .arg(works)
               .arg(QFileInfo(pdf).size() / 1024),
           stampa);
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        if (!QFile::copy(pdf, keep))
            qFatal("cannot keep the PDF in %s", qPrintable(keep));
    }
    return 0;
}
