/*
 * A page for turning a picture file into a zone map. carica reads the file into the PictureView
 * and enables saving, or shows why it cannot; mostra then shows the page full screen.
 * SalvaMappaClick reopens the zone query for the current entity before handing over to the zone
 * chooser. salvaPerZona captures the view, writes it as the zone's JPEG (asking first when one
 * exists) and reopens the viewer when it shows that zone. ChiudiClick hides the page and brings
 * the viewer forward.
 */
#include "mappa/wbmappe.h"

#include "data/connection.h"
#include "mappa/carte.h"
#include "mappa/cartografia.h"
#include "mappa/etichette.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "platform/paths.h"
#include "platform/pictureview.h"
#include "platform/prompts.h"
#include "shared/finestra.h"
#include "shared/openyear.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace mappa {

QString domandaSostituzione(int etichette) {
    QString domanda = QStringLiteral("Il file esiste\n\rvuoi sostituirlo ?");
    // The warning is added only for a positive count; zero gives the plain question alone.
    if (etichette > 0)
        domanda += QStringLiteral("\n\r\n\rAttenzione: le etichette dei progetti della zona (%1) sono "
                                  "posizionate sulla mappa attuale e sulla nuova potrebbero non "
                                  "corrispondere più.")
                       .arg(etichette);
    return domanda;
}

QSize TFrmWbMappe::dimensioneCattura(QSize viewer) {
    // A viewer of 800 x 600 saves 784 x 584; a side shorter than 16 gives 0, never a negative
    // size.
    return (viewer - QSize(MargineCattura, MargineCattura)).expandedTo(QSize(0, 0));
}

TFrmWbMappe::TFrmWbMappe(MappaApp& app) : QMainWindow(nullptr), m_app(app) {
    setObjectName(QStringLiteral("FrmWbMappe"));
    setWindowTitle(QStringLiteral("Nuove mappe"));

    auto* centro = new QWidget(this);
    setCentralWidget(centro);
    WbMappa = new platform::PictureView(centro);
    WbMappa->setObjectName(QStringLiteral("WbMappa"));
    BtnNuovaMappa = new QPushButton(QStringLiteral("   Nuova mappa  (JPG) "), this);
    BtnSalvaMappa = new QPushButton(QStringLiteral("Salva  Mappa  con nome    "), this);
    BtnChiudi = new QPushButton(QStringLiteral("   Chiudi     "), this);
    // Nuova mappa stays hidden until mostra has loaded a picture, and saving stays disabled until
    // any load succeeds.
    BtnNuovaMappa->hide();
    BtnSalvaMappa->setEnabled(false);
    LblZoom = new QLabel(this);
    LblZoom->setToolTip(QStringLiteral("Ctrl + rotella del mouse, Ctrl + / Ctrl - / Ctrl 0"));

    auto* barra = new QWidget(centro);
    barra->setFixedHeight(41);
    auto* layoutBarra = new QHBoxLayout(barra);
    layoutBarra->setContentsMargins(8, 4, 8, 4);
    layoutBarra->addWidget(LblZoom);
    layoutBarra->addLayout(shared::rigaPulsanti({BtnNuovaMappa, BtnSalvaMappa, BtnChiudi}), 1);
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(WbMappa, 1);
    layout->addWidget(barra);

    connect(BtnNuovaMappa, &QPushButton::clicked, this, &TFrmWbMappe::NuovaMappaClick);
    connect(BtnSalvaMappa, &QPushButton::clicked, this, &TFrmWbMappe::SalvaMappaClick);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmWbMappe::ChiudiClick);
    connect(WbMappa, &platform::PictureView::zoomChanged, this, &TFrmWbMappe::aggiornaZoom);
    // Set once here, because zoomChanged fires only on a change.
    aggiornaZoom(WbMappa->zoom());
}

TFrmWbMappe::~TFrmWbMappe() = default;

void TFrmWbMappe::aggiornaZoom(double zoom) {
    // A zoom of 1.25 reads "Zoom 125%"; lround takes halves away from zero.
    LblZoom->setText(QStringLiteral("Zoom %1%").arg(std::lround(zoom * 100)));
}

