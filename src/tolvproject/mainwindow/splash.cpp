/*
 * Builds the splash window: a frameless white 521 by 277 widget with the drawn picture on its left
 * and bold maroon serif labels for the name and a waiting note. The window is centred on the
 * primary screen.
 */
#include "tolvproject/mainwindow/splash.h"

#include "tolvproject/mainwindow/pictures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tolvproject {

namespace {
QLabel* text(QWidget* parent, const QString& caption, int pixels, bool italic) {
    auto* l = new QLabel(caption, parent);
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setItalic(italic);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: maroon;"));
    // adjustSize makes each label exactly as large as its text, and the placement of "OLV" below
    // depends on that.
    l->adjustSize();
    return l;
}
} // namespace

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(521, 277);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* picture = new QLabel(this);
    picture->setPixmap(immagineSplash());
    picture->setGeometry(0, 0, 150, 277);
    QLabel* t = text(this, QStringLiteral("T"), 160, false);
    t->move(170, 20);
    QLabel* olv = text(this, QStringLiteral("OLV"), 107, false);
    // "OLV" starts at the right edge of "T", with its bottom 12 pixels above the bottom of "T".
    olv->move(t->x() + t->width(), t->y() + t->height() - olv->height() - 12);
    lblAttendere = text(this, QStringLiteral("attendere  prego"), 15, true);
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    lblAttendere->move(330, 235);

    // With no primary screen the window keeps the position it was created at.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace tolvproject
