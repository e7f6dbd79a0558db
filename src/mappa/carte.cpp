/*
 * Runs the zone chooser, a dialog over the data module's QrZone query. It shows a grid of the
 * zones, and picking a row moves the query's current record. The same dialog is shown modally in
 * two forms, which differ only in the button that is visible and in m_salvataggio. Both forms read
 * the zone from QrZone's current row through zonaSelezionata. Opening looks up the zone's map file
 * and hands it to the viewer window, saving hands the zone to the page of new maps, and closing
 * refreshes the viewer's caption first.
 */
#include "mappa/carte.h"

#include "data/query.h"
#include "mappa/cartografia.h"
#include "mappa/mappaapp.h"
#include "mappa/modulodati.h"
#include "mappa/wbmappe.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "shared/finestra.h"
#include "shared/querygrid.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace mappa {

// The five parts are joined by "\n\r", and the empty third part makes a blank line before
// "Attenzione". For example, folder "Carte" and zone 7 give "Nella directory Carte/" and then " il
// file  \" mp7.jpg\"  non esiste".
QString messaggioMappaMancante(const QString& cartellaCarte, int idZona) {
    return QStringList({QStringLiteral("Nella directory ") + cartellaCarte + u'/',
                        QStringLiteral(" il file  \" mp%1.jpg\"  non esiste").arg(idZona), QString(),
                        QStringLiteral("Attenzione"),
                        QStringLiteral("il nome del file deve essere uguale a quello memorizzato "
                                       "nell'archivio della cartografia")})
        .join(QStringLiteral("\n\r"));
}

TFrmCarte::TFrmCarte(MappaApp& app) : QDialog(nullptr), m_app(app) {
    setObjectName(QStringLiteral("FrmCarte"));
    setWindowTitle(QStringLiteral("Carte"));

    LblCarte = new QLabel(QStringLiteral("Carte"), this);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(35);
    font.setBold(true);
    LblCarte->setFont(font);
    QPalette pal = LblCarte->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    LblCarte->setPalette(pal);

    // The grid is bound to QrZone itself, so the row shown as current is the query's current
    // record, the one zonaSelezionata reads.
    DBGrid1 =
        new shared::QueryGrid(app.FrmModuloDati->QrZone,
                              {{QString(), QStringLiteral("N."), {}},
                               {QStringLiteral("Denominazione"), QStringLiteral("Zona territoriale "), {}}},
                              this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnWidth(0, 30);
    DBGrid1->setMinimumSize(360, 240);

    BtnApriFile = new QPushButton(QStringLiteral("Apri File "), this);
    BtnSalva = new QPushButton(QStringLiteral("Salva   "), this);
    BtnChiudi = new QPushButton(QStringLiteral("   Chiudi    "), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblCarte);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(shared::rigaPulsanti({BtnApriFile, BtnSalva, BtnChiudi}));

    connect(BtnApriFile, &QPushButton::clicked, this, &TFrmCarte::ApriFileClick);
    connect(BtnSalva, &QPushButton::clicked, this, &TFrmCarte::SalvaClick);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmCarte::ChiudiClick);
    // Picking a row moves QrZone, so each button acts on the row just picked; the result of moveTo
    // is discarded.
    connect(DBGrid1, &shared::QueryGrid::rowPicked, this,
            [this](int row) { (void)m_app.FrmModuloDati->QrZone.moveTo(row); }); // cached: always reached
}

TFrmCarte::~TFrmCarte() = default;

int TFrmCarte::mostraApertura() {
    // The flag is set before exec, so inApertura, asked while the dialog is up, tells which form
    // is showing; each form shows just one of the two action buttons.
    m_salvataggio = false;
    BtnApriFile->show();
    BtnSalva->hide();
    return m_app.prompts().exec(*this);
}

int TFrmCarte::mostraSalvataggio() {
    m_salvataggio = true;
    BtnApriFile->hide();
    BtnSalva->show();
    return m_app.prompts().exec(*this);
}

std::optional<ZonaAperta> TFrmCarte::zonaSelezionata() const {
    const data::Query& zone = m_app.FrmModuloDati->QrZone;
    // There is no zone when the query is closed, has no current row (recNo below 0) or its row has
    // a null ID_Zona. Otherwise the id and name are taken by value, so later moves in QrZone do
    // not change a zone already returned.
    if (!zone.isOpen() || zone.recNo() < 0 || zone.isNull(QStringLiteral("ID_Zona")))
        return std::nullopt;
    return ZonaAperta{zone.asInt(QStringLiteral("ID_Zona")), zone.asString(QStringLiteral("Denominazione"))};
}

bool TFrmCarte::ApriFileClick() {
    const auto zona = zonaSelezionata();
    if (!zona)
        return false;
    const platform::Paths& paths = m_app.paths();
    // The file must exist as a regular file before it is decoded. When it is missing, the message
    // names the maps folder and the zone's id, and the viewer is left as it was.
    const QString file = platform::Paths::resolveExisting(paths.zoneMap(zona->id));
    if (!QFileInfo(file).isFile()) {
        m_app.prompts().showMessage(messaggioMappaMancante(paths.mapsDir(), zona->id));
        return false;
    }
    // The viewer's own result is returned, and the chooser stays open whether the zone opened or
    // not.
    return m_app.FrmCartografia->apriZona(*zona, file);
}

bool TFrmCarte::SalvaClick() {
    const auto zona = zonaSelezionata();
    // Without a selected zone, salvaPerZona is not called and the result is false.
    return zona && m_app.FrmWbMappe->salvaPerZona(*zona);
}

void TFrmCarte::ChiudiClick() {
    // The caption is refreshed so it names the zone open now; done(Rejected) makes the exec in
    // mostraApertura or mostraSalvataggio return Rejected.
    m_app.FrmCartografia->aggiornaTitolo();
    done(QDialog::Rejected);
}

} // namespace mappa
