#include "tolvproject/workspace/archivio.h"

#include "platform/longtask.h"
#include "platform/prompts.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/reports/programma.h"
#include "tolvproject/reports/stampe.h"

#include <QAction>
#include <QMenu>

// The workspace's entries of the printed programme: the whole programme, the selection, the last index
// and the certificate of publication.

namespace tolvproject {

void TFrmArchivio::creaMenuProgramma(QMenu* menuStampe) {
    // The two prints of the programme come first, the index and the certificate just before "Imposta
    // stampante".
    MnuTuttoilprogramma = new QAction(QStringLiteral("&Tutto il programma"), menuStampe);
    MnuSoltantolaselezione = new QAction(QStringLiteral("&Soltanto la selezione"), menuStampe);
    menuStampe->insertActions(MnuStampaCopertina, {MnuTuttoilprogramma, MnuSoltantolaselezione});
    Stampaultimoindice1 = new QAction(QStringLiteral("Stampa ultimo indice"), menuStampe);
    Stampacertificatodipubblicazione1 =
        new QAction(QStringLiteral("Stampa certificato di pubblicazione"), menuStampe);
    menuStampe->insertActions(MnuImpostaStampante, {Stampaultimoindice1, Stampacertificatodipubblicazione1});
    connect(MnuTuttoilprogramma, &QAction::triggered, this, &TFrmArchivio::MnuTuttoilprogrammaClick);
    connect(MnuSoltantolaselezione, &QAction::triggered, this, &TFrmArchivio::MnuSoltantolaselezioneClick);
    connect(Stampaultimoindice1, &QAction::triggered, this, &TFrmArchivio::Stampaultimoindice1Click);
    connect(Stampacertificatodipubblicazione1, &QAction::triggered, this,
            &TFrmArchivio::Stampacertificatodipubblicazione1Click);
}

void TFrmArchivio::MnuTuttoilprogrammaClick() {
    if (!m_app.prompts().question(QStringLiteral("Messaggio"),
                                  QStringLiteral("Vuoi stampare tutto il programma ?")))
        return;
    // The list shows every work of the body afterwards, as it always has; without works nothing is printed.
    if (!archivioNonVuoto())
        return;
    platform::LongTask lavoro(this);
    stampaTuttoIlProgramma(stampe(), lavoro);
}

void TFrmArchivio::MnuSoltantolaselezioneClick() {
    stampaSelezione(stampe(), nodoSelezionato());
}

void TFrmArchivio::Stampaultimoindice1Click() {
    stampaUltimoIndice(stampe());
}

void TFrmArchivio::Stampacertificatodipubblicazione1Click() {
    stampaCertificato(stampe());
}

} // namespace tolvproject
