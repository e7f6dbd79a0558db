#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

class OpenYear;

// What the data modules of the three programs share: the open year's folders, the module's queries
// pointed at the open year, and the steps that open a year: Inizializza_Database is Chiude_Database,
// Setta_Directory and the program's own Apre_DataBase. A failure is shown in the standard error box, the
// steps after it do not run and the year is closed.
class ModuloDatiAnno : public QObject {
    Q_OBJECT
public:
    ModuloDatiAnno(OpenYear& year, platform::Prompts& prompts, QObject* parent = nullptr);
    ~ModuloDatiAnno() override;

    OpenYear& annoAperto() const { return m_year; }
    QString IdEnte() const;

    QString AnnoArchivio;
    QString CartellaDati;     // program folder + "data/" + AnnoArchivio
    QString CartellaTesto;    // CartellaDati + "/Testo/"
    QString CartellaImmagini; // program folder + "Images/"

    [[nodiscard]] bool Inizializza_Database();
    // AnnoArchivio := anno, then Inizializza_Database: the program's steps that open a year.
    [[nodiscard]] bool apriAnno(const QString& anno);
    // Closes every query of the module; the year stays open, so callers can reopen what they need.
    void Chiude_Database();
    // The year's folders; the stale lock files of the old data layer go (where the program deletes them);
    // the year named by AnnoArchivio is opened unless it is open, and every query points at it.
    void Setta_Directory();
    // The program's own: the queries a year opens with.
    [[nodiscard]] virtual bool Apre_DataBase() = 0;
    // Removes the lock files of the old data layer from the year folder (and nothing else).
    void DeleteNet();

    // Every query, in the order Chiude_Database closes them.
    const QList<data::Query*>& queries() const { return m_queries; }

Q_SIGNALS:
    // Every query has just been closed.
    void databaseChiuso();

protected:
    // The module's queries; `ancheAnno` are pointed at the year too but not closed with the others.
    void registraQuery(QList<data::Query*> queries, QList<data::Query*> ancheAnno = {}) {
        m_queries = std::move(queries);
        m_ancheAnno = std::move(ancheAnno);
    }
    // The cartography program leaves the lock files alone.
    void setCancellaBlocchi(bool cancella) { m_cancellaBlocchi = cancella; }
    platform::Prompts& prompts() const { return m_prompts; }
    // True when the year Setta_Directory named is open; otherwise its reason is shown.
    [[nodiscard]] bool annoPronto();
    // Opens a query with the body code bound to vId_Ente and vIdEnte; its error is shown.
    [[nodiscard]] bool apri(data::Query& query);
    // The body's row: located by Id_Ente without regard to case; without one the first row serves.
    void posizionaEnte(data::Query& ente) const;

private:
    OpenYear& m_year;
    platform::Prompts& m_prompts;
    QString m_openError;
    QList<data::Query*> m_queries;
    QList<data::Query*> m_ancheAnno;
    bool m_cancellaBlocchi = true;
};

} // namespace shared
