#include "mappa/stampacartografia.h"

#include "data/query.h"
#include "mappa/cartografia.h"
#include "mappa/etichette.h"
#include "mappa/modulodati.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "shared/openyear.h"
#include "shared/printing/fulllist.h"
#include "shared/printing/intestazione.h"

#include <QCollator>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace mappa {

namespace {

const QString kSerif = QStringLiteral("Times New Roman");
const QString kMappa = QStringLiteral("     Mappa    ");
const QString kNonCompilata = QStringLiteral("Attenzione ! \n\rNon hai compilato la cartografia");

// Every work of the year's table, of every body and zone, labelled or not.
const QString kSqlLegenda = QStringLiteral("SELECT * FROM Settori, SubSettori, Progetti "
                                           "WHERE Settori.\"Id_Settore\"=SubSettori.\"Id_Settore\" "
                                           "and SubSettori.\"Id_SubSettore\"=Progetti.\"Id_SubSettore\" "
                                           "ORDER BY Progetti.\"PrioGen\"");
const QString kSqlZone =
    QStringLiteral("SELECT ID_Zona, Denominazione FROM Zone WHERE Zone.\"Id_Ente\"=:vIdEnte");

} // namespace

QList<MappaEtichettata> mappeEtichettate(const QString& cartella) {
    static const QRegularExpression nome(QStringLiteral("^crt([0-9]{1,9})\\.jpg$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList nomi = QDir(cartella).entryList({QStringLiteral("*")}, QDir::Files);
    // As a list of files shows them: by name, as text, without regard to case.
    QCollator ordine(QLocale::c());
    ordine.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(nomi.begin(), nomi.end(),
              [&](const QString& a, const QString& b) { return ordine.compare(a, b) < 0; });
    QList<MappaEtichettata> out;
    for (const QString& n : nomi) {
        const QRegularExpressionMatch m = nome.match(n);
        if (m.hasMatch())
            out.append({QDir(cartella).filePath(n), m.captured(1).toInt()});
    }
    return out;
}

QSize adattaImmagine(QSize immagine, QSize pagina) {
    if (immagine.isEmpty() || pagina.isEmpty())
        return QSize(0, 0);
    float w = float(immagine.width());
    float h = float(immagine.height());
    const float r = w / h;
    const float pw = float(pagina.width());
    const float ph = float(pagina.height());
    if (pw > w && ph > h) {
        if (w >= h) {
            w = pw;
            h = w / r;
        } else {
            h = ph;
            w = h * r;
        }
    }
    if (pw < w) {
        w = pw;
        h = w / r;
    }
    if (ph < h) {
        h = ph;
        w = h * r;
    }
    return QSize(int(w), int(h));
}

StampaCartografia::StampaCartografia(platform::Printer& printer, shared::OpenYear& year,
                                     platform::Prompts& prompts)
    : PageEngine(printer, prompts), m_year(year) {}

void StampaCartografia::prepare() {
    setHeading(shared::printing::intestazioneAnno(m_year, true));
}

void StampaCartografia::nomeEnteSullaMappa() {
    platform::Printer& p = printer();
    p.setFontName(kSerif);
    p.setFontSize(12);
    textAt(350, 200, QStringLiteral("  ") + heading().bodyName + QStringLiteral("   "));
}

bool StampaCartografia::PrintImage(const ZonaAperta& zona) {
    if (!setUpPrinter())
        return false;
    // The map is read before the job begins: a map that is not there prints nothing.
    const auto mappa = leggiMappa(m_year.paths().labelledMap(m_year.year(), zona.id));
    if (!mappa.ok()) {
        prompts().error(mappa.errore());
        return false;
    }
    return run([&] {
        platform::Printer& p = printer();
        // The job is named after the zone: a PDF printer chosen in the dialog offers that name.
        beginJob(p.orientation(), zona.denominazione.trimmed().isEmpty()
                                      ? QStringLiteral("Mappa %1").arg(zona.id)
                                      : zona.denominazione);
        const QSize pagina = p.pageSize();
        const QSize dimensione = adattaImmagine(mappa.valore().size(), pagina);
        p.stretchDraw(0, 0, dimensione.width(), dimensione.height(), mappa.valore());
        nomeEnteSullaMappa();
        p.setFontSize(10);
        const QString titolo = kMappa + zona.denominazione + QStringLiteral("       ");
        textOut(pagina.width() - textWidth(titolo), Y(20), titolo);
        (void)endJob(); // a job cancelled at the PDF printer's save dialog ends quietly
    });
}

void StampaCartografia::PrnCopertina() {
    titledCover(650, QStringLiteral("CARTOGRAFIA"), trienniumLine());
}

bool StampaCartografia::PrnCartografia() {
    m_zoneStampate.clear();
    m_escluse.clear();
    platform::PdfPrinterSwitch pdf(printer().registry());

    const QList<MappaEtichettata> mappe = mappeEtichettate(m_year.paths().labelledMapsDir(m_year.year()));
    QString errore;
    const auto qrZone = m_year.query(QStringLiteral("QrZoneStampa"), kSqlZone, {}, &errore);
    if (!qrZone) {
        prompts().error(errore);
        return false;
    }
    QHash<int, QString> zone;
    for (int r = 0; r < qrZone->rowCount(); ++r)
        zone.insert(qrZone->valueAt(r, 0).toInt(), qrZone->valueAt(r, 1).toString());
    QList<MappaEtichettata> daStampare;
    for (const MappaEtichettata& m : mappe) {
        if (zone.contains(m.idZona))
            daStampare.append(m);
        else
            m_escluse.append(QDir(m.file).dirName() + QStringLiteral(": la zona non esiste più"));
    }
    // The maps left out, and why, are named once the set is done, or instead of it.
    const auto nota = [this] {
        if (!m_escluse.isEmpty())
            prompts().showMessage(QStringLiteral("Non sono state stampate queste mappe:\n\r") +
                                  m_escluse.join(QStringLiteral("\n\r")));
    };
    if (daStampare.isEmpty()) {
        prompts().showMessage(kNonCompilata);
        nota();
        return false;
    }

    const QPageLayout::Orientation prima = printer().orientation();
    bool consegnato = false;
    const bool fatto = run([&] {
        platform::Printer& p = printer();
        const auto qrProgetti = m_year.query(QStringLiteral("QrLegenda"), kSqlLegenda, {}, &errore);
        if (!qrProgetti)
            throw shared::printing::PrintFailure(errore);
        std::vector<shared::printing::WorkRow> opere = shared::printing::readWorkRows(*qrProgetti);
        // The design level as this program names it: nothing for codes beyond 4.
        for (shared::printing::WorkRow& o : opere)
            o.designLevel = livelloProgetto(o.designLevelCode);

        beginJob(QPageLayout::Landscape,
                 QStringLiteral("c") + m_year.idEnte() + QStringLiteral("Cartografia") + m_year.year());
        PrnCopertina();
        for (const MappaEtichettata& m : daStampare) {
            // A map that cannot be read is left out of the set, not the set itself.
            const auto letta = leggiMappa(m.file);
            if (!letta.ok()) {
                m_escluse.append(QDir(m.file).dirName() + QStringLiteral(": ") + letta.errore());
                continue;
            }
            newPage();
            const QImage& immagine = letta.valore();
            // The map in the page less 200 pixels all round, in its proportions, centred.
            const QSize pagina = p.pageSize();
            const QRect riquadro(200, 200, pagina.width() - 400, pagina.height() - 400);
            QRect area(QPoint(0, 0), adattaImmagine(immagine.size(), riquadro.size()));
            area.moveCenter(riquadro.center());
            p.stretchDraw(area.left(), area.top(), area.left() + area.width(), area.top() + area.height(),
                          immagine);
            nomeEnteSullaMappa();
            const QString nomeZona = zone.value(m.idZona);
            const int larghezza = textWidth(kMappa + nomeZona + QString(11, u' '));
            textOut(pagina.width() - (X(200) + larghezza) + 30, Y(200), kMappa + nomeZona);
            m_zoneStampate.append(m.idZona);
        }
        newPage();
        PrnCopertinaSettore(QStringLiteral("Legenda"));
        newPage();
        shared::printing::FullListOptions opzioni;
        opzioni.variant = shared::printing::FullListOptions::Variant::Legend;
        opzioni.subtitle = QStringLiteral("Legenda");
        shared::printing::printFullList(*this, opere, opzioni);
        consegnato = endJob();
    });
    printer().setOrientation(prima);
    // A set that was not written has shown why (or was cancelled at the save dialog); a note on what it
    // left out would only mislead.
    if (fatto && consegnato)
        nota();
    return fatto && consegnato;
}

} // namespace mappa
