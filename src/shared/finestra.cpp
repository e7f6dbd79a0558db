#include "shared/finestra.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace shared {

void mostraATuttoSchermo(QWidget* window) {
    if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
}

} // namespace shared
