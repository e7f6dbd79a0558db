#pragma once

#include "shared/sceltaanno.h"

#include <QListWidget>
#include <QPushButton>
#include <optional>

// Answers the login's choice of a year, when `d` is that choice: `anno` selected and "&Apri" clicked, or
// "&Esci" for an empty year. The dialog's result; nothing when `d` is another dialog.
inline std::optional<int> rispondiSceltaAnno(QDialog& d, const QString& anno) {
    auto* scelta = qobject_cast<shared::TFrmSceltaAnno*>(&d);
    if (!scelta)
        return std::nullopt;
    if (anno.isEmpty()) {
        scelta->BtnEsci->click();
    } else {
        scelta->LstAnni->setCurrentItem(scelta->LstAnni->findItems(anno, Qt::MatchExactly).value(0));
        scelta->BtnApri->click();
    }
    return scelta->result();
}
