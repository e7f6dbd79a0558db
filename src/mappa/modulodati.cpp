#include "mappa/modulodati.h"

#include "mappa/etichette.h"
#include "platform/prompts.h"
#include "shared/codetables.h"
#include "shared/openyear.h"

namespace mappa {

namespace {

const QString kIdEnte = QStringLiteral("vId_Ente");
const QString kZona = QStringLiteral("vZona");
// The zone is a bound value: a name with an apostrophe is a name like any other.
const QString kFiltroZona = QStringLiteral(" and Progetti.\"Zona\" = :vZona");

QVariant testoCodice(const data::RecordView& r, const QString& campo, QString (*testo)(int)) {
    if (r.isNull(campo))
        return {};
    const QString t = testo(r.asInt(campo));
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

QString livelloProgetto(int codice) {
    return codice >= 1 && codice <= 4 ? shared::designLevelText(codice) : QString();
}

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
    : QObject(parent), m_year(year), m_prompts(prompts) {
    m_queries = {&QrEnte, &QrZone, &QrProgetti, &QrLblProgetti};
    QrEnte.setSql(QStringLiteral("Select * FROM Ente"));
    QrZone.setSql(QStringLiteral("Select * FROM Zone WHERE Zone.\"Id_Ente\"=:vIdEnte"));
    QrProgetti.setSql(sqlProgetti(false));
    QrLblProgetti.setSql(sqlLblProgetti(false));

    using data::FieldType;
    for (data::Query* q : {&QrProgetti, &QrLblProgetti}) {
        // The label number of the grids: empty for a work without a label.
        q->addCalculatedField(QStringLiteral("NLabel"), FieldType::Integer, 0,
                              [](const data::RecordView& r) -> QVariant {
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

QString TFrmModuloDati::IdEnte() const {
    return m_year.idEnte();
}

bool TFrmModuloDati::Inizializza_Database() {
    Chiude_Database();
    Setta_Directory();
    return Apre_DataBase();
}

void TFrmModuloDati::Chiude_Database() {
    for (data::Query* q : m_queries)
        q->close();
    Q_EMIT databaseChiuso();
}

void TFrmModuloDati::Setta_Directory() {
    const platform::Paths& paths = m_year.paths();
    CartellaDati = paths.yearDir(AnnoArchivio);
    CartellaTesto = paths.textDir(AnnoArchivio) + u'/';
    CartellaImmagini = paths.imagesDir() + u'/';
    m_openError.clear();
    if (!m_year.isOpen() || m_year.year() != AnnoArchivio)
        m_year.open(AnnoArchivio, &m_openError);
    for (data::Query* q : m_queries)
        q->setConnection(m_year.connection());
}

bool TFrmModuloDati::Apre_DataBase() {
    if (!m_year.isOpen()) {
        m_prompts.error(m_openError.isEmpty()
                            ? QStringLiteral("L'archivio dell'anno %1 non è aperto").arg(AnnoArchivio)
                            : m_openError);
        return false;
    }
    if (!QrEnte.open()) {
        m_prompts.error(QrEnte.lastError());
        return false;
    }
    if (!QrEnte.locate(QStringLiteral("Id_Ente"), IdEnte(), true))
        QrEnte.first();
    if (!apri(QrLblProgetti, sqlLblProgetti(false), std::nullopt))
        return false;
    QrZone.close();
    QrZone.setParam(QStringLiteral("vIdEnte"), IdEnte());
    if (!QrZone.open()) {
        m_prompts.error(QrZone.lastError());
        return false;
    }
    return true;
}

bool TFrmModuloDati::apri(data::Query& query, const QString& sql, const std::optional<QString>& zona) {
    query.close();
    query.setSql(sql);
    query.setParam(kIdEnte, IdEnte());
    if (zona)
        query.setParam(kZona, *zona);
    if (!query.open()) {
        m_prompts.error(query.lastError());
        return false;
    }
    return true;
}

bool TFrmModuloDati::apriProgetti(const std::optional<QString>& zona) {
    return apri(QrProgetti, sqlProgetti(zona.has_value()), zona);
}

bool TFrmModuloDati::apriLblProgetti(const std::optional<QString>& zona) {
    return apri(QrLblProgetti, sqlLblProgetti(zona.has_value()), zona);
}

} // namespace mappa
