/*
 * Helpers for the suite's windows. adattaAlloSchermo sets a window's geometry to the screen's
 * available area, less the frame where the native handle reports one, and mostraATuttoSchermo does
 * that before maximising. The other functions build shared pieces: a label with its own font and
 * colour, a tree's width in pixels, a right-aligned button row and the program's heading.
 */
#include "shared/finestra.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

namespace shared {

void adattaAlloSchermo(QWidget* window) {
    if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        // The frame too must stay on the screen: where the platform knows it before the window is shown,
        // the client area is made that much smaller.
        window->winId();
        const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
        window->setGeometry(screen->availableGeometry().marginsRemoved(frame));
    }
}

void mostraATuttoSchermo(QWidget* window) {
    adattaAlloSchermo(window);
    window->showMaximized();
}

QLabel* etichetta(QWidget* parent, const QString& name, const QColor& colour, const QString& family,
                  int pixels) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f(family);
    f.setPixelSize(pixels);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

int larghezzaAlbero(const QTreeWidget& albero) {
    int testo = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&albero)); *it; ++it) {
        // Top-level items count as level 1, since they are indented too: a child of a top-level
        // item takes 2 * indentation.
        int livello = 1;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++livello;
        // An icon adds its width plus a 4-pixel gap.
        const int icona = (*it)->icon(0).isNull() ? 0 : albero.iconSize().width() + 4;
        testo = qMax(testo, livello * albero.indentation() + icona +
                                albero.fontMetrics().horizontalAdvance((*it)->text(0)));
    }
    return testo + 2 * albero.frameWidth() + albero.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
}

QHBoxLayout* rigaPulsanti(std::initializer_list<QPushButton*> pulsanti) {
    auto* riga = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right.
    riga->addStretch();
    for (QPushButton* b : pulsanti) {
        b->setAutoDefault(false);
        riga->addWidget(b);
    }
    return riga;
}

QLabel* titoloProgramma(QWidget* parent) {
    auto* titolo = new QLabel(QStringLiteral("Programma triennale delle opere pubbliche"), parent);
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    font.setPixelSize(29);
    titolo->setFont(font);
    titolo->setAlignment(Qt::AlignCenter);
    titolo->setStyleSheet(QStringLiteral("color: maroon;"));
    return titolo;
}

} // namespace shared
