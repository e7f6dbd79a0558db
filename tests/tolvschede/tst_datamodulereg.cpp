/*
 * Tests of TDataModule1 on a temporary year 2030. Each test builds a fresh Anno: body and official
 * rows are written straight to the year's database, then an OpenYear and the data module are
 * created on its folder. Tests add rows in osfixture's compact form before calling
 * Inizializza_Database or AttivaEnte, because the queries read their rows when they open. They
 * then check which queries are open, which rows they stand on, and the calculated fields. The two
 * data-driven tests, catalogo and calcolati, build a separate Anno for each data row, so no case
 * sees another's rows.
 */
#include "osfixture.h"
#include "shared/openyear.h"
#include "support/scriptedprompts.h"
#include "support/strictwarnings.h"
#include "support/tempyear.h"
#include "tolvschede/app/datamodulereg.h"

#include <QFile>
#include <QTest>

using osfixture::inserisci;
using tolvschede::TDataModule1;

namespace {

// A year 2030 of body 001: its row among others, two officials of its own and one of another body.
struct Anno {
    // Holds the year folders. Only 2030 is made, so asking the module for 2031 finds no year.
    TempYears anni;
    ScriptedPrompts prompts;
    // A direct connection to the year, used only to write the starting rows. The module reads
    // through anno's own connection.
    std::shared_ptr<data::Connection> db;
    std::unique_ptr<shared::OpenYear> anno;
    std::unique_ptr<TDataModule1> dm;

    // Every row is written before OpenYear and the module exist. The body's Ente row is second, so
    // "the first row" in the tests means XYZ. The officials get keys 1, 2 and 3 in the order
    // listed, and the cases rely on this: 2 is Anna Verdi of 001, and 3 is Neri of body 002.
    explicit Anno(const QString& idEnte = QStringLiteral("001")) {
        anni.makeYear(2030);
        db = anni.inspect(2030);
        for (const char* r :
             {"ID_Ente='XYZ' Nome_Ente='Altro'", "ID_Ente='001' Nome_Ente='Valfiorita' COD_ISTAT='012345678'",
              "ID_Ente='ABC' Nome_Ente='Terzo'"})
            inserisci(*db, QStringLiteral("Ente"), QString::fromLatin1(r));
        for (const char* r : {"Titolo='Ing.' Nome='Mario' Cognome='Rossi' Id_Ente='001'",
                              "Titolo='Arch.' Nome='Anna' Cognome='Verdi' Id_Ente='001'",
                              "Titolo='Dott.' Nome='Ugo' Cognome='Neri' Id_Ente='002'"})
            inserisci(*db, QStringLiteral("Responsabile"), QString::fromLatin1(r));
        anno = std::make_unique<shared::OpenYear>(platform::Paths(anni.root()));
        anno->setIdEnte(idEnte);
        dm = std::make_unique<TDataModule1>(*anno, prompts);
        // Inizializza_Database opens the year named here; annoMancante changes it to 2031 to make
        // the opening fail.
        dm->AnnoArchivio = QStringLiteral("2030");
    }
    // The module was built on *anno and on prompts. It is released first, then the year, before
    // the fields' own destruction runs.
    ~Anno() {
        dm.reset();
        anno.reset();
    }
    // QrVerifica is matched by its own name before the list from queries() is searched. Gives
    // nullptr for an unknown name, and catalogo checks for that.
    data::Query* query(const QString& nome) {
        if (nome == dm->QrVerifica.name())
            return &dm->QrVerifica;
        for (data::Query* q : dm->queries())
            if (q->name() == nome)
                return q;
        return nullptr;
    }
    // Names of the open queries, in the order queries() lists them. QrVerifica is not among them,
    // so it never counts as open here.
    QStringList aperte() const {
        QStringList out;
        for (data::Query* q : dm->queries())
            if (q->isOpen())
                out.append(q->name());
        return out;
    }
};

} // namespace

