#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace data {
class Connection;
}

namespace installer {

// The demo body's own records of one year: the Ente row (with its password), the officials, the mayor
// and councillors, and the zones. names receive what the works refer to.
struct BodyNames {
    QStringList zones;     // Zone.Denominazione
    QStringList officials; // Titolo + " " + Nome + " " + Cognome, as Progetti.Responsabile holds it
};
[[nodiscard]] bool writeDemoBody(data::Connection& db, int year, BodyNames* names, QString* error);

// The demo body's name (Tolv.ini's Nome and the Ente row's Nome_Ente).
QString demoBodyName();

// A personal tax code (codice fiscale) with its published check character.
QString taxCode(const QString& surname, const QString& name, const QDate& birth, bool female,
                const QString& placeCode);
// The check character of the first fifteen characters of a tax code.
QChar taxCodeCheck(const QString& first15);
// A VAT number (partita IVA): ten digits and their check digit.
QString vatNumber(const QString& tenDigits);

} // namespace installer
