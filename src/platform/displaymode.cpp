/*
 * Changes the screen mode by running "xrandr -s WxH", and reports the primary screen's size in
 * device pixels.
 */
#include "platform/displaymode.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

namespace platform {

bool setDisplayMode(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    // Without an X display, xrandr is not tried.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    const QString xrandr = QStandardPaths::findExecutable(QStringLiteral("xrandr"));
    if (xrandr.isEmpty())
        return false;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(xrandr, {QStringLiteral("-s"), QStringLiteral("%1x%2").arg(width).arg(height)});
    // Waits up to 10 seconds; after that the process is killed, reaped for up to 1 second more,
    // and the call fails.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QSize primaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Logical size times the pixel ratio: 1280 x 720 at 1.5 gives 1920 x 1080.
    return screen->geometry().size() * screen->devicePixelRatio();
}

} // namespace platform
