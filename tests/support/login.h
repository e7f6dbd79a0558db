#pragma once

#include "shared/getpasswd.h"

#include <QDialog>
#include <QLineEdit>
#include <optional>

// Answers a program's login, when `d` is it: `password` in the box and OK. The dialog's result; nothing
// when `d` is another dialog.
inline std::optional<int> rispondiLogin(QDialog& d, const QString& password) {
    auto* login = qobject_cast<shared::TfrmGetPass*>(&d);
    if (!login)
        return std::nullopt;
    login->fldPass->setText(password);
    return int(shared::TfrmGetPass::OK);
}
