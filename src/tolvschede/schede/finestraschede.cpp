/*
 * Builds the frame shared by the viewers and offers the calls subclasses use to fill it. The
 * column holds the title row and the tool bar. setVista puts the view between them, pulsante adds
 * buttons before the bar's last item, and allaFineDellaBarra appends after it. caricamento drives
 * the progress bar, mostra brings the window up over the whole screen, and legaAllAnno ties lascia
 * to the session of the open year.
 */
#include "tolvschede/schede/finestraschede.h"

#include "shared/finestra.h"
#include "shared/sessioneanno.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tolvschede {

namespace {
const QColor kCielo(166, 202, 240);
}

FinestraSchede::FinestraSchede(const QString& nome, QWidget* parent) : QDialog(parent) {
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Tolv schede"));
    // With no frame, the title row stands in for a title bar and TlbSystemClose for its close
    // button.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(false);
    QPalette cielo = palette();
    cielo.setColor(QPalette::Window, kCielo);
    setPalette(cielo);
    // Without auto fill, the sky colour set in the palette would not be painted behind the
    // widgets.
    setAutoFillBackground(true);

    auto* colonna = new QVBoxLayout(this);
    auto* testa = new QHBoxLayout;
    LblHeader =
        shared::etichetta(this, QStringLiteral("LblHeader"), Qt::white, QStringLiteral("Century Gothic"), 24);
    testa->addWidget(LblHeader, 1);
    TlbSystemClose = new QToolButton(this);
    TlbSystemClose->setObjectName(QStringLiteral("TlbSystemClose"));
    TlbSystemClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    TlbSystemClose->setToolTip(QStringLiteral("Chiudi"));
    TlbSystemClose->setAutoRaise(true);
    testa->addWidget(TlbSystemClose);
    colonna->addLayout(testa);
    m_barra = new QHBoxLayout;
    // The leading stretch pushes the buttons and the progress bar to the right end.
    m_barra->addStretch();
    colonna->addLayout(m_barra);
    // Closing only hides, so the dialog and its view stay alive for mostra to show again.
    connect(TlbSystemClose, &QToolButton::clicked, this, &QDialog::hide);
    PrbCaricamento = new QProgressBar(this);
    PrbCaricamento->setObjectName(QStringLiteral("PrbCaricamento"));
    PrbCaricamento->setMinimumWidth(240);
    // A per-mille range: caricamento maps its counts onto 0..1000.
    PrbCaricamento->setRange(0, 1000);
    PrbCaricamento->hide();
    allaFineDellaBarra(PrbCaricamento);
}

void FinestraSchede::caricamento(qint64 mostrate, qint64 tutte, const QString& formato) {
    PrbCaricamento->setFormat(formato);
    // Multiplies in qint64 before the cast, so large counts do not overflow: 3 of 8 gives 3000 / 8
    // = 375. When tutte is 0, the bar reads full.
    PrbCaricamento->setValue(tutte > 0 ? int(mostrate * 1000 / tutte) : 1000);
    PrbCaricamento->show();
}

void FinestraSchede::setVista(QWidget* vista) {
    // Index 1 is between the title row (0) and the tool bar, and stretch 1 gives the view the room
    // left.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, vista, 1);
}

QToolButton* FinestraSchede::pulsante(const QString& nome, const QString& testo) {
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(testo);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // count() - 1 is the slot before the bar's last item, which is the progress bar unless
    // allaFineDellaBarra added something after it. Buttons therefore keep their call order, to the
    // left of that item.
    m_barra->insertWidget(m_barra->count() - 1, b);
    return b;
}

void FinestraSchede::allaFineDellaBarra(QWidget* controllo) {
    m_barra->addWidget(controllo);
}

void FinestraSchede::mostra() {
    shared::mostraATuttoSchermo(this);
    raise();
    activateWindow();
}

void FinestraSchede::legaAllAnno(shared::SessioneAnno& sessione) {
    // Both a close and an abandon of the year run lascia, and chiudi returns true after it.
    sessione.registra(this, {.chiudi =
                                 [this] {
                                     lascia();
                                     return true;
                                 },
                             .abbandona = [this] { lascia(); }});
}

void FinestraSchede::lascia() {
    // Clears the title, so nothing of the old year shows when the window comes back.
    LblHeader->clear();
    PrbCaricamento->hide();
    hide();
}

} // namespace tolvschede
