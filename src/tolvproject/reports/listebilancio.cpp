/*
 * Prints the budget-reference lists of the body's works. leggiRighe runs one query over Progetti,
 * filtered by the body and the current CondizioneLista and ordered by general priority, and turns
 * each row into a RigaBilancio. The filled list draws those rows on a ListGrid with the three
 * years' commitments, the cost and the budget reference, and closes it with sums taken from the
 * same rows. The blank list draws only number, name and cost. voce sets CondizioneLista first and
 * reads the rows inside the check, so the emptiness test and the printed section use one vector.
 */
#include "tolvproject/reports/listebilancio.h"

#include "data/query.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "shared/printing/listgrid.h"
#include "tolvproject/reports/schedecheck.h"

namespace tolvproject {

using shared::printing::GridRow;
using shared::printing::GridTotal;
using shared::printing::kGridRowText;
using shared::printing::ListGrid;
using shared::printing::PageEngine;

namespace {

// Columns are read by position in leggiRighe: 0 the name, 1–3 the three years' commitments, 4 the
// cost, 5 the budget reference. Reordering this list moves values into the wrong fields, and
// requireFields checks these same names.
const QStringList kCampi = {QStringLiteral("Denominazione"),       QStringLiteral("Impegno_Spesa_Anno1"),
                            QStringLiteral("Impegno_Spesa_Anno2"), QStringLiteral("Impegno_Spesa_Anno3"),
                            QStringLiteral("CostoProgetto"),       QStringLiteral("Rif_Bilancio")};

// Where the two lists differ: the column rules (750 first; those inside the commitments' heading start
// below its line at 1220).
struct Colonne {
    // Chooses the title size (12 or 14) and where the commitments' heading line ends (4960 or
    // 4860).
    bool compilata;
    // Each rule is an x and the y it starts from. The one at index 0 (x 750) is left out of the
    // total row.
    std::array<shared::printing::GridRule, 6> confini;
};
// The filled layout: rules at 2860, 3560 and 4960 frame the commitments and the cost.
const Colonne kCompilata{
    true, {{{750, 1220}, {2860, 1100}, {3560, 1220}, {4260, 1220}, {4960, 1100}, {5760, 1100}}}};
// The blank layout moves those three rules 100 units left (2760, 3460, 4860) and keeps 750, 4260
// and 5760.
const Colonne kVuota{false,
                     {{{750, 1220}, {2760, 1100}, {3460, 1220}, {4260, 1220}, {4860, 1100}, {5760, 1100}}}};

// The right edges of the three years' commitments and of the cost in the rows (device pixels).
std::array<int, 4> fineImporti(const PageEngine& e) {
    // Each edge is the column's left x plus its 700 width minus a 100 margin, converted term by
    // term. For the first year this is X(2860)+X(700)−X(100), which in layout units is 100 inside
    // the rule at 3560.
    return {e.X(2860) + e.X(700) - e.X(100), e.X(3560) + e.X(700) - e.X(100), e.X(4260) + e.X(700) - e.X(100),
            e.X(4960) + e.X(700) - e.X(100)};
}

// Builds the grid both lists share. primaPagina is the label of the first page, and anno gives the
// three year headings, e.g. 2024, 2025 and 2026.
ListGrid griglia(const Colonne& c, int anno, const QString& sottotitolo, int primaPagina) {
    ListGrid g;
    g.titleSize = c.compilata ? 12 : 14;
    g.titleWidth = 6640;
    g.subtitle = sottotitolo;
    g.headingSize = 7;
    g.headings = {{500, 2360, 1130, QStringLiteral("INTERVENTI DA REALIZZARE NEL  I° ANNO")},
                  {2860, 2100, 1130, QStringLiteral("RISORSE FINANZIARIE  (espresse in migliaia di euro)")},
                  {4960, 800, 1200, QStringLiteral("Totale")},
                  {4960, 800, 1300, QStringLiteral("triennio")},
                  {5760, 900, 1200, QStringLiteral("Riferimento")},
                  {5760, 900, 1300, QStringLiteral("bilancio")},
                  {500, 250, 1320, QStringLiteral("N.")},
                  {750, 2110, 1320, QStringLiteral("Denominazione")},
                  {2860, 700, 1320, QString::number(anno)},
                  {3560, 700, 1320, QString::number(anno + 1)},
                  {4260, 700, 1320, QString::number(anno + 2)}};
    // The 1220 line underlines the commitments' heading up to the cost column, which depends on
    // the layout. The 1450 line closes the headings across the full width to 6640.
    g.lines = {{500, 1220, c.compilata ? 4960 : 4860, 1220}, {500, 1450, 6640, 1450}};
    g.rules.assign(c.confini.begin(), c.confini.end());
    g.firstPage = primaPagina;
    // The total row's rules: every boundary but the one at 750.
    GridTotal totale;
    // Starting at 1 skips the 750 rule, so the "SPESA COMPLESSIVA" text starting at 550 is not
    // crossed. For the filled layout the total's rules are 2860, 3560, 4260, 4960 and 5760.
    for (size_t i = 1; i < c.confini.size(); ++i)
        totale.rules.push_back(c.confini[i].x);
    g.total = totale;
    return g;
}

} // namespace

// Adds the rows in order. Each sum starts as a value-initialised Money, so an empty vector returns
// those starting values unchanged.
std::array<platform::Money, 4> sommeBilancio(const std::vector<RigaBilancio>& righe) {
    std::array<platform::Money, 4> somme{};
    for (const RigaBilancio& r : righe) {
        for (int a = 0; a < 3; ++a)
            somme[a] += r.impegni[a];
        somme[3] += r.costo;
    }
    return somme;
}

std::vector<RigaBilancio> ListeBilancio::leggiRighe() const {
    // CondizioneLista is inserted between the body condition and ORDER BY, so it must be empty or
    // text that can follow the WHERE clause. The priority order decides the numbers printed in the
    // rows.
    const QString sql = QStringLiteral("SELECT ") + kCampi.join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM Progetti WHERE Progetti.\"Id_Ente\"=:vId_Ente") +
                        m_stampe.state().CondizioneLista + QStringLiteral(" ORDER BY Progetti.\"PrioGen\"");
    QString error;
    auto q = m_stampe.annoAperto().query(QStringLiteral("QrProgetti"), sql, {}, &error);
    // Fails when the query cannot open or lacks any name in kCampi. The failure is thrown as
    // PrintFailure, which voce catches through m_stampe.run.
    if (!q || !q->requireFields(kCampi, &error))
        throw PrintFailure(error);
    std::vector<RigaBilancio> righe;
    righe.reserve(size_t(q->rowCount()));
    for (int r = 0; r < q->rowCount(); ++r) {
        // Converts column i of the current row r through Money::fromVariant.
        auto importo = [&](int i) { return platform::Money::fromVariant(q->valueAt(r, i)); };
        righe.push_back({q->valueAt(r, 0).toString(),
                         {importo(1), importo(2), importo(3)},
                         importo(4),
                         q->valueAt(r, 5).toString()});
    }
    return righe;
}

