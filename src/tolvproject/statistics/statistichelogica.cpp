/*
 * Turns the six statistics pages into data without any widget. A fixed table indexed by Pagina
 * supplies each page's query name, captions, chart file name and label field, and
 * Configurazione::di adds the texts that differ between the triennial and the annual window. The
 * nine funding sources are built once into a static list whose order drives the value choice:
 * index 0 is the whole cost and indices 1 to 9 map to fonti()[i - 1], the same in campoScelta,
 * nomeScelta and intestazioneScelta. puntiFonte and puntiPagina turn rows of an already opened
 * data::Query into DatiGrafico points, which testoEtichetta and sommeFonte then format for the
 * chart marks and the side panels.
 */
#include "tolvproject/statistics/statistichelogica.h"

#include "data/query.h"
#include "shared/formato.h"
#include "tolvproject/app/modulodati.h"

#include <array>
#include <cmath>

namespace tolvproject::statistiche {

namespace {

// One row of kPagine, holding the UTF-8 texts of a page. Each accessor below wraps one field
// through testo, so a new page needs a new row here and a new enumerator, with NumeroPagine kept
// in step.
struct DatiPagina {
    const char* query;
    const char* scheda;
    const char* grafico;
    const char* file;
    const char* etichetta;
    const char* perPagina; // "Statistiche per ..." after a change of page
    const char* primaVoce; // the page's own header for the first item of the value choice
};

// Indexed by the Pagina value, so the rows must follow the enum order Fonte, Settore, Tipo,
// Livello, Zona, Comparazione. The funding row has an empty label field because its points are the
// nine fixed sources. The comparison row labels its points with the COUNT(*) column.
const std::array<DatiPagina, NumeroPagine> kPagine{{
    {"QFonteFinanziamento", "Fonte di finanziamento", "Statistiche per fonte di finanziamento", "fonte", "",
     "fonte di finanziamento", "Statistiche per fonte di finanziamento"},
    {"QSettoreIntervento", "Settore di intervento", "Statistiche per settore di intervento", "settore",
     "vSettore", "settore di intervento", "Statistiche per settore di intervento"},
    {"QTipoProgetto", "Tipo di opera", "Statistiche per tipo di opera", "tipo", "vTipoProgetto",
     "tipo di opera", "Statistiche per tipologia di intervento"},
    {"QLivelloProgetto", "Livello di progettazione", "Statistiche per livello di progettazione", "livello",
     "vLivelloProgetto", "livello di progettazione", "Statistiche per livello di progettazione"},
    {"QZone", "Zona di intervento", "Statistiche per zona di intervento", "zona", "Zona",
     "zona di intervento", "Statistiche per zona di intervento"},
    {"QComparazione", "Dati Comparativi ", "Statistiche per dati comparativi", "comparazione", "COUNT(*)",
     "dati comparativi", "Statistiche dati comparativi"},
}};

// Casts the enum to an index into kPagine. std::array::operator[] does no bounds check, so only
// valid Pagina values may be passed in.
const DatiPagina& dati(Pagina pagina) {
    return kPagine[size_t(pagina)];
}

QString testo(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Base name of the whole-cost field; campoCosto wraps it in sumOf to get the summed column name
// the queries return.
const QString kCosto = QStringLiteral("CostoProgetto");

// A sum as the query gives it: an empty sum (no work) counts 0.
double somma(const data::Query& query, int riga, const QString& campo) {
    // A null value, such as a group with no works, becomes 0, and so does a NaN or infinite
    // conversion. Totals and percentages built from these sums therefore stay finite.
    const QVariant v = query.valueAt(riga, campo);
    const double d = v.isNull() ? 0.0 : v.toDouble();
    return std::isfinite(d) ? d : 0.0;
}

// Up to two decimals, without trailing zeros, with the decimal comma.
QString formatoPercento(double percento) {
    // Rounds to hundredths before trimming. For example, 12.499 prints as "12.50" and trims to
    // "12.5", while 33.0 prints as "33.00" and trims to "33". The dot then becomes a comma, giving
    // "12,5 %".
    QString t = QString::number(std::round(percento * 100) / 100, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    // Drops the dot that is left when both decimals were zero, so whole percentages show no
    // separator.
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',') + QStringLiteral(" %");
}

} // namespace

// Same order as the enum and as kPagine.
QList<Pagina> pagine() {
    return {Pagina::Fonte,   Pagina::Settore, Pagina::Tipo,
            Pagina::Livello, Pagina::Zona,    Pagina::Comparazione};
}

// --- configurations ------------------------------------------------------------------------------------

const Configurazione& Configurazione::di(Lista lista) {
    // Function-local statics are built once on the first call and live for the rest of the
    // program, so callers may keep the returned reference.
    static const Configurazione triennale{Lista::Triennale,
                                          QString(),
                                          QStringLiteral(" - Programma triennale"),
                                          QStringLiteral("Programma triennale"),
                                          QStringLiteral("Progremma triennale"),
                                          QStringLiteral("Programma   "),
                                          QStringLiteral("Statistiche lista annuale"),
                                          QStringLiteral("Chiudi"),
                                          QStringLiteral("&Statistiche"),
                                          QStringLiteral("Statistiche  programma triennale (Pdf)  "),
                                          QStringLiteral("Statistiche"),
                                          1};
    static const Configurazione annuale{Lista::Annuale,
                                        QStringLiteral("ai"),
                                        QStringLiteral(" - Lista annuale"),
                                        QStringLiteral("Lista annuale"),
                                        QStringLiteral("Lista annuale"),
                                        QStringLiteral("Programma  "),
                                        QStringLiteral("Statistiche triennali   "),
                                        QStringLiteral("Chiudi statistiche annuali"),
                                        QStringLiteral("&Seleziona Statistiche"),
                                        QStringLiteral("Statistiche lista annuale (pdf)"),
                                        QStringLiteral("Statistiche_Lista_Annuale"),
                                        0};
    // Any value other than Triennale gets the annual configuration.
    return lista == Lista::Triennale ? triennale : annuale;
}

QString Configurazione::didascalia(const QString& nomeEnte, const QString& anno) const {
    // Plain concatenation, so the triennial window reads "<nomeEnte> - Tolv anno <anno> -
    // Programma triennale", and the annual one ends in " - Lista annuale".
    return nomeEnte + QStringLiteral(" - Tolv anno ") + anno + suffissoDidascalia;
}

QString Configurazione::titoloPdf(const QString& idEnte, const QString& anno) const {
    // Joined without separators: with idEnte "12", the triennial nomePdf and anno "7", the title
    // is "c12Statistiche7".
    return QStringLiteral("c") + idEnte + nomePdf + anno;
}

// The annual list names one year. The triennial cover spans anno to anno + 2, so 10 gives
// "Triennio di riferimento 10 - 12".
QString Configurazione::ultimaRigaCopertina(int anno) const {
    if (lista == Lista::Annuale)
        return QStringLiteral("Lista annuale - anno %1").arg(anno);
    return QStringLiteral("Triennio di riferimento %1 - %2").arg(anno).arg(anno + 2);
}

// --- pages -----------------------------------------------------------------------------------------------

QString nomeQuery(Lista lista, Pagina pagina) {
    // The annual list appends "ai", so QZone becomes QZoneai. The triennial suffix is empty, so
    // the base name is used unchanged.
    return testo(dati(pagina).query) + Configurazione::di(lista).suffissoQuery;
}

QString titoloScheda(Pagina pagina) {
    return testo(dati(pagina).scheda);
}

QString titoloGrafico(Pagina pagina) {
    return testo(dati(pagina).grafico);
}

QString nomeFileGrafico(Pagina pagina) {
    return testo(dati(pagina).file);
}

// Empty for the funding page, whose points do not come from a label column.
QString campoEtichetta(Pagina pagina) {
    return testo(dati(pagina).etichetta);
}

// --- the funding sources and the value choice ----------------------------------------------------------

const QList<FonteFinanziamento>& fonti() {
    // Built once by an immediately invoked lambda. The order of the array is the order of the
    // chart points, of the value-choice items 1 to 9 and of the first page's panel lines.
    static const QList<FonteFinanziamento> lista = [] {
        struct F {
            const char* etichetta;
            const char* campo;
            QColor colore;
            const char* scelta;
            const char* pannello;
        };
        const F f[] = {
            {"Propria", "SpesaProprio", QColor(255, 0, 0), "Propria", "Propria"},
            {"Provincia", "SpesaProvincia", QColor(0, 128, 0), "Provincia", "Provincia"},
            {"Regione", "SpesaRegione", QColor(0, 0, 255), "Regione", "Regione"},
            {"Stato", "SpesaStato", QColor(0, 255, 255), "Stato", "Stato"},
            {"U.E.", "SpesaCEE", QColor(0, 255, 0), "U.E.", "CEE"},
            {"Mutuo con contr", "SpesaMutuoContributo", QColor(255, 0, 255), "Mutuo con contributo statale",
             "Mutuo con contributo statale"},
            {"Mutuo senza contr", "SpesaMutuoSenzaContributo", QColor(192, 192, 192),
             "Mutuo senza contributo statale", "Mutuo senza contributo statale"},
            {"Finanziamenti privati", "SpesaProjectFinancing", QColor(255, 255, 0), "Finanziamento privato",
             "Finanziamenti privati"},
            {"Alienazione di beni", "SpesaAlieni", QColor(128, 0, 0), "Alienazione di beni",
             "Alienazione di beni"},
        };
        // Each field name goes through sumOf, so campo matches the summed column of the query and
        // can be compared with a choice's field in puntiPagina.
        QList<FonteFinanziamento> out;
        for (const F& x : f)
            out.append(
                {testo(x.etichetta), sumOf(testo(x.campo)), x.colore, testo(x.scelta), testo(x.pannello)});
        return out;
    }();
    return lista;
}

QString campoCosto() {
    return sumOf(kCosto);
}

QStringList vociScelta() {
    // Item 0 is the whole cost and item i, from 1 on, is fonti()[i - 1]. This matches campoScelta
    // and nomeScelta, so a list index can be passed to them unchanged.
    QStringList voci{QStringLiteral("Tutti i finanziamenti")};
    for (const FonteFinanziamento& f : fonti())
        voci.append(f.voceScelta);
    return voci;
}

QString campoScelta(int indice) {
    // Indices 1 to 9 select a source's summed field. Zero, negative numbers and anything past the
    // last source fall back to the cost: 3 gives the Regione sum, while 10 gives the cost.
    if (indice >= 1 && indice <= fonti().size())
        return fonti()[indice - 1].campo;
    return campoCosto();
}

// --- headers ---------------------------------------------------------------------------------------------

QString intestazionePagina(Lista lista, Pagina pagina) {
    // For example, Settore gives the prefix followed by " - Statistiche per settore di
    // intervento".
    return Configurazione::di(lista).prefissoIntestazione + QStringLiteral(" - Statistiche per ") +
           testo(dati(pagina).perPagina);
}

QString intestazioneIniziale(Lista lista) {
    // Always uses the funding page's primaVoce.
    return Configurazione::di(lista).prefissoPrimaPagina + QStringLiteral(" - ") +
           testo(dati(Pagina::Fonte).primaVoce);
}

QString intestazioneScelta(Lista lista, Pagina pagina, int indice) {
    const QString prefisso = Configurazione::di(lista).prefissoIntestazione;
    const QString fonte = nomeScelta(indice);
    // nomeScelta is empty for the cost item and for out-of-range indices, so these get the page's
    // own header. A source index gets " - Statistiche - Fonte di finanziamento: <source>".
    if (fonte.isEmpty())
        return prefisso + QStringLiteral(" - ") + testo(dati(pagina).primaVoce);
    return prefisso + QStringLiteral(" - Statistiche - ") + fonte;
}

QString nomeScelta(int indice) {
    // Same range as campoScelta, so an empty name and the cost field always go together.
    if (indice < 1 || indice > fonti().size())
        return QString();
    return QStringLiteral("Fonte di finanziamento: ") + fonti()[indice - 1].voceScelta;
}

// --- points ----------------------------------------------------------------------------------------------

double DatiGrafico::totale() const {
    double t = 0;
    for (const Punto& p : punti)
        t += p.valore;
    return t;
}

double DatiGrafico::percento(int indice) const {
    const double t = totale();
    // A zero total (no points, or all values zero) and an out-of-range index both give 0 instead
    // of a division by zero. Values 30 and 10 give 75 for point 0.
    if (t == 0 || indice < 0 || indice >= punti.size())
        return 0;
    return punti[indice].valore * 100 / t;
}

QColor colorePunto(int indice) {
    // A palette without white, so that no bar vanishes on the chart's background.
    static const QList<QColor> tavolozza{QColor(255, 0, 0),     QColor(0, 128, 0),     QColor(255, 255, 0),
                                         QColor(0, 0, 255),     QColor(128, 128, 128), QColor(255, 0, 255),
                                         QColor(0, 128, 128),   QColor(0, 0, 128),     QColor(128, 0, 0),
                                         QColor(0, 255, 0),     QColor(128, 128, 0),   QColor(128, 0, 128),
                                         QColor(192, 192, 192), QColor(0, 255, 255),   QColor(255, 128, 0)};
    // Wraps around the fifteen colours, so point 15 gets the first colour again. The index must
    // not be negative, because % keeps the sign.
    return tavolozza[indice % tavolozza.size()];
}

DatiGrafico puntiFonte(const data::Query& fonte) {
    DatiGrafico d;
    // With a closed or empty query every source still gets a point valued 0. The chart therefore
    // always has nine points, in fonti() order.
    const bool riga = fonte.isOpen() && fonte.rowCount() > 0;
    for (const FonteFinanziamento& f : fonti())
        d.punti.append({f.etichetta, riga ? somma(fonte, 0, f.campo) : 0.0, f.colore});
    return d;
}

DatiGrafico puntiPagina(Pagina pagina, const data::Query& query, const QString& campo) {
    DatiGrafico d;
    // The funding page takes its points from puntiFonte. A closed query yields no points and an
    // empty fonte.
    if (pagina == Pagina::Fonte || !query.isOpen())
        return d;
    // Finds which source, if any, campo is the sum of, by comparing it with each choice's field.
    // The cost field matches none and leaves fonte empty.
    for (int i = 1; i <= fonti().size(); ++i)
        if (campoScelta(i) == campo)
            d.fonte = nomeScelta(i);
    // Each row becomes one point, labelled by the page's label column and coloured by its row
    // number. A null label converts to an empty string.
    const QString etichetta = campoEtichetta(pagina);
    for (int r = 0; r < query.rowCount(); ++r)
        d.punti.append({query.valueAt(r, etichetta).toString(), somma(query, r, campo), colorePunto(r)});
    return d;
}

// --- marks -----------------------------------------------------------------------------------------------

const QList<VoceStile>& vociStile() {
    static const QList<VoceStile> voci{
        {StileEtichette::Valore, QStringLiteral("Valori"), QStringLiteral("Valore ")},
        {StileEtichette::Percento, QStringLiteral("Percento"), QStringLiteral("Percento")},
        {StileEtichette::Descrizione, QStringLiteral("Descrizione"), QStringLiteral("Descrizione")},
        {StileEtichette::DescrizionePercento, QStringLiteral("Descrizione + Percento"),
         QStringLiteral("Descrizione + Percento")},
        {StileEtichette::DescrizioneValore, QStringLiteral("Descrizione + Valori"),
         QStringLiteral("Descrizione + Valori")},
        {StileEtichette::PercentoTotale, QStringLiteral("Percento di Totale"),
         QStringLiteral("Percento di Totale")},
        {StileEtichette::DescrizionePercentoTotale, QStringLiteral("Descrizione + Percento di Totale"),
         QStringLiteral("Descrizione + Percento di Totale")},
        {StileEtichette::Numerazione, QStringLiteral("Numerazione dei grafici"),
         QStringLiteral("Numerazione dei grafici")},
    };
    return voci;
}

QString formatoValore(double valore) {
    return shared::formatN(valore, 0, 0);
}

QString testoEtichetta(StileEtichette stile, const DatiGrafico& dati, int indice) {
    // An index outside the points gives an empty mark.
    if (indice < 0 || indice >= dati.punti.size())
        return QString();
    const Punto& p = dati.punti[indice];
    const QString valore = formatoValore(p.valore);
    const QString percento = formatoPercento(dati.percento(indice));
    // Computed for every style, even when the chosen one does not use it. A share of 25 over a
    // total of 1200 reads "25 % di " followed by formatoValore(1200).
    const QString diTotale = percento + QStringLiteral(" di ") + formatoValore(dati.totale());
    switch (stile) {
    case StileEtichette::Valore:
        return valore;
    case StileEtichette::Percento:
        return percento;
    case StileEtichette::Descrizione:
        return p.etichetta;
    case StileEtichette::DescrizionePercento:
        return p.etichetta + u' ' + percento;
    case StileEtichette::DescrizioneValore:
        return p.etichetta + u' ' + valore;
    case StileEtichette::PercentoTotale:
        return diTotale;
    case StileEtichette::DescrizionePercentoTotale:
        return p.etichetta + u' ' + diTotale;
    case StileEtichette::Numerazione:
        // Numbering starts at 0, because it is the point's index as passed in.
        return QString::number(indice);
    }
    // Reached only for a value outside the listed enumerators.
    return QString();
}

// --- panels ----------------------------------------------------------------------------------------------

QList<RigaSomma> sommeFonte(const data::Query& fonte) {
    // puntiFonte always yields one point per source, in fonti() order, so d.punti[i] lines up with
    // fonti()[i].
    const DatiGrafico d = puntiFonte(fonte);
    QList<RigaSomma> righe;
    for (int i = 0; i < fonti().size(); ++i)
        righe.append({fonti()[i].vocePannello, d.punti[i].valore});
    return righe;
}

double spesaComplessiva(const data::Query& fonte) {
    // Only the first row is read. A closed or empty query gives 0.
    return fonte.isOpen() && fonte.rowCount() > 0 ? somma(fonte, 0, campoCosto()) : 0.0;
}

} // namespace tolvproject::statistiche
