/*
 * Builds the pieces of the suite's password dialogs. Each helper creates one widget parented to
 * the box or panel it is given, so Qt's parent ownership frees them with the dialog.
 * layoutPasswordBox then stacks the header and the two panels in a vertical layout with no margins
 * and no spacing, which the dialog takes over.
 */
#include "shared/passwordedit.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

void setHashEcho(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet is the one place Qt lets a widget choose its password character.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
}

QFont pixelFont(int pixels, bool bold) {
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void paintPasswordBox(QDialog* box) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 238));
    box->setPalette(pal);
    box->setAutoFillBackground(true);
}

QLabel* passwordHeader(const QString& text, QWidget* box) {
    auto* header = new QLabel(text, box);
    header->setFont(pixelFont(13, true));
    // Colours come from style sheets while sizes come from fonts, so the captions and header can
    // share pixelFont.
    header->setStyleSheet(QStringLiteral("color: maroon;"));
    header->setAlignment(Qt::AlignCenter);
    header->setFrameShape(QFrame::Panel);
    header->setFrameShadow(QFrame::Raised);
    header->setFixedHeight(25);
    return header;
}

QFrame* passwordPanel(QWidget* box) {
    auto* p = new QFrame(box);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    return p;
}

QLabel* passwordCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(pixelFont(11, false));
    label->setStyleSheet(QStringLiteral("color: navy;"));
    return label;
}

QToolButton* passwordButton(const QString& name, const QString& text, const QIcon& icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setIcon(icon);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void layoutPasswordBox(QDialog* box, QLabel* header, QFrame* edits, QFrame* buttons) {
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    // Stretch 1 gives any spare height to the edits' panel; the header keeps its fixed 25 pixels.
    layout->addWidget(edits, 1);
    layout->addWidget(buttons);
}

} // namespace shared
