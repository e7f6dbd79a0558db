#pragma once

#include <QFont>
#include <QStringList>

namespace tolvproject::statistiche {

// A bar's mark laid out for the width of its bar's column: its words on as many lines as they need, in
// the chart's type or, where a word is wider than the column, in a smaller one, down to two thirds of
// it; a word wider still is broken inside, after a "/", "-", "_" or "." where it has one, else where it
// must. A number is never broken, nor parted from its "%". Only a number too wide for the column in the
// smallest type makes the mark wider than `larghezza`.
struct EtichettaBarra {
    QFont font;
    QStringList righe;
};
EtichettaBarra impaginaEtichetta(const QString& testo, const QFont& font, qreal larghezza);

} // namespace tolvproject::statistiche
