/*
 * Prints the three-year works programme as one landscape document, and its parts as jobs of their
 * own. StampaProgramma walks the sector tree: a presentation, then for each leaf an optional
 * sector cover, its report text and its works' sheets, then the priority lists, the goods and
 * annual lists, the general index and the publication certificate. m_disegnato records whether
 * anything was drawn yet, so a cover starts a new page only after earlier output. The index joins
 * page marks, either gathered during the run or stored in SubSettori, to section rows read once
 * per walk. stampaTuttoIlProgramma begins and ends the job on the calling thread, draws through
 * disegnaSulLavoro, then adopts the returned report state and writes its marks; the other entries
 * go through lavoroProprio.
 */
#include "tolvproject/reports/programma.h"

#include "data/connection.h"
#include "platform/longtask.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "shared/codetables.h"
#include "shared/openyear.h"
#include "tolvproject/reports/listabeniannuale.h"
#include "tolvproject/reports/listeprogetti.h"
#include "tolvproject/reports/schedecheck.h"
#include "tolvproject/reports/stampasullavoro.h"

#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace tolvproject {

using shared::SectorNode;

// Shown when a selection's walk drew nothing and its job was dropped.
const QString kSelezioneVuota = QStringLiteral("Nella selezione non c'è nulla da stampare");

