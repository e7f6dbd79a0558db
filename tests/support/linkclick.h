#pragma once

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <optional>

// A user's click at `point` of a view of links (the page view, the list of a server's files): the view
// names the link there, and the click reports that one, or nothing where there is none. The caller checks
// QTest::currentTestFailed() after it.
template <class View> void verificaClicLink(View& view, const QPoint& point, const QString& address) {
    QSignalSpy clicked(&view, &View::linkClicked);
    QCOMPARE(view.linkAt(point).toString(), address);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
    QCOMPARE(clicked.size(), address.isEmpty() ? 0 : 1);
    if (!address.isEmpty())
        QCOMPARE(clicked.first().first().toUrl().toString(), address);
}

// Where a user clicks `text` of a page view: the middle of its first occurrence, scrolled into view, in
// viewport coordinates; nothing when the page does not hold it.
template <class View> std::optional<QPoint> puntoDelTesto(View& view, const QString& text) {
    const QTextCursor found = view.document()->find(text);
    if (found.isNull())
        return std::nullopt;
    QTextCursor middle(view.document());
    middle.setPosition(found.selectionStart() + int(text.size()) / 2);
    view.setTextCursor(middle);
    view.ensureCursorVisible();
    return view.cursorRect(middle).center();
}
