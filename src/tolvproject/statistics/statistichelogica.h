#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

namespace data {
class Query;
}

// What the statistics windows show, computed without a window: the pages and their queries, the nine
// funding points, the value choice, the headers, the points of each chart with their mark texts, and the
// sums of the side panels. The windows read the data module's summary queries and hand them in here.
namespace tolvproject::statistiche {

// The six pages, in the order of their tabs.
enum class Pagina { Fonte, Settore, Tipo, Livello, Zona, Comparazione };
constexpr int NumeroPagine = 6;
// The pages whose charts go into the PDF of the statistics (the comparison chart does not).
constexpr int PagineStampate = 5;
QList<Pagina> pagine();

// The whole three-year programme, or the annual list (the works with RealizazioneAnnoincorso = "si").
enum class Lista { Triennale, Annuale };

// Where the two windows differ.
struct Configurazione {
    Lista lista;
    QString suffissoQuery;        // appended to the data module's query names ("ai" for the annual list)
    QString suffissoDidascalia;   // " - Programma triennale"
    QString prefissoPrimaPagina;  // header shown with the window: "Programma triennale"
    QString prefissoIntestazione; // header on every change after it: "Progremma triennale"
    QString menuProgramma;        // "Programma   "
    QString voceAltraLista;       // "Statistiche lista annuale"
    QString voceChiudi;           // "Chiudi"
    QString menuStatistiche;      // "&Statistiche"
    QString vocePdf;              // "Statistiche  programma triennale (Pdf)  "
    QString nomePdf;              // "Statistiche": the PDF's title is "c" + body + this + year
    int origineGalleria;          // 1 triennial, 0 annual

    static const Configurazione& di(Lista lista);
    // The window caption: "<kind> di <name> - Tolv anno <year> - Programma triennale".
    QString didascalia(const QString& nomeEnte, const QString& anno) const;
    // The document title that the PDF printer offers as the file name.
    QString titoloPdf(const QString& idEnte, const QString& anno) const;
    // The cover's last line.
    QString ultimaRigaCopertina(int anno) const;
};

// The data module's query of a page ("QSettoreIntervento", "QSettoreInterventoai", ...).
QString nomeQuery(Lista lista, Pagina pagina);
// The tab caption, the chart title and the file name of the chart in BackUp/statistiche (no extension).
QString titoloScheda(Pagina pagina);
QString titoloGrafico(Pagina pagina);
QString nomeFileGrafico(Pagina pagina);
// The field that names each point of a page's chart ("vSettore", ..., "COUNT(*)"); empty for the funding
// page, whose points are the nine fixed ones.
QString campoEtichetta(Pagina pagina);

// --- the nine funding points ---

struct FonteFinanziamento {
    QString etichetta; // the point's label on the chart
    QString campo;     // the sum it shows ("SUM OF SpesaProprio", ...)
    QColor colore;
    QString voceScelta;   // its item in the value choice
    QString vocePannello; // its line in the first page's panel
};
const QList<FonteFinanziamento>& fonti();

// The value choice of pages 2 to 6: "Tutti i finanziamenti" and the nine sources.
QStringList vociScelta();
// The sum a choice charts: 0 the cost, 1..9 the sources in the order of fonti(); out of range, the cost.
QString campoScelta(int indice);
QString campoCosto(); // "SUM OF CostoProgetto"

// The header after a change of page.
QString intestazionePagina(Lista lista, Pagina pagina);
// The header shown with the window (its first page).
QString intestazioneIniziale(Lista lista);
// The header after a choice in the value list on a page: the first item gives the page's own header,
// every other one names the source.
QString intestazioneScelta(Lista lista, Pagina pagina, int indice);
// A source of the value choice named as the header names it ("Fonte di finanziamento: Regione"); empty
// for the first item, the whole cost.
QString nomeScelta(int indice);

// --- the points of a chart ---

struct Punto {
    QString etichetta;
    double valore = 0;
    QColor colore;
};

struct DatiGrafico {
    QList<Punto> punti;
    // The funding source the values are of, named as the header names it; empty for the whole cost.
    QString fonte;
    double totale() const;
    // The share of a point in the total, in percent; 0 when the total is 0.
    double percento(int indice) const;
};

// The colour of the i-th bar or slice of the charts whose points each have a colour of their own.
QColor colorePunto(int indice);

// The nine funding points, valued from the first row of the funding-source query (none: all zero).
DatiGrafico puntiFonte(const data::Query& fonte);
// The points of a page 2..6 from its query, each valued by `campo`; a point without a label keeps it empty.
// A source's sum names its source.
DatiGrafico puntiPagina(Pagina pagina, const data::Query& query, const QString& campo);

// How the marks of the charts read.
enum class StileEtichette {
    Valore,
    Percento,
    Descrizione,
    DescrizionePercento,
    DescrizioneValore,
    PercentoTotale,
    DescrizionePercentoTotale,
    Numerazione,
};
struct VoceStile {
    StileEtichette stile;
    QString voce;      // the item of the "Etichette" menu
    QString voceSerie; // the item of the pop-up menu of a series
};
const QList<VoceStile>& vociStile();

// A mark's text for the point `indice`: values as "#,##0", percentages with up to two decimals.
QString testoEtichetta(StileEtichette stile, const DatiGrafico& dati, int indice);
// A value as the charts print it ("#,##0").
QString formatoValore(double valore);

// --- the panels ---

struct RigaSomma {
    QString etichetta;
    double somma = 0;
};
// The first page's panel: the nine sources.
QList<RigaSomma> sommeFonte(const data::Query& fonte);
// "Spesa complessiva": the cost of the funding-source query (0 without a row).
double spesaComplessiva(const data::Query& fonte);

// Everything that the options of the menus set, the same on the six charts.
struct OpzioniGrafici {
    bool etichette = true;
    StileEtichette stile = StileEtichette::DescrizionePercento;
    bool legenda = true;
    Qt::Alignment posizioneLegenda = Qt::AlignBottom;
    bool sfondoGradiente = false;
    bool titoli = true;
    bool assi = false;
    bool torta = false;
    bool barreGradiente = false;
    int rotazione = 0;  // degrees, pies
    int esplosione = 0; // percent of the radius, the largest slice of each pie
};

} // namespace tolvproject::statistiche
