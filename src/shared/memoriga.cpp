#include "shared/memoriga.h"

#include <QKeyEvent>
#include <QMimeData>

namespace shared {

void MemoRiga::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
        (e->key() == Qt::Key_J && e->modifiers().testFlag(Qt::ControlModifier)))
        return;
    QPlainTextEdit::keyPressEvent(e);
}

void MemoRiga::insertFromMimeData(const QMimeData* source) {
    QString testo = source->text();
    testo.remove(u'\r');
    testo.remove(u'\n');
    insertPlainText(testo);
}

} // namespace shared