// --- the sections ----------------------------------------------------------------------------------------

int ListeBilancio::ListaRiferimentoBilancioCompilato(Inizio inizio) {
    const std::vector<RigaBilancio> righe = leggiRighe();
    // With no rows there is no section at all (no index mark, no cover) and the page count is 0.
    return righe.empty() ? 0 : sezioneCompilata(righe, inizio);
}

int ListeBilancio::sezioneCompilata(const std::vector<RigaBilancio>& righe, Inizio inizio) {
    // 144 is the section's index row. The lambda captures righe by reference, so righe must stay
    // alive for the whole PrintSezione call.
    return m_stampe.PrintSezione({144, QStringLiteral(" Articolazione finanziaria della lista annuale"),
                                  [&] { PrnListaBilancioCompilato(righe); }},
                                 inizio);
}

// --- the pages ---------------------------------------------------------------------------------------------

int ListeBilancio::PrnListaBilancioCompilato(const std::vector<RigaBilancio>& righe) {
    ReportState& stato = m_stampe.state();
    PageEngine& e = m_stampe;
    // Pages continue the shared counter. With ContaPagine at 12, the first page is labelled 13.
    ListGrid g = griglia(kCompilata, m_stampe.annoAperto().yearNumber(), stato.TitoloListaBreve,
                         stato.ContaPagine + 1);
    // The sums of the rows printed, so the total row always adds up to what is above it.
    const std::array<platform::Money, 4> somme = sommeBilancio(righe);
    // draw receives the total row's top and the number of rows already on its page. Zero means the
    // total opens a page: it gets a short rule at 750 joining the headings, and its text goes 200
    // below the top instead of 150.
    g.total->draw = [&](int top, int righeSullaPagina) {
        const bool inCima = righeSullaPagina == 0;
        const int y = inCima ? top + 200 : top + 150;
        if (inCima)
            e.line(750, 1400, 750, 1450);
        e.textAt(550, y, QStringLiteral("SPESA COMPLESSIVA"));
        std::array<int, 4> fine = fineImporti(e);
        if (!inCima)
            fine[3] = e.X(4960) + e.X(700) - e.X(200);
        for (int i = 0; i < 4; ++i) {
            const QString t = shared::formatN(somme[i], 8, 0);
            // Right-aligned in device pixels by subtracting the text width from the edge; y is
            // converted with e.Y because textOut takes device coordinates.
            e.textOut(fine[i] - e.textWidth(t), e.Y(y), t);
        }
    };
    // The same edges as the total row, so each amount lines up with its sum.
    const std::array<int, 4> fine = fineImporti(e);
    // printListGrid calls the lambda once per index into righe and returns the number of pages
    // drawn.
    const int pagine = shared::printing::printListGrid(e, g, righe.size(), [&](size_t i, GridRow& r) {
        const RigaBilancio& riga = righe[i];
        const int s = kGridRowText;
        // Numbers follow the position in righe, i.e. the general priority order, from 1.
        r.centred(500, 250, s + 150, QString::number(i + 1));
        // The name wraps from x 820 within a width converted from 300 screen pixels. The budget
        // reference below uses 130.
        r.lines(r.X(820), s + 50, riga.denominazione, PageEngine::fromScreenPixels(300));
        for (int a = 0; a < 3; ++a)
            r.right(fine[a], s + 150, shared::formatN(riga.impegni[a], 8, 0), true);
        r.right(fine[3], s + 150, shared::formatN(riga.costo, 8, 0), true);
        r.lines(r.X(5760) + r.X(50), s + 50, riga.rifBilancio, PageEngine::fromScreenPixels(130));
    });
    // With 12 before and 3 pages drawn, the counter becomes 15, the last label.
    stato.ContaPagine += pagine; // the last label printed
    return pagine;
}

