#pragma once

#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/workspace/archivio.h"

#include "priofixture.h"

#include <QTest>

// The year 2026 of body 001 that the project card's tests work on, and the main program open on it.
namespace schedafixture {

// The body's row and the works given (as priofixture::inserisci takes them), every one complete: type 7,
// level 1, 1000 of own funds and no other source, in the annual list of 2026. Their ids by name.
inline QHash<QString, int> annoDiProva(TempYears& years, const QString& lavori) {
    years.makeYear(2026);
    auto c = years.inspect(2026);
    if (!c->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Nome_Ente) VALUES ('001', 'Prova')")))
        qFatal("no body");
    const QHash<QString, int> ids = priofixture::inserisci(*c, lavori);
    if (!c->exec(QStringLiteral(
            "UPDATE Progetti SET TipoProgetto = 7, LivelloProgetto = 1, FinProprio = 'si', SpesaProprio = "
            "1000, FinProvincia = 'no', FinRegione = 'no', FinStato = 'no', FinCEE = 'no', "
            "FinMutuoContributo = 'no', FinMutuoSenzaContributo = 'no', FinProjectFinancing = 'no', "
            "FinAlieni = 'no', Tolv_Anno = 2026, RealizazioneAnnoincorso = 'si', ConformitaUrbanistica = 'si'")))
        qFatal("works not complete");
    return ids;
}

// The body 001 logged in, the year 2026 open.
inline void apri(tolvproject::TolvProjectApp& app) {
    app.setIdEnte(QStringLiteral("001"));
    app.FrmModuloDati->AnnoArchivio = QStringLiteral("2026");
    QVERIFY(app.FrmModuloDati->Inizializza_Database());
}

// The card on a work, as a double click on the workspace's list of all works opens it.
inline void consulta(tolvproject::TolvProjectApp& app, int idProgetto) {
    app.FrmArchivio->ProgettiChangeAllSettore();
    QVERIFY(app.FrmModuloDati->QrProgetti.locate(u"Id_Progetto", idProgetto));
    app.FrmArchivio->DBGridSubSettoreDblClick();
    QVERIFY(app.FrmScheda->isVisible());
}

} // namespace schedafixture
