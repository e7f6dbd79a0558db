#pragma once

#include <QHash>
#include <QString>

class QWidget;

namespace shared {

// The caption the user sees beside a box: the label whose buddy it is, or the row label of the form
// layout that holds it (also inside a row of several boxes), without mnemonic marks and repeated blanks.
// Empty when nothing names the box.
QString didascalia(const QWidget* box);

// The message for a typed text that the box's field cannot hold. It names the caption the user sees,
// never the field of the table; without a caption it names none.
QString messaggioValoreNonValido(const QString& testo, const QString& didascalia);

// The captions of a work's fields that its card (the main program's and the observatory editor) changes
// through check boxes and lists, or shows in boxes under a heading rather than beside a label, by field.
const QHash<QString, QString>& didascalieOpera();

} // namespace shared
