#pragma once

#include "osfixture.h"
#include "tolvschede/osservatorio/riepilogo.h"

#include <QRegularExpression>
#include <QStringList>

// A year of body 001 for the forms and the XML file, and readers of what the forms print.
namespace schedefixture {

using osfixture::dellEnte;
using osfixture::inserisci;
using osfixture::kEnte;
using osfixture::Y;

// The body (no ID Amministrazione), three officials of which the first is another body's, and two works
// entered in the observatory in this order:
// - 20 "Strada comunale", year Y+1, work type 7, a category not in the table, no assets;
// - 10, year Y, with official Rossi (the body's second official), private capital 100.5 with mode "99",
//   transferred assets 49.5 and two assets of its own (another body's asset of work 10 is not its).
// Altro1 and Altro3 of form 1 are typed by the user; the summaries are rebuilt.
inline void annoSchede(data::Connection& db) {
    inserisci(db, QStringLiteral("Ente"),
              QStringLiteral("ID_Ente='001' Nome_Ente='Valfiorita' COD_ISTAT='012345678' "
                             "COD_FISC='00123450789'"));
    dellEnte(db, QStringLiteral("Responsabile"), QStringLiteral("Nome='Ugo' Cognome='Neri' Cod_FISC='NRE'"),
             QStringLiteral("002"));
    dellEnte(db, QStringLiteral("Responsabile"), QStringLiteral("Nome='Anna' Cognome='Verdi' Cod_FISC='VRD'"),
             kEnte);
    dellEnte(db, QStringLiteral("Responsabile"),
             QStringLiteral("Titolo='Ing.' Nome='Mario' Cognome='Rossi' Cod_FISC='RSSMRA70A01H501U'"), kEnte);
    dellEnte(db, QStringLiteral("ProgettiOsservatorio"),
             QStringLiteral("Id_Progetto=20 Denominazione='Strada_comunale' Tolv_Anno=%1 TipoProgetto=7 "
                            "LivelloProgetto=1 Cod_Categoria='Z9999' CostoProgetto=50 Impegno_Spesa_Anno2=50 "
                            "SpesaRegione=50 Priorita=2 CodAmministrazione='B2'")
                 .arg(Y + 1),
             kEnte);
    QVariantMap scuola = osfixture::campi(
        QStringLiteral("Id_Progetto=10 Tolv_Anno=%1 TipoProgetto=1 LivelloProgetto=3 Cod_Categoria='A0205' "
                       "CostoProgetto=300 Impegno_Spesa_Anno1=100 Impegno_Spesa_Anno2=200 "
                       "Impegno_Spesa_Anno3=0 SpesaProprio=150 SpesaProjectFinancing=100.5 "
                       "ModCapitalePrivato='99' SpesaAlieni=49.5 ConformitaUrbanistica='si' "
                       "ConformitaAmbientale='no' Finalita=2 Priorita=1 TrimInizio='20302' "
                       "TrimFine='20314' CodAmministrazione='A1' Id_Responsabile=3")
            .arg(Y));
    scuola.insert(QStringLiteral("Denominazione"), QStringLiteral("Scuola \"Dante\" & palestra à"));
    scuola.insert(QStringLiteral("Id_Ente"), kEnte);
    inserisci(db, QStringLiteral("ProgettiOsservatorio"), scuola);
    dellEnte(db, QStringLiteral("Beni_Alienare"),
             QStringLiteral("Id_Progetto=10 Denominazione='Ex_scuola' Titolo='piena_proprietà' Anno=%1 "
                            "Valore_Stimato=30.25")
                 .arg(Y),
             kEnte);
    dellEnte(db, QStringLiteral("Beni_Alienare"),
             QStringLiteral("Id_Progetto=99 Denominazione='Altrui' Titolo='piena_proprietà' Anno=%1 "
                            "Valore_Stimato=5")
                 .arg(Y + 2),
             QStringLiteral("002"));
    dellEnte(
        db, QStringLiteral("Beni_Alienare"),
        QStringLiteral("Id_Progetto=10 Denominazione='Terreno_<via_Roma>' Titolo='diritto_di_superficie' "
                       "Anno=%1 Valore_Stimato=19.25")
            .arg(Y + 1),
        kEnte);
    dellEnte(db, QStringLiteral("Beni_Alienare"),
             QStringLiteral("Id_Progetto=10 Denominazione='Altro_ente' Titolo='piena_proprietà' Anno=%1 "
                            "Valore_Stimato=1")
                 .arg(Y),
             QStringLiteral("002"));
    QVERIFY(db.exec(QStringLiteral("UPDATE RiepilogoScheda1 SET Altro1 = 1000.5, Altro3 = -5, "
                                   "Accantonamento = 7")));
    const shared::Esito esito = tolvschede::ImpostaRiepilogoScheda1(db, kEnte, Y);
    QVERIFY2(esito.ok(), qPrintable(esito.errore()));
}

// The rows the forms build, in order (the template's header rows are not among them): the text of each
// cell, trimmed, a cell of colspan n standing for n columns, so a text's position is its column.
inline QList<QStringList> righe(const QString& pagina) {
    static const QRegularExpression riga(QStringLiteral("<tr>(<td.*?)</tr>\r\n"));
    static const QRegularExpression cella(QStringLiteral("<td([^>]*)>(.*?)</td>"));
    static const QRegularExpression colspan(QStringLiteral("colspan=\"(\\d+)\""));
    QList<QStringList> out;
    for (auto r = riga.globalMatch(pagina); r.hasNext();) {
        QStringList celle;
        for (auto c = cella.globalMatch(r.next().captured(1)); c.hasNext();) {
            const auto m = c.next();
            const auto span = colspan.match(m.captured(1));
            const int n = span.hasMatch() ? span.captured(1).toInt() : 1;
            for (int i = 0; i < n; ++i)
                celle.append(m.captured(2).trimmed());
        }
        out.append(celle);
    }
    return out;
}

// The rows as one compact text: cells joined by '|', rows by "; ".
inline QString compatte(const QList<QStringList>& righe) {
    QStringList out;
    for (const QStringList& r : righe)
        out.append(r.join(u'|'));
    return out.join(QStringLiteral("; "));
}

} // namespace schedefixture
