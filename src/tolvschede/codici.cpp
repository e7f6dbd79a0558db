/*
 * Holds the forms program's code tables as fixed lists of code and text. A linear search looks
 * codes up and gives an empty string for a code that is not listed. The two quarter texts reorder
 * a stored year-and-quarter value around a fixed middle text.
 */
#include "tolvschede/codici.h"

namespace tolvschede {

namespace {

const QList<shared::CodeText> kLivelli = {
    {1, "Studio fattibilità"}, {2, "Preliminare"},     {3, "Definitiva"},
    {4, "Esecutiva"},          {5, "Stima dei costi"},
};
const QList<shared::CodeText> kLivelliOsservatorio = {{1, "SF"}, {2, "PP"}, {3, "PD"}, {4, "PE"}, {5, "SC"}};

const QList<shared::CodeText> kFinalita = {
    {1, "Miglioramento e incremento di servizio"},
    {2, "Conservazione del patrimonio"},
    {3, "Adeguamento normativo"},
    {4, "Completamento d'opera"},
    {5, "Valorizzazione beni vincolati"},
    {6, "Qualità urbana"},
    {7, "Qualità ambientale"},
};
const QList<shared::CodeText> kFinalitaOsservatorio = {{1, "MIS"}, {2, "CPA"}, {3, "ADN"}, {4, "COP"},
                                                       {5, "VAB"}, {6, "URB"}, {7, "AMB"}};

const QList<shared::CodeText> kTipologie = {{1, "06"}, {2, "05"}, {3, "03"}, {4, "04"}, {5, "01"}, {6, "02"}};

// The first entry with a matching code wins. The texts are UTF-8 literals with accented letters,
// as in "fattibilità", so they are decoded as UTF-8.
QString cerca(const QList<shared::CodeText>& table, int code) {
    for (const shared::CodeText& c : table)
        if (c.code == code)
            return QString::fromUtf8(c.text);
    return {};
}

QString trimestre(const QString& trim, const char* mezzo) {
    if (trim.isEmpty())
        return {};
    // For "20142", mid(4, 1) gives "2" and left(4) gives "2014", so the result is "2", then the
    // middle text, then "2014".
    return trim.mid(4, 1) + QString::fromUtf8(mezzo) + trim.left(4);
}

} // namespace

QString livelloText(int code) {
    return cerca(kLivelli, code);
}

const QList<shared::CodeText>& livelli() {
    return kLivelli;
}

// Only 1 to 4 are renumbered. 5 and any unknown value pass through unchanged, which keeps 5 on
// "Stima dei costi" in both numberings.
int livelloDaProgramma(int livelloProgramma) {
    switch (livelloProgramma) {
    case 1:
        return 2; // Preliminare
    case 2:
        return 3; // Definitiva
    case 3:
        return 4; // Esecutiva
    case 4:
        return 1; // Studio fattibilità
    default:
        return livelloProgramma;
    }
}

QString livelloOsservatorio(int code) {
    return cerca(kLivelliOsservatorio, code);
}

QString finalitaText(int code) {
    return cerca(kFinalita, code);
}

const QList<shared::CodeText>& finalita() {
    return kFinalita;
}

QString finalitaOsservatorio(int code) {
    return cerca(kFinalitaOsservatorio, code);
}

QString tipologiaOsservatorio(int tipoProgetto) {
    return cerca(kTipologie, tipoProgetto);
}

// The start and end texts differ only in the spaces around "trimestre".
QString testoTrimInizio(const QString& trim) {
    return trimestre(trim, "°  trimestre   ");
}

QString testoTrimFine(const QString& trim) {
    return trimestre(trim, "° trimestre ");
}

} // namespace tolvschede
