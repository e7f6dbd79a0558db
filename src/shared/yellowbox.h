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

// The look of the suite's small yellow boxes (the message form, the login, the change of password):
// pale yellow, a title line over raised panels, tool buttons with their text beside the picture.

// A font of the boxes, sized in pixels.
QFont pixelFont(int pixels, bool bold);
// Paints the box pale yellow.
void paintPaleYellow(QDialog* box);
// A raised panel of the box.
QFrame* raisedPanel(QWidget* box);
// Stacks the title line, the middle panel (taking the height) and the buttons' panel, edge to edge.
void stackPanels(QDialog* box, QLabel* header, QFrame* middle, QFrame* buttons);
// A flat tool button, text beside its picture.
QToolButton* toolButton(const QString& name, const QString& text, const QIcon& icon, QWidget* parent);

// The password boxes.

// A password edit of the suite: every character shows as "#".
void setHashEcho(QLineEdit* edit);
// The maroon title line.
QLabel* passwordHeader(const QString& text, QWidget* box);
// A navy caption beside an edit.
QLabel* passwordCaption(const QString& text, QWidget* parent);
// A tool button whose click leaves the focus where it is, as the tool bar did.
QToolButton* passwordButton(const QString& name, const QString& text, const QIcon& icon, QWidget* parent);

} // namespace shared
