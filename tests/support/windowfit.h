#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// Every window of the suite fits a 1280 x 1024 screen with every control on it reachable.

// What of `window`, as it is shown now, lies beyond the right or bottom edge of `screen`: its frame, or
// a visible control. Empty when it all fits.
QStringList windowFitProblems(const QWidget* window, const QRect& screen);

// What keeps `widget`, as it is shown now, from showing whole: each visible sibling stacked over it that
// overlaps its rectangle, and its parent when the rectangle does not lie within it. Empty when it shows
// whole.
QStringList coveredBy(const QWidget* widget);

// The windows of a program: its top-level dialogs and main windows, by object name (the class name when
// it has none), and the one of a name.
QStringList topLevelFormNames();
QWidget* topLevelForm(const QString& name);

// Shows a window as the programs show it (a main window over the whole screen, a dialog at its size),
// then hides it again: what of it lies beyond `screen`, and whether its layouts would not let it shrink
// to a 1024 x 768 screen.
QStringList shownFormProblems(QWidget* window, const QRect& screen);

// The screen the test program shows its windows on.
QRect testScreen();

// Fails the running test naming what lies beyond the screen: of `window` as it is shown now (`where`
// says when), of the top-level form `name` shown as the program shows it.
void verifyWindowFits(QWidget* window, const QString& where = {});
void verifyFormFits(const QString& name);

// The rows of a test that checks each of `names` with verifyFormFits, in a column "nome".
void addFormRows(const QStringList& names);

// Makes the offscreen platform of the test program show one screen of `size`; call before the
// application object exists.
void useOffscreenScreen(const QSize& size);

// The main of a test program whose windows are shown on a 1280 x 1024 screen.
#define TOLV_TEST_MAIN_1280(TestObject)                                                                      \
    int main(int argc, char* argv[]) {                                                                       \
        useOffscreenScreen(QSize(1280, 1024));                                                               \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
