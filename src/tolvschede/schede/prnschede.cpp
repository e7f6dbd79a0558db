/*
 * A non-modal window shows one form at a time as the HTML page written by ProduciScheda, and
 * prints it on request. MostraScheda needs an open year and stores the pending summary edits. It
 * then builds the form from the database, with notes read afresh from their files, reads the
 * written file back and keeps its decoded text in m_pagina, which both the view and Stampa use. A
 * click on the page's print link reaches Stampa through linkCliccato. lascia empties m_pagina, so
 * nothing is printed afterwards.
 */
#include "tolvschede/schede/prnschede.h"

#include "platform/cp1252.h"
#include "platform/documentprint.h"
#include "platform/htmlview.h"
#include "platform/longtask.h"
#include "platform/printer.h"
#include "platform/printerchooser.h"
#include "platform/prompts.h"
#include "shared/openyear.h"
#include "shared/sessioneanno.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/app/tolvschedeapp.h"
#include "tolvschede/schede/schedehtml.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

namespace tolvschede {

QString paginaStampata(const QString& pagina) {
    // The lazy ".*?", with dot matching line breaks, removes each block from its opening tag up to
    // the first "</div>" after it, across lines.
    static const QRegularExpression link(QStringLiteral("<div id=\"noprint\".*?</div>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    return QString(pagina).remove(link);
}

TFrmPrnSchede::TFrmPrnSchede(TolvSchedeApp& app)
    : FinestraSchede(QStringLiteral("FrmPrnSchede")), m_app(app) {
    WBSchede = new platform::HtmlView(this);
    WBSchede->setObjectName(QStringLiteral("WBSchede"));
    setVista(WBSchede);
    TlbScheda1 = pulsante(QStringLiteral("TlbScheda1"), QStringLiteral("    scheda 1 "));
    TlbScheda2 = pulsante(QStringLiteral("TlbScheda2"), QStringLiteral("   Scheda 2   "));
    TlbScheda2B = pulsante(QStringLiteral("TlbScheda2B"), QStringLiteral("   Scheda 2 B"));
    TlbScheda3 = pulsante(QStringLiteral("TlbScheda3"), QStringLiteral("   scheda 3"));
    TlbScheda4 = pulsante(QStringLiteral("TlbScheda4"), QStringLiteral("scheda 4"));
    TlbCloseSchede = pulsante(QStringLiteral("TlbCloseSchede"), QStringLiteral("   Chiudi  schede   "));

    const std::pair<QToolButton*, Scheda> pulsanti[] = {{TlbScheda1, Scheda::S1},
                                                        {TlbScheda2, Scheda::S2},
                                                        {TlbScheda2B, Scheda::S2b},
                                                        {TlbScheda3, Scheda::S3},
                                                        {TlbScheda4, Scheda::S4}};
    for (const auto& [b, s] : pulsanti)
        connect(b, &QToolButton::clicked, this, [this, s = s] { MostraScheda(s); });
    connect(TlbCloseSchede, &QToolButton::clicked, this, &QDialog::hide);
    connect(WBSchede, &platform::HtmlView::linkClicked, this, &TFrmPrnSchede::linkCliccato);

    connect(WBSchede, &platform::HtmlView::loadProgress, this, [this](int mostrate, int tutte) {
        // %p% is the progress bar's percentage placeholder.
        caricamento(mostrate, tutte, QStringLiteral("caricamento della scheda %p%"));
    });
    connect(WBSchede, &platform::HtmlView::loadFinished, PrbCaricamento, &QWidget::hide);
    legaAllAnno(app.sessione());
}

void TFrmPrnSchede::lascia() {
    m_pagina.clear();
    WBSchede->clearPage();
    FinestraSchede::lascia();
}

void TFrmPrnSchede::Mostra() {
    mostra();
    MostraScheda(Scheda::S1);
}

bool TFrmPrnSchede::MostraScheda(Scheda scheda) {
    shared::OpenYear& anno = m_app.annoAperto();
    if (!anno.isOpen()) {
        m_app.prompts().error(QStringLiteral("Nessun archivio aperto"));
        return false;
    }
    // The forms read the stored summary: what was typed on it and not saved goes there first, as the
    // XML export does.
    if (!m_app.DataModule1->ApplyScheda1())
        return false;
    // The notes are read from their files on each show, so a note saved since the last one
    // appears.
    const ContestoSchede contesto{m_app.IdEnte(), m_app.DataModule1->AnnoArchivio.toInt(),
                                  CaricaNote(m_app.paths())};
    const auto file = ProduciScheda(*anno.connection(), m_app.paths(), scheda, contesto);
    // When the build failed, the file name is empty and, by the short-circuit below, is never
    // opened.
    QFile scritto(file.ok() ? file.valore() : QString());
    if (!file.ok() || !scritto.open(QIODevice::ReadOnly)) {
        m_app.prompts().error(file.ok() ? QStringLiteral("Impossibile leggere il file %1").arg(file.valore())
                                        : file.errore());
        return false;
    }
    // What the file holds is what is shown.
    m_pagina = platform::decodeCp1252(scritto.readAll());
    WBSchede->showHtml(QUrl::fromLocalFile(file.valore()), m_pagina);
    // Form 2B is titled "2 B"; the others take their number, as in "scheda 3 ".
    const QString titolo = scheda == Scheda::S2b ? QStringLiteral("2 B") : numeroScheda(scheda);
    LblHeader->setText(QStringLiteral("scheda %1 ").arg(titolo));
    return true;
}

void TFrmPrnSchede::linkCliccato(const QUrl& indirizzo) {
    // Only a javascript link whose path mentions print does anything; every other link is ignored.
    if (indirizzo.scheme() == QStringLiteral("javascript") &&
        indirizzo.path().contains(QStringLiteral("print")))
        Stampa();
}

QString TFrmPrnSchede::titoloStampa() const {
    // The heading's first line: the form and its programme ("SCHEDA 2: PROGRAMMA TRIENNALE ... 2025/2027").
    return WBSchede->document()->firstBlock().text().section(QChar::LineSeparator, 0, 0).trimmed();
}

bool TFrmPrnSchede::Stampa() {
    // An empty page asks for no printer, and a printer chooser that returns false stops here too.
    if (m_pagina.isEmpty() || !platform::choosePrinter(m_app.printers(), m_app.prompts()))
        return false;
    platform::Printer& stampante = m_app.printer();
    // The orientation is set on the application's printer object itself, through the reference.
    stampante.setOrientation(QPageLayout::Landscape);
    platform::LongTask lavoro(this);
    QString errore;
    if (!platform::printHtml(paginaStampata(m_pagina), stampante, titoloStampa(), lavoro, &errore)) {
        if (!errore.isEmpty())
            m_app.prompts().error(errore);
        return false;
    }
    return true;
}

} // namespace tolvschede
