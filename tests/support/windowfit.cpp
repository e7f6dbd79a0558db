/*
 * Measures how shown widgets sit against a screen rectangle and reports each overflow as a line of
 * text naming the window and the control, for tests to fail on. windowFitProblems measures a
 * window as it stands; shownFormProblems first shows a top-level dialog or main window as the
 * programs do, then also checks its least size against 1024 x 768. The verify functions turn a
 * non-empty list into a failure on the primary screen. useOffscreenScreen writes a screen
 * description and points the offscreen platform at it, so it must run before the application
 * object exists.
 */
#include "support/windowfit.h"

#include "shared/finestra.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

// topLevelForm matches on this name, so of two unnamed forms of one class the first in
// topLevelWidgets is the one found.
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
    // The frame is checked on all four sides, the controls below only on the right and bottom.
    if (frame.right() > screen.right() || frame.bottom() > screen.bottom() || frame.left() < screen.left() ||
        frame.top() < screen.top())
        problems.append(QStringLiteral("%1: frame %2,%3 %4x%5")
                            .arg(describe(window))
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height()));
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        // isVisibleTo lets a control count while the window itself is still hidden, as long as
        // nothing between them is hidden.
        if (child->isWindow() || !child->isVisibleTo(window))
            continue;
        // Global coordinates, the same space as the screen rectangle.
        QRect global(child->mapToGlobal(QPoint(0, 0)), child->size());
        // What a scroll area holds is reached by scrolling: only the part in its viewport counts.
        for (const QWidget* up = child->parentWidget(); up && up != window; up = up->parentWidget())
            if (auto* area = qobject_cast<const QAbstractScrollArea*>(up->parentWidget());
                area && area->viewport() == up)
                global &= QRect(up->mapToGlobal(QPoint(0, 0)), up->size());
        // A control scrolled wholly out of a viewport leaves an empty rectangle whose right and
        // bottom are -1, so it is never reported.
        if (global.right() > screen.right() || global.bottom() > screen.bottom())
            problems.append(QStringLiteral("%1 > %2: ends at %3,%4")
                                .arg(describe(window), describe(child))
                                .arg(global.right())
                                .arg(global.bottom()));
    }
    return problems;
}

QStringList coveredBy(const QWidget* widget) {
    QStringList covering;
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return covering;
    // Both rectangles are in the parent's coordinates.
    if (!parent->rect().contains(widget->geometry()))
        covering.append(describe(parent));
    // Siblings paint in the order of the parent's children: those after the widget paint over it.
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(widget)) + 1; i < siblings.size(); ++i)
        if (auto* other = qobject_cast<const QWidget*>(siblings.at(i));
            other && !other->isWindow() && other->isVisible() &&
            other->geometry().intersects(widget->geometry()))
            covering.append(describe(other));
    return covering;
}

namespace {

bool isForm(const QWidget* w) {
    return qobject_cast<const QDialog*>(w) || qobject_cast<const QMainWindow*>(w);
}

} // namespace

QStringList topLevelFormNames() {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isForm(w))
            names.append(describe(w));
    return names;
}

QWidget* topLevelForm(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isForm(w) && describe(w) == name)
            return w;
    return nullptr;
}

QStringList shownFormProblems(QWidget* window, const QRect& screen) {
    if (qobject_cast<QMainWindow*>(window))
        shared::mostraATuttoSchermo(window);
    else
        window->show();
    QApplication::processEvents();
    QStringList problems = windowFitProblems(window, screen);
    // On a 1024 x 768 screen the layouts shrink it to fit, scrolling where they must.
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (least.width() > 1024 || least.height() > 768)
        problems.append(QStringLiteral("%1: at least %2x%3")
                            .arg(describe(window))
                            .arg(least.width())
                            .arg(least.height()));
    // Hidden again, so the next form is checked without this one on screen.
    window->hide();
    return problems;
}

QRect testScreen() {
    // After useOffscreenScreen(QSize(1280, 1024)) this is 0,0 1280x1024.
    return QGuiApplication::primaryScreen()->geometry();
}

void verifyWindowFits(QWidget* window, const QString& where) {
    QApplication::processEvents();
    QStringList problems = windowFitProblems(window, testScreen());
    // The context leads the message, and only when there is something to report.
    if (!where.isEmpty() && !problems.isEmpty())
        problems.prepend(where);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

void verifyFormFits(const QString& name) {
    QWidget* window = topLevelForm(name);
    QVERIFY2(window, qPrintable(name));
    const QStringList problems = shownFormProblems(window, testScreen());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

void addFormRows(const QStringList& names) {
    QTest::addColumn<QString>("nome");
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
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
    // The file is named by the size, so test programs with the same screen write the same file.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
}
