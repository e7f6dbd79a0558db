// The XML file of the programme on a synthetic year of 10,000 works, as "   Predispone   XML" makes it: the
// summaries rebuilt, then the file built and written to Schede/.
#include "benchutil.h"
#include "data/connection.h"
#include "installer/installer.h"
#include "platform/paths.h"
#include "tolvschede/osservatorio/riepilogo.h"
#include "tolvschede/osservatorio/trasferimento.h"
#include "tolvschede/schede/esportaxml.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void riuscito(const shared::Esito& e, const char* what) {
    if (!e.ok())
        qFatal("%s: %s", what, qPrintable(e.errore()));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    const int year = 2010;
    const int works = 10000;
    if (!installer::makeSyntheticYear(dir.path(), year, works, &error))
        qFatal("%s", qPrintable(error));
    const platform::Paths paths(dir.path());
    QDir().mkpath(paths.formsDir());
    const QString ente = QString::fromLatin1(installer::BodyCode);
    auto db = data::Connection::open(data::databaseFileIn(paths.yearDir(year)), &error);
    if (!db)
        qFatal("%s", qPrintable(error));
    riuscito(tolvschede::TrasferisciProgetti(*db, ente, year), "transfer");

    tolvschede::NoteSchede note;
    note.NotaScheda1 = QStringLiteral("Programma triennale\r\n");
    const int runs = 11;
    QString file;
    auto esporta = [&] {
        const auto scritto = tolvschede::EsportaXML(*db, paths, ente, year, note);
        riuscito(scritto, "export");
        file = scritto.valore();
    };

    const BenchResult conRiepilogo = timeIt(runs, [&] {
        riuscito(tolvschede::ImpostaRiepilogoScheda1(*db, ente, year), "rebuild");
        esporta();
    });
    QFile scritto(file);
    if (!scritto.open(QIODevice::ReadOnly) || scritto.readAll().count("<intervento>") != works)
        qFatal("the file does not list every work");
    report(QStringLiteral("XML file of %1 works with the summary rebuild").arg(works), conRiepilogo, 1000);

    const BenchResult solo = timeIt(runs, esporta);
    report(QStringLiteral("XML file of %1 works alone (%2 KB)").arg(works).arg(scritto.size() / 1024), solo);
    return 0;
}
