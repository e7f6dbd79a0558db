/*
 * Reopens the open year when the data layer reports that its file was replaced. It does this
 * through an application-wide event filter that acts on the next mouse or key press. The reopen
 * runs inline, before that press is delivered, and the press itself is always passed on unchanged.
 */
#include "shared/annosostituito.h"

#include "data/connection.h"
#include "shared/openyear.h"

#include <QApplication>
#include <QEvent>
#include <QThread>

namespace shared {

RiaperturaAnnoSostituito::RiaperturaAnnoSostituito(OpenYear& anno, std::function<void(const QString&)> riapri,
                                                   QObject* parent)
    : QObject(parent), m_anno(anno), m_riapri(std::move(riapri)) {
    // The filter sees every event of every object while this object lives, so the destructor must
    // remove it.
    qApp->installEventFilter(this);
}

RiaperturaAnnoSostituito::~RiaperturaAnnoSostituito() {
    qApp->removeEventFilter(this);
}

bool RiaperturaAnnoSostituito::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type tipo = event->type();
    // Only presses count; moves, paints and timers go straight through.
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Not under a dialog or a handler still running (its queries must stay as they are), and once.
    if (m_riaprendo || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QThread::currentThread()->loopLevel() > 1 || !m_anno.isOpen() || !m_anno.connection()->fileReplaced())
        return QObject::eventFilter(watched, event);
    // Guards against re-entry if `m_riapri` delivers another press to this filter while it runs.
    m_riaprendo = true;
    m_riapri(m_anno.year());
    m_riaprendo = false;
    return QObject::eventFilter(watched, event);
}

} // namespace shared
