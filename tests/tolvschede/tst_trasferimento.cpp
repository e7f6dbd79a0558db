/*
 * Exercises tolvschede::TrasferisciProgetti, which rebuilds a body's ProgettiOsservatorio rows
 * from its Progetti rows for the programme year Y. Each test seeds the year database held by
 * m_anno, calls the transfer, then reads both tables back as text through righe, one body at a
 * time in id order: rows are joined by "; ", fields by commas, and "~" marks a field left empty.
 * init calls failOnDataWarnings, so any data warning fails the test, and then m_anno.nuovo()
 * before every test function. chiudi runs once, after the last test.
 */
#include "osfixture.h"
#include "support/strictwarnings.h"
#include "tolvschede/codici.h"
#include "tolvschede/osservatorio/trasferimento.h"

#include <QTest>

using osfixture::inserisci;
using osfixture::kEnte;
using osfixture::righe;
using osfixture::Y;

// The observatory copy of the programme rebuilt from Progetti, with the year, commitments and flags
// brought into line first.
class TestTrasferimento : public QObject {
    Q_OBJECT

    osfixture::AnnoNuovo m_anno;

    data::Connection& db() { return m_anno.db(); }
    // Inserts one Progetti row for body ente from the space-separated field list and returns its
    // id. copia compares that id with the observatory's Id_Progetto.
    qint64 progetto(const QString& campi, const QString& ente = kEnte) {
        return osfixture::dellEnte(db(), QStringLiteral("Progetti"), campi, ente);
    }
    void trasferisci() {
        // Runs the transfer for kEnte and year Y. If it does not succeed, the test fails with the
        // transfer's own error text.
        const shared::Esito esito = tolvschede::TrasferisciProgetti(db(), kEnte, Y);
        QVERIFY2(esito.ok(), qPrintable(esito.errore()));
    }
    // Observatory rows of one body in Id_ProgettoOs order. copia expects this order to be general
    // priority, not the order of the Progetti inserts.
    QString osservatorio(const QString& campi, const QString& ente = kEnte) {
        return righe(
            db(),
            QStringLiteral("SELECT %1 FROM ProgettiOsservatorio WHERE Id_Ente = :e ORDER BY Id_ProgettoOs")
                .arg(campi),
            {{QStringLiteral("e"), ente}});
    }
    // Progetti rows of one body in Id_Progetto order, which here is the order the test inserted
    // them.
    QString progetti(const QString& campi, const QString& ente = kEnte) {
        return righe(
            db(),
            QStringLiteral("SELECT %1 FROM Progetti WHERE Id_Ente = :e ORDER BY Id_Progetto").arg(campi),
            {{QStringLiteral("e"), ente}});
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_anno.nuovo();
    }
    void cleanupTestCase() { m_anno.chiudi(); }

    // The year of a work brought into the programme's three, the whole cost committed in it, the annual
    // list and the priority by that year; Progetti keeps what the observatory gets.
    void anni_data() {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("atteso"); // Tolv_Anno, commitments 1..3, annual list; then Priorita
        // The outcome for a work placed in the first year: Tolv_Anno 2030, all 100 committed in
        // year one, and the work on the annual list.
        const QString primo = QStringLiteral("2030,100,0,0,si");
        // Any year up to 2030, or none, is pulled to 2030 with priority 1. 2031 and 2032 keep
        // their year and move the whole cost to the second or third slot, with priority 2 or 3.
        // 2035 is clamped to 2032.
        QTest::newRow("two years before") << QStringLiteral("2028") << primo + ",1";
        QTest::newRow("empty") << QStringLiteral("~") << primo + ",1";
        QTest::newRow("the year") << QStringLiteral("2030") << primo + ",1";
        QTest::newRow("the next") << QStringLiteral("2031") << QStringLiteral("2031,0,100,0,no,2");
        QTest::newRow("the third") << QStringLiteral("2032") << QStringLiteral("2032,0,0,100,no,3");
        QTest::newRow("five years on") << QStringLiteral("2035") << QStringLiteral("2032,0,0,100,no,3");
    }
    void anni() {
        QFETCH(QString, anno);
        QFETCH(QString, atteso);
        // A split over the years made in the main program is replaced.
        progetto(
            QStringLiteral("Tolv_Anno=%1 CostoProgetto=100 Impegno_Spesa_Anno1=30 Impegno_Spesa_Anno2=30 "
                           "Impegno_Spesa_Anno3=40 RealizazioneAnnoincorso='no'")
                .arg(anno));
        trasferisci();
        const QString campi = QStringLiteral("Tolv_Anno, Impegno_Spesa_Anno1, Impegno_Spesa_Anno2, "
                                             "Impegno_Spesa_Anno3, RealizazioneAnnoincorso");
        QCOMPARE(osservatorio(campi + QStringLiteral(", Priorita")), atteso);
        // Priorita exists only in the observatory, so Progetti is checked against the first five
        // fields of the same expectation. This shows the year and the commitments are written back
        // to the source rows too.
        QCOMPARE(progetti(campi), atteso.section(u',', 0, 4));
    }

