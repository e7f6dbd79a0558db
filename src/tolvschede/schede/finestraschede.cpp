#include "tolvschede/schede/finestraschede.h"

#include "shared/finestra.h"

#include <QHBoxLayout>
#include <QLabel>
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
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(false);
    QPalette cielo = palette();
    cielo.setColor(QPalette::Window, kCielo);
    setPalette(cielo);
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
    m_barra->addStretch();
    colonna->addLayout(m_barra);
    connect(TlbSystemClose, &QToolButton::clicked, this, &QDialog::hide);
}

void FinestraSchede::setVista(QWidget* vista) {
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, vista, 1);
}

QToolButton* FinestraSchede::pulsante(const QString& nome, const QString& testo) {
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(testo);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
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

} // namespace tolvschede
