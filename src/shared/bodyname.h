#pragma once

#include "shared/esito.h"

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

namespace data {
class Connection;
}

namespace shared {

// The fields of the body's Ente row that headings and captions print.
struct BodyRow {
    QString idEnte;
    QString denominazione;
    QString nome;
    QString password; // as stored (upper-cased)
};

// Reads the body's Ente row, located by Id_Ente without regard to case; without one, the table's first row
// serves (an empty table gives an empty row).
Risultato<BodyRow> readBodyRow(data::Connection& connection, const QString& idEnte);

} // namespace shared
