/*
 * Prints the programme's works as lists in three priority orders, and as selections from the
 * workspace and the list of works. leggiOpere opens a query on the open year, applies an optional
 * filter and reads WorkRows. The full list passes those rows to printFullList inside a section or
 * a landscape job; PrnListaBreve draws its own portrait job page by page. Entries ask their
 * question, then read and print inside m_stampe.run, setting TitoloListaBreve just before the
 * print that reads it. The full section carries the shared page counter ContaPagine on from its
 * value; the brief list overwrites it with its job's page number.
 */
#include "tolvproject/reports/listeprogetti.h"

#include "data/connection.h"
#include "data/query.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/reports/stampe.h"

namespace tolvproject {

using shared::printing::PageEngine;
using shared::printing::WorkRow;

namespace {

// Set again on every page, after each page break.
const QString kFont = QStringLiteral("Ms San Serif");

// Appended to the selections of Listaselezionata1Click after their extra conditions.
const QString kOrdineGenerale = QStringLiteral(" ORDER BY Progetti.\"PrioGen\"");

// What tells the three priority lists apart.
struct Lista {
    int idSezione;       // the SubSettori row of the section
    const char* cover;   // the section cover's title
    const char* full;    // ORDER BY of the full layout
    const char* brief;   // ORDER BY of the brief layout
    const char* title;   // the brief list's title
    const char* domanda; // the menu entries' question
};

// The table is indexed by the enum's value, so its rows must stay in the enum's order: Generale 0,
// Settore 1, Categoria 2. For example Settore gives section row 141.
const Lista& lista(ListaPriorita l) {
    static const Lista liste[] = {
        {140, "Elenco per priorità generale", "Progetti.\"PrioGen\"", "Progetti.\"PrioGen\"",
         "LISTA IN ORDINE DI PRIORITA' GENERALE", "Vuoi stampare la lista per priorità generale ?"},
        {141, "Elenco per priorità di settore", "Settori.\"Id_Settore\", Progetti.\"PrioSet\"",
         "Progetti.\"Id_Settore\", Progetti.\"PrioSet\"", "LISTA IN ORDINE DI PRIORITA' DI SETTORE",
         "Vuoi stampare la lista per priorità di settore ?"},
        {142, "Elenco per priorità di categoria", "SubSettori.\"Id_SubSettore\", Progetti.\"PrioCat\"",
         "Progetti.\"Id_SubSettore\", Progetti.\"PrioCat\"", "LISTA IN ORDINE DI PRIORITA' DI CATEGORIA",
         "Vuoi stampare la lista per priorità di categoria ?"},
    };
    return liste[int(l)];
}

// The brief list's page, in layout units (portrait).
constexpr int kBriefLeft = 100;
constexpr int kBriefRight = 4650;
constexpr int kBriefBodyTop = 540;
// A row whose separator would fall within 100 units of this bottom moves to the next page.
constexpr int kBriefBodyBottom = 6560;
constexpr int kBriefFirstRow = 850;
// At most twenty rows a page; tall names can end a page sooner.
constexpr int kBriefRowsPerPage = 20;

} // namespace

QString livelloBreve(int livello) {
    static const char* const testi[] = {"Prel.", "Def.", "Esec.", "Fatt.", "st. costi"};
    // Codes 1 to 5 map to entries 0 to 4, e.g. 3 gives "Esec.". Any other code, 0 or 6 included,
    // gives an empty string.
    return livello >= 1 && livello <= 5 ? QString::fromLatin1(testi[livello - 1]) : QString();
}

// The full order sorts by the Settori and SubSettori ids, the brief order by Progetti's own ids.
// Both use PrioGen for the general list.
QString ListeProgetti::sqlListaPriorita(ListaPriorita l, bool breve) {
    // Only the body's works: the total under the full list is the body's, so the rows must be too.
    return sqlOpereEnte() + QStringLiteral(" ORDER BY ") +
           QString::fromLatin1(breve ? lista(l).brief : lista(l).full);
}

ListeProgetti::Opere ListeProgetti::leggiOpere(const QString& sql, const QVariantMap& params,
                                               const QString& filtro,
                                               shared::printing::WorkColumns colonne) const {
    QString error;
    auto q = m_stampe.annoAperto().query(QStringLiteral("QPrnProgetti"), sql, params, &error);
    // The filter is applied only when non-empty. An open failure reports error, and a filter
    // failure reports the query's lastError.
    if (!q || (!filtro.isEmpty() && !q->setFilter(filtro)))
        throw PrintFailure(q ? q->lastError() : error);
    return shared::printing::readWorkRows(*q, colonne);
}

// --- the full list -----------------------------------------------------------------------------------

platform::Money ListeProgetti::sommaCosto(const QString& query) const {
    QString error;
    // The name is both the dataset's name and the key of its starting SQL in TFrmModuloDati.
    auto somma = m_stampe.annoAperto().query(query, TFrmModuloDati::sqlIniziale(query), {}, &error);
    const QString campo = sumOf(QStringLiteral("CostoProgetto"));
    if (!somma || !somma->requireFields({campo}, &error))
        throw PrintFailure(error);
    return platform::Money::fromVariant(somma->value(campo));
}

void ListeProgetti::PrnListaProgettiTolv(const Opere& opere) {
    shared::printing::FullListOptions opzioni;
    opzioni.subtitle = m_stampe.state().TitoloListaBreve;
    // The total comes from QrSomma, all the body's works, not from the rows in opere.
    opzioni.total = sommaCosto(QStringLiteral("QrSomma"));
    // Labelled on from the counter, as the index marks the section: printed alone from a starting page,
    // the labels and the mark agree.
    opzioni.firstPage = m_stampe.state().ContaPagine + 1;
    // The counter is the last label printed, so that the next print goes on from it.
    m_stampe.state().ContaPagine += shared::printing::printFullList(m_stampe, opere, opzioni);
}

int ListeProgetti::PrintListaCompleta(ListaPriorita l, Inizio inizio) {
    // Read before the section begins, so a PrintFailure comes before any index mark or cover is
    // printed.
    const Opere opere = leggiOpere(sqlListaPriorita(l, false));
    return m_stampe.PrintSezione(
        {lista(l).idSezione, QString::fromUtf8(lista(l).cover), [&] { PrnListaProgettiTolv(opere); }},
        inizio);
}

// --- the brief list ----------------------------------------------------------------------------------

bool ListeProgetti::PrnListaBreve(const Opere& opere) {
    // An empty list shows the message and begins no job.
    if (opere.empty()) {
        m_stampe.prompts().showMessage(QStringLiteral("Non ci sono progetti da stampare"));
        return false;
    }
    PageEngine& e = m_stampe;
    platform::Printer& p = m_stampe.printer();
    const QString titolo = m_stampe.state().TitoloListaBreve;
    p.setFontName(kFont);
    e.beginJob(QPageLayout::Portrait, titolo);
    e.CalcolaPrnParametro();
    p.setFontSize(8);
    // A ScalaY of zero or less falls back to 100 so the division below cannot be by zero.
    const int scala = e.ScalaY() > 0 ? e.ScalaY() : 100;
    // Line height in layout units, rounded up. Text 37 high at scale 150 gives (3700+149)/150 =
    // 25.
    const int riga = (e.textHeight(QStringLiteral("Ag")) * 100 + scala - 1) / scala;
    // Numbers start where "xx" would start, centred in their column.
    const auto inizio = [&](int x0) { return e.X(x0) + (e.X(200) - e.textWidth(QStringLiteral("xx"))) / 2; };
    const int larghezzaNome = PageEngine::fromScreenPixels(400);

    size_t fatte = 0;
    // Pages go on while works remain, and each page redraws its frame, title and headings.
    for (int pagina = 1; fatte < opere.size(); ++pagina) {
        if (pagina > 1)
            e.newPage();
        p.setFontName(kFont);
        e.box(kBriefLeft, 100, kBriefRight, 500);
        p.setFontSize(12);
        e.textCentred(100, 4650, 200, titolo);
        e.box(kBriefLeft, kBriefBodyTop, kBriefRight, kBriefBodyBottom);
        p.setFontSize(8);
        e.textCentred(100, 200, 600, QStringLiteral("N°"));
        e.textCentred(300, 2700, 600, QStringLiteral("Descrizione dell'opera"));
        e.textCentred(3000, 400, 550, QStringLiteral("Livello"));
        e.textCentred(3000, 400, 650, QStringLiteral("Proget."));
        const QString prio[] = {QStringLiteral("Gen."), QStringLiteral("Set."), QStringLiteral("Cat.")};
        for (int i = 0; i < 3; ++i) {
            e.textCentred(3400 + 200 * i, 200, 550, QStringLiteral("Prio."));
            e.textCentred(3400 + 200 * i, 200, 650, prio[i]);
        }
        e.textCentred(4000, 600, 550, QStringLiteral("Importo"));
        e.textCentred(4000, 600, 650, QStringLiteral("in migliaia di euro"));
        e.line(kBriefLeft, 750, kBriefRight, 750);

        int y = kBriefFirstRow;
        for (int n = 0; fatte < opere.size() && n < kBriefRowsPerPage; ++n) {
            const WorkRow& o = opere[fatte];
            p.setFontSize(8);
            const QStringList nome = e.wrapLines(o.name, larghezzaNome);
            // sotto is the line below the name's last line, where level, priorities and cost are
            // printed.
            const int sotto = y + int(nome.size()) * riga;
            // A row that would end below the body goes on the next page (unless it is alone there).
            if (n > 0 && sotto + 100 > kBriefBodyBottom)
                break;
            // The number is the work's overall position, so numbering continues across pages.
            e.textOut(inizio(100), e.Y(y), QString::number(fatte + 1));
            for (int i = 0; i < nome.size(); ++i)
                e.textAt(330, y + i * riga, nome[i]);
            e.textCentred(3000, 400, sotto, livelloBreve(o.designLevelCode));
            const int valori[] = {o.prioGen, o.prioSet, o.prioCat};
            for (int i = 0; i < 3; ++i)
                e.textOut(inizio(3400 + 200 * i), e.Y(sotto), QString::number(valori[i]));
            e.textRight(4500, sotto, shared::formatN(o.cost, 8, 0));
            // The separator goes 100 below sotto and the next row starts 70 after it. Each row
            // takes its name lines × riga + 170.
            y = sotto + 100;
            e.line(kBriefLeft, y, kBriefRight, y);
            y += 70;
            ++fatte;
        }
        // Column rules are drawn after the rows, down to the last separator (y − 70).
        for (int x : {300, 3000, 3400, 3600, 3800, 4000})
            e.line(x, kBriefBodyTop, x, y - 70);
        p.setFontSize(9);
        e.textAt(100, 6580, e.footerText());
        e.textRight(4650, 6580, QStringLiteral("pagina ") + QString::number(pagina));
    }
    // ContaPagine is set from the printer's page number before the job ends.
    m_stampe.state().ContaPagine = p.pageNumber();
    return e.endJob();
}

// --- menu entries --------------------------------------------------------------------------------------

bool ListeProgetti::MnuListaCompletaClick(ListaPriorita l) {
    VoceSezione voce;
    voce.domanda = QString::fromUtf8(lista(l).domanda);
    voce.titoloLavoro = QString::fromUtf8(lista(l).cover);
    // l is captured by value, so the stored lambda does not depend on this call's frame.
    voce.sezione = [this, l] { PrintListaCompleta(l); };
    return m_stampe.stampaVoce(voce);
}

bool ListeProgetti::MnuListaBreveClick(ListaPriorita l) {
    return stampaBreve(QString::fromUtf8(lista(l).domanda), sqlListaPriorita(l, true),
                       QString::fromUtf8(lista(l).title));
}

bool ListeProgetti::stampaBreve(const QString& domanda, const QString& sql, const QString& titolo) {
    // Answering no returns false before anything is read.
    if (!m_stampe.prompts().question(QStringLiteral("Messaggio"), domanda))
        return false;
    bool stampata = false;
    // True only when run succeeded and PrnListaBreve actually printed.
    const bool riuscita = m_stampe.run([&] {
        const Opere opere = leggiOpere(sql);
        m_stampe.state().TitoloListaBreve = titolo;
        stampata = PrnListaBreve(opere);
    });
    return riuscita && stampata;
}

bool ListeProgetti::Listaselezionata1Click(int ambito, int idSettore, int idSubSettore,
                                           const QString& titoloNodo, bool listaVuota) {
    // The question is asked before the empty-list check.
    if (!m_stampe.prompts().question(QStringLiteral("Attenzione !"),
                                     QStringLiteral("Vuoi stampare le schede selezionate ? ")))
        return false;
    if (listaVuota) {
        m_stampe.prompts().showMessage(QStringLiteral("Non ci sono schede da stamapre"));
        return false;
    }
    QString sql = sqlOpereEnte();
    QVariantMap params;
    QString titolo = QStringLiteral("Lista dei progetti");
    // Scope 2 limits the list to the sector, scope 3 to the sub-sector. Any other scope keeps all
    // the body's works under "Lista dei progetti".
    if (ambito == 2) {
        sql += QStringLiteral(" AND Progetti.\"Id_Settore\"=:vId_Settore");
        params.insert(QStringLiteral("vId_Settore"), idSettore);
        titolo = titoloNodo;
    } else if (ambito == 3) {
        sql += QStringLiteral(" AND Progetti.\"Id_SubSettore\"=:vId_SubSettore");
        params.insert(QStringLiteral("vId_SubSettore"), idSubSettore);
        titolo = titoloNodo;
    }
    bool stampata = false;
    const bool riuscita = m_stampe.run([&] {
        const Opere opere = leggiOpere(sql + kOrdineGenerale, params);
        m_stampe.state().TitoloListaBreve = titolo;
        // Numbered from 1: the brief list counts its own sheets, and leaves the counter on the last one
        // once it is printed.
        stampata = PrnListaBreve(opere);
    });
    return riuscita && stampata;
}

// --- the list of works -----------------------------------------------------------------------------------

bool ListeProgetti::stampaListaOpereBreve(const QString& sql, const QVariantMap& params,
                                          const QString& filtro, const QString& intestazione) {
    bool stampata = false;
    const bool riuscita = m_stampe.run([&] {
        const Opere opere = leggiOpere(sql, params, filtro);
        m_stampe.state().TitoloListaBreve = intestazione;
        stampata = PrnListaBreve(opere);
    });
    return riuscita && stampata;
}

bool ListeProgetti::stampaListaOpereCompleta(const QString& sql, const QVariantMap& params,
                                             const QString& filtro, const QString& intestazione,
                                             const QString& voce) {
    // Returns run's result alone, so a job cancelled at endJob still counts as printed.
    return m_stampe.run([&] {
        const Opere opere = leggiOpere(sql, params, filtro);
        // Set before the cover is printed in the new job.
        m_stampe.state().TitoloSezione = QStringLiteral("Elenco per priorità generale   ") + voce;
        m_stampe.beginJob(QPageLayout::Landscape, intestazione);
        m_stampe.PrnCopertinaSettore();
        m_stampe.newPage();
        PrnListaCompletaTolvAnno(opere, intestazione);
        (void)m_stampe.endJob(); // a job cancelled at the PDF printer's save dialog ends quietly
    });
}

void ListeProgetti::PrnListaCompletaTolvAnno(const Opere& opere, const QString& intestazione) {
    // Neither firstPage nor total is set, so FullListOptions' defaults apply. printFullList's page
    // count is discarded, leaving ContaPagine untouched.
    shared::printing::FullListOptions opzioni;
    opzioni.subtitle = intestazione;
    shared::printing::printFullList(m_stampe, opere, opzioni);
}

} // namespace tolvproject
