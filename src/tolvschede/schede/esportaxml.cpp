/*
 * Builds the observatory's XML file of the programme in memory and saves it in the forms folder.
 * costruisciXml first reads the body, the RiepilogoScheda1 row, the works and the assets tied to a
 * work; a failed read stops it before anything is written. It then writes the setup data, the
 * notes and the resources, followed by one intervento per work. Each intervento gets its
 * annual-list block when the work's year is the open year, plus the assets found through the Beni
 * index. The helpers above the namespace turn stored values into the file's text, and EsportaXML
 * runs the build without progress and saves the bytes through scriviFile.
 */
#include "tolvschede/schede/esportaxml.h"

#include "platform/cp1252.h"
#include "platform/longtask.h"
#include "platform/paths.h"
#include "platform/xmlwriter.h"
#include "tolvschede/app/datamodulereg.h"
#include "tolvschede/codici.h"
#include "tolvschede/schede/lettura.h"

#include <QHash>
#include <QVector>

namespace tolvschede {

using platform::Money;
using shared::Risultato;

QString importoXml(Money importo) {
    // Zero and negative amounts become a bare "0". The rounding below therefore only sees positive
    // values, where adding 50 rounds halves upward.
    if (importo <= Money())
        return QStringLiteral("0");
    // Cents, halves away from zero.
    const qint64 centesimi = (importo.raw() + 50) / 100;
    return QStringLiteral("%1,%2")
        .arg(centesimi / 100)
        .arg(centesimi % 100, 2, 10, QLatin1Char('0'))
        .rightJustified(8, u' ');
}

bool tipoApportoCapitale(Money capitalePrivato, const QString& modo, QString* testo) {
    // No private capital overrides any mode, since the mode is not even checked. A non-numeric
    // mode therefore fails only for works whose capital is above 0.
    if (capitalePrivato <= Money()) {
        *testo = QStringLiteral("0");
        return true;
    }
    if (modo.isEmpty()) {
        *testo = QStringLiteral("01");
        return true;
    }
    bool numero = false;
    // toInt drops leading zeros, so "01" gives 1 and the text "1". On a non-number, *testo is left
    // untouched.
    const int n = modo.toInt(&numero);
    if (!numero)
        return false;
    *testo = QString::number(n);
    return true;
}

QString trimestreXml(const QString& trim) {
    // The fifth character of "<year><quarter>" is the quarter. A shorter text gives just "°".
    return trim.mid(4, 1) + QStringLiteral("°");
}

QString annoXml(const QString& trim, int anno) {
    const QString a = trim.left(4);
    // A stored value of fewer than four characters is kept as it is; only an empty one falls back
    // to the open year.
    return a.isEmpty() ? QString::number(anno) : a;
}

QString descrizioneXml(const QString& denominazione) {
    // The round trip through Windows-1252 keeps in the description only what that encoding
    // carries. The cut to 199 characters happens after it.
    return platform::decodeCp1252(platform::encodeCp1252(denominazione)).left(199);
}

namespace {

QString yn(bool si) {
    return si ? QStringLiteral("Y") : QStringLiteral("N");
}

// The body's assets by the work they fund, in table order.
struct Beni {
    Righe righe;
    // Maps Id_Progetto to the indexes in righe of its assets, in the Id_Bene order of the query.
    QHash<qint64, QVector<int>> perOpera;
};

void scriviBeni(platform::XmlWriter& xml, const Beni& beni, qint64 idProgetto) {
    xml.begin(QStringLiteral("beni_immobili"));
    const Righe& b = beni.righe;
    // value() gives an empty list for a work without assets, so beni_immobili is still written,
    // just empty.
    for (int i : beni.perOpera.value(idProgetto)) {
        const QString titolo = b.testo(i, QStringLiteral("Titolo"));
        xml.begin(QStringLiteral("bene"));
        xml.element(QStringLiteral("desc_immobile"), b.testo(i, QStringLiteral("Denominazione")));
        // Only an exact match of Titolo gives "Y". Any other title, empty included, gives "N" in
        // both flags.
        xml.element(QStringLiteral("piena_proprieta"), yn(titolo == QStringLiteral("piena proprietà")));
        xml.element(QStringLiteral("solo_superficie"), yn(titolo == QStringLiteral("diritto di superficie")));
        // In thousands of euro, as stored.
        xml.element(QStringLiteral("valore_stimato"),
                    importoXml(b.importo(i, QStringLiteral("Valore_Stimato"))));
        xml.element(QStringLiteral("annualita"), QString::number(b.intero(i, QStringLiteral("Anno"))));
        xml.end();
    }
    xml.end();
}

void scriviListaAnnuale(platform::XmlWriter& xml, const Righe& r, int i, int anno) {
    const QString inizio = r.testo(i, QStringLiteral("TrimInizio"));
    const QString fine = r.testo(i, QStringLiteral("TrimFine"));
    xml.begin(QStringLiteral("intervento_annuale"));
    xml.element(QStringLiteral("conf_urbanistica"),
                yn(r.testo(i, QStringLiteral("ConformitaUrbanistica")) == QStringLiteral("si")));
    xml.element(QStringLiteral("conf_ambientale"),
                yn(r.testo(i, QStringLiteral("ConformitaAmbientale")) == QStringLiteral("si")));
    // A null design level leaves the element empty; otherwise livelloOsservatorio maps the stored
    // number.
    xml.element(QStringLiteral("stato_progettazione"),
                r.vuoto(i, QStringLiteral("LivelloProgetto"))
                    ? QString()
                    : livelloOsservatorio(int(r.intero(i, QStringLiteral("LivelloProgetto")))));
    // A null Finalita or Priorita is written "0", since intero reads null as 0.
    xml.element(QStringLiteral("finalita"), QString::number(r.intero(i, QStringLiteral("Finalita"))));
    xml.element(QStringLiteral("priorita"), QString::number(r.intero(i, QStringLiteral("Priorita"))));
    xml.element(QStringLiteral("trim_inizio_lav"), trimestreXml(inizio));
    // Quarter and year come from the same stored text: "20142" gives trim "2°" and anno "2014".
    xml.element(QStringLiteral("anno_inizio_lav"), annoXml(inizio, anno));
    xml.element(QStringLiteral("trim_fine_lav"), trimestreXml(fine));
    xml.element(QStringLiteral("anno_fine_lav"), annoXml(fine, anno));
    // FN is the official's rank among the body's officials ordered by Id_Responsabile (1 for the
    // lowest id), not the id. When no official matches, all four fields are empty.
    xml.element(QStringLiteral("id_rproc"), r.testo(i, QStringLiteral("FN")));
    xml.element(QStringLiteral("nome_rproc"), r.testo(i, QStringLiteral("FNome")));
    xml.element(QStringLiteral("cognome_rproc"), r.testo(i, QStringLiteral("FCognome")));
    xml.element(QStringLiteral("cf_rproc"), r.testo(i, QStringLiteral("FCF")));
    xml.end();
}

void scriviRisorse(platform::XmlWriter& xml, const RigaScheda1& s, const QString& triennio, int anno) {
    xml.begin(QStringLiteral("quadro_risorse"));
    xml.element(QStringLiteral("pt_triennio"), triennio);
    xml.element(QStringLiteral("anno_inserim"), QString::number(anno));
    // Each resource row yields four elements, for example imp_mutuo_1, imp_mutuo_2, imp_mutuo_3
    // and imp_mutuo_totale, where the last is the three years summed by RigaScheda1::triennio.
    const std::pair<const char*, const RigaScheda1::Anni*> righe[] = {
        {"imp_vincolato", &s.Entrate_vincolate},         {"imp_mutuo", &s.Mutui},
        {"imp_capitali_privati", &s.Capitali_privati},   {"imp_trasf_immob", &s.Trasferimento_immobili},
        {"imp_stanz_bilancio", &s.Staziamenti_bilancio}, {"imp_altro", &s.Altro}};
    for (const auto& [nome, anni] : righe) {
        const QString n = QString::fromLatin1(nome);
        for (int k = 1; k <= 3; ++k)
            xml.element(n + QStringLiteral("_%1").arg(k), importoXml((*anni)[k - 1]));
        xml.element(n + QStringLiteral("_totale"), importoXml(RigaScheda1::triennio(*anni)));
    }
    // imp_<k>_totale is year k summed over all six rows through RigaScheda1::anno. Accantonamento
    // is in none of them.
    for (int k = 1; k <= 3; ++k)
        xml.element(QStringLiteral("imp_%1_totale").arg(k), importoXml(s.anno(k)));
    xml.end();
}

} // namespace

Risultato<XmlProgramma> costruisciXml(data::Connection& db, const QString& idEnte, int anno,
                                      const NoteSchede& note, platform::Progress* avanzamento) {
    auto fallito = [](const QString& motivo) {
        return Risultato<XmlProgramma>::fallito(QStringLiteral("File XML non predisposto:\n") + motivo);
    };
    const QVariantMap params{{QStringLiteral("e"), idEnte}};
    QString errore;
    DatiEnte ente;
    RigaScheda1 scheda1;
    Righe opere;
    Beni beni;
    // The works in the order of the rebuild, with the category's observatory number and the official as
    // the record of the body's officials it is.
    const QString sqlOpere =
        QStringLiteral(
            "WITH r AS (%1), "
            "f AS (SELECT Id_Responsabile, Nome, Cognome, Cod_FISC, "
            "ROW_NUMBER() OVER (ORDER BY Id_Responsabile) AS N FROM Responsabile WHERE Id_Ente = :e) "
            "SELECT r.RecNo, r.Id_Progetto, r.Tolv_Anno, r.Denominazione, r.TipoProgetto, "
            "r.LivelloProgetto, r.Capitali_privati1, r.Capitali_privati2, r.Capitali_privati3, "
            "r.Trasferimento_immobili1, r.Trasferimento_immobili2, r.Trasferimento_immobili3, "
            "r.CostoAnno1, r.CostoAnno2, r.CostoAnno3, r.CostoProgetto, r.ModCapitalePrivato, "
            "r.ConformitaUrbanistica, r.ConformitaAmbientale, r.Finalita, r.Priorita, r.TrimInizio, "
            "r.TrimFine, (SELECT c.Id_Cat FROM Categorie c WHERE c.Cod_Categoria = r.Cod_Categoria "
            "ORDER BY c.rowid LIMIT 1) AS IdCat, "
            "f.N AS FN, f.Nome AS FNome, f.Cognome AS FCognome, f.Cod_FISC AS FCF "
            "FROM r LEFT JOIN f ON f.Id_Responsabile = r.Id_Responsabile ORDER BY r.RecNo")
            .arg(TDataModule1::sqlRiepilogoProgetti());
    // Each read runs only if the ones before it succeeded, and the first failure's message lands
    // in errore. IdCat takes, among the categories sharing the work's code, the one with the
    // lowest rowid, and stays null when none matches.
    if (!leggiEnte(db, idEnte, &ente, &errore) || !leggiScheda1(db, idEnte, &scheda1, &errore) ||
        !opere.leggi(db, sqlOpere, params, &errore) ||
        !beni.righe.leggi(db,
                          QStringLiteral("SELECT Id_Progetto, Denominazione, Titolo, Anno, Valore_Stimato "
                                         "FROM Beni_Alienare WHERE Id_Ente = :e AND Id_Progetto IS NOT NULL "
                                         "ORDER BY Id_Bene"),
                          params, &errore))
        return fallito(errore);
    // Built once so that each work finds its assets without a scan. An asset whose Id_Progetto
    // matches no work is never written.
    for (int i = 0; i < beni.righe.size(); ++i)
        beni.perOpera[beni.righe.intero(i, QStringLiteral("Id_Progetto"))].append(i);

    const QString y = QString::number(anno);
    const QString triennio = QStringLiteral("%1/%2").arg(anno).arg(anno + 2);
    platform::XmlWriter xml;
    xml.begin(QStringLiteral("pt"));
    xml.begin(QStringLiteral("setup_info"));
    xml.element(QStringLiteral("sys_dec_separator"), QStringLiteral(","));
    xml.element(QStringLiteral("db_dec_separator"), QStringLiteral("."));
    xml.element(QStringLiteral("zovovi3_version"), QStringLiteral("2.1.1"));
    xml.end();
    xml.element(QStringLiteral("anno_elenco_annuale"), y);
    xml.element(QStringLiteral("triennio"), triennio);
    xml.element(QStringLiteral("amm_codfisc"), ente.COD_FISC);
    // Id_Amministrazione is used when it is 1 or more. 0, which is also how an empty value reads,
    // falls back to the text ID_Ente.
    xml.element(QStringLiteral("id_ente"),
                ente.Id_Amministrazione >= 1 ? QString::number(ente.Id_Amministrazione) : ente.ID_Ente);

    // Only forms 1, 2, 3 and 2B have an element here; the note of form 4 is not written.
    xml.begin(QStringLiteral("note"));
    xml.element(QStringLiteral("scheda1"), note.NotaScheda1);
    xml.element(QStringLiteral("scheda2"), note.NotaScheda2);
    xml.element(QStringLiteral("scheda3"), note.NotaScheda3);
    xml.element(QStringLiteral("scheda2b"), note.NotaScheda2b);
    xml.end();

    scriviRisorse(xml, scheda1, triennio, anno);

    xml.begin(QStringLiteral("interventi_triennali"));
    if (avanzamento)
        avanzamento->setMaximum(opere.size());
    for (int i = 0; i < opere.size(); ++i) {
        // Progress and cancel are checked at works 0, 256, 512 and so on. A cancel asked in
        // between takes effect before the next such work, and the whole build fails with
        // "annullato".
        if (avanzamento && i % 256 == 0) {
            avanzamento->setValue(i);
            if (avanzamento->cancelRequested())
                return fallito(QStringLiteral("annullato"));
        }
        const QString n = opere.testo(i, QStringLiteral("RecNo"));
        Money capitale, trasferimenti;
        int anniConCosto = 0;
        // Private capital and asset transfers are summed over the three years. A year counts for
        // piu_annualita only when its cost is above 0, so costs 10, 0, 5 give 2 and "Y".
        for (int k = 1; k <= 3; ++k) {
            capitale += opere.importo(i, QStringLiteral("Capitali_privati%1").arg(k));
            trasferimenti += opere.importo(i, QStringLiteral("Trasferimento_immobili%1").arg(k));
            anniConCosto += opere.importo(i, QStringLiteral("CostoAnno%1").arg(k)) > Money() ? 1 : 0;
        }
        QString apporto;
        const QString modo = opere.testo(i, QStringLiteral("ModCapitalePrivato"));
        // A mode that is not a number fails the whole build, naming the mode and the work's RecNo.
        if (!tipoApportoCapitale(capitale, modo, &apporto))
            return fallito(
                QStringLiteral("la modalità di apporto di capitale privato \"%1\" dell'opera n. %2 "
                               "non è un numero")
                    .arg(modo, n));
        // A work belongs to the annual list when its year is the open year, and only then is
        // intervento_annuale written.
        const bool annuale = opere.intero(i, QStringLiteral("Tolv_Anno")) == anno;
        const QString tipologia =
            opere.vuoto(i, QStringLiteral("TipoProgetto"))
                ? QString()
                : tipologiaOsservatorio(int(opere.intero(i, QStringLiteral("TipoProgetto"))));

        xml.begin(QStringLiteral("intervento"));
        // RecNo serves alike as n_progressivo, cod_interv_amm and order_id.
        xml.element(QStringLiteral("n_progressivo"), n);
        xml.element(QStringLiteral("cod_interv_amm"), n);
        xml.element(QStringLiteral("anno_intervento"),
                    QString::number(opere.intero(i, QStringLiteral("Tolv_Anno"))));
        xml.element(QStringLiteral("localizzazione_cod_istat"), ente.COD_ISTAT);
        xml.element(QStringLiteral("descrizione_interv"),
                    descrizioneXml(opere.testo(i, QStringLiteral("Denominazione"))));
        // tipo_opera is the second character of the observatory type. A null TipoProgetto gives an
        // empty element.
        xml.element(QStringLiteral("tipo_opera"), tipologia.mid(1, 1));
        xml.element(QStringLiteral("id_categoria"), opere.testo(i, QStringLiteral("IdCat")));
        xml.element(QStringLiteral("piu_annualita"), yn(anniConCosto >= 2));
        for (int k = 1; k <= 3; ++k)
            xml.element(QStringLiteral("costo_stimato_%1").arg(k),
                        importoXml(opere.importo(i, QStringLiteral("CostoAnno%1").arg(k))));
        xml.element(QStringLiteral("costo_stimato_tot"),
                    importoXml(opere.importo(i, QStringLiteral("CostoProgetto"))));
        // This flag is written "S" or "N", not the "Y" or "N" of yn.
        xml.element(QStringLiteral("trasf_immob_flag"),
                    trasferimenti > Money() ? QStringLiteral("S") : QStringLiteral("N"));
        xml.element(QStringLiteral("tipo_apporto_capitale"), apporto);
        xml.element(QStringLiteral("imp_capitale_privato"), importoXml(capitale));
        xml.element(QStringLiteral("has_int_annuale"), yn(annuale));
        xml.element(QStringLiteral("order_id"), n);
        if (annuale)
            scriviListaAnnuale(xml, opere, i, anno);
        scriviBeni(xml, beni, opere.intero(i, QStringLiteral("Id_Progetto")));
        xml.end();
    }
    // Closes interventi_triennali, then the root pt.
    xml.end();
    xml.end();
    if (avanzamento)
        avanzamento->setValue(opere.size());
    // The bytes are those of xml.file for ISO-8859-1, and the name comes from COD_FISC and the
    // open year. opere counts the works written.
    return XmlProgramma{nomeFileXml(ente.COD_FISC, y), xml.file(QStringLiteral("iso-8859-1")), opere.size()};
}

Risultato<QString> EsportaXML(data::Connection& db, const platform::Paths& paths, const QString& idEnte,
                              int anno, const NoteSchede& note) {
    // Called with no progress object, so there is no counting and no cancel.
    const Risultato<XmlProgramma> xml = costruisciXml(db, idEnte, anno, note);
    if (!xml.ok())
        return Risultato<QString>(shared::Esito::fallito(xml.errore()));
    const QString file = paths.formsFile(xml->nomeFile);
    // A failed write returns its own message. On success the result is the full path in Schede/.
    if (const shared::Esito scritto = scriviFile(file, xml->byte); !scritto.ok())
        return Risultato<QString>(scritto);
    return file;
}

} // namespace tolvschede
