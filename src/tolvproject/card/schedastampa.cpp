/*
 * Prints the sheets of the body's works after asking the clerk, narrowed by the workspace's print
 * scope to the current work's sector or subsector, and runs the printing through StampaSchede
 * under a long-task indicator owned by the card.
 */
#include "data/query.h"
#include "platform/longtask.h"
#include "platform/prompts.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/card/scheda.h"
#include "tolvproject/reports/schedecheck.h"
#include "tolvproject/reports/stampe.h"
#include "tolvproject/workspace/archivio.h"

namespace tolvproject {

// False when the clerk declines, the list is empty, or StampaSchede reports failure.
bool TFrmScheda::Schede1Click() {
    if (!m_app.prompts().question(QStringLiteral("Attenzione !"),
                                  QStringLiteral("Vuoi stampare le schede selezionate ? ")))
        return false;
    const data::Query& lista = progetti();
    if (!lista.isOpen() || lista.isEmpty()) {
        m_app.prompts().showMessage(kNessunaScheda);
        return false;
    }
    SelezioneSchede selezione;
    // Scope 2 takes the current row's sector, 3 its subsector; any other value leaves the
    // selection unset.
    switch (m_app.FrmArchivio->AmbitoStampa) {
    case 2:
        selezione.idSettore = lista.asInt(u"Id_Settore");
        break;
    case 3:
        selezione.idSubSettore = lista.asInt(u"Id_SubSettore");
        break;
    default: // the body's works
        break;
    }
    // The card numbers its own sheets: the workspace's page counter stays as it is.
    platform::LongTask lavoro(this);
    return StampaSchede(m_app.FrmArchivio->stampe(), selezione, lavoro);
}

} // namespace tolvproject
