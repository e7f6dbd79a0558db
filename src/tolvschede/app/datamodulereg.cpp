/*
 * Sets up the forms program's data module. It registers the queries, gives each one its initial
 * SQL from a fixed table keyed by query name, and builds lookup indexes. It also attaches
 * calculated fields that derive texts, observatory codes and totals from each row. The year
 * methods open the year database and the body's queries. The summary methods save the form 1
 * record, rebuild the summaries through tolvschede::ImpostaRiepilogoScheda1 and reopen the three
 * summary queries. Fields that read datoEnte are null while QrEnte is closed or empty.
 */
#include "tolvschede/app/datamodulereg.h"

#include "platform/money.h"
#include "platform/prompts.h"
#include "shared/codetables.h"
#include "shared/openyear.h"
#include "shared/rifiuto.h"
#include "tolvschede/app/ricerca.h"
#include "tolvschede/codici.h"
#include "tolvschede/osservatorio/riepilogo.h"

#include <QHash>

namespace tolvschede {

namespace {

using data::FieldType;
using data::RecordView;
using platform::Money;

// The 31 sums of form 1 over the summary rows, each named as the forms address it.
QString sqlRiepilogoScheda1() {
    // IFNULL turns the sum over an empty table into 0 instead of null. The count is 3 budget sums,
    // 9 columns times 3 years, and CostoProgetto: 31 in all.
    QStringList somme;
    auto somma = [&](const QString& campo, const QString& nome) {
        somme.append(QStringLiteral("IFNULL(SUM(RiepilogoProgetti.\"%1\"), 0) AS \"%2\"").arg(campo, nome));
    };
    // For example, k = 2 adds IFNULL(SUM(RiepilogoProgetti."Staziamenti_bilancio2"), 0) AS
    // "bilancio2". Only these three sums are renamed; the others keep their column names.
    for (int k = 1; k <= 3; ++k)
        somma(QStringLiteral("Staziamenti_bilancio%1").arg(k), QStringLiteral("bilancio%1").arg(k));
    for (const char* campo :
         {"Provincia", "Regione", "Stato", "Cee", "MutuoContributo", "MutuoSenzaContributo",
          "Capitali_privati", "Trasferimento_immobili", "CostoAnno"})
        for (int k = 1; k <= 3; ++k) {
            const QString nome = QString::fromLatin1(campo) + QString::number(k);
            somma(nome, nome);
        }
    somma(QStringLiteral("CostoProgetto"), QStringLiteral("CostoProgetto"));
    return QStringLiteral("SELECT ") + somme.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM RiepilogoProgetti");
}

const QHash<QString, QString>& initialSql() {
    // The table is built on the first call only, since a function-local static is initialised
    // once.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> t;
        t[QStringLiteral("QrEnte")] = QStringLiteral("SELECT * FROM Ente");
        t[QStringLiteral("QrResponsabile")] =
            QStringLiteral("Select * FROM Responsabile WHERE Responsabile.\"Id_Ente\"=:vId_Ente");
        t[QStringLiteral("QrZone")] = QStringLiteral("Select * FROM Zone WHERE Zone.\"Id_Ente\"=:vIdEnte "
                                                     "ORDER BY Zone.\"Denominazione\" COLLATE ITALIANO");
        t[QStringLiteral("QrCategorie")] = QStringLiteral("SELECT * FROM Categorie");
        t[QStringLiteral("QrAlieni")] =
            QStringLiteral("SELECT * FROM Beni_Alienare WHERE Beni_Alienare.\"Id_Ente\"=:vId_Ente");
        t[QStringLiteral("QrProgettiOsservatorio")] = QStringLiteral(
            "Select * FROM ProgettiOsservatorio WHERE ProgettiOsservatorio.\"Id_Ente\"=:vId_Ente");
        t[QStringLiteral("QrVerifica")] = QStringLiteral("Select * FROM ProgettiOsservatorio");
        t[QStringLiteral("QrProgetti")] = QStringLiteral(
            "Select * FROM Progetti WHERE Progetti.\"Id_Ente\"=:vId_Ente ORDER BY Progetti.\"PrioGen\"");
        // Uses the summary SQL with no explicit order, so rows are numbered by
        // Id_RiepilogoProgetti alone.
        t[QStringLiteral("QrRiepilogoProgetti")] = TDataModule1::sqlRiepilogoProgetti();
        t[QStringLiteral("QrRiepilogoScheda1")] = sqlRiepilogoScheda1();
        t[QStringLiteral("QrScheda1")] = QStringLiteral("SELECT * FROM RiepilogoScheda1");
        t[QStringLiteral("QrScheda2b")] = QStringLiteral("SELECT * FROM Beni_Alienare");
        t[QStringLiteral("QrAlieniGroup")] =
            QStringLiteral("SELECT Anno, SUM(Beni_Alienare.\"Valore_Stimato\") AS \"SUM OF Valore_Stimato\" "
                           "FROM Beni_Alienare GROUP BY Anno");
        t[QStringLiteral("QrForniture")] = QStringLiteral("Select * FROM Forniture");
        t[QStringLiteral("QrFornitureGroup")] =
            QStringLiteral("SELECT DISTINCT CodFonte, SUM(Forniture.\"Importo\") AS \"SUM OF Importo\" "
                           "FROM Forniture GROUP BY CodFonte");
        return t;
    }();
    return texts;
}

// An official as the lists show him: title, first name and surname joined by single blanks.
QString nomeFunzionario(const QVariant& titolo, const QVariant& nome, const QVariant& cognome) {
    // Null parts become empty strings, so a missing first name leaves two blanks between title and
    // surname.
    return titolo.toString() + u' ' + nome.toString() + u' ' + cognome.toString();
}

QVariant testoCodice(QString (*tabella)(int), const RecordView& r, const QString& campo) {
    // A null code gives a null value rather than the table's text for 0.
    if (r.isNull(campo))
        return {};
    return tabella(r.asInt(campo));
}

Money somma(const RecordView& r, std::initializer_list<QString> campi) {
    Money m;
    for (const QString& c : campi)
        m += r.asMoney(c);
    return m;
}

QString sn(bool si) {
    return si ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

QString TDataModule1::sqlIniziale(const QString& queryName) {
    // A name with no entry gives an empty QString, which QHash::value returns for missing keys.
    return initialSql().value(queryName);
}

QString TDataModule1::sqlRiepilogoProgetti(const QString& ordine) {
    // The rows are numbered in the order they are listed: the forms and the XML file refer to a work by
    // that number.
    const QString per = ordine.isEmpty() ? QStringLiteral("Id_RiepilogoProgetti")
                                         : ordine + QStringLiteral(", Id_RiepilogoProgetti");
    // For example, with ordine "PrioGen", both the window and the outer query use "PrioGen,
    // Id_RiepilogoProgetti". RecNo 1..n therefore follows the listed order, and the id breaks ties
    // between equal priorities.
    return QStringLiteral(
               "SELECT *, ROW_NUMBER() OVER (ORDER BY %1) AS RecNo FROM RiepilogoProgetti ORDER BY %1")
        .arg(per);
}

TDataModule1::TDataModule1(shared::OpenYear& year, platform::Prompts& prompts, QObject* parent)
    : ModuloDatiAnno(year, prompts, parent) {
    // QrVerifica is registered in the second list and gets its SQL by its own call below. Each
    // query's name() must match a key of initialSql, or its SQL is empty.
    registraQuery({&QrEnte, &QrResponsabile, &QrZone, &QrCategorie, &QrAlieni, &QrProgettiOsservatorio,
                   &QrProgetti, &QrRiepilogoProgetti, &QrRiepilogoScheda1, &QrScheda1, &QrScheda2b,
                   &QrAlieniGroup, &QrForniture, &QrFornitureGroup},
                  {&QrVerifica});
    for (data::Query* q : queries())
        q->setSql(sqlIniziale(q->name()));
    QrVerifica.setSql(sqlIniziale(QrVerifica.name()));

    m_ente = new Ricerca(QrEnte, QStringLiteral("Id_Ente"), true);
    m_responsabili = new Ricerca(QrResponsabile, QStringLiteral("Id_Responsabile"));
    m_categorie = new Ricerca(QrCategorie, QStringLiteral("Cod_Categoria"));
    // Two indexes over QrCategorie by the same key that differ only in the third argument:
    // vCategoria reads through this one and vId_Cat through m_categorie.
    m_categorieSenzaMaiuscole = new Ricerca(QrCategorie, QStringLiteral("Cod_Categoria"), true);
    m_riepilogo = new Ricerca(QrRiepilogoProgetti, QStringLiteral("Id_Progetto"));
    // Runs after the indexes exist, because several calculated fields read them through this.
    campiCalcolati();
}

TDataModule1::~TDataModule1() = default;

QVariant TDataModule1::datoEnte(const QString& campo) const {
    // Falls back to row 0 when IdEnte() is not found. A body missing from QrEnte therefore reads
    // the first body's data rather than null.
    if (!QrEnte.isOpen() || QrEnte.isEmpty())
        return {};
    const int r = m_ente->riga(IdEnte());
    return QrEnte.valueAt(r < 0 ? 0 : r, campo);
}

void TDataModule1::campiCalcolati() {
    // Yields null when the id has no row in QrResponsabile.
    const auto funzionario = [this](const QVariant& id) -> QVariant {
        const int r = m_responsabili->riga(id);
        if (r < 0)
            return {};
        const RecordView f = QrResponsabile.recordAt(r);
        return nomeFunzionario(f.value(u"Titolo"), f.value(u"Nome"), f.value(u"Cognome"));
    };

    QrResponsabile.addCalculatedField(
        QStringLiteral("vResponsabile"), FieldType::Text, 60, [](const RecordView& r) -> QVariant {
            return nomeFunzionario(r.value(u"Titolo"), r.value(u"Nome"), r.value(u"Cognome"));
        });
    // An official who is no longer there leaves the name empty, not another official's.
    QrForniture.addCalculatedField(QStringLiteral("vResponsabile"), FieldType::Text, 60,
                                   [funzionario](const RecordView& r) -> QVariant {
                                       // An id of zero or less skips the lookup entirely.
                                       if (r.asInt(u"Id_Responsabile") <= 0)
                                           return {};
                                       return funzionario(r.value(u"Id_Responsabile"));
                                   });

    // The observatory rows.
    data::Query& os = QrProgettiOsservatorio;
    os.addCalculatedField(QStringLiteral("vCod_ISTAT"), FieldType::Text, 10,
                          [this](const RecordView&) { return datoEnte(QStringLiteral("COD_ISTAT")); });
    os.addCalculatedField(QStringLiteral("VcfTipOpera"), FieldType::Text, 20, [](const RecordView& r) {
        return testoCodice(shared::workTypeText, r, QStringLiteral("TipoProgetto"));
    });
    os.addCalculatedField(QStringLiteral("VcfLivelloProgetto"), FieldType::Text, 20, [](const RecordView& r) {
        return testoCodice(livelloText, r, QStringLiteral("LivelloProgetto"));
    });
    os.addCalculatedField(QStringLiteral("vModCapitaleprivato"), FieldType::Text, 50,
                          [](const RecordView& r) -> QVariant {
                              return shared::privateCapitalText(r.asString(u"ModCapitalePrivato"));
                          });
    os.addCalculatedField(
        QStringLiteral("vFunzionarioResponsabile"), FieldType::Text, 60,
        [funzionario](const RecordView& r) { return funzionario(r.value(u"Id_Responsabile")); });
    os.addCalculatedField(
        QStringLiteral("vCostoProgettoMenoAleniPrivati"), FieldType::Money, 0, [](const RecordView& r) {
            return (r.asMoney(u"CostoProgetto") -
                    somma(r, {QStringLiteral("SpesaProjectFinancing"), QStringLiteral("SpesaAlieni")}))
                .toVariant();
        });
    os.addCalculatedField(
        QStringLiteral("vTrimInizio"), FieldType::Text, 20,
        [](const RecordView& r) -> QVariant { return testoTrimInizio(r.asString(u"TrimInizio")); });
    os.addCalculatedField(
        QStringLiteral("vTrimFine"), FieldType::Text, 20,
        [](const RecordView& r) -> QVariant { return testoTrimFine(r.asString(u"TrimFine")); });
    os.addCalculatedField(QStringLiteral("vFinalita"), FieldType::Text, 50, [](const RecordView& r) {
        return testoCodice(finalitaText, r, QStringLiteral("Finalita"));
    });
    os.addCalculatedField(QStringLiteral("vCategoria"), FieldType::Text, 60, [this](const RecordView& r) {
        return m_categorieSenzaMaiuscole->valore(r.value(u"Cod_Categoria"), QStringLiteral("Descrizione"));
    });

    // The assets of form 2B, each against the summary row of its work.
    QrScheda2b.addCalculatedField(QStringLiteral("vRecNo"), FieldType::Text, 5, [this](const RecordView& r) {
        // Null when the asset's work has no summary row; otherwise RecNo as a plain integer
        // string.
        const QVariant n = m_riepilogo->valore(r.value(u"Id_Progetto"), QStringLiteral("RecNo"));
        return n.isNull() ? QVariant() : QVariant(QString::number(n.toLongLong()));
    });
    for (int k = 1; k <= 3; ++k)
        QrScheda2b.addCalculatedField(QStringLiteral("vValoreStimato%1").arg(k), FieldType::Money, 0,
                                      [this, k](const RecordView& r) -> QVariant {
                                          // k = 1..3 maps to AnnoArchivio, +1 and +2. With
                                          // AnnoArchivio 10, an asset of Anno 11 shows its value
                                          // only in vValoreStimato2.
                                          if (r.isNull(u"Anno") ||
                                              r.asInt(u"Anno") != AnnoArchivio.toInt() + k - 1)
                                              return {};
                                          return r.value(u"Valore_Stimato");
                                      });
    for (int k = 1; k <= 2; ++k)
        QrScheda2b.addCalculatedField(QStringLiteral("vTitolo%1").arg(k), FieldType::Text, 1,
                                      [k](const RecordView& r) -> QVariant {
                                          // Only these two exact titles give values: "diritto di
                                          // superficie" gives S/N, "piena proprietà" gives N/S,
                                          // and any other title leaves both fields null.
                                          const QString titolo = r.asString(u"Titolo");
                                          if (titolo == QStringLiteral("diritto di superficie"))
                                              return sn(k == 1);
                                          if (titolo == QStringLiteral("piena proprietà"))
                                              return sn(k == 2);
                                          return {};
                                      });

    // The summary rows, with the codes of the observatory.
    data::Query& rp = QrRiepilogoProgetti;
    rp.addCalculatedField(QStringLiteral("vTipologia"), FieldType::Text, 2, [](const RecordView& r) {
        return testoCodice(tipologiaOsservatorio, r, QStringLiteral("TipoProgetto"));
    });
    rp.addCalculatedField(QStringLiteral("vCod_Categoria"), FieldType::Text, 10,
                          [](const RecordView& r) -> QVariant {
                              const QString c = r.asString(u"Cod_Categoria");
                              // For example, "ABC12" becomes "ABC 12". An empty code becomes a
                              // single blank.
                              return c.left(3) + u' ' + c.mid(3, 2);
                          });
    // A category that is not in the table has no number, rather than the number of another.
    rp.addCalculatedField(
        QStringLiteral("vId_Cat"), FieldType::Text, 2, [this](const RecordView& r) -> QVariant {
            const QVariant id = m_categorie->valore(r.value(u"Cod_Categoria"), QStringLiteral("Id_Cat"));
            return id.isNull() ? QVariant() : QVariant(QString::number(id.toLongLong()));
        });
    const char* istat[] = {"vIstatReg", "vIstatProv", "vIstatCom"};
    for (int i = 0; i < 3; ++i)
        rp.addCalculatedField(QString::fromLatin1(istat[i]), FieldType::Text, 3,
                              [this, i](const RecordView&) -> QVariant {
                                  // COD_ISTAT is cut into three-character pieces: i = 0 takes
                                  // characters 1–3, i = 1 characters 4–6, and i = 2 characters
                                  // 7–9. A shorter code gives short or empty pieces.
                                  return datoEnte(QStringLiteral("COD_ISTAT")).toString().mid(3 * i, 3);
                              });
    // Five digits: a programme of more than 999 works keeps its numbers.
    rp.addCalculatedField(QStringLiteral("vRecNo"), FieldType::Text, 5, [](const RecordView& r) -> QVariant {
        return r.isNull(u"RecNo") ? QVariant() : QVariant(QString::number(r.value(u"RecNo").toLongLong()));
    });
    rp.addCalculatedField(QStringLiteral("vFinAlieni"), FieldType::Text, 1,
                          [](const RecordView& r) -> QVariant {
                              // "S" when the three yearly transfers add up to more than zero.
                              return sn(somma(r, {QStringLiteral("Trasferimento_immobili1"),
                                                  QStringLiteral("Trasferimento_immobili2"),
                                                  QStringLiteral("Trasferimento_immobili3")}) > Money());
                          });
    rp.addCalculatedField(QStringLiteral("vFinancing"), FieldType::Money, 0, [](const RecordView& r) {
        return somma(r, {QStringLiteral("Capitali_privati1"), QStringLiteral("Capitali_privati2"),
                         QStringLiteral("Capitali_privati3")})
            .toVariant();
    });
    rp.addCalculatedField(QStringLiteral("vConfUrban"), FieldType::Text, 1,
                          [](const RecordView& r) -> QVariant {
                              return sn(r.asString(u"ConformitaUrbanistica") == QStringLiteral("si"));
                          });
    rp.addCalculatedField(QStringLiteral("vConfAmb"), FieldType::Text, 1,
                          [](const RecordView& r) -> QVariant {
                              return sn(r.asString(u"ConformitaAmbientale") == QStringLiteral("si"));
                          });
    rp.addCalculatedField(QStringLiteral("vLivelloProgetto"), FieldType::Text, 2, [](const RecordView& r) {
        return testoCodice(livelloOsservatorio, r, QStringLiteral("LivelloProgetto"));
    });
    rp.addCalculatedField(QStringLiteral("vFinalita"), FieldType::Text, 3, [](const RecordView& r) {
        return testoCodice(finalitaOsservatorio, r, QStringLiteral("Finalita"));
    });
    rp.addCalculatedField(QStringLiteral("vpiu_annualita"), FieldType::Text, 1,
                          [](const RecordView& r) -> QVariant {
                              int anni = 0;
                              // Counts the years with a positive cost. Costs in years 1 and 3 only
                              // give 2, which yields "Y".
                              for (int k = 1; k <= 3; ++k)
                                  anni += r.asMoney(QStringLiteral("CostoAnno%1").arg(k)) > Money() ? 1 : 0;
                              return anni >= 2 ? QStringLiteral("Y") : QStringLiteral("N");
                          });

    // The totals of form 1.
    for (int k = 1; k <= 3; ++k) {
        const QString n = QString::number(k);
        QrRiepilogoScheda1.addCalculatedField(
            QStringLiteral("vVincolate") + n, FieldType::Money, 0, [n](const RecordView& r) {
                // Field vVincolate k adds the four public sources of year k; vMutuo k adds the two
                // loan kinds.
                return somma(r, {QStringLiteral("Provincia") + n, QStringLiteral("Regione") + n,
                                 QStringLiteral("Stato") + n, QStringLiteral("Cee") + n})
                    .toVariant();
            });
        QrRiepilogoScheda1.addCalculatedField(
            QStringLiteral("vMutuo") + n, FieldType::Money, 0, [n](const RecordView& r) {
                return somma(r, {QStringLiteral("MutuoContributo") + n,
                                 QStringLiteral("MutuoSenzaContributo") + n})
                    .toVariant();
            });
    }
    const QStringList righe = {QStringLiteral("Staziamenti_bilancio"),
                               QStringLiteral("Entrate_vincolate"),
                               QStringLiteral("Mutui"),
                               QStringLiteral("Capitali_privati"),
                               QStringLiteral("Trasferimento_immobili"),
                               QStringLiteral("Altro")};
    const QStringList nomiRighe = {QStringLiteral("vSommaBilancio"),
                                   QStringLiteral("vSommaVincolate"),
                                   QStringLiteral("vSommaMutuo"),
                                   QStringLiteral("vSommaCapitali_privati"),
                                   QStringLiteral("vSommaTrasferimento_immobili"),
                                   QStringLiteral("vSommaAltro")};
    for (int i = 0; i < righe.size(); ++i)
        QrScheda1.addCalculatedField(nomiRighe[i], FieldType::Money, 0,
                                     [riga = righe[i]](const RecordView& r) {
                                         // Each row total adds its three yearly columns; for
                                         // example, vSommaMutuo is Mutui1 + Mutui2 + Mutui3.
                                         return somma(r, {riga + u'1', riga + u'2', riga + u'3'}).toVariant();
                                     });
    // anno(r, k) adds all six rows for year k. The triennium total therefore equals the sum of the
    // six row totals.
    const auto anno = [righe](const RecordView& r, int k) {
        Money m;
        for (const QString& riga : righe)
            m += r.asMoney(riga + QString::number(k));
        return m;
    };
    for (int k = 1; k <= 3; ++k)
        QrScheda1.addCalculatedField(QStringLiteral("vSommaAnno%1").arg(k), FieldType::Money, 0,
                                     [anno, k](const RecordView& r) { return anno(r, k).toVariant(); });
    // Accantonamento is in no total.
    QrScheda1.addCalculatedField(
        QStringLiteral("vSommaTotaleTriennio"), FieldType::Money, 0,
        [anno](const RecordView& r) { return (anno(r, 1) + anno(r, 2) + anno(r, 3)).toVariant(); });
}

// --- the year ------------------------------------------------------------------------------------------

bool TDataModule1::AttivaEnte() {
    // QrEnte is closed before the year is opened so that it is reopened on the year's connection.
    CartellaDati = annoAperto().paths().yearDir(AnnoArchivio);
    QrEnte.close();
    QString error;
    if (!annoAperto().openUnlessOpen(AnnoArchivio, &error)) {
        prompts().error(error);
        return false;
    }
    QrEnte.setConnection(annoAperto().connection());
    if (!apri(QrEnte))
        return false;
    // Moves QrEnte onto the body of this module once it is open.
    posizionaEnte(QrEnte);
    return true;
}

bool TDataModule1::Apre_DataBase() {
    if (!annoPronto())
        return false;
    // QrEnte is opened and positioned before the other queries. The loop stops at the first query
    // that fails, and queries opened before it stay open.
    for (data::Query* q : {&QrEnte, &QrResponsabile, &QrZone, &QrCategorie, &QrAlieni,
                           &QrProgettiOsservatorio, &QrForniture, &QrFornitureGroup}) {
        if (!apri(*q))
            return false;
        if (q == &QrEnte)
            posizionaEnte(QrEnte);
    }
    return true;
}

// --- the summaries -------------------------------------------------------------------------------------

bool TDataModule1::ApplyScheda1() {
    // A value typed in a field not left yet counts too.
    if (!shared::prendiDigitato(QrScheda1, prompts()))
        return false;
    // Nothing to write when the query is closed, or when it is browsing with no pending updates;
    // that counts as success.
    if (!QrScheda1.isOpen() ||
        (QrScheda1.state() == data::Query::State::Browse && !QrScheda1.updatesPending()))
        return true;
    if (!data::writeRecord(QrScheda1)) {
        prompts().error(QrScheda1.lastError());
        return false;
    }
    return true;
}

bool TDataModule1::ImpostaRiepilogoScheda1() {
    if (!annoAperto().isOpen()) {
        prompts().error(QStringLiteral("L'archivio dell'anno %1 non è aperto").arg(AnnoArchivio));
        return false;
    }
    // A failed save of form 1 stops before the summaries are rebuilt.
    if (!ApplyScheda1())
        return false;
    const shared::Esito esito =
        tolvschede::ImpostaRiepilogoScheda1(*annoAperto().connection(), IdEnte(), AnnoArchivio.toInt());
    if (!esito.ok()) {
        prompts().error(esito.errore());
        return false;
    }
    return riapriRiepiloghi();
}

bool TDataModule1::riapriRiepiloghi() {
    // Each query is closed and reopened so that it rereads the rebuilt tables. A failure stops the
    // loop and leaves the later queries as they were.
    for (data::Query* q : {&QrRiepilogoProgetti, &QrRiepilogoScheda1, &QrScheda1}) {
        q->close();
        if (!q->open()) {
            prompts().error(q->lastError());
            return false;
        }
    }
    // Moves the summary list to its last row before the beep.
    QrRiepilogoProgetti.last();
    prompts().beep();
    return true;
}

} // namespace tolvschede
