// Changing the programme year with the workspace open, between two synthetic years of 10,000 works: the
// workspace's year item (its list of the whole body reloaded on the other year) and the main window's.
#include "benchutil.h"
#include "installer/installer.h"
#include "platform/paths.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    const int year = QDate::currentDate().year();
    for (int y : {year - 1, year})
        if (!installer::makeSyntheticYear(dir.path(), y, 10000, &error))
            qFatal("%s", qPrintable(error));

    SilentPrompts prompts;
    tolvproject::TolvProjectApp tolv(prompts, {platform::Paths(dir.path()), {}, {}});
    tolv.setIdEnte(QString::fromLatin1(installer::BodyCode));
    tolvproject::TFrmMain& main = *tolv.FrmMain;
    tolvproject::TFrmArchivio& ws = *tolv.FrmArchivio;
    main.AnnoSelezionato = QString::number(year);
    if (!main.ApreAnnoSelezionato())
        qFatal("cannot open the year");
    ws.selezionaNodo(0); // "Relazione generale": all the body's works
    QCoreApplication::processEvents();

    auto voce = [&ws](int y) {
        for (QAction* a : ws.VoceAnno)
            if (a->text().remove(u'&') == QString::number(y))
                return a;
        qFatal("no year item %d", y);
    };
    int prossimo = year - 1;
    const BenchResult daArchivio = timeIt(9, [&] {
        voce(prossimo)->trigger();
        QCoreApplication::processEvents();
        if (tolv.FrmModuloDati->QrProgetti.rowCount() != 10000)
            qFatal("the workspace does not list the year's works");
        prossimo = prossimo == year ? year - 1 : year;
    });
    report(QStringLiteral("workspace's year item, 10,000 works listed"), daArchivio, 300);

    const BenchResult daMain = timeIt(9, [&] {
        main.AnnoSelezionato = QString::number(prossimo);
        if (!main.ApreAnnoSelezionato())
            qFatal("cannot open the year");
        QCoreApplication::processEvents();
        prossimo = prossimo == year ? year - 1 : year;
    });
    report(QStringLiteral("main window's year, workspace on 10,000 works"), daMain, 300);
    return 0;
}
