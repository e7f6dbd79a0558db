/*
 * The five forms are built as HTML pages from the year's database. compilaScheda reads the body's
 * data; then one of scheda1 to scheda4 fills a list whose index n is the value of the template's
 * Campo[n] and, for forms with a table, the rows. riempiModello merges both into the form's
 * template, and ProduciScheda writes the page to the form's file. Compilazione carries the
 * connection, the context, the body's data and the first error to every step. Text cells are
 * escaped through cella, while td takes markup as it is.
 */
#include "tolvschede/schede/schedehtml.h"

#include "platform/cp1252.h"
#include "shared/formato.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/codici.h"
#include "tolvschede/schede/lettura.h"
#include "tolvschede/schede/modelli.h"

namespace tolvschede {

using platform::Money;
using shared::Risultato;

QString importoScheda(Money importo) {
    return shared::formatN(importo, 12, 2);
}

namespace {

// Each attribute string starts with a space so it can follow "<td" directly.
const QString kDestra = QStringLiteral(" align=\"right\"");
const QString kSinistra = QStringLiteral(" align=\"left\"");
// A dash between non-breaking spaces, for the columns the forms leave without data.
const QString kVuota = QStringLiteral("&nbsp;-&nbsp;");

QString td(const QString& html, const QString& attributi = {}) {
    // The two-argument arg fills %1 and %2 in one pass, so a "%1" or "%2" inside the inserted
    // texts is left as it is.
    return QStringLiteral("<td%1>%2</td>").arg(attributi, html);
}
QString cella(const QString& testo, const QString& attributi = {}) {
    return td(testoHtml(testo), attributi);
}
// An amount stays on one line.
QString cellaImporto(Money importo, const QString& attributi = kDestra) {
    return td(importoScheda(importo), attributi + QStringLiteral(" nowrap"));
}
QString riga(const QStringList& celle) {
    // Each row ends with CR LF, like the template's lines.
    return QStringLiteral("<tr>") + celle.join(QString()) + QStringLiteral("</tr>\r\n");
}

QString triennio(int anno) {
    // 2025 gives "2025/2027".
    return QStringLiteral("%1/%2").arg(anno).arg(anno + 2);
}

QString sn(bool si) {
    return si ? QStringLiteral("S") : QStringLiteral("N");
}

// A code table's text of an integer field; empty for an empty field.
QString codice(const Righe& r, int i, const QString& campo, QString (*tabella)(int)) {
    // The empty check comes first, so an empty field prints as an empty cell rather than as the
    // table's text for 0.
    return r.vuoto(i, campo) ? QString() : tabella(int(r.intero(i, campo)));
}

Money somma3(const Righe& r, int i, const QString& campo) {
    Money m;
    // The three fields are campo with 1, 2 and 3 appended, such as "Capitali_privati1" to
    // "Capitali_privati3".
    for (int k = 1; k <= 3; ++k)
        m += r.importo(i, campo + QString::number(k));
    return m;
}

// Start or end of works as form 3 prints it: the quarter, "°/", the year.
QString trimestreAnno(const QString& trim) {
    // The year is the first four characters and the quarter the fifth: "20252" gives "2°/2025".
    return trim.mid(4, 1) + QStringLiteral("°/") + trim.left(4);
}

// The summary rows in order of year, numbered in that order (RecNo), as form 2 lists them.
QString sqlRiepilogoPerAnno() {
    return TDataModule1::sqlRiepilogoProgetti(QStringLiteral("Tolv_Anno"));
}

struct Compilazione {
    data::Connection& db;
    const ContestoSchede& c;
    DatiEnte ente;
    QString errore;

