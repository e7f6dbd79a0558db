#include "support/windowfit.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace {

QString describe(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    return name;
}

} // namespace

QStringList windowFitProblems(const QWidget* window, const QRect& screen) {
    QStringList problems;
    const QRect frame = window->frameGeometry();
    if (frame.right() > screen.right() || frame.bottom() > screen.bottom() || frame.left() < screen.left() ||
        frame.top() < screen.top())
        problems.append(QStringLiteral("%1: frame %2,%3 %4x%5")
                            .arg(describe(window))
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height()));
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isWindow() || !child->isVisibleTo(window))
            continue;
        const QRect global(child->mapToGlobal(QPoint(0, 0)), child->size());
        if (global.right() > screen.right() || global.bottom() > screen.bottom())
            problems.append(QStringLiteral("%1 > %2: ends at %3,%4")
                                .arg(describe(window), describe(child))
                                .arg(global.right())
                                .arg(global.bottom()));
    }
    return problems;
}

void useOffscreenScreen(const QSize& size) {
    const QString file =
        QDir::temp().filePath(QStringLiteral("tolv-screen-%1x%2.json").arg(size.width()).arg(size.height()));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(file));
    f.write(QStringLiteral("{\"screens\":[{\"name\":\"schermo\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                           "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}")
                .arg(size.width())
                .arg(size.height())
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
}
