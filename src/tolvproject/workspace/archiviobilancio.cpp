/*
 * Builds the workspace window's budget menus and handles their clicks. creaMenuBilancio adds a
 * "Quadro investimenti" menu before the prints menu and adds the asset-list, annual-list and
 * budget-reference submenus to the prints menu. Each print entry builds a short-lived report
 * object over stampe() and calls one method on it. For the budget lists, a bool picks the annual
 * list (true) over the whole programme (false). The financial articulation entry checks the open
 * year, reloading and the body's work count before it shows the budget window.
 */
#include "tolvproject/workspace/archivio.h"

#include "data/connection.h"
#include "platform/prompts.h"
#include "shared/openyear.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/budget/bilancio.h"
#include "tolvproject/reports/listabeniannuale.h"
#include "tolvproject/reports/listebilancio.h"
#include "tolvproject/reports/stampe.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

// The workspace's entries of the budget articulation, of the assets list, of the annual list and of the
// budget-reference lists.

namespace tolvproject {

// menuStampe must already be in the menu bar, because the new menu is placed by its action. The
// Mnu... members are assigned here, so this must run before any code reads them.
void TFrmArchivio::creaMenuBilancio(QMenu* menuStampe) {
    // "Quadro investimenti " sits between "&Funzioni" and "&Stampe".
    auto* quadro = new QMenu(QStringLiteral("Quadro investimenti "), menuBar());
    menuBar()->insertMenu(menuStampe->menuAction(), quadro);
    MnuArticolazioneFinanziaria = quadro->addAction(QStringLiteral("Articolazione finanziaria"));
    connect(MnuArticolazioneFinanziaria, &QAction::triggered, this,
            &TFrmArchivio::MnuArticolazioneFinanziariaClick);

    QMenu* beni = menuStampe->addMenu(QStringLiteral("Lista beni da alienare"));
    MnuListabeniAlienareCompleta = beni->addAction(QStringLiteral("Stampa completa"));
    MnuListabeniAlienareBreve = beni->addAction(QStringLiteral("Stampa breve"));
    QMenu* annuale = menuStampe->addMenu(QStringLiteral("Lista annuale"));
    MnuProgettiRealizzareAnnoIncorsoCompleta = annuale->addAction(QStringLiteral("Stampa completa"));
    MnuProgettiRealizzareAnnoIncorsoBreve = annuale->addAction(QStringLiteral("Stampa breve"));
    // Each click builds a fresh ListaBeniAnnuale over stampe(), so no report object outlives its
    // click.
    connect(MnuListabeniAlienareCompleta, &QAction::triggered, this,
            [this] { ListaBeniAnnuale(stampe()).MnuListaBeniAlienareCompletaClick(); });
    connect(MnuListabeniAlienareBreve, &QAction::triggered, this,
            [this] { ListaBeniAnnuale(stampe()).MnuListabeniAlienareBreveClick(); });
    connect(MnuProgettiRealizzareAnnoIncorsoCompleta, &QAction::triggered, this,
            [this] { ListaBeniAnnuale(stampe()).MnuProgettiRealizzareAnnoIncorsoCompletaClick(); });
    connect(MnuProgettiRealizzareAnnoIncorsoBreve, &QAction::triggered, this,
            [this] { ListaBeniAnnuale(stampe()).MnuProgettiRealizzareAnnoIncorsoBreveClick(); });

    QMenu* bilancio = menuStampe->addMenu(QStringLiteral("Lista riferimento bilancio"));
    QMenu* compilato = bilancio->addMenu(QStringLiteral("Bilancio compilato"));
    QMenu* vuoto = bilancio->addMenu(QStringLiteral("Bilancio vuoto"));
    // The "Bilancio compilato" entries lead to ListaBilancioCompilato and the "Bilancio vuoto"
    // ones to ListaBilancioVuoto. In the handlers below, true means the annual list and false
    // means the whole programme.
    MnuBilancioInteroprogramma = compilato->addAction(QStringLiteral("Intero programma"));
    MnuBilancioListaannuale = compilato->addAction(QStringLiteral("Lista annuale"));
    MnuInteroprogramma = vuoto->addAction(QStringLiteral("Intero programma"));
    mnuListannuale = vuoto->addAction(QStringLiteral("Lista annuale"));
    connect(MnuBilancioInteroprogramma, &QAction::triggered, this,
            &TFrmArchivio::MnuBilancioInteroprogrammaClick);
    connect(MnuBilancioListaannuale, &QAction::triggered, this, &TFrmArchivio::MnuBilancioListaannualeClick);
    connect(MnuInteroprogramma, &QAction::triggered, this, &TFrmArchivio::MnuInteroprogrammaClick);
    connect(mnuListannuale, &QAction::triggered, this, &TFrmArchivio::mnuListannualeClick);
}

// --- budget ---------------------------------------------------------------------------------------------

void TFrmArchivio::MnuBilancioInteroprogrammaClick() {
    ListeBilancio(stampe()).ListaBilancioCompilato(false);
}

void TFrmArchivio::MnuBilancioListaannualeClick() {
    ListeBilancio(stampe()).ListaBilancioCompilato(true);
}

void TFrmArchivio::MnuInteroprogrammaClick() {
    ListeBilancio(stampe()).ListaBilancioVuoto(false);
}

void TFrmArchivio::mnuListannualeClick() {
    ListeBilancio(stampe()).ListaBilancioVuoto(true);
}

void TFrmArchivio::MnuArticolazioneFinanziariaClick() {
    // Without an open year, or when puoRicaricare() refuses, the click ends here and this method
    // shows no message.
    if (!m_app.annoAperto().isOpen() || !puoRicaricare())
        return;
    // The window loads the whole list itself when it shows: here only whether there is any work.
    QString error;
    // Only the body's works are counted. On a query failure, error is filled and the count is
    // ignored.
    const QVariant opere = m_app.annoAperto().connection()->scalar(
        QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE Id_Ente = :e"),
        {{QStringLiteral("e"), m_app.IdEnte()}}, &error);
    if (!error.isEmpty()) {
        m_app.prompts().error(error);
        return;
    }
    // A body with no works, whose count converts to 0, gets "Archivio vuoto" instead of the
    // window.
    if (opere.toInt() == 0) {
        m_app.prompts().showMessage(QStringLiteral("Archivio vuoto"));
        return;
    }
    // Reached only when the body has at least one work and the query succeeded.
    m_app.FrmBilancio->Mostra();
}

} // namespace tolvproject