class TestDataModule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before every test function, so each test fails on any data warning it
    // causes.
    void init() { failOnDataWarnings(); }

    // Opening a year: the lock files go, the windows' queries open, the body's query stands on the body's
    // row, found without regard to case; the others wait for their users.
    void apreAnno() {
        // The body id is lower case while its row says 'ABC'. Landing on "Terzo" shows the lookup
        // ignores case.
        Anno a(QStringLiteral("abc"));
        const QString lck = a.anni.yearFolder(2030) + QStringLiteral("/Paradox.lck");
        // Leaves an empty lock file in the year folder. Opening the year must remove it.
        QFile(lck).open(QIODevice::WriteOnly);
        QVERIFY(a.dm->Inizializza_Database());
        QVERIFY(!QFile::exists(lck));
        // Only these queries open with the year, in this order. The rest of the catalogue stays
        // closed until its users open it.
        QCOMPARE(a.aperte(), QStringList({"QrEnte", "QrResponsabile", "QrZone", "QrCategorie", "QrAlieni",
                                          "QrProgettiOsservatorio", "QrForniture", "QrFornitureGroup"}));
        QCOMPARE(a.dm->QrEnte.asString(u"Nome_Ente"), QStringLiteral("Terzo"));
        QCOMPARE(a.dm->CartellaDati, a.anni.yearFolder(2030));
        QCOMPARE(a.dm->CartellaTesto, a.anni.yearFolder(2030) + QStringLiteral("/Testo/"));

        // Another body without a row of its own takes the first; opening again starts afresh.
        a.anno->setIdEnte(QStringLiteral("555"));
        // Opened by hand only so the second opening can be shown to close it again.
        a.dm->QrRiepilogoProgetti.setConnection(a.anno->connection());
        QVERIFY(a.dm->QrRiepilogoProgetti.open());
        QVERIFY(a.dm->Inizializza_Database());
        // Body 555 has no Ente row, so the query falls back to the first row, XYZ's "Altro".
        QCOMPARE(a.dm->QrEnte.asString(u"Nome_Ente"), QStringLiteral("Altro"));
        QVERIFY(!a.dm->QrRiepilogoProgetti.isOpen());
        QVERIFY(a.prompts.shown.isEmpty());
    }

    // A year that cannot be opened is told, and opens nothing.
    void annoMancante() {
        Anno a;
        // No folder exists for 2031. The failure shows exactly one prompt, and every query stays
        // closed.
        a.dm->AnnoArchivio = QStringLiteral("2031");
        QVERIFY(!a.dm->Inizializza_Database());
        QCOMPARE(a.prompts.shown.size(), 1);
        QVERIFY(a.aperte().isEmpty());
    }

    // The zones' list is in Italian order, without regard to case and accents.
    void zoneInOrdineItaliano() {
        Anno a;
        // The zones are inserted out of order. Plain code-point order would put "Zona Est" before
        // "borgo alto" and "Àrea" last; the expected order puts À with A and ignores case.
        for (const char* z : {"Zona Est", "borgo alto", "Àrea industriale"})
            inserisci(*a.db, QStringLiteral("Zone"),
                      QVariantMap{{"Id_Ente", "001"}, {"Denominazione", QString::fromUtf8(z)}});
        QVERIFY(a.dm->Inizializza_Database());
        QStringList nomi;
        for (int r = 0; r < a.dm->QrZone.rowCount(); ++r)
            nomi.append(a.dm->QrZone.valueAt(r, u"Denominazione").toString());
        QCOMPARE(nomi.join(u'|'), QStringLiteral("Àrea industriale|borgo alto|Zona Est"));
    }

    // At the login only the body's query opens.
    void attivaEnte() {
        Anno a;
        // AttivaEnte runs without Inizializza_Database and opens the body's query alone, on the
        // body's row.
        QVERIFY(a.dm->AttivaEnte());
        QCOMPARE(a.aperte(), QStringList{QStringLiteral("QrEnte")});
        QCOMPARE(a.dm->QrEnte.asString(u"Nome_Ente"), QStringLiteral("Valfiorita"));
    }

    // Every text of the catalogue opens on a year and gives the fields its users address.
    void catalogo_data() {
        // Each row names a query and the fields its users read. catalogo fails when any of them is
        // missing.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("campi");
        QTest::newRow("QrEnte") << "QrEnte"
                                << QStringList{"ID_Ente", "COD_ISTAT", "COD_FISC", "Id_Amministrazione"};
        QTest::newRow("QrResponsabile")
            << "QrResponsabile" << QStringList{"Id_Responsabile", "Cod_FISC", "vResponsabile"};
        QTest::newRow("QrZone") << "QrZone" << QStringList{"ID_Zona", "Denominazione", "Parametro"};
        QTest::newRow("QrCategorie") << "QrCategorie"
                                     << QStringList{"Id_Categoria", "Cod_Categoria1", "Descrizione",
                                                    "Cod_Categoria", "Id_Cat"};
        QTest::newRow("QrAlieni") << "QrAlieni" << QStringList{"Id_Bene", "Titolo", "Anno", "Valore_Stimato"};
        QTest::newRow("QrProgettiOsservatorio") << "QrProgettiOsservatorio"
                                                << QStringList{"Id_ProgettoOs",
                                                               "SommaDisposizione",
                                                               "vCod_ISTAT",
                                                               "VcfTipOpera",
                                                               "VcfLivelloProgetto",
                                                               "vModCapitaleprivato",
                                                               "vFunzionarioResponsabile",
                                                               "vCostoProgettoMenoAleniPrivati",
                                                               "vTrimInizio",
                                                               "vTrimFine",
                                                               "vFinalita",
                                                               "vCategoria"};
        QTest::newRow("QrVerifica") << "QrVerifica" << QStringList{"Id_ProgettoOs", "Tolv_Anno"};
        QTest::newRow("QrProgetti") << "QrProgetti" << QStringList{"Id_Progetto", "ModCapitalePrivato"};
        QTest::newRow("QrRiepilogoProgetti") << "QrRiepilogoProgetti"
                                             << QStringList{"Id_RiepilogoProgetti",
                                                            "Priorita",
                                                            "vTipologia",
                                                            "vCod_Categoria",
                                                            "vId_Cat",
                                                            "vIstatReg",
                                                            "vIstatProv",
                                                            "vIstatCom",
                                                            "vRecNo",
                                                            "vFinAlieni",
                                                            "vFinancing",
                                                            "vConfUrban",
                                                            "vConfAmb",
                                                            "vLivelloProgetto",
                                                            "vFinalita",
                                                            "vpiu_annualita"};
        QTest::newRow("QrRiepilogoScheda1")
            << "QrRiepilogoScheda1"
            << QStringList{"bilancio1",  "bilancio3",     "Provincia1",  "Trasferimento_immobili3",
                           "CostoAnno3", "CostoProgetto", "vVincolate1", "vVincolate3",
                           "vMutuo1",    "vMutuo3"};
        QTest::newRow("QrScheda1") << "QrScheda1"
                                   << QStringList{"Altro3",
                                                  "Accantonamento",
                                                  "vSommaBilancio",
                                                  "vSommaVincolate",
                                                  "vSommaMutuo",
                                                  "vSommaCapitali_privati",
                                                  "vSommaTrasferimento_immobili",
                                                  "vSommaAltro",
                                                  "vSommaAnno1",
                                                  "vSommaAnno3",
                                                  "vSommaTotaleTriennio"};
        QTest::newRow("QrScheda2b") << "QrScheda2b"
                                    << QStringList{"Id_Progetto",     "vRecNo",   "vValoreStimato1",
                                                   "vValoreStimato3", "vTitolo1", "vTitolo2"};
        QTest::newRow("QrAlieniGroup") << "QrAlieniGroup" << QStringList{"Anno", "SUM OF Valore_Stimato"};
        QTest::newRow("QrForniture") << "QrForniture" << QStringList{"Importo", "CodFonte", "vResponsabile"};
        QTest::newRow("QrFornitureGroup") << "QrFornitureGroup" << QStringList{"CodFonte", "SUM OF Importo"};
    }
    void catalogo() {
        // Every query is closed and reopened on the year's connection, whether or not the year
        // opened it. This way the queries that wait for users are checked the same way as the
        // rest.
        QFETCH(QString, nome);
        QFETCH(QStringList, campi);
        Anno a;
        QVERIFY(a.dm->Inizializza_Database());
        data::Query* q = a.query(nome);
        QVERIFY(q);
        q->close();
        q->setConnection(a.anno->connection());
        // Both parameter spellings get body 001, so a query whose text uses either one is bound to
        // the body.
        q->setParam(QStringLiteral("vId_Ente"), QStringLiteral("001"));
        q->setParam(QStringLiteral("vIdEnte"), QStringLiteral("001"));
        QVERIFY2(q->open(), qPrintable(q->lastError()));
        QString error;
        QVERIFY2(q->requireFields(campi, &error), qPrintable(error));
    }

    // The calculated fields of a row of each dataset.
    void calcolati_data() {
        // Each case gives the query to read, the table its row goes into, the row in compact form,
        // the field, and the text expected.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("riga");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("atteso");
        const QString os = QStringLiteral("QrProgettiOsservatorio");
        const QString tos = QStringLiteral("ProgettiOsservatorio");
        // Prefixes Id_Ente='001' so the work belongs to the logged-in body.
        auto o = [&](const char* tag, const QString& riga, const QString& campo, const QString& atteso) {
            QTest::newRow(tag) << os << tos << QStringLiteral("Id_Ente='001' ") + riga << campo << atteso;
        };
        // An empty row still gets the ISTAT code, which comes from the body's Ente row.
        o("istat", {}, "vCod_ISTAT", "012345678");
        o("type 7", "TipoProgetto=7", "VcfTipOpera", "Opera nuova");
        // Codes outside the known lists give an empty text, not an error. The same holds for
        // capital 06, purpose 8 and an unknown official.
        o("type 9", "TipoProgetto=9", "VcfTipOpera", "");
        o("level 1 is this program's", "LivelloProgetto=1", "VcfLivelloProgetto", "Studio fattibilità");
        o("level 4", "LivelloProgetto=4", "VcfLivelloProgetto", "Esecutiva");
        o("capital 05", "ModCapitalePrivato='05'", "vModCapitaleprivato", "Locazione finanziaria");
        o("capital 06", "ModCapitalePrivato='06'", "vModCapitaleprivato", "");
        o("official", "Id_Responsabile=2", "vFunzionarioResponsabile", "Arch. Anna Verdi");
        // Official 3 exists but belongs to body 002, so the name is left empty.
        o("another body's official", "Id_Responsabile=3", "vFunzionarioResponsabile", "");
        // 100 − 10.5 − 0.25 = 89.25: the private capital and the transferred assets are taken off
        // the cost.
        o("cost without private and assets", "CostoProgetto=100 SpesaProjectFinancing=10.5 SpesaAlieni=0.25",
          "vCostoProgettoMenoAleniPrivati", "89.25");
        // '20142' reads as year 2014, quarter 2. The start text has two spaces after "°" and three
        // before the year, while the end text uses single spaces.
        o("start", "TrimInizio='20142'", "vTrimInizio", "2°  trimestre   2014");
        o("end", "TrimFine='20154'", "vTrimFine", "4° trimestre 2015");
        o("no start", {}, "vTrimInizio", "");
        o("purpose 4", "Finalita=4", "vFinalita", "Completamento d'opera");
        o("purpose 8", "Finalita=8", "vFinalita", "");
        // A lower-case code still finds the category here. vId_Cat below does not match it.
        o("category, any case", "Cod_Categoria='a0102'", "vCategoria", "Aeroportuali");

        const QString rp = QStringLiteral("QrRiepilogoProgetti");
        const QString trp = QStringLiteral("RiepilogoProgetti");
        // Rows of RiepilogoProgetti carry no Id_Ente.
        auto r = [&](const char* tag, const QString& riga, const QString& campo, const QString& atteso) {
            QTest::newRow(tag) << rp << trp << riga << campo << atteso;
        };
        r("tipologia 5", "TipoProgetto=5", "vTipologia", "01");
        r("tipologia 1", "TipoProgetto=1", "vTipologia", "06");
        r("tipologia 7", "TipoProgetto=7", "vTipologia", "");
        // 'A0215' becomes "A02 15": a blank goes after the third character.
        r("category code", "Cod_Categoria='A0215'", "vCod_Categoria", "A02 15");
        r("category number", "Cod_Categoria='A0102'", "vId_Cat", "2");
        // The same code in lower case gives no number, so this lookup is case-sensitive.
        r("unknown category", "Cod_Categoria='a0102'", "vId_Cat", "");
        // COD_ISTAT 012345678 of body 001 is cut into three parts of three digits: region 012,
        // province 345, town 678.
        r("istat region", {}, "vIstatReg", "012");
        r("istat province", {}, "vIstatProv", "345");
        r("istat town", {}, "vIstatCom", "678");
        r("assets", "Trasferimento_immobili3=0.5", "vFinAlieni", "S");
        r("no assets", "Trasferimento_immobili1=0", "vFinAlieni", "N");
        // 1000.5 + 2000 = 3000.5: the private capital of the years is summed.
        r("financing", "Capitali_privati1=1000.5 Capitali_privati3=2000", "vFinancing", "3000.5");
        r("conforming", "ConformitaUrbanistica='si' ConformitaAmbientale='no'", "vConfUrban", "S");
        r("not conforming", "ConformitaUrbanistica='si' ConformitaAmbientale='no'", "vConfAmb", "N");
        r("level 5", "LivelloProgetto=5", "vLivelloProgetto", "SC");
        r("level 1", "LivelloProgetto=1", "vLivelloProgetto", "SF");
        r("purpose 7", "Finalita=7", "vFinalita", "AMB");
        // "Y" when two years have a cost; "N" for the next case, where only year 2 has one (year 3
        // is 0).
        r("two years", "CostoAnno1=1 CostoAnno3=1", "vpiu_annualita", "Y");
        r("one year", "CostoAnno2=5 CostoAnno3=0", "vpiu_annualita", "N");

        const QString s2b = QStringLiteral("QrScheda2b");
        const QString tba = QStringLiteral("Beni_Alienare");
        // Only the title decides the two flags. Superficie gives S in vTitolo1 and N in vTitolo2,
        // full ownership gives S in vTitolo2, and any other title gives empty.
        QTest::newRow("surface") << s2b << tba << "Titolo='diritto_di_superficie'"
                                 << "vTitolo1"
                                 << "S";
        QTest::newRow("surface 2") << s2b << tba << "Titolo='diritto_di_superficie'"
                                   << "vTitolo2"
                                   << "N";
        QTest::newRow("ownership") << s2b << tba << "Titolo='piena_proprietà'"
                                   << "vTitolo2"
                                   << "S";
        QTest::newRow("other title") << s2b << tba << "Titolo='usufrutto'"
                                     << "vTitolo1"
                                     << "";
        // The value lands in the column of its year counted from 2030, so 2031 fills
        // vValoreStimato2 and leaves vValoreStimato1 empty. 2033 fills none of the columns shown.
        QTest::newRow("value in Y+1") << s2b << tba << "Anno=2031 Valore_Stimato=12.5"
                                      << "vValoreStimato2"
                                      << "12.5";
        QTest::newRow("not in Y") << s2b << tba << "Anno=2031 Valore_Stimato=12.5"
                                  << "vValoreStimato1"
                                  << "";
        QTest::newRow("value in Y+3") << s2b << tba << "Anno=2033 Valore_Stimato=12.5"
                                      << "vValoreStimato3"
                                      << "";

        const QString fo = QStringLiteral("QrForniture");
        const QString tfo = QStringLiteral("Forniture");
        // Official 1 is Mario Rossi. An unknown key (9) and key 0 both give an empty name.
        QTest::newRow("supply's official") << fo << tfo << "Id_Responsabile=1"
                                           << "vResponsabile"
                                           << "Ing. Mario Rossi";
        QTest::newRow("official gone") << fo << tfo << "Id_Responsabile=9"
                                       << "vResponsabile"
                                       << "";
        QTest::newRow("no official") << fo << tfo << "Id_Responsabile=0"
                                     << "vResponsabile"
                                     << "";

        // Form 1: over two summary rows, and the row of RiepilogoScheda1.
        const QString due = QStringLiteral("Provincia1=1 Regione1=2 Stato1=3 Cee1=4 MutuoContributo2=10 "
                                           "MutuoSenzaContributo2=5");
        QTest::newRow("bound revenue") << "QrRiepilogoScheda1" << trp << due << "vVincolate1"
                                       << "20";
        QTest::newRow("loans") << "QrRiepilogoScheda1" << trp << due << "vMutuo2"
                               << "30";
        // From this row: vSommaBilancio = 1+2 = 3. vSommaAnno1 = 1+10+1000+0.5 = 1011.5. The
        // triennium is 1+2+10+100+1000+10000+0.5 = 11113.5, leaving out Accantonamento 7.
        const QString s1 =
            QStringLiteral("Staziamenti_bilancio1=1 Staziamenti_bilancio3=2 Entrate_vincolate1=10 "
                           "Mutui2=100 Capitali_privati1=1000 Trasferimento_immobili3=10000 Altro1=0.5 "
                           "Accantonamento=7");
        QTest::newRow("budget row") << "QrScheda1"
                                    << "RiepilogoScheda1" << s1 << "vSommaBilancio"
                                    << "3";
        QTest::newRow("other row") << "QrScheda1"
                                   << "RiepilogoScheda1" << s1 << "vSommaAltro"
                                   << "0.5";
        QTest::newRow("year 1") << "QrScheda1"
                                << "RiepilogoScheda1" << s1 << "vSommaAnno1"
                                << "1011.5";
        QTest::newRow("triennium, without the provision")
            << "QrScheda1"
            << "RiepilogoScheda1" << s1 << "vSommaTotaleTriennio"
            << "11113.5";
    }
    void calcolati() {
        QFETCH(QString, nome);
        QFETCH(QString, tabella);
        QFETCH(QString, riga);
        QFETCH(QString, campo);
        QFETCH(QString, atteso);
        Anno a;
        // Removes any row the new year already holds, so the row of the case is the only one.
        if (tabella == QStringLiteral("RiepilogoScheda1"))
            QVERIFY(a.db->exec(QStringLiteral("DELETE FROM RiepilogoScheda1")));
        if (tabella == QStringLiteral("RiepilogoProgetti")) // form 1 sums it with the row of the case
            inserisci(*a.db, tabella, QStringLiteral("Provincia1=10 MutuoContributo2=15"));
        inserisci(*a.db, tabella, riga);
        QVERIFY(a.dm->Inizializza_Database());
        data::Query* q = a.query(nome);
        // Queries that wait for their users are still closed after opening the year, so they are
        // opened here on the year's connection.
        if (!q->isOpen()) {
            q->setConnection(a.anno->connection());
            QVERIFY(q->open());
        }
        // The row of the case is the last one inserted, after the extra RiepilogoProgetti row.
        q->last();
        QCOMPARE(q->value(campo).toString(), atteso);
    }

    // The summary rows are numbered in the order they are listed, and an asset refers to its work's
    // number among the rows a filter lets through.
    void numeriDiRiga() {
        Anno a;
        // Works 10 and 30 are of 2030, and 20 is of 2031. The assets point to 20, 30 and 99, and
        // no summary row has 99.
        for (int p : {10, 20, 30})
            inserisci(*a.db, QStringLiteral("RiepilogoProgetti"),
                      QStringLiteral("Id_Progetto=%1 Tolv_Anno=%2").arg(p).arg(p == 20 ? 2031 : 2030));
        for (int p : {20, 30, 99})
            inserisci(*a.db, QStringLiteral("Beni_Alienare"), QStringLiteral("Id_Progetto=%1").arg(p));
        QVERIFY(a.dm->Inizializza_Database());
        data::Query& rp = a.dm->QrRiepilogoProgetti;
        data::Query& b = a.dm->QrScheda2b;
        auto colonna = [](data::Query& q, const QString& campo) {
            QStringList out;
            for (int r = 0; r < q.rowCount(); ++r)
                out.append(q.valueAt(r, campo).toString());
            return out.join(u',');
        };
        // A query reads on opening, so the assets are reopened after each change to the summary.
        // Their numbers follow it.
        auto riapri = [&](data::Query& q) {
            q.close();
            q.setConnection(a.anno->connection());
            QVERIFY(q.open());
        };
        riapri(rp);
        riapri(b);
        QCOMPARE(colonna(rp, QStringLiteral("vRecNo")), QStringLiteral("1,2,3"));
        // The asset of 20 gets 2 and the asset of 30 gets 3. The asset of 99, with no work, gets
        // an empty number.
        QCOMPARE(colonna(b, QStringLiteral("vRecNo")), QStringLiteral("2,3,"));

        QVERIFY(rp.setFilter(QStringLiteral("Tolv_Anno=2030")));
        riapri(b);
        // Under the filter, the asset of 20, hidden, loses its number, while the asset of 30 keeps
        // 3, its place without the filter.
        QCOMPARE(colonna(b, QStringLiteral("vRecNo")), QStringLiteral(",3,"));

        QVERIFY(rp.setFilter(QString()));
        // Ordered by Tolv_Anno the rows become 10, 30, 20 and are numbered afresh. The assets of
        // 20 and 30 follow as 3 and 2.
        rp.setSql(TDataModule1::sqlRiepilogoProgetti(QStringLiteral("Tolv_Anno")));
        riapri(rp);
        riapri(b);
        QCOMPARE(colonna(rp, QStringLiteral("Id_Progetto")), QStringLiteral("10,30,20"));
        QCOMPARE(colonna(rp, QStringLiteral("vRecNo")), QStringLiteral("1,2,3"));
        QCOMPARE(colonna(b, QStringLiteral("vRecNo")), QStringLiteral("3,2,"));
    }

    // Numbers past 999 keep their digits.
    void numeriOltreIlMille() {
        Anno a;
        // A recursive CTE writes works 1 to 1000, so the last number needs four digits. Both
        // queries must print "1000" whole, with no separator.
        QVERIFY(a.db->exec(
            QStringLiteral("INSERT INTO RiepilogoProgetti (Id_Progetto) WITH RECURSIVE n(i) AS "
                           "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) SELECT i FROM n")));
        inserisci(*a.db, QStringLiteral("Beni_Alienare"), QStringLiteral("Id_Progetto=1000"));
        QVERIFY(a.dm->Inizializza_Database());
        for (data::Query* q : {&a.dm->QrRiepilogoProgetti, &a.dm->QrScheda2b}) {
            q->setConnection(a.anno->connection());
            QVERIFY(q->open());
            q->last();
            QCOMPARE(q->asString(u"vRecNo"), QStringLiteral("1000"));
        }
    }

    // The rebuild from the editor: over all the body's rows whatever the window selected, then the
    // summaries shown afresh, the summary row's typed values written first; a beep when done.
    void ricostruzione() {
        Anno a;
        // Two works of the body in different years. The window below selects only the 2030 one,
        // yet the rebuild covers both.
        inserisci(
            *a.db, QStringLiteral("ProgettiOsservatorio"),
            QStringLiteral("Id_Ente='001' Id_Progetto=1 Tolv_Anno=2030 CostoProgetto=1 Impegno_Spesa_Anno1=1 "
                           "SpesaProprio=1"));
        inserisci(
            *a.db, QStringLiteral("ProgettiOsservatorio"),
            QStringLiteral("Id_Ente='001' Id_Progetto=2 Tolv_Anno=2031 CostoProgetto=2 Impegno_Spesa_Anno2=2 "
                           "SpesaProprio=2"));
        QVERIFY(a.dm->Inizializza_Database());
        data::Query& os = a.dm->QrProgettiOsservatorio;
        os.setSql(TDataModule1::sqlIniziale(os.name()) +
                  QStringLiteral(" AND ProgettiOsservatorio.\"Tolv_Anno\"=:vData_Anno"));
        os.setParam(QStringLiteral("vData_Anno"), 2030);
        QVERIFY(os.open());
        QCOMPARE(os.rowCount(), 1);
        data::Query& s1 = a.dm->QrScheda1;
        s1.setConnection(a.anno->connection());
        QVERIFY(s1.open());
        // Altro2 is typed but not posted. The rebuild must write it to RiepilogoScheda1 before
        // reading the summary again, or 42 would be lost.
        QVERIFY(s1.edit());
        QVERIFY(s1.setValue(u"Altro2", 42));

        QVERIFY(a.dm->ImpostaRiepilogoScheda1());
        QCOMPARE(a.prompts.beeps, 1);
        // The summary holds both works, whatever the window selected, and its cursor is back on
        // the first row.
        QCOMPARE(a.dm->QrRiepilogoProgetti.rowCount(), 2);
        QCOMPARE(a.dm->QrRiepilogoProgetti.recNo(), 1);
        // SpesaProprio 2 in year 2 shows as 2000 in the form, just as SpesaProprio 1 in year 1
        // shows as 1000 below.
        QCOMPARE(s1.asString(u"Staziamenti_bilancio2"), QStringLiteral("2000"));
        QCOMPARE(s1.asString(u"Altro2"), QStringLiteral("42"));
        QCOMPARE(a.dm->QrRiepilogoScheda1.asString(u"bilancio1"), QStringLiteral("1000"));
        QCOMPARE(osfixture::righe(*a.db, QStringLiteral("SELECT Altro2 FROM RiepilogoScheda1")),
                 QStringLiteral("42"));

        // The trigger aborts any delete from RiepilogoProgetti, so the next rebuild fails at that
        // step.
        QVERIFY(a.db->exec(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON RiepilogoProgetti "
                                          "BEGIN SELECT RAISE(ABORT, 'riepilogo bloccato'); END")));
        // On failure the rebuild gives false, does not beep (the count stays 1), and shows the
        // database's message.
        QVERIFY(!a.dm->ImpostaRiepilogoScheda1());
        QCOMPARE(a.prompts.beeps, 1);
        QVERIFY(a.prompts.messages().value(0).contains(QStringLiteral("riepilogo bloccato")));
    }
};

// Runs the tests without a GUI application object. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodulereg.moc"
