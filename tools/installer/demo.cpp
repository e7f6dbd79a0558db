/*
 * Builds a demo installation. It lays out the folders, writes the zone maps, then for last year
 * and this year creates a year folder whose database gets the demo body and programme, plus some
 * report texts. A year whose database already exists is skipped whole. makeYearFolder hands a
 * connection to a callback, and that callback first writes the body with writeDemoBody. It then
 * uses the zone and official names it gets back to build the works passed to writeProgramme. Last
 * year gets the first ten works and this year all thirteen.
 */
#include "installer.h"

#include "body.h"
#include "programme.h"
#include "yearfolder.h"
#include "zonemaps.h"

#include "data/connection.h"
#include "platform/clock.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace installer {

using platform::Paths;

namespace {

Asset asset(const char* name, const char* titolo, const char* rilevanza, qint64 valore, int anno,
            const char* foglio, const char* particella) {
    Asset a;
    a.denominazione = QString::fromUtf8(name);
    a.titolo = QString::fromUtf8(titolo);
    a.rilevanza = QString::fromUtf8(rilevanza);
    a.valore = valore;
    a.anno = anno;
    a.foglio = QString::fromUtf8(foglio);
    a.particella = QString::fromUtf8(particella);
    // For example, foglio "14" and particella "233" give "N.C.E.U. foglio 14 particella 233".
    a.rifCatastale = QStringLiteral("N.C.E.U. foglio %1 particella %2").arg(a.foglio, a.particella);
    return a;
}

// The demo programme of year y, in the order of its general priority. The year before holds the
// first ten of these, a year earlier.
QList<Work> demoWorks(int y, const BodyNames& body) {
    // leaf is the sub-sector id, and zone and official are indexes into the BodyNames lists.
    // offset is added to the year to give the work's year, 0 to 2. spesa lists the amounts per
    // source, in the order given below.
    struct DemoWork {
        int leaf;
        const char* name;
        int tipo, livello, offset, zone, official;
        bool conforme;
        const char* stato;
        std::array<qint64, SourceCount> spesa;
    };
    // Sources: Proprio, Provincia, Regione, Stato, CEE, MutuoContributo, MutuoSenzaContributo,
    // ProjectFinancing, Alieni (from the assets).
    // clang-format off
    const QList<DemoWork> shapes = {
        {74, "Rifacimento della pavimentazione di via Roma", 1, 3, 0, 0, 0, true, "Progetto esecutivo approvato",
         {150, 0, 200, 0, 0, 0, 0, 0, 0}},
        {33, "Adeguamento sismico della scuola elementare \"G. Pascoli\"", 4, 2, 0, 1, 1, true, "Progetto definitivo",
         {100, 0, 0, 600, 0, 300, 0, 0, 0}},
        {20, "Completamento della rete fognaria in frazione San Rocco", 6, 2, 1, 2, 2, true, "Da avviare",
         {0, 0, 450, 0, 250, 0, 0, 0, 0}},
        {29, "Consolidamento del versante franoso di via del Colle", 7, 3, 0, 2, 0, true, "In gara",
         {0, 0, 0, 800, 0, 0, 0, 0, 0}},
        {13, "Sostituzione della condotta idrica di contrada Piano Grande", 4, 1, 1, 4, 2, true, "Da avviare",
         {80, 120, 0, 0, 0, 0, 0, 0, 0}},
        {59, "Nuovo campo polivalente nel quartiere Borgo Nuovo", 7, 1, 2, 1, 1, false, "Studio di fattibilità",
         {0, 0, 0, 0, 0, 0, 0, 350, 0}},
        {40, "Ampliamento del cimitero comunale", 5, 1, 1, 0, 1, true, "Progetto preliminare",
         {70, 0, 0, 0, 0, 0, 0, 0, 0}},
        {80, "Illuminazione a LED delle strade del centro storico", 1, 3, 0, 0, 2, true, "Lavori in corso",
         {0, 0, 0, 0, 0, 0, 220, 0, 0}},
        {45, "Parcheggio pubblico di piazza Garibaldi", 7, 4, 2, 0, 0, false, "Studio di fattibilità",
         {100, 0, 0, 0, 0, 0, 0, 400, 0}},
        {49, "Recupero del mercato coperto", 3, 2, 1, 3, 1, true, "Progetto definitivo",
         {0, 0, 300, 0, 0, 0, 0, 0, 0}},
        {6, "Sistemazione della strada rurale del Vallone", 1, 3, 0, 4, 2, true, "Progetto esecutivo approvato",
         {0, 0, 180, 0, 120, 0, 0, 0, 0}},
        {25, "Riqualificazione del parco urbano delle Querce", 2, 5, 2, 1, 1, true, "Stima dei costi",
         {60, 0, 0, 0, 140, 0, 0, 0, 0}},
        {74, "Marciapiedi di viale della Repubblica", 5, 2, 1, 1, 0, true, "Progetto definitivo",
         {90, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // clang-format on
    QList<Work> works;
    for (int i = 0; i < shapes.size(); ++i) {
        const DemoWork& s = shapes[i];
        Work w;
        w.idSubSettore = s.leaf;
        w.denominazione = QString::fromUtf8(s.name);
        w.tipo = s.tipo;
        w.livello = s.livello;
        w.spesa = s.spesa;
        w.tolvAnno = y + s.offset;
        // If an index is out of range, value() gives an empty string rather than failing.
        w.zona = body.zones.value(s.zone);
        w.responsabile = body.officials.value(s.official);
        w.conforme = s.conforme;
        w.statoAttuazione = QString::fromUtf8(s.stato);
        // The budget reference steps by 10: "Cap. 2800/1" for the first work, up to "Cap. 2920/1"
        // for the thirteenth.
        w.rifBilancio = QStringLiteral("Cap. %1/1").arg(2800 + 10 * i);
        // Only the works with a project-financing amount get "01", which here means the fifth and
        // ninth shapes.
        if (s.spesa[ProjectFinancing] > 0)
            w.modCapitalePrivato = QStringLiteral("01");
        works.append(w);
    }
    // Labels on the maps of the first two zones (Carte/mp1.jpg, mp2.jpg), as a user would have placed
    // them; one work of each zone is left to place.
    const struct {
        int work, x, y;
    } labels[] = {{0, 420, 380}, {6, 930, 610}, {7, 610, 210}, {1, 350, 520}, {5, 880, 300}, {11, 1040, 720}};
    // The labels cover works 0, 6 and 7 in zone 0 and works 1, 5 and 11 in zone 1. Last year's
    // list is cut to ten works by the caller after this, so it keeps five labels.
    for (const auto& l : labels)
        if (l.work < works.size()) {
            works[l.work].geoX = l.x;
            works[l.work].geoY = l.y;
        }
    // Works funded by selling the body's property.
    works[5].assets = {
        asset("Ex scuola rurale di contrada Piano Grande", "piena proprietà", "architettonica", 120, y + 2,
              "14", "233"),
        asset("Terreno edificabile in via dei Mulini", "piena proprietà", "altro", 80, y + 2, "9", "1021")};
    works[6].assets = {asset("Ex casa cantoniera sulla provinciale", "piena proprietà", "paesaggistica", 180,
                             y + 1, "21", "58")};
    // Works 5, 6 and 9 carry assets, all within the first ten, so last year's shorter list keeps
    // them too.
    works[9].assets = {
        asset("Locali commerciali di piazza Municipio", "diritto di superficie", "storico-artistica", 90,
              y + 1, "3", "412"),
        asset("Area ex deposito comunale", "piena proprietà", "ambientale", 60, y, "17", "96")};
    return works;
}

struct Text {
    int id;
    const char* title;
    QStringList paragraphs;
};

QList<Text> demoTexts(int y) {
    // For y = 2024 this gives "2024-2026".
    const QString triennio = QStringLiteral("%1-%2").arg(y).arg(y + 2);
    return {
        {139,
         "Presentazione del programma",
         {QStringLiteral(
              "Il programma triennale delle opere pubbliche %1 del Comune di %2 raccoglie gli "
              "interventi che l'Amministrazione intende realizzare nel triennio, ordinati per priorità "
              "generale, di settore e di categoria.")
              .arg(triennio, demoBodyName()),
          QStringLiteral("Le priorità sono state fissate dopo l'ascolto dei cittadini e delle frazioni: la "
                         "sicurezza degli edifici scolastici, la difesa del suolo e la manutenzione della "
                         "viabilità comunale vengono prima di ogni nuova opera."),
          QStringLiteral("L'elenco annuale %1 comprende le opere già finanziate e con progettazione avviata; "
                         "le altre sono previste nelle due annualità successive.")
              .arg(y)}},
        {73,
         "Settore viabilità",
         {QStringLiteral(
             "La rete stradale comunale si estende per circa 62 km, dei quali 18 nel centro abitato. "
             "Gli interventi del settore riguardano la pavimentazione, i marciapiedi e "
             "l'illuminazione pubblica.")}},
        {74,
         "Viabilità interna",
         {QStringLiteral("Via Roma e viale della Repubblica presentano un manto usurato e marciapiedi non "
                         "accessibili: il programma ne prevede il rifacimento in due lotti.")}},
        {32,
         "Settore edilizia",
         {QStringLiteral(
             "Il patrimonio edilizio del Comune comprende due plessi scolastici, il municipio, il "
             "mercato coperto e il cimitero; la priorità è l'adeguamento sismico delle scuole.")}},
        {33,
         "Edilizia scolastica",
         {QStringLiteral(
             "La scuola elementare «G. Pascoli», costruita nel 1962, è stata oggetto di verifica di "
             "vulnerabilità sismica: l'intervento ne porta l'indice di sicurezza al livello richiesto "
             "per gli edifici strategici.")}},
    };
}

bool writeTexts(const Paths& paths, int year, QStringList* log) {
    const QString folder = paths.textDir(QString::number(year));
    for (const Text& t : demoTexts(year)) {
        const QString path = QDir(folder).filePath(QStringLiteral("Rel%1.RTF").arg(t.id));
        // An existing report is left alone, so texts a user has edited survive a rerun.
        if (QFileInfo::exists(path))
            continue;
        // Stops at the first report that cannot be written. Reports written before it stay on
        // disk.
        if (!writeReportText(path, QString::fromUtf8(t.title), t.paragraphs))
            return false;
        if (log)
            log->append(QStringLiteral("relazione %1").arg(path));
    }
    return true;
}

bool makeDemoYear(const Paths& paths, int year, int works, QString* error, QStringList* log) {
    const bool ok = makeYearFolder(
        paths, year,
        [&](data::Connection& db, QString* err) {
            BodyNames names;
            if (!writeDemoBody(db, year, &names, err))
                return false;
            // works cuts the full list from the front, so the general priority order is kept.
            return writeProgramme(db, QString::fromLatin1(BodyCode), year,
                                  demoWorks(year, names).mid(0, works), err);
        },
        error);
    if (!ok)
        return false;
    if (log)
        log->append(QStringLiteral("anno dimostrativo %1").arg(paths.yearDir(year)));
    if (!writeTexts(paths, year, log)) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere le relazioni in %1")
                         .arg(paths.textDir(QString::number(year)));
        return false;
    }
    return true;
}

} // namespace

bool makeDemoInstallation(const QString& installDir, const QString& programsDir, QString* error,
                          QStringList* log, const platform::Clock& clock) {
    // The folders must exist before the zone maps and year databases are written into them.
    if (!layOutInstallation(installDir, programsDir, error, log))
        return false;
    const Paths paths(installDir);
    if (!writeDemoZoneMaps(paths, error, log))
        return false;
    const int current = clock.today().year();
    // Last year is written first. For this year 2025, that means 2024 with ten works, then 2025
    // with thirteen.
    for (int year : {current - 1, current}) {
        if (QFileInfo::exists(paths.yearDatabase(QString::number(year))))
            continue; // the user's data of that year stays as it is
        // A failing year stops the loop, and any earlier year already written stays in place.
        if (!makeDemoYear(paths, year, year == current ? 13 : 10, error, log))
            return false;
    }
    return true;
}

} // namespace installer
