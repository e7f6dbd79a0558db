#pragma once

#include "shared/codetables.h"

#include <QList>
#include <QString>

// The codes of the forms program: how it reads the integers of an observatory row, and the codes the
// observatory's forms and XML file print for them.
namespace tolvschede {

// Design level (LivelloProgetto) as this program numbers it: 1 "Studio fattibilità", 2 "Preliminare",
// 3 "Definitiva", 4 "Esecutiva", 5 "Stima dei costi". The main program numbers the same levels otherwise.
QString livelloText(int code);
const QList<shared::CodeText>& livelli();
// A level of the main program in this program's numbering (1->2, 2->3, 3->4, 4->1, 5->5); any other
// value is kept.
int livelloDaProgramma(int livelloProgramma);
// Observatory code of a level: "SF", "PP", "PD", "PE", "SC".
QString livelloOsservatorio(int code);

// Purpose (Finalita) 1..7: "Miglioramento e incremento di servizio" .. "Qualità ambientale".
QString finalitaText(int code);
const QList<shared::CodeText>& finalita();
// Observatory code of a purpose: "MIS", "CPA", "ADN", "COP", "VAB", "URB", "AMB".
QString finalitaOsservatorio(int code);

// Observatory type of work of TipoProgetto 1..6 ("06", "05", "03", "04", "01", "02"); empty for the others.
QString tipologiaOsservatorio(int tipoProgetto);

// Start and end of works, stored as the year followed by the quarter ("20142"), as the forms show them:
// "2°  trimestre   2014" and "2° trimestre 2014". Empty for an empty value.
QString testoTrimInizio(const QString& trim);
QString testoTrimFine(const QString& trim);

} // namespace tolvschede
