#pragma once

#include <QPlainTextEdit>

namespace shared {

// A name typed over several visible lines but kept as one line (the name of a work): Enter and line
// feed are not taken, and each line break of a pasted text becomes one blank.
class MemoRiga : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace shared