int ListeBilancio::PrnListaBilancioVuoto(const std::vector<RigaBilancio>& righe) {
    PageEngine& e = m_stampe;
    // Labels start at 1 and ContaPagine is neither read nor changed.
    ListGrid g = griglia(kVuota, m_stampe.annoAperto().yearNumber(), m_stampe.state().TitoloListaBreve, 1);
    // Only the label is drawn; the amount cells stay empty to be filled by hand.
    g.total->draw = [&](int top, int righeSullaPagina) {
        const bool inCima = righeSullaPagina == 0;
        if (inCima)
            e.line(750, 1400, 750, 1450);
        e.textAt(550, inCima ? top + 200 : top + 150, QStringLiteral("SPESA COMPLESSIVA"));
    };
    return shared::printing::printListGrid(e, g, righe.size(), [&](size_t i, GridRow& r) {
        const int s = kGridRowText;
        r.centred(500, 250, s + 150, QString::number(i + 1));
        r.lines(r.X(820), s + 50, righe[i].denominazione, PageEngine::fromScreenPixels(300));
        // The cost ends at 4960 + 700 in layout units, 100 inside the blank layout's rule at 5760.
        r.right(r.X(4960) + r.X(700), s + 150, shared::formatN(righe[i].costo, 8, 0), true);
    });
}

// --- the entries
// ---------------------------------------------------------------------------------------------

bool ListeBilancio::voce(bool listaAnnuale, bool compilata) {
    // Set before the check so that the read in verifica and the printed section use the same
    // condition. It stays set after voce returns.
    m_stampe.state().CondizioneLista = listaAnnuale ? kCondizioneListaAnnuale : QString();
    // Filled by verifica and read by sezione. Both lambdas capture it by reference, so they are
    // valid only inside stampaVoce.
    std::vector<RigaBilancio> righe;
    VoceSezione v;
    v.verifica = [&] {
        // run returns false when the read fails, and then the check ends without the empty-archive
        // message.
        if (!m_stampe.run([&] { righe = leggiRighe(); }))
            return false;
        if (righe.empty())
            m_stampe.prompts().showMessage(QStringLiteral("Archivio vuoto"));
        return !righe.empty();
    };
    v.domanda = QStringLiteral("Vuoi stampare la lista con i riferimenti di bilancio ?");
    // Only the filled list asks for a starting page number.
    v.numerazione = compilata;
    if (compilata) {
        v.titoloLavoro = QStringLiteral("Lista progetti con riferimento bilancio");
        v.sezione = [&] { sezioneCompilata(righe, Inizio::PaginaCorrente); };
    } else {
        v.titoloLavoro = listaAnnuale ? QStringLiteral("Progetti lista annuale")
                                      : QStringLiteral("Progetti programma triennale");
        // A cover, no index mark; the pages carry no sub-title of a section.
        v.sezione = [&] {
            // Row 0 gives a cover without an index mark. TitoloListaBreve is cleared before the
            // pages are drawn, so they have no sub-title, and it stays empty afterwards.
            m_stampe.PrintSezione({0, QStringLiteral("Elenco con riferimento bilancio"), [&] {
                                       m_stampe.state().TitoloListaBreve.clear();
                                       PrnListaBilancioVuoto(righe);
                                   }});
        };
    }
    return m_stampe.stampaVoce(v);
}

bool ListeBilancio::ListaBilancioCompilato(bool listaAnnuale) {
    return voce(listaAnnuale, true);
}

bool ListeBilancio::ListaBilancioVuoto(bool listaAnnuale) {
    return voce(listaAnnuale, false);
}

} // namespace tolvproject
