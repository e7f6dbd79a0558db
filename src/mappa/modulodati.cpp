/*
 * Sets up and reopens the data module's queries: the body, its zones, the works joined to their
 * sectors for the viewer, and the works alone for the label editor. Both works texts are built per
 * call, gaining the bound zone filter only when a zone is given, and both queries get the same
 * three calculated fields for their grids. riapri binds the body's id, and the zone when there is
 * one, then shows any failure. apriZona moves the two works lists together or puts the viewer's
 * back.
 */
#include "mappa/modulodati.h"

#include "mappa/etichette.h"
#include "platform/prompts.h"
#include "shared/codetables.h"
#include "shared/openyear.h"

namespace mappa {

namespace {

const QString kZona = QStringLiteral("vZona");
// The zone is a bound value: a name with an apostrophe is a name like any other.
const QString kFiltroZona = QStringLiteral(" and Progetti.\"Zona\" = :vZona");

// A null code, or one whose text is empty, gives a null value so the grid cell stays blank; for
// example LivelloProgetto 7 gives an empty text from livelloProgetto and so null.
QVariant testoCodice(const data::RecordView& r, const QString& campo, QString (*testo)(int)) {
    if (r.isNull(campo))
        return {};
    const QString t = testo(r.asInt(campo));
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

QString livelloProgetto(int codice) {
    // Codes outside 1 to 4, such as 0 or 5, give an empty text without reaching designLevelText.
    return codice >= 1 && codice <= 4 ? shared::designLevelText(codice) : QString();
}

// With conZona true the text reads "... =:vId_Ente and Progetti."Zona" = :vZona ORDER BY ...", so
// the filter always comes before the ordering.
QString TFrmModuloDati::sqlProgetti(bool conZona) {
    return QStringLiteral("SELECT * FROM Settori, SubSettori, Progetti "
                          "WHERE Settori.\"Id_Settore\"=SubSettori.\"Id_Settore\" "
                          "and SubSettori.\"Id_SubSettore\"=Progetti.\"Id_SubSettore\" "
                          "and Progetti.\"Id_Ente\"=:vId_Ente") +
           (conZona ? kFiltroZona : QString()) + QStringLiteral(" ORDER BY Progetti.\"PrioGen\"");
}

QString TFrmModuloDati::sqlLblProgetti(bool conZona) {
    return QStringLiteral("SELECT * FROM Progetti WHERE Progetti.\"Id_Ente\"=:vId_Ente") +
           (conZona ? kFiltroZona : QString()) + QStringLiteral(" ORDER BY Progetti.\"PrioGen\"");
}

TFrmModuloDati::TFrmModuloDati(shared::OpenYear& year, platform::Prompts& prompts, QObject* parent)
    : ModuloDatiAnno(year, prompts, parent) {
    // This program leaves the lock files of the old data layer alone.
    setCancellaBlocchi(false);
    registraQuery({&QrEnte, &QrZone, &QrProgetti, &QrLblProgetti});
    QrEnte.setSql(QStringLiteral("Select * FROM Ente"));
    QrZone.setSql(QStringLiteral("Select * FROM Zone WHERE Zone.\"Id_Ente\"=:vIdEnte"));
    QrProgetti.setSql(sqlProgetti(false));
    QrLblProgetti.setSql(sqlLblProgetti(false));

    using data::FieldType;
    // Both works queries get the same three fields, so the viewer's grid and the editor's show the
    // same label number and code texts.
    for (data::Query* q : {&QrProgetti, &QrLblProgetti}) {
        // The label number of the grids: empty for a work without a label.
        q->addCalculatedField(QStringLiteral("NLabel"), FieldType::Integer, 0,
                              [](const data::RecordView& r) -> QVariant {
                                  // A work whose GeoX and GeoY do not pass posizionata has a null
                                  // label number; otherwise the number is its PrioGen.
                                  if (!posizionata(r.asInt(kGeoX), r.asInt(kGeoY)))
                                      return {};
                                  return r.value(QStringLiteral("PrioGen"));
                              });
        q->addCalculatedField(QStringLiteral("VcfTipOpera"), FieldType::Text, 20,
                              [](const data::RecordView& r) {
                                  return testoCodice(r, QStringLiteral("TipoProgetto"), shared::workTypeText);
                              });
        q->addCalculatedField(QStringLiteral("VcfLivelloProgetto"), FieldType::Text, 20,
                              [](const data::RecordView& r) {
                                  return testoCodice(r, QStringLiteral("LivelloProgetto"), livelloProgetto);
                              });
    }
}

bool TFrmModuloDati::Apre_DataBase() {
    // The body's row is opened and located first; the works are then read for the whole body, and
    // the zones only when that read succeeds.
    if (!annoPronto() || !apri(QrEnte))
        return false;
    posizionaEnte(QrEnte);
    return riapri(QrLblProgetti, sqlLblProgetti(false), std::nullopt) && apri(QrZone);
}

bool TFrmModuloDati::riapri(data::Query& query, const QString& sql, const std::optional<QString>& zona) {
    // vId_Ente is always bound and vZona only with a zone, matching the texts, which hold :vZona
    // only then.
    QVariantMap valori{{QStringLiteral("vId_Ente"), IdEnte()}};
    if (zona)
        valori.insert(kZona, *zona);
    if (query.reopen(sql, valori))
        return true;
    // A failed read shows the query's last error, and the caller gets false.
    prompts().error(query.lastError());
    return false;
}

bool TFrmModuloDati::apriProgetti(const std::optional<QString>& zona) {
    return riapri(QrProgetti, sqlProgetti(zona.has_value()), zona);
}

bool TFrmModuloDati::apriLblProgetti(const std::optional<QString>& zona) {
    return riapri(QrLblProgetti, sqlLblProgetti(zona.has_value()), zona);
}

bool TFrmModuloDati::apriZona(const QString& zona) {
    // The viewer's state before the change is kept (open or not, its text, its zone parameter) so
    // that it can be put back.
    const bool aperta = QrProgetti.isOpen();
    const QString sqlPrima = QrProgetti.sql();
    const QVariantMap prima{{kZona, QrProgetti.param(kZona)}};
    if (!apriProgetti(zona))
        return false;
    if (apriLblProgetti(zona))
        return true;
    // When the editor's list fails, the viewer is reopened on its old text and zone, or closed if
    // it was closed before or that read fails, so it never stays on the new zone alone.
    if (!aperta || !QrProgetti.reopen(sqlPrima, prima))
        QrProgetti.close();
    return false;
}

} // namespace mappa
