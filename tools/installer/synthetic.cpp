/*
 * Makes a synthetic year for the benchmarks. makeSyntheticYear builds the year database through
 * makeYearFolder, filling it with the demo body and the works from syntheticWorks. Only then does
 * it write the report texts into the year's text folder. The works for a given year and count are
 * always the same, since the generator's seed and draws depend only on them and on the sector tree
 * and body names.
 */
#include "installer.h"

#include "body.h"
#include "programme.h"
#include "yearfolder.h"

#include "data/connection.h"
#include "platform/paths.h"
#include "shared/codetables.h"

#include <QDir>
#include <QRandomGenerator>

namespace installer {

namespace {

const char* const kStates[] = {
    "Da avviare", "Studio di fattibilità", "Progetto preliminare", "Progetto definitivo",
    "In gara",    "Lavori in corso"};
const char* const kTitles[] = {"piena proprietà", "diritto di superficie"};
const char* const kRelevance[] = {"storico-artistica", "architettonica", "paesaggistica", "ambientale",
                                  "altro"};

// Works over every category in turn (29 is prime to the 64 categories, so the first 64 works cover them
// all and neighbours in the list fall in different sectors), amounts drawn from a generator seeded by
// the year and size, so the same arguments give the same year.
QList<Work> syntheticWorks(int year, int count, const BodyNames& body) {
    QList<int> categories;
    QHash<int, QString> names;
    for (const shared::SectorNode& n : shared::sectorTree())
        if (n.kind == shared::SectorNode::Kind::Category) {
            categories.append(n.idSubSettore);
            names.insert(n.idSubSettore, n.text);
        }
    // Example: year 2024 and 100 works seed 2024 × 7919 + 100 = 16028156. The draws below are
    // taken in a fixed order, so adding or moving one changes every later work of the year.
    QRandomGenerator gen(quint32(year) * 7919u + quint32(count));
    QList<Work> works;
    works.reserve(count);
    for (int i = 0; i < count; ++i) {
        Work w;
        // If there are 64 categories, the first four works get indices 0, 29, 58 and 23.
        w.idSubSettore = categories[(i * 29) % categories.size()];
        w.denominazione = QStringLiteral("Intervento n. %1 - %2").arg(i + 1).arg(names.value(w.idSubSettore));
        w.tipo = 1 + int(gen.bounded(8));
        w.livello = 1 + int(gen.bounded(5));
        // Drawn within year to year+2, the window writeProgramme accepts; asset years below are
        // drawn the same way.
        w.tolvAnno = year + int(gen.bounded(3));
        const int sources = 1 + int(gen.bounded(3));
        // One to three draws into the sources before Alieni, each adding 10 to 2000 in steps of
        // 10; a source drawn twice adds up.
        for (int s = 0; s < sources; ++s)
            w.spesa[gen.bounded(int(Alieni))] += 10 * (1 + gen.bounded(200));
        // Every sixth work (the 6th, 12th, ...) gets one or two assets worth 10 to 500, which
        // writeProgramme sums into its Alieni amount.
        if (i % 6 == 5) {
            const int assets = 1 + int(gen.bounded(2));
            for (int a = 0; a < assets; ++a) {
                Asset as;
                as.denominazione = QStringLiteral("Immobile %1.%2").arg(i + 1).arg(a + 1);
                as.titolo = QString::fromUtf8(kTitles[gen.bounded(2)]);
                as.rilevanza = QString::fromUtf8(kRelevance[gen.bounded(5)]);
                as.valore = 10 * (1 + gen.bounded(50));
                as.anno = year + int(gen.bounded(3));
                as.foglio = QString::number(1 + gen.bounded(40));
                as.particella = QString::number(1 + gen.bounded(2000));
                w.assets.append(as);
            }
        }
        // Zones and officials rotate with the work's index.
        w.zona = body.zones.value(i % body.zones.size());
        w.responsabile = body.officials.value(i % body.officials.size());
        // About four works in five are marked as conforming.
        w.conforme = gen.bounded(5) != 0;
        w.statoAttuazione = QString::fromUtf8(kStates[gen.bounded(6)]);
        w.rifBilancio = QStringLiteral("Cap. %1/%2").arg(2000 + gen.bounded(900)).arg(1 + gen.bounded(9));
        // A private capital mode from 01 to 05, only for works with project financing.
        if (w.spesa[ProjectFinancing] > 0)
            w.modCapitalePrivato = QStringLiteral("0%1").arg(1 + gen.bounded(5));
        works.append(w);
    }
    return works;
}

// A paragraph of a report text of about 650 characters, about the subject `soggetto`.
QString paragrafo(const QString& soggetto, int n, int anno) {
    // %1 is the paragraph number, %2 the subject, %3 and %4 the first and last years of the
    // three-year window.
    return QStringLiteral(
               "%1. Per quanto riguarda %2, l'Amministrazione ha esaminato lo stato delle opere esistenti e "
               "le richieste giunte dai cittadini e dalle associazioni del territorio. Gli interventi del "
               "triennio %3 - %4 sono stati ordinati secondo l'urgenza, la sicurezza degli utenti e la "
               "disponibilità dei finanziamenti, privilegiando la manutenzione del patrimonio rispetto alle "
               "nuove costruzioni. Le opere inserite nell'elenco annuale dispongono del progetto e della "
               "copertura finanziaria; le altre saranno riconsiderate nell'aggiornamento del prossimo anno, "
               "alla luce dei contributi regionali e statali che si renderanno disponibili.")
        .arg(n)
        .arg(soggetto)
        .arg(anno)
        .arg(anno + 2);
}

// The report texts of a year as a body writes them: the presentation of the programme (about four
// pages), each sector's report (two) and each category's (one).
bool writeSyntheticTexts(const platform::Paths& paths, int year) {
    QDir().mkpath(paths.textDir(QString::number(year)));
    auto scrivi = [&](int id, const QString& titolo, const QString& soggetto, int paragrafi) {
        QStringList testo;
        for (int i = 1; i <= paragrafi; ++i)
            testo.append(paragrafo(soggetto, i, year));
        return writeReportText(paths.reportText(QString::number(year), id), titolo, testo);
    };
    // Twelve paragraphs for the presentation, then six for each sector report leaf and three for
    // each other leaf of the sector tree.
    if (!scrivi(shared::GeneralReportId, QStringLiteral("Presentazione del programma"),
                QStringLiteral("il programma nel suo insieme"), 12))
        return false;
    for (const shared::SectorNode& n : shared::sectorTree()) {
        const bool settore = n.kind == shared::SectorNode::Kind::SectorReport;
        // Only leaves get a text; a SectorReport leaf is titled with its sector's name, any other
        // leaf with its own text and a subject naming both sector and category.
        if (n.isLeaf() && !scrivi(n.idSubSettore, settore ? shared::sectorText(n.idSettore) : n.text,
                                  QStringLiteral("il settore ") + shared::sectorText(n.idSettore) +
                                      (settore ? QString() : QStringLiteral(", categoria ") + n.text),
                                  settore ? 6 : 3))
            return false;
    }
    return true;
}

} // namespace

bool makeSyntheticYear(const QString& installDir, int year, int works, QString* error) {
    // Four-digit years only; zero works is accepted and gives a year holding only the body's
    // records.
    if (year < 1000 || year > 9999 || works < 0) {
        if (error)
            *error = QStringLiteral("Anno o numero di opere non valido: %1:%2").arg(year).arg(works);
        return false;
    }
    const bool made = makeYearFolder(
        platform::Paths(installDir), year,
        [&](data::Connection& db, QString* err) {
            // The body's zones and officials, filled in by writeDemoBody, feed syntheticWorks.
            BodyNames names;
            if (!writeDemoBody(db, year, &names, err))
                return false;
            return writeProgramme(db, QString::fromLatin1(BodyCode), year, syntheticWorks(year, works, names),
                                  err);
        },
        error);
    if (!made)
        return false;
    const platform::Paths paths(installDir);
    // The texts are written only after the year's database has been moved into place.
    if (writeSyntheticTexts(paths, year))
        return true;
    if (error)
        *error = QStringLiteral("Impossibile scrivere le relazioni in %1")
                     .arg(paths.textDir(QString::number(year)));
    return false;
}

} // namespace installer
