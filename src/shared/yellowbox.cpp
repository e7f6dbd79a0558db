/*
 * Builds the pieces of the small yellow dialogs. A caller paints the box, makes a header label, a
 * middle panel and a button panel, then hands all three to stackPanels, which installs the box's
 * layout. The password helpers add fixed pixel fonts, colours and focus rules to the general
 * helpers: passwordButton is toolButton with no focus, and passwordHeader and passwordCaption are
 * built on pixelFont.
 */
#include "shared/yellowbox.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

QFont pixelFont(int pixels, bool bold) {
    QFont f;
    // Pixel size rather than point size keeps the text the same height whatever the screen's
    // resolution setting.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void paintPaleYellow(QDialog* box) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 238));
    box->setPalette(pal);
    box->setAutoFillBackground(true);
}

QFrame* raisedPanel(QWidget* box) {
    auto* p = new QFrame(box);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    return p;
}

void stackPanels(QDialog* box, QLabel* header, QFrame* middle, QFrame* buttons) {
    auto* layout = new QVBoxLayout(box);
    // Zero margins and spacing put the three panels edge to edge; the stretch of 1 on the middle
    // panel gives it all the extra height.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(middle, 1);
    layout->addWidget(buttons);
}

QToolButton* toolButton(const QString& name, const QString& text, const QIcon& icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(icon);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

void setHashEcho(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet is the one place Qt lets a widget choose its password character.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
}

QLabel* passwordHeader(const QString& text, QWidget* box) {
    auto* header = new QLabel(text, box);
    header->setFont(pixelFont(13, true));
    header->setStyleSheet(QStringLiteral("color: maroon;"));
    header->setAlignment(Qt::AlignCenter);
    header->setFrameShape(QFrame::Panel);
    header->setFrameShadow(QFrame::Raised);
    // The fixed height keeps the title line at 25 pixels when the box is resized.
    header->setFixedHeight(25);
    return header;
}

QLabel* passwordCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(pixelFont(11, false));
    label->setStyleSheet(QStringLiteral("color: navy;"));
    return label;
}

QToolButton* passwordButton(const QString& name, const QString& text, const QIcon& icon, QWidget* parent) {
    QToolButton* b = toolButton(name, text, icon, parent);
    // With no focus policy, a click on the button leaves the caret in the password edit being
    // typed into.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace shared
