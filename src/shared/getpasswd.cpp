#include "shared/getpasswd.h"

#include "shared/passwordedit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

namespace {
const QColor kPaleYellow(255, 255, 238);

QFont pixelFont(int pixels, bool bold) {
    QFont f;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QFrame* panel(QWidget* parent) {
    auto* p = new QFrame(parent);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    return p;
}
} // namespace

TfrmGetPass::TfrmGetPass(const QIcon& confermaIcon, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmGetPass"));
    setWindowTitle(QStringLiteral("Immissione password"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(357, 193);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPaleYellow);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* header = new QLabel(QStringLiteral("Immissione password"), this);
    header->setFont(pixelFont(13, true));
    header->setStyleSheet(QStringLiteral("color: maroon;"));
    header->setAlignment(Qt::AlignCenter);
    header->setFrameShape(QFrame::Panel);
    header->setFrameShadow(QFrame::Raised);
    header->setFixedHeight(25);

    QFrame* middle = panel(this);
    auto* label = new QLabel(QStringLiteral("Password  :"), middle);
    label->setFont(pixelFont(11, false));
    label->setStyleSheet(QStringLiteral("color: navy;"));
    fldPass = new QLineEdit(middle);
    fldPass->setObjectName(QStringLiteral("fldPass"));
    fldPass->setFixedWidth(265);
    fldPass->setFont(pixelFont(13, false));
    setHashEcho(fldPass);
    auto* row = new QHBoxLayout(middle);
    row->addWidget(label);
    row->addWidget(fldPass);
    row->addStretch();

    QFrame* bottom = panel(this);
    BtnConferma = new QToolButton(bottom);
    BtnConferma->setObjectName(QStringLiteral("BtnConferma"));
    BtnConferma->setText(QStringLiteral("   &Conferma     "));
    BtnConferma->setIcon(confermaIcon);
    BtnConferma->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnConferma->setAutoRaise(true);
    BtnConferma->setFocusPolicy(Qt::NoFocus);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->addStretch();
    buttons->addWidget(BtnConferma);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(middle, 1);
    layout->addWidget(bottom);

    connect(fldPass, &QLineEdit::returnPressed, this, [this] { done(OK); });
    connect(BtnConferma, &QToolButton::clicked, this, [this] { done(OK); });
    setFocusProxy(fldPass);
}

void TfrmGetPass::keyPressEvent(QKeyEvent* event) {
    // Escape is no way out of the login: only the system's close command cancels it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace shared
