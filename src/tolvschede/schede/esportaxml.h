#pragma once

#include "platform/money.h"
#include "shared/esito.h"
#include "tolvschede/schede/cartellaschede.h"

#include <QByteArray>
#include <QString>

namespace data {
class Connection;
}
namespace platform {
class Paths;
class Progress;
} // namespace platform

// The programme of the body in the XML file of the regional observatory of public works,
// pt_<codice fiscale>_<anno>.xml: the body, the notes of forms 1, 2, 3 and 2B, the resources table of
// RiepilogoScheda1 (without the goods and services that form 1 adds) and one "intervento" per row of
// RiepilogoProgetti, in the order of the rebuild and numbered in it, with its annual-list details when it
// belongs to the open year and the body's assets that fund it. The summaries are read as they stand: the
// caller rebuilds them first. Amounts are written by importoXml whatever the locale: nothing of the
// program's number formats is changed.
//
// Choices where the old program was unsound:
// - stato_progettazione carries the design level as form 3 prints it ("SF", "PP", "PD", "PE", "SC");
// - a work whose official is not among the body's leaves id_rproc, nome_rproc, cognome_rproc and
//   cf_rproc empty.
namespace tolvschede {

struct XmlProgramma {
    QString nomeFile; // pt_<COD_FISC>_<anno>.xml
    QByteArray byte;  // the whole file
    int opere = 0;
};

// The file built. Fails (with the reason) when the year cannot be read or a work's private-capital mode
// is not a number. With `avanzamento`, the works written are counted there, and a cancel asked there
// stops the build (a failure).
shared::Risultato<XmlProgramma> costruisciXml(data::Connection& db, const QString& idEnte, int anno,
                                              const NoteSchede& note,
                                              platform::Progress* avanzamento = nullptr);

// costruisciXml written to Schede/, replacing the file there only once it is whole; gives the file.
shared::Risultato<QString> EsportaXML(data::Connection& db, const platform::Paths& paths,
                                      const QString& idEnte, int anno, const NoteSchede& note);

// The parts of an "intervento" that are more than a copy.

// An amount: above 0, at least 8 characters with two decimals after a comma and no grouping
// ("  100,50"); otherwise "0".
QString importoXml(platform::Money importo);
// tipo_apporto_capitale: without private capital "0"; with it the mode as a number ("01" gives "1"), or
// "01" when no mode is set. False when the mode is not a number.
bool tipoApportoCapitale(platform::Money capitalePrivato, const QString& modo, QString* testo);
// trim_inizio_lav / trim_fine_lav and anno_inizio_lav / anno_fine_lav of a stored "<year><quarter>":
// "20142" gives "2°" and "2014"; an empty one gives "°" and the open year.
QString trimestreXml(const QString& trim);
QString annoXml(const QString& trim, int anno);
// descrizione_interv: the name as Windows-1252 has it, cut to 199 characters.
QString descrizioneXml(const QString& denominazione);

} // namespace tolvschede
