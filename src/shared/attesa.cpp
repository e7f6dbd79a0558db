/*
 * Builds the waiting notice as a callback. Passing true shows a frameless, always-on-top label
 * naming the year and sets the wait cursor; passing false hides the label and restores the cursor.
 * The label is made on the first true call and shared by every copy of the callback through the
 * shared pointer. The QPointer empties if the label is deleted, so a later call makes a new one.
 */
#include "shared/attesa.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>

namespace shared {

QString testoAttesaArchivio(const QString& anno) {
    return QStringLiteral("Attendere: l'archivio dell'anno %1 è in uso da un altro programma...").arg(anno);
}

std::function<void(bool)> avvisoAttesaArchivio(std::function<QString()> anno) {
    auto finestra = std::make_shared<QPointer<QLabel>>();
    return [finestra, anno = std::move(anno)](bool inAttesa) {
        // A QCoreApplication-only process has no widgets, so the callback does nothing.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return; // no windows to show it in
        if (inAttesa) {
            if (!*finestra) {
                auto* l = new QLabel;
                l->setObjectName(QStringLiteral("AvvisoAttesa"));
                l->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
                l->setAttribute(Qt::WA_ShowWithoutActivating);
                l->setMargin(16);
                l->setFrameStyle(QFrame::Box);
                *finestra = l;
            }
            QLabel* l = *finestra;
            // A null year callback names an empty year.
            l->setText(testoAttesaArchivio(anno ? anno() : QString()));
            l->adjustSize();
            l->show();
            // Override cursors stack: each true call pushes one, and each false call with a label
            // pops one.
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            // Painted now: the statement that waits holds the window's thread. Input waits for its turn.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Forces the paint now instead of waiting for an event loop turn that the waiting
            // statement holds up.
            l->repaint();
        } else if (*finestra) {
            (*finestra)->hide();
            QGuiApplication::restoreOverrideCursor();
        }
    };
}

} // namespace shared
