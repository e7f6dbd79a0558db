#include "shared/memoriga.h"

#include "shared/valoredigitato.h"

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
    // "riga\nSeconda" pasted is "riga Seconda": each line break one blank.
    insertPlainText(TestoInRiga::inRiga(source->text()));
}

} // namespace shared