    // The flags follow the amounts, whatever they said; a work of no cost commits nothing.
    void fontiEImpegni() {
        // Each flag is set from its amount alone. SpesaProprio 0 with 'si' becomes no, and
        // SpesaProvincia 0.01 with 'no' becomes si. FinRegione 'si' without an amount becomes no,
        // SpesaAlieni 3 gives si, and a negative SpesaProjectFinancing counts as no. CostoProgetto
        // 0 leaves all three commitments at 0.
        progetto(QStringLiteral("Tolv_Anno=2030 CostoProgetto=0 SpesaProprio=0 FinProprio='si' "
                                "SpesaProvincia=0.01 FinProvincia='no' FinRegione='si' SpesaAlieni=3 "
                                "SpesaProjectFinancing=-1 FinProjectFinancing='si'"));
        trasferisci();
        const QString campi = QStringLiteral(
            "FinProprio, FinProvincia, FinRegione, FinStato, FinCEE, FinMutuoContributo, "
            "FinMutuoSenzaContributo, "
            "FinProjectFinancing, FinAlieni, Impegno_Spesa_Anno1, Impegno_Spesa_Anno2, Impegno_Spesa_Anno3");
        // Both tables must end alike, so the corrected flags and commitments are stored in
        // Progetti as well as copied.
        const QString atteso = QStringLiteral("no,si,no,no,no,no,no,no,si,0,0,0");
        QCOMPARE(progetti(campi), atteso);
        QCOMPARE(osservatorio(campi), atteso);
    }

    // The main program's design levels in this program's numbering.
    void livelli() {
        // Seven works with levels 0 to 6 and PrioGen 1 to 7, so the observatory lists them in
        // level order.
        for (int l = 0; l <= 6; ++l)
            progetto(QStringLiteral("PrioGen=%1 LivelloProgetto=%2").arg(l + 1).arg(l));
        // An eighth work has no level, and it must stay empty in both tables.
        progetto(QStringLiteral("PrioGen=8"));
        trasferisci();
        // Traced: levels 0, 5 and 6 keep their numbers, 1, 2 and 3 become 2, 3 and 4, and 4
        // becomes 1. Progetti keeps the main program's numbers.
        QCOMPARE(osservatorio(QStringLiteral("LivelloProgetto")), QStringLiteral("0; 2; 3; 4; 1; 5; 6; ~"));
        QCOMPARE(progetti(QStringLiteral("LivelloProgetto")), QStringLiteral("0; 1; 2; 3; 4; 5; 6; ~"));
        // Each level keeps its name across the two numberings.
        for (const shared::CodeText& l : shared::designLevels())
            QCOMPARE(tolvschede::livelloText(tolvschede::livelloDaProgramma(l.code)),
                     shared::designLevelText(l.code));
    }

