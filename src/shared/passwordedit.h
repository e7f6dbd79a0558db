#pragma once

class QDialog;
class QFont;
class QFrame;
class QIcon;
class QLabel;
class QLineEdit;
class QString;
class QToolButton;
class QWidget;

namespace shared {

// A password edit of the suite: every character shows as "#".
void setHashEcho(QLineEdit* edit);

// The look of the suite's password boxes (the login and the change of password): a pale yellow box of
// three raised panels, a maroon title line over the edits and the tool buttons.

// A font of the boxes, sized in pixels.
QFont pixelFont(int pixels, bool bold);
// Paints the box pale yellow.
void paintPasswordBox(QDialog* box);
// The maroon title line.
QLabel* passwordHeader(const QString& text, QWidget* box);
// A raised panel of the box.
QFrame* passwordPanel(QWidget* box);
// A navy caption beside an edit.
QLabel* passwordCaption(const QString& text, QWidget* parent);
// A tool button, text beside its picture; a click leaves the focus where it is, as the tool bar did.
QToolButton* passwordButton(const QString& name, const QString& text, const QIcon& icon, QWidget* parent);
// Stacks the title line, the edits' panel (taking the height) and the buttons' panel, edge to edge.
void layoutPasswordBox(QDialog* box, QLabel* header, QFrame* edits, QFrame* buttons);

} // namespace shared
