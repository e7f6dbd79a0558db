#include "tolvproject/reports/schedecheck.h"

#include "data/connection.h"
#include "data/query.h"
#include "platform/longtask.h"
#include "platform/money.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/reports/schedetabelle.h"
#include "tolvproject/reports/stampasullavoro.h"
#include "tolvproject/reports/stampe.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tolvproject {

using shared::printing::PageEngine;
namespace tab = schede;

const QString kCondizioneListaAnnuale = QStringLiteral(" AND Progetti.\"RealizazioneAnnoincorso\"='si'     ");
const QString kNessunaScheda = QStringLiteral("Non ci sono schede da stamapre");

namespace {

const QString kFaccia = QStringLiteral("Ms San Serif");
const QString kFacciaGraffa = QStringLiteral("Abadi MT Condensed Light");
const QString kSi = QStringLiteral("si");
constexpr int kCorpo = 8;
// A name too long for its block is printed smaller, down to this size, before it is cut.
constexpr int kCorpoMinimo = 6;
const QString kPuntini = QStringLiteral("…");

QString testo(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QStringList campiLetti() {
    QStringList campi{QStringLiteral("Denominazione"),
                      QStringLiteral("Denominazione_1"),
                      QStringLiteral("Denominazione_2"),
                      QStringLiteral("TipoProgetto"),
                      QStringLiteral("LivelloProgetto"),
                      QStringLiteral("CostoProgetto"),
                      QStringLiteral("Zona"),
                      QStringLiteral("Responsabile"),
                      QStringLiteral("RealizazioneAnnoincorso"),
                      QStringLiteral("ConformitaUrbanistica")};
    for (const tab::Priorita& p : tab::kPriorita)
        campi.append(QString::fromLatin1(p.campo));
    for (const tab::Fonte& f : tab::kFonti) {
        campi.append(QString::fromLatin1(f.flag));
        campi.append(QString::fromLatin1(f.importo));
        if (f.capitolo)
            campi.append(QString::fromLatin1(f.capitolo));
    }
    return campi;
}

// The lines of a text kept to a box `larghezza` layout units wide and `spazio` device pixels high: in the
// block's size when they fit, otherwise a point smaller at a time down to kCorpoMinimo; what still does
// not fit is cut, the last line kept ending with "…". The canvas is left at the size the lines were
// measured in.
QStringList righeAdattate(PageEngine& m, const QString& testo, int larghezza, int spazio) {
    auto altezza = [&m](const QStringList& righe) {
        int h = 0;
        for (const QString& r : righe)
            h += m.textHeight(r);
        return h;
    };
    QStringList righe;
    for (int corpo = kCorpo; corpo >= kCorpoMinimo; --corpo) {
        m.printer().setFontSize(corpo);
        righe = m.wrapLines(testo, larghezza);
        if (altezza(righe) <= spazio)
            return righe;
    }
    QStringList tenute;
    int h = 0;
    for (const QString& r : std::as_const(righe)) {
        h += m.textHeight(r);
        if (h > spazio)
            break;
        tenute.append(r);
    }
    if (tenute.isEmpty())
        return tenute;
    QString ultima = tenute.last();
    while (!ultima.isEmpty() && (ultima.endsWith(u' ') || m.textWidth(ultima + kPuntini) > m.X(larghezza)))
        ultima.chop(1);
    tenute.last() = ultima + kPuntini;
    return tenute;
}

// The lines of a work's name, which stays between the layout rows `alto` and `fondo`, wrapped at the
// width the forms have always given names.
QStringList righeNome(PageEngine& m, const QString& nome, int alto, int fondo) {
    return righeAdattate(m, nome, PageEngine::fromScreenPixels(200), m.Y(fondo) - m.Y(alto));
}

// The sheets of the works of one query, drawn on the job in progress.
class Fogli {
public:
    Fogli(PageEngine& motore, data::Query& progetti) : m(motore), p(motore.printer()), q(progetti) {}

    int disegna(int paginaPrecedente, InizioSchede inizio, platform::Progress* avanzamento) {
        QString error;
        if (!q.requireFields(campiLetti(), &error))
            throw PrintFailure(error);
        q.first();
        const int n = q.rowCount();
        const int fogli = (n + 1) / 2;
        if (avanzamento)
            avanzamento->setMaximum(fogli);
        m.CalcolaPrnParametro();
        if (fogli > 0 && inizio == InizioSchede::NuovaPagina)
            m.newPage();
        for (int i = 1; i <= fogli; ++i) {
            fermaSeAnnullata(avanzamento);
            foglio();
            blocco(tab::kSuperiore, q.recNo() + 1);
            if (q.recNo() + 1 < n) {
                q.next();
                griglia(tab::kGrigliaInferiore);
                blocco(tab::kInferiore, q.recNo() + 1);
            }
            m.footer();
            m.pageLabel(paginaPrecedente + i);
            if (avanzamento)
                avanzamento->advance();
            if (i < fogli) {
                q.next();
                m.newPage();
            }
        }
        return fogli;
    }

private:
    // Frame, heading of the upper work's sector and sub-sector, the upper grid and the column headings.
    // No face is set here: the first sheet keeps the one the canvas holds.
    void foglio() {
        m.headBox();
        p.setFontSize(12);
        m.textCentred(500, 6140, 400, testo(tab::kTitolo));
        m.box(500, 800, 6640, 1140);
        p.setFontSize(10);
        m.textAt(600, 910, q.asString(u"Denominazione"));
        const QString sub = q.asString(u"Denominazione_1");
        m.textOut(m.X(6640) - m.X(150) - m.textWidth(sub), m.Y(910), sub);
        m.box(500, 1240, 6640, 4560);
        griglia(tab::kGrigliaSuperiore);
        p.setFontSize(8);
        for (const tab::Intestazione& h : tab::kIntestazioni) {
            if (!h.righe[1]) {
                m.textCentred(h.x, h.larghezza, tab::kIntestazioneUnicaY, testo(h.righe[0]));
                continue;
            }
            for (int r = 0; r < 2; ++r)
                m.textCentred(h.x, h.larghezza, tab::kIntestazioneY[r], testo(h.righe[r]));
        }
    }

    template <size_t N> void griglia(const tab::Linea (&linee)[N]) {
        p.setPenWidth(2);
        for (const tab::Linea& l : linee)
            m.line(l.x1, l.y1, l.x2, l.y2);
    }

    // A box from device x a to b over the layout row y .. y + 100, crossed when ticked.
    void casella(int a, int b, int y, bool spuntata) {
        p.rectangle(a, m.Y(y), b, m.Y(y + 100));
        if (!spuntata)
            return;
        p.line(a, m.Y(y), b, m.Y(y + 100));
        p.line(a, m.Y(y + 100), b, m.Y(y));
    }

    // A text whose right edge is at device x `fine`.
    void finoA(int fine, int y, const QString& t) { m.textOut(fine - m.textWidth(t), m.Y(y), t); }

    bool si(const char* campo) const { return q.asString(QString::fromLatin1(campo)) == kSi; }

    void blocco(const tab::Blocco& b, int numero) {
        const int d = b.scarto;
        p.setFontName(kFaccia);
        p.setFontSize(9);
        if (b.numeroCentrato)
            m.textCentred(b.numeroX, 250, tab::kNumeroY + d, QString::number(numero));
        else
            m.textAt(b.numeroX, tab::kNumeroY + d, QString::number(numero));

        int y = m.Y(b.nomeY);
        for (const QString& riga : righeNome(m, q.asString(u"Denominazione_2"), b.nomeY, b.nomeFondo)) {
            m.textOut(m.X(tab::kNomeX), y, riga);
            y += m.textHeight(riga);
        }
        p.setFontSize(kCorpo);

        const int tipo = q.asInt(u"TipoProgetto");
        const int tx = m.X(tab::kTipiX) + m.textWidth(QStringLiteral("Completamento"));
        for (int r = 0; r < int(std::size(tab::kTipi)); ++r) {
            const int yr = tab::kTipi[r].y + d;
            finoA(tx, yr, testo(tab::kTipi[r].testo));
            casella(tx + m.X(50), tx + m.X(150), yr, tipo == r + 1);
        }

        const int livello = q.asInt(u"LivelloProgetto");
        const int lx = m.X(tab::kLivelliX) + m.textWidth(QStringLiteral("Studio fattibilità"));
        for (const tab::Livello& l : tab::kLivelli) {
            finoA(lx, l.y + d, testo(l.testo));
            casella(lx + m.X(50), lx + m.X(150), l.y + d, livello == l.codice);
        }

        const int px = m.X(tab::kPrioritaX) + m.textWidth(QStringLiteral("Categoria"));
        for (const tab::Priorita& pr : tab::kPriorita) {
            const int yr = pr.y + d;
            finoA(px, yr, testo(pr.testo));
            p.rectangle(px + m.X(70), m.Y(yr), px + m.X(300), m.Y(yr + 100));
            m.textOut(px + m.X(150), m.Y(yr + 10), QString::number(q.asInt(QString::fromLatin1(pr.campo))));
        }

        fonti(b);
        striscia(d);
    }

    void fonti(const tab::Blocco& b) {
        const int d = b.scarto;
        const int bx = m.X(tab::kFontiX) + m.textWidth(QStringLiteral("Provincia"));
        for (const tab::Fonte& f : tab::kFonti) {
            if (f.dopoCasella)
                m.textOut(bx + m.X(200), m.Y(f.y + d), testo(f.testo));
            else
                finoA(bx, f.y + d, testo(f.testo));
        }
        finoA(bx - m.X(100), tab::kMutuoY + d, QStringLiteral("Mutuo"));
        m.textOut(bx + m.X(400), m.Y(b.totaleEtichettaY), QStringLiteral("Totale progetto"));

        p.setFontName(kFacciaGraffa);
        p.setFontSize(16);
        finoA(bx, tab::kGraffaY + d, QStringLiteral("{"));
        p.setFontSize(kCorpo);
        for (const tab::Fonte& f : tab::kFonti) {
            const int yr = f.y + d;
            casella(bx + m.X(50), bx + m.X(150), yr, si(f.flag));
            p.rectangle(m.X(5900), m.Y(yr), m.X(6500), m.Y(yr + 100));
            if (!f.capitolo)
                continue;
            p.rectangle(bx + m.X(200), m.Y(yr), bx + m.X(830), m.Y(yr + 100));
            const int capitolo = q.asInt(QString::fromLatin1(f.capitolo));
            if (capitolo > 0)
                m.textOut(bx + m.X(300), m.Y(yr + 10), QString::number(capitolo));
        }

        p.setFontName(kFaccia);
        for (const tab::Fonte& f : tab::kFonti)
            importo(b, QString::fromLatin1(f.importo), f.y + d + 10, false);
        importo(b, QStringLiteral("CostoProgetto"), b.totaleY, true);
    }

    // "%8.0n", placed by the width of the plain number; an amount of 0 or less only when `sempre`.
    void importo(const tab::Blocco& b, const QString& campo, int y, bool sempre) {
        const platform::Money valore = platform::Money::fromVariant(q.value(campo));
        const qint64 intero = shared::unitaIntere(valore);
        if (intero <= 0 && !sempre)
            return;
        const QString semplice = QString::number(intero);
        m.textOut(m.X(b.importiX) - m.textWidth(semplice), m.Y(y), shared::formatN(valore, 8, 0));
    }

    void striscia(int d) {
        const int y = tab::kStrisciaY + d;
        m.textAt(tab::kZonaX, y, QStringLiteral("Zona:"));
        const QString anno = QStringLiteral("Progetto da realizzazione nel 1° anno");
        const QString conformita = QStringLiteral("Conformità urbanistica");
        const int rx = m.X(tab::kAnnoX) + m.textWidth(anno);
        // The zone and the official keep to the room up to the next label of the strip.
        nellaStriscia(m.X(tab::kZonaTestoX) + m.textWidth(QStringLiteral("Zona")),
                      m.X(tab::kAnnoX) - m.X(tab::kStaccoStriscia), d, q.asString(u"Zona"));
        m.textAt(tab::kAnnoX, y, anno);
        casella(rx + m.X(50), rx + m.X(150), y, si("RealizazioneAnnoincorso"));
        nellaStriscia(rx + m.X(200),
                      m.X(tab::kConformitaFine) - m.textWidth(conformita) - m.X(tab::kStaccoStriscia), d,
                      QStringLiteral("Funzionario resp.: ") + q.asString(u"Responsabile"));
        m.textRight(tab::kConformitaFine, y, conformita);
        casella(m.X(tab::kConformitaCasella), m.X(tab::kConformitaCasella + 100), y,
                si("ConformitaUrbanistica"));
    }

    // A text of the strip from device x `inizio` to `fine`: on the strip's line when it fits there,
    // otherwise by the names' rule in the band under the total's row, its lines centred in the band.
    void nellaStriscia(int inizio, int fine, int d, const QString& testo) {
        const int larghezza = std::max(1, (fine - inizio) * 100 / std::max(1, m.ScalaX()));
        const int alto = m.Y(tab::kStrisciaAlto + d);
        const int spazio = m.Y(tab::kStrisciaFondo + d) - alto;
        const QStringList righe = righeAdattate(m, testo, larghezza, spazio);
        if (righe.size() == 1) {
            m.textOut(inizio, m.Y(tab::kStrisciaY + d), righe.first());
        } else {
            int h = 0;
            for (const QString& r : righe)
                h += m.textHeight(r);
            int y = alto + (spazio - h) / 2;
            for (const QString& r : righe) {
                m.textOut(inizio, y, r);
                y += m.textHeight(r);
            }
        }
        p.setFontSize(kCorpo);
    }

    PageEngine& m;
    platform::Printer& p;
    data::Query& q;
};

// The sheets labelled on from ContaPagine, which then becomes the last label printed.
int schedeDopoContaPagine(Stampe& s, data::Query& progetti, InizioSchede inizio,
                          platform::Progress* avanzamento = nullptr) {
    const int fogli = disegnaSchede(s, progetti, s.state().ContaPagine, inizio, avanzamento);
    s.state().ContaPagine += fogli;
    return fogli;
}

// The SQL of the works of a selection and its values.
std::pair<QString, QVariantMap> sqlSchede(const SelezioneSchede& selezione) {
    QString sql = sqlOpereEnte();
    QVariantMap params;
    if (selezione.idSettore != 0) {
        sql += QStringLiteral(" AND Progetti.\"Id_Settore\"=:vId_Settore");
        params.insert(QStringLiteral("vId_Settore"), selezione.idSettore);
    }
    if (selezione.idSubSettore != 0) {
        sql += QStringLiteral(" AND Progetti.\"Id_SubSettore\"=:vId_SubSettore");
        params.insert(QStringLiteral("vId_SubSettore"), selezione.idSubSettore);
    }
    // The condition is the program's own text (the annual-list test), never the user's.
    sql += selezione.condizione;
    return {sql, params};
}

// Whether a selection has works to print; false once the user was told that they cannot be read or
// that there are none. Counted, not read: the rows are read where the sheets are drawn.
bool haSchede(Stampe& s, const SelezioneSchede& selezione) {
    auto [sql, params] = sqlSchede(selezione);
    params.insert(QStringLiteral("vId_Ente"), s.annoAperto().idEnte());
    QString error;
    const QVariant opere =
        s.annoAperto().isOpen()
            ? s.annoAperto().connection()->scalar(
                  QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"), params, &error)
            : QVariant();
    if (!opere.isValid()) {
        s.prompts().error(error.isEmpty() ? QStringLiteral("L'archivio dell'anno non è aperto") : error);
        return false;
    }
    if (opere.toInt() == 0) {
        s.prompts().showMessage(kNessunaScheda);
        return false;
    }
    return true;
}

// The forms of `selezione` in a landscape job of its own titled `titolo`, on the current printer: the
// PDF printer asks where first; then the sheets are drawn off the window's thread, with progress and
// Annulla, labelled on from `paginaPrecedente`, or from ContaPagine, which then counts them. Cancelled at
// the save dialog or in the progress dialog: nothing printed, nothing said.
bool schedeSulLavoro(Stampe& s, platform::LongTask& lavoro, const QString& titolo,
                     const SelezioneSchede& selezione, std::optional<int> paginaPrecedente) {
    bool consegnato = false;
    const bool riuscito = s.run([&] {
        s.beginJob(QPageLayout::Landscape, titolo);
        if (!s.askDestination()) {
            s.dropJob();
            return;
        }
        const PagineDisegnate esito = disegnaSulLavoro(
            s, lavoro, QStringLiteral("Stampa delle schede"),
            [&](Stampe& proprio, platform::Progress& avanzamento) {
                QString error;
                const auto progetti = apriSchede(proprio.annoAperto(), selezione, &error);
                if (!progetti)
                    throw PrintFailure(error);
                if (paginaPrecedente)
                    disegnaSchede(proprio, *progetti, *paginaPrecedente, InizioSchede::PaginaCorrente,
                                  &avanzamento);
                else
                    schedeDopoContaPagine(proprio, *progetti, InizioSchede::PaginaCorrente, &avanzamento);
            });
        if (esito.fine == PagineDisegnate::Fine::Annullate) {
            s.dropJob();
            return;
        }
        if (esito.fine == PagineDisegnate::Fine::Fallite)
            throw PrintFailure(esito.errore);
        s.state() = esito.stato;
        consegnato = s.endJob(); // false: cancelled at the save dialog, quietly
    });
    return riuscito && consegnato;
}

// Asked, CondizioneLista set, the works counted; a job of its own unless there is none.
bool stampaDaMenu(Stampe& s, platform::LongTask& lavoro, const QString& domanda, const QString& condizione,
                  const QString& titolo) {
    if (!s.prompts().question(QStringLiteral("Messaggio"), domanda))
        return false;
    s.state().CondizioneLista = condizione;
    const SelezioneSchede selezione{s.state().CondizioneLista};
    if (!haSchede(s, selezione))
        return false;
    return schedeSulLavoro(s, lavoro, titolo, selezione, std::nullopt);
}

} // namespace

std::unique_ptr<data::Query> apriSchede(const shared::OpenYear& anno, const SelezioneSchede& selezione,
                                        QString* error) {
    const auto [sql, params] = sqlSchede(selezione);
    return anno.query(
        QStringLiteral("QPrnProgetti"),
        sql + QStringLiteral(
                  " ORDER BY Progetti.\"PrioGen\", Progetti.\"Id_Settore\", Progetti.\"Id_Progetto\""),
        params, error);
}

int disegnaSchede(PageEngine& motore, data::Query& progetti, int paginaPrecedente, InizioSchede inizio,
                  platform::Progress* avanzamento) {
    return Fogli(motore, progetti).disegna(paginaPrecedente, inizio, avanzamento);
}

int PrnSchedaCheck(Stampe& stampe, const SelezioneSchede& selezione, InizioSchede inizio) {
    QString error;
    const std::unique_ptr<data::Query> progetti = apriSchede(stampe.annoAperto(), selezione, &error);
    if (!progetti)
        throw PrintFailure(error);
    // Within the programme a page's label is the counter's next value, whatever page of the job it is.
    const int fogli = disegnaSchede(stampe, *progetti, stampe.state().ContaPagine, inizio);
    stampe.state().ContaPagine += fogli;
    return fogli;
}

bool MnuSchedelistaannualeClick(Stampe& stampe, platform::LongTask& lavoro) {
    return stampaDaMenu(stampe, lavoro, QStringLiteral("Vuoi stampare le schede della lista annuale ?"),
                        kCondizioneListaAnnuale, QStringLiteral("Schede dei progetti lista annuale"));
}

bool SchedeprogrammatriennaleClick(Stampe& stampe, platform::LongTask& lavoro) {
    return stampaDaMenu(stampe, lavoro, QStringLiteral("Vuoi stampare le schede del programma triennale ?"),
                        QString(), QStringLiteral("Schede dei progetti programma triennale"));
}

bool StampaSchede(Stampe& stampe, const SelezioneSchede& selezione, platform::LongTask& lavoro) {
    if (!haSchede(stampe, selezione))
        return false;
    const std::optional<int> ultima = stampe.chiediNumerazione(QStringLiteral("Ultima pagina stampata"));
    if (!ultima)
        return false;
    platform::PdfPrinterSwitch pdf(stampe.printer().registry());
    return schedeSulLavoro(
        stampe, lavoro, QStringLiteral("Schede_Tolv_") + stampe.annoAperto().year() + QStringLiteral(".pdf"),
        selezione, *ultima);
}

} // namespace tolvproject