    // The body's works in general priority order, every field copied, what the editor added to the old
    // rows gone; the official found by the name the card stored.
    void copia() {
        // The expectations take these officials to have ids 1 to 5 in insertion order. Ing. Mario
        // Rossi appears twice for body 001 (ids 1 and 3) and once for body 002 (id 4); Solo, with
        // no title or surname, is id 5.
        for (const char* f :
             {"Titolo='Ing.' Nome='Mario' Cognome='Rossi' Id_Ente='001'",
              "Titolo='Arch.' Nome='Anna' Cognome='Verdi' Id_Ente='001'",
              "Titolo='Ing.' Nome='Mario' Cognome='Rossi' Id_Ente='001'",
              "Titolo='Ing.' Nome='Mario' Cognome='Rossi' Id_Ente='002'", "Nome='Solo' Id_Ente='001'"})
            inserisci(db(), QStringLiteral("Responsabile"), QString::fromLatin1(f));
        // A stale observatory row for the body, carrying fields an editor filled in. After the
        // transfer none of these values remain in any of the four rows.
        inserisci(db(), QStringLiteral("ProgettiOsservatorio"),
                  QStringLiteral("Id_Ente='001' Id_Progetto=1 Finalita=3 TrimInizio='20301' CUI='C' "
                                 "CodAmministrazione='7' ConformitaAmbientale='si' PrioGen=1 CodFinStato=4 "
                                 "Rif_Bilancio='R' Stato_Attuazione='S' SommaDisposizione=2"));
        // Inserted before a but with PrioGen 2, so it comes second in the observatory. Its
        // underscored name matches Ing. Mario Rossi and resolves to id 3: the later of the body's
        // two matches, never body 002's id 4.
        const qint64 b =
            progetto(QStringLiteral("PrioGen=2 Denominazione='Strada' Responsabile='Ing._Mario_Rossi'"));
        // Fills most copied fields. SpesaStato 12.3456 must turn FinStato to si, and Tolv_Anno
        // 2031 puts the cost in Impegno_Spesa_Anno2. Its PrioSet, Stato_Attuazione, Rif_Bilancio,
        // CodFinStato and SommaDisposizione are not carried over.
        const qint64 a = progetto(QStringLiteral(
            "PrioGen=1 Id='A1' Id_Settore=10 Id_SubSettore=74 Denominazione='Scuola' TipoProgetto=7 "
            "SpesaStato=12.3456 CostoProgetto=12.3456 Zona='Centro' ConformitaUrbanistica='si' "
            "Tolv_Anno=2031 GeoX=10 GeoY=20 GeoNum=3 Cod_Categoria='A0101' ModCapitalePrivato='05' "
            "Categoria='A01' Responsabile='Arch._Anna_Verdi' PrioSet=5 Stato_Attuazione='x' "
            "Rif_Bilancio='y' CodFinStato=9 SommaDisposizione=4"));
        // A doubled underscore gives two spaces, so no official matches and Id_Responsabile stays
        // empty.
        progetto(QStringLiteral("PrioGen=3 Responsabile='Ing.__Mario_Rossi'"));
        // The underscores around Solo match the official with an empty title and surname, id 5.
        progetto(QStringLiteral("PrioGen=4 Responsabile='_Solo_'"));
        trasferisci();
        QCOMPARE(osservatorio(QStringLiteral("Id_Progetto, Id_Responsabile")).section(u';', 0, 1),
                 QStringLiteral("%1,2; %2,3").arg(a).arg(b));
        // The third and fourth observatory rows, which are the works with PrioGen 3 and 4.
        QCOMPARE(osservatorio(QStringLiteral("Id_Responsabile")).section(QStringLiteral("; "), 2),
                 QStringLiteral("~; 5"));
        // The first row shows every field copied as stored, with all four decimals of the amounts
        // and the stored name's underscores turned into spaces.
        QCOMPARE(osservatorio(
                     QStringLiteral(
                         "Id, Id_Ente, Id_Settore, Id_SubSettore, Denominazione, TipoProgetto, SpesaStato, "
                         "FinStato, CostoProgetto, Impegno_Spesa_Anno2, Zona, ConformitaUrbanistica, "
                         "RealizazioneAnnoincorso, Tolv_Anno, GeoX, GeoY, GeoNum, Cod_Categoria, "
                         "ModCapitalePrivato, Categoria, Responsabile"))
                     .section(QStringLiteral("; "), 0, 0),
                 QStringLiteral(
                     "A1,001,10,74,Scuola,7,12.3456,si,12.3456,12.3456,Centro,si,no,2031,10,20,3,A0101,05,"
                     "A01,Arch. Anna Verdi"));
        // Left for the editor to fill.
        QCOMPARE(
            osservatorio(QStringLiteral(
                "ConformitaAmbientale, Finalita, TrimInizio, TrimFine, CUI, CodAmministrazione, PrioGen, "
                "PrioSet, "
                "CodFinProprio, CodFinProvincia, CodFinRegione, CodFinStato, Rif_Bilancio, Stato_Attuazione, "
                "SommaDisposizione")),
            QStringList(4, QStringLiteral("~,~,~,~,~,~,~,~,~,~,~,~,~,~,~")).join(QStringLiteral("; ")));
    }

