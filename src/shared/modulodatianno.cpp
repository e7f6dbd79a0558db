/*
 * Base of each program's data module: it derives the year's folders from the shared OpenYear, asks
 * it to open the year named by AnnoArchivio, and points every registered query at the resulting
 * connection. A failure to open is kept in m_openError until annoPronto shows it.
 * Inizializza_Database runs close, folders, then the subclass's Apre_DataBase; if that fails it
 * closes the queries and the year again. apri and posizionaEnte bind and locate rows by the body
 * code that OpenYear holds.
 */
#include "shared/modulodatianno.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/openyear.h"

namespace shared {

ModuloDatiAnno::ModuloDatiAnno(OpenYear& year, platform::Prompts& prompts, QObject* parent)
    : QObject(parent), m_year(year), m_prompts(prompts) {}

ModuloDatiAnno::~ModuloDatiAnno() = default;

QString ModuloDatiAnno::IdEnte() const {
    return m_year.idEnte();
}

bool ModuloDatiAnno::Inizializza_Database() {
    // Closing first means no query is still reading the previous connection when Setta_Directory
    // replaces it.
    Chiude_Database();
    Setta_Directory();
    if (Apre_DataBase())
        return true;
    // Half open, the year does not count as open: no caller goes on as if it were ready (the reason has
    // been shown).
    Chiude_Database();
    m_year.close();
    return false;
}

bool ModuloDatiAnno::apriAnno(const QString& anno) {
    AnnoArchivio = anno;
    return Inizializza_Database();
}

void ModuloDatiAnno::Chiude_Database() {
    for (data::Query* q : m_queries)
        q->close();
    Q_EMIT databaseChiuso();
}

void ModuloDatiAnno::Setta_Directory() {
    const platform::Paths& paths = m_year.paths();
    CartellaDati = paths.yearDir(AnnoArchivio);
    CartellaTesto = paths.textDir(AnnoArchivio) + u'/';
    CartellaImmagini = paths.imagesDir() + u'/';
    if (m_cancellaBlocchi)
        DeleteNet();
    m_openError.clear();
    // A failure waits in m_openError: annoPronto shows it when the queries are wanted.
    (void)m_year.openUnlessOpen(AnnoArchivio, &m_openError);
    // Both lists are repointed, so queries that Chiude_Database leaves open still follow a change
    // of year; while no year is open, they receive nullptr.
    for (const QList<data::Query*>& lista : {m_queries, m_ancheAnno})
        for (data::Query* q : lista)
            q->setConnection(m_year.connection());
}

void ModuloDatiAnno::DeleteNet() {
    OpenYear::deleteStaleLocks(CartellaDati);
}

bool ModuloDatiAnno::annoPronto() {
    if (m_year.isOpen())
        return true;
    // An empty m_openError, meaning no failure was recorded by the last Setta_Directory, gives a
    // generic message naming AnnoArchivio.
    m_prompts.error(m_openError.isEmpty()
                        ? QStringLiteral("L'archivio dell'anno %1 non è aperto").arg(AnnoArchivio)
                        : m_openError);
    return false;
}

bool ModuloDatiAnno::apri(data::Query& query) {
    query.close();
    query.setParam(QStringLiteral("vId_Ente"), IdEnte());
    query.setParam(QStringLiteral("vIdEnte"), IdEnte());
    if (query.open())
        return true;
    m_prompts.error(query.lastError());
    return false;
}

void ModuloDatiAnno::posizionaEnte(data::Query& ente) const {
    if (!ente.locate(QStringLiteral("Id_Ente"), IdEnte(), true))
        ente.first();
}

} // namespace shared
