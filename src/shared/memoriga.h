#pragma once

#include <QPlainTextEdit>

namespace shared {

// A name typed over several visible lines but kept as one line (the name of a work): Enter and line
// feed are not taken, and a pasted text loses its line breaks.
class MemoRiga : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace shared
