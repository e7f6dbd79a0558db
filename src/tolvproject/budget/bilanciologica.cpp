#include "tolvproject/budget/bilanciologica.h"

#include "data/query.h"
#include "shared/formato.h"

namespace tolvproject {

namespace {
const QString kImpegni[3] = {QStringLiteral("Impegno_Spesa_Anno1"), QStringLiteral("Impegno_Spesa_Anno2"),
                             QStringLiteral("Impegno_Spesa_Anno3")};
} // namespace

bool ImpegniProgetto::qualcunoSopraZero() const {
    for (const platform::Money& m : anni)
        if (m > platform::Money())
            return true;
    return false;
}

ImpegniProgetto impegniDi(const data::RecordView& p) {
    ImpegniProgetto i;
    for (int a = 0; a < 3; ++a)
        i.anni[a] = p.asMoney(kImpegni[a]);
    i.costo = p.asMoney(u"CostoProgetto");
    return i;
}

bool impegniDifferenti(const data::RecordView& progetto) {
    return impegniDi(progetto).differenti();
}

QString testoTotale(platform::Money totale) {
    return shared::formatN(totale, 8, 0);
}

Distribuzione distribuzione(const QVariant& tolvAnno, platform::Money costo, int annoAperto) {
    Distribuzione d{};
    if (tolvAnno.isNull())
        return d;
    const int anno = tolvAnno.toInt() - annoAperto;
    if (anno < 0 || anno > 2)
        return d;
    d.impegni[anno] = costo;
    d.listaAnnuale = anno == 0 ? QStringLiteral("si") : QStringLiteral("no");
    return d;
}

bool distribuisciRisorse(data::Query& progetti, int annoAperto) {
    if (!progetti.isOpen())
        return true;
    // Each work loses its commitments and takes its cost once, by its year.
    for (int r = 0; r < progetti.rowCount(); ++r) {
        if (!progetti.moveTo(r))
            return false;
        const Distribuzione d =
            distribuzione(progetti.value(u"Tolv_Anno"), progetti.asMoney(u"CostoProgetto"), annoAperto);
        for (int a = 0; a < 3; ++a)
            if (!progetti.setValue(kImpegni[a], d.impegni[a].toVariant()))
                return false;
        if (d.listaAnnuale && !progetti.setValue(u"RealizazioneAnnoincorso", *d.listaAnnuale))
            return false;
    }
    if (!progetti.isEmpty())
        progetti.first();
    return true;
}

} // namespace tolvproject
