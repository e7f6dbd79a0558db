#pragma once

#include <QString>

namespace shared {

// The body display name: the kind of body, " di " and its name ("Comune di Esempio"). For the body code
// "410" the programme's own texts put ": " in place of " di " (the main window's body label, the covers,
// headings, footers, index and lists of the printed programme, the project forms, the full list of works
// and the printed report texts).
QString bodyDisplayName(const QString& denominazione, const QString& nome, const QString& idEnte);

// Always with " di ": window captions, the statistics covers and the certificate of publication.
QString bodyDisplayNameDi(const QString& denominazione, const QString& nome);

} // namespace shared
