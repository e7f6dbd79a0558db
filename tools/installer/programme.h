#pragma once

#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace data {
class Connection;
}

namespace installer {

// The nine funding sources in the order of the project card.
enum Source {
    Proprio,
    Provincia,
    Regione,
    Stato,
    CEE,
    MutuoContributo,
    MutuoSenzaContributo,
    ProjectFinancing,
    Alieni,
    SourceCount
};

struct Asset {
    QString denominazione;
    QString titolo; // "piena proprietà" or "diritto di superficie"
    QString rilevanza;
    qint64 valore = 0; // thousands of euro
    int anno = 0;
    QString rifCatastale;
    QString sezione, foglio, particella, sub;
};

// One work as a user would enter it; the writer derives what the programs derive (priorities, cost,
// flags, commitments, the annual list, the value funded by the assets).
struct Work {
    int idSubSettore = 0; // a category leaf of the sector tree; its sector and category code follow
    QString denominazione;
    int tipo = 1;
    int livello = 1;
    std::array<qint64, SourceCount> spesa{}; // thousands of euro; Alieni is ignored: the assets give it
    int tolvAnno = 0;
    QString zona;
    QString responsabile;
    bool conforme = true;
    QString statoAttuazione;
    QString rifBilancio;
    QString modCapitalePrivato;
    QList<Asset> assets;
    int geoX = 0, geoY = 0; // its label on the map of its zone; 0 for none
};

// Writes the works of a body into an open year database, in one transaction, the list order being
// the general priority. Fails without writing anything when a work does not fit the sector tree or
// the rules of the year.
[[nodiscard]] bool writeProgramme(data::Connection& db, const QString& bodyCode, int year,
                                  const QList<Work>& works, QString* error);

// A report text as the editor would save it: an RTF file with the title centred in bold and the
// paragraphs justified below it. False when the file cannot be written.
[[nodiscard]] bool writeReportText(const QString& path, const QString& title, const QStringList& paragraphs);

} // namespace installer