    bool leggi(Righe& r, const QString& sql) {
        return r.leggi(db, sql, {{QStringLiteral("e"), c.idEnte}, {QStringLiteral("y"), c.anno}}, &errore);
    }
    QStringList valoriComuni(const QString& anni, const QString& nota) const {
        // Campo[0] to Campo[3]: the years, the body's name, the note and an empty value.
        return {anni, ente.Nome_Ente, nota, QString()};
    }
};

bool scheda1(Compilazione& x, QStringList* valori) {
    RigaScheda1 s;
    Righe forniture;
    if (!leggiScheda1(x.db, x.c.idEnte, &s, &x.errore) ||
        !x.leggi(forniture, QStringLiteral("SELECT CodFonte, Importo FROM Forniture")))
        return false;
    // The goods and services by funding source: "01".."04" have their rows, any other code is "Altro".
    Money f[4], fa;
    for (int i = 0; i < forniture.size(); ++i) {
        const QString fonte = forniture.testo(i, QStringLiteral("CodFonte"));
        // Only a two-character code of "0" and a digit from 1 to 4 picks a row: "03" adds to f[2],
        // while "05", "3" or "0x" add to fa.
        const int n = fonte.size() == 2 && fonte[0] == u'0' ? fonte[1].digitValue() : -1;
        (n >= 1 && n <= 4 ? f[n - 1] : fa) += forniture.importo(i, QStringLiteral("Importo"));
    }
    const Money tutte = f[0] + f[1] + f[2] + f[3] + fa;
    // These fill Campo[0] and Campo[1]. Six rows of four values then fill Campo[2] to Campo[25],
    // the totals Campo[26] to Campo[29], and the note and the provision Campo[30] and Campo[31].
    QStringList v{triennio(x.c.anno), x.ente.Nome_Ente};
    // A row of the form: the first year and the total with the goods and services of its source.
    auto rigaForm = [&](const RigaScheda1::Anni& anni, Money fonte) {
        // Goods and services count in the first year and in the triennium only; years two and
        // three are the summary's as stored.
        v << importoScheda(anni[0] + fonte) << importoScheda(anni[1]) << importoScheda(anni[2])
          << importoScheda(RigaScheda1::triennio(anni) + fonte);
    };
    rigaForm(s.Entrate_vincolate, f[0]);
    rigaForm(s.Mutui, f[1]);
    rigaForm(s.Capitali_privati, f[2]);
    // Property transfers have no goods and services of their own.
    rigaForm(s.Trasferimento_immobili, Money());
    rigaForm(s.Staziamenti_bilancio, f[3]);
    rigaForm(s.Altro, fa);
    // The grand total adds all goods and services, of every source, in the same two places.
    v << importoScheda(s.anno(1) + tutte) << importoScheda(s.anno(2)) << importoScheda(s.anno(3))
      << importoScheda(s.totaleTriennio() + tutte);
    v << x.c.note.NotaScheda1 << importoScheda(s.Accantonamento);
    *valori = v;
    return true;
}

bool scheda2(Compilazione& x, QStringList* valori, QString* righe) {
    RigaScheda1 s;
    Righe r;
    if (!leggiScheda1(x.db, x.c.idEnte, &s, &x.errore) || !x.leggi(r, sqlRiepilogoPerAnno()))
        return false;
    // The ISTAT code is printed as three parts of three characters each.
    const QString& istat = x.ente.COD_ISTAT;
    Money costi[3];
    for (int i = 0; i < r.size(); ++i) {
        // The category's first three characters and the next two are printed apart: "ABC12" as
        // "ABC 12".
        const QString categoria = r.testo(i, QStringLiteral("Cod_Categoria"));
        QStringList celle{
            cella(r.testo(i, QStringLiteral("RecNo"))),
            cella(r.testo(i, QStringLiteral("CodAmministrazione"))),
            cella(istat.mid(0, 3)),
            cella(istat.mid(3, 3)),
            cella(istat.mid(6, 3)),
            cella(codice(r, i, QStringLiteral("TipoProgetto"), tipologiaOsservatorio)),
            cella(categoria.left(3) + u' ' + categoria.mid(3, 2)),
            cella(r.testo(i, QStringLiteral("Denominazione")), kSinistra),
            cella(r.testo(i, QStringLiteral("Priorita"))),
        };
        for (int k = 1; k <= 3; ++k) {
            const Money costo = r.importo(i, QStringLiteral("CostoAnno%1").arg(k));
            // Each year's cost is summed for the totals row.
            costi[k - 1] += costo;
            celle << cellaImporto(costo);
        }
        // Property transfers show "S" when their three years add up to more than zero, else "N".
        celle << cellaImporto(r.importo(i, QStringLiteral("CostoProgetto")))
              << cella(sn(somma3(r, i, QStringLiteral("Trasferimento_immobili")) > Money()))
              << cellaImporto(somma3(r, i, QStringLiteral("Capitali_privati")))
              << cella(r.testo(i, QStringLiteral("ModCapitalePrivato")));
        *righe += riga(celle);
    }
    // Each total under its column: the three years, and the private capital under "Importo".
    const QString nulla = td(QStringLiteral("&nbsp;"));
    *righe += riga({td(QStringLiteral("&nbsp;"), QStringLiteral(" colspan=\"8\"")),
                    td(QStringLiteral("TOTALE"), kDestra), cellaImporto(costi[0]), cellaImporto(costi[1]),
                    cellaImporto(costi[2]), nulla, nulla,
                    cellaImporto(RigaScheda1::triennio(s.Capitali_privati)), nulla});
    *valori = x.valoriComuni(triennio(x.c.anno), x.c.note.NotaScheda2);
    return true;
}

bool scheda2b(Compilazione& x, QStringList* valori, QString* righe) {
    Righe r;
    // Each asset gets the lowest form 2 number among its project's summary rows. An asset with no
    // such project gets an empty number through the left join. Assets are listed in order of
    // Id_Bene.
    if (!x.leggi(r, QStringLiteral("WITH r AS (%1), n AS (SELECT Id_Progetto, MIN(RecNo) AS RecNo FROM r "
                                   "GROUP BY Id_Progetto) "
                                   "SELECT b.Denominazione, b.Titolo, b.Anno, b.Valore_Stimato, n.RecNo "
                                   "FROM Beni_Alienare b LEFT JOIN n ON n.Id_Progetto = b.Id_Progetto "
                                   "ORDER BY b.Id_Bene")
                        .arg(sqlRiepilogoPerAnno())))
        return false;
    Money totali[3];
    bool presenti[3] = {false, false, false};
    for (int i = 0; i < r.size(); ++i) {
        const QString titolo = r.testo(i, QStringLiteral("Titolo"));
        // Only these two exact titles fill the S/N columns; any other title leaves both empty.
        const bool superficie = titolo == QStringLiteral("diritto di superficie");
        const bool proprieta = titolo == QStringLiteral("piena proprietà");
        const bool titolato = superficie || proprieta;
        QStringList celle{cella(r.testo(i, QStringLiteral("RecNo"))),
                          cella(r.testo(i, QStringLiteral("Denominazione")), kSinistra),
                          cella(titolato ? sn(superficie) : QString()),
                          cella(titolato ? sn(proprieta) : QString())};
        // Values in thousands, printed in euro, in the column of their year.
        const int k =
            r.vuoto(i, QStringLiteral("Anno")) ? -1 : int(r.intero(i, QStringLiteral("Anno"))) - x.c.anno;
        const Money valore = r.importo(i, QStringLiteral("Valore_Stimato")) * 1000;
        for (int j = 0; j < 3; ++j)
            celle << cellaImporto(j == k ? valore : Money());
        if (k >= 0 && k < 3) {
            totali[k] += valore;
            presenti[k] = true;
        }
        *righe += riga(celle);
    }
    QStringList totale{td(QStringLiteral("&nbsp;"), QStringLiteral(" colspan=\"3\"")),
                       td(QStringLiteral("TOTALE"), kDestra)};
    // A year without assets has no total.
    for (int j = 0; j < 3; ++j)
        totale << td(presenti[j] ? importoScheda(totali[j]) : QString(), kDestra);
    *righe += riga(totale);
    *valori = x.valoriComuni(triennio(x.c.anno), x.c.note.NotaScheda2b);
    return true;
}

bool scheda3(Compilazione& x, QStringList* valori, QString* righe) {
    RigaScheda1 s;
    Righe r;
    // Only the summary rows of the programme's first year are listed, by form 2 number, each with
    // the name of the person in charge for this body.
    if (!leggiScheda1(x.db, x.c.idEnte, &s, &x.errore) ||
        !x.leggi(r, QStringLiteral("SELECT r.*, f.Cognome AS FCognome, f.Nome AS FNome FROM (%1) r "
                                   "LEFT JOIN Responsabile f ON f.Id_Responsabile = r.Id_Responsabile "
                                   "AND f.Id_Ente = :e WHERE r.Tolv_Anno = :y ORDER BY r.RecNo")
                        .arg(sqlRiepilogoPerAnno())))
        return false;
    // A conformity counts as "S" only when stored as exactly "si"; the start and end of works go
    // through trimestreAnno.
    for (int i = 0; i < r.size(); ++i) {
        *righe += riga({
            cella(r.testo(i, QStringLiteral("CodAmministrazione"))),
            td(kVuota),
            td(kVuota),
            cella(r.testo(i, QStringLiteral("Denominazione")), kSinistra),
            td(kVuota),
            cella(r.testo(i, QStringLiteral("FCognome")), kSinistra),
            cella(r.testo(i, QStringLiteral("FNome")), kSinistra),
            cellaImporto(r.importo(i, QStringLiteral("CostoAnno1"))),
            cellaImporto(r.importo(i, QStringLiteral("CostoProgetto"))),
            cella(codice(r, i, QStringLiteral("Finalita"), finalitaOsservatorio)),
            cella(sn(r.testo(i, QStringLiteral("ConformitaUrbanistica")) == QStringLiteral("si"))),
            cella(sn(r.testo(i, QStringLiteral("ConformitaAmbientale")) == QStringLiteral("si"))),
            cella(r.testo(i, QStringLiteral("Priorita"))),
            cella(codice(r, i, QStringLiteral("LivelloProgetto"), livelloOsservatorio)),
            cella(trimestreAnno(r.testo(i, QStringLiteral("TrimInizio")))),
            cella(trimestreAnno(r.testo(i, QStringLiteral("TrimFine")))),
        });
    }
    // The first year's total of form 1 (without the goods and services) under "Importo annualità".
    *righe += riga({td(QStringLiteral("&nbsp;"), QStringLiteral(" colspan=\"6\"")),
                    td(QStringLiteral("TOTALE"), kDestra), cellaImporto(s.anno(1)),
                    td(QStringLiteral("&nbsp;"), QStringLiteral(" colspan=\"8\""))});
    *valori = x.valoriComuni(triennio(x.c.anno), x.c.note.NotaScheda3);
    return true;
}

bool scheda4(Compilazione& x, QStringList* valori, QString* righe) {
    Righe r;
    // Every supply in the table is listed in order of Id_Fornitura, with no filter on the year.
    if (!x.leggi(r, QStringLiteral("SELECT fo.*, f.Cognome AS FCognome, f.Nome AS FNome FROM Forniture fo "
                                   "LEFT JOIN Responsabile f ON f.Id_Responsabile = fo.Id_Responsabile "
                                   "AND f.Id_Ente = :e ORDER BY fo.Id_Fornitura")))
        return false;
    // Fixed widths of 8% for most columns and 28% for the description.
    const QString largo = QStringLiteral(" width=\"8%\"");
    const QString sinistra = kSinistra + largo;
    for (int i = 0; i < r.size(); ++i) {
        const QString tipo = r.testo(i, QStringLiteral("Tipologia"));
        const bool servizi = tipo == QStringLiteral("Servizi");
        const bool forniture = tipo == QStringLiteral("Forniture");
        // A type other than "Servizi" or "Forniture" leaves both columns empty; otherwise one says
        // "si" and the other "no".
        auto flag = [&](bool si) {
            return servizi || forniture ? (si ? QStringLiteral("si") : QStringLiteral("no")) : QString();
        };
        *righe += riga({
            cella(r.testo(i, QStringLiteral("CodAmministrazione")), largo),
            cella(flag(servizi), sinistra),
            cella(flag(forniture), sinistra),
            cella(r.testo(i, QStringLiteral("CUI")), largo),
            cella(r.testo(i, QStringLiteral("Descrizione")), kSinistra + QStringLiteral(" width=\"28%\"")),
            cella(r.testo(i, QStringLiteral("CPV")), largo),
            cella(r.testo(i, QStringLiteral("FCognome")), sinistra),
            cella(r.testo(i, QStringLiteral("FNome")), sinistra),
            cellaImporto(r.importo(i, QStringLiteral("Importo")), kDestra + largo),
            cella(r.testo(i, QStringLiteral("CodFonte")), largo),
        });
    }
    *valori = x.valoriComuni(QString::number(x.c.anno), x.c.note.NotaScheda4);
    return true;
}

} // namespace

Risultato<QString> compilaScheda(data::Connection& db, Scheda scheda, const ContestoSchede& contesto) {
    Compilazione x{db, contesto, {}, {}};
    QStringList valori;
    QString righe;
    // The body's data come first: every form's header needs its name, and form 2 its ISTAT code.
    bool ok = leggiEnte(db, contesto.idEnte, &x.ente, &x.errore);
    if (ok) {
        switch (scheda) {
        case Scheda::S1:
            ok = scheda1(x, &valori);
            break;
        case Scheda::S2:
            ok = scheda2(x, &valori, &righe);
            break;
        case Scheda::S2b:
            ok = scheda2b(x, &valori, &righe);
            break;
        case Scheda::S3:
            ok = scheda3(x, &valori, &righe);
            break;
        case Scheda::S4:
            ok = scheda4(x, &valori, &righe);
            break;
        }
    }
    // Whatever step failed, the message names the form and carries the first error recorded in
    // x.errore.
    if (!ok)
        return Risultato<QString>::fallito(
            QStringLiteral("Scheda %1 non compilata:\n%2").arg(numeroScheda(scheda), x.errore));
    return riempiModello(modelloScheda(scheda), valori, righe);
}

Risultato<QString> ProduciScheda(data::Connection& db, const platform::Paths& paths, Scheda scheda,
                                 const ContestoSchede& contesto) {
    const Risultato<QString> pagina = compilaScheda(db, scheda, contesto);
    if (!pagina.ok())
        return pagina;
    const QString file = fileScheda(paths, scheda);
    // The page is written in the Windows-1252 code page, the one MostraScheda decodes when it
    // reads the page back.
    if (const shared::Esito scritto = scriviFile(file, platform::encodeCp1252(pagina.valore()));
        !scritto.ok())
        return scritto;
    // On success the result is the file's path, not the page.
    return file;
}

} // namespace tolvschede
