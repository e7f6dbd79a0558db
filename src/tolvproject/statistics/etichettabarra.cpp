#include "tolvproject/statistics/etichettabarra.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>

namespace tolvproject::statistiche {

namespace {

// The smallest type a mark takes, as a share of the chart's; and the steps it shrinks by.
constexpr qreal kRiduzioneMassima = 2.0 / 3.0;
constexpr qreal kPasso = 0.05;

// The pieces a mark breaks between: its words, a "%" kept with the number before it.
QStringList pezzi(const QString& testo) {
    QStringList out;
    for (const QString& parola : testo.split(u' ', Qt::SkipEmptyParts)) {
        if (parola == u'%' && !out.isEmpty())
            out.last() += QStringLiteral(" %");
        else
            out.append(parola);
    }
    return out;
}

bool numero(const QString& pezzo) {
    static const QRegularExpression cifre(QStringLiteral("^[0-9.,]+( %)?$"));
    return cifre.match(pezzo).hasMatch();
}

QFont ridotto(const QFont& font, qreal fattore) {
    QFont f = font;
    if (font.pointSizeF() > 0)
        f.setPointSizeF(font.pointSizeF() * fattore);
    else
        f.setPixelSize(std::max(1, qRound(font.pixelSize() * fattore)));
    return f;
}

// A word wider than `larghezza` in lines that each fit: each line as long as it can be, ending after
// the last "/", "-", "_" or "." it holds when it holds one.
QStringList spezza(QString parola, const QFontMetricsF& metriche, qreal larghezza) {
    QStringList righe;
    while (parola.size() > 1 && metriche.horizontalAdvance(parola) > larghezza) {
        qsizetype entra = 1;
        while (entra + 1 < parola.size() && metriche.horizontalAdvance(parola.left(entra + 1)) <= larghezza)
            ++entra;
        for (qsizetype k = entra; k > 1; --k)
            if (QStringLiteral("/-_.").contains(parola.at(k - 1))) {
                entra = k;
                break;
            }
        righe.append(parola.left(entra));
        parola.remove(0, entra);
    }
    righe.append(parola);
    return righe;
}

} // namespace

EtichettaBarra impaginaEtichetta(const QString& testo, const QFont& font, qreal larghezza) {
    const QStringList parti = pezzi(testo);
    // The largest type, down to the smallest, in which every piece fits.
    EtichettaBarra out{font, {}};
    for (qreal fattore = 1;; fattore = std::max(fattore - kPasso, kRiduzioneMassima)) {
        out.font = ridotto(font, fattore);
        const QFontMetricsF metriche(out.font);
        if (fattore <= kRiduzioneMassima || std::all_of(parti.cbegin(), parti.cend(), [&](const QString& p) {
                return metriche.horizontalAdvance(p) <= larghezza;
            }))
            break;
    }
    const QFontMetricsF metriche(out.font);
    QString riga;
    for (const QString& parte : parti) {
        const QString piu = riga.isEmpty() ? parte : riga + u' ' + parte;
        if (metriche.horizontalAdvance(piu) <= larghezza) {
            riga = piu;
            continue;
        }
        if (!riga.isEmpty())
            out.righe.append(riga);
        QStringList pezziParola = numero(parte) ? QStringList{parte} : spezza(parte, metriche, larghezza);
        riga = pezziParola.takeLast();
        out.righe.append(pezziParola);
    }
    if (!riga.isEmpty() || out.righe.isEmpty())
        out.righe.append(riga);
    return out;
}

} // namespace tolvproject::statistiche
