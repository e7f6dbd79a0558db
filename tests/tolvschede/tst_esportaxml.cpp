#include "platform/paths.h"
#include "schedefixture.h"
#include "support/strictwarnings.h"
#include "tolvschede/schede/esportaxml.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

using osfixture::inserisci;
using osfixture::kEnte;
using osfixture::Y;
using platform::Money;

namespace {

tolvschede::NoteSchede noteProva() {
    tolvschede::NoteSchede n;
    n.NotaScheda1 = QStringLiteral("Nota uno\r\nseconda riga\r\n");
    n.NotaScheda3 = QStringLiteral("A & B\r\n");
    n.NotaScheda2b = QStringLiteral("beni\r\n");
    n.NotaScheda4 = QStringLiteral("non esportata\r\n");
    return n;
}

QByteArray leggi(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The programme in the observatory's XML file.
class TestEsportaXml : public QObject {
    Q_OBJECT

    osfixture::AnnoNuovo m_anno;
    QString m_root;

    data::Connection& db() { return m_anno.db(); }
    platform::Paths paths() const { return platform::Paths(m_root); }
    // The file as text, for looking at a part of it.
    QString esporta() {
        const auto xml = tolvschede::costruisciXml(db(), kEnte, Y, {});
        if (!xml.ok())
            qFatal("%s", qPrintable(xml.errore()));
        return QString::fromLatin1(xml->byte);
    }

private Q_SLOTS:
    void init() {
        failOnDataWarnings();
        m_anno.nuovo();
        m_root = QDir::cleanPath(QFileInfo(db().file()).absolutePath() + QStringLiteral("/../.."));
        QDir(paths().formsDir()).removeRecursively();
        QVERIFY(QDir().mkpath(paths().formsDir()));
    }
    void cleanupTestCase() { m_anno.chiudi(); }

    // The whole file of a small programme, byte for byte: the body without an ID Amministrazione, the
    // notes (form 4's left out), the resources of form 1 without supplies, a work of the next year
    // without assets listed first as the rebuild made it, then a work of the year with its annual
    // details, its official and two assets.
    void fileCompleto() {
        schedefixture::annoSchede(db());
        inserisci(db(), QStringLiteral("Forniture"), QStringLiteral("CodFonte='03' Importo=999"));
        const auto file = tolvschede::EsportaXML(db(), paths(), kEnte, Y, noteProva());
        QVERIFY2(file.ok(), qPrintable(file.errore()));
        QCOMPARE(file.valore(), paths().formsFile(QStringLiteral("pt_00123450789_2030.xml")));
        const QByteArray scritto = leggi(file.valore());
        QCOMPARE(scritto, leggi(QStringLiteral(TOLV_FIXTURES "/schede/pt_00123450789_2030.xml")));
        // What the comparison stands for.
        QVERIFY(scritto.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\" ?>\r\n<pt><setup_info>"));
        QVERIFY(scritto.endsWith("</pt>\r\n"));
        QVERIFY(scritto.contains("<scheda1>Nota uno\r\nseconda riga\r\n</scheda1>"));
        QVERIFY(scritto.contains("Scuola \"Dante\" &amp; palestra \xE0</descrizione_interv>"));
        QVERIFY(scritto.contains("<desc_immobile>Terreno &lt;via Roma&gt;</desc_immobile>"));
        QVERIFY(!scritto.contains("non esportata"));
    }

    // A(x): two decimals after a comma, at least 8 characters, whatever the locale; "0" for nothing.
    void importo_data() {
        QTest::addColumn<double>("valore");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("100.5") << 100.5 << "  100,50";
        QTest::newRow("a cent") << 0.01 << "    0,01";
        QTest::newRow("half a cent up") << 2.005 << "    2,01";
        QTest::newRow("no grouping") << 1234567.891 << "1234567,89";
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("negative") << -3.0 << "0";
    }
    void importo() {
        QFETCH(double, valore);
        QFETCH(QString, atteso);
        const QLocale prima;
        QLocale::setDefault(QLocale::c());
        const QString testo = tolvschede::importoXml(Money::fromDouble(valore));
        QLocale::setDefault(prima);
        QCOMPARE(testo, atteso);
    }

    // tipo_apporto_capitale by private capital and mode.
    void tipoApporto_data() {
        QTest::addColumn<double>("capitale");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("atteso"); // "!" when refused
        QTest::newRow("99 with capital") << 5.0 << "99"
                                         << "99";
        QTest::newRow("01 as a number") << 5.0 << "01"
                                        << "1";
        QTest::newRow("no mode") << 5.0 << ""
                                 << "01";
        QTest::newRow("no capital") << 0.0 << "99"
                                    << "0";
        QTest::newRow("not a number") << 5.0 << "ab"
                                      << "!";
    }
    void tipoApporto() {
        QFETCH(double, capitale);
        QFETCH(QString, modo);
        QFETCH(QString, atteso);
        QString testo;
        const bool ok = tolvschede::tipoApportoCapitale(Money::fromDouble(capitale), modo, &testo);
        QCOMPARE(ok ? testo : QStringLiteral("!"), atteso);
    }

    // Start and end of works, and the name cut to what the file carries.
    void trimestriEDescrizione() {
        QCOMPARE(tolvschede::trimestreXml(QStringLiteral("20142")), QStringLiteral("2°"));
        QCOMPARE(tolvschede::annoXml(QStringLiteral("20142"), Y), QStringLiteral("2014"));
        QCOMPARE(tolvschede::trimestreXml(QString()), QStringLiteral("°"));
        QCOMPARE(tolvschede::annoXml(QString(), Y), QStringLiteral("2030"));

        const QString nome = QStringLiteral("\u0151") + QString(248, u'x') + QStringLiteral("\u20AC");
        const QString cut = tolvschede::descrizioneXml(nome);
        QCOMPARE(cut.size(), 199);
        QCOMPARE(cut, QStringLiteral("?") + QString(198, u'x'));
    }

    // An official who is not among the body's leaves the official's elements empty.
    void funzionarioMancante() {
        inserisci(db(), QStringLiteral("Ente"), QStringLiteral("ID_Ente='001' Id_Amministrazione=5"));
        osfixture::dellEnte(db(), QStringLiteral("Responsabile"), QStringLiteral("Nome='Ugo'"),
                            QStringLiteral("002"));
        osfixture::dellEnte(db(), QStringLiteral("ProgettiOsservatorio"),
                            QStringLiteral("Id_Progetto=1 Tolv_Anno=%1 Id_Responsabile=1").arg(Y), kEnte);
        QVERIFY(tolvschede::ImpostaRiepilogoScheda1(db(), kEnte, Y).ok());
        const QString xml = esporta();
        QVERIFY(xml.contains(QStringLiteral("<id_ente>5</id_ente>")));
        QVERIFY2(xml.contains(QStringLiteral("<id_rproc/><nome_rproc/><cognome_rproc/><cf_rproc/>"
                                             "</intervento_annuale><beni_immobili/></intervento>")),
                 qPrintable(xml));
    }

    // Without works the list is there, empty.
    void programmaVuoto() {
        inserisci(db(), QStringLiteral("Ente"), QStringLiteral("ID_Ente='001'"));
        QVERIFY(tolvschede::ImpostaRiepilogoScheda1(db(), kEnte, Y).ok());
        QVERIFY(esporta().endsWith(QStringLiteral("</quadro_risorse><interventi_triennali/></pt>\r\n")));
    }

    // A mode that is not a number stops the export: nothing is written.
    void modoNonNumerico() {
        schedefixture::annoSchede(db());
        QVERIFY(db().exec(QStringLiteral("UPDATE RiepilogoProgetti SET ModCapitalePrivato = 'ab'")));
        const auto file = tolvschede::EsportaXML(db(), paths(), kEnte, Y, {});
        QVERIFY(!file.ok());
        QVERIFY2(file.errore().contains(QStringLiteral("\"ab\" dell'opera n. 2")), qPrintable(file.errore()));
        QVERIFY(QDir(paths().formsDir()).isEmpty());
    }

    // A file that cannot be written is a failure that names it.
    void scritturaFallita() {
        schedefixture::annoSchede(db());
        const QString file = paths().formsFile(QStringLiteral("pt_00123450789_2030.xml"));
        QVERIFY(QDir().mkpath(file));
        const auto scritto = tolvschede::EsportaXML(db(), paths(), kEnte, Y, {});
        QVERIFY(!scritto.ok());
        QVERIFY2(scritto.errore().contains(file), qPrintable(scritto.errore()));
    }
};

QTEST_GUILESS_MAIN(TestEsportaXml)
#include "tst_esportaxml.moc"
