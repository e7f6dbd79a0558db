#include "shared/passwordedit.h"

#include <QLineEdit>

namespace shared {

void setHashEcho(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    // The style sheet is the one place Qt lets a widget choose its password character.
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
}

} // namespace shared