bool TFrmWbMappe::carica(const QString& file) {
    platform::PictureFile letta = platform::readPicture(file);
    if (!letta.ok()) {
        // A picture larger than the programs open, or not whole, is not called "not a picture".
        using Failure = platform::PictureFile::Failure;
        // Too large and damaged files get their own messages; any other failure gets the generic
        // "not a picture" text with its reason.
        m_app.prompts().error(
            letta.failure == Failure::TooLarge  ? messaggioMappaTroppoGrande(letta.size)
            : letta.failure == Failure::Damaged ? messaggioMappaDanneggiata(file, letta.reason)
                                                : QStringLiteral("Il file %1 non è un'immagine: %2").arg(file, letta.reason));
        return false;
    }
    // Reached only on success, so a failed load leaves the previous picture and button state
    // untouched.
    WbMappa->setPicture(letta.image, file);
    BtnSalvaMappa->setEnabled(true);
    return true;
}

bool TFrmWbMappe::mostra(const QString& file) {
    if (!carica(file))
        return false;
    BtnNuovaMappa->show();
    shared::mostraATuttoSchermo(this);
    raise();
    activateWindow();
    return true;
}

bool TFrmWbMappe::NuovaMappaClick() {
    const auto scelto =
        m_app.prompts().openFileName(QStringLiteral("Apri"), m_app.paths().mapsDir(), QString());
    // An empty optional or an empty name returns false, and the short-circuit means carica never
    // runs in those cases.
    return scelto && !scelto->isEmpty() && carica(*scelto);
}

void TFrmWbMappe::SalvaMappaClick() {
    if (!WbMappa->hasPicture())
        return;
    data::Query& zone = m_app.FrmModuloDati->QrZone;
    // Closed and reopened so the zone list follows the current entity; if it fails to open, the
    // error is shown and the chooser does not appear.
    zone.close();
    zone.setParam(QStringLiteral("vIdEnte"), m_app.IdEnte());
    if (!zone.open()) {
        m_app.prompts().error(zone.lastError());
        return;
    }
    m_app.FrmCarte->mostraSalvataggio();
}

void TFrmWbMappe::ChiudiClick() {
    hide();
    TFrmCartografia* vista = m_app.FrmCartografia.get();
    vista->show();
    vista->raise();
    vista->activateWindow();
}

QImage TFrmWbMappe::cattura() const {
    // The size follows the viewer's current widget size at the moment of the call.
    return WbMappa->grabView(dimensioneCattura(WbMappa->size()));
}

int TFrmWbMappe::etichetteDellaZona(const QString& zona) const {
    const auto& db = m_app.annoAperto().connection();
    // With no open connection, the count is 0 and the replacement question carries no warning.
    if (!db)
        return 0;
    // Counts the entity's works in the zone that have both coordinates positive.
    return db
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM Progetti WHERE Id_Ente = :e AND Zona = :z "
                                "AND GeoX > 0 AND GeoY > 0"),
                 {{QStringLiteral("e"), m_app.IdEnte()}, {QStringLiteral("z"), zona}})
        .toInt();
}

bool TFrmWbMappe::salvaPerZona(const ZonaAperta& zona) {
    if (!WbMappa->hasPicture())
        return false;
    const QString nome = QStringLiteral("mp%1").arg(zona.id);
    // A map brought over from Windows may be spelt in other case: that is the file replaced.
    const QString file = platform::Paths::resolveExisting(m_app.paths().zoneMap(zona.id));
    // The question is asked only when the file exists; a refusal returns false with nothing
    // written.
    if (QFileInfo::exists(file) &&
        !m_app.prompts().question(QStringLiteral("Messaggio"),
                                  domandaSostituzione(etichetteDellaZona(zona.denominazione))))
        return false;
    // The view is captured only after the user has agreed.
    const shared::Esito scritta = scriviJpeg(cattura(), file);
    if (!scritta.ok()) {
        m_app.prompts().error(scritta.errore());
        return false;
    }
    m_app.prompts().showMessage(QStringLiteral("La mappa ") + nome +
                                QStringLiteral(" è stata salvata correttamente"));
    // The viewer shows the new map of its zone, not the picture it read before.
    TFrmCartografia* vista = m_app.FrmCartografia.get();
    // The viewer reloads only when it holds the zone with the same id; other zones are left alone.
    if (vista->zonaAperta() && vista->zonaAperta()->id == zona.id) {
        const ZonaAperta aperta = *vista->zonaAperta();
        (void)vista->apriZona(aperta, file); // the map is saved; a failure to show it is shown there
    }
    // True once the file is written, even if the viewer failed to show it.
    return true;
}

} // namespace mappa
