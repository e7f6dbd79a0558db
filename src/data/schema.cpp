/*
 * Holds the fixed catalogue of the tables of a programme year and turns it into SQLite statements.
 * Each table is written as a name, a key field and a compact field list. yearTables parses the
 * whole catalogue once, on its first call, into TableDef values that live until the program exits,
 * so pointers returned by findTable and TableDef::field stay valid. createTableSql and
 * yearIndexesSql read that catalogue to build a new year's database. Name lookups ignore case
 * throughout.
 */
#include "data/schema.h"

#include <QHash>

namespace data {

namespace {

// Field lists written one table a line: "name type [width]" separated by ';'.
// Types: text n, int, autoinc, money, number, date, memo.
struct TableText {
    const char* name;
    // Compared with the field names without regard to case, both when building SQL and in
    // autoIncrementKey.
    const char* key;
    // Entries are separated by ';' and adjacent string literals are joined by the compiler. Each
    // line must therefore end with ';', or its last field would run into the first name of the
    // next line.
    const char* fields;
};

// clang-format off
const TableText kTables[] = {
    {"Progetti", "Id_Progetto",
     "Id_Progetto autoinc; Id_Ente text 3; Id_Settore int; Id_SubSettore int; Denominazione text 255;"
     "TipoProgetto int; LivelloProgetto int; PrioGen int; PrioSet int; PrioCat int;"
     "FinProprio text 2; FinProvincia text 2; FinRegione text 2; FinStato text 2; FinCEE text 2;"
     "FinMutuoContributo text 2; FinMutuoSenzaContributo text 2; FinProjectFinancing text 2; FinAlieni text 2;"
     "CodFinProprio int; CodFinProvincia int; CodFinRegione int; CodFinStato int;"
     "SpesaProprio money; SpesaProvincia money; SpesaRegione money; SpesaStato money; SpesaCEE money;"
     "SpesaMutuoContributo money; SpesaMutuoSenzaContributo money; SpesaProjectFinancing money; SpesaAlieni money;"
     "CostoProgetto money; Impegno_Spesa_Anno1 money; Impegno_Spesa_Anno2 money; Impegno_Spesa_Anno3 money;"
     "Zona text 50; ConformitaUrbanistica text 2; RealizazioneAnnoincorso text 2; Tolv_Anno int;"
     "Stato_Attuazione text 30; Responsabile text 30; Categoria text 7; Cod_Categoria text 5;"
     "Rif_Bilancio text 30; Id text 5; GeoX int; GeoY int; GeoNum int; SommaDisposizione money;"
     "ModCapitalePrivato text 2"},
    {"Settori", "Id_Settore", "Id_Settore int; Denominazione text 40"},
    {"SubSettori", "Id_subSettore",
     "Id_subSettore int; Id_settore int; Denominazione text 50; Indice int; Cod_Categoria text 5; Catgoria text 4"},
    {"Categorie", "Id_Categoria",
     "Id_Categoria int; Descrizione text 60; Cod_Categoria1 text 2; Cod_Categoria text 5; Id_Cat int"},
    {"Ente", "ID_Ente",
     "ID_Ente text 9; Denominazione text 20; Nome_Ente text 60; Latitudine text 10; Longitudine text 10;"
     "Altitudine int; Provincia text 15; Pop_Residente int; Pop_Stagionale int; Territorio number;"
     "Perimetro number; COD_ISTAT text 9; COD_FISC text 11; DataPubblicazione date; Data_Approvazione date;"
     "Tipo_Provvedimento text 50; Numero_Provvedimento number; Data_Scadenza date; PassWord text 25;"
     "Resp_Cod_FISC text 16; COD_Amministrativo text 4; Ufficio text 100; Indirizzo text 30; CAP text 5;"
     "Telefono text 15; Fax text 15; Email text 50; Prefisso text 5; Id_Amministrazione int"},
    {"Responsabile", "Id_Responsabile",
     "Id_Responsabile autoinc; Cognome text 30; Nome text 30; Titolo text 10; Indirizzo text 50;"
     "Telefono text 15; Cellulare text 15; Email text 50; DataRicevimento text 100; Id_Ente text 9;"
     "Cod_FISC text 16; Qualifica text 50"},
    {"Consiglieri", "Id_Responsabile",
     "Id_Responsabile autoinc; Id_Ente text 3; Cognome text 30; Nome text 30; Titolo text 10;"
     "Qualifica text 30; Indirizzo text 50; Telefono text 15; Cellulare text 15; Email text 50;"
     "DataRicevimento text 100; Cod_FISC text 16; Parametro int"},
    {"Zone", "ID_Zona",
     "ID_Zona autoinc; Id_Ente text 3; Denominazione text 100; Perimetro number; Superficie number;"
     "Pop_Residente int; Pop_Stagionale int; Parametro int; Dscrizione memo"},
    {"Beni_Alienare", "Id_Bene",
     "Id_Bene autoinc; Id_Ente text 3; Id_Progetto int; Denominazione text 255; Titolo text 25;"
     "Rilevanza text 20; Anno int; Valore_Stimato money; Rif_Catastale text 255;"
     "Sezione1 text 15; Foglio1 text 15; Particella1 text 15; Sub1 text 15;"
     "Sezione2 text 15; Foglio2 text 15; Particella2 text 15; Sub2 text 15;"
     "Sezione3 text 15; Foglio3 text 15; Particella3 text 15; Sub3 text 15"},
    {"Bilancio", "Id_Bilancio",
     "Id_Bilancio autoinc; Id_Ente text 3; Id_Progetto int; Fonte text 2; Riepilogo text 2;"
     "Impegno_Anno1 money; Impegno_Anno2 money; Impegno_Anno3 money; Rif_Bilancio text 30"},
    {"ProgettiOsservatorio", "Id_ProgettoOs",
     "Id_ProgettoOs autoinc; Id_Progetto int; Id text 5; Id_Ente text 9; Id_Settore int; Id_SubSettore int;"
     "Denominazione text 255; TipoProgetto int; LivelloProgetto int; Priorita int;"
     "FinProprio text 2; FinProvincia text 2; FinRegione text 2; FinStato text 2; FinCEE text 2;"
     "FinMutuoContributo text 2; FinMutuoSenzaContributo text 2; FinProjectFinancing text 2; FinAlieni text 2;"
     "SpesaProprio money; SpesaProvincia money; SpesaRegione money; SpesaStato money; SpesaCEE money;"
     "SpesaMutuoContributo money; SpesaMutuoSenzaContributo money; SpesaProjectFinancing money; SpesaAlieni money;"
     "CostoProgetto money; Impegno_Spesa_Anno1 money; Impegno_Spesa_Anno2 money; Impegno_Spesa_Anno3 money;"
     "Zona text 100; ConformitaUrbanistica text 2; ConformitaAmbientale text 2; RealizazioneAnnoincorso text 2;"
     "Tolv_Anno int; GeoX int; GeoY int; GeoNum int; Cod_Categoria text 5; ModCapitalePrivato text 2;"
     "Finalita int; Categoria text 7; TrimInizio text 5; TrimFine text 5; CUI text 25;"
     "CodAmministrazione text 15; Id_Responsabile int; PrioGen int; PrioSet int;"
     "CodFinProprio int; CodFinProvincia int; CodFinRegione int; CodFinStato int; Rif_Bilancio text 30;"
     "Stato_Attuazione text 30; Responsabile text 30; SommaDisposizione money"},
    {"RiepilogoProgetti", "Id_RiepilogoProgetti",
     "Id_RiepilogoProgetti autoinc; Id_Ente text 9; Id_Progetto int; Id_Responsabile int;"
     "Staziamenti_bilancio1 money; Staziamenti_bilancio2 money; Staziamenti_bilancio3 money;"
     "Provincia1 money; Provincia2 money; Provincia3 money; Regione1 money; Regione2 money; Regione3 money;"
     "Stato1 money; Stato2 money; Stato3 money; Cee1 money; Cee2 money; Cee3 money;"
     "MutuoContributo1 money; MutuoContributo2 money; MutuoContributo3 money;"
     "MutuoSenzaContributo1 money; MutuoSenzaContributo2 money; MutuoSenzaContributo3 money;"
     "Capitali_privati1 money; Capitali_privati2 money; Capitali_privati3 money;"
     "Trasferimento_immobili1 money; Trasferimento_immobili2 money; Trasferimento_immobili3 money;"
     "CostoAnno1 money; CostoAnno2 money; CostoAnno3 money; CostoProgetto money;"
     "Denominazione text 255; TipoProgetto int; LivelloProgetto int; ConformitaUrbanistica text 2;"
     "ConformitaAmbientale text 2; RealizazioneAnnoincorso text 2; Tolv_Anno int; Finalita int;"
     "Cod_Categoria text 5; ModCapitalePrivato text 2; CodAmministrazione text 15; CUI text 25;"
     "TrimInizio text 5; TrimFine text 5; Priorita int"},
    {"RiepilogoScheda1", "Id_RiepilogoScheda1",
     "Id_RiepilogoScheda1 int; Id_Ente text 9;"
     "Staziamenti_bilancio1 money; Staziamenti_bilancio2 money; Staziamenti_bilancio3 money;"
     "Entrate_vincolate1 money; Entrate_vincolate2 money; Entrate_vincolate3 money;"
     "Mutui1 money; Mutui2 money; Mutui3 money;"
     "Capitali_privati1 money; Capitali_privati2 money; Capitali_privati3 money;"
     "Trasferimento_immobili1 money; Trasferimento_immobili2 money; Trasferimento_immobili3 money;"
     "Altro1 money; Altro2 money; Altro3 money; Accantonamento money"},
    {"Forniture", "Id_Fornitura",
     "Id_Fornitura autoinc; CodAmministrazione text 15; Tipologia text 10; CUI text 15; Descrizione text 150;"
     "CPV text 15; Importo money; Fonte text 70; Id_Responsabile int; CodFonte text 2"},
    // Present in every year and used by no program.
    {"Assets_Value", "Id_Asset", "Id_Asset autoinc; Id_Ente text 9; Descrizione text 100; Valore money"},
    {"RiepilogoBilancio", "Id_RiepilogoBilancio",
     "Id_RiepilogoBilancio autoinc; Id_Ente text 9; Fonte text 2; Impegno_Anno1 money; Impegno_Anno2 money;"
     "Impegno_Anno3 money"},
    {"Attivita", "Id_Attivita", "Id_Attivita autoinc; Id_Ente text 9; Descrizione text 255"},
    {"Bandi", "Id_Bando", "Id_Bando autoinc; Id_Ente text 9; Descrizione text 255; Scadenza date"},
};
// clang-format on

FieldDef parseField(const QString& text) {
    // simplified() trims and collapses runs of blanks, so a piece such as " Zona text 50" from the
    // split on ';' yields three parts: name, type and width. A missing part reads as an empty
    // string through value().
    const QStringList parts = text.simplified().split(u' ');
    FieldDef f;
    f.name = parts.value(0);
    const QString type = parts.value(1);
    if (type == QStringLiteral("text")) {
        f.type = FieldType::Text;
        // Only text fields carry a width. For example, "Id_Ente text 3" gives 3. A missing or
        // non-numeric width gives 0, which FieldDef treats as unbounded.
        f.width = parts.value(2).toInt();
    } else if (type == QStringLiteral("int")) {
        f.type = FieldType::Integer;
    } else if (type == QStringLiteral("autoinc")) {
        f.type = FieldType::AutoInc;
    } else if (type == QStringLiteral("money")) {
        f.type = FieldType::Money;
    } else if (type == QStringLiteral("number")) {
        f.type = FieldType::Number;
    } else if (type == QStringLiteral("date")) {
        f.type = FieldType::Date;
    } else if (type == QStringLiteral("memo")) {
        f.type = FieldType::Memo;
    } else {
        // qFatal ends the program, so a misspelt type name stops at the first call to yearTables
        // instead of producing a wrong column.
        qFatal("unknown field type in the table catalogue: %s", qPrintable(text));
    }
    return f;
}

// Keeps tables and fields in their written order. SkipEmptyParts drops the empty piece that a
// trailing ';' would leave.
QList<TableDef> buildCatalogue() {
    QList<TableDef> tables;
    for (const TableText& t : kTables) {
        TableDef def;
        def.name = QString::fromLatin1(t.name);
        def.key = QString::fromLatin1(t.key);
        for (const QString& field : QString::fromLatin1(t.fields).split(u';', Qt::SkipEmptyParts))
            def.fields.append(parseField(field));
        tables.append(def);
    }
    return tables;
}

// AutoInc always becomes the autoincrementing primary key, whether or not it is the table's key.
// Integer and the text-like types become a primary key only for the key field. Money and Number
// are stored as REAL, and dates as TEXT, which is why the lookup loader writes them as ISO text.
// Text widths are not written into the SQL.
QString sqlType(const FieldDef& f, bool isKey) {
    switch (f.type) {
    case FieldType::AutoInc: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Integer: return isKey ? QStringLiteral("INTEGER PRIMARY KEY") : QStringLiteral("INTEGER");
    case FieldType::Money:
    case FieldType::Number: return QStringLiteral("REAL");
    case FieldType::Text:
    case FieldType::Date:
    case FieldType::Memo: return isKey ? QStringLiteral("TEXT PRIMARY KEY") : QStringLiteral("TEXT");
    }
    // Reached only for a value outside the enumerators, and keeps every path returning.
    return QStringLiteral("TEXT");
}

} // namespace

// A linear, case-insensitive scan. The pointer refers into fields and stays valid while this
// TableDef is alive and unchanged.
const FieldDef* TableDef::field(QStringView fieldName) const {
    for (const FieldDef& f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Also false when the key names no field of the table. For Progetti the key Id_Progetto is
// autoinc, giving true; for Settori the key is int, giving false.
bool TableDef::autoIncrementKey() const {
    const FieldDef* k = field(key);
    return k && k->type == FieldType::AutoInc;
}

// A function-local static, built once on the first call (thread-safe initialisation since C++11)
// and never freed, so references and pointers into it last until exit.
const QList<TableDef>& yearTables() {
    static const QList<TableDef> tables = buildCatalogue();
    return tables;
}

// Returns the first table whose name matches without regard to case, or null.
const TableDef* findTable(QStringView name) {
    for (const TableDef& t : yearTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString createTableSql(const TableDef& table) {
    QStringList columns;
    for (const FieldDef& f : table.fields) {
        // Key detection ignores case, so SubSettori's key "Id_subSettore" still finds its field.
        // For Settori the result is CREATE TABLE "Settori" ("Id_Settore" INTEGER PRIMARY KEY,
        // "Denominazione" TEXT).
        const bool isKey = f.name.compare(table.key, Qt::CaseInsensitive) == 0;
        columns.append(u'"' + f.name + QStringLiteral("\" ") + sqlType(f, isKey));
    }
    return QStringLiteral("CREATE TABLE \"") + table.name + QStringLiteral("\" (") + columns.join(QStringLiteral(", ")) + u')';
}

QStringList yearIndexesSql() {
    // The index covers Id_Ente and then PrioGen of Progetti. It serves reads that fix one Id_Ente
    // and order by PrioGen.
    return {QStringLiteral("CREATE INDEX \"Progetti_PrioGen\" ON \"Progetti\" (\"Id_Ente\", \"PrioGen\")")};
}

} // namespace data
