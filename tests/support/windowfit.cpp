#include "support/windowfit.h"

#include "shared/finestra.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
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

QStringList topLevelFormNames() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w))
            names.append(describe(w));
    return names;
}

QWidget* topLevelForm(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((qobject_cast<QDialog*>(w) || qobject_cast<QMainWindow*>(w)) && describe(w) == name)
            return w;
    return nullptr;
}

QStringList showAndCheckFit(QWidget* form, const QRect& screen) {
    if (qobject_cast<QMainWindow*>(form))
        shared::mostraATuttoSchermo(form);
    else
        form->show();
    QApplication::processEvents();
    QStringList problems = windowFitProblems(form, screen);
    // On a 1024 x 768 screen the layouts shrink it to fit, scrolling where they must.
    const QSize minimum = form->minimumSizeHint().expandedTo(form->minimumSize());
    if (minimum.width() > 1024 || minimum.height() > 768)
        problems.append(QStringLiteral("%1: at least %2x%3")
                            .arg(describe(form))
                            .arg(minimum.width())
                            .arg(minimum.height()));
    form->hide();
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
