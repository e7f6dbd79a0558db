/*
 * The project program's data module: it registers the year's queries, gives each its SQL text by
 * name from one static table, and adds calculated text fields that turn stored codes into readable
 * text. Most summary queries come in two forms, a plain one over all of the body's works and an
 * "ai" one limited to the works marked for the current year. Apre_DataBase opens the body table,
 * positions it on the body, then opens the budget query.
 */
#include "tolvproject/app/modulodati.h"

#include "platform/prompts.h"
#include "shared/codetables.h"
#include "shared/openyear.h"

#include <QHash>

namespace tolvproject {

namespace {

// The ten sums over the funding sources and the cost, each named as the screens address it.
QString s10() {
    // The plain Sum columns skip NULL amounts; only the compound sums of QrSomma turn them into 0.
    QStringList sums;
    for (const char* f :
         {"SpesaProprio", "SpesaProvincia", "SpesaRegione", "SpesaStato", "SpesaCEE", "SpesaMutuoContributo",
          "SpesaMutuoSenzaContributo", "SpesaProjectFinancing", "SpesaAlieni", "CostoProgetto"}) {
        const QString field = QString::fromLatin1(f);
        // The quotes keep each alias, spaces included, as one identifier; e.g.
        // SpesaMutuoSenzaContributo is summed AS "SUM OF SpesaMutuoSenzaCon", the name cut by
        // sumOf.
        sums.append(QStringLiteral("Sum(Progetti.\"%1\") AS \"%2\"").arg(field, sumOf(field)));
    }
    return sums.join(QStringLiteral(", "));
}

// Every summary is limited to one body through the :vId_Ente parameter.
const QString kBody = QStringLiteral("FROM Progetti WHERE Progetti.\"Id_Ente\"=:vId_Ente");
// Appended right after kBody, so it extends the WHERE to the works whose RealizazioneAnnoincorso
// is 'si'.
const QString kAnnual = QStringLiteral(" AND Progetti.\"RealizazioneAnnoincorso\"='si'");

// Assembles, in this order: the leading columns, the ten sums, FROM and WHERE, the annual filter,
// GROUP BY, ORDER BY. The leading text must end with ", " since the sums follow it directly; e.g.
// the sector form reads SELECT Progetti."Id_Settore", Sum(...) ... Group BY Progetti."Id_Settore".
QString summary(const QString& leading, const QString& groupBy, bool annual, const QString& orderBy = {}) {
    QString sql = QStringLiteral("SELECT ") + leading + s10() + QStringLiteral(" ") + kBody;
    if (annual)
        sql += kAnnual;
    if (!groupBy.isEmpty())
        sql += QStringLiteral(" Group BY ") + groupBy;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

// Ends with a blank so a WHERE clause can be appended straight after it.
const QString kColumns = QStringLiteral(
    "SELECT Progetti.\"Id_Progetto\", Progetti.\"Id_Settore\", Progetti.\"Id_SubSettore\", "
    "Progetti.\"PrioGen\", Progetti.\"PrioSet\", Progetti.\"PrioCat\", Progetti.\"Denominazione\", "
    "Progetti.\"CostoProgetto\",Progetti.\"Stato_Attuazione\" FROM Progetti ");

const QHash<QString, QString>& initialSql() {
    // Built once, on the first call; every later lookup reads the same table.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> t;
        t[QStringLiteral("QrEnte")] = QStringLiteral("Select * FROM Ente");
        t[QStringLiteral("QrSettori")] = QStringLiteral("Select * FROM Settori");
        t[QStringLiteral("QrSubSettori")] = QStringLiteral("Select * FROM SubSettori");
        t[QStringLiteral("QrProgetti")] = QStringLiteral(
            "Select * FROM Progetti WHERE Progetti.\"Id_Ente\"=:vId_Ente ORDER BY Progetti.\"PrioGen\"");
        // QrCat and QSet share the same columns and differ only in filtering by sub-sector or by
        // sector, besides the body.
        t[QStringLiteral("QrCat")] =
            kColumns + QStringLiteral("WHERE Progetti.\"Id_SubSettore\"=:vIdSubSettore AND "
                                      "Progetti.\"Id_Ente\"=:vId_Ente ORDER BY PrioGen");
        t[QStringLiteral("QSet")] =
            kColumns + QStringLiteral("WHERE Progetti.\"Id_Settore\"=:vIdSettore AND "
                                      "Progetti.\"Id_Ente\"=:vId_Ente ORDER BY PrioGen");
        t[QStringLiteral("QGen")] = QStringLiteral(
            "SELECT Progetti.\"Id_Progetto\", Progetti.\"Id_Settore\", Progetti.\"Id_SubSettore\", "
            "Progetti.\"TipoProgetto\", Progetti.\"LivelloProgetto\", Progetti.\"PrioGen\", "
            "Progetti.\"PrioSet\", "
            "Progetti.\"PrioCat\", Progetti.\"Denominazione\", Progetti.\"CostoProgetto\" FROM Progetti "
            "WHERE Progetti.\"Id_Ente\"=:vId_Ente ORDER BY PrioGen");
        // This parameter is spelled vIdEnte, the name TFrmZone::showModal binds; the other body
        // queries use vId_Ente.
        t[QStringLiteral("QrZone")] = QStringLiteral("Select * FROM Zone WHERE Zone.\"Id_Ente\"=:vIdEnte "
                                                     "ORDER BY Zone.\"Denominazione\" COLLATE ITALIANO");
        t[QStringLiteral("QrAlieni")] =
            QStringLiteral("SELECT * FROM Beni_Alienare WHERE Beni_Alienare.\"Id_Ente\"=:vId_Ente");
        t[QStringLiteral("QrResponsabile")] =
            QStringLiteral("Select * FROM Responsabile WHERE Responsabile.\"Id_Ente\"=:vId_Ente");
        t[QStringLiteral("QrConsiglieri")] =
            QStringLiteral("Select * FROM Consiglieri WHERE Consiglieri.\"Id_Ente\"=:vId_Ente");
        t[QStringLiteral("QrCategorie")] = QStringLiteral(
            "Select * FROM Categorie WHERE Id_Categoria>0 ORDER BY Descrizione COLLATE ITALIANO");
        // The joined works of the body with sqlOpereEnte's default columns, in general priority
        // order.
        t[QStringLiteral("QPrnProgetti")] = sqlOpereEnte() + QStringLiteral(" ORDER BY Progetti.\"PrioGen\"");
        t[QStringLiteral("QrIndice")] = QStringLiteral(
            "Select * FROM SubSettori, settori Where SubSettori.\"Id_Settore\"=Settori.\"Id_Settore\" and "
            "SubSettori.\"Indice\">0 order by SubSettori.\"Indice\"");
        // No leading columns and no grouping, so the result is a single row of totals for the
        // body.
        t[QStringLiteral("QrSomma")] =
            QStringLiteral("SELECT ") + s10() +
            // An amount never typed counts as 0 in the compound sums, not as a hole that empties them.
            QStringLiteral(", Sum(IFNULL(Progetti.\"SpesaProvincia\",0)+IFNULL(Progetti.\"SpesaRegione\",0)"
                           "+IFNULL(Progetti.\"SpesaStato\",0)+IFNULL(Progetti.\"SpesaCEE\",0)) "
                           "AS \"SUM OF    SpesaProvincia\", "
                           "Sum(IFNULL(Progetti.\"SpesaMutuoContributo\",0)+IFNULL(Progetti."
                           "\"SpesaMutuoSenzaContributo\",0)) "
                           "AS \"SUM OF  SpesaMutuoContrib\", "
                           "Sum(Progetti.\"Impegno_Spesa_Anno1\") AS \"SUM OF Impegno_Spesa_Anno\", "
                           "Sum(Progetti.\"Impegno_Spesa_Anno2\") AS \"SUM OF Impegno_Spesa_An_1\", "
                           "Sum(Progetti.\"Impegno_Spesa_Anno3\") AS \"SUM OF Impegno_Spesa_An_2\" ") +
            kBody;
        t[QStringLiteral("QrSommaListaAnnuale")] =
            QStringLiteral("SELECT Sum(Progetti.\"CostoProgetto\") AS \"SUM OF CostoProgetto\", "
                           "Sum(Progetti.\"Impegno_Spesa_Anno1\") AS \"SUM OF Impegno_Spesa_Anno\", "
                           "Sum(Progetti.\"Impegno_Spesa_Anno2\") AS \"SUM OF Impegno_Spesa_An_1\", "
                           "Sum(Progetti.\"Impegno_Spesa_Anno3\") AS \"SUM OF Impegno_Spesa_An_2\" ") +
            kBody + kAnnual;
        // Unlike the other texts, this one carries no body filter and counts the rows of every
        // body.
        t[QStringLiteral("QrCount")] = QStringLiteral("SELECT COUNT(*) FROM PROGETTI");
        t[QStringLiteral("QrBilancio")] = QStringLiteral("SELECT * FROM Bilancio WHERE Id_Ente=:vId_Ente");

        const QString settore = QStringLiteral("Progetti.\"Id_Settore\"");
        const QString tipo = QStringLiteral("Progetti.\"TipoProgetto\"");
        const QString livello = QStringLiteral("Progetti.\"LivelloProgetto\"");
        const QString zona = QStringLiteral("Progetti.\"Zona\"");
        const QString comparazione =
            QStringLiteral("Progetti.\"FinAlieni\", Progetti.\"ConformitaUrbanistica\", "
                           "Progetti.\"RealizazioneAnnoincorso\"");
        // Each summary is built twice: with ai false under its bare name (e.g. "QZone") and with
        // ai true under the name with the "ai" suffix ("QZoneai"), which adds kAnnual.
        for (bool ai : {false, true}) {
            const QString suffix = ai ? QStringLiteral("ai") : QString();
            t[QStringLiteral("QFonteFinanziamento") + suffix] = summary({}, {}, ai);
            t[QStringLiteral("QSettoreIntervento") + suffix] =
                summary(settore + QStringLiteral(", "), settore, ai);
            t[QStringLiteral("QTipoProgetto") + suffix] = summary(tipo + QStringLiteral(", "), tipo, ai);
            t[QStringLiteral("QLivelloProgetto") + suffix] =
                summary(livello + QStringLiteral(", "), livello, ai);
            // Grouped exactly (the Italian order never holds two spellings equal), then only the groups
            // are put in the Italian order.
            t[QStringLiteral("QZone") + suffix] =
                summary(zona + QStringLiteral(", "), zona, ai, zona + QStringLiteral(" COLLATE ITALIANO"));
            // The count is named "COUNT(*)" in quotes; the leading text ends with ", " because the
            // sums follow.
            t[QStringLiteral("QComparazione") + suffix] =
                summary(comparazione + QStringLiteral(", Count(*) AS \"COUNT(*)\", "), comparazione, ai);
        }
        // With no grouping and no annual filter, the year condition is appended after kBody, so
        // the works of one body and one year are summed; it needs :vTolv_Anno bound as well as
        // :vId_Ente.
        t[QStringLiteral("QAnno")] =
            summary({}, {}, false) + QStringLiteral(" AND Progetti.\"Tolv_Anno\"=:vTolv_Anno");
        return t;
    }();
    return texts;
}

// A NULL code gives an empty QVariant, so the calculated field stays null instead of showing the
// text of code 0; otherwise the integer code goes to the lookup function.
QVariant codeText(QString (*table)(int), const data::RecordView& r, const QString& field) {
    if (r.isNull(field))
        return {};
    return table(r.asInt(field));
}

} // namespace

QString sumOf(const QString& field) {
    // Keeps at most 25 characters: "SUM OF CostoProgetto" (20) stays whole, while "SUM OF " +
    // SpesaMutuoContributo (27) becomes "SUM OF SpesaMutuoContribu".
    return (QStringLiteral("SUM OF ") + field).left(25);
}

// Settori, SubSettori and Progetti are joined so each work of the body carries its sector and
// sub-sector; the caller picks the columns.
QString sqlOpereEnte(const QString& colonne) {
    return QStringLiteral("SELECT ") + colonne +
           QStringLiteral(
               " FROM Settori, SubSettori, Progetti WHERE Settori.\"Id_Settore\"=SubSettori.\"Id_Settore\" "
               "and SubSettori.\"Id_SubSettore\"=Progetti.\"Id_SubSettore\" AND "
               "Progetti.\"Id_Ente\"=:vId_Ente");
}

QString TFrmModuloDati::sqlIniziale(const QString& queryName) {
    // QHash::value gives an empty text for a name missing from the table.
    return initialSql().value(queryName);
}

TFrmModuloDati::TFrmModuloDati(shared::OpenYear& year, platform::Prompts& prompts, QObject* parent)
    : ModuloDatiAnno(year, prompts, parent) {
    registraQuery({&QrEnte,
                   &QrAlieni,
                   &QrZone,
                   &QrProgetti,
                   &QrCat,
                   &QrSubSettori,
                   &QrSettori,
                   &QrResponsabile,
                   &QSet,
                   &QGen,
                   &QFonteFinanziamento,
                   &QAnno,
                   &QSettoreIntervento,
                   &QTipoProgetto,
                   &QLivelloProgetto,
                   &QComparazione,
                   &QZone,
                   &QFonteFinanziamentoai,
                   &QSettoreInterventoai,
                   &QTipoProgettoai,
                   &QLivelloProgettoai,
                   &QZoneai,
                   &QComparazioneai,
                   &QrBilancio,
                   &QPrnProgetti,
                   &QrCategorie,
                   &QrSomma,
                   &QrIndice,
                   &QrSommaListaAnnuale,
                   &QrCount,
                   &QrConsiglieri});
    // Each registered query gets the text stored under its own name, so a query whose name is not
    // a key of the table gets an empty text.
    for (data::Query* q : queries())
        q->setSql(sqlIniziale(q->name()));

    using data::FieldType;
    auto tipo = [](const data::RecordView& r) {
        return codeText(shared::workTypeText, r, QStringLiteral("TipoProgetto"));
    };
    auto livello = [](const data::RecordView& r) {
        return codeText(shared::designLevelText, r, QStringLiteral("LivelloProgetto"));
    };
    auto settore = [](const data::RecordView& r) {
        return codeText(shared::sectorText, r, QStringLiteral("Id_Settore"));
    };
    // Ignores the row: the value is "f" followed by the body code, read when the field is
    // computed, e.g. body code 12 gives "f12". The lambda captures this, so it reads the module's
    // current body.
    auto fonte = [this](const data::RecordView&) { return QVariant(QStringLiteral("f") + IdEnte()); };

    // The same lambdas serve several queries, each with its own width; e.g. vSettore is 30 wide on
    // QSettoreIntervento and 36 on its "ai" form.
    QrProgetti.addCalculatedField(QStringLiteral("VcfTipOpera"), FieldType::Text, 20, tipo);
    QrProgetti.addCalculatedField(QStringLiteral("VcfLivelloProgetto"), FieldType::Text, 20, livello);
    QrProgetti.addCalculatedField(QStringLiteral("vModCapitaleprivato"), FieldType::Text, 50,
                                  [](const data::RecordView& r) -> QVariant {
                                      return shared::privateCapitalText(
                                          r.asString(QStringLiteral("ModCapitalePrivato")));
                                  });
    QPrnProgetti.addCalculatedField(QStringLiteral("VcfTipOpera"), FieldType::Text, 20, tipo);
    QPrnProgetti.addCalculatedField(QStringLiteral("VcfLivelloProgetto"), FieldType::Text, 18, livello);
    QSettoreIntervento.addCalculatedField(QStringLiteral("vSettore"), FieldType::Text, 30, settore);
    QSettoreInterventoai.addCalculatedField(QStringLiteral("vSettore"), FieldType::Text, 36, settore);
    QTipoProgetto.addCalculatedField(QStringLiteral("vTipoProgetto"), FieldType::Text, 15, tipo);
    QTipoProgettoai.addCalculatedField(QStringLiteral("vTipoProgetto"), FieldType::Text, 15, tipo);
    QLivelloProgetto.addCalculatedField(QStringLiteral("vLivelloProgetto"), FieldType::Text, 15, livello);
    QLivelloProgettoai.addCalculatedField(QStringLiteral("vLivelloProgetto"), FieldType::Text, 15, livello);
    // The three queries without grouping each give one row of the body's totals, and each row
    // carries the same source tag.
    for (data::Query* q : {&QFonteFinanziamento, &QFonteFinanziamentoai, &QAnno})
        q->addCalculatedField(QStringLiteral("vIdFonte"), FieldType::Text, 10, fonte);
}

bool TFrmModuloDati::Apre_DataBase() {
    // Short-circuit: nothing else is opened unless the year is ready and the body table opens.
    if (!annoPronto() || !apri(QrEnte))
        return false;
    // The body table is positioned before the budget query opens, and that query's text filters by
    // :vId_Ente.
    posizionaEnte(QrEnte);
    return apri(QrBilancio);
}

} // namespace tolvproject
