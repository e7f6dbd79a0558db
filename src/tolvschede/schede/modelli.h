#pragma once

#include "tolvschede/schede/cartellaschede.h"

#include <QString>
#include <QStringList>

namespace tolvschede {

// The HTML template of a form, as the viewer carries it: its lines, each followed by CR LF.
QString modelloScheda(Scheda scheda);

// A text as HTML shows it: & < > and " escaped; line breaks kept.
QString testoHtml(const QString& testo);

// Fills a template: for each n the first "Campo[<n>]" of the template becomes valori[n], escaped (a
// later occurrence stays, and "Campo[1]" is not the start of "Campo[10]"); then the first
// "<!--TestoRepeat-->" becomes `righe`, the table rows, already HTML. The placeholders are those of the
// template: a value that happens to contain one is printed as it is.
QString riempiModello(const QString& modello, const QStringList& valori, const QString& righe = {});

} // namespace tolvschede
