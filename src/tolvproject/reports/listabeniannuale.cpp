/*
 * Prints two sections of the programme, the list of assets to be sold and the annual list of
 * works, on list grids laid out by two page builders. A "complete" menu entry fills a VoceSezione
 * with its question, job title and section callback and hands it to Stampe::stampaVoce. The assets
 * entry also has a check run first. The section callback reads its rows first, then prints through
 * Stampe::PrintSezione, which draws the list with a row painter per item. Each list advances the
 * shared ContaPagine by the pages it drew. The "brief" entries pass a question, the SQL built here
 * and a heading to ListeProgetti::stampaBreve.
 */
#include "tolvproject/reports/listabeniannuale.h"

#include "data/query.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "shared/printing/listgrid.h"
#include "tolvproject/app/modulodati.h"

namespace tolvproject {

using shared::printing::GridRow;
using shared::printing::kGridRowText;
using shared::printing::ListGrid;
using shared::printing::PageEngine;

namespace {

// These query fragments are appended after a WHERE: kAnnuale starts with AND, so it can only
// follow a condition, and kOrdine goes last.
const QString kOrdine = QStringLiteral(" ORDER BY Progetti.\"PrioGen\"");
const QString kAnnuale = QStringLiteral(" AND Progetti.\"RealizazioneAnnoincorso\"='si'");

// leggiBeni reads these by position: the nine names are in the order of BeneAlienare's members, so
// reordering them would put values into the wrong members.
const QStringList kCampiBeni = {
    QStringLiteral("Denominazione"), QStringLiteral("Titolo"),         QStringLiteral("Rilevanza"),
    QStringLiteral("Anno"),          QStringLiteral("Valore_Stimato"), QStringLiteral("Sezione1"),
    QStringLiteral("Foglio1"),       QStringLiteral("Particella1"),    QStringLiteral("Sub1")};

// The page of the assets list.
ListGrid grigliaBeni(const QString& sottotitolo, int primaPagina) {
    ListGrid g;
    // Only the assets grid sets titleWidth; 6640 is also the right end of the header line below.
    g.titleWidth = 6640;
    g.subtitle = sottotitolo;
    // Entries that share their first two values and have 1150 then 1250 as third stack a two-line
    // heading in one column, as "Anno di" over "riferimento".
    g.headings = {{500, 250, 1200, QStringLiteral("N.")},
                  {750, 2110, 1200, QStringLiteral("Denominazione del bene")},
                  {2860, 800, 1200, QStringLiteral("Titolo giuridico")},
                  {3660, 800, 1200, QStringLiteral("Rilevanza")},
                  {4460, 400, 1150, QStringLiteral("Anno di")},
                  {4460, 400, 1250, QStringLiteral("riferimento")},
                  {4860, 600, 1150, QStringLiteral("Valore stimato")},
                  {4860, 600, 1250, QStringLiteral("in migliaia di euro")},
                  {5460, 600, 1200, QStringLiteral("Estremi catastali")}};
    g.lines = {{500, 1400, 6640, 1400}};
    // Each x becomes a vertical rule between columns.
    for (int x : {750, 2760, 3660, 4360, 4860, 5460})
        g.rules.push_back({x});
    // Page labels start at primaPagina; both callers pass ContaPagine + 1.
    g.firstPage = primaPagina;
    return g;
}

// The page of the annual list.
ListGrid grigliaAnnuale(const QString& sottotitolo, int primaPagina) {
    ListGrid g;
    g.subtitle = sottotitolo;
    g.headings = {{500, 1410, 1200, QStringLiteral("Denominazione dell'opera")},
                  {1910, 1410, 1200, QStringLiteral("Responsabile del procedimento")},
                  {3320, 620, 1200, QStringLiteral("Tipo di opera")},
                  {3940, 520, 1150, QStringLiteral("Livello di")},
                  {3940, 520, 1250, QStringLiteral("Progettazione")},
                  {4460, 560, 1150, QStringLiteral("Ordine delle")},
                  {4460, 560, 1250, QStringLiteral("priorità")},
                  {5020, 900, 1200, QStringLiteral("Fonti di finanziamento")},
                  {5920, 740, 1150, QStringLiteral("Spesa prevista")},
                  {5920, 740, 1250, QStringLiteral("in migliaia di euro")}};
    g.lines = {{500, 1400, 6640, 1400}};
    for (int x : {1910, 3320, 3940, 4460, 5020, 5920})
        g.rules.push_back({x});
    g.firstPage = primaPagina;
    return g;
}

} // namespace

// Empty parts keep their labels: sezione "A", foglio "12", particella "345" and an empty sub give
// "Sez. A - fogl. 12 - part. 345 - sub. ".
QString estremiCatastali(const BeneAlienare& b) {
    return QStringLiteral("Sez. ") + b.sezione + QStringLiteral(" - fogl. ") + b.foglio +
           QStringLiteral(" - part. ") + b.particella + QStringLiteral(" - sub. ") + b.sub;
}

QString ListaBeniAnnuale::sqlListaAnnuale() {
    // The full text is SELECT * FROM Progetti WHERE Progetti."Id_Ente"=:vId_Ente AND
    // Progetti."RealizazioneAnnoincorso"='si' ORDER BY Progetti."PrioGen".
    return QStringLiteral("SELECT * FROM Progetti WHERE Progetti.\"Id_Ente\"=:vId_Ente") + kAnnuale + kOrdine;
}

QString ListaBeniAnnuale::sqlBreveBeni() {
    // Both brief queries extend sqlOpereEnte(), whose text must end in a condition for the AND to
    // follow it.
    return sqlOpereEnte() + QStringLiteral(" AND Progetti.\"FinAlieni\"='si'") + kOrdine;
}

QString ListaBeniAnnuale::sqlBreveAnnuale() {
    return sqlOpereEnte() + kAnnuale + kOrdine;
}

std::vector<BeneAlienare> ListaBeniAnnuale::leggiBeni() const {
    QString error;
    // The catalogue's assets of the body, in the order they were entered.
    auto q = m_stampe.annoAperto().query(QStringLiteral("QrAlieni"),
                                         TFrmModuloDati::sqlIniziale(QStringLiteral("QrAlieni")) +
                                             QStringLiteral(" ORDER BY Id_Bene"),
                                         {}, &error);
    // A failed query, or a field of kCampiBeni missing from it, throws PrintFailure with the
    // message set by the call that failed.
    if (!q || !q->requireFields(kCampiBeni, &error))
        throw PrintFailure(error);
    // Column indexes are looked up once, in kCampiBeni's order, and reused for every row.
    std::vector<int> at;
    for (const QString& c : kCampiBeni)
        at.push_back(q->fieldIndex(c));
    std::vector<BeneAlienare> beni;
    beni.reserve(size_t(q->rowCount()));
    for (int r = 0; r < q->rowCount(); ++r) {
        auto v = [&](int i) { return q->valueAt(r, at[i]); };
        beni.push_back({v(0).toString(), v(1).toString(), v(2).toString(),
                        v(3).isNull() ? QString() : QString::number(v(3).toInt()),
                        platform::Money::fromVariant(v(4)), v(5).toString(), v(6).toString(), v(7).toString(),
                        v(8).toString()});
    }
    return beni;
}

// --- the assets list ---------------------------------------------------------------------------------

int ListaBeniAnnuale::PrintListaBeniAlienareCompleta(Inizio inizio) {
    // The assets are read before anything is printed: an empty list gives 0 and prints no index
    // mark, cover or page.
    const std::vector<BeneAlienare> beni = leggiBeni();
    if (beni.empty())
        return 0;
    // This is section row 145 with its cover title. The callback reads beni by reference, which
    // holds while PrintSezione runs within this call.
    return m_stampe.PrintSezione(
        {145, QStringLiteral("Lista dei beni da alienare"), [&] { PrnListaBeniDaAlienare(beni); }}, inizio);
}

int ListaBeniAnnuale::PrnListaBeniDaAlienare(const std::vector<BeneAlienare>& beni) {
    ReportState& stato = m_stampe.state();
    // The subtitle is the brief-list title, and page labels go on from ContaPagine + 1.
    const ListGrid griglia = grigliaBeni(stato.TitoloListaBreve, stato.ContaPagine + 1);
    const int pagine =
        shared::printing::printListGrid(m_stampe, griglia, beni.size(), [&](size_t i, GridRow& r) {
            const BeneAlienare& b = beni[i];
            const int s = kGridRowText;
            // The row number is 1-based, centred in the 250-wide column at 500.
            r.centred(500, 250, s + 150, QString::number(i + 1));
            r.lines(r.X(820), s + 50, b.denominazione, PageEngine::fromScreenPixels(300));
            // Title and relevance stay in their columns: a long one goes on a further line.
            r.lines(r.X(2860) + r.X(100), s + 120, b.titolo, 3660 - 2960 - 50, 0, true);
            r.lines(r.X(3660) + r.X(100), s + 120, b.rilevanza, 4360 - 3760 - 50, 0, true);
            r.centred(4460, 400, s + 120, b.anno, true);
            // The right edge sits 150 inside the column's end: X(4860) + X(600) - X(150), the
            // position of 5310.
            r.right(r.X(4860) + r.X(600) - r.X(150), s + 120, shared::formatN(b.valore, 8, 0), true);
            r.lines(r.X(5460) + r.X(100), s + 50, estremiCatastali(b), PageEngine::fromScreenPixels(150));
        });
    stato.ContaPagine += pagine; // the last label printed
    return pagine;
}

// --- the annual list ---------------------------------------------------------------------------------

int ListaBeniAnnuale::PrintProgettiRealizzareAnnoIncorsoCompleta(Inizio inizio) {
    // The works and the total are both read before the section starts. The total comes from its
    // own query, QrSommaListaAnnuale, not from adding up the rows read here.
    const ListeProgetti::Opere opere =
        m_liste.leggiOpere(sqlListaAnnuale(), {}, {}, shared::printing::WorkColumns::WorksOnly);
    const platform::Money totale = m_liste.sommaCosto(QStringLiteral("QrSommaListaAnnuale"));
    // This is row 143, with no empty check, so the cover and a page with only the total print even
    // when there are no works.
    return m_stampe.PrintSezione({143, QStringLiteral("Lista annuale degli interventi"),
                                  [&] { PrintProgettiRealizzareAnnoIncorso(opere, totale); }},
                                 inizio);
}

int ListaBeniAnnuale::PrintProgettiRealizzareAnnoIncorso(const ListeProgetti::Opere& opere,
                                                         platform::Money totale) {
    ReportState& stato = m_stampe.state();
    ListGrid griglia = grigliaAnnuale(stato.TitoloListaBreve, stato.ContaPagine + 1);
    // The total is attached to the grid, which prints it in the slot after the last row.
    griglia.total = shared::printing::costTotal(
        m_stampe, QStringLiteral("SPESA COMPLESSIVA PER GLI INTERVENTI DA REALIZZARE NEL I° ANNO"), totale);
    const int pagine =
        shared::printing::printListGrid(m_stampe, griglia, opere.size(), [&](size_t i, GridRow& r) {
            const shared::printing::WorkRow& o = opere[i];
            const int s = kGridRowText;
            r.lines(r.X(550), s + 50, o.name, PageEngine::fromScreenPixels(180));
            r.text(r.X(1910) + r.X(50), s + 150, o.official);
            r.text(r.X(3320) + r.X(50), s + 150, o.workType);
            r.text(r.X(3940) + r.X(50), s + 150, o.designLevel);
            // Shared helpers lay out the priorities and the funding sources; the sources start
            // from the column at 5020.
            shared::printing::layOutPriorities(r, s, o);
            shared::printing::layOutSources(r, r.X(5020) + r.X(50), s, o);
            // The cost is right-aligned 200 inside the grid's right end at 6640, that is at 6440.
            r.right(r.X(6640) - r.X(200), s + 100, shared::formatN(o.cost, 8, 0));
        });
    stato.ContaPagine += pagine; // the last label printed
    return pagine;
}

// --- menu entries --------------------------------------------------------------------------------------

bool ListaBeniAnnuale::MnuListaBeniAlienareCompletaClick() {
    VoceSezione voce;
    // Asked first, as the other entries of the menu: then the assets are read, so a year another
    // program holds, or one without assets, is told before the page number is asked.
    voce.controllo = [this] {
        // leggiBeni runs inside m_stampe.run; when run gives false, no question or job follows.
        // The assets are read a second time when the section prints.
        bool vuota = false;
        if (!m_stampe.run([&] { vuota = leggiBeni().empty(); }))
            return false;
        // An empty job would come out of the printer as a blank sheet.
        if (vuota)
            m_stampe.prompts().showMessage(QStringLiteral("Non ci sono beni da alienare da stampare"));
        return !vuota;
    };
    voce.domanda = QStringLiteral("Vuoi stampare la lista dei beni da alienare ?");
    voce.titoloLavoro = QStringLiteral("Lista beni da alienare");
    // Starts at the default, the current page of the job.
    voce.sezione = [this] { PrintListaBeniAlienareCompleta(); };
    return m_stampe.stampaVoce(voce);
}

bool ListaBeniAnnuale::MnuProgettiRealizzareAnnoIncorsoCompletaClick() {
    // There is no check here, so the annual list is printed even for a year without works.
    VoceSezione voce;
    voce.domanda = QStringLiteral("Vuoi stampare la lista annuale ?");
    voce.titoloLavoro = QStringLiteral("Lista progetti anno in corso");
    voce.sezione = [this] { PrintProgettiRealizzareAnnoIncorsoCompleta(); };
    return m_stampe.stampaVoce(voce);
}

// The brief entries only supply the question, the SQL and the heading; ListeProgetti::stampaBreve
// does the rest.
bool ListaBeniAnnuale::MnuListabeniAlienareBreveClick() {
    return m_liste.stampaBreve(QStringLiteral("Vuoi stampare la lista dei beni da alienare ?"),
                               sqlBreveBeni(), QStringLiteral("LISTA DEI BENI DA ALIENARE"));
}

bool ListaBeniAnnuale::MnuProgettiRealizzareAnnoIncorsoBreveClick() {
    return m_liste.stampaBreve(QStringLiteral("Vuoi stampare la lista annuale ?"), sqlBreveAnnuale(),
                               QStringLiteral("LISTA DEI BENI DA REALIZZARE NELL'ANNO IN CORSO"));
}

} // namespace tolvproject