namespace {

// The index pages' face, set again on each index page.
const QString kFaccia = QStringLiteral("Ms San Serif");
// The index's entries stay above the body box's bottom line.
constexpr int kFondoIndice = 4560;
// Dots printed in place of a missing date or act type, and the shorter ones in place of a missing
// act number.
const QString kPuntiniData = QStringLiteral("  .  .  .  .  .  .  .  .  .  .");
const QString kPuntiniNumero = QStringLiteral("  .  .  .  .");

QVector<QVariantList> righeDi(const shared::OpenYear& anno, const QString& sql,
                              const QVariantMap& valori = {}) {
    // Every read here throws PrintFailure, so a failed query inside a run aborts the job and shows
    // the error.
    if (!anno.isOpen())
        throw PrintFailure(QStringLiteral("L'archivio dell'anno non è aperto"));
    QVector<QVariantList> righe;
    QString error;
    if (!anno.connection()->rows(sql, valori, &righe, &error))
        throw PrintFailure(error);
    return righe;
}

// A date of the Ente row, or the dots of a date never entered (the zero date of the old tables included).
QString dataCertificato(const QVariant& valore) {
    // A value that is not a date gives an invalid QDate and prints as dots too.
    const QDate data = valore.toDate();
    if (!data.isValid() || data.year() == 1899)
        return kPuntiniData;
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The document title of a selection: the node's text, "Relazione <sector>" for a sector's report node.
QString titoloSelezione(const SectorNode& nodo) {
    // Falls back to the node's own text when its sector is not found.
    if (nodo.kind == SectorNode::Kind::SectorReport)
        if (const SectorNode* settore = shared::sectorTreeTop(nodo.idSettore))
            return QStringLiteral("Relazione ") + settore->text;
    return nodo.text;
}

// A landscape job of its own titled `titolo`: `pagine` draws into it (false: nothing to print, and the job
// is dropped), then the job goes to the printer. Unless it got there, the engine gives the report state
// back as it was and writes none of its marks.
enum class Consegna { Consegnato, Vuoto, NonConsegnato };
Consegna lavoroProprio(Stampe& s, const QString& titolo, const std::function<bool()>& pagine) {
    // Starts as not delivered, so a failure caught by run before the lambda sets a value leaves it
    // so.
    Consegna esito = Consegna::NonConsegnato;
    // A failure is shown there and leaves the job undelivered.
    (void)s.run([&] {
        s.beginJob(QPageLayout::Landscape, titolo);
        // pagine runs after beginJob, so it draws into the new job; its false drops the job
        // instead of printing an empty document.
        if (!pagine()) {
            s.dropJob();
            esito = Consegna::Vuoto;
            return;
        }
        // Only a true endJob counts as delivered; a false one keeps NonConsegnato.
        if (s.endJob())
            esito = Consegna::Consegnato;
    });
    return esito;
}

} // namespace

// --- rows and index ------------------------------------------------------------------------------------

RigheSezioni leggiSezioni(const shared::OpenYear& anno) {
    // Keyed by Id_SubSettore; a duplicate id keeps the last row returned.
    RigheSezioni righe;
    // Each section is joined to its sector for the sector's name, so a section without a sector
    // row is left out.
    for (const QVariantList& r : righeDi(
             anno, QStringLiteral("SELECT SubSettori.Id_SubSettore, SubSettori.Id_Settore, "
                                  "SubSettori.Denominazione, Settori.Denominazione FROM SubSettori, Settori "
                                  "WHERE SubSettori.Id_Settore = Settori.Id_Settore")))
        righe[r.value(0).toInt()] = {r.value(1).toInt(), r.value(2).toString(), r.value(3).toString()};
    return righe;
}

SegniIndice segniRegistrati(const shared::OpenYear& anno) {
    // Rows with Indice 0 or below are filtered out by the query.
    SegniIndice segni;
    for (const QVariantList& r :
         righeDi(anno, QStringLiteral("SELECT Id_SubSettore, Indice FROM SubSettori WHERE Indice > 0")))
        segni[r.value(0).toInt()] = r.value(1).toInt();
    return segni;
}

// Keeps only marks with a positive page whose section still has a row, so marks of sections with
// no row are dropped.
std::vector<VoceIndice> vociIndice(const RigheSezioni& righe, const SegniIndice& segni) {
    std::vector<VoceIndice> voci;
    for (const auto& [id, pagina] : segni) {
        const auto riga = righe.find(id);
        if (pagina > 0 && riga != righe.end())
            voci.push_back({id, riga->second.idSettore, riga->second.settore, riga->second.nome, pagina});
    }
    // The stable sort orders by page and keeps equal pages in the order the marks are iterated.
    std::stable_sort(voci.begin(), voci.end(),
                     [](const VoceIndice& a, const VoceIndice& b) { return a.pagina < b.pagina; });
    return voci;
}

QString titoloProgramma(const shared::OpenYear& anno) {
    // "c", body id, "tolv", year, ".pdf": also the job title of the whole programme.
    return QStringLiteral("c") + anno.idEnte() + QStringLiteral("tolv") + anno.year() +
           QStringLiteral(".pdf");
}

// --- the walk ------------------------------------------------------------------------------------------

StampaProgramma::StampaProgramma(Stampe& stampe, platform::Progress* avanzamento)
    : m_stampe(stampe), m_avanzamento(avanzamento), m_relazioni(stampe) {}

void StampaProgramma::passo(const QString& etichetta) {
    // Without a progress object the walk runs with no label and no cancel check.
    if (!m_avanzamento)
        return;
    // A cancel is checked before each step is labelled and counted.
    fermaSeAnnullata(m_avanzamento);
    m_avanzamento->setLabel(etichetta);
    m_avanzamento->advance();
}

const RigheSezioni& StampaProgramma::righe() {
    // Read on first use and kept, so one StampaProgramma queries the sections once.
    if (!m_righe)
        m_righe = leggiSezioni(m_stampe.annoAperto());
    return *m_righe;
}

bool StampaProgramma::settoreHaOpere(int idSettore) const {
    const shared::OpenYear& anno = m_stampe.annoAperto();
    // LIMIT 1: only whether this body has any works in the sector matters.
    return !righeDi(anno,
                    QStringLiteral("SELECT 1 FROM Progetti WHERE Id_Settore = :s AND Id_Ente = :e LIMIT 1"),
                    {{QStringLiteral("s"), idSettore}, {QStringLiteral("e"), anno.idEnte()}})
                .isEmpty();
}

void StampaProgramma::presentazione(const QString& titolo) {
    ReportState& stato = m_stampe.state();
    const shared::OpenYear& anno = m_stampe.annoAperto();
    // The short list title is cleared and the current section becomes the general report's id,
    // whose report text file is the one loaded.
    stato.TitoloSezione = titolo;
    stato.TitoloListaBreve.clear();
    stato.IdSubSettoreCorrente = shared::GeneralReportId;
    stato.FileRelazione = anno.paths().reportText(anno.year(), shared::GeneralReportId);
    // A positive PrnRelLoad result means pages were drawn; m_disegnato is only ever set to true.
    if (m_relazioni.PrnRelLoad(inizio()) > 0)
        m_disegnato = true;
}

void StampaProgramma::foglia(const SectorNode& nodo, Copertina copertina) {
    // A leaf whose section has no row prints nothing.
    const auto riga = righe().find(nodo.idSubSettore);
    if (riga == righe().end())
        return;
    ReportState& stato = m_stampe.state();
    const shared::OpenYear& anno = m_stampe.annoAperto();
    // The state is filled before any drawing, so the cover and reports read this section's names,
    // ids and report file.
    stato.TitoloListaBreve = riga->second.nome;
    stato.IdSettoreCorrente = riga->second.idSettore;
    stato.IdSubSettoreCorrente = nodo.idSubSettore;
    stato.TitoloSezione = riga->second.settore;
    stato.FileRelazione = anno.paths().reportText(anno.year(), nodo.idSubSettore);

    // Only sector report leaves get a cover: Sempre always, SeHaContenuto when the sector has
    // works of this body or a report text file exists, Mai never.
    if (nodo.kind == SectorNode::Kind::SectorReport &&
        (copertina == Copertina::Sempre ||
         (copertina == Copertina::SeHaContenuto &&
          (settoreHaOpere(riga->second.idSettore) ||
           QFileInfo(platform::Paths::resolveExisting(stato.FileRelazione)).isFile())))) {
        // A new page only when something precedes it, so a selection's first output uses the page
        // beginJob opened.
        if (m_disegnato)
            m_stampe.newPage();
        m_stampe.PrnCopertinaSettore();
        m_disegnato = true;
    }
    if (m_relazioni.PrnRelLoad(inizio()) > 0)
        m_disegnato = true;
    // Only the body's works: a year folder may hold another body's too.
    if (PrnSchedaCheck(m_stampe, {QString(), 0, nodo.idSubSettore}, inizio()) > 0)
        m_disegnato = true;
}

void StampaProgramma::StampaTolv(const SectorNode& nodo) {
    // The whole programme prints every sector report leaf's cover.
    foglia(nodo, Copertina::Sempre);
}

void StampaProgramma::StampaSelezione(const SectorNode& nodo) {
    // A sector prints each of its leaves, covers only with content; a sector report or category
    // node prints its own section without a cover.
    switch (nodo.kind) {
    case SectorNode::Kind::GeneralReport:
        presentazione(QStringLiteral("Relazione generale"));
        break;
    case SectorNode::Kind::Sector:
        for (const SectorNode& n : shared::sectorTree())
            if (n.isLeaf() && n.idSettore == nodo.idSettore)
                foglia(n, Copertina::SeHaContenuto);
        break;
    case SectorNode::Kind::SectorReport:
    case SectorNode::Kind::Category:
        foglia(nodo, Copertina::Mai);
        break;
    }
}

void StampaProgramma::programmaCompleto() {
    ReportState& stato = m_stampe.state();
    const auto& albero = shared::sectorTree();
    // One step per leaf plus nine fixed ones: cover, presentation, three priority lists, two
    // annual lists, index and certificate.
    if (m_avanzamento)
        m_avanzamento->setMaximum(
            std::count_if(albero.begin(), albero.end(), [](const SectorNode& n) { return n.isLeaf(); }) + 9);

    passo(QStringLiteral("Copertina"));
    // Drawn on the page beginJob opened; ContaPagine then takes the printer's page number,
    // replacing any earlier count.
    m_stampe.PrnCopertina();
    stato.ContaPagine = m_stampe.printer().pageNumber();
    m_disegnato = true;
    passo(QStringLiteral("Presentazione del programma"));
    presentazione(QStringLiteral("Presentazione del programma"));
    for (const SectorNode& n : albero) {
        if (!n.isLeaf())
            continue;
        passo(shared::sectorText(n.idSettore) + QStringLiteral(" - ") + n.text);
        StampaTolv(n);
    }

    ListeProgetti liste(m_stampe);
    passo(QStringLiteral("Elenco per priorità generale"));
    // Each list begins on a new page.
    liste.PrintListaCompleta(ListaPriorita::Generale, Inizio::NuovaPagina);
    passo(QStringLiteral("Elenco per priorità di settore"));
    liste.PrintListaCompleta(ListaPriorita::Settore, Inizio::NuovaPagina);
    passo(QStringLiteral("Elenco per priorità di categoria"));
    liste.PrintListaCompleta(ListaPriorita::Categoria, Inizio::NuovaPagina);
    ListaBeniAnnuale beni(m_stampe);
    passo(QStringLiteral("Lista dei beni da alienare"));
    beni.PrintListaBeniAlienareCompleta(Inizio::NuovaPagina);
    passo(QStringLiteral("Lista annuale degli interventi"));
    beni.PrintProgettiRealizzareAnnoIncorsoCompleta(Inizio::NuovaPagina);

    passo(QStringLiteral("Indice Generale"));
    // Marks gathered during this run are used when present; otherwise the index falls back to
    // those stored in the table.
    const SegniIndice* raccolti = m_stampe.segniRaccolti();
    const std::vector<VoceIndice> voci =
        vociIndice(righe(), raccolti ? *raccolti : segniRegistrati(m_stampe.annoAperto()));
    m_stampe.newPage();
    PrintIndice(voci);
    passo(QStringLiteral("Certificato di pubblicazione"));
    m_stampe.newPage();
    PrnCertificatodipubblicazione();
}

// --- index and certificate -----------------------------------------------------------------------------

int StampaProgramma::PrintIndice(const std::vector<VoceIndice>& voci) {
    Stampe& s = m_stampe;
    platform::Printer& p = s.printer();
    ReportState& stato = s.state();
    p.setFontName(kFaccia);
    // The scale is computed before the first X, so the index also prints correctly as a job of its
    // own.
    s.CalcolaPrnParametro();
    p.setFontSize(11);
    p.setFontBold(false);
    // The page numbers stand after the room of the longest name a section has.
    const int xPagina =
        s.X(2800 + 100) + s.textWidth(QStringLiteral("Riepilogo spesa per fonte di finanziamento "));
    // Keeps the division below off a zero scale.
    const int scala = s.ScalaY() > 0 ? s.ScalaY() : 100;
    // Line height in layout units rounded up: a 40-pixel text at scale 50 gives (4000 + 49) / 50 =
    // 80.
    const int altezza = (s.textHeight(QStringLiteral("Ag")) * 100 + scala - 1) / scala;

    size_t prossima = 0;
    int pagine = 0;
    // do-while prints at least one page, so an empty index still gets a framed page with footer
    // and label.
    do {
        // Pages after the first need a new page; the first uses the page the caller is on.
        if (pagine++ > 0)
            s.newPage();
        p.setFontName(kFaccia);
        s.headBox();
        p.setFontSize(14);
        s.textCentred(500, 6140, 400, QStringLiteral("Indice Generale"));
        s.box(500, 800, 6640, 4560);
        int y = 1200;
        // primaDellaPagina lets a page's first entry print even when it overflows, so an entry too
        // tall for the space still advances.
        for (bool primaDellaPagina = true; prossima < voci.size(); primaDellaPagina = false) {
            const VoceIndice& v = voci[prossima];
            // Fit check: at y 4400 with height 100 a titled entry needs 4400 + 150 + 100 = 4650 >
            // 4560 and moves over. Entries come sorted by page, so a sector heads again whenever
            // it recurs.
            const bool titolo = prossima == 0 || v.idSettore != voci[prossima - 1].idSettore;
            // A sector's name goes with its first entry; what does not fit above the bottom goes over.
            if (!primaDellaPagina && y + (titolo ? 150 : 0) + altezza > kFondoIndice)
                break;
            p.setFontSize(11);
            if (titolo) {
                y += 50;
                p.setFontBold(true);
                s.textAt(2500, y, v.settore);
                p.setFontBold(false);
                y += 100;
            }
            s.textAt(2800, y, v.nome);
            // The page number goes at the column computed above, in device pixels.
            s.textOut(xPagina, s.Y(y), QString::number(v.pagina));
            y += 100;
            ++prossima;
        }
        s.footer();
        // Labels count on from ContaPagine: with 20 counted, the first index page reads 21.
        s.pageLabel(stato.ContaPagine + pagine);
    } while (prossima < voci.size());
    // The counter grows only once all index pages are printed.
    stato.ContaPagine += pagine;
    return pagine;
}

void StampaProgramma::PrnCertificatodipubblicazione() {
    Stampe& s = m_stampe;
    platform::Printer& p = s.printer();
    const shared::OpenYear& anno = s.annoAperto();
    // The body's id is matched ignoring case.
    const QVector<QVariantList> ente =
        righeDi(anno,
                QStringLiteral("SELECT Data_Approvazione, DataPubblicazione, Tipo_Provvedimento, "
                               "Numero_Provvedimento FROM Ente WHERE upper(ID_Ente) = upper(:e)"),
                {{QStringLiteral("e"), anno.idEnte()}});
    // No matching row gives an empty list, so every field prints as dots.
    const QVariantList riga = ente.value(0);
    const QString approvazione = dataCertificato(riga.value(0));
    const QString pubblicazione = dataCertificato(riga.value(1));
    const QString tipo = riga.value(2).toString().isEmpty() ? kPuntiniData : riga.value(2).toString();
    // Read as a double and truncated toward zero; below 1 prints dots.
    const int numero = int(riga.value(3).toDouble());
    const QString numeroAtto = numero < 1 ? kPuntiniNumero : QString::number(numero);
    // Always " di ", whatever the body's code.
    const QString nomeEnte = intestazioneAnno(anno, NomeEnte::SempreDi).bodyName;
    const int y = anno.yearNumber();

    s.CalcolaPrnParametro();
    p.setPenWidth(1);
    s.box(500, 250, 6550, 4500);
    s.coatOfArms(650);
    p.setFontName(QStringLiteral("Times New Roman"));
    p.setFontSize(20);
    s.textCentred(500, 6160, 1050, nomeEnte);
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(11);
    s.textCentred(500, 6160, 1800, QStringLiteral("CERTIFICATO DI PUBBLICAZIONE"));
    p.setFontSize(10);
    const QString sottoscritto = QStringLiteral("Il sottoscritto   (1)");
    s.textAt(1300, 2100, sottoscritto);
    // The signer's name goes on the line after the text; the signature's line starts further on.
    const int inizioRiga = s.X(1300) + 100 + s.textWidth(sottoscritto);
    // The signer's line sits at 2195, just under the text at 2100, and runs to X(5640).
    p.line(inizioRiga, s.Y(2195), s.X(5640), s.Y(2195));
    s.textCentred(500, 6160, 2400, QStringLiteral("ATTESTA"));
    s.textAt(
        1300, 2700,
        QStringLiteral("che lo schema di programma dei lavori pubblici, triennio di riferimento %1 - %2, "
                       "e l'aggiornamento annuale  %1")
            .arg(y)
            .arg(y + 2));
    s.textAt(1300, 2800,
             QStringLiteral("sono stati resi pubblici, ai sensi di legge, in data ") + pubblicazione);
    s.textAt(1300, 2900,
             QStringLiteral("e sono stati approvati con ") + tipo + QStringLiteral("  n. ") + numeroAtto +
                 QStringLiteral(" del ") + approvazione);
    // The stamp's circle: every value scaled across, so that it stays round.
    p.ellipse(s.X(1300), s.X(3400), s.X(1900), s.X(4000));
    // The signature line starts 700 pixels right of the signer's line and ends at the same point.
    p.line(inizioRiga + 700, s.Y(3900), s.X(5640), s.Y(3900));
    const QString timbro = QStringLiteral("(timbro e firma)");
    // Centres the caption between inizioRiga and X(6900): at scale 100 with inizioRiga 2000 and a
    // 600-pixel caption, (2000 + 6900 - 600) / 2 = 4150.
    s.textOut((inizioRiga + s.X(6900) - s.textWidth(timbro)) / 2, s.Y(3950), timbro);
    p.setFontSize(9);
    s.textAt(600, 4300, QStringLiteral("(1)  generalità e carica ricoperta"));
}

// --- menu entries --------------------------------------------------------------------------------------

bool stampaTuttoIlProgramma(Stampe& s, platform::LongTask& lavoro) {
    platform::Prompts& prompts = s.prompts();
    const platform::PdfPrinterSwitch pdf(s.printer().registry());
    // The job begins and ends on the window's thread (the PDF printer asks where to save it); in between
    // only the worker draws on the printer, while this thread waits for it.
    if (!s.run([&] { s.beginJob(QPageLayout::Landscape, titoloProgramma(s.annoAperto())); }))
        return false;
    const PagineDisegnate esito =
        disegnaSulLavoro(s, lavoro, QStringLiteral("Stampa di tutto il programma"),
                         [](Stampe& proprio, platform::Progress& avanzamento) {
                             StampaProgramma(proprio, &avanzamento).programmaCompleto();
                         });
    // Anything short of fully drawn drops the job; a cancel reports that the old index stands, any
    // other end shows its error.
    if (esito.fine != PagineDisegnate::Fine::Disegnate) {
        s.dropJob();
        if (esito.fine == PagineDisegnate::Fine::Annullate)
            prompts.showMessage(QStringLiteral("Stampa del programma annullata: l'indice dell'ultimo "
                                               "programma stampato è rimasto com'era."));
        else
            prompts.error(esito.errore);
        return false;
    }
    bool consegnato = false;
    // A failed or undelivered end keeps the previous report state and stored marks.
    if (!s.run([&] { consegnato = s.endJob(); }) || !consegnato)
        return false;
    // Only a delivered programme copies the returned report state back, so the counters describe
    // the printed document.
    s.state() = esito.stato;
    // The index now describes this programme, and only this one.
    const shared::Esito scritto = s.scriviSegni(esito.segni, true);
    // The print stands even when the marks fail to save; the false reports only the missing index.
    if (!scritto.ok()) {
        prompts.error(
            QStringLiteral("Il programma è stato stampato, ma il suo indice non è stato registrato.\n\n") +
            scritto.errore());
        return false;
    }
    return true;
}

bool stampaSelezione(Stampe& s, const SectorNode* nodo) {
    platform::Prompts& prompts = s.prompts();
    if (!nodo) {
        prompts.message(platform::Prompts::Icon::None, QStringLiteral("Messaggio"),
                        QStringLiteral("Nessun settore selezionato"));
        return false;
    }
    if (!prompts.question(QStringLiteral("Messaggio"),
                          QStringLiteral("Vuoi stampare il settore selezionato ?")))
        return false;
    // An empty result stops before any job begins.
    const std::optional<int> ultima = s.chiediNumerazione(QStringLiteral("Ultima pagina stampata"));
    if (!ultima)
        return false;

    const Consegna esito = lavoroProprio(s, titoloSelezione(*nodo), [&] {
        // Set inside the job, so the numbering takes effect only after beginJob succeeded.
        s.state().ContaPagine = *ultima;
        StampaProgramma walk(s);
        walk.StampaSelezione(*nodo);
        // False when the walk drew nothing, which drops the job and shows kSelezioneVuota.
        return walk.disegnato();
    });
    if (esito == Consegna::Vuoto)
        prompts.showMessage(kSelezioneVuota);
    return esito == Consegna::Consegnato;
}

bool stampaUltimoIndice(Stampe& s) {
    return lavoroProprio(s, QStringLiteral("Indice Generale"), [&] {
               const shared::OpenYear& anno = s.annoAperto();
               // Uses the stored marks only, so it reprints the last recorded index, its labels
               // counting on from the current ContaPagine.
               StampaProgramma(s).PrintIndice(vociIndice(leggiSezioni(anno), segniRegistrati(anno)));
               // Always true, so even an index with no entries prints as one framed page.
               return true;
           }) == Consegna::Consegnato;
}

bool stampaCertificato(Stampe& s) {
    return lavoroProprio(s, QStringLiteral("Certificato di pubblicazione"), [&] {
               // The certificate is drawn on the job's first page and the job is then delivered.
               StampaProgramma(s).PrnCertificatodipubblicazione();
               return true;
           }) == Consegna::Consegnato;
}

} // namespace tolvproject
