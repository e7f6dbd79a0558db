#pragma once

#include "tolvschede/schede/cartellaschede.h"
#include "tolvschede/schede/finestraschede.h"

#include <QString>

class QProgressBar;
class QToolButton;
class QUrl;

namespace platform {
class HtmlView;
}

namespace tolvschede {

class TolvSchedeApp;

// A form's page as "stampa questa pagina" prints it: without the link, which the page's print style hides.
QString paginaStampata(const QString& pagina);

// The standard forms of the programme as HTML pages (see schedehtml.h): each button fills its form from
// the summaries as the last rebuild left them, with the notes of the forms, writes it to
// Schede/tmpScheda<n>.html and shows that file; the rows of a long form come in parts after the first
// screen, with their progress in the tool bar. The link "stampa questa pagina" prints the page shown.
// The data module's queries are not touched; showing form 2B deletes nothing.
class TFrmPrnSchede : public FinestraSchede {
    Q_OBJECT
public:
    explicit TFrmPrnSchede(TolvSchedeApp& app);

    // The editor's "   Mostra   Schede      ": the window, not modal, on form 1.
    void Mostra();
    // The tool bar's buttons: the form written and shown, the title set ("scheda 1 ", ...). A failure is
    // shown and leaves the page and the title as they were.
    bool MostraScheda(Scheda scheda);
    // "stampa questa pagina": the page shown on the printer the user picks, without the link, as a job
    // named after the form's heading (titoloStampa). False when nothing was printed (a failure is shown).
    bool Stampa();
    // The first line of the heading of the form shown.
    QString titoloStampa() const;

    platform::HtmlView* WBSchede;
    QToolButton* TlbScheda1;
    QToolButton* TlbScheda2;
    QToolButton* TlbScheda2B;
    QToolButton* TlbScheda3;
    QToolButton* TlbScheda4;
    QToolButton* TlbCloseSchede;

private:
    void linkCliccato(const QUrl& indirizzo);
    // No page to show or print.
    void lascia() override;

    TolvSchedeApp& m_app;
    QString m_pagina; // the page shown, as written
};

} // namespace tolvschede
