// Changing the programme year with the workspace open, between two synthetic years of 10,000 works: the
// workspace's year item (its list of the whole body reloaded on the other year) and the main window's; the
// same with the budget window open on the whole list (the year's session closes it first); the session's
// look at every press; the card and the budget window both holding typed work on one work of the whole
// list, each asked and each saving its own, at a change of year and at "Fine"; the card closed with No
// over a nameless new work, the list read again keeping the budget's typed work; and a year replaced under
// the program by a restore, found at a press, told with what was typed and not saved, and opened again.
#include "benchutil.h"
#include "data/connection.h"
#include "data/query.h"
#include "installer/installer.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "shared/openyear.h"
#include "shared/sessioneanno.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/mainwindow/mainwindow.h"
#include "tolvproject/workspace/archivio.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString error;
    const int year = QDate::currentDate().year();
    for (int y : {year - 1, year})
        if (!installer::makeSyntheticYear(dir.path(), y, 10000, &error))
            qFatal("%s", qPrintable(error));

    // Silent, but for the message of the replaced year, which is counted; Sì to every save question.
    struct Prompts : SilentPrompts {
        int detti = 0;
        int exec(QDialog& d) override {
            return d.objectName() == u"DomandaSalvataggio" ? int(QMessageBox::Yes) : int(QDialog::Rejected);
        }
        void message(Icon, const QString&, const QString& text) override {
            if (!text.contains(QStringLiteral("sostituito da un ripristino")))
                qFatal("%s", qPrintable(text));
            ++detti;
        }
    } prompts;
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

    tolvproject::TFrmBilancio& bilancio = *tolv.FrmBilancio;
    const BenchResult conBilancio = timeIt(
        9,
        [&] {
            main.AnnoSelezionato = QString::number(prossimo);
            mustSucceed(main.ApreAnnoSelezionato(), "the change of year");
            QCoreApplication::processEvents();
            if (bilancio.isVisible())
                qFatal("the budget window stayed open");
            prossimo = prossimo == year ? year - 1 : year;
        },
        [&] {
            ws.MnuArticolazioneFinanziaria->trigger();
            QCoreApplication::processEvents();
            if (!bilancio.isVisible())
                qFatal("the budget window did not open");
        });
    report(QStringLiteral("main window's year, budget window on 10,000 works"), conBilancio, 300);

    // Both windows on the list the workspace shows, on one work: the budget's commitments (its whole cost
    // in the first year, which its check takes) and the card's name, each typed in its own window.
    tolvproject::TFrmScheda& scheda = *tolv.FrmScheda;
    data::Query& lista = tolv.FrmModuloDati->QrProgetti;
    // The budget window on the whole list with the commitments of a work typed: its whole cost in one
    // year, which its check takes.
    const auto impegniDigitati = [&] {
        ws.MnuArticolazioneFinanziaria->trigger();
        QCoreApplication::processEvents();
        mustSucceed(lista.moveTo(5000) && lista.asDouble(u"CostoProgetto") > 0, "a move in the list");
        const data::Query::PartScope parte(lista, bilancio.parte());
        // A year whose whole cost differs from what the list holds, stored or still typed.
        for (int anno = 0; anno < 3 && !lista.updatesPending(bilancio.parte()); ++anno)
            for (int a = 0; a < 3; ++a)
                mustSucceed(lista.setValue(QStringLiteral("Impegno_Spesa_Anno%1").arg(a + 1),
                                           a == anno ? lista.value(u"CostoProgetto") : QVariant(0)),
                            "the budget's commitments");
        mustSucceed(lista.updatesPending(bilancio.parte()), "the budget's commitments typed");
    };
    int giroDueFinestre = 0;
    // ... and the card open on the same work, its name typed.
    const auto dueFinestreDigitate = [&] {
        impegniDigitati();
        ws.DBGridSubSettoreDblClick();
        QCoreApplication::processEvents();
        mustSucceed(scheda.isVisible() &&
                        lista.setValue(u"Denominazione", QStringLiteral("Scheda %1").arg(++giroDueFinestre)),
                    "the card's name");
    };
    const BenchResult dueFinestre = timeIt(
        5,
        [&] {
            main.AnnoSelezionato = QString::number(prossimo);
            mustSucceed(main.ApreAnnoSelezionato(), "the change of year");
            QCoreApplication::processEvents();
            if (bilancio.isVisible() || scheda.isVisible() ||
                tolv.annoAperto().year() != QString::number(prossimo))
                qFatal("a window stayed open, and the year");
            prossimo = prossimo == year ? year - 1 : year;
        },
        dueFinestreDigitate);
    report(QStringLiteral("main window's year, card and budget asked, 10,000 works"), dueFinestre, 300);

    // "Fine" (and the close box) with both windows holding typed work: every window asked, each saving its
    // own, before the program may end.
    const BenchResult fine = timeIt(
        5,
        [&] {
            mustSucceed(tolv.sessione().chiudiFinestre(), "the windows' closing");
            if (bilancio.isVisible() || scheda.isVisible() || lista.updatesPending())
                qFatal("a window stayed open, or its work");
        },
        dueFinestreDigitate);
    report(QStringLiteral("Fine's questions, card and budget saving, 10,000 works"), fine, 300);

    // The card closed with No over a new work it wrote without a name, the budget holding typed work on
    // the whole list: the work leaves the table and the list is read again keeping the budget's work.
    const BenchResult senzaNome = timeIt(
        5,
        [&] {
            mustSucceed(scheda.chiudiCon(shared::Risposta::No), "the card's No");
            if (scheda.isVisible() || lista.rowCount() != 10000 || !lista.updatesPending(bilancio.parte()))
                qFatal("the nameless work stayed, or the budget's typed work went");
        },
        [&] {
            impegniDigitati();
            scheda.Mostra(tolvproject::TFrmScheda::Modalita::Completa);
            QCoreApplication::processEvents();
            mustSucceed(scheda.MnuNuovoprogettoClick(), "a new work");
        });
    report(QStringLiteral("card's No over a nameless new work, budget typed, 10,000"), senzaNome, 300);
    // The reading again alone, with the budget's typed work kept.
    const BenchResult rilettura = timeIt(5, [&] {
        mustSucceed(lista.refreshKeepingChanges() && lista.updatesPending(bilancio.parte()),
                    "the list read again");
    });
    report(QStringLiteral("the shared list read again keeping changes, 10,000 works"), rilettura, 300);
    // The budget's typed work goes with its window before the next steps.
    mustSucceed(tolv.sessione().chiudiFinestre(), "the windows' closing");

    // A press of the clerk's on the workspace, through the application as the system's are.
    const auto premi = [&ws] {
        QMouseEvent pressa(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ws.LblHeaderProgetti, &pressa);
    };
    // A press with the year as it is: the session looks whether its file was replaced.
    const int presse = 1000;
    const BenchResult pressa = timeIt(5, [&] {
        for (int i = 0; i < presse; ++i)
            premi();
    });
    report(QStringLiteral("1,000 presses looked at by the session"), pressa, 50);

    // The main program's restore, as it swaps the folders, under this program; three works edited in the
    // list and not saved are named.
    const QString aperto = tolv.annoAperto().year();
    const QString cartella = dir.filePath(QStringLiteral("data/") + aperto);
    int giro = 0;
    const BenchResult sostituito = timeIt(
        5,
        [&] {
            premi();
            if (prompts.detti != giro || tolv.annoAperto().connection()->fileReplaced())
                qFatal("the replaced year was not told and opened again");
        },
        [&] {
            ++giro;
            data::Query& lista = tolv.FrmModuloDati->QrProgetti;
            ws.ProgettiChangeAllSettore();
            for (int r : {1, 5000, 9999})
                mustSucceed(lista.moveTo(r) && lista.edit() &&
                                lista.setValue(u"Denominazione", QStringLiteral("Modificata")) &&
                                lista.post(),
                            "an edit of the list");
            QString errore;
            const QString via = cartella + QStringLiteral("_via%1").arg(giro);
            if (!QDir().rename(cartella, via) || !platform::copyFolder(via, cartella, &errore))
                qFatal("cannot restore the year: %s", qPrintable(errore));
        });
    report(QStringLiteral("a replaced year told and opened again, 10,000 works"), sostituito, 300);
    return 0;
}
