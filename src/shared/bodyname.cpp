/*
 * Builds body display names and reads the body's Ente row for headings. The name join is " di ",
 * except for body code "410", which gets ": ". readBodyRow sorts the matching id first, so a
 * single query gives the match or else the first row.
 */
#include "shared/bodyname.h"

#include "data/connection.h"

namespace shared {

QString bodyDisplayName(const QString& denominazione, const QString& nome, const QString& idEnte) {
    // Exact comparison; only this code takes the colon.
    if (idEnte == QLatin1String("410"))
        return denominazione + QStringLiteral(": ") + nome;
    return bodyDisplayNameDi(denominazione, nome);
}

QString bodyDisplayNameDi(const QString& denominazione, const QString& nome) {
    return denominazione + QStringLiteral(" di ") + nome;
}

} // namespace shared

namespace shared {

Risultato<BodyRow> readBodyRow(data::Connection& connection, const QString& idEnte) {
    QVariantList values;
    QString error;
    // A match sorts as 1 and comes first under DESC; rowid breaks ties. With no match, the lowest
    // rowid is returned.
    if (!connection.firstRow(QStringLiteral("SELECT ID_Ente, Denominazione, Nome_Ente, PassWord FROM Ente "
                                            "ORDER BY upper(ID_Ente) = upper(:id) DESC, rowid LIMIT 1"),
                             {{QStringLiteral("id"), idEnte}}, &values, &error))
        return Esito::fallito(error);
    // An empty table is not an error and gives an empty row.
    if (values.isEmpty())
        return BodyRow{};
    return BodyRow{values.value(0).toString(), values.value(1).toString(), values.value(2).toString(),
                   values.value(3).toString()};
}

} // namespace shared