    // Another body's works and observatory rows stay as they were.
    void altroEnte() {
        // Body 002 gets a work still on 2020 whose flag disagrees with its amount, plus an
        // observatory row. The transfer for kEnte must correct neither.
        progetto(QStringLiteral("Tolv_Anno=2020 CostoProgetto=5 SpesaProprio=5 FinProprio='no'"),
                 QStringLiteral("002"));
        inserisci(db(), QStringLiteral("ProgettiOsservatorio"),
                  QStringLiteral("Id_Ente='002' Id_Progetto=1 Finalita=2"));
        // kEnte's own work, whose year 2020 is brought to 2030 in its observatory copy.
        progetto(QStringLiteral("Tolv_Anno=2020 CostoProgetto=5"));
        // Snapshots of every column of body 002, compared as text after the transfer.
        const QString progetti002 = progetti(QStringLiteral("*"), QStringLiteral("002"));
        const QString osservatorio002 = osservatorio(QStringLiteral("*"), QStringLiteral("002"));
        trasferisci();
        QCOMPARE(progetti(QStringLiteral("*"), QStringLiteral("002")), progetti002);
        QCOMPARE(osservatorio(QStringLiteral("*"), QStringLiteral("002")), osservatorio002);
        QCOMPARE(osservatorio(QStringLiteral("Tolv_Anno")), QStringLiteral("2030"));
    }

    // Without works the body's observatory is emptied.
    void senzaProgetti() {
        // An observatory row of kEnte with no Progetti behind it. An empty result afterwards means
        // the body has no observatory row left.
        inserisci(db(), QStringLiteral("ProgettiOsservatorio"),
                  QStringLiteral("Id_Ente='001' Id_Progetto=1"));
        trasferisci();
        QCOMPARE(osservatorio(QStringLiteral("Id_Progetto")), QString());
    }

    // A failure in the last step leaves Progetti and the observatory as they were.
    void fallimento() {
        // The earlier steps would correct this work's year 2020 and its 'no' flag against
        // SpesaProprio 5. An unchanged Progetti therefore proves those corrections were rolled
        // back.
        progetto(QStringLiteral("Tolv_Anno=2020 CostoProgetto=5 SpesaProprio=5 FinProprio='no'"));
        inserisci(db(), QStringLiteral("ProgettiOsservatorio"),
                  QStringLiteral("Id_Ente='001' Id_Progetto=1 Finalita=2"));
        const QString primaProgetti = progetti(QStringLiteral("*"));
        const QString primaOsservatorio = osservatorio(QStringLiteral("*"));
        // The trigger lets the earlier steps run and aborts the first insert into the observatory.
        QVERIFY(db().exec(QStringLiteral("CREATE TRIGGER blocca BEFORE INSERT ON ProgettiOsservatorio "
                                         "BEGIN SELECT RAISE(ABORT, 'osservatorio bloccato'); END")));
        const shared::Esito esito = tolvschede::TrasferisciProgetti(db(), kEnte, Y);
        QVERIFY(!esito.ok());
        // The database's abort message must reach the caller through Esito::errore.
        QVERIFY2(esito.errore().contains(QStringLiteral("osservatorio bloccato")),
                 qPrintable(esito.errore()));
        QCOMPARE(progetti(QStringLiteral("*")), primaProgetti);
        QCOMPARE(osservatorio(QStringLiteral("*")), primaOsservatorio);
        // No transaction may be left open after the failure.
        QCOMPARE(db().transactionDepth(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTrasferimento)
#include "tst_trasferimento.moc"
