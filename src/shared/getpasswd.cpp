/*
 * Builds the login dialog as three stacked panels: a header, the password row and a centred
 * Conferma button. They sit on a pale yellow frameless window of fixed size. Enter in the password
 * box and a click on the button both end the dialog with OK. Escape is swallowed, and reject()
 * gives Annulla.
 */
#include "shared/getpasswd.h"

#include "shared/yellowbox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace shared {

TfrmGetPass::TfrmGetPass(const QIcon& confermaIcon, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetPass"));
    setWindowTitle(QStringLiteral("Immissione password"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(357, 193);
    paintPaleYellow(this);

    QLabel* header = passwordHeader(QStringLiteral("Immissione password"), this);

    QFrame* middle = raisedPanel(this);
    QLabel* label = passwordCaption(QStringLiteral("Password  :"), middle);
    fldPass = new QLineEdit(middle);
    fldPass->setObjectName(QStringLiteral("fldPass"));
    fldPass->setFixedWidth(265);
    fldPass->setFont(pixelFont(13, false));
    setHashEcho(fldPass);
    auto* row = new QHBoxLayout(middle);
    row->addWidget(label);
    row->addWidget(fldPass);
    row->addStretch();

    QFrame* bottom = raisedPanel(this);
    BtnConferma = passwordButton(QStringLiteral("BtnConferma"), QStringLiteral("   &Conferma     "),
                                 confermaIcon, bottom);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->addStretch();
    buttons->addWidget(BtnConferma);
    buttons->addStretch();

    stackPanels(this, header, middle, bottom);

    connect(fldPass, &QLineEdit::returnPressed, this, [this] { done(OK); });
    connect(BtnConferma, &QToolButton::clicked, this, [this] { done(OK); });
    // When the dialog takes the focus, the cursor goes into the password box.
    setFocusProxy(fldPass);
}

void TfrmGetPass::keyPressEvent(QKeyEvent* event) {
    // Escape is no way out of the login: only the system's close command cancels it.
    if (event->key() == Qt::Key_Escape) {
        // The key is accepted and not passed on, so QDialog's own handling never sees Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace shared
